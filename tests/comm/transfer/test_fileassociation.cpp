// Registering the event file type: the registry store's keys and values after each operation, the desktop's
// MIME type and entry under temporary XDG folders, and a saved file that then opens in the registered program,
// from the saved-file list and through xdg-open.
#include "comm/transfer/eventformat/file_operations.h"
#include "comm/transfer/fileassociation.h"
#include "platform/qtprint.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "savedlistfixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <optional>

namespace {

constexpr registry::Handle HKCR = registry::HKEY_CLASSES_ROOT;
constexpr registry::Handle HKCU = registry::HKEY_CURRENT_USER;
const QString fileExts = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.tellurix";

// A string value of the store, nullopt when the key or the value is missing.
std::optional<QString> value(registry::Handle root, const QString& key, const QString& name = {})
{
    registry::Handle h = 0;
    if (registry::openKey(root, key, registry::KEY_READ, &h) != registry::Success)
        return std::nullopt;
    registry::Type type = registry::REG_NONE;
    QByteArray data;
    const long r = registry::queryValue(h, name, &type, &data);
    registry::closeKey(h);
    if (r != registry::Success || type != registry::REG_SZ || !data.endsWith('\0'))
        return std::nullopt;
    data.chop(1);
    return QString::fromUtf8(data);
}

bool keyExists(registry::Handle root, const QString& key)
{
    registry::Handle h = 0;
    const bool exists = registry::openKey(root, key, registry::KEY_READ, &h) == registry::Success;
    registry::closeKey(h);
    return exists;
}

QStringList subkeys(registry::Handle root, const QString& key)
{
    QStringList names;
    registry::Handle h = 0;
    if (registry::openKey(root, key, registry::KEY_READ, &h) != registry::Success)
        return names;
    QString name;
    for (std::uint32_t i = 0; registry::enumKey(h, i, &name) == registry::Success; ++i)
        names << name;
    registry::closeKey(h);
    return names;
}

// Runs a desktop tool to its end and returns what it printed, trimmed.
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

class FileAssociation : public SavedListHome {
protected:
    void SetUp() override
    {
        SavedListHome::SetUp();
        registry::setStorePath(path("registry.reg"));
        // The desktop's folders, and no desktop environment: xdg-utils take their generic way.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP"})
            savedEnvironment_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("XDG_DATA_HOME", path("xdg-data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", path("xdg-config").toLocal8Bit());
        qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    }
    void TearDown() override
    {
        for (const auto& e : savedEnvironment_)
            e.set ? qputenv(e.name, e.value) : qunsetenv(e.name);
        registry::setStorePath({});
        SavedListHome::TearDown();
    }

    // A program that writes the argument it was started with into a file, and the file.
    QString stubProgram(const QString& name)
    {
        const QString program = path(name);
        QDir().mkpath(QFileInfo(program).path());
        writeFile(program, ("#!/bin/sh\nprintf '%s' \"$1\" > '" + path("started-with") + "'\n").toUtf8());
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        return program;
    }
    // What the stub was started with, once it has written it; a loaded machine may take its time.
    QString startedWith()
    {
        for (int wait = 0; wait < 1200 && QFileInfo(path("started-with")).size() == 0; ++wait)
            QTest::qWait(100);
        const QByteArray text = readFile(path("started-with"));
        QFile::remove(path("started-with"));
        return QString::fromUtf8(text);
    }

    QString writeEvent(const QString& name)
    {
        EventHeader h = fixtures::sampleHeader(2);
        h.eventId = 12;
        const QString file = data.filePath(name);
        EXPECT_EQ(File_operations::writeEventFile(h, std::vector<std::int16_t>(8, 0), file), 1);
        return file;
    }

    static void requireDesktopTools()
    {
        for (const char* tool : {"xdg-mime", "xdg-open", "update-mime-database", "mimetype"})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty())
                << tool << " is missing: scripts/setup.sh installs it";
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> savedEnvironment_;
};

TEST_F(FileAssociation, SetRegistryValueAndCreateFileAssociationWriteTheClassAndItsCommand)
{
    EXPECT_TRUE(fileassociation::SetRegistryValue(HKCU, "Software\\Tellurix", "Station", "Mätplats µ 1"));
    EXPECT_EQ(value(HKCU, "Software\\Tellurix", "Station"), "Mätplats µ 1") << "stored to its last character";

    const struct {
        const char* extension;
        const char* command;
        bool result;
        const char* key;  // the extension's key as written, none when nothing may be written
        const char* className;
    } cases[] = {
        {" .tellurix  ", "/opt/tellurix/TellurixEvent \"%1\"", true, ".tellurix", "tellurix File"},
        {".dat", "", true, ".dat", "dat File"},  // an empty command is still written
        {"evt", "/opt/viewer %1", false, nullptr, nullptr},
        {"", "/opt/viewer %1", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const QByteArray storeBefore = readFile(path("registry.reg"));
        EXPECT_EQ(fileassociation::CreateFileAssociation(c.extension, c.command), c.result);
        if (!c.key) {
            EXPECT_EQ(readFile(path("registry.reg")), storeBefore) << "nothing written";
            continue;
        }
        EXPECT_EQ(value(HKCR, c.key), c.className);
        EXPECT_EQ(value(HKCR, QString(c.className) + "\\shell\\open\\command"), c.command);
    }
    EXPECT_FALSE(keyExists(HKCR, " .tellurix  "));

    // A store that cannot be written: both report it.
    writeFile(path("regular"), "a file, not a folder");
    registry::setStorePath(path("regular/registry.reg"));
    EXPECT_FALSE(fileassociation::SetRegistryValue(HKCR, ".evt", {}, "evt File"));
    EXPECT_FALSE(fileassociation::CreateFileAssociation(".evt", "/opt/viewer %1"));
}

TEST_F(FileAssociation, AssociateWritesTheClassIconCommandAndTheUsersChoiceInItsOrder)
{
    const QString program = "/opt/tellurix/Tellurix Event";
    const struct {
        const char* what;
        const char* before;  // the store's file before
        QStringList openWithValues;
        QStringList openWithSubkeys;
    } cases[] = {
        {"a fresh store", "", {"a"}, {}},
        // The user's older choice is deleted before the new one is written.
        {"an older choice",
         "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.tellurix]\r\n"
         "\"Application\"=\"/usr/bin/other\"\r\n"
         "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.tellurix\\"
         "OpenWithList]\r\n\"b\"=\"/usr/bin/other\"\r\n",
         {"a"},
         {}},
        // A list with subkeys cannot be deleted: "a" is written beside what was there.
        {"an open-with list with subkeys",
         "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.tellurix\\"
         "OpenWithList]\r\n\"b\"=\"/usr/bin/other\"\r\n"
         "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.tellurix\\"
         "OpenWithList\\more]\r\n",
         {"a", "b"},
         {"more"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("registry.reg"), c.before);
        fileassociation::associate(".tellurix", "tellurix File", program);
        EXPECT_EQ(value(HKCR, ".tellurix"), "tellurix File");
        EXPECT_EQ(value(HKCR, "tellurix File"), "MY file");
        EXPECT_EQ(value(HKCR, "tellurix File\\DefaultIcon"), program);
        EXPECT_EQ(value(HKCR, "tellurix File\\shell\\open\\command"), program + " %L") << "unquoted";
        EXPECT_EQ(value(HKCU, fileExts, "Application"), program);
        EXPECT_EQ(value(HKCU, fileExts + "\\OpenWithList", "a"), program);
        QStringList present;
        for (const char* name : {"a", "b"})
            if (value(HKCU, fileExts + "\\OpenWithList", name))
                present << name;
        EXPECT_EQ(present, c.openWithValues);
        EXPECT_EQ(subkeys(HKCU, fileExts + "\\OpenWithList"), c.openWithSubkeys);
    }

    // Nothing can be written to the store: associate carries on to the desktop's part, and says nothing.
    writeFile(path("regular"), "a file, not a folder");
    registry::setStorePath(path("regular/registry.reg"));
    QDir(path("xdg-data")).removeRecursively();
    fileassociation::associate(".tellurix", "tellurix File", program);
    EXPECT_TRUE(QFileInfo::exists(path("xdg-data/applications/tellurix-tellurix.desktop")));
    EXPECT_TRUE(script->messages.isEmpty());
}

TEST(DesktopEntry, ExecQuotesOnlyWhereTheRulesRequire)
{
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/opt/tellurix/TellurixEvent", "/opt/tellurix/TellurixEvent"},
        {"/opt/my programs/TellurixEvent", "\"/opt/my programs/TellurixEvent\""},
        {"/opt/it's", "\"/opt/it's\""},
        {"/opt/a$b", "\"/opt/a\\\\$b\""},  // \$ inside the quotes, its backslash escaped for the string
        {"/opt/x\"y", "\"/opt/x\\\\\"y\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},  // four backslashes for one
        {"/opt/100%/viewer", "/opt/100%%/viewer"},
        {"/opt/Mätning/viewer", "/opt/Mätning/viewer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::desktopExecArgument(QString::fromUtf8(c.program)), QString::fromUtf8(c.exec)) << c.program;
}

TEST_F(FileAssociation, TheDesktopKnowsTheTypeAndItsEntry)
{
    requireDesktopTools();
    const QString program = stubProgram("my programs/viewer stub");
    fileassociation::associate(".tellurix", "tellurix File", program);

    const QString package = readFile(path("xdg-data/mime/packages/tellurix-tellurix.xml"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.tellurix\"/>")) << package.toStdString();
    EXPECT_TRUE(package.contains("<comment>tellurix File</comment>")) << package.toStdString();
    const QStringList entry = QString::fromUtf8(readFile(path("xdg-data/applications/tellurix-tellurix.desktop")))
                                  .split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(entry.contains("Exec=\"" + program + "\" %f")) << entry.join('\n').toStdString();
    EXPECT_TRUE(entry.contains("MimeType=application/x-tellurix;"));

    // Named otherwise, an event file still has the type by its extension; the entry is the type's program.
    const QString event = writeEvent("117_0012.tellurix");
    EXPECT_EQ(run("xdg-mime", {"query", "filetype", event}), "application/x-tellurix");
    EXPECT_EQ(run("xdg-mime", {"query", "default", "application/x-tellurix"}), "tellurix-tellurix.desktop");
}

TEST_F(FileAssociation, ASavedFileOpensInTheRegisteredProgram)
{
    requireDesktopTools();
    const QString event = writeEvent("117_0012.tellurix");

    // From the saved-file list, through the registry store: a program path with blanks works there.
    const QString listProgram = stubProgram("my programs/viewer stub");
    fileassociation::associate(".tellurix", "tellurix File", listProgram);
    list->set_dir_path(data.path());
    ASSERT_EQ(panel.controls.file_event_list->count(), 1);
    panel.show();
    QListWidget* rows = panel.controls.file_event_list;
    const QPoint row = rows->visualItemRect(rows->item(0)).center();
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(startedWith(), event);

    // From a file manager: xdg-open without a desktop environment reads the entry's Exec without quotes, so this
    // program's path has no blank.
    const QString desktopProgram = stubProgram("bin/viewer-stub");
    fileassociation::associate(".tellurix", "tellurix File", desktopProgram);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":77");  // xdg-open asks for a display; nothing connects to it
    run("xdg-open", {event}, environment);
    EXPECT_EQ(startedWith(), event);
}
