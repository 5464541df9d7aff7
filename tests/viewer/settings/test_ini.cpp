// The ini layer: current file and section, the sentinel prompt, the language lookup with English fallback,
// section listings and writes.
#include "viewer/settings/viewerfixture.h"

#include "common/opencounter.h"
#include "platform/atomicfile.h"
#include "platform/vberror.h"
#include "viewer/settings/ini.h"

#include <QFile>
#include <optional>
#include <stdexcept>

namespace {

// Exercises reading, language lookup, section listing, writing and the read and write passes of
// the ini functions. They share the current file and section names in ini::state(), and the tests
// check that calls given a file of their own leave those names as they were. The fixture sets up
// two small language files whose keys lie in one, the other or both, and makes the chosen one
// current. Prompts are answered by the script and collected in script->messages, so their number
// shows how often a lookup had to ask.
class IniTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        // The keys are spread so that each lookup case has its own: "onlyEnglish" is missing from
        // the chosen file, "notInEnglish" from this one, and "emptyHere" is present but empty in
        // the chosen file.
        writeLanguage("english.txt",
                      "[win]\r\nboth=English both\r\nonlyEnglish=English only\r\nemptyHere=English text\r\n"
                      "[other]\r\nk=English other\r\n");
        writeLanguage("chosen.txt", "[win]\r\nboth=Chosen both\r\nemptyHere=\r\nnotInEnglish=Chosen extra\r\n");
        ini::setLanguageFile("chosen.txt");
        // The path is taken from the state after setLanguageFile, which sets it; in the other
        // order the current read file would be that of the earlier language.
        ini::setIniReadFile(ini::state().languageFilePath);
        ini::setIniReadSection("win");
    }
};

TEST_F(IniTest, LanguageTextFallsBackKeyByKeyToEnglish)
{
    const struct {
        const char* key;
        const char* expected;
        int prompts;
    } cases[] = {
        {"both", "Chosen both", 0},
        {"emptyHere", "", 0},                     // an empty text in the chosen file is that file's text
        {"onlyEnglish", "English only", 0},       // missing in the chosen file only: English, no prompt
        {"notInEnglish", "Chosen extra", 1},      // missing in english.txt: prompt, then the chosen text
        {"nowhere", "error reading inifile", 2},  // after Yes, the sentinel itself (asked again for the chosen file)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied for each key, so that the prompt count belongs to this lookup alone.
        script->messages.clear();
        EXPECT_EQ(ini::languageText(c.key), QString::fromUtf8(c.expected));
        EXPECT_EQ(script->messages.size(), c.prompts);
        // The lookup visits english.txt as well as the chosen file, and must still leave the
        // current file and section as the fixture set them.
        EXPECT_EQ(ini::state().iniReadFile, ini::state().languageFilePath);
        EXPECT_EQ(ini::state().iniReadSection, "win");
    }
}

TEST_F(IniTest, PromptNamesEnglishFileSectionKeyAndDefault)
{
    ini::languageText("notInEnglish");
    ASSERT_EQ(script->messages.size(), 1);
    const ui::Message& m = script->messages.front();
    // The default value in the prompt is the error text itself: a language lookup passes it as its
    // default, so a missing key comes back as the text that raises the question. The file named is
    // english.txt, even though another language is chosen.
    EXPECT_EQ(m.text, "error reading inifile\r\nfile: " + ini::englishFilePath() +
                          "\r\nsection: win\r\nvariable: notInEnglish\r\ndefault value: error reading inifile\r\n\r\n"
                          "Continue anyway?");
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_TRUE(m.title.isEmpty());
}

TEST_F(IniTest, NoToThePromptEndsTheProgram)
{
    // Answering No makes the prompt throw ui::Terminated. FAIL returns from the test, so the
    // checks after the catch are reached only when the exception came.
    script->answers = {ui::Answer::No};
    try {
        ini::languageText("notInEnglish");
        FAIL() << "the program went on";
    } catch (const ui::Terminated&) {
    }
    // Even when the program ends inside a call, the current names are back.
    EXPECT_EQ(ini::state().iniReadFile, ini::state().languageFilePath);
    EXPECT_EQ(ini::state().iniReadSection, "win");
}

TEST_F(IniTest, MissingEnglishFileMakesEveryLookupAsk)
{
    // Without english.txt even a key that the chosen file holds raises the question, once, and
    // then still gives the chosen text.
    QFile::remove(path("language/english.txt"));
    EXPECT_EQ(ini::languageText("both"), "Chosen both");
    EXPECT_EQ(script->messages.size(), 1);
}

TEST_F(IniTest, SentinelInAnySettingsFileAsks)
{
    // The key exists, but its value equals the error text apart from the case of the letters. That
    // is enough to ask, and after Yes the stored value is returned rather than the default 9000.
    writeFile(path("zeqz.ini"), "[general]\r\nsizeWidth=ERROR READING INIFILE\r\n");
    EXPECT_EQ(ini::iniReadFrom(path("zeqz.ini"), "general", "sizeWidth", "9000"), "ERROR READING INIFILE");
    ASSERT_EQ(script->messages.size(), 1);
    EXPECT_TRUE(script->messages.front().text.contains(
        "file: " + path("zeqz.ini") + "\r\nsection: general\r\nvariable: sizeWidth\r\ndefault value: 9000"));
    EXPECT_EQ(ini::state().iniReadFile, ini::state().languageFilePath);
}

TEST_F(IniTest, ReadsDefaultsCutsLongValuesAndRestoresNames)
{
    // A value of 1200 characters comes back cut to 999. A missing key, section or file each gives
    // the default, and none of these reads asks anything.
    writeFile(path("a.ini"), "[s]\r\nlong=" + QByteArray(1200, 'v') + "\r\n");
    EXPECT_EQ(ini::iniReadFrom(path("a.ini"), "s", "long", "").size(), 999);
    EXPECT_EQ(ini::iniReadFrom(path("a.ini"), "s", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini::iniReadFrom(path("a.ini"), "nosection", "long", "dflt"), "dflt");
    EXPECT_EQ(ini::iniReadFrom(path("none.ini"), "s", "long", "dflt"), "dflt");
    // Also when the given file is the current one, the names come back as they were.
    ini::setIniReadFile(path("a.ini"));
    // The section "x" is used by neither read below, so a name left behind by one of them would
    // show.
    ini::setIniReadSection("x");
    ini::iniReadFrom(path("a.ini"), "s", "long", "");
    ini::languageTextFrom(path("a.ini"), "win", "both");
    EXPECT_EQ(ini::state().iniReadFile, path("a.ini"));
    EXPECT_EQ(ini::state().iniReadSection, "x");
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST_F(IniTest, SectionListingWalksInFileOrderAndEndsAtEmptyElement)
{
    // The last three sections hold no keys and must be listed all the same.
    writeFile(path("p.ini"), "[general]\r\nx=1\r\n[DIN]\r\n[US]\r\n[CH]\r\n");
    ini::setIniReadFile(path("p.ini"));
    QString list = ini::iniSectionNames();
    QStringList names;
    QString element;
    // Each call takes the first name off the list and puts it in element. The empty element at the
    // end makes it return false, which ends the loop and leaves element empty.
    while (ini::popNullToken(list, element))
        names << element;
    EXPECT_EQ(names, QStringList({"general", "DIN", "US", "CH"}));
    EXPECT_TRUE(element.isEmpty());

    // A missing file is no error here: the first pop simply reports the end of the list.
    ini::setIniReadFile(path("missing.ini"));
    list = ini::iniSectionNames();
    EXPECT_FALSE(ini::popNullToken(list, element));
    EXPECT_TRUE(element.isEmpty());
}

TEST_F(IniTest, SectionListingKeepsNamesBeyondTheOldBuffer)
{
    QByteArray text;
    // The names are 17 to 19 characters long, 2170 in all, so with one separator each the list
    // comes to 2290 characters. It must arrive without being cut.
    for (int i = 0; i < 120; ++i)
        text += "[standard number " + QByteArray::number(i) + "]\r\n";
    writeFile(path("p.ini"), text);
    ini::setIniReadFile(path("p.ini"));
    QString list = ini::iniSectionNames();
    QString element;
    int count = 0;
    while (ini::popNullToken(list, element))
        ++count;
    EXPECT_EQ(count, 120);
}

TEST_F(IniTest, PopWithoutNulFailsAndChangesNothing)
{
    QString list = "abc";
    QString element = "keep";
    // A list without any NUL is an error, unlike an empty element, which is the normal end. The
    // check comes before either argument is touched, so the caller still has both values.
    EXPECT_THROW(ini::popNullToken(list, element), vb::Error);
    EXPECT_EQ(list, "abc");
    EXPECT_EQ(element, "keep");
}

TEST_F(IniTest, WritesTextNumbersBooleansAndNeverALineBreak)
{
    ini::setIniWriteFile(path("w.ini"));
    ini::setIniWriteSection("s");
    ini::iniWrite("flag", true);
    ini::iniWrite("off", false);
    ini::iniWrite("colour", 8454143);
    ini::iniWrite("scale", 0.125);
    ini::iniWrite("big", 100000.0);
    // The text holds both a bare line feed and a CR LF pair. Each becomes a single space; a break
    // written as it is would put the rest of the value on a line of its own.
    ini::iniWrite("text", QStringLiteral("first line\nsecond line\r\nthird"));
    // Writing to a named file must leave the current write file and section alone, and add nothing
    // to w.ini.
    ini::iniWriteTo(path("other.ini"), "t", "k", "v");
    EXPECT_EQ(ini::state().iniWriteFile, path("w.ini"));
    EXPECT_EQ(ini::state().iniWriteSection, "s");
    // Booleans are written as True and False, and 100000.0 comes out as plain digits without
    // exponent or decimals.
    EXPECT_EQ(fileLines(path("w.ini")), QStringList({"[s]", "flag=True", "off=False", "colour=8454143", "scale=0.125",
                                                     "big=100000", "text=first line second line third"}));
    EXPECT_EQ(ini::iniReadFrom(path("other.ini"), "t", "k", ""), "v");
}

// A read pass parses its file at the first read and answers every later read from it, the error text's
// question included; a write through the layer makes it parse again; after the pass each read opens the file.
TEST_F(IniTest, ReadPassParsesItsFileOnce)
{
    const QString file = path("s.ini");
    writeFile(file, "[a]\r\nk=1\r\nj=2\r\n[b]\r\nk=ERROR READING INIFILE\r\n");
    OpenCounter opened(file);
    // If the file cannot be watched, the counts below say nothing, so the test stops here.
    ASSERT_TRUE(opened.watching());
    // Left empty until the write inside the pass has replaced the file, and declared out here
    // because it is still read after the pass has ended.
    std::optional<OpenCounter> reopened;
    {
        const ini::ReadPass pass(file);
        ini::setIniReadFile(file);
        ini::setIniReadSection("a");
        EXPECT_EQ(ini::iniRead("k", ""), "1");
        EXPECT_EQ(ini::iniRead("j", ""), "2");
        EXPECT_EQ(ini::iniRead("missing", "d"), "d");
        EXPECT_EQ(ini::iniReadFrom(file, "b", "k", ""), "ERROR READING INIFILE");
        EXPECT_EQ(script->messages.size(), 1);  // the question, as without the pass
        QString list = ini::iniSectionNames(), element;
        ASSERT_TRUE(ini::popNullToken(list, element));
        EXPECT_EQ(element, "a");
        // Three reads from section "a", one from "b" and the section listing have together opened
        // the file once.
        EXPECT_EQ(opened.opens(), 1);

        ini::iniWriteTo(file, "a", "k", "3");  // a new file takes the old one's place
        reopened.emplace(file);
        EXPECT_EQ(ini::iniReadFrom(file, "a", "k", ""), "3");
        // "j" was not written, so its value shows that the parse after the write took in the whole
        // file.
        EXPECT_EQ(ini::iniReadFrom(file, "a", "j", ""), "2");
        EXPECT_EQ(reopened->opens(), 1);
    }
    ini::iniReadFrom(file, "a", "k", "");
    ini::iniReadFrom(file, "a", "j", "");
    EXPECT_EQ(reopened->opens(), 2);
}

// A write pass writes its file once, atomically, with what the writes one by one would have left; a read of the
// file meanwhile sees every value written before it; a pass left by an exception writes nothing.
TEST_F(IniTest, WritePassWritesItsFileOnce)
{
    // The comment line, the blank line and the existing values are there so that the comparison
    // covers how the rest of a file is kept, not just the new keys.
    const QByteArray before = "; kept\r\n[general]\r\nold=1\r\n\r\n[fft]\r\nx=1\r\n";
    writeFile(path("one by one.ini"), before);
    writeFile(path("pass.ini"), before);
    // The same sequence runs with and without a pass. It includes a new key, a new section, a
    // return to an earlier section and, at the end, a second write of "old" under a section name
    // in other letter case.
    const auto writes = [](const QString& file) {
        ini::setIniWriteFile(file);
        ini::setIniWriteSection("general");
        ini::iniWrite("old", 2);
        ini::iniWrite("new", QStringLiteral("a\nb"));
        ini::setIniWriteSection("fft");
        ini::iniWrite("x", true);
        ini::iniWriteTo(file, "added", "k", "v");
        ini::iniWrite("y", 0.5);
        ini::setIniWriteSection("GENERAL");
        ini::iniWrite("old", 3);
    };
    int atomicWrites = 0;
    // The injector serves as a counter: returning false lets the write go ahead. The comparison
    // adds 1 for pass.ini only, so the writes to the other file are not counted.
    atomicfile::setFailureInjector([&](const QString& file) {
        atomicWrites += file == path("pass.ini");
        return false;
    });
    writes(path("one by one.ini"));
    {
        const ini::WritePass pass(path("pass.ini"));
        writes(path("pass.ini"));
        EXPECT_EQ(atomicWrites, 0);
        // Read straight from disk, since a read through the ini functions would have to show the
        // values written so far.
        EXPECT_EQ(readFile(path("pass.ini")), before);
    }
    EXPECT_EQ(atomicWrites, 1);
    EXPECT_EQ(readFile(path("pass.ini")), readFile(path("one by one.ini")));

    {
        const ini::WritePass pass(path("pass.ini"));
        ini::iniWriteTo(path("pass.ini"), "general", "old", "4");
        EXPECT_EQ(ini::iniReadFrom(path("pass.ini"), "general", "old", ""), "4");
        ini::iniWriteTo(path("pass.ini"), "general", "old", "5");
    }
    // Two more than after the first pass: the read in the middle needs the value 4 written out,
    // and the value 5 follows when the pass ends.
    EXPECT_EQ(atomicWrites, 3);
    EXPECT_EQ(ini::iniReadFrom(path("pass.ini"), "general", "old", ""), "5");

    const QByteArray saved = readFile(path("pass.ini"));
    try {
        const ini::WritePass pass(path("pass.ini"));
        ini::iniWriteTo(path("pass.ini"), "general", "old", "6");
        // The exception leaves the block with "6" still pending. The count stays at 3 and the file
        // keeps its bytes.
        throw std::runtime_error("the save stops");
    } catch (const std::runtime_error&) {
    }
    // The injector refers to the local counter, so it is taken out before the test returns.
    atomicfile::setFailureInjector({});
    EXPECT_EQ(atomicWrites, 3);
    EXPECT_EQ(readFile(path("pass.ini")), saved);
}

}  // namespace
