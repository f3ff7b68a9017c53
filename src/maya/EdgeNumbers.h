// The scene's edge numbers of a mesh's crease edges: the triples of a Maya
// edge list read as they go by, each numbered, the crease edges among them
// picked out. On text in memory; the hot loop of reading a scene.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "maya/AscendingNumbers.h"
#include "maya/EdgeFlags.h"
#include "mesh/EdgeSet.h"
#include "text/Integers.h"

namespace maya {

enum class BlockState { Continues, EndedAtSemicolon, EndedAtText };

// The scene's edge number of every crease edge, for the edge list being read.
// Edges are numbered in file order, so the numbers of the crease edges found
// come in ascending order too.
class EdgeNumbers {
public:
    explicit EdgeNumbers(const mesh::EdgeSet& creases)
        : creases_(creases), listed_((creases.slotCount() + 63) / 64, 0), slotsKept_(creases.slotCount() / 256 + 16) {
        // About 16 bits an edge, as a power of two of at least 2^16.
        std::size_t bits = std::size_t(1) << 16;
        filterShift_ = 48;
        while (bits < creases.size() * 16 && filterShift_ > 32) {
            bits <<= 1;
            --filterShift_;
        }
        filter_.assign(bits / 64, 0);
        creases.forEach([this](mesh::Edge e) {
            std::size_t bit = filterBit(e);
            filter_[bit / 64] |= std::uint64_t(1) << (bit % 64);
        });
        bits_ = filter_.data();
    }

    // For a stretch of the list read on its own (see EdgeListPart), beside
    // `whole`, which must outlive it: the same crease edges and filter, and
    // every crease edge found kept with its number, for absorb(). Only for a
    // crease set of at most 2^32 slots.
    struct ForPart {};
    EdgeNumbers(const EdgeNumbers& whole, ForPart)
        : creases_(whole.creases_),
          filterShift_(whole.filterShift_),
          bits_(whole.bits_),
          listed_(whole.listed_.size(), 0),
          slotsKept_(0),
          keepFound_(true) {}

    EdgeNumbers(const EdgeNumbers&) = delete;
    EdgeNumbers& operator=(const EdgeNumbers&) = delete;

    // The crease set's slots.
    std::size_t slotCount() const { return creases_.slotCount(); }

    // A new edge list: numbering starts over, nothing found yet.
    void restart() {
        if (numbers_.size() > found_.size()) {
            std::fill(listed_.begin(), listed_.end(), 0);
        } else {
            for (std::size_t slot : found_) listed_[slot / 64] = 0;
        }
        found_.clear();
        numbers_.clear();
        next_ = 0;
        pending_ = 0;
        if (flags_) flags_->restart();
    }

    // Takes in a stretch read on its own (made ForPart of this), which
    // follows what was read here: its edges numbered on from here, a crease
    // edge listed here already not again (its first listing keeps its
    // number). The stretch ended with a block.
    void absorb(const EdgeNumbers& part) {
        AscendingNumbers::Reader numbers(part.numbers_);
        std::int64_t number;
        for (std::size_t i = 0; numbers.next(number); ++i) {
            const std::size_t slot = part.keptSlots_[i];
            if (listed_[slot / 64] >> (slot % 64) & 1) continue;
            listed_[slot / 64] |= std::uint64_t(1) << (slot % 64);
            numbers_.push(next_ + number);
            if (found_.size() < slotsKept_) found_.push_back(slot);
        }
        next_ += part.next_;
        pending_ = part.pending_;
        vertex_[0] = part.vertex_[0];
        vertex_[1] = part.vertex_[1];
    }

    // Hands every triple read to `flags` too (null: to none).
    void watchFlags(EdgeFlags* flags) { flags_ = flags; }

    // A new block: the numbers of an unfinished triple are dropped.
    void startBlock() { pending_ = 0; }

    // Reads edge block numbers from p on, to the end of the line at most;
    // every third one completes an edge. (The hot loop of reading a scene:
    // the triple being read is kept in locals.)
    BlockState read(const char*& p, const char* end) {
        int pending = pending_;
        std::int32_t first = vertex_[0], second = vertex_[1];
        BlockState state;
        for (;;) {
            // Mostly whole triples as Maya writes them, short numbers after
            // one blank each and a one-digit flag: read at once.
            if (pending == 0) {
                const char* q = p;
                if (q != end && *q == ' ') ++q;
                if (text::ReadShortInt(q, end, first) && end - q >= 4 && q[0] == ' ' &&
                    (++q, text::ReadShortInt(q, end, second)) && end - q >= 3 && q[0] == ' ' && text::IsDigit(q[1]) &&
                    !text::IsDigit(q[2])) {
                    p = q + 2;
                    const mesh::Edge e = mesh::MakeEdge(first, second);
                    const std::size_t bit = filterBit(e);
                    if (bits_[bit / 64] >> (bit % 64) & 1) found(e);
                    if (flags_) flags_->triple(first, second, q + 1, q + 2);
                    ++next_;
                    continue;
                }
            }
            // Anything else a number at a time.
            if (p != end && *p == ' ') ++p;
            const char* number = p;
            std::int32_t value;
            if (!text::ReadShortInt(p, end, value)) {
                while (p != end && text::IsSpace(*p)) ++p;
                number = p;
                if (p == end) {
                    state = BlockState::Continues;
                    break;
                }
                if (*p == ';') {
                    state = BlockState::EndedAtSemicolon;
                    break;
                }
                if (!text::ReadInt(p, end, value)) {
                    state = BlockState::EndedAtText;
                    break;
                }
            }
            if (pending == 0) {
                first = value;
                pending = 1;
            } else if (pending == 1) {
                second = value;
                pending = 2;
            } else {
                pending = 0;
                const mesh::Edge e = mesh::MakeEdge(first, second);
                const std::size_t bit = filterBit(e);
                if (bits_[bit / 64] >> (bit % 64) & 1) found(e);
                if (flags_) flags_->triple(first, second, number, p);
                ++next_;
            }
        }
        pending_ = pending;
        vertex_[0] = first;
        vertex_[1] = second;
        return state;
    }

    // The numbers of the crease edges listed, ascending.
    const AscendingNumbers& numbers() const { return numbers_; }

    // Edges numbered since the last restart.
    std::int64_t count() const { return next_; }
    bool listed(mesh::Edge e) const {
        std::size_t slot = creases_.find(e);
        return slot != mesh::EdgeSet::npos && (listed_[slot / 64] >> (slot % 64) & 1);
    }

private:
    std::size_t filterBit(mesh::Edge e) const {
        return static_cast<std::size_t>((e * 0xD6E8FEB86659FD93ull) >> filterShift_);
    }

    void found(mesh::Edge e) {
        const std::size_t slot = creases_.find(e);
        if (slot == mesh::EdgeSet::npos || (listed_[slot / 64] >> (slot % 64) & 1)) return;
        listed_[slot / 64] |= std::uint64_t(1) << (slot % 64);
        numbers_.push(next_);
        if (keepFound_) keptSlots_.push_back(static_cast<std::uint32_t>(slot));
        // The slots to clear at the next restart, while they are few; beyond
        // that, clearing every bit costs less than keeping them.
        if (found_.size() < slotsKept_) found_.push_back(slot);
    }

    const mesh::EdgeSet& creases_;
    // A bit for every crease edge's hash: most scene edges are no crease edge,
    // and these bits stay in the cache where the set itself does not.
    std::vector<std::uint64_t> filter_;  // empty for a part, which reads its whole's
    unsigned filterShift_;
    const std::uint64_t* bits_;
    std::vector<std::uint64_t> listed_;  // a bit by slot of creases_: numbered since the last restart
    std::vector<std::size_t> found_;     // those slots, while no more than slotsKept_
    std::size_t slotsKept_;
    AscendingNumbers numbers_;
    EdgeFlags* flags_ = nullptr;
    bool keepFound_ = false;
    std::vector<std::uint32_t> keptSlots_;  // with keepFound_: the slot of each number found
    std::int64_t next_ = 0;
    std::int32_t vertex_[2] = {0, 0};
    int pending_ = 0;  // numbers of the current triple read so far
};

}  // namespace maya
