// The hard-edge flags of a Maya edge list: the third number of each
// (vertex, vertex, flag) triple, 0 for a hard edge and 1 for a soft one, as
// Maya writes it, one digit. Read as the scan goes by (EdgeNumbers hands
// each triple over), each edge is given the flag a mesh's smoothing says;
// the places of the flags that change are kept, for the rewrite to change
// those bytes and no other. A flag that is not the one digit 0 or 1 is left
// as it stands. On text in memory, like the scan.
#pragma once

#include <cstdint>
#include <vector>

#include "maya/AscendingNumbers.h"
#include "mesh/EdgeSet.h"
#include "mesh/EdgeSmoothing.h"

namespace maya {

struct FlagCounts {
    std::int64_t edges = 0;                       // triples read
    std::int64_t hardBefore = 0, softBefore = 0;  // flags 0 and 1 as the scene has them
    std::int64_t hardAfter = 0, softAfter = 0;    // as the rewrite leaves them
    std::int64_t otherFlags = 0;                  // neither the digit 0 nor 1: left as they stand
    std::int64_t changed = 0;                     // flags the rewrite changes
    std::int64_t border = 0;                      // edges of one face of the mesh: left
    std::int64_t nonManifold = 0;                 // of more than two faces: left
    std::int64_t unmatched = 0;                   // of no face of the mesh: left
};

class EdgeFlags {
public:
    // Flags as `smoothing` answers them.
    explicit EdgeFlags(const mesh::EdgeSmoothing& smoothing) : smoothing_(&smoothing) {}
    // No flags: every edge of the list put in `edges`.
    explicit EdgeFlags(mesh::EdgeSet& edges) : collect_(&edges) {}

    // Lists the edges whose flag is hard once rewritten in `hard` (null:
    // lists none).
    void listHard(std::vector<mesh::Edge>* hard) { hard_ = hard; }

    // Keeps the places of the flags that change in fresh() too, for a
    // caller that writes them as the scene goes by and empties it.
    void keepFresh() { keepFresh_ = true; }
    std::vector<std::uint64_t>& fresh() { return fresh_; }

    // A new edge list: the counts start over.
    void restart() {
        counts_ = FlagCounts();
        changes_.clear();
        fresh_.clear();
        sum_ = 0;
        if (collect_) *collect_ = mesh::EdgeSet();
        if (hard_) hard_->clear();
    }

    // The line being read starts at `data`, which stands at position `at`.
    void atLine(const char* data, std::uint64_t at) {
        line_ = data;
        lineAt_ = at;
    }

    // A triple of the edge list, its flag's text [flag, flagEnd) in the line.
    void triple(std::int32_t a, std::int32_t b, const char* flag, const char* flagEnd) {
        const mesh::Edge e = mesh::MakeEdge(a, b);
        if (collect_) {
            collect_->insert(e);
            return;
        }
        ++counts_.edges;
        const mesh::FlagAnswer answer = smoothing_->answer(e);
        sum_ += answer.faces * mesh::EdgeMix(e);
        const bool digit = flagEnd - flag == 1 && (*flag == '0' || *flag == '1');
        if (!digit) {
            ++counts_.otherFlags;
            count(answer.choice);
            return;
        }
        const bool hard = *flag == '0';
        ++(hard ? counts_.hardBefore : counts_.softBefore);
        bool hardAfter = hard;
        if (answer.choice == mesh::FlagChoice::Hard || answer.choice == mesh::FlagChoice::Soft) {
            hardAfter = answer.choice == mesh::FlagChoice::Hard;
            if (hardAfter != hard) {
                ++counts_.changed;
                const std::uint64_t at = lineAt_ + static_cast<std::uint64_t>(flag - line_);
                changes_.push(static_cast<std::int64_t>(at));
                if (keepFresh_) fresh_.push_back(at);
            }
        } else {
            count(answer.choice);
        }
        ++(hardAfter ? counts_.hardAfter : counts_.softAfter);
        if (hardAfter && hard_) hard_->push_back(e);
    }

    // Takes in the flags of a stretch of the list read on its own (see
    // EdgeListPart), which follows what was read here: each one that
    // changes is fresh here too.
    void absorb(const EdgeFlags& part, const std::vector<mesh::Edge>& partHard) {
        counts_.edges += part.counts_.edges;
        counts_.hardBefore += part.counts_.hardBefore;
        counts_.softBefore += part.counts_.softBefore;
        counts_.hardAfter += part.counts_.hardAfter;
        counts_.softAfter += part.counts_.softAfter;
        counts_.otherFlags += part.counts_.otherFlags;
        counts_.changed += part.counts_.changed;
        counts_.border += part.counts_.border;
        counts_.nonManifold += part.counts_.nonManifold;
        counts_.unmatched += part.counts_.unmatched;
        part.changes_.forEach([this](std::int64_t at) {
            changes_.push(at);
            if (keepFresh_) fresh_.push_back(static_cast<std::uint64_t>(at));
        });
        sum_ += part.sum_;
        if (hard_) hard_->insert(hard_->end(), partHard.begin(), partHard.end());
    }

    // Whether both answer by the same smoothing.
    bool sameSource(const EdgeFlags& other) const {
        return smoothing_ == other.smoothing_ && !collect_ && !other.collect_;
    }

    const FlagCounts& counts() const { return counts_; }
    // The positions of the flags that change, ascending: each is the digit
    // 0 or 1, and becomes the other.
    const AscendingNumbers& changes() const { return changes_; }
    // Whether the answers held: an exact smoothing's always do; a guessing
    // one's where the scene's edges sum as the mesh's (see EdgeSmoothing).
    bool consistent() const { return smoothing_ && (smoothing_->exact() || sum_ == smoothing_->meshSum()); }

private:
    void count(mesh::FlagChoice choice) {
        switch (choice) {
        case mesh::FlagChoice::Border: ++counts_.border; break;
        case mesh::FlagChoice::NonManifold: ++counts_.nonManifold; break;
        case mesh::FlagChoice::Unmatched: ++counts_.unmatched; break;
        default: break;
        }
    }

    const mesh::EdgeSmoothing* smoothing_ = nullptr;
    mesh::EdgeSet* collect_ = nullptr;
    std::vector<mesh::Edge>* hard_ = nullptr;
    FlagCounts counts_;
    AscendingNumbers changes_;
    bool keepFresh_ = false;
    std::vector<std::uint64_t> fresh_;
    std::uint64_t sum_ = 0;
    const char* line_ = nullptr;
    std::uint64_t lineAt_ = 0;
};

}  // namespace maya
