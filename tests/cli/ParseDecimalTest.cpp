#include "ParseDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

struct Case {
    const char* text;
    bool ok;
    std::size_t used;  // bytes read as the number
    double value;
};

const double kInf = std::numeric_limits<double>::infinity();

// Equal, or off by less than 1e-12 of the value (a few units in the last
// place where the C library's pow is less exact, as on Windows); tiny
// numbers by a few of the smallest steps.
bool Close(double value, double expected) {
    return value == expected ||
           std::fabs(value - expected) <= 1e-12 * std::fabs(expected) + 4 * std::numeric_limits<double>::denorm_min();
}

// What a coordinate of an OBJ vertex line may look like, and where the
// number ends: the byte after it is left for the caller.
TEST(ParseDecimalTest, ReadsSignDigitsFractionAndExponentAndStopsAfterThem) {
    const Case cases[] = {
        {"0", true, 1, 0.0},
        {"42", true, 2, 42.0},
        {"-0.5", true, 4, -0.5},
        {"+2", true, 2, 2.0},
        {"00012.50", true, 8, 12.5},
        {".5", true, 2, 0.5},  // no leading digit
        {"-.25", true, 4, -0.25},
        {"5.", true, 2, 5.0},
        {"1e1", true, 3, 10.0},
        {"1.5E+3", true, 6, 1500.0},
        {"2.5e-3", true, 6, 0.0025},
        {"-7.25e-02 1", true, 9, -0.0725},
        {"1e00000000000000000005", true, 22, 1e5},
        {"0.1", true, 3, 0.1},
        {"3.14159265358979323846264338", true, 28, 3.14159265358979323846},
        {"12345678901234567890123", true, 23, 12345678901234567890123.0},
        {"0.000000000000000000000000123", true, 29, 1.23e-25},
        {"6.02214076e23", true, 13, 6.02214076e23},
        {"1.602176634e-19", true, 15, 1.602176634e-19},
        {"-4.9e-300", true, 9, -4.9e-300},
        {"1e400", true, 5, kInf},
        {"-1e99999999999999", true, 17, -kInf},
        {"1e-400", true, 6, 0.0},
        {"1e", true, 1, 1.0},  // an "e" without digits is not part of it
        {"1e+", true, 1, 1.0},
        {"1E-x", true, 1, 1.0},
        {"7x", true, 1, 7.0},
        {"1.2.3", true, 3, 1.2},
        {"1,5", true, 1, 1.0},  // a comma is no decimal point, whatever the locale
        {"2\t3", true, 1, 2.0},
        {"", false, 0, 0},
        {"x", false, 0, 0},
        {"-", false, 0, 0},
        {"+", false, 0, 0},
        {".", false, 0, 0},
        {"-.", false, 0, 0},
        {"e5", false, 0, 0},
        {"-e1", false, 0, 0},
        {" 1", false, 0, 0},  // the caller skips the blanks
        {"inf", false, 0, 0},
        {"nan", false, 0, 0},
        {"--1", false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        const char* p = text.data();
        double value = -123.0;
        const bool ok = cli::ParseDecimal(p, text.data() + text.size(), value);
        EXPECT_EQ(ok, c.ok) << '"' << text << '"';
        EXPECT_EQ(static_cast<std::size_t>(p - text.data()), c.used) << '"' << text << '"';
        if (c.ok)
            EXPECT_TRUE(Close(value, c.value)) << '"' << text << "\" read as " << value;
        else
            EXPECT_EQ(value, -123.0) << '"' << text << '"' << " changed the value";
    }
}

TEST(ParseDecimalTest, NegativeZeroKeepsItsSignAndTheEndIsNeverReadPast) {
    const std::string text = "-0.000";
    const char* p = text.data();
    double value = 1;
    ASSERT_TRUE(cli::ParseDecimal(p, text.data() + text.size(), value));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(std::signbit(value));

    // Only the first bytes belong to the number: "12" of "12345".
    const std::string digits = "12345";
    p = digits.data();
    ASSERT_TRUE(cli::ParseDecimal(p, digits.data() + 2, value));
    EXPECT_EQ(value, 12.0);
    EXPECT_EQ(p, digits.data() + 2);
    p = digits.data();
    EXPECT_FALSE(cli::ParseDecimal(p, p, value));
}

// Against the C library on many numbers of the shapes OBJ writers write and
// beyond: the same double where at most 15 digits and powers of ten up to 22
// make it exact, close elsewhere.
TEST(ParseDecimalTest, AgreesWithTheCLibraryOnGeneratedNumbers) {
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state](std::uint64_t bound) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % bound;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (next(3) == 0) text += '-';
        const int intDigits = static_cast<int>(next(9));
        int fractionDigits = static_cast<int>(next(i % 4 == 0 ? 22 : 8));
        if (intDigits == 0 && fractionDigits == 0) fractionDigits = 1;
        for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + next(10));
        if (fractionDigits > 0) text += '.';
        for (int d = 0; d < fractionDigits; ++d) text += static_cast<char>('0' + next(10));
        const bool wide = i % 2 == 0;
        int exponent = 0;
        if (next(2) == 0) {
            exponent = static_cast<int>(next(wide ? 601 : 31)) - (wide ? 300 : 15);
            text += "e" + std::to_string(exponent);
        }
        const double expected = std::strtod(text.c_str(), nullptr);
        const char* p = text.data();
        double value = 0;
        ASSERT_TRUE(cli::ParseDecimal(p, text.data() + text.size(), value)) << text;
        ASSERT_EQ(p, text.data() + text.size()) << text;

        std::size_t significant = 0;
        bool started = false;
        for (char c : text) {
            if (c == 'e') break;
            started = started || (c >= '1' && c <= '9');
            significant += started && c >= '0' && c <= '9';
        }
        // The number is (significant digits) x 10^scale.
        const int scale = exponent - fractionDigits;
        if (significant <= 15 && scale >= -22 && scale <= 22) {
            EXPECT_EQ(value, expected) << text;
        } else {
            EXPECT_TRUE(Close(value, expected)) << text << " read as " << value << ", not " << expected;
        }
    }
}

}  // namespace
