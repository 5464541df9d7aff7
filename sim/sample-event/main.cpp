// tellurix-sample-event: writes one event file as TellurixPC saves a transferred event, from the simulated
// instrument's first memory page and codes, so the viewer can be started on a file made by this project.
#include "comm/link/fill_event_header.h"
#include "comm/transfer/eventformat/file_operations.h"
#include "sim/registrations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// Only the page header goes through the instrument's byte format, being parsed back into an
// EventHeader; the samples are passed on straight from the codes. Returns 2 for bad arguments, 1
// when the header is refused or the file can't be written, and 0 on success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tellurix-sample-event"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes an event file from the simulated instrument's signals."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The event file to write (.tellurix)."));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Registration length (default 4)."),
                                     QStringLiteral("s"), QStringLiteral("4"));
    const QCommandLineOption frequency(QStringLiteral("frequency"),
                                       QStringLiteral("Sampling frequency in Hz (default 2000)."), QStringLiteral("hz"),
                                       QStringLiteral("2000"));
    parser.addOptions({seconds, frequency});
    parser.process(app);
    // showHelp ends the program, so the code below can rely on exactly one file argument.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    sim::HeaderInfo info;
    // Text that is not a whole number converts to 0, which the check below refuses.
    info.sampleFrequency = std::int16_t(parser.value(frequency).toInt());
    info.registrationSeconds = std::int16_t(parser.value(seconds).toInt());
    if (info.sampleFrequency <= 0 || info.registrationSeconds <= 0) {
        std::fprintf(stderr, "tellurix-sample-event: seconds and frequency must be positive\n");
        return 2;
    }
    // Both factors are at most 32767, so the product fits in 32 bits; the defaults give 2000 * 4 =
    // 8000.
    const std::uint32_t samples = std::uint32_t(info.sampleFrequency) * std::uint32_t(info.registrationSeconds);
    // The signature layout is chosen while the count fits its 16-bit field: at 2000 Hz, 32 s
    // (64000 samples) still has it and 33 s (66000) does not.
    const sim::Registration reg = sim::makeRegistration(info, 2, 17, QDateTime(QDate(2024, 3, 11), QTime(8, 5, 9)),
                                                        sim::StatusEvent, samples, samples <= 0xFFFF);

    const QByteArray page = reg.memory.left(sim::PageHeaderSize);

    EventHeader header;
    if (!GLOBAL::fillEventHeader(page, header)) {
        std::fprintf(stderr, "tellurix-sample-event: the page header was refused\n");
        return 1;
    }
    const QString file = parser.positionalArguments().constFirst();
    // Only a result of 1 counts as success.
    if (File_operations::writeEventFile(header, reg.codes, file) != 1) {
        std::fprintf(stderr, "tellurix-sample-event: cannot write %s\n", qPrintable(file));
        return 1;
    }
    // The path goes to standard output and errors to standard error, so a caller can capture the
    // path alone.
    std::printf("%s\n", qPrintable(file));
    return 0;
}
