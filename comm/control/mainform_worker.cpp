// The worker's side of the window: the session's Timer2 runs the tick, the clock buttons post their requests,
// what the tick reads is shown in the panel, and a click that comes while its read waits is held until it ends.
#include "comm/control/instrument_replies.h"
#include "comm/control/mainform.h"
#include "comm/link/prot.h"

#include <utility>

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

bool mainform::holdClickWhileTransactionWaits(std::function<void()> click)
{
    if (busy() || prot::transactionsRunning() == 0)
        return false;
    // The hourglass shows at once, so a second click meanwhile adds nothing.
    heldClick_ = std::move(click);
    set_mouse_pointer(HourglassPointer);
    heldClickTimer_->start();
    return true;
}

void mainform::runHeldClick()
{
    // The transaction's waits let window events run, this timer's too: the click waits on until it has ended.
    if (prot::transactionsRunning() > 0)
        return;
    const std::function<void()> click = std::exchange(heldClick_, nullptr);
    heldClickTimer_->stop();
    if (prot::state.DisconnectRequest)
        return;                        // the disconnect keeps its hourglass until it has run
    set_mouse_pointer(NormalPointer);  // the handler's own busy check looks at the hourglass
    if (click && prot::state.Connected)
        click();
}

void mainform::dropHeldClick()
{
    heldClick_ = nullptr;
    heldClickTimer_->stop();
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
