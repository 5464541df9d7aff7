// The instrument database: order, lookups, removal, the file it keeps, and how it reports errors.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <functional>
#include <unistd.h>

#include "comm/instruments/errorhandler.h"
#include "comm/instruments/instruments.h"
#include "platform/atomicfile.h"
#include "common/testhome.h"

namespace {

// Gives one section exactly as the database writes it: three keys in a fixed order and no blank
// line after them. Callers put the separating "\r\n" between sections themselves, which lets the
// same helper build both input files and expected output.
QByteArray section(const char* serial, const char* path = "/data", const char* position = "", const char* leaf = "No")
{
    return QByteArray("[") + serial + "]\r\nDatapath=" + path + "\r\nPosition=" + position + "\r\nLeafFolder=" + leaf +
           "\r\n";
}

class InstrumentsTest : public TestHome {
protected:
    // The injector outlives the database object, so it is removed here before the base class
    // cleans up.
    void TearDown() override
    {
        atomicfile::setFailureInjector({});
        TestHome::TearDown();
    }
    QString iniPath() const { return path("Instruments.ini"); }
    // Replaces the file on disk and loads it. Tests that call this more than once on the same
    // database call Free first.
    void init(const QByteArray& text)
    {
        writeFile(iniPath(), text);
        db.Init();
    }
    // The list follows the database's own order, so its entry 0 is the instrument with index 1.
    QStringList serials() const
    {
        QStringList list;
        for (const auto& i : db.GetInstruments())
            list << i->SerialNumber();
        return list;
    }
    // Create only hands out an object; it is not in the database until Add is called. Some tests
    // rely on this to pass in an instrument that the database does not know.
    Instruments::InstrumentPtr make(const char* serial, const char* path = "/d", const char* position = "",
                                    const char* leaf = "No")
    {
        auto i = db.Create();
        i->setSerialNumber(serial);
        i->setDataPath(path);
        i->setPosition(position);
        i->setLeafFolder(leaf);
        return i;
    }
    // Counts the writes that reach the file layer; with `fail` they also fail.
    int* countWrites(bool fail = false)
    {
        // The injector and the fixture share the counter. The returned pointer therefore stays
        // valid after the injector is removed, until the next countWrites call or the end of the
        // test.
        auto count = std::make_shared<int>(0);
        atomicfile::setFailureInjector([count, fail](const QString&) {
            ++*count;
            return fail;
        });
        writeCounter_ = count;
        return count.get();
    }

    Instruments db;
    std::shared_ptr<int> writeCounter_;
};

// No path is given to Init; the database picks Instruments.ini in the home folder itself. An empty
// database has index 0 and a null current instrument.
TEST_F(InstrumentsTest, InitOnAMissingFileCreatesItEmpty)
{
    db.Init();
    EXPECT_EQ(db.Count(), 0);
    EXPECT_EQ(db.Current(), nullptr);
    EXPECT_EQ(db.IndexOfCurrent(), 0);
    EXPECT_EQ(db.filePath(), iniPath());
    ASSERT_TRUE(QFile::exists(iniPath()));
    EXPECT_TRUE(readFile(iniPath()).isEmpty());
}

TEST_F(InstrumentsTest, FileOrderIsKeptAndSavedAddsGoInTextOrder)
{
    // The serial numbers are deliberately out of order, and the text holds a comment, an unknown
    // key and a section without keys, so the later rewrite has something to drop or fill in.
    init("; my notes\r\n" + section("100", "/a", "Bridge", "Yes") + "Extra=1\r\n\r\n" + section("25") + "\r\n" +
         "[30]\r\n");
    EXPECT_EQ(serials(), (QStringList{"100", "25", "30"}));
    // Loading leaves the last instrument current.
    EXPECT_EQ(db.IndexOfCurrent(), 3);
    EXPECT_EQ(db.Current()->SerialNumber(), "30");
    EXPECT_EQ(db.ItemByIndex(1)->Position(), "Bridge");
    EXPECT_EQ(db.ItemByIndex(3)->DataPath(), "");  // a section without keys
    EXPECT_EQ(db.ItemByIndex(3)->LeafFolder(), "");

    // Comparing as text puts "200" after "100" and before "25", because '0' sorts before '5'. The
    // new instrument takes index 2 and becomes current, and the blanks around its path do not
    // reach the file.
    EXPECT_EQ(db.Add(make("200", " /b ", "Tower", "Yes"), "200", true), 2);  // "200" < "25" as text
    EXPECT_EQ(serials(), (QStringList{"100", "200", "25", "30"}));
    EXPECT_EQ(db.IndexOfCurrent(), 2);
    // The rewrite has the fixed layout: comments and unknown keys are gone, no blank line at the end.
    EXPECT_EQ(readFile(iniPath()), section("100", "/a", "Bridge", "Yes") + "\r\n" +
                                       section("200", "/b", "Tower", "Yes") + "\r\n" + section("25", "/data") + "\r\n" +
                                       "[30]\r\nDatapath=\r\nPosition=\r\nLeafFolder=\r\n");
    // As text "1" would sort first, so index 5 shows that no ordering takes place here.
    EXPECT_EQ(db.Add(make("1"), "", false), 5);  // without the save flag: appended
}

TEST_F(InstrumentsTest, LookupsBySerialNumber)
{
    init(section("100") + "\r\n" + section("25") + "\r\n" + section("30") + "\r\n" + section("0100"));
    struct Case {
        const char* serial;
        // -1 means that a valid number was not found; 0 means that the lookup itself failed.
        int index;
        const char* found;
        int reports;  // errors reported by the lookup
    } cases[] = {
        {"30", 3, "30", 0},     {"0030", 3, "30", 0},  // numbers compare as numbers
        {" 30 ", 3, "30", 0},   {"100", 1, "100", 0},  // exact text first ...
        {"0100", 4, "0100", 0},                        // ... so the numeric twin is not taken for it
        {"00100", 1, "100", 0}, {"999", -1, nullptr, 0},
        {"abc", 0, nullptr, 1},  // no number: the lookup fails and reports it
        {"", 0, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        const int before = ErrorHandler::reportCount();
        EXPECT_EQ(db.IndexOfSerialNo(c.serial), c.index);
        const auto item = db.ItemBySerialNo(c.serial);
        // A missing item is compared as an empty text, since QString treats null and empty as
        // equal.
        EXPECT_EQ(item ? item->SerialNumber() : QString(), c.found ? QString(c.found) : QString());
        // Both lookups above run for each row, so a serial that is not a number is reported twice.
        EXPECT_EQ(ErrorHandler::reportCount() - before, 2 * c.reports);
        if (c.reports) {
            EXPECT_EQ(ErrorHandler::lastReport().source, "Instruments.ItemBySerialNo");
        }
    }
    EXPECT_TRUE(script->messages.isEmpty());  // errors are reported quietly
}

TEST_F(InstrumentsTest, NumericTwinsNeverDropAnInstrument)
{
    init(section("0100", "/zero") + "\r\n" + section("100", "/plain"));
    // Both serials equal 100 as numbers, and "0100" comes first. The exact text must win, or the
    // wrong instrument would be moved.
    db.MoveSerialNoToIndex("100", 1);
    EXPECT_EQ(serials(), (QStringList{"100", "0100"}));
    EXPECT_EQ(db.Item("100")->DataPath(), "/plain");
    EXPECT_EQ(db.Item("0100")->DataPath(), "/zero");
    db.MoveSerialNoToIndex("0100", 5);  // beyond the count: to the end
    EXPECT_EQ(serials(), (QStringList{"100", "0100"}));
    db.MoveSerialNoToIndex("0100", 0);  // no such position: nothing moves, nothing is lost
    EXPECT_EQ(serials(), (QStringList{"100", "0100"}));
    // No serial has this text, so the search falls back to the number and takes the first match,
    // "100" at index 1. The move must keep that instrument under the key "100", not under the
    // spelling used to find it.
    db.MoveSerialNoToIndex("00100", 2);  // a third spelling finds "100" by number and moves it ...
    EXPECT_EQ(serials(), (QStringList{"0100", "100"}));
    for (const char* serial : {"100", "0100"}) {  // ... which keeps the key of its own serial number
        const auto item = db.Item(serial);
        ASSERT_NE(item, nullptr) << serial;
        EXPECT_EQ(item->SerialNumber(), serial);
    }

    // A separate object that merely has the same serial number. It becomes the current instrument
    // and its serial gives the index, but the list keeps its own entry: the file below still says
    // "/plain", not the "/d" of this object.
    auto plain = make("100");
    db.setCurrent(plain);
    EXPECT_EQ(db.IndexOfCurrent(), 2);
    EXPECT_EQ(db.Current(), plain);
    db.FileWrite();
    EXPECT_EQ(readFile(iniPath()), section("0100", "/zero") + "\r\n" + section("100", "/plain"));
}

TEST_F(InstrumentsTest, ARemovedSerialNumberCanBeAddedAgainOnce)
{
    init(section("1") + "\r\n" + section("2"));
    // Removal must release the key together with the list entry, otherwise the first Add below
    // would fail as a duplicate.
    db.RemoveBySerialNo("2");
    EXPECT_EQ(db.Add(make("2"), "2", true), 2);
    EXPECT_EQ(db.Add(make("2"), "2", true), 0);  // the key is taken again
    EXPECT_EQ(serials(), (QStringList{"1", "2"}));
}

TEST_F(InstrumentsTest, MoveKeepsTheCurrentInstrumentAndIndex)
{
    init(section("1") + "\r\n" + section("2") + "\r\n" + section("3"));
    db.MoveSerialNoToIndex("3", 1);
    EXPECT_EQ(serials(), (QStringList{"3", "1", "2"}));
    // The index stays at 3, which is now the place of "2", while the current instrument is still
    // "3". After a move the two need not name the same instrument.
    EXPECT_EQ(db.IndexOfCurrent(), 3);
    EXPECT_EQ(db.Current()->SerialNumber(), "3");
}

TEST_F(InstrumentsTest, RemoveKeepsTheCurrentIndex)
{
    struct Case {
        int count;
        int current;
        int remove;
        int index;
        const char* now;
    } cases[] = {
        {4, 3, 1, 3, "4"},  // the index stays and names the following instrument
        {3, 3, 1, 2, "3"},  // lowered to the count
        {3, 1, 1, 1, "2"},
        {1, 1, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Packs the row into one number for the failure message: count 4, current 3 and remove 1
        // show as 431.
        SCOPED_TRACE(c.count * 100 + c.current * 10 + c.remove);
        QByteArray text;
        // Serial numbers run from 1 in file order, so each serial equals its index before the
        // removal. The blank line goes between sections only.
        for (int i = 1; i <= c.count; ++i)
            text += section(QByteArray::number(i).constData()) + (i < c.count ? "\r\n" : "");
        db.Free();
        init(text);
        db.setIndexOfCurrent(c.current);
        db.Remove(c.remove);
        EXPECT_EQ(db.Count(), c.count - 1);
        EXPECT_EQ(db.IndexOfCurrent(), c.index);
        EXPECT_EQ(db.Current() ? db.Current()->SerialNumber() : QString(), c.now ? QString(c.now) : QString());
        // A second database reads the file afresh, which proves that the removal was saved and not
        // just made in memory.
        Instruments again;
        again.Init();
        EXPECT_EQ(again.Count(), c.count - 1);
        EXPECT_EQ(again.IndexOfSerialNo(QString::number(c.remove)), -1);
    }
}

TEST_F(InstrumentsTest, RemovingTheLastSectionLeavesTheBlankBeforeIt)
{
    // Removing edits the existing text instead of rewriting it, so the comment survives here,
    // while a saving Add would drop it. The comment stands below the header of "1" and therefore
    // goes with that section in the second step.
    init(section("1") + "; keep\r\n\r\n" + section("2"));
    db.RemoveBySerialNo("2");
    EXPECT_EQ(readFile(iniPath()), section("1") + "; keep\r\n\r\n");
    // After "2" is gone the index has dropped from 2 to 1, so this removes "1".
    db.RemoveCurrent();
    EXPECT_EQ(readFile(iniPath()), "");
}

TEST_F(InstrumentsTest, RemoveOutsideTheRangeWritesNothing)
{
    init(section("1") + "\r\n" + section("2"));
    // The injector lets writes through and only counts them. The pointer is read after the calls,
    // so it shows the final number.
    const int* writes = countWrites();
    for (int index : {0, -1, 3}) {
        db.Remove(index);
        EXPECT_EQ(db.Count(), 2);
    }
    db.RemoveBySerialNo("7");
    EXPECT_EQ(*writes, 0);
    EXPECT_EQ(serials(), (QStringList{"1", "2"}));
}

TEST_F(InstrumentsTest, LfOnlyFileKeepsItsInstrumentsThroughARewrite)
{
    init("[100]\nDatapath=/a\nPosition=\nLeafFolder=No\n\n[25]\nDatapath=/b\nPosition=\nLeafFolder=No\n");
    ASSERT_EQ(db.Count(), 2);
    // The saving Add rewrites the whole file, so a wrong split of the LF lines would lose
    // instruments here. "300" sorts after "25" as text and goes last.
    db.Add(make("300", "/c"), "300", true);
    EXPECT_EQ(readFile(iniPath()), section("100", "/a") + "\r\n" + section("25", "/b") + "\r\n" + section("300", "/c"));
}

TEST_F(InstrumentsTest, Windows1252FileIsReadAndRewrittenAsUtf8)
{
    // The literal is split after the escape because 'c' is a hexadecimal digit and would otherwise
    // be read as part of it.
    init("[7]\r\nDatapath=/data/M\xfcnchen\r\nPosition=Br\xfc"
         "cke\r\nLeafFolder=No\r\n");
    EXPECT_EQ(db.ItemByIndex(1)->DataPath(), QString::fromUtf8("/data/München"));
    db.FileWrite();
    EXPECT_EQ(readFile(iniPath()), section("7", "/data/M\xc3\xbcnchen",
                                           "Br\xc3\xbc"
                                           "cke"));
}

TEST_F(InstrumentsTest, FailedWriteLeavesTheFileByteIdentical)
{
    const QByteArray before = "; hand-made\r\n" + section("100") + "\r\n" + section("25");
    init(before);
    // From here on every save fails. Add, Remove and FileWrite each try to save once, which
    // accounts for the three messages below.
    countWrites(true);
    db.Add(make("300"), "300", true);
    db.Remove(1);
    db.FileWrite();
    EXPECT_EQ(readFile(iniPath()), before);
    ASSERT_EQ(script->messages.size(), 3);
    for (const ui::Message& m : script->messages) {
        EXPECT_EQ(m.title, ".Ini Error in Procedure 'WriteIniFile'");
        EXPECT_EQ(m.text, "Error 75 (Path/File access error) occurred while writing " + iniPath() + " to disk.");
        EXPECT_EQ(m.icon, ui::Icon::Critical);
    }
}

TEST_F(InstrumentsTest, ProgramFolderRefusingTheWriteLeavesTheFileByteIdentical)
{
    // Real failures of the file system. Root writes into read-only folders, so that case only counts for other
    // users; the file size limit stops everyone.
    struct Case {
        const char* name;
        bool stopsRoot;
        // Receives the writing calls as a function, so each row can set up its obstacle before
        // them and take it away afterwards.
        std::function<void(const std::function<void()>&)> failing;
    };
    const Case cases[] = {
        {"write stops at the file size limit", true,
         [](const std::function<void()>& write) {
             FileSizeLimit limit(16);
             write();
         }},
        {"read-only program folder", false,
         [&](const std::function<void()>& write) {
             // The database file lies directly in the home folder, so this is the folder that must
             // refuse new entries. The mode is restored after the calls so that later setup and
             // clean-up can write again.
             QFile::setPermissions(home(), QFile::ReadOwner | QFile::ExeOwner);
             write();
             QFile::setPermissions(home(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
    };
    const QByteArray before = "; hand-made\r\n" + section("100") + "\r\n" + section("25");
    for (const Case& c : cases) {
        if (geteuid() == 0 && !c.stopsRoot)
            continue;
        SCOPED_TRACE(c.name);
        script->messages.clear();
        // The row before left "25" and "300" in memory, so the database is emptied before the file
        // is loaded again.
        db.Free();
        init(before);
        c.failing([&] {
            db.Add(make("300"), "300", true);
            db.Remove(1);
        });
        EXPECT_EQ(readFile(iniPath()), before);
        // The full listing, hidden files included, shows that a failed save leaves no temporary
        // file behind.
        EXPECT_EQ(QDir(home()).entryList(QDir::Files | QDir::Hidden), QStringList{"Instruments.ini"});
        ASSERT_EQ(script->messages.size(), 2);
        for (const ui::Message& m : script->messages)
            EXPECT_EQ(m.title, ".Ini Error in Procedure 'WriteIniFile'");
        // Adding "300" gives 100, 25, 300, and removing index 1 leaves the last two. A failed save
        // does not undo the change in memory, so database and file differ from here on.
        EXPECT_EQ(serials(), (QStringList{"25", "300"}));  // the database in memory went on
    }
}

TEST_F(InstrumentsTest, ErrorsAreReportedQuietlyWithTheirSource)
{
    // Loading goes on after the duplicate: the third section is still read, which gives a count of
    // 2.
    init(section("100", "/first") + "\r\n" + section("100", "/second") + "\r\n" + section("25"));
    EXPECT_EQ(db.Count(), 2);  // the second section of 100 fails on the taken key
    EXPECT_EQ(db.Item("100")->DataPath(), "/first");
    EXPECT_EQ(ErrorHandler::lastReport().source, "Instruments.Add");
    EXPECT_EQ(ErrorHandler::lastReport().number, 457);

    struct Case {
        const char* name;
        std::function<void()> call;
        const char* source;
        int number;
    } cases[] = {
        {"unknown item", [&] { EXPECT_EQ(db.Item("999"), nullptr); }, "Instruments.Item", 5},
        {"duplicate add", [&] { EXPECT_EQ(db.Add(make("25"), "25", true), 0); }, "Instruments.Add", 457},
        {"unknown current", [&] { db.setCurrent(make("77")); }, "Instruments.LetCurrent", 40001},
        {"index below 1", [&] { db.setIndexOfCurrent(0); }, "Instruments.IndexOfCurrent", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a valid current instrument to start from. It comes before the count is
        // taken, so a report from this call would not be added to the row's own.
        db.setIndexOfCurrent(2);
        const int before = ErrorHandler::reportCount();
        c.call();
        EXPECT_EQ(ErrorHandler::reportCount(), before + 1);
        EXPECT_EQ(ErrorHandler::lastReport().source, c.source);
        EXPECT_EQ(ErrorHandler::lastReport().number, c.number);
    }
    // Looks at the report of the last row, so this and the null check below depend on the order of
    // the table.
    EXPECT_EQ(ErrorHandler::lastReport().description, "Subscript out of range");
    EXPECT_EQ(db.Current(), nullptr);
    EXPECT_EQ(serials(), (QStringList{"100", "25"}));
    EXPECT_TRUE(script->messages.isEmpty());  // no window opens for any of them
}

TEST_F(InstrumentsTest, UnknownCurrentLeavesNoCurrentAndTheOldIndex)
{
    init(section("1") + "\r\n" + section("2"));
    // A failed assignment clears the current instrument but leaves the index at 2, where loading
    // had put it.
    db.setCurrent(make("3"));
    EXPECT_EQ(db.Current(), nullptr);
    EXPECT_EQ(db.IndexOfCurrent(), 2);
    db.setIndexOfCurrent(9);  // lowered to the count
    EXPECT_EQ(db.IndexOfCurrent(), 2);
    EXPECT_EQ(db.Current()->SerialNumber(), "2");
}

TEST(ErrorHandlerTest, NoPendingErrorDoesNothing)
{
    ui::ScopedScript script;
    // The report count is shared by the whole process, so only the difference can be tested, not
    // the value.
    const int before = ErrorHandler::reportCount();
    ErrorHandler::CheckError("Instruments.Remove");
    EXPECT_EQ(ErrorHandler::reportCount(), before);
    EXPECT_TRUE(script->messages.isEmpty());
}

// The last folder is cut off only if it equals the serial number, the flag is exactly "Yes" and a
// parent path remains. A trailing slash is carried over: "/data/100/" gives "/data/" and
// "/data/100" gives "/data".
TEST(InstrumentTest, LessDataPath)
{
    struct Case {
        const char* serial;
        const char* path;
        const char* leaf;
        const char* expected;
    } cases[] = {
        {"100", "/data/100/", "Yes", "/data/"},
        {"100", "/data/100", "Yes", "/data"},
        {"ab", "/data/AB/", "Yes", "/data/"},        // the folder matches in any case
        {"100", "/data/100/", "yes", "/data/100/"},  // the flag does not
        {"100", "/data/100/", "No", "/data/100/"},
        {"100", "/data/200/", "Yes", "/data/200/"},
        {"100", "100", "Yes", "100"},
        {"100", "", "Yes", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.leaf);
        Instrument i;
        i.setSerialNumber(c.serial);
        i.setDataPath(c.path);
        i.setLeafFolder(c.leaf);
        EXPECT_EQ(i.LessDataPath(), c.expected);
    }
}

}  // namespace
