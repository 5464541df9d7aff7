#include "comm/transfer/eventformat/histogram.h"

#include "platform/textcodec.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "platform/vberror.h"

#include <QFile>
#include <QFileInfo>
#include <new>

namespace {

// Error numbers of the reader's own refusals.
constexpr int errNoTable = 100;
constexpr int errNoPeakTable = 101;
constexpr int errBadName = 102;

const QString unexpectedEof = QStringLiteral("Unexpected EOF");

// Reads the file as ANSI text, line by line; a line ends at LF, with a CR before it dropped.
class TextLines {
public:
    explicit TextLines(QFile& file) : file_(file) {}

    bool atEnd() const { return file_.atEnd(); }

    QString readLine()
    {
        if (file_.atEnd())
            throw vb::Error(vb::errInputPastEnd);
        QByteArray line = file_.readLine();
        if (file_.error() != QFile::NoError)
            throw vb::Error(vb::errDeviceIO);
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        return textcodec::fromCp1252(line);
    }

    // Reads until a line starts with `first`; running out of lines first is error `number`.
    void skipTo(QChar first, int number)
    {
        for (;;) {
            if (atEnd())
                throw vb::Error(number, unexpectedEof);
            const QString line = readLine();
            if (atEnd())
                throw vb::Error(number, unexpectedEof);
            if (line.startsWith(first))
                return;
        }
    }

    // A table row split at TAB; a row without the fields the table needs is refused.
    QStringList readRow(qsizetype fieldsNeeded)
    {
        QStringList fields = readLine().split(QLatin1Char('\t'));
        if (fields.size() < fieldsNeeded)
            throw vb::Error(vb::errSubscript);
        return fields;
    }

private:
    QFile& file_;
};

}  // namespace

QString Histogram::trimLineEnd(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char('\t'));
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

QString Histogram::headerValue(const QString& line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    QString value = colon < 0 ? line : line.mid(colon + 1);
    // Blanks only: a TAB at the edge is removed with the others below.
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && value[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && value[end - 1] == QLatin1Char(' '))
        --end;
    return trimLineEnd(value.mid(begin, end - begin));
}

bool Histogram::HistogramOpen(const QString& path)
{
    opened_ = false;
    try {
        readFile(path);
        return opened_;
    } catch (const vb::Error& e) {
        const QString reason = e.description().isEmpty() ? vb::errorDescription(e.number()) : e.description();
        ui::message(QStringLiteral("Error reading histogram file. ") + reason, QStringLiteral("Tellurix PC Error"),
                    ui::Icon::Exclamation);
    } catch (const std::bad_alloc&) {
        ui::message(QStringLiteral("Error reading histogram file. ") + vb::errorDescription(vb::errOutOfMemory),
                    QStringLiteral("Tellurix PC Error"), ui::Icon::Exclamation);
    }
    return false;
}

void Histogram::readFile(const QString& path)
{
    if (!path.contains(QLatin1Char('.')))
        throw vb::Error(errBadName, QStringLiteral("Incorrect file name"));
    if (path.mid(path.lastIndexOf(QLatin1Char('.'))) != QLatin1String(".histogram"))
        throw vb::Error(errBadName, QStringLiteral("Not a histogram file"));
    if (!QFileInfo(path).isFile())
        throw vb::Error(errBadName, QStringLiteral("File not found: ") + path);

    filePath_ = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(vb::errPermissionDenied);
    opened_ = true;
    TextLines lines(file);

    for (int i = 0; i < headerLines; ++i) {
        header_[i] = headerValue(lines.readLine());
        if (i == statusLine) {
            const std::optional<double> number = vb::cdbl(header_[i]);
            if (!number)
                throw vb::Error(vb::errTypeMismatch);
            const std::optional<std::int16_t> status = vb::cint(*number);
            if (!status)
                throw vb::Error(vb::errOverflow);
            status_ = *status;
        }
    }

    // Channel table: the first later line starting with "C", then one row per channel.
    lines.skipTo(QLatin1Char('C'), errNoTable);
    for (int channel = 0; channel < 4; ++channel)
        lines.readRow(10);

    // Peak table: as many rows as the header's samples per channel. The count is checked against the rows
    // actually there, one by one, so a wrong count costs nothing but the error.
    lines.skipTo(QLatin1Char('P'), errNoPeakTable);
    const std::optional<std::int32_t> count = vb::clng(vb::val(header_[samplesLine]));
    if (!count)
        throw vb::Error(vb::errOverflow);
    if (*count < 0)
        throw vb::Error(vb::errSubscript);
    for (std::int32_t row = 0; row < *count; ++row)
        lines.readRow(9);
}
