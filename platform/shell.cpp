/*
 * Opens files, links and mail, edits registry values by path, and registers a file type with the
 * desktop. Opening a file looks up the command for its suffix in the registry store, puts the path
 * into it and starts it detached; without such a command the file goes to the desktop as a URL.
 * Programs and URLs pass through one shared Launcher, so a hook set with setLauncher() replaces
 * the real call. The desktop tools used for registration run directly and are waited for.
 */
#include "platform/shell.h"

#include "platform/atomicfile.h"
#include "platform/registry.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>
#include <optional>

namespace shell {
namespace {

// Process-wide hooks, created on first use; where one is unset, the real start or open runs.
Launcher& launcher()
{
    static Launcher l;
    return l;
}

bool start(const QString& program, const QStringList& arguments)
{
    if (launcher().startProgram)
        return launcher().startProgram(program, arguments);
    return QProcess::startDetached(program, arguments);
}

// Reads the default value of a key below the classes root as text. A missing key, a missing value
// and a value of another type all give an empty string, which associatedCommand() takes as no
// association.
QString defaultValue(const QString& subKey)
{
    registry::Handle key = 0;
    if (registry::openKey(registry::HKEY_CLASSES_ROOT, subKey, registry::KEY_READ, &key) != registry::Success)
        return {};
    registry::Type type = registry::REG_NONE;
    QByteArray data;
    const long r = registry::queryValue(key, QString(), &type, &data);
    registry::closeKey(key);
    if (r != registry::Success || type != registry::REG_SZ)
        return {};
    // queryValue() ends a string with a zero byte, which fromUtf8 would carry into the text.
    if (data.endsWith('\0'))
        data.chop(1);
    return QString::fromUtf8(data);
}

// True only when the whole argument is a placeholder; a %1 inside a longer argument is filled in
// by associatedCommand() itself.
bool isPlaceholder(const QString& s)
{
    return s == QLatin1String("%1") || s.compare(QLatin1String("%L"), Qt::CaseInsensitive) == 0;
}

// A registry path of the scripting shell split into its root, its key below the root and its value name
// (empty when the path ends in "\\": the key itself and its default value).
struct RegistryPath {
    registry::Handle root = 0;
    QString key;
    QString value;
};

// Cuts at the first and the last backslash: "HKCU\Software\App\Name" gives the current-user root,
// the key "Software\App" and the value "Name". A path without a backslash or with an unknown root
// gives nullopt.
std::optional<RegistryPath> splitRegistryPath(const QString& path)
{
    static const struct {
        const char* name;
        registry::Handle root;
    } roots[] = {{"HKCR", registry::HKEY_CLASSES_ROOT},  {"HKEY_CLASSES_ROOT", registry::HKEY_CLASSES_ROOT},
                 {"HKCU", registry::HKEY_CURRENT_USER},  {"HKEY_CURRENT_USER", registry::HKEY_CURRENT_USER},
                 {"HKLM", registry::HKEY_LOCAL_MACHINE}, {"HKEY_LOCAL_MACHINE", registry::HKEY_LOCAL_MACHINE}};
    const qsizetype first = path.indexOf(QLatin1Char('\\'));
    if (first < 0)
        return std::nullopt;
    RegistryPath out;
    for (const auto& r : roots)
        if (path.left(first).compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            out.root = r.root;
    // The root handles all have their top bit set, so 0 can stand for no match.
    if (!out.root)
        return std::nullopt;
    const qsizetype last = path.lastIndexOf(QLatin1Char('\\'));
    out.key = path.mid(first + 1, last - first - 1);
    out.value = path.mid(last + 1);
    return out;
}

// The folder of the user's desktop data: XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
QString dataHome()
{
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return set;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// A desktop entry's string value: backslashes and control characters escaped.
QString desktopString(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// The part of the type and file names an extension gives: ".tellurix" -> "tellurix".
QString typeStem(const QString& extension)
{
    // Leading characters outside the kept set are dropped; later ones become a minus, except that
    // a dot stays a dot: ".Foo_1" gives "foo-1" and ".tar.gz" gives "tar.gz". The result can be
    // empty, which registerDesktopFileType() refuses.
    QString stem;
    for (QChar c : extension.trimmed().toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            c == QLatin1Char('+') || c == QLatin1Char('-'))
            stem += c;
        else if (!stem.isEmpty() && c != QLatin1Char('.'))
            stem += QLatin1Char('-');
        else if (!stem.isEmpty())
            stem += c;
    }
    return stem;
}

// Builds the XML that ties a file name pattern to a MIME type; the stream writer escapes markup
// characters in the texts.
QByteArray mimePackage(const QString& mimeType, const QString& comment, const QString& glob)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    // Written before the first element, so the declaration lands on mime-info.
    w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeStartElement(QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), mimeType);
    w.writeTextElement(QStringLiteral("comment"), comment);
    w.writeEmptyElement(QStringLiteral("glob"));
    w.writeAttribute(QStringLiteral("pattern"), glob);
    // The empty glob element needs no end call; these two close mime-type and mime-info.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// Runs one of the desktop's tools to its end; false when it is missing or fails.
bool runTool(const QString& name, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, arguments);
    // These tools only write a few files: minutes are beyond any machine's load, yet a hung tool ends.
    return process.waitForFinished(5 * 60 * 1000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace

// Two lookups lead to the command: the default value of ".txt" names a class, say "txtfile", and
// the default value of "txtfile\shell\open\command" is the command line. The result is the program
// followed by its arguments; an empty list means no usable association.
QStringList associatedCommand(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return {};
    const QString className = defaultValue(QLatin1Char('.') + suffix);
    if (className.isEmpty())
        return {};
    const QString command = defaultValue(className + QStringLiteral("\\shell\\open\\command")).trimmed();
    if (command.isEmpty())
        return {};
    // A command registered as an unquoted program path with blanks, followed by " %L", stays one program.
    QStringList parts;
    for (const QString& tail : {QStringLiteral(" %1"), QStringLiteral(" %L"), QStringLiteral(" %l")}) {
        if (command.endsWith(tail) && !command.startsWith(QLatin1Char('"'))) {
            const QString program = command.left(command.size() - tail.size()).trimmed();
            // The file check decides: "/opt/my app/run %1" becomes "/opt/my app/run" and "%1" only
            // when that program exists. Otherwise the command is split at its blanks below.
            if (QFileInfo(program).isFile())
                parts = QStringList{program, tail.trimmed()};
        }
    }
    if (parts.isEmpty())
        parts = QProcess::splitCommand(command);
    if (parts.isEmpty())
        return {};
    bool placed = false;
    // Starts at 1 so that the program name is left alone. "--file=%1" with /tmp/a gives
    // "--file=/tmp/a". The path goes in after the split, so one with blanks stays a single
    // argument.
    for (int i = 1; i < parts.size(); ++i) {
        if (isPlaceholder(parts[i])) {
            parts[i] = path;
            placed = true;
        } else if (parts[i].contains(QLatin1String("%1"))) {
            parts[i].replace(QLatin1String("%1"), path);
            placed = true;
        }
    }
    // A command without a placeholder gets the path as its last argument.
    if (!placed)
        parts << path;
    return parts;
}

bool openFile(const QString& path)
{
    QStringList command = associatedCommand(path);
    if (!command.isEmpty()) {
        const QString program = command.takeFirst();
        return start(program, command);
    }
    // Made absolute first, since a relative path would give a URL that does not say where the file
    // is.
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openUrl(const QUrl& url)
{
    if (launcher().openUrl)
        return launcher().openUrl(url);
    return QDesktopServices::openUrl(url);
}

bool openMail(const QString& address, const QString& subject)
{
    // TolerantMode accepts a subject with blanks and encodes them as %20.
    return openUrl(
        QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + subject, QUrl::TolerantMode));
}

// Creates the key when it is missing, then stores the text as a string value. A path ending in a
// backslash sets the key's default value.
bool regWrite(const QString& path, const QString& value)
{
    const auto p = splitRegistryPath(path);
    if (!p)
        return false;
    registry::Handle key = 0;
    if (registry::createKey(p->root, p->key, &key) != registry::Success)
        return false;
    const bool written = registry::setString(key, p->value, value) == registry::Success;
    registry::closeKey(key);
    return written;
}

// A path ending in a backslash deletes the key itself, which fails while it has subkeys; with a
// value name only that value goes and its key stays.
bool regDelete(const QString& path)
{
    const auto p = splitRegistryPath(path);
    if (!p)
        return false;
    if (p->value.isEmpty())
        return registry::deleteKey(p->root, p->key) == registry::Success;
    registry::Handle key = 0;
    if (registry::openKey(p->root, p->key, registry::KEY_READ, &key) != registry::Success)
        return false;
    const bool deleted = registry::deleteValue(key, p->value) == registry::Success;
    registry::closeKey(key);
    return deleted;
}

QString desktopMimeType(const QString& extension)
{
    return QStringLiteral("application/x-") + typeStem(extension);
}

QString desktopEntryName(const QString& extension)
{
    return QStringLiteral("tellurix-") + typeStem(extension) + QStringLiteral(".desktop");
}

// Escapes in layers whose order matters: first quotes and backslashes for the command line, then
// doubled percent signs so that they are not read as field codes, then desktopString() for the
// entry file. /opt/a$b is quoted as "/opt/a\$b", and the last step doubles the backslash:
// "/opt/a\\$b".
QString desktopExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes too, or it would vanish from the command line.
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out;
    if (quote) {
        out += QLatin1Char('"');
        for (QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    } else {
        out = argument;
    }
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return desktopString(out);
}

bool registerDesktopFileType(const QString& extension, const QString& className, const QString& program)
{
    // The stem names both files, so registering an extension again writes to the same two.
    const QString stem = typeStem(extension);
    if (stem.isEmpty())
        return false;
    const QString data = dataHome();
    const QString mimeFolder = data + QStringLiteral("/mime");
    const QString packages = mimeFolder + QStringLiteral("/packages");
    const QString applications = data + QStringLiteral("/applications");
    const QString type = desktopMimeType(extension);
    const QString entry = desktopEntryName(extension);

    bool ok = QDir().mkpath(packages) && QDir().mkpath(applications);
    // The call stands before "&& ok", here and in the steps below, so it runs even after an
    // earlier failure, and one failure keeps the result false.
    ok = atomicfile::write(packages + QStringLiteral("/tellurix-") + stem + QStringLiteral(".xml"),
                           mimePackage(type, className, QLatin1Char('*') + extension.trimmed())) &&
         ok;
    // A single arg() call fills in all four texts in one pass, so a %1 inside a name is not
    // replaced in turn. %f has no digit and stays for the desktop, which puts the opened file's
    // path there.
    const QString desktop = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=%1\n"
                                           "Comment=%2\n"
                                           "Exec=%3 %f\n"
                                           "MimeType=%4;\n"
                                           "NoDisplay=true\n"
                                           "Terminal=false\n")
                                .arg(desktopString(QFileInfo(program).fileName()), desktopString(className),
                                     desktopExecArgument(program), type);
    ok = atomicfile::write(applications + QLatin1Char('/') + entry, desktop.toUtf8()) && ok;
    // The tools come last because they work on the files just written: the first reads the MIME
    // package into the database, the second makes the desktop entry the default for the type.
    ok = runTool(QStringLiteral("update-mime-database"), {mimeFolder}) && ok;
    ok = runTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), entry, type}) && ok;
    return ok;
}

// Replaces the whole set of hooks at once; a Launcher with none set brings back the real calls.
void setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

}  // namespace shell
