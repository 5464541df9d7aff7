// clsIniFile: text in, operations, exact text out; reads; load and write failures.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <unistd.h>

#include "comm/instruments/clsinifile.h"
#include "platform/atomicfile.h"
#include "common/testhome.h"

namespace {

using Ops = std::function<void(clsIniFile&, IniFileData&)>;

// Each row goes through one round trip: `in` is written to disk and loaded, `ops` edits the loaded
// record, and the saved file must equal `out` byte for byte.
struct EditCase {
    const char* name;
    QByteArray in;
    Ops ops;
    QByteArray out;
};

void write(clsIniFile& ini, IniFileData& d, const char* section, const char* key, const char* value)
{
    ini.WriteTo(d, QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value));
}

void addSection(clsIniFile& ini, IniFileData& d, const char* name)
{
    QString s = QString::fromUtf8(name);
    ini.AddSection(d, s);
}

void deleteSection(clsIniFile& ini, IniFileData& d, const char* name)
{
    QString s = QString::fromUtf8(name);
    ini.DeleteSection(d, s);
}

void deleteKey(clsIniFile& ini, IniFileData& d, const char* section, const char* key)
{
    QString s = QString::fromUtf8(section);
    ini.DeleteKey(d, s, QString::fromUtf8(key));
}

void buildThree(clsIniFile& ini, IniFileData& d)
{
    ini.Clear(d);
    for (const char* s : {"S1", "S2", "S3"}) {
        addSection(ini, d, s);
        write(ini, d, s, "a", "1");
        write(ini, d, s, "b", "2");
        write(ini, d, s, "c", "3");
    }
}

// The blank line belongs to [A], and [B] is a header with nothing under it. The table uses this
// text to tell apart a key placed before a separator and a key placed directly under a header.
const QByteArray kAB = "[A]\r\nk=1\r\n\r\n[B]\r\n";

// Rows with an empty operation check what loading and saving alone do to a text: line ends become
// CR LF, outer blanks go and the encoding becomes UTF-8. Rows with an empty input mostly build
// their record in memory after Clear.
const EditCase kEditCases[] = {
    {"new key goes above the blank separator", kAB, [](auto& ini, auto& d) { write(ini, d, "A", "n", "2"); },
     "[A]\r\nk=1\r\nn=2\r\n\r\n[B]\r\n"},
    {"new key in an empty last section", kAB, [](auto& ini, auto& d) { write(ini, d, "B", "n", "2"); },
     "[A]\r\nk=1\r\n\r\n[B]\r\nn=2\r\n"},
    {"comments and lines before the first section survive", "; head\r\n  pre  \r\n[A]\r\n; note\r\nk=1\r\n",
     [](auto& ini, auto& d) { write(ini, d, "A", "k", "2"); }, "; head\r\npre\r\n[A]\r\n; note\r\nk=2\r\n"},
    {"key found in any case, written in the caller's case", "[A]\r\nKEY=1\r\n",
     [](auto& ini, auto& d) { write(ini, d, "a", "Key", "2"); }, "[A]\r\nKey=2\r\n"},
    {"blank before '=' is part of the key", "[A]\r\nk =1\r\n", [](auto& ini, auto& d) { write(ini, d, "A", "k", "2"); },
     "[A]\r\nk =1\r\nk=2\r\n"},
    {"value stored without surrounding blanks", "[A]\r\n",
     [](auto& ini, auto& d) { write(ini, d, "A", "k", "  v w  "); }, "[A]\r\nk=v w\r\n"},
    {"missing section gets a separator, header and key", "[A]\r\nk=1\r\n",
     [](auto& ini, auto& d) { write(ini, d, " B ", "x", "y"); }, "[A]\r\nk=1\r\n\r\n[B]\r\nx=y\r\n"},
    {"no second separator after a blank last line", "[A]\r\nk=1\r\n\r\n",
     [](auto& ini, auto& d) { write(ini, d, "[B", "x", "y"); }, "[A]\r\nk=1\r\n\r\n[B]\r\nx=y\r\n"},
    {"built record: no trailing blank line", "",
     [](auto& ini, auto& d) {
         // Clear must leave FilePath in place, because the loop that runs the table saves the
         // record and then reads t.ini back.
         ini.Clear(d);
         for (const char* s : {"S1", "S2"}) {
             addSection(ini, d, s);
             write(ini, d, s, "a", "1");
             write(ini, d, s, "b", "2");
             write(ini, d, s, "c", "3");
         }
     },
     "[S1]\r\na=1\r\nb=2\r\nc=3\r\n\r\n[S2]\r\na=1\r\nb=2\r\nc=3\r\n"},
    {"deleting the first of three sections", "",
     [](auto& ini, auto& d) {
         buildThree(ini, d);
         deleteSection(ini, d, "S1");
         write(ini, d, "S3", "d", "4");  // later sections' starts moved with the lines
     },
     "[S2]\r\na=1\r\nb=2\r\nc=3\r\n\r\n[S3]\r\na=1\r\nb=2\r\nc=3\r\nd=4\r\n"},
    {"deleting the middle section", "",
     [](auto& ini, auto& d) {
         // The lower-case name has to find [S2]. The lines removed include the blank after S2, so
         // exactly one separator is left between S1 and S3.
         buildThree(ini, d);
         deleteSection(ini, d, "s2");
         write(ini, d, "S3", "d", "4");
     },
     "[S1]\r\na=1\r\nb=2\r\nc=3\r\n\r\n[S3]\r\na=1\r\nb=2\r\nc=3\r\nd=4\r\n"},
    {"deleting the last section keeps the blank before it", "[S1]\r\na=1\r\n\r\n[S2]\r\nb=2\r\n",
     [](auto& ini, auto& d) { deleteSection(ini, d, "S2"); }, "[S1]\r\na=1\r\n\r\n"},
    {"deleting a section uncovers a later one of its name", "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\n",
     [](auto& ini, auto& d) {
         deleteSection(ini, d, "A");
         write(ini, d, "A", "k", "3");
     },
     "[B]\r\n[a]\r\nk=3\r\n"},
    {"deleting the only section drops the comments above it", "; c\r\n[A]\r\nk=1\r\n",
     [](auto& ini, auto& d) { deleteSection(ini, d, "A"); }, ""},
    {"deleting a missing section or key changes nothing", kAB,
     [](auto& ini, auto& d) {
         // Three different misses: no such section, no such key in a section that exists, and a
         // key in a section that does not. Unlike WriteTo, a delete must not create the section it
         // fails to find.
         deleteSection(ini, d, "C");
         deleteKey(ini, d, "A", "zz");
         deleteKey(ini, d, "C", "k");
     },
     kAB},
    {"deleting a key moves later sections up", "[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nx=1\r\n",
     [](auto& ini, auto& d) {
         deleteKey(ini, d, "A", "K");
         write(ini, d, "B", "y", "2");
     },
     "[A]\r\nj=2\r\n\r\n[B]\r\nx=1\r\ny=2\r\n"},
    {"a header with blanks around it is a header", "  [A]  \r\nk=1\r\n",
     [](auto& ini, auto& d) { write(ini, d, "A", "k", "2"); }, "[A]\r\nk=2\r\n"},
    {"blanks inside the brackets make another section", "[A]\r\n",
     [](auto& ini, auto& d) { write(ini, d, "[ A]", "k", "1"); }, "[A]\r\n\r\n[ A]\r\nk=1\r\n"},
    {"LF-only line ends", "[A]\nk=1\n\n[B]\nx=1\n", [](auto& ini, auto& d) { write(ini, d, "B", "y", "2"); },
     "[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\ny=2\r\n"},
    {"CR-only and mixed line ends", "[A]\rk=1\n\r\n[B]\r\nx=1", [](auto&, auto&) {},
     "[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n"},
    {"tabs are not blanks", "[A]\r\n\tk=1 \r\n", [](auto&, auto&) {}, "[A]\r\n\tk=1\r\n"},
    {"Windows-1252 file is written back as UTF-8", "[A]\r\nDatapath=/data/M\xfcller\r\n", [](auto&, auto&) {},
     "[A]\r\nDatapath=/data/M\xc3\xbcller\r\n"},
    {"a line break in a value cannot forge a section", "[A]\r\n",
     [](auto& ini, auto& d) { write(ini, d, "A", "k", "x\r\n[B]\ny"); }, "[A]\r\nk=x [B] y\r\n"},
};

class IniFileTest : public TestHome {
protected:
    // The injector is set through a free function and is not part of the fixture, so it would
    // outlast the test. Without this reset, a later test could find its writes failing.
    void TearDown() override
    {
        atomicfile::setFailureInjector({});
        TestHome::TearDown();
    }
    // The bytes go through a real file, so decoding and line splitting are tested as well. The
    // returned record keeps its FilePath, which sends a later WriteIniFile back to the same t.ini.
    IniFileData load(const QByteArray& bytes)
    {
        writeFile(path("t.ini"), bytes);
        IniFileData d;
        d.FilePath = path("t.ini");
        ini.LoadIniFile(d);
        return d;
    }
    clsIniFile ini;
};

TEST_F(IniFileTest, EditsGiveExactText)
{
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        // Each round overwrites t.ini first, so no row sees what the row before it left behind.
        IniFileData d = load(c.in);
        c.ops(ini, d);
        ini.WriteIniFile(d);
        EXPECT_EQ(readFile(path("t.ini")), c.out);
        // Lines are counted from 1 and slot 0 is spare, so the list has one entry more than
        // LineCount. A record without lines still has one entry. Edits that insert or remove lines
        // must change both together.
        ASSERT_EQ(d.LineCount + 1, std::int32_t(d.Lines.size()));
    }
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(IniFileTest, SectionsOwnEveryLineUpToTheNextHeader)
{
    // Line numbers here are pre 1, [A] 2, k=1 3, the blank 4 and [B] 5. The line before the first
    // header counts in LineCount but belongs to no section.
    IniFileData d = load("pre\r\n[A]\r\nk=1\r\n\r\n[B]\r\n");
    ASSERT_EQ(d.SectionCount, 2);
    EXPECT_EQ(d.LineCount, 5);
    EXPECT_EQ(d.SectionNames[1], "[A]");
    EXPECT_EQ(d.SectionStart[1], 2);
    EXPECT_EQ(d.SectionLineCount[1], 2);  // the key line and the blank line
    EXPECT_EQ(d.SectionStart[2], 5);
    // The header is not part of the count, so a header on the last line owns nothing.
    EXPECT_EQ(d.SectionLineCount[2], 0);
}

TEST_F(IniFileTest, ReadFromRules)
{
    // The text mixes the awkward forms: blanks on either side of '=', an empty value, a second
    // '=', a comment shaped like a key, and a second section whose name differs only in case.
    IniFileData d = load("[A]\r\nk= v \r\nempty=\r\nK2=x=y\r\nk =z\r\n; c=d\r\n[B]\r\nk=b\r\n[a]\r\nk=second\r\n");
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"A", "k", " v"},    // the blank after '=' stays, the line's trailing blank went at load
        {"A", "empty", ""},  // present and empty: not the default
        {"A", "k2", "x=y"},  // the first '=' splits
        {"A", "k ", "z"},    // the key keeps its blank
        {"A", "missing", "DEF"}, {"C", "k", "DEF"},
        {"a", "K", " v"},  // first matching section wins
        {" B ", "k", "b"},       {"[B]", "k", "b"},
        {"A", "; c", "d"},  // a comment holding '=' is a key line like any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The default is a text that no key holds, so a missing key cannot be confused with one
        // that is present and empty.
        EXPECT_EQ(ini.ReadFrom(d, QString::fromUtf8(c.section), QString::fromUtf8(c.key), "DEF"), c.expected);
    }
}

// A bracket counts as present only when it is the very first or last character. "[A" therefore
// just gets its closing bracket, while " [A" starts with a blank, gets another opening bracket and
// ends as "[[A]".
TEST_F(IniFileTest, BracketSectionForms)
{
    const std::pair<QString, QString> cases[] = {
        {"A", "[A]"},   {"  A  ", "[A]"}, {"[A", "[A]"},    {"A]", "[A]"},
        {"[A]", "[A]"}, {"", "[]"},       {"[ A]", "[ A]"}, {" [A", "[[A]"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        QString name = in;
        // The function changes its argument in place, so it works on a copy of the table's text.
        clsIniFile::BracketSection(name);
        EXPECT_EQ(name, out);
    }
}

// AddSection does not look for an existing section of the same name. The second write finds the
// first header and replaces k=1 there, which leaves [a] empty. The record is never loaded, so this
// also shows that setting FilePath is enough to start one.
TEST_F(IniFileTest, AddSectionTwiceGivesTwoHeadersAndTheFirstWins)
{
    IniFileData d;
    d.FilePath = path("t.ini");
    addSection(ini, d, "A");
    write(ini, d, "A", "k", "1");
    addSection(ini, d, "a");
    write(ini, d, "A", "k", "2");
    ini.WriteIniFile(d);
    EXPECT_EQ(readFile(path("t.ini")), "[A]\r\nk=2\r\n\r\n[a]\r\n");
}

TEST_F(IniFileTest, LoadingAMissingFileCreatesItEmpty)
{
    IniFileData d;
    d.FilePath = path("new.ini");
    // Puts a section and a key into the record first, so that the zero counts below prove that
    // loading discards old content even when there is no file to read.
    write(ini, d, "old", "k", "v");
    ini.LoadIniFile(d);
    EXPECT_EQ(d.LineCount, 0);
    EXPECT_EQ(d.SectionCount, 0);
    EXPECT_EQ(d.FilePath, path("new.ini"));
    ASSERT_TRUE(QFileInfo(path("new.ini")).isFile());
    EXPECT_EQ(QFileInfo(path("new.ini")).size(), 0);
    EXPECT_TRUE(script->messages.isEmpty());
}

// A missing file in an existing folder is created, but a missing folder is an error. The first
// case puts a folder where a file is expected and gives 75; the second names a parent folder that
// does not exist and gives 76.
TEST_F(IniFileTest, LoadFailuresShowTheErrorBox)
{
    QDir(home()).mkdir("folder.ini");
    struct Case {
        QString file;
        QString expected;
    } cases[] = {
        {path("folder.ini"),
         "Error 75 (Path/File access error) occurred while reading " + path("folder.ini") + " from disk."},
        {path("nowhere/x.ini"),
         "Error 76 (Path not found) occurred while reading " + path("nowhere/x.ini") + " from disk."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        script->messages.clear();
        IniFileData d;
        d.FilePath = c.file;
        ini.LoadIniFile(d);
        // This must stop the test on failure, because the next lines index into the list.
        ASSERT_EQ(script->messages.size(), 1);
        EXPECT_EQ(script->messages[0].text, c.expected);
        EXPECT_EQ(script->messages[0].title, ".Ini Error in Procedure 'LoadIniFile'");
        EXPECT_EQ(script->messages[0].icon, ui::Icon::Critical);
        EXPECT_EQ(ini.lastError(), c.expected);
        EXPECT_EQ(d.LineCount, 0);
    }
}

TEST_F(IniFileTest, FailedWriteKeepsTheOldFileAndSaysSo)
{
    const QByteArray before = "; mine\r\n[A]\r\nk=1\r\n";
    IniFileData d = load(before);
    write(ini, d, "A", "k", "2");
    // Returning true makes the write fail. The injector is set after the record has been loaded
    // and edited, so the only operation it can affect is the save below.
    atomicfile::setFailureInjector([](const QString&) { return true; });
    ini.WriteIniFile(d);
    EXPECT_EQ(readFile(path("t.ini")), before);
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_EQ(script->messages[0].title, ".Ini Error in Procedure 'WriteIniFile'");
    EXPECT_EQ(script->messages[0].icon, ui::Icon::Critical);
    EXPECT_EQ(script->messages[0].text,
              QString("Error 75 (Path/File access error) occurred while writing " + path("t.ini") + " to disk."));
    // The filter matches part of a name, so a leftover temporary file with "t.ini" inside its name
    // would raise the count to 2.
    EXPECT_EQ(QDir(home()).entryList(QDir::Files | QDir::Hidden).filter("t.ini").size(), 1);  // no temp left
}

TEST_F(IniFileTest, WriteFailingOnDiskKeepsTheOldFile)
{
    // Real failures of the file system, not injected ones. Root writes into read-only folders, so that case
    // only counts for other users; the file size limit stops everyone.
    QDir(home()).mkdir("ro");
    const QString file = path("ro/t.ini");
    const QByteArray before = "[A]\r\nk=1\r\n";
    struct Case {
        const char* name;
        // True where the failure also hits the root user; rows with false are skipped when the
        // test runs as root.
        bool stopsRoot;
        std::function<void(clsIniFile&, IniFileData&)> failingWrite;
    };
    const Case cases[] = {
        {"write stops at the file size limit", true,
         [](clsIniFile& ini, IniFileData& d) {
             // The limit object lives only as long as this lambda. The next row has to write the
             // ten bytes of the old file again, which a limit of 8 would not allow.
             FileSizeLimit limit(8);
             ini.WriteIniFile(d);
         }},
        {"read-only folder", false,
         [&](clsIniFile& ini, IniFileData& d) {
             // The file itself stays writable; the mode stops new entries in the folder. The
             // execute right is kept so that the old file can still be reached and read.
             QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner);
             ini.WriteIniFile(d);
             // Write permission comes back at once, since the next setup and the clean-up need to
             // change the folder.
             QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
    };
    for (const Case& c : cases) {
        if (geteuid() == 0 && !c.stopsRoot)
            continue;
        SCOPED_TRACE(c.name);
        script->messages.clear();
        writeFile(file, before);
        IniFileData d;
        d.FilePath = file;
        ini.LoadIniFile(d);
        // Makes the new text clearly longer than the old file, so the save cannot fit under the
        // size limit.
        write(ini, d, "A", "k", "a value longer than the old file");
        c.failingWrite(ini, d);
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(QDir(path("ro")).entryList(QDir::Files | QDir::Hidden), QStringList{"t.ini"});  // no temp file
        ASSERT_EQ(script->messages.size(), 1);
        EXPECT_EQ(script->messages[0].title, ".Ini Error in Procedure 'WriteIniFile'");
        EXPECT_TRUE(script->messages[0].text.endsWith("occurred while writing " + file + " to disk."));
    }
}

TEST_F(IniFileTest, LeadingByteOrderMarksSurviveARewrite)
{
    // Only the file's own mark is dropped; further ones belong to the first line and must stay there.
    IniFileData d = load("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nk=1\r\n");
    ini.WriteIniFile(d);
    IniFileData again;
    again.FilePath = d.FilePath;
    ini.LoadIniFile(again);
    EXPECT_EQ(again.SectionCount, d.SectionCount);
    EXPECT_EQ(again.Lines, d.Lines);
}

}  // namespace
