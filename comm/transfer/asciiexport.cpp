#include "comm/transfer/asciiexport.h"

#include "comm/transfer/eventformat/eventheader.h"
#include "platform/atomicfile.h"
#include "platform/nultext.h"
#include "platform/textcodec.h"
#include "platform/vb.h"
#include "platform/vberror.h"

#include <QByteArrayView>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace asciiexport {

namespace {

constexpr int channels = 4;
constexpr std::size_t flushSize = std::size_t(1) << 20;  // bytes collected before each write
constexpr std::size_t maxValueBytes = 64;                // the longest print number in a sample line

const QString tab = QStringLiteral("\t");

// The output: UTF-8 lines ending in CR LF, collected in a buffer and written through the atomic writer in
// large pieces. The sample tables are written straight into the buffer's free space.
class Output {
public:
    static constexpr std::size_t maxSampleLine = 1024;

    explicit Output(const QString& path) : file_(path), buffer_(flushSize + maxSampleLine) {}

    void open()
    {
        if (!file_.open())
            throw vb::Error(vb::errPathFileAccess, file_.errorString());
    }
    void line(const QString& text)
    {
        append(text.toUtf8());
        append("\r\n");
    }
    void endLine() { append("\r\n"); }

    // Room for one sample line at the end of the buffer; lineDone takes the end of what was put there.
    char* lineSpace()
    {
        if (used_ + maxSampleLine > buffer_.size())
            flush();
        return buffer_.data() + used_;
    }
    void lineDone(const char* end) { used_ = std::size_t(end - buffer_.data()); }

    void commit()
    {
        flush();
        if (!file_.commit())
            throw vb::Error(vb::errDeviceIO, file_.errorString());
    }

private:
    void append(QByteArrayView bytes)
    {
        if (used_ + std::size_t(bytes.size()) > buffer_.size())
            flush();
        if (std::size_t(bytes.size()) > buffer_.size()) {
            write(bytes.data(), bytes.size());
            return;
        }
        std::memcpy(buffer_.data() + used_, bytes.data(), std::size_t(bytes.size()));
        used_ += std::size_t(bytes.size());
    }
    void flush()
    {
        write(buffer_.data(), qint64(used_));
        used_ = 0;
    }
    void write(const char* data, qint64 size)
    {
        if (size > 0 && !file_.write(data, size))
            throw vb::Error(vb::errDeviceIO, file_.errorString());
    }

    atomicfile::Writer file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// The general number format with the user's decimal separator ("12.4" or "12,4").
QString localized(QString generalText)
{
    generalText.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return generalText;
}

QString printSingle(float v)
{
    return localized(vb::printNumberSingle(v));
}

QString printDouble(double v)
{
    return localized(vb::printNumber(v));
}

// The physical value of a code in the channel's data unit, product first as the list computes its peaks.
double physical(double code, float channelSensitivity, float sensorSensitivity)
{
    if (sensorSensitivity == 0)
        throw vb::Error(vb::errDivisionByZero);
    const double v = code * double(channelSensitivity) / double(sensorSensitivity);
    if (!std::isfinite(v))
        throw vb::Error(vb::errOverflow);
    return v;
}

// vb::printNumber of a finite value, without a QString per value: the sample table holds millions. CStr's 15
// significant digits in the shorter of plain and exponent notation is what the general format of to_chars
// gives; only the exponent letter, the separator and the sign of zero differ.
void appendPrintNumber(std::string& out, double v, const std::string& point)
{
    if (v == 0)
        v = 0;  // no "-0"
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 15).ptr;
    if (digits[0] != '-')
        out += ' ';
    for (const char* p = digits; p != end; ++p) {
        if (*p == '.')
            out += point;
        else if (*p == 'e')
            out += 'E';
        else
            out += *p;
    }
    out += ' ';
}

// The print numbers of one channel's physical values, each made when its code first comes: a channel has at
// most 65536 codes, while a long event repeats them millions of times, and formatting is the export's cost.
class ChannelValues {
public:
    ChannelValues(float channelSensitivity, float sensorSensitivity, const std::string& point)
        : channel_(channelSensitivity),
          sensor_(sensorSensitivity),
          point_(point),
          start_(std::size_t(1) << 16),
          length_(std::size_t(1) << 16)
    {
    }

    std::string_view text(std::int16_t code)
    {
        const std::size_t slot = std::size_t(std::uint16_t(code));
        if (length_[slot] == 0) {  // a print number has at least three characters
            start_[slot] = std::uint32_t(texts_.size());
            appendPrintNumber(texts_, physical(code, channel_, sensor_), point_);
            // At most 24 characters and a separator: a sample line always fits Output::maxSampleLine.
            if (texts_.size() - start_[slot] > maxValueBytes)
                throw vb::Error(vb::errOverflow);
            length_[slot] = std::uint8_t(texts_.size() - start_[slot]);
        }
        return std::string_view(texts_).substr(start_[slot], length_[slot]);
    }

private:
    float channel_, sensor_;
    const std::string& point_;
    std::string texts_;
    std::vector<std::uint32_t> start_;
    std::vector<std::uint8_t> length_;
};

// A text field: cut at its first NUL (the rest of a field means nothing), read as Windows-1252.
template <std::size_t N>
QString fieldText(const std::array<char, N>& field, bool cutAtNul = true)
{
    const QByteArrayView whole(field.data(), qsizetype(N));
    if (cutAtNul)
        return textcodec::fromCp1252(nultext::beforeNul(whole));
    return textcodec::fromCp1252(whole);
}

QString name(const QStringList& table, std::uint8_t code)
{
    if (code >= table.size())
        throw vb::Error(vb::errSubscript);
    return table[code];
}

template <class T, class Text>
QString values(const std::array<T, channels>& v, Text&& text)
{
    QString out;
    for (const T& x : v)
        out += tab + text(x);
    return out;
}

// The samples per channel: from the header of a file of format 1.1 or later, else frequency times length.
std::int64_t sampleCount(const EventHeader& h)
{
    if (h.fileFormat[0] >= 1 && h.fileFormat[1] >= 1)
        return h.samplesPerChannel;
    return std::int32_t(h.sampleFrequency) * std::int32_t(h.sampleDuration);
}

// The bytes of the file from a 0-based offset on, or "Input past end of file" when fewer than `size` are there.
std::span<const std::uint8_t> bytesAt(const QByteArray& file, std::int64_t offset, std::int64_t size)
{
    if (offset < 0)
        throw vb::Error(63);  // "Bad record number"
    if (offset + size > file.size())
        throw vb::Error(vb::errInputPastEnd);
    return std::span(reinterpret_cast<const std::uint8_t*>(file.constData()) + offset, std::size_t(size));
}

bool sameFile(const QString& a, const QString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), error) &&
           !error;
}

void writeHeaderLines(Output& out, const EventHeader& h, const AsciiNameTables& names)
{
    auto number = [](auto v) { return QString::number(v); };
    out.line(QStringLiteral("FILE ID:") + tab + fieldText(h.fileId, false));
    out.line(QStringLiteral("File format version:") + tab + number(h.fileFormat[0]) + QLatin1Char('.') +
             number(h.fileFormat[1]));
    out.line(QStringLiteral("Instrument serial number:") + tab + number(h.instrumentSerialNo));
    out.line(QStringLiteral("Calibration year:") + tab + number(h.calibrationYear));
    out.line(QStringLiteral("            month:") + tab + number(h.calibrationMonth));
    out.line(QStringLiteral("            date:") + tab + number(h.calibrationDay));
    out.line(QStringLiteral("            sign:") + tab + fieldText(h.calibrationSignature, false));
    out.line(QStringLiteral("Battery Voltage [mV]:") + tab + number(h.batteryVoltage));
    out.line(QStringLiteral("Temperature [C]:") + tab + localized(vb::cstrSingle(float(h.temperature / 100.0))));
    out.line(QStringLiteral("Event Number:") + tab + number(h.eventId));
    out.line(QStringLiteral("Event year:") + tab + number(h.eventYear));
    out.line(QStringLiteral("      month:") + tab + number(h.eventMonth));
    out.line(QStringLiteral("      date:") + tab + number(h.eventDay));
    out.line(QStringLiteral("      hour:") + tab + number(h.eventHour));
    out.line(QStringLiteral("      min:") + tab + number(h.eventMinute));
    out.line(QStringLiteral("      sec:") + tab + number(h.eventSecond));
    out.line(QStringLiteral("Sample frequency [Hz]:") + tab + number(h.sampleFrequency));
    out.line(QStringLiteral("Sampling time [s]") + tab + number(h.sampleDuration));
    out.line(QStringLiteral("Pretrig samples per channel:") + tab + number(h.pretrigSamples));
    out.line(QStringLiteral("Status:") + tab + number(h.instrumentStatus));

    auto table = [](const QStringList& t) { return [&t](std::uint8_t code) { return name(t, code); }; };
    out.line(QStringLiteral("Channel setup ch V,L,T,Mic:") + values(h.channelSetup, table(names.sensorKindName)));
    out.line(QStringLiteral("Channel STD ch V,L,T,Mic:") + values(h.channelStd, table(names.standardName)));
    out.line(QStringLiteral("Data unit ch V,L,T,Mic:") + values(h.dataUnit, table(names.unitName)));
    out.line(QStringLiteral("Presentation Unit ch V,L,T,Mic:") + values(h.presentationUnit, table(names.unitName)));
    out.line(QStringLiteral("Channel sens [mV/code] ch V,L,T,Mic:") + values(h.channelSensitivity, printSingle));
    out.line(QStringLiteral("Sensor sens [mV/unit] ch V,L,T,Mic:") + values(h.sensorSensitivity, printSingle));
    out.line(QStringLiteral("Frequency range [Hz] ch V,L,T,Mic:") + values(h.frequencyRange, number));
    QString peaks;
    for (int c = 0; c < channels; ++c)
        peaks += tab + printDouble(physical(h.peakCodes[c], h.channelSensitivity[c], h.sensorSensitivity[c]));
    out.line(QStringLiteral("Peak ch V,L,T,Mic [data units]:") + peaks);
    out.line(QStringLiteral("Peak ch V,L,T,Mic [codes]:") + values(h.peakCodes, number));
    out.line(QStringLiteral("Threshold ch V,L,T,Mic  [UNIT ???? data or presentation]:") +
             values(h.threshold, printSingle));
}

void writeUserInfoLines(Output& out, const EventUserInfoBlock& info)
{
    const struct {
        const char* label;
        const EventText30& text;
    } fields[] = {{"Extrainfo client: ", info.client},        {"Extrainfo operation: ", info.operation},
                  {"Extrainfo location: ", info.location},    {"Extrainfo operator: ", info.operator_},
                  {"Extrainfo notes: ", info.notes},          {"Extrainfo Company: ", info.company},
                  {"Extrainfo Supplement: ", info.supplement}};
    for (const auto& f : fields)
        out.line(QLatin1String(f.label) + tab + fieldText(f.text));
    // "~" stands for a line break in the free text only, and only before its end.
    QString free = fieldText(info.free);
    free.replace(QLatin1Char('~'), QStringLiteral("\r\n"));
    out.line(QStringLiteral("Extrainfo Free: ") + tab + free);
}

void writeSampleLines(Output& out, const EventHeader& h, std::span<const std::uint8_t> bytes, std::int64_t n,
                      const AsciiNameTables& names)
{
    out.endLine();
    out.endLine();
    QString head;
    for (int c = 0; c < channels; ++c)
        head += (c ? tab : QString()) + QStringLiteral("ch%1[").arg(c + 1) + name(names.unitName, h.dataUnit[c]) +
                QLatin1Char(']');
    out.line(head);

    const std::string point = QLocale().decimalPoint().toStdString();
    // The caller checked that the bytes hold all 4n codes.
    auto code = [&](std::int64_t i, int c) {
        const std::size_t at = std::size_t(eventfile::bytesPerSample * i + 2 * c);
        return std::int16_t(std::uint16_t(bytes[at] | bytes[at + 1] << 8));
    };
    std::vector<ChannelValues> values;
    for (int c = 0; c < channels; ++c)
        values.emplace_back(h.channelSensitivity[c], h.sensorSensitivity[c], point);
    for (std::int64_t i = 0; i < n; ++i) {
        char* p = out.lineSpace();
        for (int c = 0; c < channels; ++c) {
            if (c)
                *p++ = '\t';
            const std::string_view text = values[std::size_t(c)].text(code(i, c));
            p = std::copy(text.begin(), text.end(), p);
        }
        *p++ = '\r';
        *p++ = '\n';
        out.lineDone(p);
    }

    out.endLine();
    out.endLine();
    out.line(QStringLiteral("ch1[code]\tch2[code]\tch3[code]\tch4[code]"));
    for (std::int64_t i = 0; i < n; ++i) {
        char* p = out.lineSpace();
        for (int c = 0; c < channels; ++c) {
            if (c)
                *p++ = '\t';
            p = std::to_chars(p, p + 8, code(i, c)).ptr;
        }
        *p++ = '\r';
        *p++ = '\n';
        out.lineDone(p);
    }
}

void exportFile(const QString& eventPath, const QString& exportPath, const AsciiNameTables& names)
{
    // Reading the event file while it is being replaced would export nothing of it.
    if (sameFile(eventPath, exportPath))
        throw vb::Error(55);  // "File already open"

    QFile in(eventPath);
    if (!in.open(QIODevice::ReadOnly))
        throw vb::Error(vb::errFileNotFound, in.errorString());
    const QByteArray file = in.readAll();
    in.close();

    Output out(exportPath);
    out.open();

    const EventHeader h = *eventfile::parseHeader(bytesAt(file, 0, eventfile::headerSize));
    const std::int64_t n = sampleCount(h);
    writeHeaderLines(out, h, names);

    const auto info = eventfile::parseUserInfo(bytesAt(file, h.userInfoOffset, eventfile::userInfoSize));
    writeUserInfoLines(out, *info);

    if (n != 0) {
        if (n < 0)
            throw vb::Error(vb::errSubscript);
        if (channels * n > std::numeric_limits<std::int32_t>::max())
            throw vb::Error(vb::errOverflow);
        writeSampleLines(out, h, bytesAt(file, h.dataOffset, eventfile::bytesPerSample * n), n, names);
    }
    out.commit();
}

}  // namespace

AsciiNameTables nameTables()
{
    return {QStringList{QString(QChar(0xB5)) + QLatin1Char('m'),
                        "mm",
                        "mm/s",
                        "ips",
                        "m/s2",
                        "g",
                        "Pa",
                        "kPa",
                        "MPa",
                        "psi",
                        "dBA",
                        "N",
                        "kN",
                        "mV",
                        "Volt",
                        "EU",
                        "Pas",
                        "Pa/s",
                        "in",
                        "undef"},
            QStringList{"Off", "Geo", "CCS", "GeoDC", "AC"}, QStringList{"US", "SE", "NO", "DIN", "INTNTL"}};
}

QString proposedName(const QString& eventPath)
{
    const QString extension = QStringLiteral(".tellurix");
    QString name = eventPath;
    if (name.size() <= extension.size())
        name += extension;
    if (name.right(extension.size()).compare(extension, Qt::CaseInsensitive) == 0)
        name.chop(extension.size());
    return name + QStringLiteral(".txt");
}

QString exportEventFile(const QString& eventPath, const QString& exportPath, const AsciiNameTables& names)
{
    try {
        exportFile(eventPath, exportPath, names);
        return {};
    } catch (const vb::Error& e) {
        return e.description();
    } catch (const std::bad_alloc&) {
        return vb::errorDescription(vb::errOutOfMemory);
    }
}

}  // namespace asciiexport
