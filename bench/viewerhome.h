#pragma once
// A program folder for the viewer's benchmarks: a temporary folder named by TELLURIX_HOME and
// TELLURIX_CONFIG_HOME, with the language files copied in, and a scripted ui that answers every message at once.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "platform/ui.h"

namespace benchfiles {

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

struct ViewerHome {
    QTemporaryDir home;

    ViewerHome()
    {
        qputenv("TELLURIX_HOME", home.path().toLocal8Bit());
        qputenv("TELLURIX_CONFIG_HOME", home.path().toLocal8Bit());
        const QDir source(languageSource());
        QDir(home.path()).mkpath(QStringLiteral("language"));
        for (const QString& name : source.entryList({QStringLiteral("*.txt")}, QDir::Files))
            QFile::copy(source.filePath(name), home.filePath(QStringLiteral("language/") + name));
        // Messages ("Large data set") are answered at once.
        ui::setBackend(std::make_shared<ui::ScriptedBackend>());
    }
};

}  // namespace benchfiles
