// The crease statement a transfer writes into a scene: the head with the
// count, then one line listing every crease edge's number with the value
// 1000:
//     "  setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 2"
//     " 3 1000 7 1000  ;"
// Written as it is made (a large mesh has a dozen bytes for every crease
// edge), into anything with write(const char*, std::size_t).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "MayaEdgeNumbers.h"

namespace creases {

namespace maya {
constexpr std::string_view kStatementHead = "  setAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge ";
constexpr std::string_view kCreaseValue = " 1000 ";
}  // namespace maya

inline std::size_t DecimalDigits(std::uint64_t n) {
    std::size_t digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

template <class Out>
void WriteDecimal(Out& out, std::uint64_t n) {
    char text[24];
    char* p = text + sizeof text;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    out.write(p, static_cast<std::size_t>(text + sizeof text - p));
}

// The statement for the numbers, each line ending in `newline`.
template <class Out>
void WriteCreaseStatement(Out& out, const AscendingNumbers& numbers, std::string_view newline) {
    out.write(maya::kStatementHead.data(), maya::kStatementHead.size());
    WriteDecimal(out, numbers.size());
    out.write(newline.data(), newline.size());
    out.write(" ", 1);
    numbers.forEach([&out](std::int64_t number) {
        WriteDecimal(out, static_cast<std::uint64_t>(number));
        out.write(maya::kCreaseValue.data(), maya::kCreaseValue.size());
    });
    out.write(" ;", 2);
    out.write(newline.data(), newline.size());
}

// Its size in bytes.
inline std::uint64_t CreaseStatementSize(const AscendingNumbers& numbers, std::string_view newline) {
    std::uint64_t size = maya::kStatementHead.size() + DecimalDigits(numbers.size()) + 2 * newline.size() + 3;
    numbers.forEach([&size](std::int64_t number) {
        size += DecimalDigits(static_cast<std::uint64_t>(number)) + maya::kCreaseValue.size();
    });
    return size;
}

}  // namespace creases
