#pragma once
// The main window started as the program starts it, with COM1 on a real pseudo-terminal where the simulated
// instrument (serial number 1234) answers, and an instrument database holding that instrument. The link clock
// runs twenty times faster than real time while the line is quiet, so the baud-rate hunt's time-outs stay
// short, and at real speed while an exchange is under way, so a busy machine meets every reply time-out; the
// window's own timers run in real time.
#include "controlhome.h"

#include "comm/control/dialing.h"
#include "comm/link/linkclock.h"
#include "platform/settingsstore.h"
#include "common/resends.h"
#include "sim/simulator.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

class ConnectedHome : public ControlHome {
protected:
    void SetUp() override
    {
        ControlHome::SetUp();
        simulator = std::make_unique<sim::Simulator>(simConfig());
        simulator->setRegistrations(registrations());
        const QString device = simulator->start();
        ASSERT_FALSE(device.isEmpty());
        oldCom1 = qgetenv("TELLURIX_COM1");
        qputenv("TELLURIX_COM1", device.toLocal8Bit());
        dataFolder = userPath("ProjectData/1234");
        QDir().mkpath(dataFolder);
        writeFile(path("Instruments.ini"),
                  ("[1234]\r\nDatapath=" + dataFolder + "/\r\nPosition=Test bench\r\nLeafFolder=No\r\n").toUtf8());
        SettingsStore().set("DBsettings", "1234");  // the instrument of the last run is chosen again
        const sim::Simulator* instrument = simulator.get();
        linkclock::setLineBusyProbe([instrument] { return instrument->lineBusy(); });
        linkclock::setRate(linkRate());
        main = std::make_unique<mainform>();
        main->Form_Load();
        main->show();
        // The connection dialog's status log, as last seen while it was up.
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (Dialing* d = Dialing::current())
                statusLog = d->callInfoText;
            if (onTick)
                onTick();
        });
        watch.start();
    }
    void TearDown() override
    {
        watch.stop();
        onTick = nullptr;
        main.reset();
        linkclock::setRate(1);
        linkclock::setLineBusyProbe({});
        simulator.reset();
        qputenv("TELLURIX_COM1", oldCom1);
        ControlHome::TearDown();
    }

    // The simulated instrument, and how much faster than real time the link clock runs.
    virtual sim::Config simConfig() const
    {
        sim::Config config;
        config.withLargeEvent = false;
        return config;
    }
    virtual double linkRate() const { return 20; }

    // The simulator's list, with known channel maxima for its two events.
    static std::vector<sim::Registration> registrations()
    {
        auto list = sim::defaultRegistrations(sim::HeaderInfo{}, false);
        for (auto& r : list) {
            if (r.index == 2)
                r.maxima = {1.5f, 10.0f, 0.5f, 3.0f};
            if (r.index == 4)
                r.maxima = {12.3f, 4.5f, 0.8f, 101.2f};
        }
        return list;
    }
    // Its rows as the window lists them, newest first.
    static QStringList expectedRows()
    {
        return {"         2024-03-11 11:01:00",
                "REG OFF  2024-03-11 11:00:00",
                "   3     2024-03-11 10:30:00   12.3     4.5     0.8  101.2",
                "HISTOGRAM2024-03-11 09:00:00",
                "   1     2024-03-11 08:05:09    1.5    10.0     0.5    3.0",
                "REG ON   2024-03-11 08:00:00"};
    }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < controls().inst_event_list->count(); ++i)
            r << controls().inst_event_list->item(i)->text();
        return r;
    }
    // A generous limit: only a fault makes a wait last this long, never a busy machine.
    bool waitFor(const std::function<bool()>& condition, int ms = 120000) { return QTest::qWaitFor(condition, ms); }
    // Connect and wait for the first worker tick to have read everything: status, list and settings.
    bool connectInstrument()
    {
        QTest::mouseClick(controls().contact_butt, Qt::LeftButton);
        return waitFor([this] {
            return main->session().ConnectedState && controls().inst_event_list->count() > 0 &&
                   main->session().SettingsReadMask == 2 && !main->busy();
        });
    }
    bool disconnectInstrument()
    {
        QTest::mouseClick(controls().contact_butt, Qt::LeftButton);
        return waitFor(
            [this] { return !main->session().ConnectedState && !main->busy() && !main->session().MSComm1->isOpen(); });
    }
    QList<sim::RecordedFrame> frames(char letter = 0) const
    {
        QList<sim::RecordedFrame> out;
        for (const auto& f : simulator->frames())
            if (!letter || f.letter == letter)
                out << f;
        return out;
    }

    std::unique_ptr<sim::Simulator> simulator;
    MainControls controls() const { return MainControls(*main); }
    std::unique_ptr<mainform> main;
    QString dataFolder;
    QString statusLog;
    QTimer watch;
    std::function<void()> onTick;  // runs every few milliseconds, inside the program's waits too
    QByteArray oldCom1;
};
