// Hexadecimal fields as the instrument's frames carry them: the unchecked reading of the frame layer, the checked
// reading at the edge, and the upper-case writing.
#include "platform/hexfield.h"

#include <gtest/gtest.h>

namespace {

TEST(HexField, Reading)
{
    const struct {
        QByteArray digits;
        std::optional<std::int32_t> value;  // nullopt: leaves the 32-bit range
        bool upperDigits;
        std::optional<std::int32_t> checked;  // nullopt: refused at the edge
    } cases[] = {
        {"00A3", 163, true, 163},
        {"0", 0, true, 0},
        {"", 0, false, std::nullopt},
        {"7FFFFFFF", 2147483647, true, 2147483647},
        {"80000000", std::nullopt, true, std::nullopt},
        {"000000000000001F", 31, true, 31},  // leading zeros never overflow
        {"a", 42, false, std::nullopt},      // lower case is misread, and refused where it is checked
        {"G", 16, false, std::nullopt},
        {" ", -16, false, std::nullopt},  // a blank is a digit of -16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits.toStdString());
        EXPECT_EQ(hexfield::value(c.digits), c.value);
        EXPECT_EQ(hexfield::isUpperDigits(c.digits), c.upperDigits);
        EXPECT_EQ(hexfield::checkedValue(c.digits), c.checked);
    }
    const struct {
        char digit;
        int value;
    } digits[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {':', 3}, {'\xFF', 200}};
    for (const auto& d : digits)
        EXPECT_EQ(hexfield::digitValue(d.digit), d.value) << d.digit;
}

TEST(HexField, Writing)
{
    const struct {
        std::uint64_t value;
        int minDigits;
        const char* text;
    } cases[] = {
        {0, 1, "0"},
        {5, 2, "05"},
        {255, 2, "FF"},
        {256, 2, "100"},
        {0xABC, 3, "ABC"},
        {0x1F, 5, "0001F"},
        {0xFFFFFFFFFFull, 1, "FFFFFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexfield::upperDigits(c.value, c.minDigits), c.text) << c.value;
}

}  // namespace
