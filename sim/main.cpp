// tellurix-sim: plays the instrument on a pseudo-terminal until interrupted.
// Point the program's COM port at the printed device (TELLURIX_COM1=<device>, or --link PATH).
#include "sim/faultrule.h"
#include "sim/simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

// Names joined by commas into lines of at most 100 characters, each indented by two.
QString wrapped(const QStringList& names)
{
    // Starts with one empty line so that last() is valid from the first name on.
    QStringList lines{QString()};
    for (const QString& name : names) {
        if (!lines.last().isEmpty()) {
            // The 2 stands for the comma and space before the name. A line filled to 96 still gets
            // a closing comma and the indent, which makes 99.
            const bool full = lines.last().size() + name.size() + 2 > 96;
            lines.last() += full ? "," : ", ";
            if (full)
                lines << QString();
        }
        lines.last() += name;
    }
    return "  " + lines.join("\n  ");
}

}  // namespace

int main(int argc, char** argv)
{
    // Block the stop signals before the serving thread exists, so it inherits the mask and the signal
    // reaches sigwait below (and the link is removed) instead of killing the process on that thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // sigwait needs these signals blocked in the calling thread too. They stay blocked to the end,
    // so a second interrupt cannot cut the clean-up short.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // No event loop is started: the main thread ends up waiting in sigwait, so nothing on it may
    // rely on queued Qt events.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tellurix-sim");
    QCommandLineParser parser;
    // The fault names come from the parser's own table and follow it by themselves. The notes on
    // single faults, the keys and the dial outcomes are written by hand and have to be kept in
    // step with parseFaultRule and parseDialOutcome.
    parser.setApplicationDescription(
        "Simulated vibration monitor on a pseudo-terminal. Prints the device path, then serves until\n"
        "interrupted.\n\nA fault is written KIND[,key=value]... with KIND one of\n" +
        wrapped(sim::faultKindNames()) +
        "\n(stall: the instrument stands still for `delay` ms, then answers its backlog; lose-answer: the answer\n"
        "is lost on its way back, all but `param` bytes; pull-cable: the cable is out for `delay` ms from this\n"
        "request on; pull-at-answer: the cable is pulled for `delay` ms as this answer starts out).\n"
        "Keys: command (1..15 or letter), skip, times (-1 = every one), param, delay (ms), letter, percent,\n"
        "payload.\nExample: --fault corrupt-byte,command=2,times=-1,percent=2\n\n"
        "With --modem an AT modem stands in front of the instrument: it answers AT commands, dials with the\n"
        "outcome --dial names (connect, connect-without-carrier, carrier, no-dialtone, no-dial-tone, busy,\n"
        "error, no-carrier, no-answer, silence, chatter), and hangs up on +++, ATH or the port's close. The\n"
        "instrument behind it answers only after a run of \"A\" once the modem is online.");
    parser.addHelpOption();
    // An option with a value name takes an argument, and its default is a string that goes through
    // the same checks as a typed one. The options without a value name are switches.
    const QCommandLineOption serial("serial", "Instrument serial number (default 1234).", "number", "1234");
    const QCommandLineOption baud("baud", "The only rate it answers at; 0 = any (default 57600).", "rate", "57600");
    const QCommandLineOption noise("noise", "Answer frames at other rates with noise instead of silence.");
    const QCommandLineOption link("link", "Also make PATH a symbolic link to the device.", "path");
    const QCommandLineOption firmware("firmware", "Firmware version M_m_r (default 1_3_0).", "version", "1_3_0");
    const QCommandLineOption pace("pace", "Send replies at the wire speed of the line rate.");
    const QCommandLineOption locked("clock-locked", "Refuse clock setting.");
    const QCommandLineOption small("no-large-event", "Leave out the event of 2^17 samples per channel.");
    const QCommandLineOption fault("fault", "Inject a fault (repeatable; see above).", "rule");
    const QCommandLineOption seed("seed", "Seed of faults given a percent (default 1).", "number", "1");
    const QCommandLineOption modem("modem", "Put an AT modem in front of the instrument.");
    const QCommandLineOption dial("dial", "What a dial command gets (default connect; see above).", "outcome",
                                  "connect");
    parser.addOptions({serial, baud, noise, link, firmware, pace, locked, small, fault, seed, modem, dial});
    // Answers --help and unknown options itself and ends the program there, so the code below sees
    // only options it knows.
    parser.process(app);

    sim::Config config;
    bool ok = false;
    const int serialNumber = parser.value(serial).toInt(&ok);
    if (!ok || serialNumber < 0 || serialNumber > 9999) {
        std::fprintf(stderr, "tellurix-sim: the serial number must be 0..9999\n");
        return 2;
    }
    // The range check above makes this cast lossless.
    config.serial = static_cast<std::int16_t>(serialNumber);
    config.baudRate = parser.value(baud).toInt(&ok);
    if (!ok || config.baudRate < 0) {
        std::fprintf(stderr, "tellurix-sim: bad rate \"%s\"\n", qPrintable(parser.value(baud)));
        return 2;
    }
    config.noiseAtOtherRates = parser.isSet(noise);
    // Empty when the option is not given; the choice of message after a failed start relies on
    // that.
    config.symlink = parser.value(link);
    config.firmware = parser.value(firmware).toLatin1();
    config.paceAtWireSpeed = parser.isSet(pace);
    config.clockLocked = parser.isSet(locked);
    config.withLargeEvent = !parser.isSet(small);
    config.seed = parser.value(seed).toUInt();
    // The rules are read before the simulator exists, so a mistyped one ends the program before
    // any device is opened. Exit code 2 stands for bad arguments, 1 for a start that failed.
    std::vector<sim::FaultRule> faults;
    for (const QString& text : parser.values(fault)) {
        QString error;
        const auto rule = sim::parseFaultRule(text, &error);
        if (!rule) {
            std::fprintf(stderr, "tellurix-sim: --fault %s: %s\n", qPrintable(text), qPrintable(error));
            return 2;
        }
        faults.push_back(*rule);
    }

    // Without --modem the value of --dial is not looked at.
    if (parser.isSet(modem)) {
        const auto outcome = sim::parseDialOutcome(parser.value(dial));
        if (!outcome) {
            std::fprintf(stderr, "tellurix-sim: unknown --dial outcome \"%s\"\n", qPrintable(parser.value(dial)));
            return 2;
        }
        // The outcome is the one modem setting the command line offers; the others keep their
        // defaults.
        config.modem = sim::ModemConfig{};
        config.modem->dial = *outcome;
    }

    sim::Simulator simulator(config);
    // Added before the start, so the very first request can already meet them, and in the order
    // given on the command line.
    for (const auto& rule : faults)
        simulator.addFault(rule);
    const QString device = simulator.start();
    // An empty path is how start reports failure.
    if (device.isEmpty()) {
        if (!config.symlink.isEmpty())
            std::fprintf(stderr,
                         "tellurix-sim: cannot open a pseudo-terminal or place the link %s (an existing "
                         "file there is never replaced)\n",
                         qPrintable(config.symlink));
        else
            std::fprintf(stderr, "tellurix-sim: cannot open a pseudo-terminal\n");
        return 1;
    }
    std::printf("%s\n", device.toLocal8Bit().constData());
    // Output to a pipe or a file is held back in a buffer; without the flush a script waiting for
    // the path would see nothing while this process sleeps in sigwait.
    std::fflush(stdout);

    int sig = 0;
    // Sleeps until one of the three signals comes. One that arrived during the start has stayed
    // pending and ends the wait at once.
    sigwait(&stopSignals, &sig);
    // Reached on each of the stop signals, which is what gives the simulator an orderly end. The
    // counts then go to stderr, leaving stdout to the device path.
    simulator.stop();
    std::fprintf(stderr, "tellurix-sim: %d requests, %d invalid\n", static_cast<int>(simulator.frames().size()),
                 simulator.violations());
    return 0;
}
