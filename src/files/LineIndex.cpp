#include "files/LineIndex.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace files {

namespace {

// The LFs in [p, end), eight bytes at a time in plain integer arithmetic:
// the copy of a large scene counts its lines beside writing them, and a
// byte-by-byte count costs as much as the copy.
std::uint64_t CountLineEnds(const char* p, const char* end) {
    constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kPairs = 0x00FF00FF00FF00FFull;
    std::uint64_t count = 0;
    while (end - p >= 8 * 255) {
        // Up to 255 words, each adding 0 or 1 to each of its eight bytes.
        std::uint64_t sums = 0;
        for (int i = 0; i < 255; ++i, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            const std::uint64_t x = word ^ (kEachByte * '\n');
            sums += (~(((x & kLow7) + kLow7) | x) & ~kLow7) >> 7;  // 1 in each byte that was an LF
        }
        sums = (sums & kPairs) + ((sums >> 8) & kPairs);  // four sums of two bytes
        count += (sums * 0x0001000100010001ull) >> 48;
    }
    for (; p != end; ++p) count += *p == '\n';
    return count;
}

}  // namespace

void LineIndex::add(std::string_view bytes, std::uint64_t at) {
    if (bytes.empty()) return;
    checkpoints_.push_back({at, lines_});
    lines_ += CountLineEnds(bytes.data(), bytes.data() + bytes.size());
}

std::uint64_t LineIndex::lineAt(std::uint64_t p, const Reread& reread) const {
    auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), p,
                                  [](std::uint64_t place, const Checkpoint& c) { return place < c.at; });
    if (after == checkpoints_.begin()) return 1;
    const Checkpoint& chunk = *(after - 1);
    const std::size_t between = static_cast<std::size_t>(p - chunk.at);
    std::unique_ptr<char[]> bytes(new char[between + 1]);
    if (between > 0 && !reread(chunk.at, between, bytes.get())) return 0;
    return chunk.linesBefore + CountLineEnds(bytes.get(), bytes.get() + between) + 1;
}

}  // namespace files
