// What every tool's verdict carries beside its counts: warnings with their
// codes, and the names of the options its messages tell the caller to use.
#pragma once

#include <string>

#include "answers/Answers.h"

namespace tools {

struct Warning {
    answers::Warning kind;
    std::string text;

    const char* code() const { return answers::CodeOf(kind); }
};

// How the caller spells its options in messages that tell how to change
// the outcome: the program's flags, or the C API's field names.
struct OptionNames {
    const char* force = "--force";
    const char* strict = "--strict";
    const char* mesh = "--mesh NAME";
    const char* smoothingGroups = "--smoothing-groups";
    // How to rewrite a file in place, where an output names the input; null
    // for the program's "give IN.obj alone".
    const char* inPlace = nullptr;
};

}  // namespace tools
