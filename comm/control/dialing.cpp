/*
 * Runs one connection attempt inside a modal dialog. dial starts a short timer and enters the
 * modal loop; the timer's handler runs StartupConnection, which checks the data folder, prepares
 * prot::state and takes the cable or the modem path. Waits along the way let events run, so CANCEL
 * can act in the middle of a step by setting shared flags that the paths test afterwards. The
 * cancel and the failure ending both take the link down through EndConnection. When the set-up
 * returns, the handler hides the dialog and passes prot::state.Connected to the main window.
 */
#include "comm/control/dialing.h"

#include "comm/control/mainform.h"
#include "comm/control/setups.h"
#include "comm/link/bytevector.h"
#include "comm/link/debuglog.h"
#include "comm/link/modem_discovery.h"
#include "comm/link/prot.h"
#include "platform/serialio.h"
#include "platform/ui.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>

using shared_global_utils::wait_seconds;
using shared_language_muck::get_language_text;

// Static, so the values outlive a dialog; dial and StartupConnection set the time-outs and the
// retry count afresh for an attempt.
std::int16_t Dialing::ModemRetries = 0;
std::int16_t Dialing::GsmDialTimeout = 55;
std::int16_t Dialing::ModemDialTimeout = 100;
std::int32_t Dialing::BaudRate = 0;

namespace {

// Not an owner: the constructor enters the dialog here and the destructor takes it out.
Dialing* theAttempt = nullptr;

}  // namespace

QString Dialing::signedNumber(double v)
{
    // The last character printNumber writes is dropped and the sign place in front stays, so 42
    // becomes a blank and "42".
    return vb::printNumber(v).chopped(1);
}

Dialing::Dialing(QWidget* parent) : QDialog(parent)
{
    theAttempt = this;
    setObjectName(QStringLiteral("Dialing"));
    setModal(true);
    status = new QLabel(this);
    CallInfo = new QPlainTextEdit(this);
    CallInfo->setReadOnly(true);
    CANCEL = new QPushButton(this);
    surface = new QLabel(this);
    Timer1 = new QTimer(this);
    // The handler runs the whole attempt and lets events run meanwhile; a repeating timer could
    // start a second attempt inside the first.
    Timer1->setSingleShot(true);
    status->setObjectName(QStringLiteral("status"));
    CallInfo->setObjectName(QStringLiteral("CallInfo"));
    CANCEL->setObjectName(QStringLiteral("CANCEL"));
    surface->setObjectName(QStringLiteral("surface"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(CallInfo, 1);
    layout->addWidget(surface);
    layout->addWidget(CANCEL, 0, Qt::AlignHCenter);
    resize(360, 220);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(CANCEL, &QPushButton::clicked, this, [this] { CANCEL_Click(); });
    Form_Load();
}

Dialing::~Dialing()
{
    // A dialog built later has replaced the pointer, and the older one must not clear it.
    if (theAttempt == this)
        theAttempt = nullptr;
}

Dialing* Dialing::current()
{
    return theAttempt;
}

void Dialing::load_language()
{
    auto text = [](const char* key, const char* defaultText) {
        return get_language_text(QStringLiteral("Dialing"), QLatin1String(key), QLatin1String(defaultText));
    };
    eIllegalDir = text("eIllegalDir", "Illegal data directory, change in instrument database.");
    mDataPath = text("mDataPath", "Datapath");
    mConnectingTo = text("mConnectingTo", "Tellurix PC, connecting to instrument:");
    eModemError = text("eModemError", "Modem error. Reselect modem in the Setup menu.");
    mModemInit = text("mModemInit", "Init Modem");
    caption = text("caption", "Dialing");
    mTellurixFound = text("mTellurixFound", "TELLURIX found, setting 115200 baud");
    mDialingTo = text("mDialingTo", "Dialing instrument S/N:");
    mTryConnect = text("mTryConnect", "Trying to connect at:");
    mSetFullBaud = text("mSetFullBaud", "Setting new baudrate to 115200");
    eComPort1 = text("eComPort1", "ComPort");
    eComPort2 = text("eComPort2", "not avalible, please check Setup menu");
    eNewBaudRetry = text("eNewBaudRetry", "Could not set new baudrate. Please retry:");
    mTimeout = text("mTimeout", "Dialing, timeout in");
    mBaud = text("mBaud", "baud");
    eModemOrComNotReady = text("eModemOrComNotReady", "Modem or Comport not ready yet");
    eConnectionFailed = text("eConnectionFailed", "connection failed");
    lStatus = text("lStatus", "Dialing Status:");
    instName = get_language_text(QStringLiteral("General"), QStringLiteral("instName"), QStringLiteral("TELLURIX"));
    cancel2 = get_language_text(QStringLiteral("General"), QStringLiteral("cancel2"), QStringLiteral("CANCEL"));
    status->setText(lStatus);
    CANCEL->setText(cancel2);
}

void Dialing::Form_Load()
{
    load_language();
    setWindowTitle(caption);
}

void Dialing::Form_Resize()
{
    mainform::centreDialog(*this);
}

void Dialing::Form_Unload()
{
    clearSurface();
    if (mainform* main = mainform::instance())
        main->update();
}

// The base class's reject is not called, so the dialog stays up until the attempt has noticed the
// cancel and Timer1_Timer hides it. A second Escape does nothing, as CANCEL_Click has disabled the
// button.
void Dialing::reject()
{
    // The attempt ends the dialog itself; Escape and the close box do what CANCEL does.
    if (CANCEL->isEnabled())
        CANCEL_Click();
}

void Dialing::dial()
{
    GsmDialTimeout = 55;
    ModemDialTimeout = 100;
    // The half second lets exec below show the dialog before the handler starts its long work.
    Timer1->setInterval(500);
    Timer1->start();
    if (prot::state.DebugMode && !prot::state.DebugFileOpen && debuglog::open())
        debuglog::writeRaw("DebugDumpFile " + vb::dateText(QDate::currentDate()).toLatin1() + " " +
                           vb::timeText(QTime::currentTime()).toLatin1() + "\r\n");
    Form_Resize();
    // Blocks until Timer1_Timer has hidden the dialog, so the outcome is settled when dial
    // returns.
    exec();
}

void Dialing::Timer1_Timer()
{
    Timer1->stop();
    setCursor(Qt::WaitCursor);
    StartupConnection();
    wait_seconds(1);
    unsetCursor();
    Form_Unload();
    hide();  // ends dial's modal loop once this handler returns
    bool connected = prot::state.Connected;
    if (mainform* main = mainform::instance()) {
        main->connection(connected);
        if (!connected)
            main->update();
        // Back to the main window, which goes on with its worker timer.
        main->raise();
        main->activateWindow();
    }
}

void Dialing::CANCEL_Click()
{
    // Disabled before events run below, so a second click cannot enter this handler again.
    CANCEL->setEnabled(false);
    addCallInfo(QStringLiteral(" "));
    addCallInfo(QStringLiteral("Aborting..."));
    prot::letEventsRun();
    // Three flags stop the attempt: ProtError ends a running modem wait, Cancelled makes the next
    // cancelCheck take the link down, and ModemRetries at 0 keeps the modem path from dialling
    // again.
    prot::state.ProtError = true;
    Cancelled = true;
    ModemRetries = 0;
    prot::letEventsRun();
}

void Dialing::setCallInfo(const QString& text)
{
    callInfoText = text;
    // A copy, because replace changes the text in place and callInfoText must keep its CR LF.
    QString shown = text;
    CallInfo->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    CallInfo->verticalScrollBar()->setValue(CallInfo->verticalScrollBar()->maximum());
}

void Dialing::addCallInfo(const QString& line)
{
    setCallInfo(callInfoText + QStringLiteral("\r\n") + line + QLatin1Char(' '));
    // The line shows at once, even before a wait, and a CANCEL pressed meanwhile is seen.
    prot::letEventsRun();
    repaint();
}

bool Dialing::dataPathAcceptable(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

bool Dialing::cancelCheck()
{
    // Events run first, so a click still waiting in the queue counts. On true the link is already
    // down and the caller must return at once.
    prot::letEventsRun();
    if (!Cancelled)
        return false;
    cancelEnding();
    return true;
}

void Dialing::StartupConnection()
{
    auto& link = prot::state;
    Cancelled = false;
    // Set at the start so that an early return counts as failed; the dial loop of the modem path
    // also runs just while this flag is set.
    link.ProtError = true;
    link.ReplyOk = false;
    ModemRetries = 1;
    prot::letEventsRun();

    if (!dataPathAcceptable(DataPath)) {
        ui::message(eIllegalDir + QLatin1Char('\n') + mDataPath + QLatin1Char('=') + DataPath, instName);
        return;
    }
    link.FrameSeqNo = 0;
    prot::forgetUnanswered();
    // The caption takes the number before padding, the address after it: serial number "42" shows
    // as 42, becomes "0042" and gives the address "90010042". A number longer than four characters
    // is left whole.
    setWindowTitle(mConnectingTo + QLatin1Char(' ') + signedNumber(vb::val(SerialNumber)));
    SerialNumber = SerialNumber.rightJustified(4, QLatin1Char('0'));
    link.InstrAddress = "9001" + SerialNumber.toLatin1();
    setCallInfo(mDialingTo + QLatin1Char(' ') + SerialNumber);
    addCallInfo(QStringLiteral(" "));
    // The port reads everything in binary and raises no events: the serial layer works that way already.
    link.ProtTimeoutSecs = replyTimeout(link.LinkKind, shared_modem_muck::modem.ModemModel,
                                        QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    if (link.LinkKind == QLatin1String("NULL"))
        nullModemPath();
    else
        modemPath();
}

std::int16_t Dialing::replyTimeout(const QString& linkKind, const QString& modemModel, const QString& commandLine)
{
    // A GSM modem (the link kind, or the modem last chosen in the setup) takes the reply time-out from the
    // command line; every other link waits 5 s.
    if (!modemModel.contains(QLatin1String("GSM")) && linkKind != QLatin1String("GSM"))
        return 5;
    // An empty command line or one that starts with no number reads as 0 and gives the usual 5 s;
    // "12" gives 12 s.
    const double seconds = vb::val(commandLine);
    return seconds > 0 ? vb::cint(seconds).value_or(5) : 5;
}

bool Dialing::openPort(const QString& device, const QString& portText)
{
    mainform* main = mainform::instance();
    SerialIo* port = prot::port();
    if (!main || !port)
        return false;
    // A port that is already open is kept as it is; neither the device nor the rate is applied to
    // it.
    if (port->isOpen())
        return true;
    if (!port->open(device, main->session().PortBaudRate)) {
        ui::message(eComPort1 + QLatin1Char(' ') + portText + QLatin1Char(' ') + eComPort2 + QStringLiteral("\n( ") +
                        port->errorString() + QStringLiteral(" )"),
                    QCoreApplication::applicationName(), ui::Icon::Exclamation);
        prot::state.ProtError = true;
        return false;
    }
    return true;
}

void Dialing::nullModemPath()
{
    auto& link = prot::state;
    Setups& setups = Setups::instance();
    if (setups.NullSel < 1)
        setups.NullSel = 1;
    if (mainform* main = mainform::instance())
        main->session().CommPort = setups.NullSel;
    const bool open = openPort(serialDeviceForPort(setups.NullSel), QString::number(setups.NullSel));
    // Tested before the result of the open, so a cancel takes precedence over a port failure.
    if (cancelCheck())
        return;
    if (!open) {
        prot::protocolError();
        ModemRetries = 0;
        // openPort has shown its message by now when the device would not open, so the link is
        // taken down without the failure lines and their wait.
        cancelEnding();
        return;
    }
    wait_seconds(1);
    prot::letEventsRun();
    prot::letEventsRun();
    if (cancelCheck())
        return;
    Timer1->stop();
    // Set ahead of the probes; if they fail, EndConnection clears it again.
    link.Connected = true;
    if (cancelCheck())
        return;

    // The first rate that answers ends the search. With an instrument at 19200, the probes at
    // 57600 and 38400 fail, BaudRate stays at 19200 and 9600 is not tried. ProtError is cleared
    // for each rate so that one failed probe does not count against the next.
    for (const std::int32_t rate : HuntRates) {
        link.ProtError = false;
        link.ReplyOk = false;
        BaudRate = rate;
        // Clearing ProtError above also wipes the mark of a CANCEL, but Cancelled still holds it.
        if (cancelCheck())
            return;
        if (mainform* main = mainform::instance()) {
            main->BaudChange(BaudRate);
            main->session().PortBaudRate = BaudRate;  // Settings = rate & ",n,8,1"
        }
        addCallInfo(mTryConnect + QLatin1Char(' ') + QString::number(rate) + QLatin1Char(' ') + mBaud);
        prot::letEventsRun();
        if (prot::transact(3, QByteArrayLiteral("0"))) {
            if (SerialIo* port = prot::port(); port && port->isOpen())
                port->write(link.LfStr);
            break;
        }
    }
    if (link.ProtError) {
        // A CANCEL during the last probe takes the cancel ending, without the failure lines.
        if (cancelCheck())
            return;
        failureEnding();
    }
}

void Dialing::failureEnding()
{
    addCallInfo(QStringLiteral(" "));
    addCallInfo(eConnectionFailed + QStringLiteral(", ") + QStringLiteral("aborting..."));
    prot::letEventsRun();
    // The link goes down before the wait, so the port is already closed during the five seconds in
    // which the failure lines can be read.
    EndConnection();
    wait_seconds(5);
    clearSurface();
    hide();
    if (mainform* main = mainform::instance())
        main->show();
}

void Dialing::cancelEnding()
{
    EndConnection();
    clearSurface();
}

void Dialing::clearSurface()
{
    surface->clear();
}

void Dialing::printOnSurface(const QString& text)
{
    // As a print statement on the form: the text, then a new line.
    surface->setText(surface->text() + text + QLatin1Char('\n'));
}

void Dialing::EndConnection()
{
    auto& link = prot::state;
    // Cleared before events run, so handlers called from there find no connection.
    link.Connected = false;
    prot::letEventsRun();
    link.CmdLetter.clear();
    SerialIo* port = prot::port();
    if (link.DebugFileOpen)
        debuglog::close();
    if (mainform* main = mainform::instance()) {
        // The worker timer stops before the port closes, so it does not fire on a port that is
        // gone.
        main->session().Timer2->stop();
        main->session().ClockSyncLocked = false;
    }
    if (port && port->isOpen()) {
        port->close();
        prot::letEventsRun();
    }
    wait_seconds(0.5f);
}
