// What a file given to a tool looks like, told from its first bytes: the
// check that keeps a Maya scene given as an OBJ mesh (or an OBJ mesh given as
// a scene, or the two swapped) from being read, or rewritten, as what it is
// not. The exports keep their byte rules; only the tools look.
#pragma once

#include <string>

namespace tools {

enum class FileKind {
    Other,      // missing, unreadable, a folder: left to the reading, which says why
    Empty,      // no bytes at all
    Binary,     // a NUL byte among its first bytes: no text file
    MayaAscii,  // it begins with "//Maya ASCII"
    Obj,        // its first statement is an OBJ statement ("v ", "f ", "g ", "mtllib ", ...)
    Text,       // any other text (a scene without Maya's header among them)
};

FileKind KindOf(const std::string& path);

// "a Maya ASCII scene (it begins with \"//Maya ASCII\")", "empty (0 bytes)",
// ...: what the file looks like, for a message that names it.
std::string KindWords(FileKind kind);

// Whether the file's first line is the comment that pellando to-obj writes
// first ("# PARENT|NAME, from a Maya ASCII scene"): an OBJ file taken out of
// a scene, which a new one may replace without losing anything of its own.
bool WrittenFromScene(const std::string& path);

// Whether a file of this kind may be read as an OBJ mesh, or as a scene.
inline bool MayBeObj(FileKind kind) { return kind != FileKind::MayaAscii && kind != FileKind::Binary; }
inline bool MayBeScene(FileKind kind) {
    return kind != FileKind::Obj && kind != FileKind::Empty && kind != FileKind::Binary;
}

}  // namespace tools
