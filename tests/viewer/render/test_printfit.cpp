// Printed names, values and numbers kept whole: wrapped at blanks only, and a line wider than its place drawn
// smaller, or at the smallest size cut with an ellipsis.
#include "viewer/render/printfit.h"

#include <gtest/gtest.h>

namespace {

// Ten units a character, twenty for a "W".
double measure(const QString& text)
{
    return 10.0 * double(text.size() + text.count(QLatin1Char('W')));
}

}  // namespace

TEST(PrintFit, WrapsAtBlanksOnly)
{
    const struct {
        const char* what;
        QString text;
        double width;
        QStringList lines;
    } cases[] = {
        {"fits", "Trig level", 100, {"Trig level"}},
        {"at the blank", "Trig level", 90, {"Trig", "level"}},
        {"as many words as fit", "Tunnel 4, round 17", 100, {"Tunnel 4,", "round 17"}},
        {"a word wider than the width stands alone, whole", "Integration Hz", 50, {"Integration", "Hz"}},
        {"a number is never split", "118.100", 30, {"118.100"}},
        {"own breaks kept", "Channel\r\nUnit\nPeak", 100, {"Channel", "Unit", "Peak"}},
        {"an empty line stays a line", "a\r\n\r\nb", 100, {"a", "", "b"}},
        {"blanks at the wrap dropped", "ab   cd", 30, {"ab", "cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(render::wrapAtBlanks(c.text, c.width, measure), c.lines);
    }
}

TEST(PrintFit, ALineTooWideIsDrawnSmallerAndCutOnlyBeyondTheSmallestSize)
{
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* what;
        QString text;
        double width;
        QString printed;
        double scale;
    } cases[] = {
        {"fits", "0.625", 50, "0.625", 1},
        {"exactly the width", "0.625", 50, "0.625", 1},
        {"a little wider: smaller", "118.100", 56, "118.100", 0.8},
        {"more than half the size", "Wed 28 Sep", 60, "Wed 28 Sep", 60.0 / 110},
        {"at half the size: its whole width", "12345678", 40, "12345678", 0.5},
        // At half the size a character takes 5 units: 8 of them and the ellipsis fit 45.
        {"beyond: cut with an ellipsis", "Tunnel 4, round 17, face west", 45, "Tunnel 4" + ellipsis, 0.5},
        {"empty", "", 10, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const render::FittedLine f = render::fitLine(c.text, c.width, measure);
        EXPECT_EQ(f.text, c.printed);
        EXPECT_DOUBLE_EQ(f.scale, c.scale);
        EXPECT_LE(measure(f.text) * f.scale, std::max(c.width, measure(c.text)));
    }
}
