// A mesh's faces split into regions: faces that share an edge which joins
// them belong to one region. For a mesh written as OBJ, the regions that
// creased edges bound become its groups, and the regions that hard edges
// bound its smoothing groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mesh {

// Faces as loops of edge numbers: face f's corners are
// [faceStart[f], faceStart[f + 1]) of `cornerEdges`, each the number of
// the edge from that corner to the next (or, negative, -1 - that number).
struct FaceLoops {
    const std::vector<std::uint64_t>& faceStart;
    const std::vector<std::int32_t>& cornerEdges;
    std::size_t edges;  // edge numbers run from 0 to edges - 1

    std::uint64_t faces() const { return faceStart.size() - 1; }
    static std::uint32_t EdgeOf(std::int32_t corner) {
        return static_cast<std::uint32_t>(corner >= 0 ? corner : -1 - corner);
    }
};

// How many corners of all faces run along each edge (at most 255: more
// count as 255).
std::vector<std::uint8_t> EdgeUses(const FaceLoops& loops);

struct FaceRegions {
    std::vector<std::uint32_t> region;  // by face, numbered from 0 in the order of each region's first face
    std::uint32_t count = 0;
    std::vector<std::uint32_t> size;  // faces a region, by region
};

// The regions of faces joined across the edges for which `joins` is 1.
// With `twoFacesOnly`, an edge joins only where it has exactly two corners
// (`uses` from EdgeUses).
FaceRegions SplitFaces(const FaceLoops& loops, const std::vector<std::uint8_t>& joins,
                       const std::vector<std::uint8_t>& uses, bool twoFacesOnly);

// Whether some region runs along the edge an odd number of times, for each
// edge: the edges where a region's faces end, as a reader that toggles each
// face's edges in its region's edge set finds them (where regions meet, and
// the open border).
std::vector<std::uint8_t> RegionBoundaries(const FaceLoops& loops, const FaceRegions& regions,
                                           const std::vector<std::uint8_t>& uses);

}  // namespace mesh
