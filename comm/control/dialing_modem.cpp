// The modem link of the connection dialog: the modem path of the set-up and the modem dialogue. The modem chosen
// in the PC setup is read from the registry store, its port opened at its rate, then, in explicit steps, each
// driven by the one wait below: factory reset, the initialisation strings, the dial, the wait for the carrier,
// and the wake-up of the instrument.
#include "comm/control/dialing.h"

#include "comm/control/instrdbase.h"
#include "comm/control/mainform.h"
#include "comm/control/setups.h"
#include "comm/link/bytevector.h"
#include "comm/link/debuglog.h"
#include "comm/link/linkclock.h"
#include "comm/link/modem_discovery.h"
#include "comm/link/prot.h"
#include "platform/atomicfile.h"
#include "platform/serialio.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTime>
#include <algorithm>
#include <cmath>

using shared_global_utils::wait_seconds;
namespace modems = shared_modem_muck;

// Looked for anywhere in the collected output, so a longer line such as "+CME ERROR: 30" counts
// through its "ERROR". Both spellings of the missing dial tone are needed because neither contains
// the other.
const QByteArray Dialing::ResultCodes[6] = {"NO DIALTONE", "NO DIAL TONE", "BUSY", "ERROR", "NO CARRIER", "NO ANSWER"};
const QByteArray Dialing::WakeUp = "AAAAAAAAAAAA";

namespace {

constexpr double AtCommandTimeout = 4;      // seconds for "OK" to each AT command
constexpr double CarrierAfterConnect = 30;  // seconds the carrier has once the modem said CONNECT or CARRIER
constexpr std::uint32_t HighestModemRate = 115200;

// The modem's answer without the echo of the command: what follows the command's length, when the command
// is in it at all.
QByteArray withoutEcho(const QByteArray& reply, const QByteArray& command)
{
    // The cut goes by length from the start of the reply, which fits an echo that comes first: for
    // the command "AT&F" with its CR, five characters go and the modem's own lines remain.
    return reply.contains(command) ? reply.mid(command.size()) : reply;
}

QByteArray withCr(QByteArray command)
{
    // A command typed with its own carriage return must not get a second one, which would send an
    // empty line.
    if (!command.endsWith('\r'))
        command += '\r';
    return command;
}

bool carrierOn()
{
    SerialIo* port = prot::port();
    // A missing or closed port counts as no carrier, and so does a line state other than On.
    return port && port->isOpen() && port->carrierDetect() == SerialIo::Line::On;
}

}  // namespace

std::optional<QString> Dialing::modemPortDevice(const QString& modemPort)
{
    if (QDir::isAbsolutePath(modemPort))
        return modemPort;
    // "com12" gives port 12. "COM" alone is too short, "COM0" is below the first port and "COM3x"
    // is not a number; these give nullopt.
    if (modemPort.size() > 3 && modemPort.left(3).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0) {
        bool number = false;
        const int n = modemPort.mid(3).toInt(&number);
        if (number && n >= 1)
            return serialDeviceForPort(n);
    }
    return std::nullopt;
}

// ---- The modem path of the set-up ----

void Dialing::modemPath()
{
    auto& link = prot::state;
    auto& modem = modems::modem;
    Setups& setups = Setups::instance();
    mainform* main = mainform::instance();
    BaudRate = 19200;
    if (cancelCheck())
        return;
    // Padded to four digits, so entry 7 becomes "0007"; it has to be in place before
    // InitModemVariables runs.
    modem.ModemNumber = QStringLiteral("%1").arg(setups.SelectedModem, 4, 10, QLatin1Char('0'));
    if (modems::search.ModemSearchLog)
        atomicfile::write(modems::searchLogFile(),
                          (QStringLiteral("Reg search log file ") + vb::dateText(QDate::currentDate()) +
                           QLatin1Char(' ') + vb::timeText(QTime::currentTime()) + QStringLiteral("\r\n") +
                           QStringLiteral("dialing-startupconnection -> init modem variables") + modem.ModemNumber +
                           QStringLiteral("\r\n"))
                              .toUtf8());
    modems::InitModemVariables();
    // Type 99 ends the attempt before the port is touched. ProtError is still set from
    // StartupConnection, so this does not look like a success.
    if (modem.ModemDeviceType == 99) {
        ui::message(eModemError, QCoreApplication::applicationName());
        debuglog::close();
        return;
    }

    BaudRate = std::int32_t(std::min(modem.baudRate(), HighestModemRate));
    const std::optional<QString> device = modemPortDevice(modem.ModemPort);
    // The set-up's limit can lower the rate but not raise it: a modem at 115200 with a limit of
    // "19200" opens at 19200. An empty text or a value below 1200 leaves the modem's rate alone.
    const double maxBaud = vb::val(setups.MaxBaudText);
    if (maxBaud >= 1200 && maxBaud < BaudRate)
        BaudRate = std::int32_t(maxBaud);
    if (cancelCheck())
        return;
    // openPort takes its rate from the session, so this must come before the open.
    if (main)
        main->session().PortBaudRate = BaudRate;  // Settings = rate & ",n,8,1"

    wait_seconds(1);
    bool open = false;
    if (device) {
        // A COM port is named by its number, as on the null-modem cable; a device by its path.
        QString portText = modem.ModemPort;
        if (!QDir::isAbsolutePath(portText)) {
            // modemPortDevice has accepted this text, so what follows "COM" is known to be a
            // number of at least 1.
            const int number = portText.mid(3).toInt();
            portText = QString::number(number);
            if (main)
                main->session().CommPort = std::int16_t(number);
        }
        open = openPort(*device, portText);
    } else {
        ui::message(eComPort1 + QLatin1Char(' ') + modem.ModemPort + QLatin1Char(' ') + eComPort2 +
                        QStringLiteral("\n( not a COM port number or a device path )"),
                    QCoreApplication::applicationName(), ui::Icon::Exclamation);
        // The variable open stays false, so a bad port name goes on like a port that would not
        // open.
        link.ProtError = true;
    }
    wait_seconds(1);
    if (cancelCheck())
        return;
    if (!open) {
        prot::protocolError();
        // With no retries left the dial loop below is skipped and the function ends in
        // failureEnding.
        ModemRetries = 0;
    } else {
        wait_seconds(1);
        prot::letEventsRun();
    }
    if (cancelCheck())
        return;

    const QString serialCaption =
        instName + QStringLiteral(" (") + signedNumber(vb::val(SerialNumber)) + QStringLiteral("), ");
    const bool gsm = link.LinkKind == QLatin1String("GSM");
    // One round is reset, initialise, dial. ProtError is both the reason to go round again and the
    // result: a round that leaves it clear has connected, and the loop ends whatever ModemRetries
    // holds.
    while (ModemRetries > 0 && link.ProtError) {
        if (gsm) {
            clearSurface();
            printOnSurface(QStringLiteral("Retries left: ") + vb::printNumber(ModemRetries));
            update();
        }
        // The steps do nothing or return early while the flag is set, so it must be clear before a
        // round. A CANCEL whose mark is wiped here is still caught by the check that follows.
        link.ProtError = false;
        if (cancelCheck())
            return;
        // A modem that stays silent leaves ok false without setting ProtError, which is what
        // brings up the question. Retry sends the reset again, as often as the user asks.
        for (bool ok = false;;) {
            factoryReset(ok);
            if (ok || link.ProtError)
                break;
            if (ui::ask(eModemOrComNotReady, QCoreApplication::applicationName(), ui::Buttons::RetryCancel,
                        ui::Icon::None) != ui::Answer::Retry) {
                addCallInfo(eModemOrComNotReady);
                ModemRetries = 0;
                // The loop goes round once more after this: factoryReset returns at once on the
                // error, and the break above is taken.
                prot::protocolError();
            }
        }
        if (!link.ProtError)
            wait_seconds(1);
        if (cancelCheck())
            return;
        if (!link.ProtError) {
            setWindowTitle(serialCaption + mModemInit);
            modemInit();
        }
        if (!link.ProtError) {
            setWindowTitle(serialCaption + caption);
            link.ReplyOk = false;
            // With the prefix "0," and the number "1234" the modem gets ATDT0,1234 and the line
            // end.
            const QByteArray dial = "ATDT" + setups.DialPrefixText.toLatin1() +
                                    InstrDBase::instance().PhoneNumber().toLatin1() + link.CrStr;
            // Must be set before the dial, because the wait for the carrier counts down from it.
            // The AT commands before it left their own 4 s here.
            link.TimeoutTime = gsm ? GsmDialTimeout : ModemDialTimeout;
            sendDialWaitConnect(dial);
        }
        if (link.ProtError) {
            // With one retry a failure brings the count to 0, and the reset is left out as no
            // further round follows. A CANCEL during the dial has already put the count at 0; it
            // drops to -1, which ends the loop just the same.
            --ModemRetries;
            if (ModemRetries > 0)
                resetModem();
        } else {
            link.Connected = true;
            if (!carrierOn())
                setWindowTitle(QStringLiteral("ERROR"));
            if (cancelCheck())
                return;
            // The instrument sleeps until it sees a run of "A"; the line feed after it ends the line.
            output(WakeUp + link.CrStr + link.LfStr);
            wait_seconds(2);
            output(link.LfStr);
            clearSurface();
        }
    }
    if (link.ProtError)
        failureEnding();
}

// ---- The modem dialogue ----

void Dialing::output(const QByteArray& bytes)
{
    // Without an open port the bytes are dropped silently; the caller notices through the answer
    // that does not come.
    if (SerialIo* port = prot::port(); port && port->isOpen())
        port->write(bytes);
}

QByteArray Dialing::readModem()
{
    SerialIo* port = prot::port();
    // An empty result means nothing waiting as well as no open port.
    if (!port || !port->isOpen() || port->bytesAvailable() < 1)
        return {};
    return port->readAll();
}

void Dialing::modemWait(const std::function<bool()>& pass)
{
    // A wait entered with ProtError set does not run its pass at all. The flag is tested again
    // after the pass because events run inside it, and a CANCEL may have arrived there. Nothing is
    // returned, so callers look at ReplyOk, ProtError or a flag of their own.
    while (!prot::state.ProtError) {
        if (pass() || prot::state.ProtError)
            return;
        // A few milliseconds at most, so the time-outs on the link clock are seen in time.
        if (SerialIo* port = prot::port(); port && port->isOpen())
            port->waitForReadyRead(5);
        else
            ui::doEvents(5);
    }
}

void Dialing::timeoutCheck(double start, bool& expired)
{
    // The limit itself still counts as in time: with 4 s allowed, 4.0 has not expired, while 4.1
    // has and leaves -0.1 in TimeoutLeft. Expiry is reported through the argument and not as a
    // protocol error, which lets factoryReset leave the decision to the user.
    const double elapsed = linkclock::now() - start;
    expired = elapsed > prot::state.TimeoutTime;
    prot::state.TimeoutLeft = prot::state.TimeoutTime - elapsed;
}

void Dialing::factoryReset(bool& ok)
{
    auto& link = prot::state;
    ok = false;
    if (link.ProtError)
        return;
    const QByteArray command = "AT&F" + link.CrStr;
    link.TimeoutTime = AtCommandTimeout;
    // The line end belongs to the answer, so the wait does not finish on an "OK" whose CR LF is
    // still on its way.
    const QByteArray answer = "OK" + link.CrStr + link.LfStr;
    prot::readInput();
    output(command);
    debuglog::writeLine("  Send   : " + command);
    ReplyText.clear();
    const double start = linkclock::now();
    debuglog::writeRaw(debuglog::timeText() + "  Recieve: ");
    modemWait([&] {
        bool expired = false;
        timeoutCheck(start, expired);
        // Ends the wait with ok still false and ProtError untouched.
        if (expired)
            return true;
        prot::letEventsRun();
        // Collected over the passes, since an answer may arrive in pieces such as "O" and then "K"
        // with its line end.
        ReplyText += readModem();
        if (!ReplyText.contains(answer))
            return false;
        ok = true;
        debuglog::writeLine("  Recieve: " + ReplyText);
        return true;
    });
}

void Dialing::sendAtWaitOk(const QByteArray& command)
{
    auto& link = prot::state;
    // Cleared so that the answer to the previous command does not end this wait.
    link.ReplyOk = false;
    link.TimeoutTime = AtCommandTimeout;
    const QByteArray answer1 = "OK" + link.CrStr + link.LfStr;
    const QByteArray answer2 = "0" + link.CrStr + link.LfStr;  // the numeric form of OK
    addCallInfo(QString::fromLatin1(command));
    prot::readInput();
    output(command);
    // The time-out starts in waitModemReply, after this pause, so the modem has about 4.5 s from
    // the sending of the command.
    wait_seconds(0.5f);
    prot::letEventsRun();
    debuglog::writeLine("  Send   : " + command);
    waitModemReply(command, answer1, answer2);
}

void Dialing::waitModemReply(const QByteArray& command, const QByteArray& answer1, const QByteArray& answer2)
{
    auto& link = prot::state;
    if (link.ProtError)
        return;
    ReplyText.clear();
    double start = 0;
    prot::startTimeout(start);
    modemWait([&] {
        prot::letEventsRun();
        prot::checkTimeout(start);
        // Only a wait that ran out says so; CANCEL ends it too, and then nothing timed out.
        if (link.TimeoutPassed)
            addCallInfo(QStringLiteral("Timeout,Check Modem"));
        checkModemError(command, answer1, answer2);
        // Only a good answer ends the wait here; an "ERROR" or a CANCEL ends it through ProtError,
        // which modemWait tests after the pass.
        return link.ReplyOk;
    });
}

void Dialing::checkModemError(const QByteArray& command, const QByteArray& answer1, const QByteArray& answer2)
{
    prot::letEventsRun();
    const QByteArray input = readModem();
    if (!input.isEmpty()) {
        ReplyText += input;
        prot::letEventsRun();
        debuglog::writeLine("  Recieve: " + ReplyText);
        // A good answer is looked for first, so a reply that holds both an OK and an "ERROR"
        // counts as success. Text matching neither is kept, and the wait goes on.
        if (ReplyText.contains(answer1) || ReplyText.contains(answer2)) {
            prot::state.ReplyOk = true;
            addCallInfo(QString::fromLatin1(withoutEcho(ReplyText, command)));
        } else if (ReplyText.contains("ERROR")) {
            prot::protocolError();
            const QByteArray shown = withoutEcho(ReplyText, command);
            addCallInfo(QString::fromLatin1(shown));
            debuglog::writeLine("  Recieve: " + shown);
        }
    }
    update();
}

// "ATE0V0&C1<cr>" becomes "E0V1&C1": the prefix goes, V0 turns into V1 and the text ends at the
// marker. The caller puts "AT" and the carriage return back. An empty text stays empty.
QByteArray Dialing::fixAtCommand(const QByteArray& text)
{
    QByteArray fixed = text;
    // Only a leading "AT" is the prefix: an "AT" further on belongs to the command ("DATA", "CGATT").
    if (fixed.startsWith("AT"))
        fixed.remove(0, 2);
    // Numeric answers would break the later steps, which look for words such as OK, CONNECT and
    // BUSY.
    if (const qsizetype v0 = fixed.indexOf("V0"); v0 >= 0)
        fixed[v0 + 1] = '1';  // the modem is to answer in words
    if (const qsizetype marker = fixed.indexOf("<cr>"); marker >= 0)
        fixed.truncate(marker);
    // Done before the trimming, so a tab or line end at either edge turns into a blank and is then
    // removed.
    for (char& c : fixed)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    qsizetype from = 0, to = fixed.size();
    while (from < to && fixed[from] == ' ')
        ++from;
    while (to > from && fixed[to - 1] == ' ')
        --to;
    return fixed.mid(from, to - from);
}

void Dialing::modemInit()
{
    auto& link = prot::state;
    auto& modem = modems::modem;
    // The alternative text has three uses. One beginning with "AT" replaces all the stored
    // strings, "E" adds the ModemForceEC command on a GSM link or modem, and one beginning with
    // "+" adds a command after the stored ones: "+S0=0" is sent as ATS0=0.
    const QByteArray alt = Setups::instance().AltModemInitText.toLatin1();
    if (alt.startsWith("AT")) {
        // Typed as a whole command; the carriage return makes the modem carry it out.
        sendAtWaitOk(withCr(alt));
        return;
    }
    // The order matters: the ModemInit strings go out before those of ModemSetInit, and the first
    // one that fails stops the rest.
    std::vector<QString> strings(modem.ModemInit.begin(), modem.ModemInit.end());
    strings.insert(strings.end(), modem.ModemSetInit.begin(), modem.ModemSetInit.end());
    for (const QString& text : strings) {
        if (link.ProtError)
            break;
        // An empty entry is passed over; it would otherwise be sent as a bare "AT" and cost a
        // wait.
        if (!text.isEmpty())
            sendAtWaitOk(withCr("AT" + fixAtCommand(text.toLatin1())));
    }
    // These two are sent after a failure too; their wait then returns at once.
    if (alt == "E" && (modem.ModemModel.contains(QLatin1String("GSM")) || link.LinkKind == QLatin1String("GSM"))) {
        modem.ModemForceEC = QString::fromLatin1(fixAtCommand(modem.ModemForceEC.toLatin1()));
        sendAtWaitOk(withCr("AT" + fixAtCommand(modem.ModemForceEC.toLatin1())));
    }
    if (alt.startsWith('+'))
        sendAtWaitOk(withCr("AT" + alt.mid(1)));
}

void Dialing::sendDialWaitConnect(const QByteArray& command)
{
    // The caller must have set TimeoutTime, as this step and waitForConnect use the value they
    // find.
    prot::state.ReplyOk = false;
    const QByteArray awaited = "CONNECT";
    printOnSurface(QString());
    update();
    prot::readInput();
    output(command);
    prot::letEventsRun();
    debuglog::writeLine("  Send   : " + command);
    waitForConnect(command, awaited);
}

void Dialing::waitForConnect(const QByteArray& command, const QByteArray& awaited)
{
    auto& link = prot::state;
    if (!link.ProtError) {
        double start = 0;
        prot::startTimeout(start);
        // RXInput collects the modem's output for this call. Text left from an earlier round, such
        // as a "BUSY", would otherwise fail the new call at once.
        bytevector::clearVector(RXInput);
        ShownTimeLeft = link.TimeoutTime;
        bool connectSeen = false;
        modemWait([&] {
            prot::checkTimeout(start);
            prot::letEventsRun();
            // The caption changes once the time left is more than a second below the value last
            // used. From 55, a value of 53.9 shows 53, and the next change needs less than 52.9.
            if (link.TimeoutLeft - ShownTimeLeft < -1) {
                setWindowTitle(mTimeout + signedNumber(std::floor(link.TimeoutLeft)) + QLatin1Char('s'));
                ShownTimeLeft = link.TimeoutLeft;
            }
            prot::letEventsRun();
            // Not entered after a time-out or a CANCEL, so a late carrier cannot turn an ended
            // wait into a success.
            if (!link.ProtError)
                checkConnectReply(command, awaited, connectSeen, start);
            return link.ReplyOk;
        });
        if (link.ProtError) {
            if (!Cancelled) {
                debuglog::writeLine("  ConnectError: " + bytevector::vectorToString(RXInput));
            } else {
                addCallInfo(QStringLiteral("Dialing Canceled by operator "));
                debuglog::writeLine("  Dialing Canceled by operator ");
            }
        }
        update();
    }
    if (link.ReplyOk) {
        // Gives the rest of the connect message time to arrive, so that it is read here as modem
        // text.
        wait_seconds(0.5f);
        prot::letEventsRun();
        const QByteArray text = readModem();
        debuglog::writeRaw(text);
        addCallInfo(QString::fromLatin1(text));
        try {
            bytevector::appendString(RXInput, int(text.size()), text);
        } catch (const vb::Error&) {
            // ReplyOk stays set from the carrier, but modemPath goes by ProtError and treats the
            // call as failed.
            prot::protocolError();  // more than the receive buffer holds: no instrument on this line
        }
        wait_seconds(1.5f);
    }
}

void Dialing::checkConnectReply(const QByteArray& command, const QByteArray& awaited, bool& connectSeen, double& start)
{
    auto& link = prot::state;
    if (const QByteArray text = readModem(); !text.isEmpty()) {
        prot::letEventsRun();
        debuglog::writeLine("  Recieve: " + text);
        addCallInfo(QString::fromLatin1(text));
        try {
            bytevector::appendString(RXInput, int(text.size()), text);
        } catch (const vb::Error&) {
            // A modem that talks past the receive buffer is not dialling anything useful: the attempt fails
            // instead of the program.
            prot::protocolError();
            return;
        }
        // Searches all the text collected so far, so a result code split over two reads is still
        // found.
        checkResultCodes();
    }
    if (link.ProtError)
        return;
    const QByteArray text = bytevector::vectorToString(RXInput);
    const bool connectText = text.contains(awaited) || text.contains("CARRIER");
    if (carrierOn() || (RXInput.length > command.size() + 2 && text.contains(command)) || connectText) {
        // The connect text stays in RXInput and matches again on later passes; without connectSeen
        // each pass would restart the clock and the wait could not run out. A CONNECT 50 s into a
        // 55 s limit thus gets 30 s more for the carrier, once.
        if (connectText && !connectSeen) {
            connectSeen = true;
            link.TimeoutTime = CarrierAfterConnect;
            start = linkclock::now();
        }
        prot::letEventsRun();
        // The carrier alone makes the connection: a text is no proof of a line.
        if (carrierOn()) {
            debuglog::writeLine("  CD turned active ");
            link.ReplyOk = true;
        }
    }
}

void Dialing::checkResultCodes()
{
    // A match fails the call even when a connect text stands in the same output.
    const QByteArray text = bytevector::vectorToString(RXInput);
    for (const QByteArray& code : ResultCodes)
        if (text.contains(code))
            prot::protocolError();
}

void Dialing::resetModem()
{
    SerialIo* port = prot::port();
    // Three plus signs are the usual escape from data to command mode; without it a modem still on
    // line would pass the later ATH on as data.
    for (int i = 0; i < 3; ++i) {
        output("+");
        wait_seconds(0.2f);
    }
    addCallInfo(QStringLiteral("Reseting modem"));
    debuglog::writeLine("  Send: +++ to reset modem");
    wait_seconds(0.5f);
    // Dropping DTR for half a second is a second way to make the modem hang up, should it have
    // ignored the plus signs. The port is tested again before each change of the line, because
    // time passes in between.
    if (port && port->isOpen())
        port->setDtr(false);
    wait_seconds(0.5f);
    if (port && port->isOpen())
        port->setDtr(true);
    wait_seconds(0.5f);
    debuglog::writeLine("  Pulsing DTR to reset modem");
    // Read before ATH goes out, so the next read shows the answer to ATH alone. Both answers are
    // logged but not judged; whether the modem is ready shows in the factoryReset of the next
    // round.
    QByteArray text = readModem();
    addCallInfo(QString::fromLatin1(text));
    debuglog::writeLine("  Receive: " + text);
    output("ATH" + prot::state.CrStr + prot::state.LfStr);
    debuglog::writeLine("  Send:  ATH" + prot::state.CrStr + prot::state.LfStr);
    addCallInfo(QStringLiteral("ATH"));
    wait_seconds(0.5f);
    text = readModem();
    addCallInfo(QString::fromLatin1(text));
    debuglog::writeLine("  Receive: " + text);
}
