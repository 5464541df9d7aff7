#pragma once
// The viewer as a fuzz target finds it: a program folder of its own (TELLURIX_HOME) with the project's language
// files, the widgets application on the offscreen platform, no printers, a scripted user who answers every
// message (Yes where a question is asked), and what the program's start installs. Made once, by the first input;
// the windows then stay loaded from one input to the next, as they do while the program runs.
#include "platform/printdevice.h"
#include "platform/ui.h"
#include "viewer/mainwindow/zeq_.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

class FuzzViewerHome {
public:
    // Never destroyed: the windows stay loaded to the end of the process, as the application they need does.
    static FuzzViewerHome& get()
    {
        static auto* home = new FuzzViewerHome();
        return *home;
    }

    QString path(const QString& name) const { return folder_.filePath(name); }
    ui::ScriptedBackend& script() { return *script_; }

    bool write(const QString& name, const QByteArray& bytes) const
    {
        QFile out(path(name));
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
    }

private:
    FuzzViewerHome()
    {
        QDir(folder_.path()).mkpath(QStringLiteral("language"));
        const QDir source(QStringLiteral(TELLURIX_SOURCE_DIR "/language"));
        for (const QString& name : source.entryList({QStringLiteral("*.txt")}, QDir::Files))
            QFile::copy(source.filePath(name), path(QStringLiteral("language/") + name));
        if (!QFile::exists(path(QStringLiteral("language/english.txt")))) {
            std::fprintf(stderr, "fuzz: no language files in %s\n", qPrintable(source.path()));
            std::abort();
        }
        PrintDevice::setPrinterListForTests(&noPrinters_);
        zeq_::registerWindows();
    }

    // Before the application exists: the platform it picks and the folders the program finds.
    static bool setEnvironment(const QTemporaryDir& folder)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TELLURIX_HOME", folder.path().toLocal8Bit());
        QDir(folder.path()).mkpath(QStringLiteral("config"));
        qputenv("TELLURIX_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        return true;
    }

    QTemporaryDir folder_;
    bool environment_ = setEnvironment(folder_);
    int argc_ = 1;
    char name_[5] = "fuzz";
    char* argv_[2] = {name_, nullptr};
    QApplication app_{argc_, argv_};
    ui::ScopedScript script_;
    const QStringList noPrinters_;
};
