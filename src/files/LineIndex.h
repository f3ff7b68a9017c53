// Line numbers of places in a long stream of lines, for a report, without
// keeping the stream or looking at every line as it goes by: the line ends
// are counted a chunk at a time, and a place's line is the count before its
// chunk plus the line ends between the chunk's start and the place, read
// again when it is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace files {

class LineIndex {
public:
    // The stream's bytes from position `at` on; chunks come in order.
    void add(std::string_view bytes, std::uint64_t at);

    // Fills `into` with the stream's `size` bytes from position `from`;
    // false when they cannot be read again.
    using Reread = std::function<bool(std::uint64_t from, std::size_t size, char* into)>;

    // The line, counted from 1, that holds position `p` (its first byte, or
    // the LF that ends it); 0 when the bytes cannot be read again.
    std::uint64_t lineAt(std::uint64_t p, const Reread& reread) const;

private:
    struct Checkpoint {
        std::uint64_t at;           // a chunk's first position
        std::uint64_t linesBefore;  // line ends before it
    };
    std::vector<Checkpoint> checkpoints_;
    std::uint64_t lines_ = 0;
};

}  // namespace files
