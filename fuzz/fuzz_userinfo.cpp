// fuzz-libs: tlx_viewer_mainwindow tlx_viewer_eventdata
// fuzz-runs: 300
// fuzz-max-len: 16384
// The user information on any bytes. The input is the length n of a ".userinfo" file (two bytes, little-endian),
// those n bytes, and an event file: any byte may stand in either file. Sidecar texts
// written to a new file or over their own read back as the profile rules read every value (a line break as a
// blank, blanks at the ends and one pair of quotes around it dropped); the texts
// written into the event file's text block read back as the fields they were cut to, and no byte outside
// that block changes.
#include "platform/binaryfields.h"
#include "platform/textcodec.h"
#include "viewer/eventdata/eventfile.h"
#include "viewer/mainwindow/userinfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_userinfo: %s\n", what);
        std::abort();
    }
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A value as the profile rules read it back once written: a line break inside it becomes a blank.
QString asRead(const QString& written)
{
    QString v = written;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

userinfo::Texts asRead(const userinfo::Texts& t)
{
    return {asRead(t.client),     asRead(t.operation),
            asRead(t.location),   asRead(t.operator_),
            asRead(t.notes),      asRead(t.company),
            asRead(t.supplement), userinfo::tildeToLines(asRead(userinfo::linesToTilde(t.free)))};
}

void sidecarRoundTrip(const QString& sidecar, const QString& copy)
{
    const userinfo::Texts first = userinfo::readSidecar(sidecar);
    QFile::remove(copy);
    userinfo::writeSidecar(copy, first);
    check(userinfo::readSidecar(copy) == asRead(first), "sidecar texts read back otherwise than written");
    userinfo::writeSidecar(sidecar, first);
    check(userinfo::readSidecar(sidecar) == asRead(first), "sidecar texts written over their file read back otherwise");
}

void eventBlockRoundTrip(const QString& eventFile, const QByteArray& before, const userinfo::Texts& texts)
{
    if (userinfo::writeEventFileBlock(eventFile, texts))
        return;  // refused: checked below that nothing changed
    const QByteArray after = readFile(eventFile);
    check(after.size() == before.size(), "the event file changed its size");
    const auto header = binaryfields::asBytes(std::string_view(after.constData(), std::size_t(after.size())));
    const std::int64_t offset = *binaryfields::i32le(header, 162);
    check(after.left(offset) == before.left(offset) && after.mid(offset + qsizetype(graph::tellurixTextBlockSize)) ==
                                                           before.mid(offset + qsizetype(graph::tellurixTextBlockSize)),
          "bytes outside the text block changed");
    const auto* block = reinterpret_cast<const std::uint8_t*>(after.constData()) + offset;
    const graph::UserInfoTexts read = graph::parseUserInfo(
        std::span<const std::uint8_t, graph::tellurixTextBlockSize>(block, graph::tellurixTextBlockSize));
    const QString fields[7] = {texts.client, texts.operation, texts.location,  texts.operator_,
                               texts.notes,  texts.company,   texts.supplement};
    for (int k = 0; k < 7; ++k) {
        const QByteArray stored = userinfo::fieldBytes(fields[k], 30);
        check(read[std::size_t(k)] == stored.left(stored.indexOf('\0') < 0 ? stored.size() : stored.indexOf('\0')),
              "a text field reads back other than written");
    }
    QByteArray free = userinfo::freeTextBytes(texts.free);
    if (free.contains('\0'))
        free.truncate(free.indexOf('\0'));
    check(read[graph::infoFree] == free.replace('~', "\r\n"), "the free text reads back other than written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString eventFile = folder.filePath(QStringLiteral("fuzz.tellurix"));
    static const QString sidecar = userinfo::sidecarPath(eventFile);
    static const QString copy = folder.filePath(QStringLiteral("copy.userinfo"));

    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype sidecarSize = size < 2 ? 0 : std::min(qsizetype(data[0] | data[1] << 8), all.size() - 2);
    const QByteArray sidecarBytes = all.mid(2, sidecarSize);
    const QByteArray eventBytes = all.mid(2 + sidecarSize);

    if (!writeFile(sidecar, sidecarBytes) || !writeFile(eventFile, eventBytes))
        return 0;
    sidecarRoundTrip(sidecar, copy);

    // The texts for the event file: the sidecar's, so odd characters and long texts come from the input.
    const userinfo::Texts texts = userinfo::readSidecar(sidecar);
    eventBlockRoundTrip(eventFile, eventBytes, texts);
    if (userinfo::writeEventFileBlock(eventFile, texts))
        check(readFile(eventFile) == eventBytes, "a refused text block changed the file");
    return 0;
}
