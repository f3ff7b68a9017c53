// Text copied by the Windows rules of the C runtime without going line by
// line: whole runs of lines read as they are (see TextReader::nextLines)
// and written with every line ending in CR LF, as a text-mode writer would
// write the lines a text-mode reader gives. A CR LF stays, a lone LF gets
// its CR, a CR that no LF follows stays in its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace text {

// Writes `run` (whole lines, each with its LF but the input's last line) to
// `out`, which has room for twice its size, with CR LF line ends; answers
// the bytes written.
std::size_t ToWindowsLineEnds(std::string_view run, char* out);

// The LFs of `run` that no CR comes before: the bytes its copy grows by.
std::uint64_t LoneLineFeeds(std::string_view run);

// Where the first of them stands in `run`: the first byte its copy changes;
// npos when there is none.
std::size_t FirstLoneLineFeed(std::string_view run);

// Where the bytes of such a copy went: a place in the input, given as runs
// in order, and its place in the output, which lies further on by the LFs
// before it that got a CR. Found from the run's start, reading the input
// again between.
class LineEndShift {
public:
    // A run read from the input at `in`, written to the output at `out`.
    void add(std::uint64_t in, std::uint64_t out, std::size_t size);

    // Fills `into` with the input's `size` bytes from `from`; false when they
    // cannot be read again.
    using Reread = std::function<bool(std::uint64_t from, std::size_t size, char* into)>;

    // The output place of input place `p`; a place just past the input's end
    // (the line end a last line without LF is given) lies past that line's
    // new CR LF. UINT64_MAX when the input cannot be read again.
    std::uint64_t outputAt(std::uint64_t p, const Reread& reread) const;

    // The output places of input places given in ascending order (inside
    // the input), each found from the last: the input is read again once
    // over, not from a run's start for each.
    class Forward {
    public:
        Forward(const LineEndShift& shift, Reread reread) : shift_(shift), reread_(std::move(reread)) {}
        std::uint64_t outputAt(std::uint64_t p);  // UINT64_MAX when the input cannot be read again

    private:
        const LineEndShift& shift_;
        Reread reread_;
        std::size_t run_ = 0;
        bool started_ = false;
        std::uint64_t read_ = 0;  // the input is counted up to here
        std::uint64_t lone_ = 0;  // the lone LFs of the run before read_
        bool lastWasCr_ = false;  // the byte before read_ is a CR of the run
        std::vector<char> bytes_;
    };

private:
    struct Run {
        std::uint64_t in, out;
    };
    std::vector<Run> runs_;
    std::uint64_t inEnd_ = 0;
};

}  // namespace text
