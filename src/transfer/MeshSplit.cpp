/*
 * Finds where a mesh is split to be read in two parts. MiddleOfWork estimates a byte that halves
 * the parsing work from sampled stretches. LineAfter or SmoothingLineAfter then moves that byte
 * forward to a line start, the latter to a smoothing line, so that the part starting there knows
 * its smoothing from its first face. Each answers `size` when it finds no such place.
 */
#include "transfer/MeshSplit.h"

#include <algorithm>
#include <string_view>

#include "files/TextReader.h"
#include "obj/Smoothing.h"
#include "platform/Platform.h"
#include "text/FindByte.h"

namespace transfer {

std::uint64_t LineAfter(const char* path, std::uint64_t at, std::uint64_t size, text::TextRules rules) {
    files::TextReader reader;
    std::string_view lines;
    // An `at` at or past the end, a file that cannot be opened, or an empty read all give `size`.
    if (at >= size || !reader.open(path, at, size, rules) || !reader.nextLines(lines)) return size;
    const char* lf = text::FindByte(lines.data(), lines.data() + lines.size(), '\n');
    return lf != lines.data() + lines.size() ? at + static_cast<std::uint64_t>(lf - lines.data()) + 1 : size;
}

std::uint64_t SmoothingLineAfter(const char* path, std::uint64_t at, std::uint64_t size, text::TextRules rules) {
    // The line holding `at` is skipped first, since it may begin before `at`; lineAt then follows
    // the file offset of each run's start.
    const std::uint64_t first = LineAfter(path, at, size, rules);
    files::TextReader reader;
    std::string_view lines;
    if (first >= size || !reader.open(path, first, size, rules)) return size;
    std::uint64_t lineAt = first;
    while (reader.nextLines(lines)) {
        const char* const end = lines.data() + lines.size();
        for (const char* p = lines.data(); p != end;) {
            const char* lf = text::FindByte(p, end, '\n');
            // The answer is the start of the smoothing line itself, so that line falls in the
            // later part.
            if (obj::IsSmoothingLine(p, lf)) return lineAt + static_cast<std::uint64_t>(p - lines.data());
            p = lf == end ? end : lf + 1;
        }
        lineAt += lines.size();
    }
    return size;
}

std::uint64_t MiddleOfWork(const char* path, std::uint64_t from, std::uint64_t size) {
    constexpr int kSamples = 64;
    constexpr std::size_t kSampleSize = 4096;
    constexpr double kOtherLineWork = 0.25;
    const std::uint64_t stretch = (size - from) / kSamples;
    double work[kSamples];
    double total = 0;
    char sample[kSampleSize];
    const int fd = platform::OpenForReading(path);  // once, not for each sample
    for (int i = 0; i < kSamples; ++i) {
        const std::uint64_t at = from + stretch * static_cast<std::uint64_t>(i);
        // The last sample is cut at `size`, so no read runs past the file's end.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof sample, size - at));
        // A sample whose read fails, or any sample when the file cannot be opened, counts as empty
        // and weighs 0.
        const bool read = fd >= 0 && platform::ReadAt(fd, at, sample, want);
        const char* const end = sample + (read ? want : 0);
        const char* p = std::min(end, text::FindByte(sample, end, '\n') + 1);  // a whole line first
        double faceBytes = 0, otherBytes = 0;
        while (p < end) {
            const char* lf = std::min(end, text::FindByte(p, end, '\n') + 1);
            (*p == 'f' ? faceBytes : otherBytes) += static_cast<double>(lf - p);
            p = lf;
        }
        const double bytes = faceBytes + otherBytes;
        work[i] = bytes > 0 ? (faceBytes + kOtherLineWork * otherBytes) / bytes : 0;
        total += work[i];
    }
    if (fd >= 0) platform::CloseFile(fd);
    double half = total / 2;
    // When every sample weighs 0, the loop finds none and the answer is `size`.
    for (int i = 0; i < kSamples; ++i) {
        if (work[i] >= half && work[i] > 0)
            return from + static_cast<std::uint64_t>((i + half / work[i]) * static_cast<double>(stretch));
        half -= work[i];
    }
    return size;
}

}  // namespace transfer
