// What differs between the platforms the library is built for (Windows, Linux,
// macOS), behind plain constants and functions. Everything else in the
// library is written once for all of them.
//
// PlatformPosix.cpp holds the POSIX side (with the few places where macOS and
// Linux differ), PlatformWindows.cpp the Windows side; the build picks one.
//
// The functions on descriptors are thin: they answer false (or -1) on failure
// with errno set, as the C runtime does. On Windows, errors of the system's
// own calls are given the errno values the callers tell apart (EEXIST,
// ENOENT, EACCES, EROFS, ENOSPC, ENAMETOOLONG; EIO for the rest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "text/TextRules.h"

namespace platform {

#ifdef _WIN32
// Whether the C runtime reads text by the Windows rules (see text/TextRules.h).
inline constexpr bool kWindowsTextRules = true;
// The separator a folder path is given when it lacks one.
inline constexpr char kPathSeparator = '\\';
// The characters after which a path's file name begins ("C:name" too).
inline constexpr const char* kFolderEnds = "\\/:";
// The start of a temporary file's name: the usual mark of one on Windows.
inline constexpr std::string_view kTemporaryPrefix = "~pel";
// Whether the C runtime's memchr looks at one byte at a time: msvcrt, which
// Windows builds link, does (FindByte then searches words itself).
inline constexpr bool kBytewiseMemchr = true;
#else
inline constexpr bool kWindowsTextRules = false;
inline constexpr char kPathSeparator = '/';
inline constexpr const char* kFolderEnds = "/";
// A dot first: listings and file managers pass the file over.
inline constexpr std::string_view kTemporaryPrefix = ".pellando-";
inline constexpr bool kBytewiseMemchr = false;
#endif

// The text rules of this platform's C runtime, which the shipped libraries
// read and write every file by.
inline constexpr text::TextRules kTextRules = kWindowsTextRules ? text::kWindowsRules : text::kPosixRules;

// The folder part of a path, with its separator; "" for a bare file name.
inline std::string FolderOf(const std::string& path) {
    std::size_t cut = path.find_last_of(kFolderEnds);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// ---- Files by name

// The size of the regular file at `path`, or open as `file` or `fd`. False
// for anything else: a missing file, a folder, a device or a pipe (whose
// size says nothing of its content); `size` is then left as it was.
bool RegularFileSize(const char* path, std::uint64_t& size);
bool RegularFileSize(std::FILE* file, std::uint64_t& size);
bool RegularFileSize(int fd, std::uint64_t& size);

// Reads up to `size` bytes of the file at `path` from byte `from` into
// `into`: answers how many were read (fewer only at the file's end), or -1
// with errno when it cannot be opened or read. For the few bytes a report or
// a check reads again; whole files go through files::TextReader.
std::int64_t ReadAt(const std::string& path, std::uint64_t from, std::size_t size, char* into);

// Moves a stdio file to `offset`, beyond 2 GiB too (32-bit builds included).
bool SeekTo(std::FILE* file, std::uint64_t offset);

// What tells a file's versions apart: size, modification time and identity
// (device and inode, or creation time on Windows). exists is false when the
// file cannot be looked at.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0, modified = 0, identity = 0;
};
FileStamp StampOf(const std::string& path);

// What tells one file from every other: device and inode, or on Windows the
// volume's serial number and the file's index; links are followed. `known`
// is false for a path that names nothing.
struct FileIdentity {
    bool known = false;
    std::uint64_t volume = 0, file = 0;
};
FileIdentity IdentityOf(const std::string& path);

// An existing file as a replacement finds it, and what the new file keeps of
// it: permission bits, owner and group on POSIX systems; the attributes on
// Windows (where `regular` is always true).
struct FileFacts {
    bool exists = false;
    bool regular = true;
    unsigned long mode = 0, owner = 0, group = 0;
};

// Whether the file at `path` may be replaced: true when it does not exist
// (its folder may still be missing) or may be opened for writing, with what
// was found in `facts`. False, with errno, when it may not: EISDIR for a
// folder, EACCES for a read-only file (Windows) or what opening it for
// writing answered. A FIFO without a reader counts as writable.
bool ExamineTarget(const std::string& path, FileFacts& facts);

// Whether a new file may be made in `folder` ("" for the working folder):
// false, with errno (EACCES, EROFS...), when the system says no. POSIX
// systems answer from the folder's rights, making nothing; Windows makes a
// file there that goes again as it is closed.
bool FolderMayBeWritten(const std::string& folder);

// The bytes the disk that holds `path` (a file or a folder) still has for
// this process: what a write may take before it fails with ENOSPC. False,
// with errno, when the system cannot tell.
bool FreeBytes(const std::string& path, std::uint64_t& bytes);

// The file a path names once its symbolic links are followed (POSIX; a
// relative link is taken from the link's folder). The path itself when it
// is no link, on Windows, and after 40 links (a loop, which opening refuses).
std::string ResolveLinks(std::string path);

// Where content is staged when no file may be made beside its target: the
// system's temporary folder, with its separator ("" when none is known).
std::string StagingFolder();

// This process's id, to keep temporary names of processes apart.
std::uint64_t ProcessId();

// ---- Descriptors

// Makes the file at `path`, which must not exist yet, open for reading and
// writing; -1 with errno (EEXIST when it exists). With `deleteOnClose` its
// name goes at once (POSIX) or when it is closed (Windows), so that nothing
// is left behind whatever happens. On Windows others may delete it while it
// is open, so that an interrupt can remove it.
int CreateExclusive(const std::string& path, bool deleteOnClose);

// Makes the file at `path`, which must not exist yet, as
// CreateExclusive(path, false) does; where the file system can, as a clone
// of the regular file open as `source`: the same bytes, sharing the source's
// blocks on the disk until either file is written over them, so that making
// it costs no copy (XFS and btrfs on Linux, APFS on macOS, ReFS on Windows).
// `cloned` says which was made: a clone's offset is at its start, the other
// file is empty. Never a clone of a file that is not regular, nor across
// file systems. -1 with errno when no file can be made (EEXIST when
// something is there).
int CreateMaybeCloned(const std::string& path, int source, bool& cloned);

// Opens an existing file for reading; -1 with errno.
int OpenForReading(const std::string& path);

// Opens an existing file for writing over its bytes, without truncation.
int OpenForOverwrite(const std::string& path);

// Writes all of `data` at the current offset; false when any part fails.
bool WriteAll(int fd, const char* data, std::size_t size);

// Reads or writes all of [at, at + size); false when any part fails (a read
// past the end too). The current offset moves on Windows, not on POSIX.
bool ReadAt(int fd, std::uint64_t at, char* data, std::size_t size);
bool WriteAt(int fd, std::uint64_t at, const char* data, std::size_t size);

// Moves the current offset to `at`.
bool SeekTo(int fd, std::uint64_t at);

// Cuts (or extends) the file to `size` bytes and moves the offset there.
bool TruncateTo(int fd, std::uint64_t size);

// Puts the file's content on the disk itself: past the drive's own cache on
// macOS (F_FULLFSYNC, or fsync() where the file system cannot). A device or
// a pipe, which cannot be synced, is no failure.
bool SyncToDisk(int fd);

bool CloseFile(int fd);

// Removes the file's name; failures are ignored. Async-signal-safe, for
// interrupt handlers.
void RemoveFile(const char* path) noexcept;

// Gives a new file, just made, the owner (where allowed) and the permission
// bits of the file it is to replace. POSIX only: Windows copies the
// attributes at RenameOver().
void KeepOwnerAndMode(int fd, const FileFacts& old);

// Puts the file `from` in the place of `to` in one step, replacing it; on
// Windows `from` first takes the attributes of `old` when it existed. False
// with errno when it cannot; both files are then as they were.
bool RenameOver(const std::string& from, const std::string& to, const FileFacts& old);

// Makes a rename in `folder` ("" for the working folder) durable; failures
// are ignored. Nothing to do on Windows, whose move writes through.
void SyncFolder(const std::string& folder);

// Secures room on the disk for the bytes [from, to) after the file's end
// (`from` is its size), so that a full disk is found before anything is
// overwritten: false, with errno (ENOSPC), when there is none. The file may
// have grown to `to` (zeros, or blocks reserved) or kept its size, and may
// have grown part way after a failure: the caller cuts it back. The offset
// is at 0 afterwards when it was before.
bool SecureRoom(int fd, std::uint64_t from, std::uint64_t to);

// Asks the system to start writing [from, to) to the disk now, without
// waiting (Linux: sync_file_range). A hint only: macOS and Windows have no
// such call, and it is skipped there.
void StartWriteback(int fd, std::uint64_t from, std::uint64_t to);

// Asks the system to back the memory [data, data + bytes), reserved but not
// touched yet, with large pages (Linux: madvise MADV_HUGEPAGE): a mesh's few
// large arrays, filled once, otherwise cost a page fault every 4 KiB, and
// those faults are much of the time a large mesh takes to read. A hint only:
// skipped for small sizes and elsewhere.
void PreferLargePages(const void* data, std::size_t bytes);

}  // namespace platform
