#include "ParseDecimal.h"

#include <cmath>
#include <cstdint>

namespace cli {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly: one multiplication or division
// by one of them rounds correctly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Enough digits for any double; those beyond only move the exponent.
constexpr int kMaxDigits = 19;
// Far beyond any double's range, and far from overflowing an int.
constexpr int kMaxExponent = 100000;

}  // namespace

bool ParseDecimal(const char*& p, const char* end, double& value) {
    const char* s = p;
    bool negative = false;
    if (s != end && (*s == '-' || *s == '+')) negative = *s++ == '-';

    std::uint64_t mantissa = 0;
    int digits = 0;    // significant digits kept in `mantissa`
    int exponent = 0;  // of ten, applied to `mantissa`
    bool any = false;
    for (; s != end && IsDigit(*s); ++s) {
        any = true;
        if (digits < kMaxDigits) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*s - '0');
            digits += mantissa != 0;
        } else if (exponent < kMaxExponent) {
            ++exponent;
        }
    }
    if (s != end && *s == '.') {
        for (++s; s != end && IsDigit(*s); ++s) {
            any = true;
            if (digits < kMaxDigits) {
                mantissa = mantissa * 10 + static_cast<unsigned>(*s - '0');
                digits += mantissa != 0;
                if (exponent > -kMaxExponent) --exponent;
            }
        }
    }
    if (!any) return false;

    if (s != end && (*s == 'e' || *s == 'E')) {
        const char* e = s + 1;
        bool negativeExponent = false;
        if (e != end && (*e == '-' || *e == '+')) negativeExponent = *e++ == '-';
        if (e != end && IsDigit(*e)) {
            int written = 0;
            for (; e != end && IsDigit(*e); ++e)
                if (written < kMaxExponent) written = written * 10 + (*e - '0');
            exponent += negativeExponent ? -written : written;
            s = e;
        }
    }

    double result = static_cast<double>(mantissa);
    if (mantissa == 0) {
        result = 0;
    } else if (exponent >= 0 && exponent <= 22) {
        result *= kExactPowers[exponent];
    } else if (exponent < 0 && exponent >= -22) {
        result /= kExactPowers[-exponent];
    } else if (exponent > 0) {
        result *= std::pow(10.0, exponent);
    } else {
        // In two steps, so that a small number is not lost to a power of ten
        // below the smallest double on the way.
        result /= kExactPowers[22];
        result *= std::pow(10.0, exponent + 22);
    }
    value = negative ? -result : result;
    p = s;
    return true;
}

}  // namespace cli
