/*
 * Prints texts quoted, as UTF-8, through overloads GoogleTest finds by argument-dependent lookup.
 */
#pragma once
// Readable Qt texts in GoogleTest failure messages.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    // An empty list prints { }, one empty text { "" }.
    for (const QString& s : list)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
