// Numbers in the user's regional form: fixed decimals with separators, grouping and sign, and the default text.
#include "qtprint.h"
#include "platform/regionalnumbers.h"

#include <gtest/gtest.h>

namespace {

// Formats numbers through vb::RegionalNumbers objects made for chosen locales and compares the
// texts. formatNumber gives a fixed count of decimals with grouping, cstrSingle the default text
// without grouping, and format follows a picture; the decimal separator comes from the locale in
// each. Rounding works on a number's decimal digits and not on its binary value, and the Single
// forms start from seven significant digits. An object keeps the locale it was made with.
struct FixedCase {
    const char* locale;
    double value;
    int decimals;
    const char* expected;
};

TEST(RegionalNumbers, FixedDecimalsFollowTheLocale)
{
    // The sign depends on the rounded digits: -0.0005 with five decimals keeps it, -0.0004 with
    // three loses it. 1e20 is beyond the largest 64-bit integer, about 1.8e19, so its digits
    // cannot be taken by way of one.
    const FixedCase cases[] = {
        // The C locale: "." and no grouping.
        {"C", -0.001, 5, "-0.00100"},
        {"C", -0.001 + 0.0005, 5, "-0.00050"},
        {"C", 1234567.891, 2, "1234567.89"},
        {"C", 0.125, 2, "0.13"},  // halves away from zero on the decimal digits
        {"C", 2.675, 2, "2.68"},  // binary 2.67499..., decimal 2.675
        {"C", -2.5, 0, "-3"},
        {"C", -0.0004, 3, "0.000"},  // rounds to zero: no sign
        {"C", 0.0, 4, "0.0000"},
        {"C", 0.5, 0, "1"},
        {"C", 7.0, 0, "7"},
        // Grouping by thousands.
        {"en_US", 1234567.891, 2, "1,234,567.89"},
        {"en_US", -1234.5, 1, "-1,234.5"},
        {"en_US", 999.995, 2, "1,000.00"},  // the carry makes a new group
        {"en_US", 123.0, 0, "123"},
        {"en_US", 100000.0, 0, "100,000"},
        {"en_US", 0.25, 1, "0.3"},
        // Comma decimals, point groups.
        {"de_DE", 1234567.891, 2, "1.234.567,89"},
        {"de_DE", -0.0005, 5, "-0,00050"},
        {"de_DE", 1e20, 0, "100.000.000.000.000.000.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ": " + std::to_string(c.value) + " with " + std::to_string(c.decimals));
        const vb::RegionalNumbers numbers{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(numbers.formatNumber(c.value, c.decimals), QString::fromUtf8(c.expected));
    }
}

TEST(RegionalNumbers, LocalesWithOtherSignsAndSeparators)
{
    // Whatever the locale's own characters are, they are the ones used.
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const vb::RegionalNumbers numbers{swedish};
    // Put together from the locale's own characters, since Qt's locale data decides them and they
    // need not be ASCII.
    const QString expected = swedish.negativeSign() + QStringLiteral("1") + swedish.groupSeparator() +
                             QStringLiteral("234") + swedish.decimalPoint() + QStringLiteral("50");
    EXPECT_EQ(numbers.formatNumber(-1234.5, 2), expected);

    QLocale noGroups(QLocale::English, QLocale::UnitedStates);
    // An option set on the locale counts as well: en_US would otherwise give "1,234,567.0".
    noGroups.setNumberOptions(QLocale::OmitGroupSeparator);
    EXPECT_EQ(vb::RegionalNumbers{noGroups}.formatNumber(1234567.0, 1), "1234567.0");
}

TEST(RegionalNumbers, SinglesKeepTheirSevenDigits)
{
    // 1234.5678f is first taken to seven digits, 1234.568, and then filled up to four decimals.
    const vb::RegionalNumbers c{QLocale::c()};
    EXPECT_EQ(c.formatNumberSingle(2.675f, 2), "2.68");  // the Single's decimal 2.675, not 2.67499990...
    EXPECT_EQ(c.formatNumberSingle(0.1f, 4), "0.1000");
    EXPECT_EQ(c.formatNumberSingle(-1.0f / 3.0f, 4), "-0.3333");
    EXPECT_EQ(c.formatNumberSingle(1234.5678f, 4), "1234.5680");  // 7 significant digits, then zeros
}

TEST(RegionalNumbers, DefaultTextUsesTheRegionalDecimalSeparator)
{
    const vb::RegionalNumbers c{QLocale::c()};
    const vb::RegionalNumbers german{QLocale(QLocale::German, QLocale::Germany)};
    struct Case {
        float value;
        const char* inC;
        const char* inGerman;
    };
    // Trailing zeros and a bare decimal point are left out, and a small number such as 1.5e-5 is
    // written with an exponent of two digits.
    const Case cases[] = {
        {0.5f, "0.5", "0,5"},
        {-1.0f, "-1", "-1"},
        {2.0f, "2", "2"},
        {1.0f / 3.0f, "0.3333333", "0,3333333"},
        {123456.7f, "123456.7", "123456,7"},  // never grouped
        {1.5e-5f, "1.5E-05", "1,5E-05"},
        {0.0f, "0", "0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.inC);
        EXPECT_EQ(c.cstrSingle(k.value), QString::fromLatin1(k.inC));
        EXPECT_EQ(german.cstrSingle(k.value), QString::fromLatin1(k.inGerman));
        // The appending form must keep what the string already holds.
        QString appended = QStringLiteral("x");
        german.appendCstrSingle(appended, k.value);
        EXPECT_EQ(appended, QStringLiteral("x") + QString::fromLatin1(k.inGerman));
    }
    EXPECT_EQ(german.cstr(0.1), "0,1");
}

TEST(RegionalNumbers, FormatPicturesUseTheRegionalDecimalSeparator)
{
    const vb::RegionalNumbers c{QLocale::c()};
    const vb::RegionalNumbers german{QLocale(QLocale::German, QLocale::Germany)};
    // '#' stands for a digit shown only when needed, so 0.1 gets no trailing zeros and 12345.6789
    // is rounded to three decimals.
    EXPECT_EQ(c.format(0.1, "#0.###"), "0.1");
    EXPECT_EQ(german.format(0.04, "#0.###"), "0,04");
    EXPECT_EQ(german.format(10, "#0.###"), "10");                 // no point without decimals
    EXPECT_EQ(german.format(12345.6789, "#0.###"), "12345,679");  // never grouped
}

TEST(RegionalNumbers, TheDefaultLocaleIsTakenWhenTheObjectIsMade)
{
    // A default-made QLocale is a copy of the current default. It is put back at the end because
    // setDefault acts on the whole process and would change later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const vb::RegionalNumbers german;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(german.formatNumber(1234.5, 1), "1.234,5");
    EXPECT_EQ(vb::RegionalNumbers().formatNumber(1234.5, 1), "1234.5");
    QLocale::setDefault(saved);
}

}  // namespace
