// The byte search every reader of text in the library uses.
#pragma once

#include <cstddef>
#include <cstring>

namespace textio {

// The first c in [p, end), or end.
inline const char* FindByte(const char* p, const char* end, char c) {
    const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return found ? static_cast<const char*>(found) : end;
}

}  // namespace textio
