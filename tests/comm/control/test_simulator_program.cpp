// TellurixPC against the simulator program, started as scripts/run.sh starts it: COM1 names the device the
// program prints, and Connect lists the instrument's registrations.
#include "controlhome.h"

#include "comm/link/linkclock.h"

#include <QProcess>
#include <QTest>

TEST_F(ControlHome, ConnectsToTheSimulatorProgram)
{
    QProcess simulator;
    simulator.start(QStringLiteral(TELLURIX_BIN_DIR "/tellurix-sim"), {"--serial", "1234"});
    ASSERT_TRUE(simulator.waitForStarted(5000));
    ASSERT_TRUE(simulator.waitForReadyRead(5000)) << simulator.readAllStandardError().toStdString();
    const QByteArray device = simulator.readLine().trimmed();
    ASSERT_TRUE(device.startsWith("/dev/pts/")) << device.toStdString();
    const QByteArray oldCom1 = qgetenv("TELLURIX_COM1");
    qputenv("TELLURIX_COM1", device);
    QDir(userHome()).mkpath("data");
    writeFile(path("Instruments.ini"),
              ("[1234]\r\nDatapath=" + userPath("data") + "/\r\nPosition=\r\nLeafFolder=No\r\n").toUtf8());
    linkclock::setRate(20);
    {
        mainform main;
        main.Form_Load();
        main.show();
        QTest::mouseClick(main.contact_butt, Qt::LeftButton);
        // Six list entries and the large event: seven rows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.inst_event_list->count() == 7 && !main.busy(); }, 20000));
        EXPECT_EQ(main.windowTitle(), "Tellurix-PC: connected to instrument 1234");
        EXPECT_EQ(main.batt_volt->text(), "2.90 V");
        QTest::mouseClick(main.contact_butt, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main.ConnectedState && !main.busy(); }, 5000));
    }
    linkclock::setRate(1);
    qputenv("TELLURIX_COM1", oldCom1);
    simulator.terminate();
    ASSERT_TRUE(simulator.waitForFinished(5000));
    EXPECT_TRUE(simulator.readAllStandardError().contains(" requests, 0 invalid"));
    EXPECT_TRUE(script->messages.isEmpty());
}
