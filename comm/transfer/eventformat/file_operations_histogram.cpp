#include "comm/transfer/eventformat/file_operations.h"

#include "platform/atomicfile.h"
#include "platform/textcodec.h"
#include "platform/vb.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>

namespace File_operations {

namespace {

const QByteArray crlf = "\r\n";
const QByteArray tab = "\t";

QByteArray number(std::int64_t v)
{
    return QByteArray::number(qlonglong(v));
}

QByteArray twoDigits(int v)
{
    return QByteArray::number(v).rightJustified(2, '0');
}

// The general number format with the user's decimal separator (VB prints "12.4" or "12,4").
QByteArray localized(const QString& generalText)
{
    QString text = generalText;
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return textcodec::toCp1252(text);
}

QByteArray single(float v)
{
    return localized(vb::cstrSingle(v));
}

QByteArray real(double v)
{
    return localized(vb::cstr(v));
}

// A raw text field of the header on its line. The bytes come from the instrument as they are: a line end
// among them would split the line and the reader would take every later value from the wrong line, and a NUL
// ends the text for some readers. Those bytes are written as "?", every other byte as it is.
template <std::size_t N>
QByteArray text(const std::array<char, N>& t)
{
    QByteArray out(t.data(), qsizetype(N));
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0')
            c = '?';
    return out;
}

// The long time pattern without its time-zone token: the file shows local wall-clock time, no zone.
QString longTimeFormat(const QLocale& locale)
{
    const QString pattern = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar ch : pattern) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && ch == QLatin1Char('t'))
            continue;
        out += ch;
    }
    return out.simplified();
}

// The default text of a date-and-time value: short date, blank, long time; midnight shows the date only.
QString dateTimeText(const QDateTime& when)
{
    const QLocale locale;
    QString out = locale.toString(when.date(), locale.dateFormat(QLocale::ShortFormat));
    if (when.time() != QTime(0, 0))
        out += QLatin1Char(' ') + locale.toString(when.time(), longTimeFormat(locale));
    return out;
}

bool inDateRange(const QDateTime& when)
{
    // The range of a date value: years 100 to 9999.
    return when.isValid() && when.date().year() >= 100 && when.date().year() <= 9999;
}

// Trigger date and time, with out-of-range parts carried over as a date built from its parts is.
std::optional<QDateTime> triggerTime(const EventHeader& h)
{
    const QDate first(h.eventYear, 1, 1);
    if (!first.isValid())
        return std::nullopt;
    const QDate date = first.addMonths(h.eventMonth - 1).addDays(h.eventDay - 1);
    const QDateTime when =
        QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(h.eventHour * 3600 + h.eventMinute * 60 + h.eventSecond);
    if (!inDateRange(when))
        return std::nullopt;
    return when;
}

// One interval value in presentation units, or nullopt where the arithmetic has no result (a zero sensor
// sensitivity): the whole file is then refused rather than written with "inf" or "nan".
std::optional<double> intervalValue(const EventHeader& h, int channel, std::int16_t code)
{
    const double sensor = h.sensorSensitivity[channel];
    if (sensor == 0.0)
        return std::nullopt;
    double v = double(code) * double(h.channelSensitivity[channel]) / sensor;
    if (channel < 3) {
        if (h.presentationUnit[channel] == 3)
            v /= 25.4;
    } else if (h.presentationUnit[3] != 6) {
        v *= 0.0001451;
    }
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

QByteArray join(const QList<QByteArray>& fields)
{
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += tab;
        out += fields[i];
    }
    return out;
}

// Writes the lines to `file`, handing it the text in slices so a long histogram is never held whole.
bool writeLines(atomicfile::Writer& file, const EventHeader& h, std::span<const std::int16_t> codes)
{
    const std::int64_t n = h.samplesPerChannel;
    if (n > 0 && std::uint64_t(codes.size()) < std::uint64_t(4 * n))
        return false;

    QByteArray out;
    bool ok = true;
    auto line = [&](const QByteArray& l) {
        out += l + crlf;
        if (out.size() >= 65536) {
            ok = ok && file.write(out);
            out.clear();
        }
    };
    line("File ID : " + tab + text(h.fileId));
    line("File format : " + tab + number(h.fileFormat[0]) + number(h.fileFormat[1]));
    line("Instrument serial no : " + tab + number(h.instrumentSerialNo));
    line("Calibration date : " + tab + number(h.calibrationYear) + "-" + twoDigits(h.calibrationMonth) + "-" +
         twoDigits(h.calibrationDay));
    line("Calibration signature : " + tab + text(h.calibrationSignature));
    line("Battery voltage : " + tab + real(h.batteryVoltage / 1000.0));
    line("Temperature : " + tab + real(h.temperature / 100.0));
    line("Event ID : " + tab + number(h.eventId));
    line("Event date : " + tab + number(h.eventYear) + "-" + twoDigits(h.eventMonth) + "-" + twoDigits(h.eventDay));
    line("Event time : " + tab + twoDigits(h.eventHour) + ":" + twoDigits(h.eventMinute) + ":" +
         twoDigits(h.eventSecond));
    line("Sample frequency : " + tab + number(h.sampleFrequency));
    line("Sample duration : " + tab + number(h.sampleDuration));
    line("Pretrig samples : " + tab + number(h.pretrigSamples));
    line("Status : " + tab + number(h.instrumentStatus));
    line("Samples per channel : " + tab + number(h.samplesPerChannel));
    line(join({"Channel no", "Channel type", "Channel STD?", "Data unit?", "Presentation unit", "Channel sensitivity",
               "Sensor sensitivity", "Frequency range", "Peek?", "Threshold"}));
    for (int c = 0; c < 4; ++c)
        line(join({number(c), number(h.channelSetup[c]), number(h.channelStd[c]), number(h.dataUnit[c]),
                   number(h.presentationUnit[c]), single(h.channelSensitivity[c]), single(h.sensorSensitivity[c]),
                   number(h.frequencyRange[c]), number(h.peakCodes[c]), single(h.threshold[c])}));
    line({});
    line("==== PEAK VALUES ====");
    line({});
    line(join({"Peak time", "V-Raw", "L-Raw", "T-Raw", "A-Raw", "V", "L", "T", "A"}));

    if (n > 0) {
        const std::optional<QDateTime> start = triggerTime(h);
        if (!start)
            return false;
        QDateTime when = *start;
        for (std::int64_t i = 0; i < n; ++i) {
            when = when.addSecs(h.sampleDuration);
            if (!inDateRange(when))
                return false;
            QString time = dateTimeText(when);
            if (time.size() < 12)
                time += QStringLiteral(" 00:00:00");
            QList<QByteArray> fields{textcodec::toCp1252(time)};
            for (int c = 0; c < 4; ++c)
                fields += number(codes[std::size_t(4 * i + c)]);
            for (int c = 0; c < 4; ++c) {
                const std::optional<double> v = intervalValue(h, c, codes[std::size_t(4 * i + c)]);
                if (!v)
                    return false;
                fields += real(*v);
            }
            line(join(fields));
            if (!ok)
                return false;
        }
    }
    line({});
    return ok && file.write(out);
}

}  // namespace

std::uint8_t writeHistogramFile(const EventHeader& header, std::span<const std::int16_t> sampleCodes,
                                const QString& fileName)
{
    // Nothing reaches fileName unless every line was made and written; the writer discards its temporary
    // file otherwise.
    atomicfile::Writer file(fileName);
    if (!file.open() || !writeLines(file, header, sampleCodes))
        return NotWritten;
    return file.commit() ? Written : NotWritten;
}

}  // namespace File_operations
