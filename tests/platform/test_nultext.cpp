// Texts out of fixed C buffers: what stands before the first NUL, the same for bytes and characters.
#include "platform/nultext.h"

#include <gtest/gtest.h>

namespace {

// Runs one table of texts, as bytes and as the same Latin-1 characters, through beforeNul, which
// returns the part ahead of the first NUL, and cutAtNul, which shortens its argument in place and
// answers whether a NUL was found.
TEST(NulText, WhatStandsBeforeTheFirstNul)
{
    // Rows with a NUL give their length, since a QByteArray made from a bare char pointer would
    // end at the first NUL.
    const struct {
        const char* name;
        QByteArray text;
        QByteArray before;
        bool cut;
    } cases[] = {
        {"no NUL: taken whole", "abc", "abc", false},
        {"a NUL in the middle", QByteArray("ab\0cd", 5), "ab", true},
        {"the first of two", QByteArray("a\0b\0", 4), "a", true},
        {"a NUL first", QByteArray("\0abc", 4), "", true},
        {"a NUL last", QByteArray("abc\0", 4), "abc", true},
        {"empty", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nultext::beforeNul(QByteArrayView(c.text)), c.before);
        const QString chars = QString::fromLatin1(c.text);
        EXPECT_EQ(nultext::beforeNul(QStringView(chars)), QString::fromLatin1(c.before));

        QByteArray bytes = c.text;
        EXPECT_EQ(nultext::cutAtNul(bytes), c.cut);
        EXPECT_EQ(bytes, c.before);
        QString text = chars;
        EXPECT_EQ(nultext::cutAtNul(text), c.cut);
        EXPECT_EQ(text, QString::fromLatin1(c.before));
    }
}

}  // namespace
