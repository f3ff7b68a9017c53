// Words for people: counts, and paths and names (which are bytes) made
// valid text for a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

// "1 edge", "2 edges".
std::string Plural(std::uint64_t n, const char* one, const char* many);

// The text as UTF-8: valid sequences kept, every other byte (and control
// characters but tab, LF and CR) replaced by U+FFFD.
std::string ValidText(std::string_view bytes);

// The bytes of the valid UTF-8 sequence at `p` (up to `end`), or 0.
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end);

// "\"name\"", the name made valid text.
std::string Quoted(std::string_view name);

}  // namespace tools
