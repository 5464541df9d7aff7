/*
 * Writes the first channel of a kind 5 recording as text: the sensitivity and length values line
 * by line, then one tab-separated row per sample with time, raw code and scaled value. GetFileText
 * reads the whole file and passes the bytes to rawFileText, which works in memory and returns
 * either lines or a refusal. A refusal is shown as a message and nothing is written; broken fields
 * and file errors are thrown as vb::Error instead. Positions, BCD decoding and lengths come from
 * the same functions that parseRawFile uses.
 */
#include "viewer/eventdata/rawtextdump.h"

#include <QFile>

#include "platform/atomicfile.h"
#include "platform/binaryfields.h"
#include "platform/paths.h"
#include "platform/textcodec.h"
#include "platform/ui.h"
#include "platform/vberror.h"
#include "viewer/eventdata/rawfile.h"
#include "viewer/eventdata/readdatafile.h"

namespace graph {

namespace {

constexpr int channel = 0;  // only channel 1 is converted

}  // namespace

RawFileText rawFileText(std::span<const std::uint8_t> bytes, const vb::RegionalNumbers& numbers)
{
    RawFileText out;
    // The fifth byte tells the models apart. A file of four bytes or fewer gets NUL here and so
    // ends in the "bad filetype" refusal.
    const char modelDigit = bytes.size() > 4 ? char(bytes[4]) : '\0';
    if (modelDigit == '6') {
        out.refusal = QStringLiteral("function not yet implemented for 7608-files");
        return out;
    }
    if (modelDigit != '5') {
        const auto header = bytes.first(std::min<std::size_t>(bytes.size(), 8));
        out.refusal = QStringLiteral("bad filetype: ") +
                      fileTypeText(QByteArray(reinterpret_cast<const char*>(header.data()), qsizetype(header.size())));
        return out;
    }

    // Positions of the layout table are 1-based.
    const RawLayout t = rawLayout(5, 1);
    // Turns a table position into a buffer offset: 513 becomes 512.
    const auto at = [](std::int64_t position) { return std::size_t(position - 1); };
    const std::int64_t block = std::int64_t(t[14]) + channel * t[15];
    const std::uint16_t sensWord = rawField(binaryfields::u16le(bytes, at(block + t[19])));
    const int s = rawField(bcdValue(sensWord));
    const int e = s / 1000;
    const int m = s - 1000 * e;
    double sens = rawField(sensitivityFromBcd(sensWord));
    const std::uint8_t loHi = rawField(binaryfields::u8(bytes, at(block + t[23])));

    QStringList& lines = out.lines;
    lines << QStringLiteral("7500-file") << QStringLiteral("sens exp = %1").arg(e)
          << QStringLiteral("sens man = %1").arg(m) << QStringLiteral("sens = ") + numbers.cstr(sens)
          << QStringLiteral("loHi = %1").arg(loHi);
    // The sensitivity as stored is already in the lines; from here on sens is the corrected value
    // that the scale and every row use. A stored 50 with flag 0 becomes 500.
    if (loHi == 0) {
        sens *= 10;
        lines << QStringLiteral("real_sens = sens*10 = ") + numbers.cstr(sens);
    }
    // Every scaled value is divided by it: a zero sensitivity would write "inf" on every line.
    if (sens == 0)
        rawFileCorrupt();
    lines << QStringLiteral("scale = 1/real_sens = ") + numbers.cstr(1 / sens);

    const std::uint8_t index = rawField(binaryfields::u8(bytes, at(t[9])));
    lines << QStringLiteral("regLengthIndex = %1").arg(index);
    const auto length = registrationLength(5, index);
    if (!length) {
        // Drops the lines gathered so far, so a result with a refusal carries no half-finished
        // text.
        out.lines.clear();
        out.refusal = QStringLiteral("readDatafile: no such reglength");
        return out;
    }
    const std::int64_t n = length->nSamplesPerChannel;
    // Eight bytes per sample step, four channels of two bytes: 2000 samples need 512 + 16000 =
    // 16512 bytes. The loop below dereferences its reads without testing them and relies on this
    // check.
    if (std::int64_t(bytes.size()) < t[16] - 1 + 8 * n)
        rawFileCorrupt();
    const QString seconds = numbers.cstrSingle(length->nSecPerChannel);
    lines << QStringLiteral("pretrig = ") + numbers.cstr(length->pretrig)
          << QStringLiteral("nSecPerChannel = ") + seconds << QStringLiteral("nSamplesPerChannel = %1").arg(n)
          << QStringLiteral("frq = ") + numbers.cstr(length->frq) << QStringLiteral("nSecPerChannel = ") + seconds
          << QString() << QStringLiteral("time\tint\tscaled");

    const double interval = double(length->nSecPerChannel) / double(n);
    // Time 0 lies pretrig seconds after the first sample: with 0.1 s and an interval of 0.0005 s
    // the rows start at -0.1 and reach about 0 after 200 steps.
    double time = -length->pretrig;
    const std::size_t first = at(t[16]);
    lines.reserve(lines.size() + n);
    for (std::int64_t i = 0; i < n; ++i) {
        // Steps over the other three channels: sample i lies 8 * i bytes after the first.
        const std::int16_t code = *binaryfields::i16le(bytes, first + std::size_t(8 * i + 2 * channel));
        QString line;
        numbers.appendFormatNumber(line, time, 5);
        line += QLatin1Char('\t') + QString::number(code) + QLatin1Char('\t');
        numbers.appendFormatNumberSingle(line, float(code / sens), 4);
        lines << line;
        time += interval;
    }
    return out;
}

QString rawTextDumpPath()
{
    return paths::programFile(QStringLiteral("debug_ch2ascii_data.txt"));
}

void GetFileText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(vb::errFileNotFound, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw vb::Error(vb::errDeviceIO, file.errorString());
    file.close();
    // Shown before the conversion starts, so it also appears when the file then turns out to be
    // broken or refused.
    if (bytes.size() > 4 && bytes[4] == '5')
        ui::message(QStringLiteral("converting channel 1, (channel 2-4 not implemented yet.)"));

    const RawFileText text = rawFileText(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, vb::RegionalNumbers());
    // Returning here leaves the text file of an earlier conversion untouched.
    if (!text.refusal.isEmpty()) {
        ui::message(text.refusal);
        return;
    }
    QString error;
    // The path is the same for every recording, so each conversion writes to the same file. The
    // last line gets a line end too.
    if (!atomicfile::write(rawTextDumpPath(),
                           textcodec::toCp1252(text.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
                           &error))
        throw vb::Error(vb::errPathFileAccess, error);
}

}  // namespace graph
