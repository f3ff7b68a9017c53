/*
 * Converts runs of whole lines to CR LF line ends and maps input places to output places.
 * ToWindowsLineEnds copies each stretch up to an LF and adds a CR before any LF that has none;
 * LoneLineFeeds and FirstLoneLineFeed count or find those LFs. LineEndShift keeps each run's input
 * and output start, and outputAt adds the lone LFs between a run's start and a place by reading
 * those bytes again through the caller's callback; Forward carries that count from one ascending
 * place to the next.
 */
#include "text/LineEnds.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "text/FindByte.h"

namespace text {

namespace {

// The LFs in `bytes` that no CR comes before (the first byte of a run is a
// line's first: nothing comes before it).
std::uint64_t LoneLineFeeds(const char* p, const char* end) {
    std::uint64_t count = 0;
    const char* const start = p;
    for (p = FindByte(p, end, '\n'); p != end; p = FindByte(p + 1, end, '\n'))
        if (p == start || p[-1] != '\r') ++count;
    return count;
}

}  // namespace

std::uint64_t LoneLineFeeds(std::string_view run) { return LoneLineFeeds(run.data(), run.data() + run.size()); }

std::size_t FirstLoneLineFeed(std::string_view run) {
    const char* const start = run.data();
    const char* const end = start + run.size();
    for (const char* p = FindByte(start, end, '\n'); p != end; p = FindByte(p + 1, end, '\n'))
        if (p == start || p[-1] != '\r') return static_cast<std::size_t>(p - start);
    return std::string_view::npos;
}

std::size_t ToWindowsLineEnds(std::string_view run, char* out) {
    const char* p = run.data();
    const char* const end = p + run.size();
    char* o = out;
    while (p != end) {
        const char* lf = FindByte(p, end, '\n');
        std::memcpy(o, p, static_cast<std::size_t>(lf - p));
        o += lf - p;
        if (lf == end) break;
        // Example: "a\nb\r\n" (5 bytes) becomes "a\r\nb\r\n" (7 bytes); only the first LF gets a
        // CR.
        if (lf == p || lf[-1] != '\r') *o++ = '\r';
        *o++ = '\n';
        p = lf + 1;
    }
    return static_cast<std::size_t>(o - out);
}

void LineEndShift::add(std::uint64_t in, std::uint64_t out, std::size_t size) {
    runs_.push_back({in, out});
    // inEnd_ is the end of the last run added, so runs must come in ascending input order, which
    // the upper_bound in outputAt relies on.
    inEnd_ = in + size;
}

std::uint64_t LineEndShift::outputAt(std::uint64_t p, const Reread& reread) const {
    if (p > inEnd_) {
        // The line end given to a last line without one: CR LF after it.
        const std::uint64_t end = outputAt(inEnd_, reread);
        // Example: with the input ending at 100, place 101 maps to outputAt(100) + 2, just past
        // the added CR LF.
        return end == UINT64_MAX ? end : end + 2 + (p - inEnd_ - 1);
    }
    // The first run that starts after p; the run before it holds p, and a place before every run
    // maps to itself.
    auto after = std::upper_bound(runs_.begin(), runs_.end(), p,
                                  [](std::uint64_t place, const Run& run) { return place < run.in; });
    if (after == runs_.begin()) return p;
    const Run& run = *(after - 1);
    const std::size_t between = static_cast<std::size_t>(p - run.in);
    // One byte more, so the array is not empty when p is a run's start.
    std::unique_ptr<char[]> bytes(new char[between + 1]);
    if (between > 0 && !reread(run.in, between, bytes.get())) return UINT64_MAX;
    return run.out + between + LoneLineFeeds(bytes.get(), bytes.get() + between);
}

std::uint64_t LineEndShift::Forward::outputAt(std::uint64_t p) {
    const std::vector<Run>& runs = shift_.runs_;
    if (runs.empty() || p < runs[0].in) return p;
    // The count is reset only when p enters a later run; within a run it goes on from read_, so
    // places must not go back.
    if (!started_ || (run_ + 1 < runs.size() && runs[run_ + 1].in <= p)) {
        while (run_ + 1 < runs.size() && runs[run_ + 1].in <= p) ++run_;
        started_ = true;
        read_ = runs[run_].in;
        lone_ = 0;
        lastWasCr_ = false;  // a run starts a line: nothing comes before it
    }
    bytes_.resize(64 << 10);
    while (read_ < p) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(bytes_.size(), p - read_));
        if (!reread_(read_, size, bytes_.data())) return UINT64_MAX;
        for (std::size_t i = 0; i < size; ++i) {
            if (bytes_[i] == '\n' && !lastWasCr_) ++lone_;
            lastWasCr_ = bytes_[i] == '\r';
        }
        read_ += size;
    }
    const Run& run = runs[run_];
    return run.out + (p - run.in) + lone_;
}

}  // namespace text
