// The program folder and the per-user settings store follow the environment the tests and installs set.
#include "qtprint.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/twips.h"
#include "testhome.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Checks where the program looks for its folders, that settings come back as they were stored, and
// how twips convert to pixels. The folder answers follow TELLURIX_HOME and TELLURIX_CONFIG_HOME,
// with a fallback once either is unset. Settings pass through set and sync of one store into an
// ini file, from which a second store reads them.
class PathsTest : public TestHome {};

TEST_F(PathsTest, ProgramFolderComesFromTheEnvironmentElseTheExecutable)
{
    EXPECT_EQ(paths::programFolder(), QDir::cleanPath(home()));
    EXPECT_EQ(paths::programFile("Instruments.ini"), QDir::cleanPath(home()) + "/Instruments.ini");
    EXPECT_EQ(paths::languageFolder(), QDir::cleanPath(home()) + "/language");
    EXPECT_EQ(paths::userConfigFolder(), QDir::cleanPath(path("config")));
    EXPECT_EQ(paths::defaultDataFolder(), QDir::homePath() + "/ProjectData");

    // The same call now gives another answer, so the folder must be worked out at each call and
    // not remembered from the first one.
    qunsetenv("TELLURIX_HOME");
    EXPECT_EQ(paths::programFolder(), QCoreApplication::applicationDirPath());
    qunsetenv("TELLURIX_CONFIG_HOME");
    EXPECT_TRUE(paths::userConfigFolder().endsWith("/Tellurix"));
}

TEST_F(PathsTest, SettingsStoreKeepsTextsAsWritten)
{
    // Blanks at the ends, quotes of ini syntax such as ';' and '=', backslashes, a comma and a
    // non-ASCII letter must not be trimmed, split or escaped visibly.
    const QStringList values = {
        "C:\\ProjectData\\x", "/home/user/Project Data",       "a, b", "  padded  ", "True", "", "semi;colon",
        "=equals=",           QString::fromUtf8("v\xC3\xA4st")};
    {
        SettingsStore store;
        EXPECT_EQ(store.fileName(), QDir::cleanPath(path("config")) + "/TlxPC2.ini");
        EXPECT_EQ(store.get("DataPath", "dflt"), "dflt");
        EXPECT_FALSE(store.contains("DataPath"));
        for (int i = 0; i < values.size(); ++i)
            store.set(QString("Key%1").arg(i), values[i]);
        EXPECT_TRUE(store.sync());
    }
    SettingsStore again;  // a fresh instance reads the file
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        EXPECT_TRUE(again.contains(QString("Key%1").arg(i)));
        EXPECT_EQ(again.get(QString("Key%1").arg(i), "dflt"), values[i]);
    }
    EXPECT_TRUE(readFile(path("config/TlxPC2.ini")).contains("[Settings]"));
}

TEST_F(PathsTest, SettingsStoreReportsAnUnwritableFile)
{
    QDir(home()).mkpath("config/TlxPC2.ini");  // a folder where the file should be
    SettingsStore store;
    store.set("Debug", "True");
    EXPECT_FALSE(store.sync());
}

TEST(Twips, FifteenPerPixel)
{
    // 8600 / 15 is 573.33 and the fraction is dropped; 40 * 15 is 600.
    static_assert(twips::toPixels(8600) == 573);
    static_assert(twips::fromPixels(40) == 600);
}

}  // namespace
