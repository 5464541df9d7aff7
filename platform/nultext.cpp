/*
 * Finds the first NUL in a sized text and keeps what precedes it: beforeNul returns a copy of its
 * own, cutAtNul shortens the caller's text and reports whether there was a NUL.
 */
#include "platform/nultext.h"

namespace nultext {

QByteArray beforeNul(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return (nul < 0 ? bytes : bytes.first(nul)).toByteArray();
}

QString beforeNul(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return (nul < 0 ? text : text.first(nul)).toString();
}

bool cutAtNul(QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return false;
    bytes.truncate(nul);
    return true;
}

bool cutAtNul(QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul < 0)
        return false;
    text.truncate(nul);
    return true;
}

}  // namespace nultext
