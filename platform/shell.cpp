#include "platform/shell.h"

#include "platform/registry.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace shell {
namespace {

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
    if (data.endsWith('\0'))
        data.chop(1);
    return QString::fromUtf8(data);
}

bool isPlaceholder(const QString& s)
{
    return s == QLatin1String("%1") || s.compare(QLatin1String("%L"), Qt::CaseInsensitive) == 0;
}

}  // namespace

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
            if (QFileInfo(program).isFile())
                parts = QStringList{program, tail.trimmed()};
        }
    }
    if (parts.isEmpty())
        parts = QProcess::splitCommand(command);
    if (parts.isEmpty())
        return {};
    bool placed = false;
    for (int i = 1; i < parts.size(); ++i) {
        if (isPlaceholder(parts[i])) {
            parts[i] = path;
            placed = true;
        } else if (parts[i].contains(QLatin1String("%1"))) {
            parts[i].replace(QLatin1String("%1"), path);
            placed = true;
        }
    }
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
    return openUrl(QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + subject,
                        QUrl::TolerantMode));
}

void setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

}  // namespace shell
