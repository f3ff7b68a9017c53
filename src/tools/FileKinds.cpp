/*
 * Sorts a file into a FileKind from one read of its first kLookAt bytes. Checks run in order: a
 * size that cannot be had gives Other, a size of 0 gives Empty, a NUL byte gives Binary, the Maya
 * header gives MayaAscii, a first statement that is an OBJ one gives Obj, and anything else gives
 * Text. The first line is kept so that tools can tell an output they wrote from a user's own file.
 * The words functions turn kinds into message text.
 */
#include "tools/FileKinds.h"

#include <cstring>
#include <string_view>

#include "platform/Platform.h"

namespace tools {

namespace {

// Enough to hold the first statements of any text file, a long comment
// header included.
constexpr std::size_t kLookAt = 64 << 10;

// The statements of Wavefront OBJ files (geometry, grouping, materials,
// free-form surfaces), each followed by a blank or a tab.
constexpr const char* kObjStatements[] = {
    "v",    "vt",    "vn",       "vp",       "f",         "fo",         "l",      "p",     "g",    "s",
    "o",    "mg",    "mtllib",   "usemtl",   "usemap",    "maplib",     "cstype", "deg",   "bmat", "step",
    "curv", "curv2", "surf",     "parm",     "trim",      "hole",       "scrv",   "sp",    "end",  "con",
    "lod",  "bevel", "c_interp", "d_interp", "trace_obj", "shadow_obj", "ctech",  "stech",
};

// The word before the first blank or tab must equal a listed statement exactly. "vt 0.5 0.5"
// matches on "vt"; "vertex 1" does not; a line with no blank or tab never counts.
bool IsObjStatement(std::string_view line) {
    const std::size_t word = line.find_first_of(" \t");
    if (word == std::string_view::npos) return false;
    for (const char* statement : kObjStatements)
        if (line.substr(0, word) == statement) return true;
    return false;
}

// The first line that is no blank line and no comment ("#", as OBJ files
// write them) begins with an OBJ statement.
bool LooksLikeObj(std::string_view text) {
    // Only the first line that is not blank and not a comment decides. A line end of \r\n is
    // covered because \r is skipped as a blank. If the bytes read hold only comments, the answer
    // is false and the file counts as Text.
    while (!text.empty()) {
        std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        return IsObjStatement(line.substr(first));
    }
    return false;
}

}  // namespace

FileLook LookAt(const std::string& path) {
    FileLook look;
    std::uint64_t size = 0;
    // A path whose regular-file size cannot be had stays Other, and the actual reading reports
    // why.
    if (!platform::RegularFileSize(path.c_str(), size)) return look;
    if (size == 0) {
        look.kind = FileKind::Empty;
        return look;
    }
    // The buffer is cut down to the bytes really read. Without that, the zero fill after a short
    // file's end would be taken for NUL bytes and the file called Binary.
    std::string head(kLookAt, '\0');
    const std::int64_t read = platform::ReadAt(path, 0, head.size(), &head[0]);
    if (read <= 0) return look;  // it cannot be read: the reading says why
    head.resize(static_cast<std::size_t>(read));
    // The NUL test comes before the header test, so a binary file that happens to start with the
    // Maya header is still Binary.
    if (head.find('\0') != std::string::npos) {
        look.kind = FileKind::Binary;
        return look;
    }
    // The Maya header must start at byte 0; 12 is the length of "//Maya ASCII".
    look.kind = head.compare(0, 12, "//Maya ASCII") == 0 ? FileKind::MayaAscii
                : LooksLikeObj(head)                     ? FileKind::Obj
                                                         : FileKind::Text;
    const std::size_t lf = head.find('\n');
    // A trailing \r is removed: "# x\r\nv 1" keeps "# x". With no \n among the bytes read,
    // firstLine stays "".
    if (lf != std::string::npos) look.firstLine = head.substr(0, lf > 0 && head[lf - 1] == '\r' ? lf - 1 : lf);
    return look;
}

// Only Obj and Text outputs count, because an empty or missing output holds nothing that could be
// lost.
bool HoldsOthersText(const FileLook& look, bool (*written)(std::string_view firstLine)) {
    return (look.kind == FileKind::Obj || look.kind == FileKind::Text) && !written(look.firstLine);
}

std::string OthersTextWords(const std::string& shownPath, FileKind kind, const std::string& what,
                            const std::string& line, const char* force) {
    return "the output " + shownPath + " is " + (kind == FileKind::Obj ? "an OBJ file" : "a text file") +
           " that was not " + what + " (its first line is not \"" + line +
           "\"): replacing it would lose what it holds; name a new file, or " + force + " replaces it";
}

std::string KindWords(FileKind kind) {
    switch (kind) {
    case FileKind::Empty: return "empty (0 bytes)";
    case FileKind::Binary: return "a binary file (it holds NUL bytes)";
    case FileKind::MayaAscii: return "a Maya ASCII scene (it begins with \"//Maya ASCII\")";
    case FileKind::Obj: return "an OBJ mesh (its first statement is an OBJ one)";
    case FileKind::Text: return "a text file";
    // Other falls through to the words for a file that cannot be read.
    case FileKind::Other: break;
    }
    return "a file that cannot be read";
}

}  // namespace tools
