#pragma once
// The shell: opening a file in the program registered for its type, mail and web links, the scripting shell's
// registry calls, and registering a file type with the desktop.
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

// The scripting shell's registry calls, over the registry store. A path starts with its root ("HKCR\", "HKCU\",
// "HKLM\" or the long names). A path that ends in "\" names a key and its default value; otherwise its last
// part names a value of the key before it. regWrite creates the keys on the way and writes a string; regDelete
// removes the value, or the key when the path ends in "\" (refused while the key has subkeys). Both answer
// false when the store refuses.
bool regWrite(const QString& path, const QString& value);
bool regDelete(const QString& path);

// The desktop's side of registering a file type, in XDG_DATA_HOME (else ~/.local/share): a shared-mime-info
// package gives files named "*<extension>" the type desktopMimeType(extension), with the class name as its
// comment; a desktop entry starts `program` with the file; update-mime-database builds the user's database and
// "xdg-mime default" makes the entry the type's application. False when a step failed (the steps after it
// still run).
bool registerDesktopFileType(const QString& extension, const QString& className, const QString& program);
QString desktopMimeType(const QString& extension);   // ".tellurix" -> "application/x-tellurix"
QString desktopEntryName(const QString& extension);  // ".tellurix" -> "tellurix-tellurix.desktop"
// One argument of a desktop entry's Exec key: quoted only where the Desktop Entry rules require it (a reserved
// character such as a blank), since xdg-open without a desktop environment reads no quotes; "%" doubled, and
// escaped for a string value.
QString desktopExecArgument(const QString& argument);

// Tests replace what actually starts programs and opens links.
struct Launcher {
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    std::function<bool(const QUrl& url)> openUrl;
};
void setLauncher(Launcher launcher);  // an empty launcher restores the desktop

}  // namespace shell
