// Paths and names, which are bytes, made fit for JSON and XML; counts and
// text for people come from the tool layer (tools/Words.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/Phrases.h"

namespace cli {

using tools::Plural;
using tools::ValidText;

// A JSON string literal, quotes included, from which the bytes can be had
// back: valid UTF-8 as it is (", \ and control characters escaped), and each
// byte of an invalid sequence as the lone surrogate \udcXX (XX its value), as
// Python's os.fsdecode does, so os.fsencode(json.loads(text)) gives the bytes.
std::string JsonString(std::string_view bytes);

// Text for an XML element or attribute: valid, with & < > " escaped.
std::string XmlText(std::string_view bytes);

// The path as one word of a POSIX shell command, quoted where it needs it:
// "cube.obj", "'my mesh.obj'", "'pCube1|pCubeShape1'".
std::string ShellWord(const std::string& path);

// The last part of a path ("/" and "\" both separate).
std::string_view BaseName(std::string_view path);

}  // namespace cli
