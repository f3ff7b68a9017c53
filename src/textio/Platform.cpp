/*
 * Each function picks the Windows or POSIX call at compile time, and RegularFileSize writes size
 * only when it returns true.
 */
#include "Platform.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace textio {

bool RegularFileSize(const char* path, std::uint64_t& size) {
#ifdef _WIN32
    struct _stat64 st;
    // Masking with _S_IFMT isolates the file type, which is the test S_ISREG makes on POSIX.
    if (_stat64(path, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return false;
#else
    struct stat st;
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
#endif
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool SeekTo(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    // 32-bit builds set _FILE_OFFSET_BITS=64, so off_t holds any offset.
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace textio
