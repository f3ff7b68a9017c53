// Line-by-line reading of a text file, in large binary chunks, by text rules
// (text/TextRules.h), the platform's unless a caller gives others: on
// Windows a CR LF pair reads as LF and a byte 0x1A ends the input; elsewhere
// nothing is translated. Only LF ends a line. A last line without LF is still
// a line; an empty file has no lines. Reading in binary and applying the
// rules here is faster than the runtime's text mode and lets the reader see
// what follows a 0x1A.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/Platform.h"
#include "text/TextRules.h"

namespace files {

class TextReader {
public:
    TextReader() = default;
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Opens the file and reads its first chunk. False when it cannot be
    // opened or that first read fails.
    bool open(const char* path, text::TextRules rules = platform::kTextRules);

    // The same for the bytes [from, to) of the file alone, read as a whole
    // file of their own (for reading a large file in parts at once).
    bool open(const char* path, std::uint64_t from, std::uint64_t to, text::TextRules rules = platform::kTextRules);

    // Closes the file early. Windows cannot replace a file that is open, so
    // a rewrite closes its input before it commits its output.
    void close();

    // The next line, without its line end. The view stays valid until the
    // next call. False at the end of the input, and after a failure.
    bool next(std::string_view& line);

    // The next run of whole lines, as the file holds them: each with its LF
    // (and any CR before it, whatever the rules), but the last line of the
    // input, which may have none. Never empty. For readers that walk
    // many lines at once; the view stays valid until the next call. False at
    // the end of the input, and after a failure.
    bool nextLines(std::string_view& lines);

    // Passes over the next `n` bytes of the input, from the end of the run
    // nextLines() gave last, without reading them: a reader that knows
    // what they hold (the stretch another reader read) goes on after them.
    // Under the Windows rules a 0x1A among them is not looked for. False,
    // with nothing passed over, where they go beyond what was read and the
    // file cannot be moved on.
    bool skip(std::uint64_t n);

    // True when the input could not be read whole: a read error, or (Windows
    // rules) a 0x1A byte followed by anything but more 0x1A bytes, which
    // means the rest of the file would be silently dropped.
    bool failed() const { return failed_; }

    // The system's error number (errno) of a failed open() or read; 0 when
    // nothing failed, and for an input cut short by a 0x1A byte.
    int error() const { return error_; }

private:
    bool fill();  // false on a read error
    void endAtCtrlZ(std::size_t at);

    std::FILE* file_ = nullptr;
    text::TextRules rules_;
    struct FreeMemory {
        void operator()(char* p) const { std::free(p); }
    };
    // Not zeroed: every byte used is read first. From malloc, so that a
    // buffer grown for a very long line is grown in place where the system
    // can (a copy would hold the line twice).
    std::unique_ptr<char, FreeMemory> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;    // first byte not yet handed out
    std::size_t end_ = 0;      // end of valid data in buffer_
    std::size_t scanned_ = 0;  // bytes after begin_ already known to hold no LF
    bool atEnd_ = false;       // no more data will come from the file
    std::uint64_t left_ = 0;   // bytes of the file still to be read
    std::uint64_t read_ = 0;   // the file's position: where the next read starts
    bool failed_ = false;
    int error_ = 0;
};

// What ReadRuns() read of a file.
struct RunsRead {
    bool whole = false;         // to its end
    bool failed = false;        // it cannot be opened or read whole (see TextReader::failed)
    int error = 0;              // why, as TextReader::error()
    std::uint64_t bytes = 0;    // the bytes read (under the Windows rules, to a 0x1A that ends the input)
    bool lastLineEnded = true;  // its last line has its LF (an empty file's too)
};

// Shows the runs of whole lines an open reader gives (see nextLines) to
// `visit`, each with its position (the reader's first byte being at `at`),
// until `visit` answers false or the input ends: the one loop every reader
// of a whole file or a stretch of one runs.
RunsRead ReadRuns(TextReader& reader, const std::function<bool(std::string_view run, std::uint64_t at)>& visit,
                  std::uint64_t at = 0);

// The same for the bytes [from, to) of the file at `path`, opened here.
RunsRead ReadRuns(const char* path, text::TextRules rules,
                  const std::function<bool(std::string_view run, std::uint64_t at)>& visit, std::uint64_t from = 0,
                  std::uint64_t to = UINT64_MAX);

}  // namespace files
