// Decimal numbers in text ("0.57735", "-1", "1e-3"), read closely enough to
// compare normals: within a few units in the last place of a double, not
// rounded as exactly as the C library would. By hand, because a mesh holds
// millions of them and the library's readers depend on the locale.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/Integers.h"

namespace text {

// Reads an optional sign, digits with an optional point and more digits,
// and an optional exponent, at `p` (no white space first). On success
// stores the value, moves `p` past it and answers true; otherwise leaves
// `p` (a point alone, or a sign alone, is no number).
inline bool ReadDecimal(const char*& p, const char* end, double& value) {
    const char* q = p;
    bool negative = false;
    if (q != end && (*q == '-' || *q == '+')) negative = *q++ == '-';
    std::uint64_t mantissa = 0;
    int scale = 0;  // the power of ten the mantissa is to be multiplied by
    int digits = 0;
    for (; q != end && IsDigit(*q); ++q, ++digits) {
        if (mantissa < 100000000000000000ull)
            mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        else
            ++scale;  // digits beyond 17 change nothing a double holds
    }
    if (q != end && *q == '.') {
        ++q;
        for (; q != end && IsDigit(*q); ++q, ++digits) {
            if (mantissa < 100000000000000000ull) {
                mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
                --scale;
            }
        }
    }
    if (digits == 0) return false;
    if (q != end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        std::int32_t exponent;
        if (ReadInt(e, end, exponent) && exponent > -400 && exponent < 400) {
            scale += exponent;
            q = e;
        }
    }
    double result = static_cast<double>(mantissa);
    double power = 1;
    for (int n = scale < 0 ? -scale : scale; n > 0; --n) power *= 10;
    result = scale < 0 ? result / power : result * power;
    value = negative ? -result : result;
    p = q;
    return true;
}

// Passes over what ReadDecimal reads, exactly as far, without its value:
// for numbers that are written out again as they stand.
inline bool SkipDecimal(const char*& p, const char* end) {
    const char* q = p;
    if (q != end && (*q == '-' || *q == '+')) ++q;
    const char* digits = q;
    while (q != end && IsDigit(*q)) ++q;
    std::ptrdiff_t count = q - digits;
    if (q != end && *q == '.') {
        digits = ++q;
        while (q != end && IsDigit(*q)) ++q;
        count += q - digits;
    }
    if (count == 0) return false;
    if (q != end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        std::int32_t exponent;
        if (ReadInt(e, end, exponent) && exponent > -400 && exponent < 400) q = e;
    }
    p = q;
    return true;
}

}  // namespace text
