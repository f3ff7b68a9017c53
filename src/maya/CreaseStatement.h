// The crease statement a transfer writes into a scene: the head with the
// count, then one line listing every crease edge's number with its value,
// 1000 unless the caller chose another:
//     "  setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 2"
//     " 3 1000 7 1000  ;"
// Pairs the caller keeps from the statement replaced go in among them, in
// edge order. Written as it is made (a large mesh has a dozen bytes for
// every crease edge), into anything with write(const char*, std::size_t).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "maya/EdgeNumbers.h"

namespace maya {

constexpr std::string_view kStatementHead = "  setAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge ";
constexpr std::string_view kDefaultCreaseValue = "1000";

// Pairs kept from the statement replaced: edge number and value text,
// ascending by edge number, each number once.
using KeptCreases = std::vector<std::pair<std::int64_t, std::string_view>>;

template <class Out>
void WriteDecimal(Out& out, std::int64_t value) {
    char text[24];
    char* p = text + sizeof text;
    std::uint64_t n = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (value < 0) *--p = '-';
    out.write(p, static_cast<std::size_t>(text + sizeof text - p));
}

// Every pair of the statement in edge order: the new crease edges with
// `value`, the kept ones between them (a new one wins on an edge both have).
template <class Visit>
void ForEachCrease(const AscendingNumbers& numbers, std::string_view value, const KeptCreases& kept, Visit&& visit) {
    std::size_t k = 0;
    numbers.forEach([&](std::int64_t number) {
        for (; k < kept.size() && kept[k].first < number; ++k) visit(kept[k].first, kept[k].second);
        if (k < kept.size() && kept[k].first == number) ++k;
        visit(number, value);
    });
    for (; k < kept.size(); ++k) visit(kept[k].first, kept[k].second);
}

// The statement, each line ending in `newline`.
template <class Out>
void WriteCreaseStatement(Out& out, const AscendingNumbers& numbers, std::string_view value, const KeptCreases& kept,
                          std::string_view newline) {
    std::int64_t count = 0;
    if (kept.empty()) {
        count = static_cast<std::int64_t>(numbers.size());
    } else {
        ForEachCrease(numbers, value, kept, [&count](std::int64_t, std::string_view) { ++count; });
    }
    out.write(maya::kStatementHead.data(), maya::kStatementHead.size());
    WriteDecimal(out, count);
    out.write(newline.data(), newline.size());
    out.write(" ", 1);
    ForEachCrease(numbers, value, kept, [&out](std::int64_t number, std::string_view text) {
        WriteDecimal(out, number);
        out.write(" ", 1);
        out.write(text.data(), text.size());
        out.write(" ", 1);
    });
    out.write(" ;", 2);
    out.write(newline.data(), newline.size());
}

// Its size in bytes.
inline std::uint64_t CreaseStatementSize(const AscendingNumbers& numbers, std::string_view value,
                                         const KeptCreases& kept, std::string_view newline) {
    struct Counter {
        std::uint64_t bytes = 0;
        void write(const char*, std::size_t n) { bytes += n; }
    } counter;
    WriteCreaseStatement(counter, numbers, value, kept, newline);
    return counter.bytes;
}

}  // namespace maya
