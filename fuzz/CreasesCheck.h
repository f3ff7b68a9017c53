// What must hold after GetCreases, whatever the files held.
#pragma once

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Reference.h"
#include "transfer/CreaseTransfer.h"
#include "pellando.h"

namespace fuzz {

// How the transfer is scheduled, from the input's first three bytes (bit 0
// of the first picks the grouping, bit 4 the text rules): whether the scene
// is copied ahead, whether the mesh is read in two parts and on a second
// thread, and where it splits (a share of
// `meshSize`). Far below the sizes the library itself starts at, so that
// the fuzzer reaches those paths.
inline transfer::CreaseSchedule ScheduleFrom(const std::uint8_t* data, std::size_t size, std::size_t meshSize) {
    transfer::CreaseSchedule schedule = transfer::DefaultSchedule();
    const unsigned flags = size > 0 ? data[0] : 0;
    const unsigned share = size > 2 ? (unsigned(data[1]) << 8 | data[2]) : 0;
    schedule.copyAheadFrom = flags & 2 ? 0 : UINT64_MAX;
    schedule.splitFrom = flags & 4 ? 0 : UINT64_MAX;
    schedule.secondThread = (flags & 8) != 0;
    schedule.splitAt = share == 0 ? 0 : static_cast<std::uint64_t>(meshSize) * share / 65536 + 1;
    // Bit 5: the scene's edge lists read in two parts, the second looked
    // for as far into the list as the share says (0: near its middle); bit
    // 7: a second part taken is not read again, however short.
    if (flags & 32) {
        schedule.edgeListSplitFrom = 0;
        schedule.edgeListSplitAt = share % 4096;
        if (flags & 128) schedule.passOverFrom = 0;
    }
    return schedule;
}

// The text rules, from bit 4 of the input's first byte: the Windows rules
// are reached by every build.
inline text::TextRules RulesFrom(const std::uint8_t* data, std::size_t size) {
    return size > 0 && (data[0] & 16) ? text::kWindowsRules : text::kPosixRules;
}

// The transfer with that schedule, as GetCreases runs it but by `rules`.
inline float Transfer(const std::string& objPath, const std::string& scenePath, char groupChar,
                      const transfer::CreaseSchedule& schedule, text::TextRules rules) {
    transfer::CreaseRequest request;
    request.meshPath = objPath;
    request.scenePath = scenePath;
    request.groupChar = groupChar;
    request.rules = rules;
    try {
        return transfer::TransferCreases(request, nullptr, schedule).exportResult();
    } catch (...) {
        Check(false, "the transfer threw");
        return 0;
    }
}

// The lines that a crease statement may be made of: the statement's first
// line (`setAttr ".cd"` after blanks and tabs, or the old marker) and lines
// of numbers only. GetCreases may remove and add such lines, no other.
inline bool MayBeCreaseStatement(const std::string& line) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 13, "setAttr \".cd\"") == 0) return true;
    if (line.find("  \tsetAttr \".cd\"") != std::string::npos) return true;
    return line.find_first_not_of("0123456789+-.eE \t;\r") == std::string::npos;
}

// The transfer on one thread, in one pass: what every schedule must give.
inline transfer::CreaseSchedule OnePass() {
    transfer::CreaseSchedule schedule = transfer::DefaultSchedule();
    schedule.copyAheadFrom = schedule.splitFrom = UINT64_MAX;
    schedule.edgeListSplitFrom = INT64_MAX;
    return schedule;
}

inline std::vector<std::string> OtherLines(const std::string& bytes, text::TextRules rules) {
    std::vector<std::string> kept;
    for (const std::string& line : ReferenceLines(bytes, rules.windows).value_or(std::vector<std::string>()))
        if (!MayBeCreaseStatement(line)) kept.push_back(line);
    return kept;
}

// After a transfer grouped by `groupChar` that answered `result` on a scene
// that held `before`.
inline void CheckScene(float result, int groups, const std::string& before, const std::string& scenePath,
                       const std::string& objPath, char groupChar, text::TextRules rules) {
    const std::string after = Read(scenePath);
    if (result < 0) {
        Check(after == before, "a failure changed the scene");
        return;
    }
    Check(result == groups, "success answered another count than the number of groups");
    Check(OtherLines(after, rules) == OtherLines(before, rules), "a line outside the crease statement changed");
    // Without the old marker the statement written is the one a second run
    // replaces, with the same edges: nothing more changes.
    if (before.find("  \tsetAttr \".cd\"") == std::string::npos) {
        Check(Transfer(objPath, scenePath, groupChar, OnePass(), rules) == result, "a second run answered differently");
        Check(Read(scenePath) == after, "a second run changed the scene again");
    }
}

// The transfer in one pass on this thread gives what a scheduled transfer
// gave: `result` and the scene `after`, from the scene `before`.
inline void CheckSameAsOnePass(float result, const std::string& before, const std::string& after,
                               const std::string& scenePath, const std::string& objPath, char groupChar,
                               text::TextRules rules) {
    Write(scenePath, before);
    Check(Transfer(objPath, scenePath, groupChar, OnePass(), rules) == result, "one pass answered differently");
    Check(Read(scenePath) == after, "one pass wrote another scene");
}

}  // namespace fuzz
