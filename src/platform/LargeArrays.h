// Arrays of a mesh's size, made and filled at once, in large pages where the
// system has them (see PreferLargePages): the work arrays of a large mesh
// would otherwise cost a page fault every 4 KiB as they are filled.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Platform.h"

namespace platform {

// `count` copies of `value`.
template <class T>
std::vector<T> LargeArray(std::size_t count, const T& value) {
    std::vector<T> items;
    items.reserve(count);
    PreferLargePages(items.data(), count * sizeof(T));
    items.assign(count, value);
    return items;
}

}  // namespace platform
