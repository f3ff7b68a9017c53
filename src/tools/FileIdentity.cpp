/*
 * SameFile tells whether two paths lead to one file by comparing a volume number and a file
 * number. On Windows these come from a handle opened with no access rights; elsewhere they come
 * from stat's device and inode. A path whose identity cannot be read never matches, so two missing
 * paths are not the same file.
 */
#include "FileIdentity.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace tools {

namespace {

// known stays false when the path cannot be opened or stat'ed, and then volume and file mean
// nothing.
struct Identity {
    bool known = false;
    unsigned long long volume = 0, file = 0;
};

Identity IdentityOf(const std::string& path) {
    Identity identity;
#ifdef _WIN32
    // No access asked for: only the file's information is read. Backup
    // semantics let a folder be opened too; links are followed.
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return identity;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info)) {
        identity.known = true;
        identity.volume = info.dwVolumeSerialNumber;
        // The file index comes in two 32-bit halves; the high half is shifted up 32 bits.
        identity.file = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(handle);
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return identity;
    identity.known = true;
    identity.volume = static_cast<unsigned long long>(st.st_dev);
    identity.file = static_cast<unsigned long long>(st.st_ino);
#endif
    return identity;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    const Identity first = IdentityOf(a);
    // When a has no identity, b is not looked up at all.
    if (!first.known) return false;
    const Identity second = IdentityOf(b);
    return second.known && first.volume == second.volume && first.file == second.file;
}

}  // namespace tools
