// What each export's results mean, in words: the one table that the
// program's messages read (and that a tool library built on the core can
// hand out). include/pellando.h says the same to host developers, in full.
#pragma once

#include <cstddef>

namespace answers {

// The code of the rows that stand for a success that is a number of its own,
// not a code: any count GetCreases answers, any version Version answers.
constexpr int kCount = 1;

struct Meaning {
    const char* exportName;  // "GetCreases", ...
    int code;                // a result code of enum PellandoResult, or kCount
    const char* words;
};

// The words for `result` answered by the export `exportName`: its success
// (GetCreases: any count above 0; Version: any answer) or one of its failure
// codes. Null for an export or a result the library does not answer.
const char* MeaningOf(const char* exportName, float result);

// Every entry of the table, in export order, for listings and checks.
const Meaning* AllMeanings(std::size_t& count);

}  // namespace answers
