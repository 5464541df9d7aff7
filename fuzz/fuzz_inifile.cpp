// Arbitrary bytes loaded as an ini file through clsIniFile, edited the way the instrument database edits it,
// written and read back: nothing may crash, and the file read back must give the same sections, keys and
// lines as the record that was written.
// fuzz-libs: tlx_comm_instruments
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "comm/instruments/clsinifile.h"
#include "platform/textcodec.h"
#include "platform/ui.h"

namespace {

// Installing the scripted backend in the constructor puts it in place before the first load, so
// messages from clsIniFile can be read back from the script. The shared pointer is kept here
// because each run clears and inspects the same message list.
struct Setup {
    QTemporaryDir dir;
    std::shared_ptr<ui::ScriptedBackend> script = std::make_shared<ui::ScriptedBackend>();
    Setup() { ui::setBackend(script); }
};

Setup& setup()
{
    // Built on the first input and kept for the whole process, so directory, script and file name
    // are shared by all runs.
    static Setup s;
    return s;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_inifile: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Setup& s = setup();
    // Messages left by an earlier input would make the load check below fail.
    s.script->messages.clear();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString file = s.dir.filePath(QStringLiteral("fuzz.ini"));
    {
        // The inner scope closes the file, and so flushes it, before LoadIniFile opens it by name.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(bytes);
    }

    clsIniFile ini;
    IniFileData d;
    d.FilePath = file;
    ini.LoadIniFile(d);
    check(s.script->messages.isEmpty(), "load reported an error");
    // Lines keeps an extra slot, since counting starts at 1: three lines give LineCount 3 and a
    // size of 4.
    check(d.LineCount + 1 == std::int32_t(d.Lines.size()), "line count after load");

    // Edits with the database's own keys and values taken from the input.
    const unsigned pick = size ? data[0] : 0;
    const QString value = textcodec::decodeText(bytes.right(40));
    for (std::int32_t k = 1; k <= d.SectionCount; ++k)
        for (const char* key : {"Datapath", "Position", "LeafFolder"})
            ini.ReadFrom(d, d.SectionNames[std::size_t(k)], QString::fromLatin1(key), QString());
    if (d.SectionCount > 0) {
        // Section numbers run from 1 to SectionCount: with three sections, a first byte of 7 picks
        // 1 + 7 % 3 = 2.
        const QString name = d.SectionNames[std::size_t(1 + pick % unsigned(d.SectionCount))];
        ini.WriteTo(d, name, QStringLiteral("Position"), value);
        QString copy = name;
        ini.DeleteKey(d, copy, QStringLiteral("LeafFolder"));
    }
    // Index 2 exists only from two sections on.
    if (d.SectionCount > 1 && (pick & 1)) {
        QString second = d.SectionNames[2];
        ini.DeleteSection(d, second);
    }
    QString added = textcodec::decodeText(bytes.left(12));
    ini.AddSection(d, added);
    ini.WriteTo(d, added, QStringLiteral("Datapath"), value);
    ini.WriteTo(d, QStringLiteral("Fuzz"), QStringLiteral("LeafFolder"), QStringLiteral("Yes"));
    // The spelling differs in case from the section just written; whether or not the delete finds
    // it, the record must stay consistent.
    if (pick & 2) {
        QString fuzz = QStringLiteral("fuzz");
        ini.DeleteSection(d, fuzz);
    }
    check(d.LineCount + 1 == std::int32_t(d.Lines.size()), "line count after edits");

    ini.WriteIniFile(d);
    check(s.script->messages.isEmpty(), "write reported an error");

    // A fresh record, so nothing from the edited one can hide a difference.
    IniFileData again;
    again.FilePath = file;
    ini.LoadIniFile(again);
    check(again.SectionCount == d.SectionCount, "section count");
    check(again.SectionNames == d.SectionNames, "section names");
    check(again.SectionStart == d.SectionStart, "section starts");
    check(again.SectionLineCount == d.SectionLineCount, "section line counts");
    check(again.LineCount == d.LineCount, "line count");
    // Edited values can carry outer blanks that do not survive loading, so the trimmed line is
    // expected.
    for (std::int32_t i = 1; i <= d.LineCount; ++i)
        check(again.Lines[std::size_t(i)] == clsIniFile::trimBlanks(d.Lines[std::size_t(i)]), "line text");
    return 0;
}
