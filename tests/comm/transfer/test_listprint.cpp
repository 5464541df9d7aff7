// Printing the saved-file list: the column head and the breaking of rows wider than the page.
#include "comm/transfer/listprint.h"
#include "platform/qtprint.h"

#include <gtest/gtest.h>

namespace {

// One unit per character, two for a "W": wide enough to show that the measure decides, not the count.
double measure(const QString& text)
{
    return double(text.size() + text.count(QLatin1Char('W')));
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

}  // namespace

TEST(ListPrint, TheColumnHeadHasItsWordsAtTheirColumns)
{
    const QString head = listprint::headerLine();
    EXPECT_EQ(head.size(), 82);
    EXPECT_EQ(head, "SN   Event  Date          Time         V      L        T       Mic        Filename");
}

TEST(ListPrint, ARowBreaksToThePageWidthWithIndentedContinuations)
{
    const QString row = "117   12   2009-04-01 08:05:09    25.0   -50.0  750.0  983.0       ";
    const QString path = "/home/op/ProjectData/117/117_0012_0904010805.tellurix";
    const QString line = row + path;  // 120 characters
    const struct {
        const char* what;
        QString line;
        double width;
        QStringList printed;
    } cases[] = {
        {"fits", line, 200, {line}},
        {"exactly the width", line, 120, {line}},
        {"one character more than the width", line, 119, {line.left(119), blanks(87) + line.right(1)}},
        {"longer: as many continuation lines as needed", line, 100,
         {line.left(100), blanks(87) + line.mid(100, 13), blanks(87) + line.mid(113)}},
        {"a wide character counts double", "WWWWW", 4, {"WW", blanks(87) + "W", blanks(87) + "W", blanks(87) + "W"}},
        {"narrower than the indent: one character of the rest per line", path, 50,
         {path.left(50), blanks(87) + path.mid(50, 1), blanks(87) + path.mid(51, 1), blanks(87) + path.mid(52)}},
        {"narrower than one character", "ab", 0, {"a", blanks(87) + "b"}},
        {"an empty row prints nothing", "", 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList printed = listprint::wrapLine(c.line, c.width, measure);
        EXPECT_EQ(printed, c.printed);
        // No character lost: the lines without their indents give the row back.
        QString joined;
        for (int i = 0; i < printed.size(); ++i)
            joined += i ? printed[i].mid(listprint::continuationIndent) : printed[i];
        EXPECT_EQ(joined, c.line);
    }
}
