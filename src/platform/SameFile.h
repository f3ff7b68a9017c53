// Whether two paths name the same file, by what the file system says, not by
// their spelling: "./s.ma", "/work/s.ma", a symbolic link to it and a hard
// link to it all name the file "s.ma" names.
#pragma once

#include <string>

namespace platform {

// True when both paths name an existing file and it is the same one (device
// and inode; on Windows the volume serial number and file index).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace platform
