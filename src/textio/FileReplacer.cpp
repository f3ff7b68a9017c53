#include "FileReplacer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Interruption.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace textio {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kFirstBufferSize = 64 << 10;
constexpr std::uint64_t kWritebackStep = 16 << 20;

// A name no other writer is using: the counter keeps calls of this process
// apart (atomic, as calls may run in several threads at once), the clock and
// the process id other processes.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    std::uint64_t x = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
#ifdef _WIN32
    x ^= static_cast<std::uint64_t>(_getpid()) << 32;
#else
    x ^= static_cast<std::uint64_t>(getpid()) << 32;
#endif
    x += 0x9E3779B97F4A7C15ull * (counter.fetch_add(1, std::memory_order_relaxed) + 1);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    char text[17];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(x));
    return text;
}

// The folder part of a path, with its separator; "" for a bare file name.
std::string folderOf(const std::string& path) {
#ifdef _WIN32
    std::size_t cut = path.find_last_of("\\/:");
#else
    std::size_t cut = path.rfind('/');
#endif
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

#ifdef _WIN32

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        unsigned part = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
        int n = _write(fd, data, part);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAt(int fd, std::uint64_t at, char* data, std::size_t size) {
    if (_lseeki64(fd, static_cast<__int64>(at), SEEK_SET) < 0) return false;
    while (size > 0) {
        int n = _read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAt(int fd, std::uint64_t at, const char* data, std::size_t size) {
    return _lseeki64(fd, static_cast<__int64>(at), SEEK_SET) >= 0 && writeAll(fd, data, size);
}

bool seekTo(int fd, std::uint64_t at) { return _lseeki64(fd, static_cast<__int64>(at), SEEK_SET) >= 0; }

bool truncateTo(int fd, std::uint64_t size) { return _chsize_s(fd, static_cast<__int64>(size)) == 0 && seekTo(fd, size); }

bool syncToDisk(int fd) { return _commit(fd) == 0; }
bool closeFile(int fd) { return _close(fd) == 0; }
void removeFile(const std::string& path) { _unlink(path.c_str()); }

// The C runtime's errno for a Windows error code, as far as the callers tell
// the reasons apart.
int errnoOf(DWORD code) {
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
    }
}

// Opened for deletion by others too, so that an interrupt can delete the
// file while it is still being written (it goes when its handle closes).
int createExclusive(const std::string& path, bool deleteOnClose) {
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (deleteOnClose ? FILE_FLAG_DELETE_ON_CLOSE : 0);
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW, flags,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOf(GetLastError());
        return -1;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

std::uint64_t sizeOf(int fd, bool& regular) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0) {
        regular = false;
        return 0;
    }
    regular = (st.st_mode & _S_IFMT) == _S_IFREG;
    return static_cast<std::uint64_t>(st.st_size);
}

// Zero bytes written from the end on: the file system allocates them now or
// says that it cannot. (Setting the end of file alone may leave a sparse
// file, and not every file system takes an allocation size.)
bool secureRoom(int fd, std::uint64_t from, std::uint64_t to) {
    if (!seekTo(fd, from)) return false;
    std::unique_ptr<char[]> zeros(new char[kBufferSize]());
    for (std::uint64_t at = from; at < to;) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, to - at));
        if (!writeAll(fd, zeros.get(), n)) return false;
        at += n;
    }
    return _commit(fd) == 0 && seekTo(fd, 0);
}

int openForOverwrite(const std::string& path) { return _open(path.c_str(), _O_WRONLY | _O_BINARY); }

FileStamp stampOf(const std::string& path) {
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return stamp;
    auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    stamp.exists = true;
    stamp.size = join(data.nFileSizeHigh, data.nFileSizeLow);
    stamp.modified = join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    stamp.identity = join(data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime);
    return stamp;
}

std::string stagingFolder() {
    char folder[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof folder, folder);
    return n > 0 && n < sizeof folder ? std::string(folder, n) : std::string();
}

#else

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAt(int fd, std::uint64_t at, char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::pread(fd, data, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        at += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAt(int fd, std::uint64_t at, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        at += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool seekTo(int fd, std::uint64_t at) { return ::lseek(fd, static_cast<off_t>(at), SEEK_SET) >= 0; }

bool truncateTo(int fd, std::uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0 && seekTo(fd, size); }

bool syncToDisk(int fd) {
    // Devices and pipes (staged fallback) cannot be synced; that is no failure.
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}
bool closeFile(int fd) { return ::close(fd) == 0; }
void removeFile(const std::string& path) { ::unlink(path.c_str()); }

int createExclusive(const std::string& path, bool deleteOnClose) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && deleteOnClose) ::unlink(path.c_str());
    return fd;
}

std::uint64_t sizeOf(int fd, bool& regular) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        regular = false;
        return 0;
    }
    regular = S_ISREG(st.st_mode);
    return static_cast<std::uint64_t>(st.st_size);
}

// Blocks for the bytes [from, to) beyond the file's end, allocated now or
// refused now. Only beyond the end: glibc's emulation, on file systems
// without fallocate, writes a zero byte into each block it allocates.
bool secureRoom(int fd, std::uint64_t from, std::uint64_t to) {
#if defined(__APPLE__)
    // macOS has no posix_fallocate; F_PREALLOCATE reserves blocks after the
    // end without changing the size, contiguous ones first if it can.
    fstore_t store = {F_ALLOCATECONTIG, F_PEOFPOSMODE, 0, static_cast<off_t>(to - from), 0};
    if (::fcntl(fd, F_PREALLOCATE, &store) != -1) return true;
    store.fst_flags = F_ALLOCATEALL;
    return ::fcntl(fd, F_PREALLOCATE, &store) != -1;
#else
    int failed = ::posix_fallocate(fd, static_cast<off_t>(from), static_cast<off_t>(to - from));
    if (failed != 0) errno = failed;
    return failed == 0;
#endif
}

int openForOverwrite(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CLOEXEC); }

FileStamp stampOf(const std::string& path) {
    FileStamp stamp;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return stamp;
#ifdef __APPLE__
    const long nanoseconds = st.st_mtimespec.tv_nsec;
#else
    const long nanoseconds = st.st_mtim.tv_nsec;
#endif
    stamp.exists = true;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modified = static_cast<std::uint64_t>(st.st_mtime) * 1000000000u + static_cast<std::uint64_t>(nanoseconds);
    stamp.identity = (static_cast<std::uint64_t>(st.st_dev) << 40) ^ static_cast<std::uint64_t>(st.st_ino);
    return stamp;
}

std::string stagingFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string result = folder && *folder ? folder : "/tmp";
    if (result.back() != '/') result += '/';
    return result;
}

// Follows symbolic links to the file they name, so that the replacement goes
// to that file and the link stays a link. A loop is left for stat() to refuse.
std::string resolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        std::string link(target.data(), static_cast<std::size_t>(n));
        path = link[0] == '/' ? link : folderOf(path) + link;
    }
    return path;
}

#endif

// Creates a new file in `folder` that no one else has; its name goes to `name`.
// A file that stays (not deleted on close) is registered for interrupts in
// `slot` before it exists; the creation is a step an interrupt waits for, so
// that a file is never made after the registered ones were removed.
int createUnique(const std::string& folder, bool deleteOnClose, std::string& name, int& slot) {
    interruption::CriticalStep step;
    if (step.interrupted()) {
        errno = EINTR;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
#ifdef _WIN32
        name = folder + "~pel" + uniqueSuffix() + ".tmp";
#else
        name = folder + ".pellando-" + uniqueSuffix() + ".tmp";
#endif
        if (!deleteOnClose) slot = interruption::RegisterTemporary(name.c_str());
        int fd = createExclusive(name, deleteOnClose);
        if (fd >= 0) return fd;
        const int error = errno;
        interruption::ReleaseTemporary(slot);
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
        if (!readAt(from, at, chunk.get(), n) || !writeAll(to, chunk.get(), n)) return false;
        at += n;
    }
    return true;
}

}  // namespace

FileReplacer::FileReplacer() = default;

FileReplacer::~FileReplacer() { abandon(); }

bool FileReplacer::fail(WriteFailure why, int error) {
    if (failure_ == WriteFailure::None) {
        failure_ = why;
        error_ = error;
    }
    failed_ = true;
    return false;
}

bool FileReplacer::open(const char* target) {
    abandon();
    failure_ = WriteFailure::None;
    error_ = 0;
    staged_ = false;
    failed_ = true;  // until everything below succeeds
    if (!target || !*target) return fail(WriteFailure::Open, ENOENT);
    bool regular = true;
#ifdef _WIN32
    target_ = target;
    DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail(WriteFailure::Open, EISDIR);
        if (attributes & FILE_ATTRIBUTE_READONLY) return fail(WriteFailure::Open, EACCES);
        // A file locked by another program cannot be opened for writing.
        int probe = _open(target, _O_WRONLY | _O_BINARY);
        if (probe < 0) return fail(WriteFailure::Open, errno);
        _close(probe);
        exists_ = true;
        mode_ = attributes;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return fail(WriteFailure::Open, errnoOf(GetLastError()));
    }
#else
    target_ = resolveLinks(target);
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(WriteFailure::Open, EISDIR);
        // O_NONBLOCK: the probe must not wait for a reader of a FIFO.
        int probe = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0 && !(errno == ENXIO && S_ISFIFO(st.st_mode))) return fail(WriteFailure::Open, errno);
        if (probe >= 0) ::close(probe);
        exists_ = true;
        regular = S_ISREG(st.st_mode);
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    } else if (errno != ENOENT) {
        return fail(WriteFailure::Open, errno);
    }
#endif

    // A device or a pipe changes with every use: only files are compared.
    stamp_ = stampOf(target_);
    checkStamp_ = regular;
    std::string folder = folderOf(target_);
    if (regular) fd_ = createUnique(folder, false, temp_, slot_);
    if (fd_ < 0) {
        const int error = regular ? errno : 0;
        // The target may be written where its folder may not (no permission,
        // or a writable file mounted into a read-only folder).
        bool mayStage = exists_ && (!regular || error == EACCES || error == EPERM || error == EROFS);
        temp_.clear();
        if (!mayStage) return fail(error == EINTR ? WriteFailure::Interrupted : WriteFailure::Open, error);
        std::string staging;
        int unused = -1;
        fd_ = createUnique(stagingFolder(), true, staging, unused);
        if (fd_ < 0) return fail(errno == EINTR ? WriteFailure::Interrupted : WriteFailure::Open, errno);
        staged_ = true;
    }
#ifndef _WIN32
    if (exists_ && !temp_.empty()) {
        // Owner first: changing it may clear the set-id bits that fchmod restores.
        if (::fchown(fd_, static_cast<uid_t>(owner_), static_cast<gid_t>(group_)) != 0) {
            // Only the superuser may give a file away; the file stays ours.
        }
        ::fchmod(fd_, static_cast<mode_t>(mode_));
    }
#endif
    // Small to start with, as most files a host rewrites are small; the full
    // size once the content outgrows it.
    capacity_ = kFirstBufferSize;
    buffer_.reset(new char[capacity_]);
    used_ = 0;
    flushed_ = 0;
    failed_ = false;
    return true;
}

bool FileReplacer::flushBuffer() {
    if (failed_ || fd_ < 0) return false;
    if (used_ > 0 && !writeAll(fd_, buffer_.get(), used_)) fail(WriteFailure::Write, errno);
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
    } else if (writeAll(fd_, data, size)) {
        flushed_ += size;
    } else {
        fail(WriteFailure::Write, errno);
    }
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
    const std::size_t chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, tail));
    std::unique_ptr<char[]> chunk(new char[chunkSize + 1]);
    // Move the tail in chunks, front first when it moves towards the start,
    // back first when it moves towards the end, so no chunk overwrites bytes
    // not yet moved.
    for (std::uint64_t done = 0; done < tail && newTo != to && !failed_;) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, tail - done));
        std::uint64_t at = newTo < to ? done : tail - done - n;
        if (!readAt(fd_, to + at, chunk.get(), n) || !writeAt(fd_, newTo + at, chunk.get(), n))
            fail(WriteFailure::Write, errno);
        done += n;
    }
    chunk.reset();
    // The text goes where the old bytes were, written as any other content.
    if (!failed_ && !seekTo(fd_, from)) fail(WriteFailure::Write, errno);
    if (!failed_) {
        flushed_ = from;
        fill();
        if (flushBuffer() && flushed_ != newTo) fail(WriteFailure::Write, 0);
    }
    flushed_ = newTo + tail;
    if (!failed_ && !truncateTo(fd_, flushed_)) fail(WriteFailure::Write, errno);
}

bool FileReplacer::appendFile(const char* path, const std::function<bool()>& more,
                              const std::function<void(std::string_view chunk, std::uint64_t at)>& seen) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::unique_ptr<char[]> chunk(new char[kBufferSize]);
    bool read = true, whole = false;
    std::uint64_t writtenBack = flushed_;
    while (good() && more()) {
        std::size_t n = std::fread(chunk.get(), 1, kBufferSize, file);
        if (seen) seen(std::string_view(chunk.get(), n), offset());
        write(chunk.get(), n);
        if (flushed_ - writtenBack >= kWritebackStep) {
            startWriteback(writtenBack, flushed_);
            writtenBack = flushed_;
        }
        if (n < kBufferSize) {
            read = !std::ferror(file);
            whole = true;
            break;
        }
    }
    std::fclose(file);
    if (flushBuffer()) startWriteback(writtenBack, flushed_);
    // A copy cut short by a failed write is no read failure: good() tells.
    return read && (whole || !good());
}

// The system writes dirty pages to the disk when it sees fit; a large copy
// that will be synced at commit() has them written as it goes instead, so
// that the disk works while the caller does other things. (Linux; a staged
// replacement is copied over the target at commit(), and only that copy
// needs to reach the disk.)
void FileReplacer::startWriteback(std::uint64_t from, std::uint64_t to) {
#if defined(__linux__)
    if (fd_ >= 0 && !temp_.empty() && to > from)
        ::sync_file_range(fd_, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
#else
    (void)from;
    (void)to;
#endif
}

// The fallback: the staged content copied over the target in place. The room
// for it is secured first, so that a full disk is found while the target is
// still whole; then the content goes over the old bytes from the start, and
// the target is cut to its new size.
bool FileReplacer::finishStaged() {
    int out = openForOverwrite(target_);
    if (out < 0) return fail(WriteFailure::Replace, errno);
    bool regular = false;
    const std::uint64_t oldSize = sizeOf(out, regular);
    if (regular && flushed_ > oldSize && !secureRoom(out, oldSize, flushed_)) {
        const int error = errno;
        truncateTo(out, oldSize);  // what was added for the room, if anything
        closeFile(out);
        return fail(WriteFailure::NoRoom, error);
    }
    bool ok = copyFile(fd_, out, flushed_) && (!regular || flushed_ >= oldSize || truncateTo(out, flushed_)) &&
              syncToDisk(out);
    const int error = errno;
    ok = closeFile(out) && ok;
    return ok || fail(WriteFailure::Replace, error);
}

// Whether the target is still the file it was when the replacement began.
// Another program that created, replaced or changed it meanwhile must not
// lose its work to content made from the old file. (One that removed it
// loses nothing.)
bool FileReplacer::targetUnchanged() const {
    if (!checkStamp_) return true;
    FileStamp now = stampOf(target_);
    return !now.exists || (stamp_.exists && now.size == stamp_.size && now.modified == stamp_.modified &&
                           now.identity == stamp_.identity);
}

bool FileReplacer::commit() {
    if (fd_ < 0) return false;
    interruption::CriticalStep step;
    bool ok = !step.interrupted() || fail(WriteFailure::Interrupted, 0);
    ok = ok && flushBuffer();
    ok = ok && (targetUnchanged() || fail(WriteFailure::Changed, 0));
    if (temp_.empty()) {
        ok = ok && finishStaged();
        abandon();
        return ok;
    }
    if (ok && !syncToDisk(fd_)) fail(WriteFailure::Write, errno);
    ok = !failed_;
    if (!closeFile(fd_) && ok) ok = fail(WriteFailure::Write, errno);
    fd_ = -1;
#ifdef _WIN32
    if (ok && exists_) SetFileAttributesA(temp_.c_str(), static_cast<DWORD>(mode_));
    if (ok && !MoveFileExA(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ok = fail(WriteFailure::Replace, errnoOf(GetLastError()));
#else
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) ok = fail(WriteFailure::Replace, errno);
    if (ok) {
        // Make the rename itself durable.
        std::string folder = folderOf(target_);
        int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
#endif
    if (!ok) removeFile(temp_);
    interruption::ReleaseTemporary(slot_);
    slot_ = -1;
    temp_.clear();
    failed_ = !ok;
    return ok;
}

void FileReplacer::abandon() {
    if (fd_ >= 0) closeFile(fd_);
    fd_ = -1;
    // Removed before its registration goes: an interrupt in between finds
    // the name and removes nothing more.
    if (!temp_.empty()) removeFile(temp_);
    interruption::ReleaseTemporary(slot_);
    slot_ = -1;
    temp_.clear();
    used_ = 0;
    flushed_ = 0;
    exists_ = false;
}

}  // namespace textio
