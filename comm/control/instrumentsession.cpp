#include "comm/control/instrumentsession.h"

#include "comm/link/bytevector.h"
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopedValueRollback>

namespace replies = instrument_replies;
using shared_global_utils::wait_seconds;

namespace {

constexpr int RequestTickMs = 10;
// The instruments whose command 7 reports Hz in four digits, and whose frequency list is in Hz.
constexpr int HzFirmware[3] = {1, 2, 5};

// Commands of the instrument side.
constexpr std::int16_t CmdClock = 3;
constexpr std::int16_t CmdCalibrationDate = 4;
constexpr std::int16_t CmdRegistrationParams = 7;
constexpr std::int16_t CmdThresholds = 8;
constexpr std::int16_t CmdStatus = 9;
constexpr std::int16_t CmdIdentification = 14;
const QByteArray ReadPayload = QByteArrayLiteral("0");  // "0" reads a setting, "1" and the values write it

}  // namespace

InstrumentSession::InstrumentSession(InstrumentPanel& panel, QObject* parent) : QObject(parent), panel_(panel)
{
    setObjectName(QStringLiteral("InstrumentSession"));
    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer1->setInterval(RequestTickMs);
    Timer2->setInterval(FirstTickMs);
    MSComm1 = makeSerialIo();
    prot::setPort(MSComm1.get());
}

InstrumentSession::~InstrumentSession()
{
    if (prot::port() == MSComm1.get())
        prot::setPort(nullptr);
}

void InstrumentSession::baudChange(qint32 rate)
{
    // The rate of the open port changes; the port stays open and its buffers keep what they hold.
    if (MSComm1->isOpen())
        MSComm1->setBaudRate(rate);
}

bool InstrumentSession::firmwareNewerThan(int a, int b, int c) const
{
    return replies::versionAbove(a, b, c, FwMajor, FwMinor, FwRevision);
}

// ---- Requests ----

void InstrumentSession::requestConnect()
{
    auto& link = prot::state;
    link.CmdLetter.clear();
    SettingsReadMask = ReadAllSettings;  // the first read after connecting reads every part
    link.LinkKind = QStringLiteral("NULL");
    ConnectRequest = true;
    Timer1->start();
}

void InstrumentSession::requestDisconnect()
{
    auto& link = prot::state;
    link.ProtError = true;  // a transaction waiting for a reply gives up
    panel_.setBusy(true);
    link.DisconnectRequest = true;
    Timer2->stop();
    Timer1->start();
    prot::letEventsRun();
}

bool InstrumentSession::requestClockRead()
{
    if (!prot::state.Connected || ClockReadRequest)
        return false;
    ClockReadRequest = true;
    Timer2->start();
    return true;
}

bool InstrumentSession::requestClockSync()
{
    if (!prot::state.Connected || ClockSyncLocked || ClockSyncRequest)
        return false;
    Timer2->start();
    ClockSyncRequest = true;
    return true;
}

void InstrumentSession::registrationParamsEdited()
{
    RegParamsEditTime = linkclock::now();
    RegParamsChanged = true;
    Timer2->start();
}

void InstrumentSession::thresholdsEdited()
{
    ThresholdEditTime = linkclock::now();
    ThresholdsChanged = true;
    Timer2->start();
}

// ---- Connect and disconnect ----

bool InstrumentSession::linkBusy() const
{
    return prot::transactionsRunning() > 0 || ReadingRegistrations;
}

void InstrumentSession::serveRequests()
{
    // The requests are served outside any other work with the instrument: a tick that comes while a
    // transaction or the registration list read lets events run waits for a later tick, by which time the
    // running work has seen the request and given up.
    if (inRequests_ || linkBusy())
        return;
    const QScopedValueRollback<bool> running(inRequests_, true);
    if (prot::state.DisconnectRequest)
        serveDisconnect();
    if (ConnectRequest)
        serveConnect();
}

void InstrumentSession::serveDisconnect()
{
    auto& link = prot::state;
    panel_.setBusy(true);
    prot::letEventsRun();
    ClockReadRequest = ClockSyncRequest = StatusRefreshRequest = false;
    link.DisconnectRequest = false;
    Timer1->stop();
    Timer2->stop();
    prot::letEventsRun();
    wait_seconds(0.2f);
    if (link.Connected) {
        // The instrument is told the link ends; no reply is awaited and nothing is repeated.
        link.CmdLetter = "R";
        const QByteArray frame = prot::buildFrame(QByteArray(), link.CmdLetter);
        if (MSComm1->isOpen())
            MSComm1->write(frame);
        link.Connected = false;
        link.CmdLetter.clear();
        prot::letEventsRun();
        wait_seconds(0.5f);
        prot::readInput();  // whatever the instrument answered is dropped
    }
    link.CmdLetter.clear();
    panel_.clearInstrumentPanel();
    if (MSComm1->isOpen()) {
        MSComm1->close();
        prot::letEventsRun();
    }
    panel_.connection(false);
    Timer1->start();
    panel_.setBusy(false);
}

void InstrumentSession::serveConnect()
{
    Timer2->stop();
    Timer1->stop();
    ConnectRequest = false;
    panel_.dial();
}

void InstrumentSession::setConnected(bool state)
{
    ConnectedState = state;
    prot::state.Connected = state;
    StatusRefreshRequest = state;
    RegParamsChanged = false;  // no edit made before a connection is written after it
}

void InstrumentSession::startWorker()
{
    Timer2->start();  // the first tick reads status and identification: StatusRefreshRequest is set
}

bool InstrumentSession::checkAbort()
{
    if (prot::state.DisconnectRequest) {
        Timer1->start();  // so that the disconnect runs
        return true;
    }
    return !prot::state.Connected;
}

// ---- The worker ----

void InstrumentSession::tick()
{
    // The tick lets window events run between its steps: a tick never starts inside itself.
    if (inTick_)
        return;
    const QScopedValueRollback<bool> running(inTick_, true);
    auto& link = prot::state;

    // On a modem link a lost carrier ends the link. The null-modem cable has no carrier to watch.
    if (link.LinkKind != QLatin1String("NULL") && link.Connected && MSComm1->carrierDetect() == SerialIo::Line::Off) {
        Timer2->stop();
        panel_.carrierLost();
        return;
    }

    // Clicks that came meanwhile run first: a disconnect ends the tick here.
    prot::letEventsRun();
    if (checkAbort())
        return;

    // A group whose edits have rested is written; a failed write is tried again on the next tick.
    if (RegParamsChanged && linkclock::now() - RegParamsEditTime >= EditRestSeconds)
        writeGroup(RegParamsChanged, CmdRegistrationParams, registrationParamsPayload());
    if (checkAbort())
        return;
    if (ThresholdsChanged && linkclock::now() - ThresholdEditTime > EditRestSeconds)
        writeGroup(ThresholdsChanged, CmdThresholds, thresholdsPayload());

    if (checkAbort())
        return;
    if (StatusRefreshRequest)
        refreshStatus();

    // One part of the settings.
    Timer2->stop();
    readSettings();
    if (link.DisconnectRequest)
        return;
    prot::letEventsRun();
    if (checkAbort())
        return;

    if (ClockSyncRequest)
        setClock();
    if (ClockReadRequest && link.Connected)
        readClock();

    // The worker runs only while connected.
    Timer2->setInterval(TickInterval);
    if (link.Connected)
        Timer2->start();
    prot::letEventsRun();
    panel_.redraw();
}

void InstrumentSession::writeGroup(bool& changed, std::int16_t command, const QByteArray& payload)
{
    Timer2->stop();
    panel_.setBusy(true);
    if (prot::transact(command, payload)) {
        changed = false;
        StatusRefreshRequest = true;  // the panel is refreshed from the instrument
    }
    panel_.setBusy(false);
}

void InstrumentSession::refreshStatus()
{
    // Status, calibration date and identification, then the registration list.
    Timer2->stop();
    Timer1->stop();
    panel_.setBusy(true);
    if (const auto status = prot::transact(CmdStatus, QByteArray())) {
        ClockSyncLocked = replies::clockLocked(*status);
        panel_.showClockSyncLocked(ClockSyncLocked);
    }
    panel_.showConnectedCaption();
    if (const auto reply = prot::transact(CmdCalibrationDate, ReadPayload))
        if (const auto date = replies::calibrationReply(*reply))
            panel_.showCalibrationDate(*date);
    if (const auto reply = prot::transact(CmdIdentification, QByteArray())) {
        const replies::Identification id = replies::identification(*reply);
        // The parts parsed before a missing "_" or a part that is no number keep their new values.
        if (id.major)
            FwMajor = *id.major;
        if (id.minor)
            FwMinor = *id.minor;
        if (id.revision)
            FwRevision = *id.revision;
        const bool kiloHertz = id.complete() && !firmwareNewerThan(HzFirmware[0], HzFirmware[1], HzFirmware[2]);
        panel_.showIdentification(id.text, kiloHertz);
    }
    panel_.setBusy(false);
    StatusRefreshRequest = false;
    panel_.readRegistrationList();
}

void InstrumentSession::setClock()
{
    // A failed setting is tried again on the next tick.
    if (ClockSyncLocked) {
        ClockSyncRequest = false;
        panel_.setBusy(false);  // the button's hourglass ends here too: no clock read follows
        return;
    }
    Timer2->stop();
    panel_.setBusy(true);
    if (prot::transact(CmdClock, replies::clockSetRequest(QDateTime::currentDateTime()))) {
        ClockSyncRequest = false;
        ClockReadRequest = true;  // the new time is read back in the same tick
    }
    panel_.setBusy(false);
}

void InstrumentSession::readClock()
{
    // A failed reading is tried again on the next tick.
    Timer2->stop();
    panel_.setBusy(true);
    if (const auto reply = prot::transact(CmdClock, ReadPayload)) {
        const QDateTime pc = QDateTime::currentDateTime();
        if (const auto when = replies::clockReply(*reply)) {
            panel_.showClocks(replies::dateText(when->date()) + replies::timeText(when->time()),
                              replies::dateText(pc.date()) + replies::timeText(pc.time()));
        } else {
            panel_.showClocks(QStringLiteral("????"), QStringLiteral("????"));
            if (prot::state.DebugMode) {
                debuglog::writeLine("  Error interpreting time, RXData=" + *reply);
                ui::message(QStringLiteral("Error when interpreting time message."),
                            QCoreApplication::applicationName());
            }
        }
        ClockReadRequest = false;
        panel_.redraw();
    }
    panel_.setBusy(false);
}

void InstrumentSession::readSettings()
{
    // A reply that does not decode ends the read here: the same part is read again on the next tick.
    auto skipToEnd = [this] { panel_.redraw(); };

    if (SettingsReadMask & ReadStatus) {
        if (const auto status = prot::transact(CmdStatus, QByteArray())) {
            ClockSyncLocked = replies::clockLocked(*status);
            panel_.showClockSyncLocked(ClockSyncLocked);
            // The battery: a reply without its four digits leaves the display as it was.
            if (const auto millivolts = replies::batteryMillivolts(*status)) {
                BatteryVolts = *millivolts / 1000.0;
                panel_.showBattery(BatteryVolts);
            }
        }
        prot::letEventsRun();
        if (checkAbort())
            return;
    }
    if (SettingsReadMask & ReadThresholds) {
        if (const auto reply = prot::transact(CmdThresholds, ReadPayload); reply && !showThresholds(*reply))
            return skipToEnd();
        prot::letEventsRun();
        if (checkAbort())
            return;
    }
    if (SettingsReadMask & ReadRegistrationParams) {
        if (const auto reply = prot::transact(CmdRegistrationParams, ReadPayload);
            reply && !showRegistrationParams(*reply))
            return skipToEnd();
        prot::letEventsRun();
        if (checkAbort())
            return;
    }
    // The cycle: status, thresholds, registration parameters.
    if (SettingsReadMask & ReadStatus)
        SettingsReadMask = ReadThresholds;
    else if (SettingsReadMask & ReadThresholds)
        SettingsReadMask = ReadRegistrationParams;
    else
        SettingsReadMask = ReadStatus;
    panel_.redraw();
}

// ---- Settings payloads ----

bool InstrumentSession::showRegistrationParams(const QByteArray& reply)
{
    const auto params =
        replies::registrationParamsReply(reply, firmwareNewerThan(HzFirmware[0], HzFirmware[1], HzFirmware[2]));
    if (!params)
        return false;
    panel_.showRegistrationParams(*params);
    return true;
}

bool InstrumentSession::showThresholds(const QByteArray& reply)
{
    const auto values = replies::thresholdsReply(reply);
    if (!values)
        return false;
    for (std::size_t c = 0; c < Thresholds.size(); ++c)
        Thresholds[c] = replies::storedThreshold(int(c), (*values)[c]);
    panel_.showThresholds();
    return true;
}

QByteArray InstrumentSession::registrationParamsPayload() const
{
    const replies::RegistrationParams chosen = panel_.chosenRegistrationParams();
    return replies::registrationParamsRequest(chosen.lengthIndex, chosen.frequencyIndex);
}

QByteArray InstrumentSession::thresholdsPayload() const
{
    return replies::thresholdsRequest(Thresholds);
}
