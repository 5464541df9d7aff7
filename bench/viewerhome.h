#pragma once
// A program folder for the viewer's window benchmarks: TELLURIX_HOME in a temporary folder with the language
// files copied in, so that the windows caption themselves as in the program.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>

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
    }
};

}  // namespace benchhome
