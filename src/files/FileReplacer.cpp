#include "files/FileReplacer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/Interruption.h"
#include "platform/Platform.h"
#include "platform/SameFile.h"

namespace files {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kFirstBufferSize = 64 << 10;

// A name no other writer is using: the counter keeps calls of this process
// apart (atomic, as calls may run in several threads at once), the clock and
// the process id other processes.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    std::uint64_t x = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    x ^= platform::ProcessId() << 32;
    x += 0x9E3779B97F4A7C15ull * (counter.fetch_add(1, std::memory_order_relaxed) + 1);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    char text[17];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(x));
    return text;
}

// Creates a new file in `folder` that no one else has (a clone of the file
// open as `cloneOf` where it can be one, when that is not -1: `cloned` says
// so); its name goes to `name`. A file that stays (not deleted on close) is
// registered for interrupts in `slot` before it exists; the creation is a
// step an interrupt waits for, so that a file is never made after the
// registered ones were removed.
int createUnique(const std::string& folder, bool deleteOnClose, int cloneOf, bool& cloned, std::string& name,
                 int& slot) {
    platform::interruption::CriticalStep step;
    cloned = false;
    if (step.interrupted()) {
        errno = EINTR;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder;
        name.append(platform::kTemporaryPrefix).append(uniqueSuffix()).append(".tmp");
        if (!deleteOnClose) slot = platform::interruption::RegisterTemporary(name.c_str());
        int fd = cloneOf >= 0 ? platform::CreateMaybeCloned(name, cloneOf, cloned)
                              : platform::CreateExclusive(name, deleteOnClose);
        if (fd >= 0) return fd;
        const int error = errno;
        platform::interruption::ReleaseTemporary(slot);
        slot = -1;
        errno = error;
        if (error != EEXIST) return -1;
    }
    return -1;
}

// Copies `size` bytes from the start of `from` to the current end of `to`.
bool copyFile(int from, int to, std::uint64_t size) {
    std::unique_ptr<char[]> chunk(new char[kBufferSize]);
    for (std::uint64_t at = 0; at < size;) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, size - at));
        if (!platform::ReadAt(from, at, chunk.get(), n) || !platform::WriteAll(to, chunk.get(), n)) return false;
        at += n;
    }
    return true;
}

}  // namespace

ReplacementProbe FileReplacer::Probe(const char* target, std::uint64_t size) {
    ReplacementProbe probe;
    const auto failure = [&probe](WriteFailure why, int error) {
        probe.failure = why;
        probe.error = error;
        return probe;
    };
    if (!target || !*target) return failure(WriteFailure::Open, ENOENT);
    const std::string resolved = platform::ResolveLinks(target);
    platform::FileFacts facts;
    if (!platform::ExamineTarget(resolved, facts)) return failure(WriteFailure::Open, errno);
    const std::string folder = platform::FolderOf(resolved);
    // Room as the disk counts it, in whole blocks.
    const auto blocks = [](std::uint64_t bytes) { return (bytes + 4095) / 4096 * 4096; };
    std::uint64_t free = 0;
    if (facts.regular && platform::FolderMayBeWritten(folder)) {
        if (platform::FreeBytes(folder, free) && free < blocks(size)) return failure(WriteFailure::Write, ENOSPC);
        return probe;
    }
    const int error = facts.regular ? errno : 0;
    if (!facts.exists || !(!facts.regular || error == EACCES || error == EPERM || error == EROFS))
        return failure(WriteFailure::Open, error);
    // Staged, then copied over the target, which only grows by what it lacks.
    probe.inPlace = true;
    if (!platform::FolderMayBeWritten(platform::StagingFolder())) return failure(WriteFailure::Open, errno);
    std::uint64_t old = 0;
    if (facts.regular && platform::RegularFileSize(resolved.c_str(), old) && size > old &&
        platform::FreeBytes(resolved, free) && free < blocks(size) - blocks(old))
        return failure(WriteFailure::NoRoom, ENOSPC);
    return probe;
}

FileReplacer::FileReplacer(text::TextRules rules) : rules_(rules) {}

FileReplacer::~FileReplacer() { abandon(); }

bool FileReplacer::fail(WriteFailure why, int error) {
    if (failure_ == WriteFailure::None) {
        failure_ = why;
        error_ = error;
    }
    failed_ = true;
    return false;
}

bool FileReplacer::open(const char* target) { return open(target, nullptr); }

bool FileReplacer::open(const char* target, const char* source) {
    abandon();
    failure_ = WriteFailure::None;
    error_ = 0;
    staged_ = false;
    unchanged_ = false;
    cloned_ = false;
    failed_ = true;  // until everything below succeeds
    if (!target || !*target) return fail(WriteFailure::Open, ENOENT);
    given_ = target;
    target_ = platform::ResolveLinks(target);
    if (!platform::ExamineTarget(target_, old_)) return fail(WriteFailure::Open, errno);
    const bool regular = old_.regular;

    // A device or a pipe changes with every use: only files are compared.
    stamp_ = platform::StampOf(target_);
    checkStamp_ = regular;
    std::string folder = platform::FolderOf(target_);
    std::uint64_t cloneSize = 0;
    // Whatever stops a clone (a file system that cannot, another disk, a
    // source that is no file or cannot be read), the file is made empty. (A
    // pipe is not even opened: that would wait for a writer.)
    std::uint64_t sourceSize = 0;
    const bool cloneable = regular && source && platform::RegularFileSize(source, sourceSize);
    const int from = cloneable ? platform::OpenForReading(source) : -1;
    if (regular) fd_ = createUnique(folder, false, from, cloned_, temp_, slot_);
    if (from >= 0) platform::CloseFile(from);
    if (cloned_ && !(platform::RegularFileSize(fd_, cloneSize) && platform::SeekTo(fd_, cloneSize))) {
        const int error = errno;
        dropTemporary();
        return fail(WriteFailure::Open, error);
    }
    if (fd_ < 0) {
        const int error = regular ? errno : 0;
        // The target may be written where its folder may not (no permission,
        // or a writable file mounted into a read-only folder).
        bool mayStage = old_.exists && (!regular || error == EACCES || error == EPERM || error == EROFS);
        temp_.clear();
        if (!mayStage) return fail(error == EINTR ? WriteFailure::Interrupted : WriteFailure::Open, error);
        std::string staging;
        int unused = -1;
        bool none = false;
        fd_ = createUnique(platform::StagingFolder(), true, -1, none, staging, unused);
        if (fd_ < 0) return fail(errno == EINTR ? WriteFailure::Interrupted : WriteFailure::Open, errno);
        staged_ = true;
    }
    if (old_.exists && !temp_.empty()) platform::KeepOwnerAndMode(fd_, old_);
    // Small to start with, as most files a host rewrites are small; the full
    // size once the content outgrows it.
    capacity_ = kFirstBufferSize;
    buffer_.reset(new char[capacity_]);
    used_ = 0;
    flushed_ = cloneSize;
    writtenBack_ = cloneSize;  // a clone has nothing of its own to write back
    targetsUpTo_ = cloned_ && platform::SameFile(source, target_) ? cloneSize : 0;
    failed_ = false;
    return true;
}

bool FileReplacer::flushBuffer() {
    if (failed_ || fd_ < 0) return false;
    if (used_ > 0 && !platform::WriteAll(fd_, buffer_.get(), used_)) fail(WriteFailure::Write, errno);
    flushed_ += used_;
    used_ = 0;
    if (capacity_ < kBufferSize) {
        capacity_ = kBufferSize;
        buffer_.reset(new char[capacity_]);
    }
    return !failed_;
}

void FileReplacer::writeSlow(const char* data, std::size_t size) {
    if (!flushBuffer()) return;
    if (size < kDirectWrite) {
        std::memcpy(buffer_.get(), data, size);
        used_ = size;
    } else if (platform::WriteAll(fd_, data, size)) {
        flushed_ += size;
    } else {
        fail(WriteFailure::Write, errno);
    }
}

void FileReplacer::overwrite(std::uint64_t at, const char* data, std::size_t size) {
    if (failed_ || fd_ < 0) return;
    if (at > offset() || size > offset() - at) {
        fail(WriteFailure::Write, 0);
        return;
    }
    if (at + size > flushed_ && !flushBuffer()) return;
    // Windows moves the file's offset with a write at a place: it goes back
    // to the end, where write() goes on.
    if (!platform::WriteAt(fd_, at, data, size) || !platform::SeekTo(fd_, flushed_)) fail(WriteFailure::Write, errno);
    targetsUpTo_ = std::min(targetsUpTo_, at);
}

void FileReplacer::copiedFrom(const char* source) {
    if (!failed_ && fd_ >= 0 && platform::SameFile(source, target_)) targetsUpTo_ = offset();
}

void FileReplacer::truncate(std::uint64_t size) {
    if (!flushBuffer()) return;
    if (size > flushed_) {
        fail(WriteFailure::Write, 0);
        return;
    }
    if (!platform::TruncateTo(fd_, size)) fail(WriteFailure::Write, errno);
    flushed_ = size;
    targetsUpTo_ = std::min(targetsUpTo_, size);
    writtenBack_ = std::min(writtenBack_, size);
}

void FileReplacer::splice(std::uint64_t from, std::uint64_t to, std::string_view text) {
    splice(from, to, text.size(), [this, text] { write(text); });
}

void FileReplacer::splice(std::uint64_t from, std::uint64_t to, std::uint64_t size, const std::function<void()>& fill) {
    if (!flushBuffer() || from > to || to > flushed_) {
        fail(WriteFailure::Write, 0);
        return;
    }
    const std::uint64_t tail = flushed_ - to;
    const std::uint64_t newTo = from + size;
    targetsUpTo_ = std::min(targetsUpTo_, from);
    const std::size_t chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, tail));
    std::unique_ptr<char[]> chunk(new char[chunkSize + 1]);
    // Move the tail in chunks, front first when it moves towards the start,
    // back first when it moves towards the end, so no chunk overwrites bytes
    // not yet moved.
    for (std::uint64_t done = 0; done < tail && newTo != to && !failed_;) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, tail - done));
        std::uint64_t at = newTo < to ? done : tail - done - n;
        if (!platform::ReadAt(fd_, to + at, chunk.get(), n) || !platform::WriteAt(fd_, newTo + at, chunk.get(), n))
            fail(WriteFailure::Write, errno);
        done += n;
    }
    chunk.reset();
    // The text goes where the old bytes were, written as any other content.
    if (!failed_ && !platform::SeekTo(fd_, from)) fail(WriteFailure::Write, errno);
    if (!failed_) {
        flushed_ = from;
        fill();
        if (flushBuffer() && flushed_ != newTo) fail(WriteFailure::Write, 0);
    }
    flushed_ = newTo + tail;
    if (!failed_ && !platform::TruncateTo(fd_, flushed_)) fail(WriteFailure::Write, errno);
}

bool FileReplacer::readBack(std::uint64_t at, char* into, std::size_t size) {
    if (!flushBuffer()) return false;
    if (at > flushed_ || size > flushed_ - at) return fail(WriteFailure::Write, 0);
    if (!platform::ReadAt(fd_, at, into, size) || !platform::SeekTo(fd_, flushed_))
        return fail(WriteFailure::Write, errno);
    return true;
}

// The system writes dirty pages to the disk when it sees fit; a large copy
// that will be synced at commit() has them written as it goes instead, so
// that the disk works while the caller does other things. (A staged
// replacement is copied over the target at commit(), and only that copy
// needs to reach the disk.)
void FileReplacer::startWriteback() {
    if (!flushBuffer()) return;
    if (writtenBack_ > flushed_) writtenBack_ = 0;  // spliced since
    if (!temp_.empty() && flushed_ > writtenBack_) platform::StartWriteback(fd_, writtenBack_, flushed_);
    writtenBack_ = flushed_;
}

// The fallback: the staged content copied over the target in place. The room
// for it is secured first, so that a full disk is found while the target is
// still whole; then the content goes over the old bytes from the start, and
// the target is cut to its new size.
bool FileReplacer::finishStaged() {
    int out = platform::OpenForOverwrite(target_);
    if (out < 0) return fail(WriteFailure::Replace, errno);
    std::uint64_t oldSize = 0;
    const bool regular = platform::RegularFileSize(out, oldSize);
    if (regular && flushed_ > oldSize && !platform::SecureRoom(out, oldSize, flushed_)) {
        const int error = errno;
        platform::TruncateTo(out, oldSize);  // what was added for the room, if anything
        platform::CloseFile(out);
        return fail(WriteFailure::NoRoom, error);
    }
    bool ok = copyFile(fd_, out, flushed_) &&
              (!regular || flushed_ >= oldSize || platform::TruncateTo(out, flushed_)) && platform::SyncToDisk(out);
    const int error = errno;
    ok = platform::CloseFile(out) && ok;
    return ok || fail(WriteFailure::Replace, error);
}

// Whether the target is still the file it was when the replacement began.
// Another program that created, replaced or changed it meanwhile must not
// lose its work to content made from the old file. (One that removed it
// loses nothing.)
bool FileReplacer::targetUnchanged() const {
    if (!checkStamp_) return true;
    platform::FileStamp now = platform::StampOf(target_);
    return !now.exists || (stamp_.exists && now.size == stamp_.size && now.modified == stamp_.modified &&
                           now.identity == stamp_.identity);
}

// Whether the target holds the written content already, byte for byte:
// then there is nothing to replace. Files of another size differ at once;
// others are compared until their first difference, from the first byte
// written over a clone of the target (those before it are the target's).
bool FileReplacer::targetHoldsContent() {
    if (!checkStamp_ || !stamp_.exists || stamp_.size != flushed_ || !targetUnchanged()) return false;
    const int target = platform::OpenForReading(target_);
    if (target < 0) return false;
    std::unique_ptr<char[]> theirs(new char[kBufferSize]), ours(new char[kBufferSize]);
    bool same = true;
    for (std::uint64_t at = targetsUpTo_; same && at < flushed_;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, flushed_ - at));
        same = platform::ReadAt(target, at, theirs.get(), n) && platform::ReadAt(fd_, at, ours.get(), n) &&
               std::memcmp(theirs.get(), ours.get(), n) == 0;
        at += n;
    }
    // The target may have grown since its size was taken: a byte more is a difference.
    char more;
    same = same && !platform::ReadAt(target, flushed_, &more, 1);
    platform::CloseFile(target);
    return same;
}

bool FileReplacer::commit() {
    if (fd_ < 0) return false;
    // Compared before the commit step, which an interrupt waits for.
    if (flushBuffer() && targetHoldsContent()) {
        abandon();
        unchanged_ = true;
        return true;
    }
    platform::interruption::CriticalStep step;
    bool ok = !step.interrupted() || fail(WriteFailure::Interrupted, 0);
    ok = ok && !failed_;
    ok = ok && (targetUnchanged() || fail(WriteFailure::Changed, 0));
    if (temp_.empty()) {
        ok = ok && finishStaged();
        if (ok) platform::interruption::MarkWritten(given_.c_str());
        abandon();
        return ok;
    }
    if (ok && !platform::SyncToDisk(fd_)) fail(WriteFailure::Write, errno);
    ok = !failed_;
    if (!platform::CloseFile(fd_) && ok) ok = fail(WriteFailure::Write, errno);
    fd_ = -1;
    if (ok && !platform::RenameOver(temp_, target_, old_)) ok = fail(WriteFailure::Replace, errno);
    if (ok) platform::SyncFolder(platform::FolderOf(target_));  // the rename itself made durable
    if (ok) platform::interruption::MarkWritten(given_.c_str());
    if (!ok) platform::RemoveFile(temp_.c_str());
    platform::interruption::ReleaseTemporary(slot_);
    slot_ = -1;
    temp_.clear();
    failed_ = !ok;
    return ok;
}

void FileReplacer::dropTemporary() {
    if (fd_ >= 0) platform::CloseFile(fd_);
    fd_ = -1;
    // Removed before its registration goes: an interrupt in between finds
    // the name and removes nothing more.
    if (!temp_.empty()) platform::RemoveFile(temp_.c_str());
    platform::interruption::ReleaseTemporary(slot_);
    slot_ = -1;
    temp_.clear();
}

void FileReplacer::abandon() {
    dropTemporary();
    used_ = 0;
    flushed_ = 0;
    targetsUpTo_ = 0;
    old_ = platform::FileFacts();
}

}  // namespace files
