// The profile engine against the Windows profile rules the programs' ini and language files rely on.
#include "qtprint.h"
#include "platform/atomicfile.h"
#include "platform/profile.h"
#include "testhome.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

// Feeds ini texts to the profile code and compares the values read, or the whole text written,
// with what is expected. In memory, bytes become a ProfileText, which answers lookups itself,
// takes changes through setValue or setValues, and can be parsed into a ProfileIndex. On disk,
// readString, writeString and the remove calls work on a path, and a failed write must leave the
// file as it was. This sample serves both the lookup test and the one-pass write test, so a
// changed line here affects both.
const QByteArray kSample = "; settings written by hand\r\n"
                           "[General]\r\n"
                           "  Width  =  8600  \r\n"
                           "Title=\"  quoted  \"\r\n"
                           "Single='x'\r\n"
                           "Half=\"open\r\n"
                           "Empty=\r\n"
                           "Path=C:\\ProjectData\\a;b\r\n"
                           "width=second\r\n"
                           "\r\n"
                           "[ zeq ]\r\n"
                           "; a comment=not a key\r\n"
                           "caption=Event viewer\r\n"
                           "[general]\r\n"
                           "Extra=in duplicate\r\n"
                           "Width=9999\r\n";

// One lookup and its answer. Where found is false, expected must be the word "default", because
// that is the fallback the test passes in.
struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
    bool found;
};

class ProfileTest : public TestHome {};

TEST_F(ProfileTest, ReadsWithWindowsRules)
{
    // The text read line by line and the index parsed once answer alike.
    const auto text = profile::ProfileText::fromBytes(kSample);
    // Built from the ProfileText above, so both lookups start from the same decoded text and a
    // difference between them lies in the lookup.
    const profile::ProfileIndex index(text);
    const ReadCase cases[] = {
        {"General", "Width", "8600", true},        // trimmed
        {"GENERAL", "wIdTh", "8600", true},        // case-insensitive, first key wins
        {" general ", " width ", "8600", true},    // names trimmed
        {"General", "Title", "  quoted  ", true},  // quotes stripped, inner blanks kept
        {"General", "Single", "x", true},
        {"General", "Half", "\"open", true},                // unmatched quote kept
        {"General", "Empty", "", true},                     // empty value is found and empty
        {"General", "Path", "C:\\ProjectData\\a;b", true},  // backslashes and ';' inside a value kept
        {"General", "Extra", "default", false},             // only the first matching section counts
        {"zeq", "caption", "Event viewer", true},
        {"zeq", "; a comment", "default", false},  // comments are not keys
        {"zeq", "Width", "default", false},
        {"missing", "Width", "default", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // Starts as the opposite of the expected answer, so a lookup that leaves the flag
        // untouched fails in rows of either kind. It is turned round again before the index is
        // asked.
        bool found = !c.found;
        EXPECT_EQ(text.value(c.section, c.key, "default", &found), QString::fromUtf8(c.expected));
        EXPECT_EQ(found, c.found);
        found = !c.found;
        EXPECT_EQ(index.value(c.section, c.key, "default", &found), QString::fromUtf8(c.expected));
        EXPECT_EQ(found, c.found);
    }
    // "[ zeq ]" is listed without its blanks, and the later "[general]" is not listed again beside
    // "General".
    EXPECT_EQ(text.sectionNames(), QStringList({"General", "zeq"}));
    EXPECT_EQ(index.sectionNames(), text.sectionNames());
    // The repeated "width" is listed once, in its first spelling, and "Extra" is absent because it
    // stands in the second section of that name.
    EXPECT_EQ(text.keyNames("general"), QStringList({"Width", "Title", "Single", "Half", "Empty", "Path"}));
}

TEST_F(ProfileTest, LineEndsAndEncodings)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // A lone E4 byte is not valid UTF-8, so such a text is read as Windows-1252, where 80 is the
    // euro sign and B5 the micro sign. A byte-order mark does not prevent this: it is dropped, and
    // the text after it is still read as Windows-1252.
    const Case cases[] = {
        {"LF", "[a]\nk=v\n", "v"},
        {"CRLF without final break", "[a]\r\nk=v", "v"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[a]\r\nk=V\xC3\xA4lja\r\n", QString::fromUtf8("V\xC3\xA4lja")},
        {"Windows-1252", "[a]\r\nk=V\xE4lja \x80 \xB5m\r\n", QString::fromUtf8("V\xC3\xA4lja \xE2\x82\xAC \xC2\xB5m")},
        {"byte-order mark and a Windows-1252 byte", "\xEF\xBB\xBF[a]\r\nk=V\xE4lja\r\n",
         QString::fromUtf8("V\xC3\xA4lja")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profile::ProfileText::fromBytes(c.bytes).value("A", "K", "default"), c.expected);
    }
}

TEST_F(ProfileTest, MalformedInputReadsWithoutCrash)
{
    QByteArray big(100 * 1024, 'v');
    QByteArray binary;
    // The values 0 to 255 include a line feed, an equals sign and both brackets, yet the run must
    // neither start a section nor hide the key that follows it.
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList sections;
        const char* key;
        QString expected;
    };
    // "[broken" opens no section, so its k is lost and the k of [ok] is found. In the lone CR row,
    // "[ok]" and "k=5" share one line: the section is recognised, but what follows the bracket is
    // not read as a key, so the default comes back. The NUL row gives its length explicitly so
    // that the text does not end at the NUL.
    const Case cases[] = {
        {"no closing bracket", "[broken\r\nk=lost\r\n[ok]\r\nk=1\r\n", {"ok"}, "k", "1"},
        {"binary bytes", "[ok]\r\n" + binary + "\r\nk=2\r\n", {"ok"}, "k", "2"},
        {"100 KB value", "[ok]\r\nk=" + big + "\r\n", {"ok"}, "k", QString::fromLatin1(big)},
        {"duplicate sections", "[ok]\r\nk=first\r\n[OK]\r\nk=second\r\n", {"ok"}, "k", "first"},
        {"keys before any section", "k=orphan\r\n[ok]\r\nk=3\r\n", {"ok"}, "k", "3"},
        {"NUL bytes", QByteArray("[ok]\r\nk=a\0b\r\n", 12), {"ok"}, "k", QString::fromLatin1("a\0b", 3)},
        {"empty section name", "[]\r\nk=x\r\n[ok]\r\nk=4\r\n", {"ok"}, "k", "4"},
        {"lone CR is no line end", "[ok]\rk=5\r\n", {"ok"}, "k", "default"},
        {"only line feeds before the section", QByteArray(200'000, '\n') + "[ok]\nk=6\n", {"ok"}, "k", "6"},
        {"blank lines inside the section",
         "[ok]\r\n" + QByteArray("  \t \r\n").repeated(50'000) + "k=7\r\n",
         {"ok"},
         "k",
         "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same path, so an answer remembered from the row before would
        // show up as a failure here.
        const QString file = path("bad.ini");
        writeFile(file, c.bytes);
        EXPECT_EQ(profile::sectionNames(file), c.sections);
        EXPECT_EQ(profile::readString(file, "ok", c.key, "default"), c.expected);
        // A write into a malformed file keeps what it cannot parse and the value reads back.
        ASSERT_TRUE(profile::writeString(file, "ok", "new", "value"));
        EXPECT_EQ(profile::readString(file, "ok", "new", "default"), "value");
    }
}

TEST_F(ProfileTest, WriteKeepsEveryOtherLine)
{
    const QString file = path("zeqz.ini");
    // The file starts with bare line feeds. The first write turns them all into CRLF, which is why
    // the expected text differs from this one in every line end.
    writeFile(file, "; comment stays\n[General]\nWidth=1\n  ; indented comment\nHeight=2\n\n[Other]\nx=y\n");
    ASSERT_TRUE(profile::writeString(file, "general", "WIDTH", "8600"));    // replace, key keeps its spelling
    ASSERT_TRUE(profile::writeString(file, "General", "Left", "15"));       // add at the end of its section
    ASSERT_TRUE(profile::writeString(file, "New", "key", "a\r\nb\nc\rd"));  // new section; line breaks become blanks
    // "Left" goes above the blank line that closes [General], not below it, and the new section
    // gets a blank line before it. A CRLF inside a value becomes one blank, not two, so "a\r\nb"
    // is written as "a b".
    EXPECT_EQ(readFile(file),
              "; comment stays\r\n[General]\r\nWidth=8600\r\n  ; indented comment\r\nHeight=2\r\nLeft=15\r\n\r\n"
              "[Other]\r\nx=y\r\n\r\n[New]\r\nkey=a b c d\r\n");
    EXPECT_EQ(profile::readString(file, "new", "key", ""), "a b c d");
}

// Several values set in one pass land where setting them one by one puts them: replaced in the first section of
// their name, new keys at the end of their section above its blank lines, new sections at the end in the order
// first set, a key set twice with its last value.
TEST_F(ProfileTest, ValuesSetInOnePassLandAsOneByOne)
{
    using Settings = std::vector<profile::Setting>;
    // In the first row, n is set to 2 and later to 7: it keeps the place of its first setting,
    // ahead of o, but takes the last value. "K" in "a" finds the existing k and makes it 6, and m
    // joins [B] although it was set between two keys of [A]. C does not exist yet and is added at
    // the end after a blank line.
    const struct {
        const char* name;
        QByteArray file;
        Settings settings;
        const char* expected;  // the text, lines ended by a feed; empty: only compared with one by one
    } cases[] = {
        {"sections interleaved, a key twice, a new section", "[A]\r\nk=1\r\n\r\n  \r\n[B]\r\nx=1\r\n",
         Settings{{"A", "n", "2"}, {"b", "m", "3"}, {"A", "o", "4"}, {"C", "x", "5"}, {"a", "K", "6"}, {"A", "n", "7"}},
         "[A]\nk=6\nn=7\no=4\n\n  \n[B]\nx=1\nm=3\n\n[C]\nx=5\n"},
        {"the sample: duplicates, comments, blanks, quotes", kSample,
         Settings{{"general", "WIDTH", "1"},
                  {"GENERAL", "Extra", "2"},
                  {" zeq ", "caption", " spaced "},
                  {"New", "a", "x"},
                  {"zeq", "new", "y"},
                  {"New", "b", "z"},
                  {"General", "Title", "t"}},
         ""},
        {"an empty file", "", Settings{{"s", "k", "1"}, {"t", "k", "2"}, {"s", "j", "3"}},
         "[s]\nk=1\nj=3\n\n[t]\nk=2\n"},
        // A lone CR may stand inside a line of the file: a name holding one finds that line.
        {"line breaks in names and values", "[a b]\r\nk=1\r\nk\rx=old\r\n",
         Settings{{"a b", "k", "2"}, {"a b", "k\r\nx", "v\rw"}, {"A B", "k\rx", "new"}, {"n\new", "k", "3"}},
         "[a b]\nk=2\nk\rx=new\nk x=v w\n\n[n ew]\nk=3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto batch = profile::ProfileText::fromBytes(c.file);
        // Copied before the batch is applied, so both ways start from the same text.
        auto oneByOne = batch;
        batch.setValues(c.settings);
        for (const profile::Setting& s : c.settings)
            oneByOne.setValue(s.section, s.key, s.value);
        EXPECT_EQ(batch.text(), oneByOne.text());
        if (*c.expected) {
            EXPECT_EQ(batch.text(), QString::fromUtf8(c.expected));
        }
        const profile::ProfileIndex index(batch);
        for (const profile::Setting& s : c.settings) {
            // Names with a lone CR are still looked up: "k\rx" matched a line already in the file,
            // and that line keeps its CR.
            if (s.section.contains('\n') || s.key.contains('\n'))
                continue;  // such a name is written with a blank for its line break
            bool found = false;
            index.value(s.section, s.key, {}, &found);
            EXPECT_TRUE(found) << s.section.toStdString() << "/" << s.key.toStdString();
        }
    }
}

TEST_F(ProfileTest, WriteCreatesFileAndRemoves)
{
    const QString file = path("option.ini");
    // A file that does not exist reads like an empty one: the default comes back and no sections
    // are listed.
    EXPECT_EQ(profile::readString(file, "s", "k", "dflt"), "dflt");
    EXPECT_TRUE(profile::sectionNames(file).isEmpty());
    ASSERT_TRUE(profile::writeString(file, "s", "k", "v"));
    ASSERT_TRUE(profile::writeString(file, "s", "gone", "v"));
    ASSERT_TRUE(profile::writeString(file, "t", "k", "w"));
    EXPECT_TRUE(profile::hasKey(file, "S", "GONE"));
    ASSERT_TRUE(profile::removeKey(file, "s", "gone"));
    EXPECT_FALSE(profile::hasKey(file, "s", "gone"));
    ASSERT_TRUE(profile::removeSection(file, "T"));
    EXPECT_EQ(profile::sectionNames(file), QStringList({"s"}));
    // The blank line at the end was put there when [t] was added after [s]; removing the section
    // leaves it in place.
    EXPECT_EQ(readFile(file), "[s]\r\nk=v\r\n\r\n");
}

TEST_F(ProfileTest, EditsByOthersCountAtTheNextRead)
{
    const QString file = path("english.txt");
    writeFile(file, "[zeq]\nk=one\n");
    EXPECT_EQ(profile::readString(file, "zeq", "k", ""), "one");
    // Both texts have the same length and are written in quick succession, so a remembered copy
    // could not be told from the new file by its size.
    writeFile(file, "[zeq]\nk=two\n");
    EXPECT_EQ(profile::readString(file, "zeq", "k", ""), "two");
}

TEST_F(ProfileTest, WrittenTextIsUtf8AndSurvivesRewrite)
{
    const QString file = path("Instruments.ini");
    // Adding a key rewrites the whole file as UTF-8, so the untouched DataPath line changes too:
    // its single byte E4 becomes C3 A4, while the text it stands for stays the same.
    writeFile(file, "[1234]\r\nDataPath=/home/v\xE4st\r\n");  // Windows-1252 from the old program
    ASSERT_TRUE(profile::writeString(file, "1234", "Phone", "555"));
    EXPECT_EQ(readFile(file), "[1234]\r\nDataPath=/home/v\xC3\xA4st\r\nPhone=555\r\n");
    EXPECT_EQ(profile::readString(file, "1234", "DataPath", ""), QString::fromUtf8("/home/v\xC3\xA4st"));
}

TEST_F(ProfileTest, FailedWriteLeavesOldFileAndSaysWhy)
{
    const QByteArray old = "[s]\r\nk=old\r\n";
    QDir(home()).mkpath("folder.ini");
    // A regular file, used below as if it were a folder, so nothing can be created under it.
    writeFile(path("plainfile"), "x");
    writeFile(path("target.ini"), old);
    enum class How { AsGiven, Injected, DiskFull };
    struct Case {
        const char* name;
        QString file;
        How how;
    };
    const Case cases[] = {
        {"target is a folder", path("folder.ini"), How::AsGiven},
        {"folder is a regular file", path("plainfile/x.ini"), How::AsGiven},
        {"injected failure", path("target.ini"), How::Injected},
        {"disk refuses the data", path("target.ini"), How::DiskFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An injector that returns true makes the write fail; the other rows set an empty one, so
        // their failure comes from the file system.
        atomicfile::setFailureInjector(c.how == How::Injected
                                           ? atomicfile::FailureInjector([](const QString&) { return true; })
                                           : atomicfile::FailureInjector());
        QString error;
        {
            // The limit exists only in the disk-full row and ends with this block, before the
            // files are checked. The value of 65536 characters is far above the 4096 allowed.
            std::optional<FileSizeLimit> limit;
            if (c.how == How::DiskFull)
                limit.emplace(4096);
            EXPECT_FALSE(profile::writeString(c.file, "s", "k", QString(64 * 1024, QLatin1Char('n')), &error));
        }
        EXPECT_FALSE(error.isEmpty());
        // Cleared at once, because the injector is set for the whole process and would otherwise
        // make later writes fail.
        atomicfile::setFailureInjector({});
        // Checked after each row, including those aimed at another path.
        EXPECT_EQ(readFile(path("target.ini")), old);
    }
    // No temporary file may remain after a failure. Hidden files are listed too, so one with a
    // leading dot would show; folder.ini is missing here because only files are asked for.
    EXPECT_EQ(QDir(home()).entryList(QDir::Files | QDir::Hidden), QStringList({"plainfile", "target.ini"}));
}

}  // namespace
