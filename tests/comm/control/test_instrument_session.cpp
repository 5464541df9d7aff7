// The instrument session without a window, against the simulated instrument over a real pseudo-terminal: the
// worker's tick sequence, the settings writes once their edits have rested, the clock synchronisation, and the
// disconnect. A recording panel stands in for the window: it notes what the session shows.
#include "comm/control/instrumentsession.h"
#include "comm/link/linkclock.h"
#include "common/ptylink.h"
#include "common/resends.h"
#include "payloads.h"

#include <QTest>
#include <functional>

namespace {

class RecordingPanel : public InstrumentPanel {
public:
    InstrumentSession* session = nullptr;
    QStringList shown;  // what the session showed or asked for, in order
    bool hourglass = false;
    instrument_replies::RegistrationParams chosen{4, 3};  // "4 s" and the fourth frequency item
    QString instrumentTime, pcTime;

    bool busy() const override { return hourglass; }
    void setBusy(bool busy) override { hourglass = busy; }
    void redraw() override {}
    void showClockSyncLocked(bool locked) override { shown << QStringLiteral("locked %1").arg(locked); }
    void showConnectedCaption() override { shown << "caption"; }
    void showCalibrationDate(const QDate& date) override { shown << "calibrated " + date.toString(Qt::ISODate); }
    void showIdentification(const QByteArray& version, bool kiloHertz) override
    {
        shown << "version " + QString::fromLatin1(version) + (kiloHertz ? " kHz" : " Hz");
    }
    void showBattery(double volts) override { shown << "battery " + QString::number(volts); }
    void showThresholds() override
    {
        QStringList values;
        for (float v : session->Thresholds)
            values << QString::number(v);
        shown << "thresholds " + values.join(' ');
    }
    void showRegistrationParams(const instrument_replies::RegistrationParams& p) override
    {
        shown << QStringLiteral("registration %1 %2").arg(p.lengthIndex).arg(p.frequencyIndex);
    }
    void showClocks(const QString& instrument, const QString& pc) override
    {
        instrumentTime = instrument;
        pcTime = pc;
        shown << "clocks";
    }
    instrument_replies::RegistrationParams chosenRegistrationParams() const override { return chosen; }
    void readRegistrationList() override { shown << "list"; }
    void carrierLost() override { shown << "carrier lost"; }
    void clearInstrumentPanel() override { shown << "cleared"; }
    void connection(bool state) override
    {
        session->setConnected(state);
        shown << QStringLiteral("connection %1").arg(state);
    }
    void dial() override { shown << "dial"; }
};

class Session : public PtyLinkHome {
protected:
    void SetUp() override
    {
        PtyLinkHome::SetUp();
        if (HasFatalFailure())
            return;
        session = std::make_unique<InstrumentSession>(panel);
        panel.session = session.get();
        session->MSComm1 = std::move(port);
        prot::setPort(session->MSComm1.get());
        session->setConnected(true);
        session->StatusRefreshRequest = false;  // each test asks for what it needs
        session->SettingsReadMask = InstrumentSession::ReadThresholds;
        simulator->setThresholds({1, 2, 1.5f, 120});
    }
    void TearDown() override
    {
        session.reset();
        PtyLinkHome::TearDown();
    }

    // The letters of the requests since the last clear, each request once.
    QByteArray letters() const
    {
        QByteArray out;
        for (const auto& f : withoutResends(simulator->frames()))
            out += f.letter;
        return out;
    }
    QList<QByteArray> payloads(char letter) const
    {
        QList<QByteArray> out;
        for (const auto& f : withoutResends(simulator->frames()))
            if (f.letter == letter)
                out << f.payload;
        return out;
    }

    RecordingPanel panel;
    std::unique_ptr<InstrumentSession> session;
};

}  // namespace

TEST_F(Session, TheTickRunsItsStepsInOrder)
{
    using S = InstrumentSession;
    const struct {
        const char* name;
        std::function<void(InstrumentSession&, sim::Simulator&)> arrange;
        const char* letters;  // the requests of the tick
        std::uint8_t maskAfter;
        QStringList shown;  // what the panel showed
        bool workerRunsOn;  // the tick ran to its end and woke the worker again
    } cases[] = {
        {"first tick after connecting",
         [](InstrumentSession& s, sim::Simulator&) {
             s.setConnected(true);
             s.SettingsReadMask = S::ReadAllSettings;
         },
         "GaKGts",
         S::ReadThresholds,
         {"locked 0", "caption", "calibrated 2023-05-17", "version 1_3_0 Hz", "list", "locked 0", "battery 2.9",
          "thresholds 1 2 1.5 120", "registration 6 3"},
         true},
        {"an older instrument lists kHz",
         [](InstrumentSession& s, sim::Simulator& i) {
             i.setFirmware("  1_2_5");
             i.setBattery(3200);
             s.StatusRefreshRequest = true;
             s.SettingsReadMask = S::ReadStatus;
         },
         "GaKG",
         S::ReadThresholds,
         {"locked 0", "caption", "calibrated 2023-05-17", "version 1_2_5 kHz", "list", "locked 0", "battery 3.2"},
         true},
        {"status part",
         [](InstrumentSession& s, sim::Simulator&) { s.SettingsReadMask = S::ReadStatus; },
         "G",
         S::ReadThresholds,
         {"locked 0", "battery 2.9"},
         true},
        {"thresholds part",
         [](InstrumentSession&, sim::Simulator&) {},
         "t",
         S::ReadRegistrationParams,
         {"thresholds 1 2 1.5 120"},
         true},
        {"registration part",
         [](InstrumentSession& s, sim::Simulator&) { s.SettingsReadMask = S::ReadRegistrationParams; },
         "s",
         S::ReadStatus,
         {"registration 6 3"},
         true},
        {"a thresholds reply that does not decode is read again next time",
         [](InstrumentSession&, sim::Simulator& i) {
             i.addFault({sim::Fault::Payload, 8, 0, 1, 0, 0, 0, 1.0, "0000803F"});
         },
         "t",
         S::ReadThresholds,
         {},
         true},
        {"clock read",
         [](InstrumentSession& s, sim::Simulator&) { s.ClockReadRequest = true; },
         "tA",
         S::ReadRegistrationParams,
         {"thresholds 1 2 1.5 120", "clocks"},
         true},
        {"disconnect asked for",
         [](InstrumentSession&, sim::Simulator&) { prot::state.DisconnectRequest = true; },
         "",
         S::ReadThresholds,
         {},
         false},
        {"link down",
         [](InstrumentSession&, sim::Simulator&) { prot::state.Connected = false; },
         "",
         S::ReadThresholds,
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*session, *simulator);
        simulator->clearFrames();
        panel.shown.clear();
        session->Timer2->stop();
        session->tick();
        EXPECT_EQ(letters(), c.letters);
        EXPECT_EQ(panel.shown, c.shown);
        EXPECT_EQ(session->SettingsReadMask, c.maskAfter);
        EXPECT_FALSE(panel.busy());
        EXPECT_EQ(session->Timer2->isActive(), c.workerRunsOn);
        if (c.workerRunsOn) {
            EXPECT_EQ(session->Timer2->interval(), 1000);
        }
        EXPECT_FALSE(session->StatusRefreshRequest);
        EXPECT_FALSE(session->ClockReadRequest);

        // Back to the start for the next case.
        simulator->clearFaults();
        simulator->setFirmware("1_3_0");
        simulator->setBattery(2900);
        session->FwMajor = 1, session->FwMinor = 3, session->FwRevision = 0;
        prot::state.DisconnectRequest = false;
        prot::state.Connected = true;
        session->Timer1->stop();
        session->SettingsReadMask = S::ReadThresholds;
    }
}

TEST_F(Session, EditsAreWrittenOnceTheyHaveRested)
{
    const QByteArray thresholdsWrite = "1" + floatHex(3) + floatHex(2) + floatHex(1.5f) + floatHex(120);
    const struct {
        const char* name;
        bool registrationEdited, registrationRested;
        bool thresholdsEdited, thresholdsRested;
        bool refused;  // the instrument does not answer the writes
        const char* letters;
    } cases[] = {
        {"registration parameters, rested", true, true, false, false, false, "sGaKt"},
        {"registration parameters, still resting", true, false, false, false, false, "t"},
        {"thresholds, rested", false, false, true, true, false, "tGaKt"},
        {"thresholds, still resting", false, false, true, false, false, "t"},
        {"both, rested", true, true, true, true, false, "stGaKt"},
        {"both, rested, no answer", true, true, true, true, true, "stt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A rested edit lies ten seconds back; one still resting is stamped ahead of the clock, so that no
        // slowness of the machine lets it rest before the tick looks.
        const double now = linkclock::now();
        session->RegParamsChanged = c.registrationEdited;
        session->RegParamsEditTime = c.registrationRested ? now - 10 : now + 1000;
        session->ThresholdsChanged = c.thresholdsEdited;
        session->ThresholdEditTime = c.thresholdsRested ? now - 10 : now + 1000;
        session->Thresholds = {3, 2, 1.5f, 120};
        if (c.refused) {
            simulator->addFault({sim::Fault::Silence, 7, 0, -1});
            simulator->addFault({sim::Fault::Silence, 8, 0, 2});  // both attempts of the write
        }
        simulator->clearFrames();
        panel.shown.clear();
        session->tick();

        EXPECT_EQ(letters(), c.letters);
        const QList<QByteArray> writes7 = payloads('s');
        if (c.registrationEdited && c.registrationRested) {
            ASSERT_FALSE(writes7.isEmpty());
            EXPECT_EQ(writes7.first(), "10403") << "4 s, and the code of the fourth frequency item";
        }
        if (c.thresholdsEdited && c.thresholdsRested) {
            ASSERT_FALSE(payloads('t').isEmpty());
            EXPECT_EQ(payloads('t').first(), thresholdsWrite);
        }
        // A written group is done and the panel refreshed from the instrument; one that is not written (still
        // resting, or unanswered) keeps its mark for a later tick.
        const bool written = !c.refused;
        EXPECT_EQ(session->RegParamsChanged, c.registrationEdited && !(c.registrationRested && written));
        EXPECT_EQ(session->ThresholdsChanged, c.thresholdsEdited && !(c.thresholdsRested && written));
        EXPECT_EQ(panel.shown.contains("list"), written && (c.registrationRested || c.thresholdsRested));
        EXPECT_FALSE(panel.busy());

        simulator->clearFaults();
        session->RegParamsChanged = session->ThresholdsChanged = false;
        session->SettingsReadMask = InstrumentSession::ReadThresholds;
    }
}

TEST_F(Session, ClockSynchronisation)
{
    const QString today = instrument_replies::dateText(QDate::currentDate());
    const struct {
        const char* name;
        bool locked;
        std::optional<sim::FaultRule> fault;
        int setsSent;   // clock-set requests ("1" and the PC's time)
        int readsSent;  // clock reads ("0")
        bool syncStillAsked;
        QString shown;  // the start of the instrument's clock box afterwards; empty: nothing shown
    } cases[] = {
        {"accepted: read back in the same tick", false, std::nullopt, 1, 1, false, today + "   "},
        {"refused by the instrument", true, std::nullopt, 0, 0, false, ""},
        {"no answer: asked again next tick", false, sim::FaultRule{sim::Fault::Silence, 3, 0, -1}, 1, 0, true, ""},
        {"a read-back that is no date", false,
         sim::FaultRule{sim::Fault::Payload, 3, 1, 1, 0, 0, 0, 1.0, "20019913000000"}, 1, 1, false, "????"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        simulator->setClock(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
        if (c.fault)
            simulator->addFault(*c.fault);
        session->ClockSyncLocked = c.locked;
        panel.instrumentTime.clear();
        // The button: the window not busy, connected, clock setting not refused.
        if (c.locked) {
            EXPECT_FALSE(session->requestClockSync());
            session->ClockSyncRequest = true;  // a refusal that came after the click
        } else {
            ASSERT_TRUE(session->requestClockSync());
            EXPECT_TRUE(session->Timer2->isActive()) << "the click wakes the worker";
        }
        panel.setBusy(true);
        simulator->clearFrames();
        session->tick();

        int sets = 0, reads = 0;
        for (const QByteArray& p : payloads('A'))
            (p.startsWith('1') ? sets : reads) += 1;
        EXPECT_EQ(sets, c.setsSent);
        EXPECT_EQ(reads, c.readsSent);
        EXPECT_EQ(session->ClockSyncRequest, c.syncStillAsked);
        EXPECT_FALSE(session->ClockReadRequest);
        EXPECT_EQ(panel.instrumentTime.left(c.shown.size()), c.shown);
        EXPECT_EQ(panel.instrumentTime.isEmpty(), c.shown.isEmpty()) << panel.instrumentTime.toStdString();
        EXPECT_FALSE(panel.busy()) << "the button's hourglass ends with the tick";
        if (c.setsSent && !c.syncStillAsked) {
            EXPECT_LE(std::abs(simulator->clock().secsTo(QDateTime::currentDateTime())), 3);
        }

        simulator->clearFaults();
        session->ClockSyncRequest = false;
        session->SettingsReadMask = InstrumentSession::ReadThresholds;
    }
}

// The cable is out while the worker goes round its cycle (status, thresholds, registration parameters), tick after
// tick: thirty ticks ask in vain, and the digits wrap many times over requests that ask different things. Once the
// cable is back the first tick reads the status within its attempts.
TEST_F(Session, AfterAPulledCableTheFirstTickReadsTheStatusAgain)
{
    session->SettingsReadMask = InstrumentSession::ReadStatus;
    simulator->setBattery(2700);
    simulator->pullCable();
    linkclock::setRate(100);  // the silent waits pass fast
    for (int tick = 0; tick < 30; ++tick)
        session->tick();
    linkclock::setRate(10);
    EXPECT_GE(simulator->unheardRequests(), 60);
    EXPECT_GE(prot::state.Unanswered.size(), 60);
    ASSERT_EQ(session->SettingsReadMask, InstrumentSession::ReadStatus);
    simulator->plugCable();
    simulator->clearFrames();
    panel.shown.clear();
    session->tick();
    EXPECT_EQ(panel.shown, QStringList({"locked 0", "battery 2.7"}));
    EXPECT_EQ(session->SettingsReadMask, InstrumentSession::ReadThresholds);
    // Its first request was answered and taken: no resend.
    const QList<sim::RecordedFrame> frames = simulator->frames();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.size(), 1) << "the status asked again";
    EXPECT_EQ(frames[0].letter, 'G');
}

TEST_F(Session, DisconnectTellsTheInstrumentAndClosesThePort)
{
    session->requestDisconnect();
    EXPECT_TRUE(panel.busy());
    EXPECT_TRUE(session->Timer1->isActive()) << "Timer1 serves the request";
    EXPECT_EQ(session->checkAbort(), true) << "a running job stops";
    simulator->clearFrames();
    session->serveRequests();
    ASSERT_TRUE(simulator->waitForFrames(1, 120000));
    EXPECT_EQ(letters(), "R");
    EXPECT_FALSE(session->MSComm1->isOpen());
    EXPECT_FALSE(prot::state.Connected);
    EXPECT_FALSE(prot::state.DisconnectRequest);
    EXPECT_EQ(panel.shown, (QStringList{"cleared", "connection 0"}));
    EXPECT_FALSE(panel.busy());
    EXPECT_TRUE(session->Timer1->isActive());
    EXPECT_FALSE(session->Timer2->isActive());

    // A connect request hands the attempt to the window's connection dialog.
    panel.shown.clear();
    session->requestConnect();
    EXPECT_EQ(session->SettingsReadMask, InstrumentSession::ReadAllSettings);
    session->serveRequests();
    EXPECT_EQ(panel.shown, QStringList{"dial"});
    EXPECT_FALSE(session->ConnectRequest);
    EXPECT_FALSE(session->Timer1->isActive());
}
