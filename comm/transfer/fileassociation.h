#pragma once
// Registering a file extension so that opening such a file starts a program with the file's path: in the
// registry store (which the saved-file list's double click reads) and, through the shell layer, with the
// desktop. Nothing in TellurixPC calls these; the installer step tellurix-associate does.
#include "platform/registry.h"

#include <QString>

namespace fileassociation {

// Writes one string value (UTF-8, whole) into a key below `root`, creating the key; false when the store
// refused either step.
bool SetRegistryValue(registry::Handle root, const QString& subKey, const QString& valueName, const QString& value);

// HKEY_CLASSES_ROOT\<extension> names the class "<extension without its dot> File", whose
// "shell\open\command" holds the command line as given. The extension is taken without surrounding blanks and
// must begin with "."; otherwise nothing is written and the result is false. The command is written only after
// the class name was; the result is that of the last write.
bool CreateFileAssociation(const QString& extension, const QString& commandLine);

// The registration the viewer's installer makes: the class and its icon, "open" command (the program path, then
// " %L"), and the user's choice of program for the extension, in the store; then the desktop's MIME type and
// entry. Every step runs whatever the one before it did, and nothing is reported.
void associate(const QString& extension, const QString& className, const QString& programPath);

}  // namespace fileassociation
