/*
 * Reads an OBJ file, or the stretch of it from a given byte on, into a GroupParser, and gives a
 * caller the offsets it needs to split that reading between two readers. ReadMesh hands the parser
 * whole-line runs from a TextReader and lets a MeshLimit cut a run where another reader takes
 * over. MiddleOfWork estimates a byte that halves the parsing work, and LineAfter moves such a
 * byte to a line start.
 */
#include "transfer/MeshFile.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "text/FindByte.h"
#include "platform/Platform.h"
#include "files/TextReader.h"

namespace transfer {

MeshStretch ReadMesh(const char* path, std::uint64_t from, obj::GroupParser& parser, const MeshLimit& limit,
                     const std::function<bool()>& more) {
    MeshStretch stretch;
    files::TextReader reader;
    // The stretch keeps its default end, Failed, when the file cannot be opened.
    if (!reader.open(path, from, UINT64_MAX)) return stretch;
    std::uint64_t at = from;
    std::string_view lines;
    while (reader.nextLines(lines)) {
        if (more && !more()) {
            stretch.end = MeshEnd::Stopped;
            return stretch;
        }
        // A limit that answers less than the run's end cuts the run: the parser sees only the
        // bytes up to it, e.g. a run [1000, 1400) limited to 1250 passes its first 250 bytes.
        const std::uint64_t allowed = limit ? limit(at, at + lines.size()) : at + lines.size();
        switch (parser.parse(lines.substr(0, static_cast<std::size_t>(allowed - at)))) {
        case obj::GroupParser::End::Read: break;
        case obj::GroupParser::End::TooManyGroups: stretch.end = MeshEnd::TooManyGroups; return stretch;
        case obj::GroupParser::End::Relative:
            stretch.end = MeshEnd::Relative;
            stretch.stoppedAt = at + parser.stoppedWithin();
            return stretch;
        }
        if (allowed != at + lines.size()) {  // the rest is another reader's
            stretch.end = MeshEnd::Read;
            return stretch;
        }
        at += lines.size();
    }
    stretch.end = reader.failed() ? MeshEnd::Failed : MeshEnd::Read;
    return stretch;
}

std::uint64_t LineAfter(const char* path, std::uint64_t at, std::uint64_t size) {
    files::TextReader reader;
    std::string_view lines;
    if (at >= size || !reader.open(path, at, size) || !reader.nextLines(lines)) return size;
    const char* lf = text::FindByte(lines.data(), lines.data() + lines.size(), '\n');
    // A byte `at` that is itself a newline gives at + 1; a newline found 4 bytes past at = 10
    // gives 15.
    return lf != lines.data() + lines.size() ? at + static_cast<std::uint64_t>(lf - lines.data()) + 1 : size;
}

std::uint64_t MiddleOfWork(const char* path, std::uint64_t from, std::uint64_t size) {
    constexpr int kSamples = 64;
    constexpr std::size_t kSampleSize = 4096;
    constexpr double kOtherLineWork = 0.25;
    const std::uint64_t stretch = (size - from) / kSamples;
    double work[kSamples];
    double total = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return size;
    char sample[kSampleSize];
    for (int i = 0; i < kSamples; ++i) {
        const std::uint64_t at = from + stretch * static_cast<std::uint64_t>(i);
        const std::size_t n = platform::SeekTo(file, at) ? std::fread(sample, 1, sizeof sample, file) : 0;
        const char* const end = sample + n;
        const char* p = std::min(end, text::FindByte(sample, end, '\n') + 1);  // a whole line first
        double faceBytes = 0, otherBytes = 0;
        while (p < end) {
            const char* lf = std::min(end, text::FindByte(p, end, '\n') + 1);
            (*p == 'f' ? faceBytes : otherBytes) += static_cast<double>(lf - p);
            p = lf;
        }
        const double bytes = faceBytes + otherBytes;
        // A sample of face lines alone weighs 1, one of other lines alone 0.25, and an empty one
        // 0.
        work[i] = bytes > 0 ? (faceBytes + kOtherLineWork * otherBytes) / bytes : 0;
        total += work[i];
    }
    std::fclose(file);
    double half = total / 2;
    // Walks to the sample that holds half the total weight and goes into it by the share still
    // needed: with 64 equal weights w, half is 32w, sample 31 meets the last w, and the answer is
    // from + 32 * stretch.
    for (int i = 0; i < kSamples; ++i) {
        if (work[i] >= half && work[i] > 0)
            return from + static_cast<std::uint64_t>((i + half / work[i]) * static_cast<double>(stretch));
        half -= work[i];
    }
    return size;
}

}  // namespace transfer
