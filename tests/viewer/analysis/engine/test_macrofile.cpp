// Macro files: the value format both ways, the version check, names that must stay one file in the macro
// folder, writes that fail, and the listing.
#include "enginefixture.h"

#include "platform/atomicfile.h"
#include "viewer/analysis/engine/macrofile.h"
#include "viewer/eventdata/global.h"

#include <QDir>
#include <QFileInfo>

namespace {

using toolbox_::ChainEntries;
using toolbox_::ChainSet;

// Exercises readMacro, writeMacro and macroNames against real files below the fixture's home
// folder. Tests build chains from plain token lists, save them, and then check both the bytes on
// disk and the tokens read back, so an error made alike in writing and reading still shows. Files
// written by hand stand in for edited, foreign or older ones. Messages collected by the script and
// the status of a MacroWrite tell a refused name, a failed write and a rejected version apart.
class MacroFiles : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Sets the path without creating the folder. A test that places a file by hand has to call
        // mkpath first, while writeMacro and macroNames must cope with a folder that does not
        // exist.
        Global::macroDir = path(QStringLiteral("macro"));
    }
    void TearDown() override
    {
        // The injector outlives the test body, and the lambda set in one test captures a local by
        // reference. Clearing it here, which also happens after a failed ASSERT, keeps later
        // writes from calling into a dead stack frame.
        atomicfile::setFailureInjector({});
        EngineTest::TearDown();
    }
    QString macro(const QString& name) const { return path(QStringLiteral("macro/") + name); }

    static ChainSet chains(const QStringList& c0, const QStringList& c1 = {}, const QStringList& c2 = {},
                           const QStringList& c3 = {})
    {
        return chains(std::array<QStringList, 4>{c0, c1, c2, c3});
    }
    static ChainSet chains(const std::array<QStringList, 4>& tokens)
    {
        ChainSet set;
        // The text differs from the token on purpose: "2 10" is shown as "shown 2 10". A writer
        // that stored the text in place of the token would fail the byte comparisons.
        for (std::size_t c = 0; c < 4; ++c)
            for (const QString& token : tokens[c])
                set.chains[c].entries.push_back({QStringLiteral("shown ") + token, token});
        return set;
    }
    // Drops the texts and keeps the four-chain layout, so a loaded result compares directly with
    // the lists it was built from.
    static std::array<QStringList, 4> tokens(const std::array<ChainEntries, 4>& loaded)
    {
        std::array<QStringList, 4> out;
        for (std::size_t c = 0; c < 4; ++c)
            for (const auto& e : loaded[c])
                out[c] << e.token;
        return out;
    }
};

TEST_F(MacroFiles, WriteAndReadBack)
{
    // An empty chain sits between filled ones, so a chain stored under a neighbour's key would
    // show. "9 1" names no operator and must still survive the round trip.
    const std::array<QStringList, 4> set{QStringList{"0", "2 10"}, QStringList{}, QStringList{"3 5", "6 s 3"},
                                         QStringList{"6 d 3", "9 1"}};
    ASSERT_TRUE(toolbox_::writeMacro("Bridge A", chains(set)).ok());  // the folder is made on the way
    EXPECT_EQ(readFile(macro("Bridge A")),
              "[main]\r\nversion=1\r\n\r\n[op]\r\n0=0,2 10,\r\n1=\r\n2=3 5,6 s 3,\r\n3=6 d 3,9 1,\r\n");

    const std::array<ChainEntries, 4> loaded = toolbox_::readMacro("Bridge A");
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(tokens(loaded), set);
    // Loaded entries show the caption and the further fields, blank-separated; an element that names no
    // operator shows its own text.
    QStringList texts;
    for (const auto& chain : loaded)
        for (const auto& e : chain)
            texts << e.text;
    EXPECT_EQ(texts, (QStringList{"Integrate", "Low pass filter 10", "Hi pass filter 5", "Resultant s 3",
                                  "Resultant d 3", "9 1"}));

    // All chains empty: the keys are there, empty.
    ASSERT_TRUE(toolbox_::writeMacro("empty", ChainSet{}).ok());
    EXPECT_EQ(readFile(macro("empty")), "[main]\r\nversion=1\r\n\r\n[op]\r\n0=\r\n1=\r\n2=\r\n3=\r\n");
    EXPECT_EQ(tokens(toolbox_::readMacro("empty")), (std::array<QStringList, 4>{}));
}

TEST_F(MacroFiles, ValuesAsEditedByHand)
{
    QDir(home()).mkpath("macro");
    const struct {
        const char* value;
        QStringList tokens;
    } cases[] = {
        {"0,2 10", {"0", "2 10"}},  // no closing comma: the last token still counts
        {"0,,2 10,", {"0"}},        // an empty element ends the chain
        {",0,", {}},
        {"1, 2 10,", {"1", " 2 10"}},  // kept as written; a run refuses " 2 10"
        {"\"0,1,\"", {"0", "1"}},      // quotes around a value go, as in any ini file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Section and key differ in case from what writeMacro produces, and blanks surround the
        // equals sign, so the lookup has to tolerate both. Key 2 alone is written.
        writeFile(macro("edited"), QByteArray("[MAIN]\r\nVersion = 1\r\n[op]\r\n2=") + c.value + "\r\n");
        const std::array<QStringList, 4> t = tokens(toolbox_::readMacro("edited"));
        EXPECT_EQ(t[2], c.tokens);
        EXPECT_TRUE(t[0].isEmpty() && t[1].isEmpty() && t[3].isEmpty());  // missing keys: empty chains
    }

    // A long chain is read whole, its last token intact.
    QStringList many;
    // Tokens run from "2 100" to "2 499". Each takes five characters and a comma, so the value is
    // 2400 characters long, well past the 2000 checked below.
    for (int i = 0; i < 400; ++i)
        many << QStringLiteral("2 %1").arg(100 + i);
    ASSERT_TRUE(toolbox_::writeMacro("long", chains(many)).ok());
    EXPECT_GT(readFile(macro("long")).size(), 2000);
    EXPECT_EQ(tokens(toolbox_::readMacro("long"))[0], many);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(MacroFiles, VersionOtherThanOneLoadsNothing)
{
    QDir(home()).mkpath("macro");
    const struct {
        const char* name;
        QByteArray main;
    } cases[] = {
        {"version 2", "[main]\r\nversion=2\r\n"},
        {"no version key", "[main]\r\nother=1\r\n"},
        {"no main section", ""},
        {"not a number", "[main]\r\nversion=one\r\n"},
        {"missing file", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script->messages.clear();
        // Without this the "missing file" case would find the file left by the case before it.
        QFile::remove(macro("m"));
        // Null and empty differ here: "" is an empty but non-null array and still writes a file
        // with an [op] section, while {} is null and leaves no file at all.
        if (!c.main.isNull())
            writeFile(macro("m"), c.main + "[op]\r\n0=0,1,\r\n");
        // The file does hold tokens for chain 0, so an empty result shows that the version check
        // stopped the load.
        EXPECT_EQ(tokens(toolbox_::readMacro("m")), (std::array<QStringList, 4>{}));
        EXPECT_EQ(messageTexts(), QStringList{text("versionError")});
    }
}

TEST_F(MacroFiles, SavingAgainRewritesTheKeysAndKeepsTheRest)
{
    QDir(home()).mkpath("macro");
    writeFile(macro("m"), "; notes by hand\r\n[main]\r\nversion=1\r\nauthor=site office\r\n[op]\r\n0=1,\r\n3=7,\r\n");
    ASSERT_TRUE(toolbox_::writeMacro("m", chains({"0"}, {}, {"4"})).ok());
    // The second save replaces all four chains: key 2, filled with "4" by the first save, is
    // emptied again. Keys 0 and 3 keep their places from the hand-written file, and 1 and 2 stay
    // behind them where the first save added them.
    ASSERT_TRUE(toolbox_::writeMacro("m", chains({"5"}, {"2 3"})).ok());
    EXPECT_EQ(readFile(macro("m")),
              "; notes by hand\r\n[main]\r\nversion=1\r\nauthor=site office\r\n[op]\r\n0=5,\r\n3=\r\n1=2 3,\r\n2=\r\n");
    EXPECT_EQ(tokens(toolbox_::readMacro("m")),
              (std::array<QStringList, 4>{QStringList{"5"}, QStringList{"2 3"}, {}, {}}));
}

TEST_F(MacroFiles, NamesThatLeaveTheFolderAreRefused)
{
    // The subfolder exists, so writing "sub/inner" would succeed if the name were not refused
    // beforehand.
    QDir(home()).mkpath("macro/sub");
    const QString names[] = {"",
                             ".",
                             "..",
                             "../escaped",
                             "sub/inner",
                             "a\\b",
                             "/tmp/abs",
                             QString("nul") + QChar(0) + "x",
                             "..\\..\\escaped"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const toolbox_::MacroWrite result = toolbox_::writeMacro(name, chains({"0"}));
        EXPECT_EQ(result.status, toolbox_::MacroWrite::Status::refused);
        EXPECT_EQ(result.reason, text("badMacroName") + "\r\n\"" + name + "\"");
    }
    // A file that got out through "../escaped" would appear here as a further entry.
    EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"config", "language", "macro"}));
    EXPECT_EQ(QDir(macro({})).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"sub"});
    EXPECT_TRUE(QDir(macro("sub")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists("/tmp/abs"));
}

TEST_F(MacroFiles, FailedWritesSayWhyAndKeepTheOldFile)
{
    // The macro folder is a regular file.
    writeFile(path("macro"), "not a folder");
    // A regular file occupies the folder's path, so the folder cannot be made. This is a failed
    // write and not a refused name, since "m" itself is acceptable.
    toolbox_::MacroWrite result = toolbox_::writeMacro("m", chains({"0"}));
    EXPECT_EQ(result.status, toolbox_::MacroWrite::Status::failed);
    EXPECT_TRUE(result.reason.startsWith(text("macroNotWritten") + "\r\n")) << result.reason.toStdString();
    // The 2 stands for the line break after the message; anything beyond it is the cause, which
    // must not be empty.
    EXPECT_GT(result.reason.size(), text("macroNotWritten").size() + 2);
    QFile::remove(path("macro"));

    // The name is a folder; the write itself fails; either way the old file stays whole.
    QDir(home()).mkpath("macro/taken");
    const QByteArray old = "[main]\r\nversion=1\r\n[op]\r\n0=1,\r\n";
    writeFile(macro("m"), old);
    result = toolbox_::writeMacro("taken", chains({"0"}));
    EXPECT_EQ(result.status, toolbox_::MacroWrite::Status::failed);
    int writes = 0;
    // Returning true makes the write fail, and the counter records how often one is attempted.
    atomicfile::setFailureInjector([&](const QString&) {
        ++writes;
        return true;
    });
    result = toolbox_::writeMacro("m", chains({"0", "2 10"}, {"1"}, {"3 2"}, {"4"}));
    EXPECT_EQ(result.status, toolbox_::MacroWrite::Status::failed);
    EXPECT_TRUE(result.reason.startsWith(text("macroNotWritten") + "\r\n"));
    EXPECT_EQ(writes, 1);  // all five keys go in one write
    EXPECT_EQ(readFile(macro("m")), old);
    // Hidden files are included in the listing, so a temporary file left behind by the failed
    // write would be noticed even with a leading dot.
    EXPECT_EQ(QDir(macro({})).entryList(QDir::Files | QDir::Hidden), QStringList{"m"});
}

TEST_F(MacroFiles, ListingHoldsTheFilesSortedWithoutRegardToCase)
{
    EXPECT_TRUE(toolbox_::macroNames().isEmpty());  // no folder yet
    QDir(home()).mkpath("macro/a folder");
    for (const char* name : {"beta", "Alpha", "gamma 2", "Gamma 1", ".hidden"})
        writeFile(macro(name), "[main]\r\nversion=1\r\n");
    // A plain comparison by character code would put "Gamma 1" before "beta". The folder and the
    // dot file must both be absent.
    EXPECT_EQ(toolbox_::macroNames(), (QStringList{"Alpha", "beta", "Gamma 1", "gamma 2"}));
}

}  // namespace
