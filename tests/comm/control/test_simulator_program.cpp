// TellurixPC against the simulator program, started as scripts/run.sh starts it: COM1 names the device the
// program prints, and Connect lists the instrument's registrations. The link clock runs at real speed: the
// simulator is another process, so nothing here can tell a slow reply from a missing one, and the program
// answers at the first rate of the hunt, so no time-out is waited out.
#include "controlhome.h"

#include <QProcess>
#include <QTest>

TEST_F(ControlHome, ConnectsToTheSimulatorProgram)
{
    QProcess simulator;
    simulator.start(QStringLiteral(TELLURIX_BIN_DIR "/tellurix-sim"), {"--serial", "1234"});
    // Limits only a fault reaches, never a busy machine.
    ASSERT_TRUE(simulator.waitForStarted(60000));
    ASSERT_TRUE(simulator.waitForReadyRead(60000)) << simulator.readAllStandardError().toStdString();
    const QByteArray device = simulator.readLine().trimmed();
    ASSERT_TRUE(device.startsWith("/dev/pts/")) << device.toStdString();
    const QByteArray oldCom1 = qgetenv("TELLURIX_COM1");
    qputenv("TELLURIX_COM1", device);
    QDir(userHome()).mkpath("data");
    writeFile(path("Instruments.ini"),
              ("[1234]\r\nDatapath=" + userPath("data") + "/\r\nPosition=\r\nLeafFolder=No\r\n").toUtf8());
    {
        mainform main;
        const MainControls controls(main);
        main.Form_Load();
        main.show();
        QTest::mouseClick(controls.contact_butt, Qt::LeftButton);
        // Six list entries and the large event: seven rows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controls.inst_event_list->count() == 7 && !main.busy(); }, 120000));
        EXPECT_EQ(main.windowTitle(), "Tellurix-PC: connected to instrument 1234");
        EXPECT_EQ(controls.batt_volt->text(), "2.90 V");
        QTest::mouseClick(controls.contact_butt, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main.session().ConnectedState && !main.busy(); }, 120000));
    }
    qputenv("TELLURIX_COM1", oldCom1);
    simulator.terminate();
    ASSERT_TRUE(simulator.waitForFinished(60000));
    EXPECT_TRUE(simulator.readAllStandardError().contains(" requests, 0 invalid"));
    EXPECT_TRUE(script->messages.isEmpty());
}
