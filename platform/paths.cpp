/*
 * Works out the program's folders anew at each call, so a changed environment variable takes
 * effect at once; the overrides come first. Paths are composed here, no folder is created.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace paths {

QString programFolder()
{
    const QString home = qEnvironmentVariable("TELLURIX_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    // applicationDirPath needs the application object.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists: the folder of the running executable.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString programFile(const QString& name)
{
    return programFolder() + QLatin1Char('/') + name;
}

QString languageFolder()
{
    return programFile(QStringLiteral("language"));
}

QString defaultDataFolder()
{
    return QDir::homePath() + QStringLiteral("/ProjectData");
}

QString userConfigFolder()
{
    const QString config = qEnvironmentVariable("TELLURIX_CONFIG_HOME");
    if (!config.isEmpty())
        return QDir::cleanPath(config);
    // The generic location carries no application name, so the program's own is appended.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tellurix");
}

}  // namespace paths
