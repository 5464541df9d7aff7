// The PC setup dialog and modem discovery over the registry store.
#include "controlhome.h"

#include "platform/serialio.h"
#include "platform/settingsstore.h"

#include <QProcess>
#include <QTest>

namespace modems = shared_modem_muck;

namespace {

// Clicks a check box on its box (the middle of a wide check box is no part of it).
void tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

class SetupAndModems : public ControlHome {};

// Collects the item texts in list order, so a test can compare a whole combo box with one
// QStringList. An empty box gives an empty list.
QStringList entries(const QComboBox* box)
{
    QStringList e;
    for (int i = 0; i < box->count(); ++i)
        e << box->itemText(i);
    return e;
}

}  // namespace

// enum_modems counts from 0 and hands back the key name through its second argument. With two
// modems in the store, indexes 0 and 1 return 1, while index 2 returns 0 and empties the name.
TEST_F(SetupAndModems, DiscoveryListsTheModemsOfTheClassKeyAndReadsTheChosenOne)
{
    writeTwoModemStore();
    QString name;
    EXPECT_EQ(modems::enum_modems(0, name), 1);
    EXPECT_EQ(name, "0000");
    EXPECT_EQ(modems::enum_modems(1, name), 1);
    EXPECT_EQ(name, "0001");
    EXPECT_EQ(modems::enum_modems(2, name), 0);
    EXPECT_EQ(name, "");
    // Checked after the call that found nothing, so running past the last modem must leave the
    // class key in place.
    EXPECT_EQ(modems::search.classKey, "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D}");

    // InitModemVariables takes no argument: it looks up the modem named in the shared ModemNumber,
    // so the number has to be set first. The values it reads land in the same shared object.
    modems::modem.ModemNumber = "0000";
    modems::InitModemVariables();
    const auto& m = modems::modem;
    EXPECT_EQ(m.ModemDeviceType, 1);
    EXPECT_EQ(m.baudRate(), 57600u);
    EXPECT_EQ(m.ModemModel, "Standard 56000 bps V90 Modem");
    EXPECT_EQ(m.ModemPort, "COM2");
    EXPECT_EQ(m.ModemReset, "ATZ");
    EXPECT_EQ(m.ModemForceEC, "\\N4");
    EXPECT_EQ(m.ModemInit[0], "AT&F");
    EXPECT_EQ(m.ModemInit[1], "ATE0V1");
    EXPECT_EQ(m.ModemInit[2], "");
    EXPECT_EQ(m.ModemSetInit[0], "") << "no Settings\\Init key: empty, not an error";
    EXPECT_TRUE(script->messages.isEmpty());

    // A modem that is not there: its message and device type 99.
    modems::modem.ModemNumber = "0007";
    modems::InitModemVariables();
    EXPECT_EQ(modems::modem.ModemDeviceType, 99);
    // No message had been shown before this lookup, so the single one comes from it. The assertion
    // also stops the test before messages[0] could be read from an empty list.
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text, "Can't find modem: 0007");
}

TEST_F(SetupAndModems, AnEmptyStoreMeansNoModemsAndTheProgramGoesOn)
{
    // Two ways to have no modems: a registry file without any content, and one with a key but no
    // modem class below it.
    for (const QByteArray& store : {QByteArray(), QByteArray("[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet]\r\n")}) {
        writeFile(path("registry.reg"), store);
        // Drops what a search in the previous store left behind, so that each pass has to search
        // the file just written.
        modems::resetModemState();
        // A name that is not empty beforehand shows that a failed search clears it rather than
        // leaving it untouched.
        QString name = "stale";
        EXPECT_EQ(modems::enum_modems(0, name), 0);  // would throw ui::Terminated if the program ended
        EXPECT_EQ(name, "");
        EXPECT_TRUE(script->messages.isEmpty());
    }
    // The setup dialog says there is no modem, and the null-modem choice still works.
    Setups& setup = Setups::instance();
    // Showing the form runs the modem search. The loop above ended without messages, so the one
    // expected below belongs to this display.
    setup.show();
    EXPECT_EQ(setup.ModemSel->count(), 0);
    EXPECT_TRUE(setup.NoModem());
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].text,
              "No modem installed in system.\rTo use other than Nullmodem, please install a modem.");
    // The list counts from 0 and NullSel from 1, so row 4 is COM5 and NullSel becomes 5.
    setup.NullSelList->setCurrentIndex(4);
    EXPECT_EQ(setup.NullSel, 5);
}

TEST_F(SetupAndModems, ModemListShowsModelAndPortAndTheSearchLogRecordsTheSearch)
{
    writeTwoModemStore();
    // Must be set before the form is shown, because the search to be logged runs during the
    // display.
    modems::search.ModemSearchLog = true;
    Setups& setup = Setups::instance();
    // A row index from 0: showing the form selects row 1, which reads modem "0001" into the shared
    // modem variables.
    setup.SelectedModem = 1;
    setup.show();
    // The model fills a column of 35 characters with the port right behind it. The first model has
    // 28 characters and gets 7 spaces; the second uses all 35, so its port follows without a gap.
    EXPECT_EQ(entries(setup.ModemSel),
              QStringList({"Standard 56000 bps V90 Modem       COM2", "Siemens GSM Term...with a long name"
                                                                      "ttyUSB0"}));
    EXPECT_EQ(setup.ModemSel->currentIndex(), 1);
    EXPECT_EQ(modems::modem.ModemNumber, "0001");
    EXPECT_TRUE(modems::modem.ModemModel.contains("GSM"));
    EXPECT_TRUE(script->messages.isEmpty());
    EXPECT_TRUE(setup.ModParms->isEnabled()) << "the chosen modem's details can be looked at";

    const QByteArray log = readFile(path("regSearchLog.tmp"));
    EXPECT_TRUE(log.startsWith("Reg search log file ")) << log.toStdString();
    // With two modems the search makes three attempts: indexes 0 and 1 succeed, and index 2 gets
    // 259, the Windows code for no more items, which ends it.
    EXPECT_TRUE(log.contains("ENUMMODEMS: modem_index= 1 \r\n      handle open result=( 0 )=SUCCESS\r\n"));
    EXPECT_TRUE(log.contains("ENUMMODEMS: modem_index= 2 \r\n      handle open result=( 259 )=NO_MORE_ITEMS\r\n"));

    // Choosing the other modem reads its values.
    setup.ModemSel->setCurrentIndex(0);
    EXPECT_EQ(setup.SelectedModem, 0);
    EXPECT_EQ(modems::modem.ModemNumber, "0000");
    EXPECT_EQ(modems::modem.ModemPort, "COM2");
}

TEST_F(SetupAndModems, ChoicesShowAgainWhenReopenedAndTheKeptOnesSurviveARestart)
{
    {
        // The main form lives in this inner block only, so it is destroyed before the restart
        // below builds another one.
        mainform main;
        const MainControls controls(main);
        main.load_settings();
        Setups& setup = Setups::instance();
        setup.NullSel = 12;
        setup.show();
        EXPECT_EQ(setup.NullSelList->currentIndex(), 8) << "12 is clamped to COM9";
        EXPECT_EQ(setup.NullSelList->itemText(0), "Direct to Com1 (/dev/ttyS0)");
        // Row 2 stands for NullSel 3, the value the restart has to bring back.
        setup.NullSelList->setCurrentIndex(2);
        QTest::keyClicks(setup.Text4, "0,");
        QTest::keyClicks(setup.Text6, "AT&F1");
        // An empty "kept" means the rate is refused and the field cleared. Being a number is not
        // enough: 1000 and 5000 are refused just like "fast".
        const struct {
            const char* typed;
            const char* kept;
        } bauds[] = {{"9600", "9600"}, {"19200", "19200"}, {"115200", "115200"}, {"1000", ""},
                     {"5000", ""},     {"fast", ""},       {"57600", "57600"}};
        // The last row is an accepted rate on purpose: 57600 stays in the field and is looked for
        // when the form is shown again.
        for (const auto& b : bauds) {
            setup.Text1->setText(b.typed);
            // Called directly, so the check runs without moving the keyboard focus. It corrects
            // both the field and MaxBaudText.
            setup.Text1_LostFocus();
            EXPECT_EQ(setup.Text1->text(), b.kept) << b.typed;
            EXPECT_EQ(setup.MaxBaudText, b.kept) << b.typed;
        }
        tick(setup.DebugButton);
        tick(setup.LowProtoButton);
        tick(setup.chkPathWarning);
        // The default "unset" tells a key that was never written from one holding "False".
        EXPECT_EQ(SettingsStore().get("DontShowAppPathWarning", "unset"), "True") << "saved at once";
        EXPECT_TRUE(prot::state.DebugMode);
        // The main form is never shown in this test, so isVisible() would be false in any case;
        // isVisibleTo() asks whether the field would appear along with its form.
        EXPECT_TRUE(controls.debug_text1->isVisibleTo(&main));
        QTest::mouseClick(setup.SetupExit, Qt::LeftButton);
        EXPECT_FALSE(setup.isVisible());

        setup.show();
        EXPECT_EQ(setup.NullSelList->currentIndex(), 2);
        EXPECT_EQ(setup.Text4->text(), "0,");
        EXPECT_EQ(setup.Text6->text(), "AT&F1");
        EXPECT_EQ(setup.Text1->text(), "57600");
        EXPECT_TRUE(setup.DebugButton->isChecked());
        EXPECT_TRUE(setup.LowProtoButton->isChecked());
        EXPECT_TRUE(setup.chkPathWarning->isChecked());
        // Escape unloads the form too: the next display reads the choices again.
        QTest::keyClick(&setup, Qt::Key_Escape);
        EXPECT_FALSE(setup.isVisible());
        setup.NullSel = 7;
        setup.show();
        EXPECT_EQ(setup.NullSelList->currentIndex(), 6);
        // Puts NullSel back from 7 to 3 before the settings are saved; otherwise the restart would
        // find COM7.
        setup.NullSelList->setCurrentIndex(2);
        setup.close();
        main.save_settings();
    }

    // A restart: windows and globals start afresh and read the settings.
    Setups::release();
    InstrDBase::release();
    resetGlobals();
    mainform main;
    main.load_settings();
    EXPECT_TRUE(mainform::DebugSetting);
    EXPECT_TRUE(prot::state.DebugMode);
    EXPECT_FALSE(modems::search.ModemSearchLog) << "start-up leaves the search log off";
    EXPECT_TRUE(GLOBAL::DontShowAppPathWarning);
    Setups& setup = Setups::instance();
    setup.show();
    EXPECT_EQ(setup.NullSel, 3);
    EXPECT_EQ(setup.NullSelList->currentIndex(), 2);
    EXPECT_TRUE(setup.DebugButton->isChecked());
    EXPECT_TRUE(setup.chkPathWarning->isChecked());
    // The two typed strings, the baud rate and the low protocol box last only as long as the
    // program runs. The port, debug mode and the path warning come back from the settings.
    EXPECT_EQ(setup.Text4->text(), "");
    EXPECT_EQ(setup.Text6->text(), "");
    EXPECT_EQ(setup.Text1->text(), "");
    EXPECT_FALSE(setup.LowProtoButton->isChecked());
    setup.close();
}

// Ports as Linux names them: each entry of the port list tells the device it opens, the device list offers the
// devices the system reports and those already named for a port (a pseudo-terminal is never reported), and a
// chosen device becomes the device of the chosen port, whose number stays. Connect then reaches tellurix-sim
// through it.
TEST_F(SetupAndModems, PortsShowTheirDevicesAndAChosenDeviceConnects)
{
    QProcess simulator;
    simulator.start(QStringLiteral(TELLURIX_BIN_DIR "/tellurix-sim"), {"--serial", "1234"});
    ASSERT_TRUE(simulator.waitForStarted(60000));
    ASSERT_TRUE(simulator.waitForReadyRead(60000)) << simulator.readAllStandardError().toStdString();
    // The simulator prints the path of its pseudo-terminal as its first line; trimming removes the
    // line end, which would otherwise become part of the device name.
    const QString device = QString::fromLocal8Bit(simulator.readLine().trimmed());
    ASSERT_TRUE(device.startsWith("/dev/pts/")) << device.toStdString();
    // Has to come before the form is shown: the system does not report a pseudo-terminal, so only
    // this assignment brings it into the device list.
    ASSERT_TRUE(setSerialDeviceForPort(9, device));  // named for COM9, as the README shows
    writeTwoModemStore();
    // The section for serial number 1234 matches the simulator's --serial, and its folder must
    // exist, as a missing data path raises a message and this test expects none.
    QDir(userHome()).mkpath("data");
    writeFile(path("Instruments.ini"),
              ("[1234]\r\nDatapath=" + userPath("data") + "/\r\nPosition=\r\nLeafFolder=No\r\n").toUtf8());
    {
        mainform main;
        const MainControls controls(main);
        main.Form_Load();
        main.show();
        Setups& setup = Setups::instance();
        setup.NullSel = 1;
        setup.show();
        EXPECT_EQ(setup.NullSelList->itemText(0), "Direct to Com1 (/dev/ttyS0)");
        EXPECT_EQ(setup.NullSelList->itemText(8), "Direct to Com9 (" + device + ")");
        EXPECT_EQ(setup.NullDevice->currentData().toString(), "/dev/ttyS0");
        // findData gives -1 when the device is not listed; the assertion below stops the test
        // before that could be used as a row.
        const int pty = setup.NullDevice->findData(device);
        ASSERT_GE(pty, 0) << entries(setup.NullDevice).join(", ").toStdString();
        for (const SerialDevice& d : systemSerialDevices())
            EXPECT_GE(setup.NullDevice->findData(d.device), 0) << d.device.toStdString();

        // Assigns the device to the port selected at the moment, COM1. The assignment is saved
        // under "ComDevice" plus the port number and takes effect at once.
        setup.NullDevice->setCurrentIndex(pty);
        EXPECT_EQ(setup.NullSel, 1) << "the port number stays";
        EXPECT_EQ(setup.NullSelList->currentIndex(), 0);
        EXPECT_EQ(setup.NullSelList->itemText(0), "Direct to Com1 (" + device + ")");
        EXPECT_EQ(SettingsStore().get("ComDevice1", ""), device);
        EXPECT_EQ(serialDeviceForPort(1), device);
        // Another port shows its own device; back on COM1 the chosen one.
        setup.NullSelList->setCurrentIndex(3);
        // Row 3 is COM4, whose device is ttyS3: Linux counts serial ports from 0, COM names from
        // 1.
        EXPECT_EQ(setup.NullDevice->currentData().toString(), "/dev/ttyS3");
        setup.NullSelList->setCurrentIndex(0);
        EXPECT_EQ(setup.NullDevice->currentData().toString(), device);
        // The picture is taken only when a screenshot folder is set; an empty name skips it.
        if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
            EXPECT_TRUE(setup.grab().save(folder + "/setup_devices.png"));
        }
        QTest::mouseClick(setup.SetupExit, Qt::LeftButton);

        QTest::mouseClick(controls.contact_butt, Qt::LeftButton);
        // Limits only a fault reaches: the link clock runs at real speed against another process.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controls.inst_event_list->count() == 7 && !main.busy(); }, 120000));
        EXPECT_EQ(main.windowTitle(), "Tellurix-PC: connected to instrument 1234");
        EXPECT_EQ(main.session().MSComm1->portName(), device);
        // The same button disconnects once a connection stands.
        QTest::mouseClick(controls.contact_butt, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main.session().ConnectedState && !main.busy(); }, 120000));
        EXPECT_TRUE(script->messages.isEmpty()) << script->messages.value(0).text.toStdString();
    }
    // Ended only after the main form is gone, so the program never loses its partner while the
    // port is open.
    simulator.terminate();
    ASSERT_TRUE(simulator.waitForFinished(60000));
}
