#include "files/TextReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/Platform.h"
#include "text/FindByte.h"

namespace files {

namespace {

// Large reads keep the per-call cost of the runtime out of the profile; the
// buffer only grows beyond this for a line that does not fit.
constexpr std::size_t kChunkSize = 1 << 20;

constexpr char kCtrlZ = 0x1A;

// A small file gets a buffer its size: a host may rewrite many small files,
// and a chunk-sized buffer would be mostly untouched memory.
std::size_t firstBufferSize(std::FILE* file) {
    std::uint64_t size = 0;
    if (!platform::RegularFileSize(file, size) || size >= kChunkSize) return kChunkSize;
    return static_cast<std::size_t>(size) + 4096;
}

bool allCtrlZ(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != kCtrlZ) return false;
    return true;
}

}  // namespace

TextReader::~TextReader() { close(); }

void TextReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool TextReader::open(const char* path, text::TextRules rules) { return open(path, 0, UINT64_MAX, rules); }

bool TextReader::open(const char* path, std::uint64_t from, std::uint64_t to, text::TextRules rules) {
    rules_ = rules;
    error_ = 0;
    errno = 0;
    file_ = std::fopen(path, "rb");
    if (!file_) {
        error_ = errno != 0 ? errno : ENOENT;
        return false;
    }
    // The reader keeps its own large buffer; a second one inside stdio would
    // only add a copy.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    const bool placed = from == 0 || platform::SeekTo(file_, from);
    if (!placed || to < from) {
        error_ = errno != 0 ? errno : EINVAL;
        close();
        return false;
    }
    left_ = to - from;
    read_ = from;
    capacity_ = from == 0 ? firstBufferSize(file_) : kChunkSize;
    buffer_.reset(static_cast<char*>(std::malloc(capacity_)));
    if (!buffer_) throw std::bad_alloc();
    // Some files open but cannot be read (a folder, on POSIX systems): that
    // is a file that cannot be opened for reading, found before anything else.
    if (!fill()) {
        close();
        return false;
    }
    return true;
}

// A 0x1A byte ends the input under the Windows text rules. What follows it must
// be more 0x1A bytes: anything else means the file was cut short, and a rewrite
// would drop the rest, so the whole read fails instead.
void TextReader::endAtCtrlZ(std::size_t at) {
    if (!allCtrlZ(buffer_.get() + at, end_ - at)) failed_ = true;
    end_ = at;
    atEnd_ = true;
    char scratch[4096];
    while (!failed_) {
        std::size_t n = std::fread(scratch, 1, sizeof scratch, file_);
        if (!allCtrlZ(scratch, n)) failed_ = true;
        if (n < sizeof scratch) {
            if (std::ferror(file_)) failed_ = true;
            break;
        }
    }
}

bool TextReader::fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {  // a line longer than the buffer
        std::size_t larger = capacity_ < kChunkSize ? kChunkSize : capacity_ * 2;
        char* grown = static_cast<char*>(std::realloc(buffer_.get(), larger));
        if (!grown) throw std::bad_alloc();
        buffer_.release();
        buffer_.reset(grown);
        capacity_ = larger;
    }

    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(capacity_ - end_, left_));
    errno = 0;
    std::size_t got = std::fread(buffer_.get() + end_, 1, wanted, file_);
    std::size_t start = end_;
    end_ += got;
    left_ -= got;
    read_ += got;
    if (got < wanted) {
        if (std::ferror(file_)) {
            failed_ = true;
            error_ = errno != 0 ? errno : EIO;
            return false;
        }
        atEnd_ = true;
    }
    if (left_ == 0) atEnd_ = true;
    if (rules_.endsAtCtrlZ()) {
        const char* chunk = buffer_.get() + start;
        const char* z = text::FindByte(chunk, chunk + got, kCtrlZ);
        if (z != chunk + got) endAtCtrlZ(static_cast<std::size_t>(z - buffer_.get()));
    }
    return true;
}

bool TextReader::nextLines(std::string_view& lines) {
    if (!file_) return false;
    for (;;) {
        if (failed_) return false;
        const char* base = buffer_.get();
        // The last LF read: everything before it is whole lines.
        std::size_t stop = end_;
        while (stop > begin_ + scanned_ && base[stop - 1] != '\n') --stop;
        if (stop > begin_ + scanned_ || (atEnd_ && end_ > begin_)) {
            if (stop == begin_ + scanned_) stop = end_;  // the last line, without LF
            lines = std::string_view(base + begin_, stop - begin_);
            begin_ = stop;
            scanned_ = 0;
            return true;
        }
        if (atEnd_) return false;
        scanned_ = end_ - begin_;
        fill();
    }
}

bool TextReader::skip(std::uint64_t n) {
    if (!file_ || failed_) return false;
    const std::size_t held = end_ - begin_;
    if (n <= held) {
        begin_ += static_cast<std::size_t>(n);
        scanned_ = 0;
        return true;
    }
    const std::uint64_t beyond = n - held;
    if (atEnd_ || beyond > left_ || !platform::SeekTo(file_, read_ + beyond)) return false;
    read_ += beyond;
    left_ -= beyond;
    begin_ = end_ = scanned_ = 0;
    atEnd_ = left_ == 0;
    return true;
}

bool TextReader::next(std::string_view& line) {
    if (!file_) return false;
    for (;;) {
        if (failed_) return false;
        const char* base = buffer_.get();
        std::size_t from = begin_ + scanned_;
        const char* lf = text::FindByte(base + from, base + end_, '\n');
        if (lf != base + end_) {
            std::size_t stop = static_cast<std::size_t>(lf - base);
            std::size_t length = stop - begin_;
            if (rules_.crlfEndsLine() && length > 0 && base[stop - 1] == '\r') --length;
            line = std::string_view(base + begin_, length);
            begin_ = stop + 1;
            scanned_ = 0;
            return true;
        }
        scanned_ = end_ - begin_;
        if (atEnd_) {
            if (begin_ == end_) return false;
            line = std::string_view(base + begin_, end_ - begin_);
            begin_ = end_;
            scanned_ = 0;
            return true;
        }
        fill();
    }
}

RunsRead ReadRuns(TextReader& reader, const std::function<bool(std::string_view run, std::uint64_t at)>& visit,
                  std::uint64_t at) {
    RunsRead read;
    const std::uint64_t from = at;
    std::string_view run;
    while (reader.nextLines(run)) {
        read.lastLineEnded = run.back() == '\n';
        if (!visit(run, at)) return read;
        at += run.size();
    }
    read.bytes = at - from;
    read.failed = reader.failed();
    read.whole = !read.failed;
    read.error = reader.error();
    return read;
}

RunsRead ReadRuns(const char* path, text::TextRules rules,
                  const std::function<bool(std::string_view run, std::uint64_t at)>& visit, std::uint64_t from,
                  std::uint64_t to) {
    TextReader reader;
    if (!reader.open(path, from, to, rules)) {
        RunsRead read;
        read.failed = true;
        read.error = reader.error();
        return read;
    }
    return ReadRuns(reader, visit, from);
}

}  // namespace files
