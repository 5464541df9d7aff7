// fuzz-libs: tlx_platform
// The profile engine on any bytes: no crash, a rewrite keeps every line, and a written value reads back while
// every other value stays as it was.
#include "platform/profile.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QString expectedRead(const QString& written)
{
    QString v = written;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is a file, optionally followed by "\x01" and a value to write.
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = all.lastIndexOf('\x01');
    const QByteArray fileBytes = cut < 0 ? all : all.left(cut);
    const QString value = cut < 0 ? QStringLiteral("v") : QString::fromLatin1(all.mid(cut + 1));

    const auto first = profile::ProfileText::fromBytes(fileBytes);
    const auto again = profile::ProfileText::fromBytes(first.toBytes());
    check(again.text() == first.text());

    const QStringList sections = first.sectionNames();
    const QString section = sections.isEmpty() ? QStringLiteral("New") : sections[int(size % sections.size())];
    const QStringList keys = first.keyNames(section);
    QString key = keys.isEmpty() ? QStringLiteral("Key") : keys[int(size % keys.size())];
    // Address the key in another letter case when that still names it (toUpper of "ß" is "SS").
    if (key.toUpper().compare(key, Qt::CaseInsensitive) == 0)
        key = key.toUpper();

    auto edited = first;
    edited.setValue(section, key, value);
    const auto reread = profile::ProfileText::fromBytes(edited.toBytes());
    bool found = false;
    check(reread.value(section, key, QStringLiteral("\x01"), &found) == expectedRead(value) && found);
    // The other values stay, as the index parsed once reads them, which answers as the text does. The first
    // sections' keys are enough, and keep a file of thousands of sections or keys from costing their number
    // times its size here.
    const profile::ProfileIndex before(first), after(reread);
    check(after.value(section, key, QStringLiteral("\x01")) == expectedRead(value));
    int scanned = 0;
    for (const QString& s : sections.mid(0, 16)) {
        for (const QString& k : first.keyNames(s)) {
            if (s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(key, Qt::CaseInsensitive) == 0)
                continue;
            check(after.value(s, k, {}) == before.value(s, k, {}));
            if (++scanned <= 16)
                check(before.value(s, k, {}) == first.value(s, k, {}));
        }
    }
    check(reread.sectionNames().mid(0, sections.size()) == sections);
    check(after.sectionNames() == reread.sectionNames());
    return 0;
}
