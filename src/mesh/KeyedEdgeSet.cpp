/*
 * Keeps (edge, key) pairs in one open-addressed table with linear probing: toggle probes from the
 * pair's home slot, growing first at half full, and removal shifts later entries back so that no
 * probe run is broken.
 */
#include "mesh/KeyedEdgeSet.h"

namespace mesh {

void KeyedEdgeSet::toggle(Edge e, std::uint64_t key) {
    // An empty table (size 0, count 0) grows to 16 slots here, and staying under half full
    // guarantees the probe below meets an empty slot.
    if (count_ >= slots_.size() / 2) grow();
    for (std::size_t i = home(e, key);; i = next(i)) {
        if (slots_[i].edge == e && slots_[i].key == key) {
            eraseAt(i);
            return;
        }
        if (slots_[i].edge == kEmpty) {
            slots_[i] = {e, key};
            ++count_;
            return;
        }
    }
}

void KeyedEdgeSet::grow() {
    std::vector<KeyedEdge> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, KeyedEdge{kEmpty, 0});
    for (const KeyedEdge& slot : old) {
        if (slot.edge == kEmpty) continue;
        std::size_t i = home(slot.edge, slot.key);
        while (slots_[i].edge != kEmpty) i = next(i);
        slots_[i] = slot;
    }
}

// Backward-shift deletion, as in EdgeSet: no lookup may stop early at a hole.
void KeyedEdgeSet::eraseAt(std::size_t hole) {
    for (std::size_t i = next(hole); slots_[i].edge != kEmpty; i = next(i)) {
        const std::size_t want = home(slots_[i].edge, slots_[i].key);
        // An entry stays when its home lies cyclically in (hole, i]; with hole 3 and i 5, home 4
        // stays, while home 2 moves into the hole.
        const bool stays = hole <= i ? (hole < want && want <= i) : (hole < want || want <= i);
        if (!stays) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole].edge = kEmpty;
    --count_;
}

}  // namespace mesh
