#include "comm/link/pathutil.h"

#include "platform/paths.h"
#include "platform/ui.h"

#include <QDir>

namespace GLOBAL {

bool DontShowAppPathWarning = false;

void checkAppPathWarning(const QString& path)
{
    if (DontShowAppPathWarning)
        return;
    const QString programFolder = QDir::cleanPath(paths::programFolder()).toLower();
    if (programFolder.isEmpty())
        return;
    // A plain substring test, as users know it: it also fires for a folder whose name merely begins with the
    // program folder's name.
    if (!QDir::cleanPath(QDir::fromNativeSeparators(path)).toLower().contains(programFolder))
        return;
    ui::message(QStringLiteral("It is recommended not to save data files in the application path. ") +
                    QStringLiteral("Please see the User's Manual for more information"),
                {}, ui::Icon::Exclamation);
}

QString removeChar(const QString& s, const QString& ch)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (ch.size() != 1 || c != ch[0])
            out += c;
    }
    return out;
}

}  // namespace GLOBAL
