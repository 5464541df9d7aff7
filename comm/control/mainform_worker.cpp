// The worker timer: while connected, Timer2 turns the request flags into transactions, in a fixed order:
// carrier watch, pending settings writes, the status refresh (status, calibration date, identification,
// registration list), one part of the cyclic settings read, then clock setting and clock reading.
#include "comm/control/dialing.h"
#include "comm/control/instrument_replies.h"
#include "comm/control/mainform.h"
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/prot.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopedValueRollback>

namespace replies = instrument_replies;

namespace {

constexpr double EditRestSeconds = 1.5;  // settings are written once their edits have rested this long

}  // namespace

void mainform::Timer2_Timer()
{
    // The tick lets window events run between its steps: a tick never starts inside itself.
    if (inTimer2)
        return;
    // After the tick (whichever way it ends), a modem that went down during it shows.
    struct AfterTick {
        mainform& window;
        ~AfterTick() { window.finishModemDown(); }
    } afterTick{*this};
    const QScopedValueRollback<bool> running(inTimer2, true);
    auto& link = prot::state;

    // 1. On a modem link a lost carrier ends the link. The null-modem cable has no carrier to watch.
    if (link.LinkKind != QLatin1String("NULL") && link.Connected && MSComm1->carrierDetect() == SerialIo::Line::Off) {
        Timer2->stop();
        ui::message(ModemDownText, QCoreApplication::applicationName());
        Dialing::EndConnection();
        connection(false);
        update();
        return;
    }

    // 2.
    prot::letEventsRun();
    if (check_abort())
        return;

    // 3 and 4. A group whose edits have rested is written; a failed write is tried again on the next tick.
    auto writeGroup = [this](bool& changed, std::int16_t cmd, const QByteArray& payload) {
        Timer2->stop();
        set_mouse_pointer(11);
        if (prot::transact(cmd, payload)) {
            changed = false;
            StatusRefreshRequest = true;
        }
        set_mouse_pointer(0);
    };
    if (RegParamsChanged && linkclock::now() - RegParamsEditTime >= EditRestSeconds)
        writeGroup(RegParamsChanged, 7, registration_params_payload());
    if (check_abort())
        return;
    if (ThresholdsChanged && linkclock::now() - ThresholdEditTime > EditRestSeconds)
        writeGroup(ThresholdsChanged, 8, thresholds_payload());

    // 5. Status refresh: status, calibration date, identification, then the registration list.
    if (check_abort())
        return;
    if (StatusRefreshRequest) {
        Timer2->stop();
        Timer1->stop();
        set_mouse_pointer(11);
        if (const auto status = prot::transact(9, QByteArray())) {
            ClockSyncLocked = replies::clockLocked(*status);
            time_sync_butt->setEnabled(!ClockSyncLocked);
        }
        setWindowTitle(CaptionConnected + QLatin1Char(' ') + InstrumentSerialText);
        if (const auto reply = prot::transact(4, QByteArrayLiteral("0")))
            if (const auto date = replies::calibrationReply(*reply))
                cal_date->setText(replies::dateText(*date));
        if (const auto reply = prot::transact(14, QByteArray())) {
            const replies::Identification id = replies::identification(*reply);
            prog_version->setText(QString::fromLatin1(id.text));
            // The parts parsed before a missing "_" or a part that is no number keep their new values.
            if (id.major)
                FwMajor = *id.major;
            if (id.minor)
                FwMinor = *id.minor;
            if (id.revision)
                FwRevision = *id.revision;
            showFrequencyItems(id.complete() && !firmware_newer_than(1, 2, 5));
        }
        set_mouse_pointer(0);
        StatusRefreshRequest = false;
        refresh_inst_list_Click();
    }

    // 6. One part of the settings.
    Timer2->stop();
    read_instrument_settings();
    if (link.DisconnectRequest)
        return;
    prot::letEventsRun();
    if (check_abort())
        return;

    // 7. Clock setting; a failed one is tried again on the next tick.
    if (ClockSyncRequest) {
        if (ClockSyncLocked) {
            ClockSyncRequest = false;
            set_mouse_pointer(0);  // the button's hourglass ends here too: no clock read follows
        } else {
            Timer2->stop();
            set_mouse_pointer(11);
            if (prot::transact(3, replies::clockSetRequest(QDateTime::currentDateTime()))) {
                ClockSyncRequest = false;
                ClockReadRequest = true;  // the new time is read back in the same tick
            }
            set_mouse_pointer(0);
        }
    }

    // 8. Clock reading; a failed one is tried again on the next tick.
    if (ClockReadRequest && link.Connected) {
        Timer2->stop();
        set_mouse_pointer(11);
        if (const auto reply = prot::transact(3, QByteArrayLiteral("0"))) {
            const QDateTime pc = QDateTime::currentDateTime();
            if (const auto when = replies::clockReply(*reply)) {
                instrument_time->setText(replies::dateText(when->date()) + replies::timeText(when->time()));
                pc_time->setText(replies::dateText(pc.date()) + replies::timeText(pc.time()));
            } else {
                instrument_time->setText(QStringLiteral("????"));
                pc_time->setText(QStringLiteral("????"));
                if (DebugSetting) {
                    debuglog::writeLine("  Error interpreting time, RXData=" + *reply);
                    ui::message(QStringLiteral("Error when interpreting time message."),
                                QCoreApplication::applicationName());
                }
            }
            ClockReadRequest = false;
            update();
        }
        set_mouse_pointer(0);
    }

    // 9. The worker runs only while connected.
    Timer2->setInterval(TickInterval);
    if (link.Connected)
        Timer2->start();
    prot::letEventsRun();
    update();
}

void mainform::read_instrument_settings()
{
    // A reply that does not decode ends the read here: the same part is read again on the next tick.
    auto skipToEnd = [this] { update(); };

    if (SettingsReadMask & 1) {
        if (const auto status = prot::transact(9, QByteArray())) {
            ClockSyncLocked = replies::clockLocked(*status);
            time_sync_butt->setEnabled(!ClockSyncLocked);
            // The battery: a reply without its four digits leaves the display as it was.
            if (const auto millivolts = replies::batteryMillivolts(*status)) {
                BatteryVolts = *millivolts / 1000.0;
                batt_volt->setText(replies::batteryText(BatteryVolts));
                battery_bar->setValue(replies::batteryBarValue(BatteryVolts));
            }
        }
        prot::letEventsRun();
        if (check_abort())
            return;
    }
    if (SettingsReadMask & 2) {
        if (const auto reply = prot::transact(8, QByteArrayLiteral("0")); reply && !show_thresholds(*reply))
            return skipToEnd();
        prot::letEventsRun();
        if (check_abort())
            return;
    }
    if (SettingsReadMask & 4) {
        if (const auto reply = prot::transact(7, QByteArrayLiteral("0")); reply && !show_registration_params(*reply))
            return skipToEnd();
        prot::letEventsRun();
        if (check_abort())
            return;
    }
    if (SettingsReadMask & 1)
        SettingsReadMask = 2;
    else if (SettingsReadMask & 2)
        SettingsReadMask = 4;
    else
        SettingsReadMask = 1;
    update();
}

void mainform::time_read_butt_Click()
{
    if (MousePointer != 0 || !prot::state.Connected || ClockReadRequest)
        return;
    ClockReadRequest = true;
    instrument_time->clear();
    pc_time->clear();
    set_mouse_pointer(11);
    update();
    Timer2->start();
}

void mainform::time_sync_butt_Click()
{
    if (MousePointer != 0 || !prot::state.Connected || ClockSyncLocked || ClockSyncRequest)
        return;
    Timer2->start();
    instrument_time->clear();
    pc_time->clear();
    set_mouse_pointer(11);
    update();
    ClockSyncRequest = true;
}

void mainform::showFrequencyItems(bool kiloHertz)
{
    samp_freq_combo->clear();
    if (kiloHertz) {
        lblHertz->setText(QStringLiteral("kHz"));
        samp_freq_combo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")});
    } else {
        lblHertz->setText(QStringLiteral("Hz"));
        samp_freq_combo->addItems({QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"),
                                   QStringLiteral("2000"), QStringLiteral("4000")});
    }
}
