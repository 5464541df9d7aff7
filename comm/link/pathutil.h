#pragma once
// Path helpers of the data-folder choice: the warning against keeping data files in the program folder, and
// removing a character from a text.
#include <QString>

namespace GLOBAL {

// The user's "DontShowAppPathWarning" setting: when set, the path warning is never shown.
extern bool DontShowAppPathWarning;

// Warns (exclamation box, OK) when the program folder occurs anywhere in `path`, ignoring case. It only
// informs: the caller goes on with the folder.
void checkAppPathWarning(const QString& path);

// `s` without every character equal to `ch` (case-sensitive); a `ch` of other than one character removes nothing.
QString removeChar(const QString& s, const QString& ch);

}  // namespace GLOBAL
