// A float as the shortest decimal text that reads back as the same float
// ("0.6", not "0.600000024"), for positions that are computed, not copied.
#pragma once

#include <cstdio>
#include <string>

#include "text/Decimals.h"

namespace text {

inline std::string FloatText(float value) {
    char buffer[48];
    for (int digits = 1; digits <= 9; ++digits) {
        const int n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (n <= 0 || n >= static_cast<int>(sizeof buffer)) break;
        // A locale's decimal comma is no OBJ number.
        for (int i = 0; i < n; ++i)
            if (buffer[i] == ',') buffer[i] = '.';
        const char* p = buffer;
        double back;
        if (ReadDecimal(p, buffer + n, back) && static_cast<float>(back) == value) return std::string(buffer, n);
    }
    return std::string(buffer);
}

// Appends the decimal digits of `value` to `out` (room for 20 bytes), and
// answers the end.
inline char* AppendUnsigned(char* out, std::uint64_t value) {
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) *out++ = digits[--n];
    return out;
}

}  // namespace text
