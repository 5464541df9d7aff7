// Dashed grid and time lines on the print device: dashes d long with gaps of 4d along an axis, a slanted line
// whole and dotted, d from the paper.
#include "printdevicefixture.h"

#include "viewer/render/printdashedline.h"

#include <QLineF>
#include <QPageSize>
#include <limits>

namespace {

// One recorded line with the pen style it was recorded with. The defaulted comparison checks both,
// so a dash at the right place but with a dotted pen still fails.
struct Drawn {
    QLineF line;
    int penStyle;
    bool operator==(const Drawn&) const = default;
};

// GoogleTest finds this printer through the type's own namespace, so it has to stay beside Drawn.
// Without it a mismatch would be shown as raw bytes.
void PrintTo(const Drawn& d, std::ostream* os)
{
    *os << '(' << d.line.x1() << ',' << d.line.y1() << ")-(" << d.line.x2() << ',' << d.line.y2() << ") pen "
        << d.penStyle;
}

// Reads the document back in drawing order. The gaps keep the dashes from meeting, so each stays
// an item of two points. Anything else is reported but does not stop the loop, so the list
// comparison still runs.
QList<Drawn> linesOf(const PrintDevice& device)
{
    QList<Drawn> lines;
    for (int i = 0; i < device.itemCount(); ++i) {
        const PrintItem item = device.item(i);
        if (item.kind == PrintItem::Kind::Lines && item.points.size() == 2)
            lines.append({QLineF(item.points[0], item.points[1]), item.pen.style});
        else
            ADD_FAILURE() << "an item that is not one line";
    }
    return lines;
}

TEST_F(PrintDeviceTest, DashedLinesOnTheDevice)
{
    // The line from top - 100 to top has its second dash at top - 10. A full dash would end at top
    // + 8, beyond 32 bits, so the end must be limited without overflowing.
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // A point is 20 twips, so the shorter side is 9000 twips and a dash is 9000 / 500 = 18 long.
    const QSizeF d18(450, 600);  // points: 9000 x 12000 twips
    const QSizeF d10(200, 300);  // 4000 x 6000 twips
    struct Case {
        const char* name;
        QSizeF page;
        std::int32_t x1, y1, x2, y2;
        int penBefore;
        QList<Drawn> lines;
        int penAfter;
    };
    // With d 18 a new dash starts every 5 * 18 = 90 twips: 1000 to 1018, then 1090, cut off at the
    // line's end 1100. With d 10 the third dash would start exactly on the end 1100, and no line
    // of zero length is recorded for it.
    const Case cases[] = {
        {"vertical, 100 long, d 18",
         d18,
         500,
         1000,
         500,
         1100,
         0,
         {{{500, 1000, 500, 1018}, 0}, {{500, 1090, 500, 1100}, 0}},
         0},
        {"ends given bottom first",
         d18,
         500,
         1100,
         500,
         1000,
         0,
         {{{500, 1000, 500, 1018}, 0}, {{500, 1090, 500, 1100}, 0}},
         0},
        {"horizontal, right end first",
         d18,
         1100,
         500,
         1000,
         500,
         0,
         {{{1000, 500, 1018, 500}, 0}, {{1090, 500, 1100, 500}, 0}},
         0},
        {"a dash ends at the line's end", d18, 0, 0, 0, 95, 0, {{{0, 0, 0, 18}, 0}, {{0, 90, 0, 95}, 0}}, 0},
        {"ends that coincide draw nothing", d18, 500, 500, 500, 500, 0, {}, 0},
        {"shorter side below 5000: d 10",
         d10,
         500,
         1000,
         500,
         1100,
         0,
         {{{500, 1000, 500, 1010}, 0}, {{500, 1050, 500, 1060}, 0}},
         0},
        {"slanted: whole and dotted, the device keeps it", d18, 0, 0, 1000, 500, 0, {{{0, 0, 1000, 500}, 2}}, 2},
        {"a dotted pen set before does not reach a line along an axis",
         d18,
         500,
         1000,
         500,
         1100,
         2,
         {{{500, 1000, 500, 1018}, 0}, {{500, 1090, 500, 1100}, 0}},
         0},
        {"ends at the 32-bit limit",
         d18,
         0,
         top - 100,
         0,
         top,
         0,
         {{{0, top - 100.0, 0, top - 82.0}, 0}, {{0, top - 10.0, 0, double(top)}, 0}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDevice device;
        device.printer().setPageSize(QPageSize(c.page, QPageSize::Point));
        device.StartDoc();
        device.PenStyle(c.penBefore);
        print_to_vs::printDashedLine(device, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(linesOf(device), c.lines);
        // A line along an axis leaves the pen solid even if it was dotted before, while a slanted
        // one leaves it dotted. Later drawing on the same device depends on this.
        EXPECT_EQ(device.PenStyle(), c.penAfter);
    }
}

TEST_F(PrintDeviceTest, DashLengthFollowsThePaperInBothOrientations)
{
    struct Case {
        QPageSize::PageSizeId paper;
        int dash;
    };
    // Shorter sides: A4 11900 twips, Letter and Legal 12240, A5 8400, A3 16840.
    for (const Case& c : {Case{QPageSize::A4, 24}, Case{QPageSize::Letter, 24}, Case{QPageSize::Legal, 24},
                          Case{QPageSize::A5, 17}, Case{QPageSize::A3, 34}}) {
        for (int orientation : {0, 1}) {
            SCOPED_TRACE(QPageSize::name(c.paper).toStdString() + (orientation ? " landscape" : " portrait"));
            PrintDevice device;
            device.printer().setPageSize(QPageSize(c.paper));
            device.Orientation(orientation);
            device.StartDoc();
            // The line is one twip longer than a full period, so the second dash is a single twip:
            // for A4 100 to 124, then 220 to 221. A dash length one too large would lose it.
            print_to_vs::printDashedLine(device, 100, 100, 100, 100 + 5 * c.dash + 1);
            EXPECT_EQ(linesOf(device), QList<Drawn>({{{100, 100, 100, 100.0 + c.dash}, 0},
                                                     {{100, 100.0 + 5 * c.dash, 100, 100.0 + 5 * c.dash + 1}, 0}}));
        }
    }
    // Halves round to even.
    for (const auto& [side, dash] : {std::pair{9250, 18}, {9750, 20}, {5250, 10}, {5750, 12}, {4999, 10}, {9000, 18}}) {
        // The shorter side divided by 500: 9250 gives 18.5 and so 18, 9750 gives 19.5 and so 20.
        // Below 5000 the length is 10. Both argument orders are tried because the longer side must
        // not matter.
        SCOPED_TRACE(side);
        EXPECT_EQ(print_to_vs::dashLength(side, 20000), dash);
        EXPECT_EQ(print_to_vs::dashLength(20000, side), dash);
    }
}

}  // namespace
