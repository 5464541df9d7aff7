// Start-up tables and the shared numeric and text utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <QRegularExpression>

#include "common/testhome.h"
#include "viewer/eventdata/eventdata.h"
#include "viewer/eventdata/global.h"

namespace {

// Checks the tables that Global::globalInit() fills and the helper functions that work on plain
// values. Only the table test uses this fixture, because it resets and reruns the start-up and
// changes shared state such as eventData.channelGroup and the windowSteps hook, which it must put
// back. The remaining suites pass values in and compare results or vb::Error numbers.
class GlobalTables : public TestHome {};

TEST_F(GlobalTables, InitFillsTablesOnceAndKeepsLaterState)
{
    // Another test in the same process may have run the initialisation already, and then the first
    // call below would return false.
    Global::resetGlobalInitForTests();
    int windowSteps = 0;
    Global::windowSteps = [&] { ++windowSteps; };
    eventData.channelGroup = 2;
    EXPECT_TRUE(Global::globalInit());
    EXPECT_EQ(eventData.channelGroup, 1);
    eventData.channelGroup = 2;  // as a kind-6 load leaves it
    // The second call must be a no-op: it returns false, leaves the group at 2 and does not run
    // the hook again.
    EXPECT_FALSE(Global::globalInit());
    EXPECT_EQ(eventData.channelGroup, 2);
    EXPECT_EQ(windowSteps, 1);
    // The hook holds a reference to the local counter, so it must be gone before this test
    // returns.
    Global::windowSteps = nullptr;
    eventData.channelGroup = 1;

    EXPECT_EQ(Global::preferredValues.size(), 53u);
    EXPECT_EQ(Global::preferredValues[0], 0.1);
    EXPECT_EQ(Global::preferredValues[10], 2.5);
    EXPECT_EQ(Global::preferredValues[34], 8000);
    EXPECT_EQ(Global::preferredValues[41], 80000);
    EXPECT_EQ(Global::preferredValues[42], 10000);
    EXPECT_EQ(Global::preferredValues[52], 250000);
    // The table is two rising runs, 0 to 41 and 42 to 52. It drops from 80000 to 10000 between
    // them, so the loops leave that pair out and a search must not assume one sorted list.
    for (int k = 0; k < 41; ++k)
        EXPECT_LT(Global::preferredValues[k], Global::preferredValues[k + 1]) << k;
    for (int k = 42; k < 52; ++k)
        EXPECT_LT(Global::preferredValues[k], Global::preferredValues[k + 1]) << k;

    EXPECT_EQ(Global::unitName[0], QString::fromUtf8("\u00B5m"));
    // Two characters, not the three bytes of the UTF-8 form.
    EXPECT_EQ(Global::unitName[0].size(), 2);
    EXPECT_EQ(Global::unitName[2], "mm/s");
    EXPECT_EQ(Global::unitName[9], "psi");
    EXPECT_EQ(Global::unitName[19], "undef");
    EXPECT_EQ(Global::sensorKindName[3], "GeoDC");
    EXPECT_TRUE(Global::macroDir.endsWith("/macro"));
    EXPECT_EQ(Global::versionText.count('.'), 2);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$").match(Global::compileDate).hasMatch());

    // Codes from strange files never index outside the tables.
    EXPECT_EQ(Global::unitText(200), "undef");
    EXPECT_EQ(Global::unitText(-1), "undef");
    EXPECT_EQ(Global::sensorKindText(4), "AC");
    // An unknown sensor kind shows its number, whereas an unknown unit falls back to undef.
    EXPECT_EQ(Global::sensorKindText(7), "7");
}

TEST(GlobalCompare, TiesAndMagnitudes)
{
    EXPECT_EQ(Global::vmax(3, 5), 5);
    EXPECT_EQ(Global::vmin(3, 5), 3);
    // Equal values return the second argument: visible through the type with -0.0 and 0.0.
    EXPECT_TRUE(std::signbit(Global::vmax(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(Global::vmin(0.0, -0.0)));
    EXPECT_EQ(Global::largerMagnitude(-5, 5), 5);
    // largerMagnitude keeps the sign of the winner; maxAbs drops it.
    EXPECT_EQ(Global::largerMagnitude(-6, 5), -6);
    EXPECT_EQ(Global::maxAbs(-6, 5), 6);
    EXPECT_EQ(Global::maxAbs(2.5f, -1.0), 2.5);

    const int arr[] = {4, 9, 2, 9};
    EXPECT_EQ(Global::rangeExtreme<int>(arr), 9);
    // Both bounds are inclusive: 2 to 2 looks at the single value 2, and 2 to 3 also reaches the
    // 9.
    EXPECT_EQ(Global::rangeExtreme<int>(arr, 2, 2), 2);
    EXPECT_EQ(Global::rangeExtreme<int>(arr, 2, 3), 9);
    const double lb[] = {1, 7, 3};  // an array dimensioned 1 To 3
    EXPECT_EQ(Global::rangeExtreme<double>(lb, {}, {}, 1), 7);
    // With lower bound 1, index 3 means the third element, lb[2].
    EXPECT_EQ(Global::rangeExtreme<double>(lb, 3, 3, 1), 3);
    try {
        // A reversed range is error 5, while an index past the last element, 4 below, is error 9.
        Global::rangeExtreme<int>(arr, 3, 1);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 5);
    }
    try {
        Global::rangeExtreme<int>(arr, 0, 4);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST(GlobalNumbers, FracLogAndSignificantDigits)
{
    EXPECT_EQ(Global::frac(2), 0);
    EXPECT_EQ(Global::frac(-0.25), 0.75);
    // The distance from the next lower integer, not the digits after the point: -1.25 - (-2) =
    // 0.75.
    EXPECT_EQ(Global::frac(-1.25), 0.75);
    EXPECT_THROW(Global::log10(0), vb::Error);
    EXPECT_THROW(Global::log10(-3), vb::Error);

    struct Case {
        double x;
        int n;
        double expected;
    };
    // 99.96 rounds up into a new digit and becomes 100.
    const Case cases[] = {
        {0, 3, 0},         {12345, 3, 12300}, {123.456, 3, 123},           {123.5, 3, 124}, {0.0123456, 3, 0.0123},
        {-2.345, 2, -2.3}, {99.96, 3, 100},   {-0.000123456, 2, -0.00012}, {2.5, 1, 3},  // halves away from zero
        {-2.5, 1, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.n);
        // The tolerance is relative to the expected value, so for 0 the result must be exact.
        EXPECT_NEAR(Global::roundToSignificant(c.x, c.n), c.expected, std::fabs(c.expected) * 1e-12);
    }
}

TEST(GlobalNumbers, DigitPatterns)
{
    // As many decimals as n has digits, with none for 0: 999 gives three, 1000 gives four.
    const std::pair<int, const char*> cases[] = {
        {0, "#0"}, {1, "#0.0"}, {5, "#0.0"}, {10, "#0.00"}, {999, "#0.000"}, {1000, "#0.0000"}, {100000, "#0.000000"}};
    for (const auto& [n, pattern] : cases)
        EXPECT_EQ(Global::vardesiffror(n), pattern) << n;
    EXPECT_THROW(Global::vardesiffror(-1), vb::Error);
}

TEST(GlobalTexts, TrimAtNulAndCaseInsensitiveCompare)
{
    QString s = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
    // The argument is cut in place as well as returned.
    EXPECT_EQ(Global::trimAtNul(s), "abc");
    EXPECT_EQ(s, "abc");
    QString first = QString(QChar(0)) + "x";
    EXPECT_EQ(Global::trimAtNul(first), "");
    QString none = "abc";
    // A text without a NUL is an error and stays as it was.
    EXPECT_THROW(Global::trimAtNul(none), vb::Error);
    EXPECT_EQ(none, "abc");
    QByteArray bytes("ab\0cd", 5);
    EXPECT_EQ(Global::trimAtNul(bytes), QByteArray("ab"));

    EXPECT_TRUE(Global::sameTextIgnoreCase("abc", "ABC"));
    // Trailing blanks count, and case folding reaches beyond ASCII, as the next line shows.
    EXPECT_FALSE(Global::sameTextIgnoreCase("abc", "abc "));
    EXPECT_TRUE(Global::sameTextIgnoreCase(QString::fromUtf8("v\u00e4lja"), QString::fromUtf8("V\u00c4LJA")));
}

}  // namespace
