/*
 * Pairs a readable text, built on the operator's caption, with a token of space-separated fields
 * that starts with the opcode.
 */
#include "viewer/analysis/chainentry.h"

#include "viewer/analysis/engine/token.h"
#include "viewer/analysis/engine/toolbox_.h"

namespace toolbox_ {

ChainEntry operatorEntry(int opcode)
{
    return {operatorCaption(opcode), QString::number(opcode)};
}

ChainEntry filterEntry(int opcode, int frequency)
{
    const QString f = QString::number(frequency);
    // Opcode 2 at 10 Hz gives the token "2 10"; the unit stands in the text alone.
    return {operatorCaption(opcode) + QStringLiteral(" ( ") + f + QStringLiteral("Hz )"),
            QString::number(opcode) + QLatin1Char(' ') + f};
}

ChainEntry resultantSourceEntry(int group)
{
    const QString n = QString::number(group);
    // Group 1 shows "( s1 )" but is stored as "6 s 1", with the letter and the number as separate
    // fields.
    return {operatorCaption(opResultant) + QStringLiteral(" ( s") + n + QStringLiteral(" )"),
            QStringLiteral("6 s ") + n};
}

ChainEntry resultantOutputEntry(int group)
{
    const QString n = QString::number(group);
    return {operatorCaption(opResultant) + QStringLiteral(" ( d") + n + QStringLiteral(" )"),
            QStringLiteral("6 d ") + n};
}

}  // namespace toolbox_
