/*
 * Stores an event's descriptive texts in two places: a fixed-size block inside the event file, and
 * an INI sidecar beside it. For the event file, the block is located through an offset in the
 * header, read, overlaid with the new texts and written back only if it changed. The sidecar holds
 * the same texts under named keys. In both, the free text is kept on one line, with tildes for
 * line breaks.
 */
#include "viewer/mainwindow/userinfo.h"

#include <QFile>
#include <array>
#include <cstring>

#include "platform/binaryfields.h"
#include "platform/textcodec.h"
#include "viewer/eventdata/eventfile.h"
#include "viewer/settings/ini.h"

namespace userinfo {

namespace {

constexpr qint64 blockOffsetPosition = eventlayout::userInfoOffset.offset;  // 32-bit little-endian
constexpr int blockSize = int(eventlayout::userInfoSize);
constexpr int textWidth = int(eventlayout::textFieldSize);
constexpr int freeWidth = int(eventlayout::freeText.size);

const QString crlf = QStringLiteral("\r\n");
const QString section = QStringLiteral("general");

}  // namespace

QString linesToTilde(const QString& text)
{
    QString out = text;
    // The pair goes first; otherwise one CR LF would become two tildes.
    out.replace(crlf, QStringLiteral("~"));
    out.replace(QLatin1Char('\n'), QLatin1Char('~'));
    out.replace(QLatin1Char('\r'), QLatin1Char('~'));
    return out;
}

// Every tilde becomes a line break, including one that was typed as a tilde.
QString tildeToLines(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('~'), crlf);
    return out;
}

// Returns at most width bytes, and fewer for a short text. With width 4, "ab" gives 3 bytes
// including the NUL, while "abcdef" gives "abcd" with no NUL.
QByteArray fieldBytes(const QString& text, int width)
{
    QByteArray bytes = textcodec::toCp1252(text);
    bytes.append('\0');
    return bytes.left(width);
}

QByteArray freeTextBytes(const QString& text)
{
    return fieldBytes(linesToTilde(text), freeWidth);
}

std::optional<vb::Error> writeEventFileBlock(const QString& eventFile, const Texts& texts)
{
    QFile file(eventFile);
    if (!file.exists())
        return vb::Error(vb::errFileNotFound);
    // ExistingOnly keeps the open from creating an empty file if the event file vanishes after the
    // exists check.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return vb::Error(vb::errPermissionDenied);
    const qint64 size = file.size();
    if (!file.seek(blockOffsetPosition))
        return vb::Error(vb::errInputPastEnd);
    const QByteArray field = file.read(4);
    const std::optional<std::int32_t> t =
        binaryfields::i32le(binaryfields::asBytes({field.constData(), std::size_t(field.size())}), 0);
    // A broken offset must not send the texts into the header, the samples' start or past the file's end.
    if (!t || *t < qint64(graph::tellurixHeaderSize) || qint64(*t) + blockSize > size)
        return vb::Error(vb::errInputPastEnd);
    // The old block is the starting point, so bytes that no text overwrites keep their values.
    QByteArray block(blockSize, '\0');
    if (!file.seek(*t) || file.read(block.data(), blockSize) != blockSize)
        return vb::Error(vb::errInputPastEnd);

    const QByteArray before = block;
    // The order is the file layout: element k lands at k * textWidth, and the free text follows
    // the seventh field.
    const std::array<QString, 7> fields{texts.client, texts.operation, texts.location,  texts.operator_,
                                        texts.notes,  texts.company,   texts.supplement};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const QByteArray bytes = fieldBytes(fields[k], textWidth);
        // Copies only the text and its NUL; what stood behind them in the field stays.
        std::memcpy(block.data() + textWidth * int(k), bytes.constData(), std::size_t(bytes.size()));
    }
    const QByteArray free = freeTextBytes(texts.free);
    std::memcpy(block.data() + textWidth * 7, free.constData(), std::size_t(free.size()));
    // Unchanged texts cause no write at all.
    if (block == before)
        return std::nullopt;
    // The read moved the position past the block, so seek back first. The flush brings out
    // buffered write errors while they can still be reported.
    if (!file.seek(*t) || file.write(block) != blockSize || !file.flush())
        return vb::Error(file.error() == QFileDevice::ResourceError ? vb::errDiskFull : vb::errDeviceIO);
    return std::nullopt;
}

QString sidecarPath(const QString& eventFile)
{
    return eventFile + QStringLiteral(".userinfo");
}

void writeSidecar(const QString& sidecar, const Texts& texts)
{
    const ini::WritePass pass(sidecar);
    // File and section must be set before the iniWrite calls, which name only key and value.
    ini::setIniWriteFile(sidecar);
    ini::setIniWriteSection(section);
    ini::iniWrite(QStringLiteral("client"), texts.client);
    ini::iniWrite(QStringLiteral("operation"), texts.operation);
    ini::iniWrite(QStringLiteral("location"), texts.location);
    ini::iniWrite(QStringLiteral("operator"), texts.operator_);
    ini::iniWrite(QStringLiteral("notes"), texts.notes);
    ini::iniWrite(QStringLiteral("company"), texts.company);
    ini::iniWrite(QStringLiteral("supplement"), texts.supplement);
    // An INI value is a single line, so line breaks are stored as tildes and readSidecar turns
    // them back.
    ini::iniWrite(QStringLiteral("free"), linesToTilde(texts.free));
}

Texts readSidecar(const QString& sidecar)
{
    const ini::ReadPass pass(sidecar);
    // The keys must match those in writeSidecar; the empty QString is the default passed for each.
    auto read = [&](const char* key) {
        return ini::iniReadFrom(sidecar, section, QString::fromLatin1(key), QString());
    };
    Texts t;
    t.client = read("client");
    t.operation = read("operation");
    t.location = read("location");
    t.operator_ = read("operator");
    t.notes = read("notes");
    t.company = read("company");
    t.supplement = read("supplement");
    t.free = tildeToLines(read("free"));
    return t;
}

}  // namespace userinfo
