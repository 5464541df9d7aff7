// VB runtime conversions the programs' texts and files depend on.
#include "qtprint.h"
#include "platform/vb.h"
#include "platform/vberror.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cmath>
#include <limits>

namespace {

// Tables of values and exact expected results fix how numbers, dates and error numbers become text
// and how text becomes numbers. Rounding depends on the function: format rounds halves away from
// zero, cint and clng round them to even. The conversions that can refuse a value return an empty
// optional, while val takes whatever number the text starts with and gives 0 if there is none. One
// test repeats some conversions under a locale with a decimal comma, which must change none of
// them.
TEST(VbFormat, PicturesRoundHalvesAwayFromZero)
{
    struct Case {
        double value;
        const char* picture;
        const char* expected;
    };
    // A 0 in the picture always prints a digit and a # only where one is needed: 12.5 under
    // "#0.##" gives 12.5, and 10 under "#0.###" loses even its point. A # after a 0 before the
    // point counts as a 0, so 7 under "0###" gives 0007. Digits before the point are never cut, as
    // 123 under "00" shows.
    const Case cases[] = {
        {2.675, "0.00", "2.68"},  // binary 2.67499..., decimal 2.675
        {0.125, "#0.00", "0.13"},
        {0.5, "0", "1"},
        {-0.5, "0", "-1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-2.5, "#0", "-3"},
        {1.0005, "#0.000", "1.001"},
        {12345.6789, "#0.000", "12345.679"},
        {1234567.0, "#0.0", "1234567.0"},  // no thousands separator
        {1234567.0, "#,##0", "1234567"},
        {3.0, "00", "03"},
        {123.0, "00", "123"},
        {7.0, "0###", "0007"},
        {0.25, "#0.0", "0.3"},
        {9.96, "#0.0", "10.0"},
        {99.95, "0.0", "100.0"},
        {0.0, "#0.000", "0.000"},
        {-0.0004, "0.000", "0.000"},  // no "-0.000"
        {-1.25, "#0.0", "-1.3"},
        {0.4, "#0.###", "0.4"},
        {10.0, "#0.###", "10"},
        {0.0049, "#0.##", "0"},
        {12.5, "#0.##", "12.5"},
        {1.5, "+00.00", "+01.50"},
        {0.5, "#.00", ".50"},
        {5.0, "0 Hz", "5 Hz"},
        {1e20, "0", "100000000000000000000"},
        {123456789012.345, "0.000", "123456789012.345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " of " + std::to_string(c.value));
        EXPECT_EQ(vb::format(c.value, c.picture), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(vb::formatSingle(2.675f, "0.00"), "2.68");
    // As a double, 2.675f is about 2.67499995 and rounds down. formatSingle has to round the
    // decimal value the float stands for, 2.675.
    EXPECT_EQ(vb::format(double(2.675f), "0.00"), "2.67");  // why formatSingle exists
}

TEST(VbConvert, WholeNumbersRoundHalvesToEven)
{
    struct Case {
        double value;
        std::optional<std::int16_t> cint;
        std::optional<std::int32_t> clng;
    };
    // The range is checked after rounding. 32767.4 becomes 32767 and fits 16 bits, 32767.5 goes to
    // the even 32768 and does not, while -32768.5 goes to the even -32768 and still fits. NaN and
    // infinity fit neither type.
    const Case cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 2},
        {2.5, 2, 2},
        {-2.5, -2, -2},
        {2.5000001, 3, 3},
        {32767.4, 32767, 32767},
        {32767.5, std::nullopt, 32768},  // rounds to 32768: overflow for an Integer
        {-32768.5, -32768, -32768},
        {-32769.0, std::nullopt, -32769},
        {2147483647.5, std::nullopt, std::nullopt},
        {-2147483648.5, std::nullopt, -2147483648},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vb::cint(c.value), c.cint);
        EXPECT_EQ(vb::clng(c.value), c.clng);
    }
}

TEST(VbConvert, ValReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks inside the number are skipped, so "1 2 3" reads as 123, and an exponent without
    // digits is dropped, so "5e" is 5. D marks an exponent as E does. A hex value that fits 16
    // bits is taken as signed, which makes &HFFFF -1, while &H10000 is 65536.
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -3.5e2x", -350},
        {"1 2 3", 123},
        {"&H1F", 31},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&O17", 15},
        {"&H10000", 65536},
        {".5", 0.5},
        {"1.2.3", 1.2},
        {"5e", 5},
        {"2D3", 2000},
        {"+7", 7},
        {"-", 0},
        {"1e400", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::val(c.text), c.expected);
    }
}

TEST(VbConvert, TextConversionsRefuseWhatDoesNotConvert)
{
    struct Case {
        const char* text;
        std::optional<double> cdbl;
        std::optional<std::int32_t> clng;
        std::optional<bool> cbool;
    };
    // Unlike val, these need the whole text to convert: "12abc" gives nothing here and 12 there.
    // Blanks around the number are allowed. True and False convert to a Boolean only, and
    // 3000000000 fits a Double but not 32 bits. clng rounds to even here too, so 2.5 gives 2 and
    // 3.5 gives 4.
    const Case cases[] = {
        {"42", 42, 42, true},
        {" 2.5 ", 2.5, 2, true},
        {"3.5", 3.5, 4, true},
        {"-1", -1, -1, true},
        {"0", 0, 0, false},
        {"True", std::nullopt, std::nullopt, true},
        {"false", std::nullopt, std::nullopt, false},
        {"TRUE", std::nullopt, std::nullopt, true},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt},
        {"1e3", 1000, 1000, true},
        {"&H1F", 31, 31, true},
        {"3000000000", 3e9, std::nullopt, true},
        {"1e999", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::cdbl(c.text), c.cdbl);
        EXPECT_EQ(vb::clng(QString::fromLatin1(c.text)), c.clng);
        EXPECT_EQ(vb::cbool(c.text), c.cbool);
    }
}

TEST(VbConvert, NumberTexts)
{
    struct Case {
        double value;
        const char* cstr;
        const char* print;
    };
    // Fifteen significant digits are kept, which turns 0.1 + 0.2 into 0.3. The exponent form
    // starts at 1E+15, where a whole number would need a sixteenth digit. printNumber puts a blank
    // where a minus sign would stand and one more behind the number, and minus zero loses its
    // sign.
    const Case cases[] = {
        {5, "5", " 5 "},
        {-5, "-5", "-5 "},
        {0, "0", " 0 "},
        {-0.0, "0", " 0 "},
        {0.5, "0.5", " 0.5 "},
        {1e5, "100000", " 100000 "},
        {0.1 + 0.2, "0.3", " 0.3 "},
        {1.0 / 3, "0.333333333333333", " 0.333333333333333 "},
        {123456789012345.0, "123456789012345", " 123456789012345 "},
        {1e15, "1E+15", " 1E+15 "},
        {-1.5e-7, "-1.5E-07", "-1.5E-07 "},
        {0.0001, "0.0001", " 0.0001 "},
        {1e100, "1E+100", " 1E+100 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cstr);
        EXPECT_EQ(vb::cstr(c.value), QString::fromLatin1(c.cstr));
        EXPECT_EQ(vb::printNumber(c.value), QString::fromLatin1(c.print));
    }
    struct SingleCase {
        float value;
        const char* cstr;
    };
    // A Single keeps seven digits: 1234567 stays whole, 1e7 takes the exponent form, and pi is
    // rounded to 3.141593.
    const SingleCase singles[] = {
        {0.1f, "0.1"}, {1e5f, "100000"}, {1234567.0f, "1234567"}, {1e7f, "1E+07"}, {-3.14159265f, "-3.141593"},
    };
    for (const auto& c : singles) {
        SCOPED_TRACE(c.cstr);
        EXPECT_EQ(vb::cstrSingle(c.value), QString::fromLatin1(c.cstr));
    }
    EXPECT_EQ(vb::printNumberSingle(0.1f), " 0.1 ");
    EXPECT_EQ(vb::boolText(true), "True");
    EXPECT_EQ(vb::boolText(false), "False");
}

// Builds a locale whose decimal point is ',' from scratch, so the test needs no installed locales.
bool useCommaLocale(const QTemporaryDir& dir)
{
    QFile charmap(dir.filePath("ascii.cm"));
    QFile source(dir.filePath("comma.src"));
    if (!charmap.open(QIODevice::WriteOnly) || !source.open(QIODevice::WriteOnly))
        return false;
    charmap.write("<code_set_name> ASCII\n<escape_char> /\nCHARMAP\n");
    // One line for each ASCII code, for example "<U0041> /x41" for the letter A, with / as the
    // escape character declared above.
    for (int c = 0; c < 128; ++c)
        charmap.write(
            QStringLiteral("<U%1> /x%2\n").arg(c, 4, 16, QLatin1Char('0')).arg(c, 2, 16, QLatin1Char('0')).toLatin1());
    charmap.write("END CHARMAP\n");
    source.write("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    // Both files are closed before localedef starts, since text still in their buffers would be
    // missing for the other process.
    charmap.close();
    source.close();
    // localedef warns about the categories left out (-c writes the locale anyway) and exits non-zero.
    QProcess localedef;
    localedef.start("localedef", {"-c", "-f", charmap.fileName(), "-i", source.fileName(), dir.filePath("comma")});
    localedef.waitForFinished(60000);
    // The C library looks for locales in the directory LOCPATH names, so "comma" is found there by
    // its directory name.
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    // Whether the locale can be set is the real test of success, as the exit code of localedef
    // says nothing useful here.
    return std::setlocale(LC_NUMERIC, "comma") != nullptr;
}

TEST(VbConvert, TextsIgnoreTheDesktopLocale)
{
    // Qt takes the C locale from the environment; a ',' locale must not change any file text.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(useCommaLocale(dir));
    char printed[16];
    // Without this proof the checks below would also pass if the process were still using a
    // decimal point.
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    EXPECT_STREQ(printed, "2,5");  // the locale is in force
    EXPECT_EQ(vb::format(2.5, "0.00"), "2.50");
    EXPECT_EQ(vb::cstr(0.5), "0.5");
    EXPECT_EQ(vb::printNumber(-1.25), "-1.25 ");
    EXPECT_EQ(vb::val("1.5"), 1.5);
    EXPECT_EQ(vb::cdbl("1.5"), 1.5);
    // The comma is refused even while it is the locale's own decimal point.
    EXPECT_EQ(vb::cdbl("1,5"), std::nullopt);
    // The locale holds for the whole process and would reach the tests that follow. saved is a
    // copy, because a later setlocale call may overwrite the text that the first one returned.
    std::setlocale(LC_NUMERIC, saved.c_str());
    qunsetenv("LOCPATH");
}

TEST(VbDates, Pictures)
{
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 4));
    struct Case {
        const char* picture;
        const char* expected;
    };
    // mm means the month, but after hh it means the minutes: "yyyymmdd" gives 03 for March and
    // "hhmmss" gives 05 for the minutes. nn means the minutes as well. One d or m prints no
    // leading zero, two print one, three give the short name and four the full one.
    const Case cases[] = {
        {"yyyymmdd", "20240307"},     {"hhmmss", "090504"},
        {"yyyy-mm-dd", "2024-03-07"}, {"   hh:mm:ss", "   09:05:04"},
        {"hh:nn:ss", "09:05:04"},     {"ddd dd mmm yyyy", "Thu 07 Mar 2024"},
        {"dd.mm.yy", "07.03.24"},     {"dddd d mmmm", "Thursday 7 March"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(vb::formatDateTime(when, c.picture), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(vb::dateText(QDate(2024, 12, 31)), "12-31-2024");
    EXPECT_EQ(vb::timeText(QTime(23, 59, 1)), "23:59:01");
    // Both names come out empty, and only the blank between them is left.
    EXPECT_EQ(vb::formatDateTime(QDateTime(), "ddd mmm"), " ");  // no crash on an invalid date
}

TEST(VbError, NumbersCarryTheirStandardTexts)
{
    EXPECT_EQ(vb::errorDescription(vb::errFileNotFound), "File not found");
    EXPECT_EQ(vb::errorDescription(vb::errDivisionByZero), "Division by zero");
    EXPECT_EQ(vb::errorDescription(vb::errTypeMismatch), "Type mismatch");
    // A number without a text of its own gets the general one.
    EXPECT_EQ(vb::errorDescription(4711), "Application-defined or object-defined error");
    const vb::Error standard(vb::errOverflow);
    EXPECT_EQ(standard.number(), 6);
    EXPECT_EQ(standard.description(), "Overflow");
    const vb::Error own(4711, "file corrupt");
    EXPECT_EQ(own.description(), "file corrupt");
    // what() joins the number and the description with a blank, so a log line built from it shows
    // both.
    EXPECT_STREQ(own.what(), "4711 file corrupt");
}

}  // namespace
