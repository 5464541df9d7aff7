// The worker's side of the window: the session's Timer2 runs the tick, the clock buttons post their requests,
// and what the tick reads is shown in the panel.
#include "comm/control/instrument_replies.h"
#include "comm/control/mainform.h"
#include "comm/link/prot.h"

namespace replies = instrument_replies;

void mainform::Timer2_Timer()
{
    session_->tick();
    // After the tick (whichever way it ended), a modem that went down during it shows.
    finishModemDown();
}

void mainform::read_instrument_settings()
{
    session_->readSettings();
}

void mainform::time_read_butt_Click()
{
    if (MousePointer != NormalPointer || !session_->requestClockRead())
        return;
    instrument_time->clear();
    pc_time->clear();
    set_mouse_pointer(HourglassPointer);  // the worker ends it once the clock is done
    update();
}

void mainform::time_sync_butt_Click()
{
    if (MousePointer != NormalPointer || !session_->requestClockSync())
        return;
    instrument_time->clear();
    pc_time->clear();
    set_mouse_pointer(HourglassPointer);  // the worker ends it once the clock is done
    update();
}

void mainform::showClockSyncLocked(bool locked)
{
    time_sync_butt->setEnabled(!locked);
}

void mainform::showConnectedCaption()
{
    setWindowTitle(CaptionConnected + QLatin1Char(' ') + session_->InstrumentSerialText);
}

void mainform::showCalibrationDate(const QDate& date)
{
    cal_date->setText(replies::dateText(date));
}

void mainform::showIdentification(const QByteArray& version, bool kiloHertz)
{
    prog_version->setText(QString::fromLatin1(version));
    showFrequencyItems(kiloHertz);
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

void mainform::showBattery(double volts)
{
    batt_volt->setText(replies::batteryText(volts));
    battery_bar->setValue(replies::batteryBarValue(volts));
}

void mainform::showClocks(const QString& instrumentTime, const QString& pcTime)
{
    instrument_time->setText(instrumentTime);
    pc_time->setText(pcTime);
}

void mainform::readRegistrationList()
{
    refresh_inst_list_Click();
}
