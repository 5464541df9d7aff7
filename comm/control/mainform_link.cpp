// Connect and disconnect: the Connect button posts a request, Timer1 serves it, and connection() switches the
// window between its connected and not-connected forms.
#include "comm/control/about.h"
#include "comm/control/dialing.h"
#include "comm/control/dlgreadregs.h"
#include "comm/control/instrdbase.h"
#include "comm/control/instrument_replies.h"
#include "comm/control/mainform.h"
#include "comm/link/bytevector.h"
#include "comm/link/prot.h"
#include "comm/transfer/transferstart.h"
#include "platform/ui.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>

using shared_global_utils::wait_seconds;

void mainform::contact_butt_Click()
{
    if (busy())
        return;
    auto& link = prot::state;
    if (link.Connected) {
        link.ProtError = true;  // a transaction waiting for a reply gives up
        set_mouse_pointer(11);
        link.DisconnectRequest = true;
        Timer2->stop();
        Timer1->start();
        prot::letEventsRun();
    } else {
        link.CmdLetter.clear();
        SettingsReadMask = 7;  // the first read after connecting reads every part
        link.LinkKind = QStringLiteral("NULL");
        ConnectRequest = true;
        Timer1->start();
    }
}

void mainform::Timer1_Timer()
{
    // The requests are served outside any other work with the instrument: a tick that comes while a
    // transaction or the registration list read lets events run waits for a later tick, by which time the
    // running work has seen the request and given up.
    if (inTimer1 || prot::transactionsRunning() > 0 || readingRegistrations)
        return;
    const QScopedValueRollback<bool> running(inTimer1, true);
    auto& link = prot::state;

    if (link.DisconnectRequest) {
        set_mouse_pointer(11);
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
        debug_text1->clear();
        link.CmdLetter.clear();
        clear_instrument_panel();
        if (MSComm1->isOpen()) {
            MSComm1->close();
            prot::letEventsRun();
        }
        connection(false);
        Timer1->start();
        set_mouse_pointer(0);
    }

    if (ConnectRequest) {
        Timer2->stop();
        Timer1->stop();
        ConnectRequest = false;
        InstrDBase& db = InstrDBase::instance();
        ConnectDataPath = db.DataPath();
        Dialing dialing(this);
        dialing.DataPath = ConnectDataPath;
        dialing.SerialNumber = db.SerialNumber();
        dialing.dial();
        prot::letEventsRun();
    }
}

void mainform::connection(bool state)
{
    set_mouse_pointer(11);
    ConnectedState = state;
    prot::state.Connected = state;
    StatusRefreshRequest = state;
    RegParamsChanged = false;

    monitor_butt->setEnabled(false);
    trigg_butt->setEnabled(false);
    time_read_butt->setEnabled(state);
    refresh_inst_list->setEnabled(state);
    battery_bar->setEnabled(state);
    set_mouse_pointer(0);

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
    InstrumentSerialText = InstrDBase::instance().SerialNumber();
    setWindowTitle(CaptionConnected + QLatin1Char(' ') + InstrumentSerialText);
    update();
    Timer2->start();  // the first tick reads status and identification: StatusRefreshRequest is set
}

void mainform::modemDown()
{
    Timer2->stop();
    Dialing::EndConnection();
    ui::message(ModemDownText, QCoreApplication::applicationName());
    modemDownPending = true;
    // Usually a job is still on the stack and calls finishModemDown as it ends; this covers any other caller.
    QTimer::singleShot(0, this, [this] { finishModemDown(); });
}

bool mainform::instrumentJobRunning() const
{
    return inTimer2 || readingRegistrations || (readRegs && readRegs->isVisible()) || transfer->TransferBusy
           || prot::transactionsRunning() > 0;
}

void mainform::finishModemDown()
{
    if (!modemDownPending || instrumentJobRunning())
        return;
    modemDownPending = false;
    // As after the worker's carrier watch.
    connection(false);
    update();
}

void mainform::BaudChange(qint32 rate)
{
    // The rate of the open port changes; the port stays open and its buffers keep what they hold.
    if (MSComm1->isOpen())
        MSComm1->setBaudRate(rate);
}

bool mainform::check_abort()
{
    if (prot::state.DisconnectRequest) {
        Timer1->start();  // so that the disconnect runs
        return true;
    }
    return !prot::state.Connected;
}

bool mainform::firmware_newer_than(int a, int b, int c) const
{
    return instrument_replies::versionAbove(a, b, c, FwMajor, FwMinor, FwRevision);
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
    if (code == 11)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    update();
}
