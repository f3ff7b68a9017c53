// Safe replacement of a file's content.
//
// Everything written goes to a temporary file beside the target; commit()
// flushes it to disk and renames it over the target in one step. Until then
// the target keeps its old content, so a failure at any point (a full disk, an
// I/O error, bad input found late, an exception) leaves it exactly as it was.
// Because the old file stays readable until the rename, a rewrite may read the
// very file it replaces.
//
// - An existing target that cannot be opened for writing (read-only, locked, a
//   folder) is refused by open(), untouched.
// - A replaced file keeps its permission bits (and, where allowed, its owner);
//   a target that is a symbolic link keeps the link, its target is replaced.
// - When another program creates, replaces or changes the target while the
//   new content is being written, commit() refuses: its work is not lost to
//   content made from the old file.
// - Where no temporary file may be created beside an existing, writable target
//   (no permission on its folder, or a read-only folder holding a file that
//   may be written), or the target is not a regular file, the content is
//   staged in the system's temporary folder and copied over the target at
//   commit(): inPlace() says so. Before the first byte of the target is
//   overwritten, room for the whole new content is secured on its disk, so a
//   full disk is found while the target is still whole; a failure to secure
//   it leaves the target as it was. Only a failure of the disk itself during
//   that copy (or the process being killed) can leave the target part old,
//   part new. No other error falls back to it.
// - When the new content is the target's content byte for byte, commit()
//   leaves the target alone (its modification time stays) and drops the
//   temporary file: unchanged() says so.
// - The temporary file's name is registered with platform::interruption, and
//   creating it and committing are steps an interrupt waits for (see
//   Interruption.h).
//
// A rewrite that keeps most of a file can start its replacement as a clone
// of it (open(target, source)): where the file system clones, the temporary
// file shares the source's blocks instead of being written, and the caller
// writes only what changes, over the clone (overwrite(), or truncate() and
// write() on from the first change), with every rule above kept. Where it
// cannot, the replacement starts empty and the caller writes it whole:
//
//   files::FileReplacer out(rules);
//   if (!out.open(scene, scene)) return CannotWrite;
//   if (out.cloned()) {
//       out.overwrite(at, bytes, size);  // each changed stretch, by its place in the scene
//   } else {
//       ...                             // the whole content, as ever
//   }
//   if (!out.commit()) return CannotWrite;
//
// The clone holds the source's bytes as they are: where a copy by the text
// rules would change others too (under the Windows rules, a lone LF gets
// its CR and every later byte moves), the rewrite truncate()s at the first
// of them and writes the rest. A clone of the target that is written over
// at the same size is compared with the target only from the first byte
// written over, so that an unchanged() rewrite costs no whole reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "text/TextRules.h"

namespace files {

// Why a replacement failed (the first reason found).
enum class WriteFailure {
    None,
    Open,         // the target, or a temporary file for it, cannot be made or written: error() says why
    Write,        // writing the new content failed (a full disk: error() is ENOSPC)
    Changed,      // another program created, replaced or changed the target meanwhile
    NoRoom,       // in place: room for the new content cannot be secured; the target is untouched
    Replace,      // the rename over the target (or the copy over it) failed
    Interrupted,  // an interrupt is pending (see Interruption.h): nothing was committed
};

// What replacing a file would meet, found without writing anything (for a
// dry run): the failure open(), the writes or commit() would answer, and
// whether the content would be copied over the target in place.
struct ReplacementProbe {
    WriteFailure failure = WriteFailure::None;
    int error = 0;
    bool inPlace = false;
};

class FileReplacer {
public:
    // The probe for replacing `target` with `size` bytes: whether it may be
    // written, a temporary file may be made beside it (else: in place, where
    // a staging file may be made), and its disk has room for the new content.
    static ReplacementProbe Probe(const char* target, std::uint64_t size);

    // Pieces this large go to the file as they are: copying them into the
    // buffer first would only cost time.
    static constexpr std::size_t kDirectWrite = 64 << 10;

    // Lines written with line() and newline() end as `rules` end them.
    explicit FileReplacer(text::TextRules rules = platform::kTextRules);
    ~FileReplacer();  // abandons whatever was not committed
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Prepares to replace the file at `target`. False when it cannot be
    // written: the target is left untouched and every later call is a no-op.
    bool open(const char* target);

    // The same, with the replacement starting as a clone of the regular file
    // at `source` (usually the target itself) where the file system can
    // make one (see platform::CreateClone): cloned() then says so, and the
    // content so far is the source's bytes as they are, whatever the text
    // rules (offset() is the source's size; write() goes on after it). A
    // clone is tried only for a regular target whose temporary file goes
    // beside it, on the source's file system; otherwise, or when making it
    // fails for any reason, the replacement starts empty, as open(target)
    // makes it. False only where open(target) is false.
    bool open(const char* target, const char* source);

    void write(const char* data, std::size_t size) {
        if (size <= capacity_ - used_ && size < kDirectWrite) {
            std::memcpy(buffer_.get() + used_, data, size);
            used_ += size;
        } else {
            writeSlow(data, size);
        }
    }
    void write(std::string_view text) { write(text.data(), text.size()); }
    void newline() { write(rules_.newline()); }
    text::TextRules rules() const { return rules_; }
    void line(std::string_view text) {
        write(text);
        newline();
    }

    // Bytes written so far.
    std::uint64_t offset() const { return flushed_ + used_; }

    // Replaces the bytes [from, to) already written by `text`, moving the
    // rest of the content; for a change whose place is known only later.
    void splice(std::uint64_t from, std::uint64_t to, std::string_view text);

    // The same for a text of `size` bytes too large to hold at once: `fill`
    // writes it with write(), in order, while it is called; writing then goes
    // on at the end. A text of another size fails the replacement.
    void splice(std::uint64_t from, std::uint64_t to, std::uint64_t size, const std::function<void()>& fill);

    // Reads back `size` bytes of what was written so far, from `at`. False
    // (and the replacement failed) when they cannot be read.
    bool readBack(std::uint64_t at, char* into, std::size_t size);

    // Writes `size` bytes over the content at `at`, which they must not run
    // past (at + size <= offset()); nothing else moves, and writing goes on
    // at the end. On a clone only the blocks written over take room of
    // their own: for a rewrite that keeps every byte's place (a flag digit
    // changed), whose other bytes then cost nothing to write. A range past
    // the end fails the replacement.
    void overwrite(std::uint64_t at, const char* data, std::size_t size);

    // Cuts the content to its first `size` bytes (no more than offset());
    // writing goes on from there. On a clone: what follows the first change
    // is cut, then written anew.
    void truncate(std::uint64_t size);

    // Says that the content so far is `source`'s first bytes as they were
    // read, unchanged. Where `source` is the target itself, commit() then
    // compares only what follows them (as for a clone): a copy of a large
    // file changed near its end is not read through again.
    void copiedFrom(const char* source);

    // Has the system start putting what was written so far on the disk,
    // without waiting (platform::StartWriteback): for a long copy that
    // commit() will sync, so that the disk works while the caller goes on.
    void startWriteback();

    // True while every step so far succeeded.
    bool good() const { return fd_ >= 0 && !failed_; }

    // Why open(), a write or commit() failed, and the system's error number
    // for it (errno; 0 when the reason has none).
    WriteFailure failure() const { return failure_; }
    int error() const { return error_; }

    // True when commit() copies the content over the target in place, since
    // no temporary file can take its place (see above).
    bool inPlace() const { return staged_; }

    // True when open(target, source) made the replacement a clone of source.
    bool cloned() const { return cloned_; }

    // Makes the written content the target's. False (target untouched, unless
    // the staged fallback failed while copying) when any step failed, or when
    // another program created, replaced or changed the target since open().
    // True, with the target left alone, when it holds that content already.
    bool commit();

    // True after a commit() that found the target holding the new content.
    bool unchanged() const { return unchanged_; }

    // Drops everything written; the target keeps its old content.
    void abandon();

private:
    void writeSlow(const char* data, std::size_t size);
    bool targetUnchanged() const;
    bool flushBuffer();
    bool finishStaged();
    bool targetHoldsContent();
    bool fail(WriteFailure why, int error);
    void dropTemporary();

    text::TextRules rules_;
    std::string given_;   // the target's path as the caller gave it
    std::string target_;  // the file to replace, symbolic links resolved
    std::string temp_;    // the temporary file beside it; "" when staged
    int slot_ = -1;       // temp_'s registration for interrupts
    int fd_ = -1;
    bool failed_ = false;
    bool staged_ = false;
    bool unchanged_ = false;
    bool cloned_ = false;
    // A clone or a copy of the target itself: its first bytes, up to the
    // first one written over since, are the target's (commit() compares
    // only the rest).
    std::uint64_t targetsUpTo_ = 0;
    WriteFailure failure_ = WriteFailure::None;
    int error_ = 0;
    platform::FileFacts old_;    // what the replacement keeps of the target
    platform::FileStamp stamp_;  // the target as open() found it
    bool checkStamp_ = false;
    std::unique_ptr<char[]> buffer_;  // not zeroed: only written bytes are used
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::uint64_t flushed_ = 0;
    std::uint64_t writtenBack_ = 0;  // where startWriteback() got to
};

}  // namespace files
