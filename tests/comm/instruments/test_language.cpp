// Language texts: the lookup rules, the switch and its fallback, and the reload of every window.
#include <QDir>
#include <QWidget>
#include <memory>
#include <vector>

#include "comm/instruments/shared_language_muck.h"
#include "common/testhome.h"

namespace lang = shared_language_muck;

namespace {

class LanguageTest : public TestHome {
protected:
    void SetUp() override
    {
        // The base class goes first, because the folder is created below the home it sets up.
        TestHome::SetUp();
        QDir(home()).mkpath("language");
    }
    QString english() const { return path("language/english.txt"); }
};

TEST_F(LanguageTest, LookupRules)
{
    // Longer than the lookup buffer, so the cut to 499 characters can be seen.
    const QByteArray longValue(600, 'x');
    // [Sec] and [sec] count as one name. The key that stands only in the second section shows that
    // the two are not merged.
    writeFile(path("language/test.txt"),
              "; comment=no\r\n[Sec]\r\nempty=\r\nlong=" + longValue +
                  "\r\nquoted=\"Hello, world\"\r\ndup=first\r\ndup=second\r\nMixed=yes\r\n  spaced  =  a b  \r\n"
                  "[Other]\r\nok=&OK\r\n[sec]\r\nonlyHere=second section\r\n");
    ASSERT_TRUE(lang::change_language(path("language/test.txt")));
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"Sec", "empty", ""},                                                // present and empty: empty caption
        {"Sec", "absent", "DEFAULT"},   {"Sec", "long", QString(499, 'x')},  // the lookup buffer holds 499 characters
        {"SEC", "mIXED", "yes"},        {"Sec", "quoted", "Hello, world"},  {"Sec", "dup", "first"},
        {"Sec", "spaced", "a b"},       {"Nowhere", "ok", "DEFAULT"},       {"other", "OK", "&OK"},
        {"Sec", "onlyHere", "DEFAULT"},  // only the first of two sections of one name counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // No key has this default as its value, so an empty caption and a missing key stay
        // distinct.
        EXPECT_EQ(lang::get_language_text(c.section, c.key, "DEFAULT"), c.expected);
    }
}

TEST_F(LanguageTest, FilesReadAsUtf8ElseWindows1252)
{
    writeFile(path("language/a.txt"), "[S]\r\nk=K\xc3\xa4se\r\n");
    // A lone \xe4 before 's' is not valid UTF-8, so the whole file is read as Windows-1252. There
    // \x80 is the euro sign, which tells this code page apart from Latin-1.
    writeFile(path("language/b.txt"), "[S]\r\nk=K\xe4se \x80\r\n");
    ASSERT_TRUE(lang::change_language(path("language/a.txt")));
    EXPECT_EQ(lang::get_language_text("S", "k", ""), QString::fromUtf8("Käse"));
    ASSERT_TRUE(lang::change_language(path("language/b.txt")));
    EXPECT_EQ(lang::get_language_text("S", "k", ""), QString::fromUtf8("Käse €"));
}

TEST_F(LanguageTest, AnEditedFileCountsAtTheNextLookup)
{
    writeFile(path("language/a.txt"), "[S]\r\nk=one\r\n");
    ASSERT_TRUE(lang::change_language(path("language/a.txt")));
    EXPECT_EQ(lang::get_language_text("S", "k", ""), "one");
    // No switch follows this write, so the lookup itself has to notice the change. A text kept in
    // memory would still give "one".
    writeFile(path("language/a.txt"), "[S]\r\nk=three\r\n");
    EXPECT_EQ(lang::get_language_text("S", "k", ""), "three");
}

TEST_F(LanguageTest, SwitchFallsBackToEnglish)
{
    writeFile(english(), "[S]\r\nk=english\r\n");
    QDir(home()).mkdir("language/folder.txt");
    // A file that is gone, two folders, one of them named like a text file, and an empty path.
    const QString cases[] = {path("language/deleted.txt"), path("language"), path("language/folder.txt"), ""};
    for (const QString& bad : cases) {
        SCOPED_TRACE(bad.toStdString());
        // Each round first switches to another language that works, so "english" below can only
        // come from the fallback and not from the round before. The switch returns false although
        // the fallback succeeds.
        writeFile(path("language/other.txt"), "[S]\r\nk=other\r\n");
        ASSERT_TRUE(lang::change_language(path("language/other.txt")));
        EXPECT_FALSE(lang::change_language(bad));
        EXPECT_EQ(lang::languageFilePath(), english());
        EXPECT_EQ(lang::get_language_text("S", "k", "default"), "english");
    }
}

TEST_F(LanguageTest, MissingEnglishFileGivesTheBuiltInTexts)
{
    // Here the fallback file is missing too. The path still names it, and lookups return the
    // default that the caller passes in.
    EXPECT_FALSE(lang::change_language(path("language/none.txt")));
    EXPECT_EQ(lang::languageFilePath(), english());
    EXPECT_EQ(lang::get_language_text("General", "ok", "&OK"), "&OK");
}

TEST_F(LanguageTest, ShippedEnglishFileHoldsTheSharedButtons)
{
    installLanguageFiles();
    ASSERT_TRUE(lang::change_language(english()));
    const std::pair<const char*, const char*> cases[] = {
        {"ok", "&OK"},       {"cancel", "&Cancel"}, {"delete", "&Delete"},
        {"close", "&Close"}, {"cancel2", "CANCEL"}, {"ok2", "OK"},
    };
    for (const auto& [key, text] : cases) {
        SCOPED_TRACE(key);
        // The default differs from all expected texts, so a key that is absent from the file
        // cannot pass.
        EXPECT_EQ(lang::get_language_text("General", key, "missing"), text);
    }
}

TEST(CutAtNul, CutsBeforeTheFirstNul)
{
    QString text = QStringLiteral("ab");
    text += QChar(u'\0');
    text += QStringLiteral("cd");
    EXPECT_TRUE(lang::cut_at_nul(text));
    EXPECT_EQ(text, "ab");
    // The result tells whether something was cut, so a second call on the shortened text gives
    // false and changes nothing.
    EXPECT_FALSE(lang::cut_at_nul(text));
    EXPECT_EQ(text, "ab");
}

// A window that records when its texts were loaded.
class RecordingWindow : public QWidget, public lang::LanguageAware {
public:
    // Nothing is registered here: deriving from LanguageAware is enough to be reloaded, and
    // destroying the window ends it.
    RecordingWindow(std::vector<int>& log, int id) : log_(log), id_(id) {}
    void load_language() override
    {
        log_.push_back(id_);
        // Looks the text up during the reload, so the new file must already be in effect when
        // load_language is called.
        setWindowTitle(lang::get_language_text("S", "k", "default"));
    }

private:
    // Held by reference, so the log must outlive the windows; the test declares it before them.
    std::vector<int>& log_;
    int id_;
};

TEST_F(LanguageTest, SwitchReloadsLiveWindowsInCreationOrder)
{
    writeFile(english(), "[S]\r\nk=english\r\n");
    writeFile(path("language/other.txt"), "[S]\r\nk=other\r\n");
    std::vector<int> log;
    auto first = std::make_unique<RecordingWindow>(log, 1);
    auto second = std::make_unique<RecordingWindow>(log, 2);
    auto third = std::make_unique<RecordingWindow>(log, 3);
    third->show();  // shown or hidden, every live window is reloaded
    // A destroyed window must drop out of the reload, so 2 is absent from the log and the order of
    // the others is unchanged.
    second.reset();

    EXPECT_TRUE(lang::change_language(path("language/other.txt")));
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_EQ(first->windowTitle(), "other");
    EXPECT_EQ(third->windowTitle(), "other");

    log.clear();
    // A failed switch reloads the windows as well, once each, since the fallback to English
    // changes their texts too.
    EXPECT_FALSE(lang::change_language(path("language/gone.txt")));
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_EQ(first->windowTitle(), "english");
}

}  // namespace
