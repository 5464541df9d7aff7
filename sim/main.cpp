// tellurix-sim: plays the instrument on a pseudo-terminal until interrupted.
// Point the program's COM port at the printed device (TELLURIX_COM1=<device>, or --link PATH).
#include "sim/simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tellurix-sim");
    QCommandLineParser parser;
    parser.setApplicationDescription("Simulated vibration monitor on a pseudo-terminal.");
    parser.addHelpOption();
    const QCommandLineOption serial("serial", "Instrument serial number (default 1234).", "number", "1234");
    const QCommandLineOption baud("baud", "The only rate it answers at; 0 = any (default 57600).", "rate", "57600");
    const QCommandLineOption link("link", "Also make PATH a symbolic link to the device.", "path");
    const QCommandLineOption firmware("firmware", "Firmware version M_m_r (default 1_3_0).", "version", "1_3_0");
    const QCommandLineOption pace("pace", "Send replies at the wire speed of the line rate.");
    const QCommandLineOption locked("clock-locked", "Refuse clock setting.");
    const QCommandLineOption small("no-large-event", "Leave out the event of 2^17 samples per channel.");
    parser.addOptions({serial, baud, link, firmware, pace, locked, small});
    parser.process(app);

    sim::Config config;
    config.serial = static_cast<std::int16_t>(parser.value(serial).toInt());
    config.baudRate = parser.value(baud).toInt();
    config.symlink = parser.value(link);
    config.firmware = parser.value(firmware).toLatin1();
    config.paceAtWireSpeed = parser.isSet(pace);
    config.clockLocked = parser.isSet(locked);
    config.withLargeEvent = !parser.isSet(small);

    sim::Simulator simulator(config);
    const QString device = simulator.start();
    if (device.isEmpty()) {
        std::fprintf(stderr, "tellurix-sim: cannot open a pseudo-terminal\n");
        return 1;
    }
    std::printf("%s\n", device.toLocal8Bit().constData());
    std::fflush(stdout);

    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    int sig = 0;
    sigwait(&set, &sig);
    simulator.stop();
    std::fprintf(stderr, "tellurix-sim: %d requests, %d invalid\n", static_cast<int>(simulator.frames().size()),
                 simulator.violations());
    return 0;
}
