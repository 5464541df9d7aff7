#pragma once
// The shell: opening a file in the program registered for its type, and mail and web links.
// A file opens through the association in the registry store (HKEY_CLASSES_ROOT\<.ext> names a class whose
// "shell\open\command" holds the command line; "%1" or "%L" stand for the file, else the file is appended),
// and through the desktop (QDesktopServices) when no association exists.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace shell {

bool openFile(const QString& path);  // false when nothing could be started
bool openUrl(const QUrl& url);
// "mailto:" + address + "?subject=" + subject, the subject as given (blanks included).
bool openMail(const QString& address, const QString& subject);

// The command line registered for a file's extension with the file put in, or empty when none is registered.
QStringList associatedCommand(const QString& path);

// Tests replace what actually starts programs and opens links.
struct Launcher {
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    std::function<bool(const QUrl& url)> openUrl;
};
void setLauncher(Launcher launcher);  // an empty launcher restores the desktop

}  // namespace shell
