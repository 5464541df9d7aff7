#pragma once
// A program folder for the viewer's benchmarks: TELLURIX_HOME and TELLURIX_CONFIG_HOME point at a temporary
// folder that holds the language files, and messages are answered at once.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "platform/ui.h"

namespace benchhome {

// The language files: beside the built programs, else in the source tree the build folder sits in.
inline QString languageSource()
{
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        app + QStringLiteral("/../bin/language"), app + QStringLiteral("/../../language"),
        QString::fromStdString((std::filesystem::path(__FILE__).parent_path().parent_path() / "language").string())};
    for (const QString& folder : candidates)
        if (QFile::exists(folder + QStringLiteral("/english.txt")))
            return folder;
    qFatal("no language files found beside the build");
}

inline void makeViewerHome(const QTemporaryDir& home)
{
    qputenv("TELLURIX_HOME", home.path().toLocal8Bit());
    qputenv("TELLURIX_CONFIG_HOME", home.path().toLocal8Bit());
    const QDir source(languageSource());
    QDir(home.path()).mkpath(QStringLiteral("language"));
    for (const QString& name : source.entryList({QStringLiteral("*.txt")}, QDir::Files))
        QFile::copy(source.filePath(name), home.filePath(QStringLiteral("language/") + name));
    ui::setBackend(std::make_shared<ui::ScriptedBackend>());
}

}  // namespace benchhome
