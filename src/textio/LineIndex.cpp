/*
 * Maps byte offsets in text read chunk by chunk to 1-based line numbers without keeping the text:
 * add records each chunk's offset and the newlines before it, and lineAt rereads only the bytes
 * from the nearest chunk start.
 */
#include "LineIndex.h"

#include <algorithm>
#include <memory>

namespace textio {

void LineIndex::add(std::string_view bytes, std::uint64_t at) {
    if (bytes.empty()) return;
    checkpoints_.push_back({at, lines_});
    lines_ += static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

std::uint64_t LineIndex::lineAt(std::uint64_t p, const Reread& reread) const {
    auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), p,
                                  [](std::uint64_t place, const Checkpoint& c) { return place < c.at; });
    if (after == checkpoints_.begin()) return 1;
    const Checkpoint& chunk = *(after - 1);
    const std::size_t between = static_cast<std::size_t>(p - chunk.at);
    std::unique_ptr<char[]> bytes(new char[between + 1]);
    // A failed reread yields 0, which no 1-based line number can be.
    if (between > 0 && !reread(chunk.at, between, bytes.get())) return 0;
    return chunk.linesBefore + static_cast<std::uint64_t>(std::count(bytes.get(), bytes.get() + between, '\n')) + 1;
}

}  // namespace textio
