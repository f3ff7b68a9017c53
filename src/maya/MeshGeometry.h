// One mesh node's geometry as a Maya ASCII scene holds it: vertex positions
// (and the tweaks Maya adds to them), the edge list with each edge's
// hard/soft flag, the faces as loops of signed edge numbers, UV set 0 and
// the crease values. Numbers that are written out again unchanged (positions,
// UVs) are kept as their text, so that nothing is lost to rounding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace maya {

// Texts kept one after another in one buffer, found by number; a number
// never given has none. Each text's place is one number, the offset of its
// first byte (the low 40 bits) and its length (the high 24 bits), so that a
// mesh's millions of short positions and UVs cost 8 bytes each besides
// their text; a text of kLong bytes or more keeps its length aside.
class TextTable {
public:
    static constexpr std::uint64_t kNone = UINT64_MAX;

    void resize(std::size_t count) {
        if (count > place_.size()) place_.resize(count, kNone);
    }
    void reserve(std::size_t count, std::size_t bytes) {
        place_.reserve(count);
        text_.reserve(bytes);
    }
    // Starts the text of number `index` (replacing any before); append() adds to it.
    void start(std::size_t index) {
        if (text_.size() > kOffsets) throw std::length_error("more text than a table holds");
        if (index == place_.size()) place_.push_back(kNone);  // the usual order: one after another
        resize(index + 1);
        if (place_[index] != kNone && place_[index] >> kOffsetBits == kLong) long_.erase(index);
        place_[index] = text_.size();
        current_ = index;
    }
    void append(std::string_view piece) {
        const std::uint64_t length = lengthOf(current_) + piece.size();
        text_.append(piece.data(), piece.size());
        std::uint64_t& place = place_[current_];
        if (length < kLong) {
            place = (place & kOffsets) | length << kOffsetBits;
        } else {
            place |= kLong << kOffsetBits;
            long_[current_] = length;
        }
    }
    bool has(std::size_t index) const { return index < place_.size() && place_[index] != kNone; }
    std::string_view at(std::size_t index) const {
        return has(index) ? std::string_view(text_.data() + (place_[index] & kOffsets),
                                             static_cast<std::size_t>(lengthOf(index)))
                          : std::string_view();
    }
    std::size_t size() const { return place_.size(); }
    // Calls `each(data, bytes)` with each of its buffers.
    template <class Each>
    void eachBuffer(Each each) const {
        each(text_.data(), text_.capacity());
        each(place_.data(), place_.capacity() * sizeof(std::uint64_t));
    }
    std::size_t bytes() const { return text_.capacity() + place_.capacity() * sizeof(std::uint64_t); }

private:
    static constexpr unsigned kOffsetBits = 40;
    static constexpr std::uint64_t kOffsets = (std::uint64_t(1) << kOffsetBits) - 1;
    static constexpr std::uint64_t kLong = (std::uint64_t(1) << (64 - kOffsetBits)) - 1;  // the length is in long_

    std::uint64_t lengthOf(std::size_t index) const {
        const std::uint64_t field = place_[index] >> kOffsetBits;
        return field == kLong ? long_.at(index) : field;
    }

    std::string text_;
    std::vector<std::uint64_t> place_;
    std::unordered_map<std::size_t, std::uint64_t> long_;
    std::size_t current_ = 0;
};

struct MeshGeometry {
    // Positions: "x y z" as the scene writes them, by vertex number.
    TextTable positions;
    std::int64_t vertexCount = -1;  // `setAttr -s N ".vt..."`; -1 when unstated
    // Tweaks (`.pt`), added to the positions of the same numbers.
    std::vector<float> tweaks;          // three a vertex, where tweaked
    std::vector<std::uint8_t> tweaked;  // 1 where a tweak was given
    std::size_t tweakCount = 0;         // vertices with a tweak given

    // Edges: two vertex numbers each, and the flag (0 hard, 1 soft).
    std::vector<std::int32_t> edgeVertices;
    std::vector<std::uint8_t> edgeFlags;
    std::vector<std::uint8_t> edgeSet;  // 1 where the edge list gave the edge
    std::int64_t edgeCount = -1;        // `setAttr -s N ".ed..."`; -1 when unstated

    // Faces: face f's corners are [faceStart[f], faceStart[f + 1]) of
    // cornerEdges, each a signed edge number (e >= 0 runs from the edge's
    // first vertex to its second, -1-e the other way).
    std::vector<std::uint64_t> faceStart{0};
    std::vector<std::int32_t> cornerEdges;
    // UV set 0: a UV number a corner, -1 where its face has no `mu 0`;
    // empty when no face has one.
    std::vector<std::int32_t> cornerUvs;
    std::uint64_t holes = 0;              // hole loops (`h`), not kept
    std::uint64_t facesWithHoles = 0;     // faces that had them
    std::vector<std::int32_t> holeEdges;  // edge numbers of the holes' loops, in order (for what they border)

    // UV set 0's coordinates: "u v" by UV number.
    TextTable uvs;

    // Crease values: the edges with a value above 0, ascending, each once
    // (the last value given for an edge counts), and the values given.
    std::vector<std::int32_t> creased;
    std::vector<std::string> creaseValues;  // distinct values above 0, in the order they first come

    std::uint64_t faceCount() const { return faceStart.size() - 1; }
    std::uint64_t edges() const { return edgeFlags.size(); }
    std::uint64_t vertices() const { return positions.size(); }

    // The vertex a signed edge number starts from.
    std::int32_t startOf(std::int32_t signedEdge) const {
        return signedEdge >= 0 ? edgeVertices[2 * static_cast<std::size_t>(signedEdge)]
                               : edgeVertices[2 * static_cast<std::size_t>(-1 - signedEdge) + 1];
    }
    std::int32_t endOf(std::int32_t signedEdge) const {
        return signedEdge >= 0 ? edgeVertices[2 * static_cast<std::size_t>(signedEdge) + 1]
                               : edgeVertices[2 * static_cast<std::size_t>(-1 - signedEdge)];
    }

    // Memory held, for the benchmark's bytes a face.
    std::size_t bytes() const {
        return positions.bytes() + uvs.bytes() + tweaks.capacity() * sizeof(float) + tweaked.capacity() +
               edgeVertices.capacity() * 4 + edgeFlags.capacity() + edgeSet.capacity() + faceStart.capacity() * 8 +
               cornerEdges.capacity() * 4 + cornerUvs.capacity() * 4 + holeEdges.capacity() * 4 +
               creased.capacity() * 4;
    }
};

}  // namespace maya
