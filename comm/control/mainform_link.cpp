// Connect and disconnect: the Connect button posts a request, the session's Timer1 serves it, and connection()
// switches the window between its connected and not-connected forms.
#include "comm/control/about.h"
#include "comm/control/dialing.h"
#include "comm/control/dlgreadregs.h"
#include "comm/control/instrdbase.h"
#include "comm/control/mainform.h"
#include "comm/link/prot.h"
#include "comm/transfer/transferstart.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QTimer>

void mainform::contact_butt_Click()
{
    // A click held for the worker's transaction has not started its work yet: its hourglass does not keep
    // Disconnect out. The disconnect drops it and ends the transaction's wait, as it did before clicks were held.
    const bool onlyHeldClick = heldClick_ && prot::state.Connected;
    if (busy() && !onlyHeldClick)
        return;
    if (prot::state.Connected) {
        dropHeldClick();
        session_->requestDisconnect();
    } else {
        session_->requestConnect();
    }
}

void mainform::Timer1_Timer()
{
    session_->serveRequests();
}

void mainform::dial()
{
    InstrDBase& db = InstrDBase::instance();
    ConnectDataPath = db.DataPath();
    Dialing dialing(this);
    dialing.DataPath = ConnectDataPath;
    dialing.SerialNumber = db.SerialNumber();
    dialing.dial();
    prot::letEventsRun();  // while the dialog, hidden, still stands
}

void mainform::clearInstrumentPanel()
{
    debug_text1->clear();
    clear_instrument_panel();
}

void mainform::connection(bool state)
{
    dropHeldClick();
    {
        const Hourglass hourglass(*this);
        session_->setConnected(state);
        monitor_butt->setEnabled(false);
        trigg_butt->setEnabled(false);
        time_read_butt->setEnabled(state);
        refresh_inst_list->setEnabled(state);
        battery_bar->setEnabled(state);
    }

    // The settings controls stay disabled in both states: the program reads the settings, it does not change them.
    for (int i = 0; i < 4; ++i) {
        trigg_level[std::size_t(i)]->setEnabled(false);
        trigg_level_updown[std::size_t(i)]->setEnabled(false);
    }
    reg_time_combo->setEnabled(false);
    samp_freq_combo->setEnabled(false);

    if (!state) {
        battery_bar->setValue(battery_bar->minimum());
        savedFiles->setConnected(false);
        contact_butt->setText(bConnect);
        registration_list::reset();
        return;
    }
    // The folder and the instrument cannot be changed while connected.
    savedFiles->setConnected(true);
    contact_butt->setText(bDisConnect);
    set_dir_path(ConnectDataPath);
    session_->InstrumentSerialText = InstrDBase::instance().SerialNumber();
    showConnectedCaption();
    update();
    session_->startWorker();
}

void mainform::carrierLost()
{
    ui::message(ModemDownText, QCoreApplication::applicationName());
    Dialing::EndConnection();
    connection(false);
    update();
}

void mainform::modemDown()
{
    linkLost(ModemDownText, ui::Icon::None);
}

void mainform::portFailed(const QString& reason)
{
    // In the style of the message of a port that does not open: the port, here with its device, and the reason.
    const QString text = eComPort1 + QLatin1Char(' ') + QString::number(session_->CommPort) + QStringLiteral(" (") +
                         session_->MSComm1->portName() + QStringLiteral(") ") + eComPortFailed +
                         QStringLiteral("\n( ") + reason + QStringLiteral(" )");
    linkLost(text, ui::Icon::Exclamation);
}

void mainform::linkLost(const QString& text, ui::Icon icon)
{
    session_->Timer2->stop();
    dropHeldClick();
    Dialing::EndConnection();
    ui::message(text, QCoreApplication::applicationName(), icon);
    modemDownPending = true;
    // Usually a job is still on the stack and calls finishModemDown as it ends; this covers any other caller.
    QTimer::singleShot(0, this, [this] { finishModemDown(); });
}

bool mainform::instrumentJobRunning() const
{
    return session_->tickRunning() || session_->ReadingRegistrations || (readRegs && readRegs->isVisible()) ||
           transfer->TransferBusy || prot::transactionsRunning() > 0;
}

void mainform::finishModemDown()
{
    if (!modemDownPending || instrumentJobRunning())
        return;
    modemDownPending = false;
    // As after the worker's carrier watch, and with the panel of the lost instrument cleared as after a
    // disconnect, so that the window says it is not connected.
    clearInstrumentPanel();
    connection(false);
    update();
}

void mainform::BaudChange(qint32 rate)
{
    session_->baudChange(rate);
}

bool mainform::check_abort()
{
    return session_->checkAbort();
}

bool mainform::firmware_newer_than(int a, int b, int c) const
{
    return session_->firmwareNewerThan(a, b, c);
}

void mainform::clear_instrument_panel()
{
    monitor_butt->setEnabled(false);
    monitor_butt->setChecked(false);
    trigg_butt->setEnabled(false);
    time_sync_butt->setEnabled(false);
    for (QComboBox* box : {reg_time_combo, samp_freq_combo}) {
        box->setEditText(QStringLiteral("---"));
        box->setEnabled(false);
    }
    for (QPushButton* b : transfer_butt)
        b->setEnabled(false);
    inst_event_list->clear();
    setWindowTitle(CaptionNotConnected);
    time_read_butt->setEnabled(false);
    time_sync_butt->setEnabled(false);
    battery_bar->setValue(battery_bar->minimum());
    pc_time->clear();
    instrument_time->clear();
    cal_date->clear();
    batt_volt->clear();
    prog_version->clear();
    for (int i = 0; i < 4; ++i) {
        trigg_level[std::size_t(i)]->setText(QStringLiteral("---"));
        trigg_level[std::size_t(i)]->setEnabled(false);
        trigg_level_updown[std::size_t(i)]->setEnabled(false);
    }
    lblVersion->setText(About::programVersion());
}

void mainform::set_mouse_pointer(int code)
{
    MousePointer = code;
    if (code == HourglassPointer)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    update();
}

void mainform::setBusy(bool on)
{
    set_mouse_pointer(on ? HourglassPointer : NormalPointer);
}

void mainform::redraw()
{
    update();
}
