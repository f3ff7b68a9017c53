// The POSIX side of Platform.h: Linux and macOS, and the places where they
// differ (syncing, securing room, time stamps, writeback, cloning).
#include "platform/Platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#ifdef __APPLE__
#include <sys/clonefile.h>
#elif defined(__linux__)
#include <linux/fs.h>
#ifndef FICLONE  // kernel headers before 4.5; the call came with btrfs's
#define FICLONE _IOW(0x94, 9, int)
#endif
#endif

namespace platform {

// 32-bit builds set _FILE_OFFSET_BITS=64 (macOS's off_t is always 64 bits),
// so off_t holds any offset.

bool RegularFileSize(const char* path, std::uint64_t& size) {
    struct stat st;
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool RegularFileSize(std::FILE* file, std::uint64_t& size) { return RegularFileSize(fileno(file), size); }

bool RegularFileSize(int fd, std::uint64_t& size) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool SeekTo(std::FILE* file, std::uint64_t offset) { return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0; }

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return identity;
    identity.known = true;
    identity.volume = static_cast<std::uint64_t>(st.st_dev);
    identity.file = static_cast<std::uint64_t>(st.st_ino);
    return identity;
}

FileStamp StampOf(const std::string& path) {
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

bool ExamineTarget(const std::string& path, FileFacts& facts) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // O_NONBLOCK: the probe must not wait for a reader of a FIFO.
    int probe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0 && !(errno == ENXIO && S_ISFIFO(st.st_mode))) return false;
    if (probe >= 0) ::close(probe);
    facts.exists = true;
    facts.regular = S_ISREG(st.st_mode);
    facts.mode = st.st_mode & 07777;
    facts.owner = st.st_uid;
    facts.group = st.st_gid;
    return true;
}

bool FolderMayBeWritten(const std::string& folder) {
    // The rights of the effective user, as opening a file there checks them.
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool FreeBytes(const std::string& path, std::uint64_t& bytes) {
    struct statvfs fs;
    if (::statvfs(path.empty() ? "." : path.c_str(), &fs) != 0) return false;
    // The superuser may also take the blocks kept back for it.
    const std::uint64_t blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    bytes = blocks * static_cast<std::uint64_t>(fs.f_frsize);
    return true;
}

// Follows symbolic links to the file they name, so that the replacement goes
// to that file and the link stays a link. A loop is left for stat() to refuse.
std::string ResolveLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        std::string link(target.data(), static_cast<std::size_t>(n));
        path = link[0] == '/' ? link : FolderOf(path) + link;
    }
    return path;
}

std::string StagingFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string result = folder && *folder ? folder : "/tmp";
    if (result.back() != '/') result += '/';
    return result;
}

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(::getpid()); }

int CreateExclusive(const std::string& path, bool deleteOnClose) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && deleteOnClose) ::unlink(path.c_str());
    return fd;
}

int CreateMaybeCloned(const std::string& path, int source, bool& cloned) {
    cloned = false;
    struct stat from;
    const bool regular = ::fstat(source, &from) == 0 && S_ISREG(from.st_mode);
#ifdef __APPLE__
    // APFS makes a clone itself, as a new file (macOS 10.12 on), which is
    // then opened; a clone across volumes it refuses (EXDEV), as the check
    // of the folder's device does first.
    struct stat folder;
    const std::string where = FolderOf(path);
    if (regular && ::stat(where.empty() ? "." : where.c_str(), &folder) == 0 && folder.st_dev == from.st_dev) {
        if (::fclonefileat(source, AT_FDCWD, path.c_str(), 0) == 0) {
            const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                cloned = true;
                return fd;
            }
            ::unlink(path.c_str());
        } else if (errno == EEXIST) {
            return -1;
        }
    }
    return CreateExclusive(path, false);
#else
    const int fd = CreateExclusive(path, false);
    if (fd < 0 || !regular) return fd;
    struct stat to;
    if (::fstat(fd, &to) != 0 || to.st_dev != from.st_dev) return fd;
#ifdef __linux__
    cloned = ::ioctl(fd, FICLONE, source) == 0;
    // A clone refused part way may have left some of the source behind.
    if (!cloned && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
        return -1;
    }
#endif
    return fd;
#endif
}

int OpenForOverwrite(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CLOEXEC); }

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

std::int64_t ReadAt(const std::string& path, std::uint64_t from, std::size_t size, char* into) {
    const int fd = OpenForReading(path);
    if (fd < 0) return -1;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into + done, size - done, static_cast<off_t>(from + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return static_cast<std::int64_t>(done);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAt(int fd, std::uint64_t at, char* data, std::size_t size) {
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

bool WriteAt(int fd, std::uint64_t at, const char* data, std::size_t size) {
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

bool SeekTo(int fd, std::uint64_t at) { return ::lseek(fd, static_cast<off_t>(at), SEEK_SET) >= 0; }

bool TruncateTo(int fd, std::uint64_t size) {
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0 && SeekTo(fd, size);
}

bool SyncToDisk(int fd) {
#ifdef __APPLE__
    // macOS's fsync() hands the data to the drive, whose cache may still lose
    // it; F_FULLFSYNC has the drive write its cache out. Some file systems
    // cannot (SMB, FUSE: ENOTSUP, EOPNOTSUPP or ENOTTY), nor can a pipe
    // (EBADF) or a device: fsync() then does what it can. Any other refusal
    // (EIO) is a failure.
    if (::fcntl(fd, F_FULLFSYNC) != -1) return true;
    if (errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOTTY && errno != EINVAL && errno != EBADF &&
        errno != EROFS)
        return false;
    // Devices and pipes (staged fallback) cannot be synced; that is no
    // failure. macOS refuses a pipe with ENOTSUP.
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
#else
    // Devices and pipes (staged fallback) cannot be synced; that is no failure.
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
#endif
}

bool CloseFile(int fd) { return ::close(fd) == 0; }

void RemoveFile(const char* path) noexcept { ::unlink(path); }

void KeepOwnerAndMode(int fd, const FileFacts& old) {
    // Owner first: changing it may clear the set-id bits that fchmod restores.
    if (::fchown(fd, static_cast<uid_t>(old.owner), static_cast<gid_t>(old.group)) != 0) {
        // Only the superuser may give a file away; the file stays ours.
    }
    ::fchmod(fd, static_cast<mode_t>(old.mode));
}

bool RenameOver(const std::string& from, const std::string& to, const FileFacts&) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void SyncFolder(const std::string& folder) {
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        SyncToDisk(dir);
        ::close(dir);
    }
}

// Blocks for the bytes [from, to) beyond the file's end, allocated now or
// refused now. Only beyond the end: glibc's emulation, on file systems
// without fallocate, writes a zero byte into each block it allocates.
bool SecureRoom(int fd, std::uint64_t from, std::uint64_t to) {
#ifdef __APPLE__
    // macOS has no posix_fallocate; F_PREALLOCATE reserves blocks after the
    // end without changing the size, contiguous ones first if it can. The
    // offset must be 0 in F_PEOFPOSMODE: the blocks follow those the file has.
    fstore_t store = {F_ALLOCATECONTIG, F_PEOFPOSMODE, 0, static_cast<off_t>(to - from), 0};
    if (::fcntl(fd, F_PREALLOCATE, &store) != -1) return true;
    store.fst_flags = F_ALLOCATEALL;
    if (::fcntl(fd, F_PREALLOCATE, &store) != -1) return true;
    if (errno != ENOTSUP && errno != EOPNOTSUPP) return false;
    // A file system that cannot reserve blocks: zeros written after the end
    // take them, as glibc's posix_fallocate does where fallocate is missing.
    const std::vector<char> zeros(static_cast<std::size_t>(1) << 20);
    for (std::uint64_t at = from; at < to;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), to - at));
        if (!WriteAt(fd, at, zeros.data(), n)) return false;
        at += n;
    }
    return ::fsync(fd) == 0;
#else
    int failed = ::posix_fallocate(fd, static_cast<off_t>(from), static_cast<off_t>(to - from));
    if (failed != 0) errno = failed;
    return failed == 0;
#endif
}

void StartWriteback(int fd, std::uint64_t from, std::uint64_t to) {
#ifdef __linux__
    ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
#else
    // macOS has no sync_file_range: the hint is skipped, and commit()'s sync
    // writes everything at once.
    (void)fd;
    (void)from;
    (void)to;
#endif
}

void PreferLargePages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;  // x86-64's and arm64's large page
    if (bytes < 2 * kLarge) return;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace platform
