// What differs between the Windows and the POSIX build, written once.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace target {

#ifdef _WIN32
inline constexpr bool kWindowsRules = true;
inline constexpr float kVersion = 3;
inline constexpr std::string_view kNewline = "\r\n";
inline constexpr char kSeparator = '\\';
#else
inline constexpr bool kWindowsRules = false;
inline constexpr float kVersion = 20;
inline constexpr std::string_view kNewline = "\n";
inline constexpr char kSeparator = '/';
#endif

// The bytes of a file of these lines, each ended as the library ends the
// lines it writes.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) {
        bytes += line;
        bytes += kNewline;
    }
    return bytes;
}

// Text written with LF line ends, as the library writes it back: each LF
// becomes the platform's line end (or, with `windows`, CR LF).
inline std::string Native(std::string_view text, bool windows = kWindowsRules) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += windows ? "\r\n" : "\n";
        else bytes += c;
    }
    return bytes;
}

// Text whose every LF is a CR LF, whatever the platform.
inline std::string CrLf(std::string_view text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// The C runtime's remove(): POSIX systems delete an empty folder with it,
// Windows refuses every folder.
inline constexpr bool kRemoveDeletesEmptyFolders = !kWindowsRules;

// Whether a replacement on an XFS file system made with reflinks starts as a
// clone: the Windows build clones on ReFS alone (wine's XFS never).
inline constexpr bool kClonesOnXfs = !kWindowsRules;

// Windows drops a "." at the end of a file name; POSIX systems keep it.
inline constexpr bool kNamesMayEndInADot = !kWindowsRules;

}  // namespace target
