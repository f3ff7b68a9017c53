// The Windows side of Platform.h: the C runtime's descriptors where they
// will do, the system's own calls where they will not (exclusive creation
// that others may delete, attributes, stamps, the replacing move, ReFS's
// block cloning).
#include "platform/Platform.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <stdio.h>
#include <sys/stat.h>
#include <windows.h>
#include <winioctl.h>

// ReFS's block cloning (Windows Server 2016, Windows 11's Dev Drives), as
// winioctl.h of the Windows SDK has it; MinGW's lacks it.
#ifndef FSCTL_DUPLICATE_EXTENTS_TO_FILE
#define FSCTL_DUPLICATE_EXTENTS_TO_FILE CTL_CODE(FILE_DEVICE_FILE_SYSTEM, 209, METHOD_BUFFERED, FILE_WRITE_DATA)
typedef struct _DUPLICATE_EXTENTS_DATA {
    HANDLE FileHandle;
    LARGE_INTEGER SourceFileOffset;
    LARGE_INTEGER TargetFileOffset;
    LARGE_INTEGER ByteCount;
} DUPLICATE_EXTENTS_DATA;
#endif
#ifndef FSCTL_GET_INTEGRITY_INFORMATION
#define FSCTL_GET_INTEGRITY_INFORMATION CTL_CODE(FILE_DEVICE_FILE_SYSTEM, 159, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define FSCTL_SET_INTEGRITY_INFORMATION \
    CTL_CODE(FILE_DEVICE_FILE_SYSTEM, 160, METHOD_BUFFERED, FILE_READ_DATA | FILE_WRITE_DATA)
typedef struct _FSCTL_GET_INTEGRITY_INFORMATION_BUFFER {
    WORD ChecksumAlgorithm;
    WORD Reserved;
    DWORD Flags;
    DWORD ChecksumChunkSizeInBytes;
    DWORD ClusterSizeInBytes;
} FSCTL_GET_INTEGRITY_INFORMATION_BUFFER;
typedef struct _FSCTL_SET_INTEGRITY_INFORMATION_BUFFER {
    WORD ChecksumAlgorithm;
    WORD Reserved;
    DWORD Flags;
} FSCTL_SET_INTEGRITY_INFORMATION_BUFFER;
#endif
#ifndef FILE_SUPPORTS_BLOCK_REFCOUNTING
#define FILE_SUPPORTS_BLOCK_REFCOUNTING 0x08000000
#endif

namespace platform {

namespace {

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

// The C runtime reads and writes at most INT_MAX bytes a call.
constexpr std::size_t kLargestPart = 1u << 30;

constexpr std::size_t kZeroChunk = 1 << 20;

// The most one block clone may take (ReFS takes less than 4 GiB a call), a
// multiple of every cluster size.
constexpr std::uint64_t kClonePiece = 1ull << 30;

// The clusters of `source` duplicated into `target`, a new, empty file on
// the same volume: ReFS's rules are that both files agree on integrity
// streams and sparseness, that the target is as long as what it receives,
// and that every range begins and ends on a cluster (the last one may run
// to the cluster after the file's end). False where any step fails; the
// target may then hold part of the clone.
bool DuplicateExtents(HANDLE source, HANDLE target, std::uint64_t size) {
    DWORD returned = 0;
    FSCTL_GET_INTEGRITY_INFORMATION_BUFFER integrity = {};
    if (!DeviceIoControl(source, FSCTL_GET_INTEGRITY_INFORMATION, nullptr, 0, &integrity, sizeof integrity, &returned,
                         nullptr) ||
        integrity.ClusterSizeInBytes == 0)
        return false;
    if (integrity.ChecksumAlgorithm != 0) {
        FSCTL_SET_INTEGRITY_INFORMATION_BUFFER same = {integrity.ChecksumAlgorithm, 0, integrity.Flags};
        if (!DeviceIoControl(target, FSCTL_SET_INTEGRITY_INFORMATION, &same, sizeof same, nullptr, 0, &returned,
                             nullptr))
            return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(source, &info)) return false;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_SPARSE_FILE) &&
        !DeviceIoControl(target, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr))
        return false;
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFileInformationByHandle(target, FileEndOfFileInfo, &end, sizeof end)) return false;
    const std::uint64_t cluster = integrity.ClusterSizeInBytes;
    for (std::uint64_t at = 0; at < size; at += kClonePiece) {
        const std::uint64_t piece = std::min<std::uint64_t>(kClonePiece, (size - at + cluster - 1) / cluster * cluster);
        DUPLICATE_EXTENTS_DATA range;
        range.FileHandle = source;
        range.SourceFileOffset.QuadPart = static_cast<LONGLONG>(at);
        range.TargetFileOffset.QuadPart = static_cast<LONGLONG>(at);
        range.ByteCount.QuadPart = static_cast<LONGLONG>(piece);
        if (!DeviceIoControl(target, FSCTL_DUPLICATE_EXTENTS_TO_FILE, &range, sizeof range, nullptr, 0, &returned,
                             nullptr))
            return false;
    }
    return true;
}

}  // namespace

bool RegularFileSize(const char* path, std::uint64_t& size) {
    struct _stat64 st;
    if (_stat64(path, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool RegularFileSize(std::FILE* file, std::uint64_t& size) { return RegularFileSize(_fileno(file), size); }

bool RegularFileSize(int fd, std::uint64_t& size) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool SeekTo(std::FILE* file, std::uint64_t offset) {
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    // No access asked for: only the file's information is read. Backup
    // semantics let a folder be opened too; links are followed.
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return identity;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info)) {
        identity.known = true;
        identity.volume = info.dwVolumeSerialNumber;
        identity.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(handle);
    return identity;
}

FileStamp StampOf(const std::string& path) {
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

bool ExamineTarget(const std::string& path, FileFacts& facts) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return true;
        errno = errnoOf(code);
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        errno = EISDIR;
        return false;
    }
    // A rename over the file would succeed where writing it may not.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        errno = EACCES;
        return false;
    }
    // A file locked by another program cannot be opened for writing.
    int probe = _open(path.c_str(), _O_WRONLY | _O_BINARY);
    if (probe < 0) return false;
    _close(probe);
    facts.exists = true;
    facts.mode = attributes;
    return true;
}

bool FolderMayBeWritten(const std::string& folder) {
    // Windows grants a folder's rights by weighing its security descriptor
    // against the caller's token; the one sure answer is a file made there,
    // which goes again when its handle closes, leaving no file behind.
    std::string name = folder.empty() ? std::string() : folder;
    if (!name.empty() && name.back() != '\\' && name.back() != '/') name += '\\';
    name +=
        std::string(kTemporaryPrefix) + std::to_string(ProcessId()) + "-" + std::to_string(GetTickCount()) + ".probe";
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOf(GetLastError());
        return false;
    }
    CloseHandle(handle);
    return true;
}

bool FreeBytes(const std::string& path, std::uint64_t& bytes) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool isFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    const std::string folder = isFolder ? path : FolderOf(path);
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExA(folder.empty() ? nullptr : folder.c_str(), &available, nullptr, nullptr)) {
        errno = errnoOf(GetLastError());
        return false;
    }
    bytes = available.QuadPart;
    return true;
}

// The path as it is: making a symbolic link needs a privilege on Windows,
// and one is replaced like a file.
std::string ResolveLinks(std::string path) { return path; }

std::string StagingFolder() {
    char folder[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof folder, folder);
    return n > 0 && n < sizeof folder ? std::string(folder, n) : std::string();
}

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(_getpid()); }

// Opened for deletion by others too, so that an interrupt can delete the
// file while it is still being written (it goes when its handle closes).
int CreateExclusive(const std::string& path, bool deleteOnClose) {
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (deleteOnClose ? FILE_FLAG_DELETE_ON_CLOSE : 0);
    HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW, flags, nullptr);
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

// Only a volume that says it counts references to its clusters (ReFS) is
// asked to clone; on every other one (NTFS, FAT, a network share, wine's)
// the file is made empty at once.
int CreateMaybeCloned(const std::string& path, int source, bool& cloned) {
    cloned = false;
    const HANDLE from = reinterpret_cast<HANDLE>(_get_osfhandle(source));
    BY_HANDLE_FILE_INFORMATION info;
    DWORD flags = 0;
    if (from == INVALID_HANDLE_VALUE || GetFileType(from) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(from, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !GetVolumeInformationByHandleW(from, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) ||
        !(flags & FILE_SUPPORTS_BLOCK_REFCOUNTING))
        return CreateExclusive(path, false);
    const int fd = CreateExclusive(path, false);
    if (fd < 0) return fd;
    const HANDLE to = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION made;
    if (!GetFileInformationByHandle(to, &made) || made.dwVolumeSerialNumber != info.dwVolumeSerialNumber) return fd;
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (DuplicateExtents(from, to, size)) {
        cloned = true;
        return fd;
    }
    // Refused part way: made again, without the settings the clone gave it.
    _close(fd);
    DeleteFileA(path.c_str());
    return CreateExclusive(path, false);
}

int OpenForOverwrite(const std::string& path) { return _open(path.c_str(), _O_WRONLY | _O_BINARY); }

int OpenForReading(const std::string& path) { return _open(path.c_str(), _O_RDONLY | _O_BINARY); }

std::int64_t ReadAt(const std::string& path, std::uint64_t from, std::size_t size, char* into) {
    const int fd = OpenForReading(path);
    if (fd < 0) return -1;
    std::size_t done = 0;
    bool failed = !SeekTo(fd, from);
    while (!failed && done < size) {
        const int n = _read(fd, into + done, static_cast<unsigned>(std::min(size - done, kLargestPart)));
        if (n < 0) failed = true;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const int error = errno;
    _close(fd);
    errno = error;
    return failed ? -1 : static_cast<std::int64_t>(done);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        unsigned part = static_cast<unsigned>(std::min(size, kLargestPart));
        int n = _write(fd, data, part);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAt(int fd, std::uint64_t at, char* data, std::size_t size) {
    if (!SeekTo(fd, at)) return false;
    while (size > 0) {
        int n = _read(fd, data, static_cast<unsigned>(std::min(size, kLargestPart)));
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAt(int fd, std::uint64_t at, const char* data, std::size_t size) {
    return SeekTo(fd, at) && WriteAll(fd, data, size);
}

bool SeekTo(int fd, std::uint64_t at) { return _lseeki64(fd, static_cast<__int64>(at), SEEK_SET) >= 0; }

bool TruncateTo(int fd, std::uint64_t size) {
    return _chsize_s(fd, static_cast<__int64>(size)) == 0 && SeekTo(fd, size);
}

bool SyncToDisk(int fd) { return _commit(fd) == 0; }

bool CloseFile(int fd) { return _close(fd) == 0; }

// A temporary file is open for deletion by others: it goes when its last
// handle closes, at the latest when the process ends.
void RemoveFile(const char* path) noexcept { DeleteFileA(path); }

void KeepOwnerAndMode(int, const FileFacts&) {}

bool RenameOver(const std::string& from, const std::string& to, const FileFacts& old) {
    if (old.exists) SetFileAttributesA(from.c_str(), static_cast<DWORD>(old.mode));
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    errno = errnoOf(GetLastError());
    return false;
}

void SyncFolder(const std::string&) {}

// Zero bytes written from the end on: the file system allocates them now or
// says that it cannot. (Setting the end of file alone may leave a sparse
// file, and not every file system takes an allocation size.)
bool SecureRoom(int fd, std::uint64_t from, std::uint64_t to) {
    if (!SeekTo(fd, from)) return false;
    std::unique_ptr<char[]> zeros(new char[kZeroChunk]());
    for (std::uint64_t at = from; at < to;) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kZeroChunk, to - at));
        if (!WriteAll(fd, zeros.get(), n)) return false;
        at += n;
    }
    return _commit(fd) == 0 && SeekTo(fd, 0);
}

void StartWriteback(int, std::uint64_t, std::uint64_t) {}

void PreferLargePages(const void*, std::size_t) {}

}  // namespace platform
