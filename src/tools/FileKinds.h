// What a file given to a tool looks like, told from its first bytes: the
// check that keeps a Maya scene given as an OBJ mesh (or an OBJ mesh given as
// a scene, or the two swapped) from being read, or rewritten, as what it is
// not. The exports keep their byte rules; only the tools look.
#pragma once

#include <string>
#include <string_view>

namespace tools {

enum class FileKind {
    Other,      // missing, unreadable, a folder: left to the reading, which says why
    Empty,      // no bytes at all
    Binary,     // a NUL byte among its first bytes: no text file
    MayaAscii,  // it begins with "//Maya ASCII"
    Obj,        // its first statement is an OBJ statement ("v ", "f ", "g ", "mtllib ", ...)
    Text,       // any other text (a scene without Maya's header among them)
};

// A file's kind and first line, told from one reading of its first bytes.
struct FileLook {
    FileKind kind = FileKind::Other;
    // The first line, without its line end; "" for a file that cannot be
    // read or has no whole first line among its first bytes. The tools that
    // write an OBJ file put a comment of their own there, which tells a
    // file they wrote (and may replace without losing anything) from one of
    // the user's own.
    std::string firstLine;
};

FileLook LookAt(const std::string& path);
inline FileKind KindOf(const std::string& path) { return LookAt(path).kind; }

// "a Maya ASCII scene (it begins with \"//Maya ASCII\")", "empty (0 bytes)",
// ...: what the file looks like, for a message that names it.
std::string KindWords(FileKind kind);

// Whether an output that is there is a text file (an OBJ file among them)
// whose first line `written` does not take for the tool's own: replacing it
// would lose a file of the user's.
bool HoldsOthersText(const FileLook& look, bool (*written)(std::string_view firstLine));

// "the output OUT is an OBJ file that was not WHAT (its first line is not
// "LINE"): replacing it would lose what it holds; ...": the refusal's words.
std::string OthersTextWords(const std::string& shownPath, FileKind kind, const std::string& what,
                            const std::string& line, const char* force);

// Whether a file of this kind may be read as an OBJ mesh, or as a scene.
inline bool MayBeObj(FileKind kind) { return kind != FileKind::MayaAscii && kind != FileKind::Binary; }
inline bool MayBeScene(FileKind kind) {
    return kind != FileKind::Obj && kind != FileKind::Empty && kind != FileKind::Binary;
}

}  // namespace tools
