#pragma once
// Macro files: named sets of the four chains' tokens, one small ini file per macro in the macro folder
// (Global::macroDir), the file name being the macro's name:
//     [main]
//     version=1
//     [op]
//     0=0,2 10,        chain 0: each token followed by a comma
//     1=               an empty chain
//     2=3 5,
//     3=
// Only the tokens are kept; source channels and boxes are not part of a macro. Reading ignores every other
// section and key, writing changes only these five keys.
#include <QString>
#include <QStringList>
#include <array>

#include "viewer/session/chainset.h"

namespace toolbox_ {

// The names of the ordinary files of the macro folder (no folders, no hidden files), sorted by name without
// regard to case; empty when the folder is missing.
QStringList macroNames();

struct MacroWrite {
    enum class Status { written, refused, failed };
    Status status = Status::written;
    QString reason;  // for refused and failed: the text for the user, in the chosen language
    bool ok() const { return status == Status::written; }
};

// Writes the chains' tokens as macro `name`, all five keys in one atomic write (other keys of an existing file
// stay). A name that is empty, "." or "..", or holds "/", "\" or NUL is refused: it would name something other
// than a file in the macro folder. The folder is made when missing. A failed write leaves any old file whole.
MacroWrite writeMacro(const QString& name, const ChainSet& chains);

// The chains of macro `name`: entries with the token as stored and the display text "caption field field ..."
// (an element whose first field is no opcode shows its own text; a run refuses it). A version other than 1,
// also a missing file or key, shows "versionError" and gives four empty chains. Each chain's list ends at its
// first empty element (",,").
std::array<ChainEntries, 4> readMacro(const QString& name);

// The display text a loaded token gets.
QString loadedEntryText(const QString& token);

}  // namespace toolbox_
