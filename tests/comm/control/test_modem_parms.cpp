// "Modem Advanced Info", opened from the PC setup: the seventeen rows of what the registry store gave for the
// chosen modem, also after a read that failed; nothing typed into it reaches the modem variables.
#include "controlhome.h"

#include "comm/control/modemparms.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

namespace modems = shared_modem_muck;

namespace {

class ModemInfoView : public ControlHome {
protected:
    struct Seen {
        QString title;
        QStringList captions, values;
        QImage picture;
    };
    // Clicks the setup's button and reads the modal view before closing it; `whileOpen` acts on it first.
    Seen open(Setups& setup, const std::function<void(ModemParms&)>& whileOpen = {})
    {
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* view = dynamic_cast<ModemParms*>(QApplication::activeModalWidget());
            if (!view)
                return;
            seen.title = view->windowTitle();
            for (int i = 0; i < ModemParms::Rows; ++i) {
                seen.captions << view->Label1[std::size_t(i)]->text();
                seen.values << view->Text1[std::size_t(i)]->text();
            }
            if (whileOpen)
                whileOpen(*view);
            seen.picture = view->grab().toImage();
            view->close();
        });
        QTest::mouseClick(setup.ModParms, Qt::LeftButton);
        return seen;
    }
};

}  // namespace

TEST_F(ModemInfoView, ShowsTheSeventeenValuesOfTheChosenModem)
{
    writeTwoModemStore();
    Setups& setup = Setups::instance();
    setup.SelectedModem = 0;
    setup.show();
    ASSERT_EQ(modems::modem.ModemNumber, "0000");
    const Seen seen = open(setup);
    EXPECT_EQ(seen.title, "Modem Advanced Info");
    EXPECT_EQ(seen.captions,
              QStringList({"nr", "model", "forceEC", "init1", "init2", "init3", "init4", "setinit1", "setinit2",
                           "setinit3", "setinit4", "compr", "flowhard", "xport", "devtype", "reset", "baudrate"}));
    EXPECT_EQ(seen.values, QStringList({"0000", "Standard 56000 bps V90 Modem", "\\N4", "AT&F", "ATE0V1", "", "", "",
                                        "", "", "", "", "", "COM2", "1", "ATZ", "57600"}));

    // Typing into a row changes nothing, and the view shows the same values when opened again.
    const Seen edited = open(setup, [](ModemParms& view) {
        view.Text1[1]->selectAll();
        QTest::keyClicks(view.Text1[1], "something else");
        view.Text1[16]->setText("300");
    });
    EXPECT_EQ(edited.values, seen.values);
    EXPECT_EQ(modems::modem.ModemModel, "Standard 56000 bps V90 Modem");
    EXPECT_EQ(modems::modem.baudRate(), 57600u);
    EXPECT_EQ(open(setup).values, seen.values);

    const QString folder = screenshotFolder();
    if (!folder.isEmpty())
        seen.picture.save(folder + "/modemparms.png");
}

TEST_F(ModemInfoView, AfterAFailedReadShowsDeviceType99AndWhatWasReadBefore)
{
    writeTwoModemStore();
    Setups& setup = Setups::instance();
    setup.SelectedModem = 0;
    setup.show();
    // The modem's key has gone from the store since: its values stay, its device type says the read failed.
    modems::modem.ModemNumber = "0007";
    modems::InitModemVariables();
    ASSERT_EQ(modems::modem.ModemDeviceType, 99);
    const QStringList values = open(setup).values;
    ASSERT_EQ(values.size(), ModemParms::Rows);
    EXPECT_EQ(values[0], "0007");
    EXPECT_EQ(values[14], "99");
    EXPECT_EQ(values[1], "Standard 56000 bps V90 Modem");
    EXPECT_EQ(values[16], "57600");
}
