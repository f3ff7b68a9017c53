// Why a file cannot be read or written, in words for people and in short
// codes for scripts.
#pragma once

#include <string>

#include "answers/Answers.h"

#include "files/FileReplacer.h"

namespace tools {

// The system's words for an error number ("No such file or directory");
// "" for 0.
std::string SystemWords(int error);

// Why an input cannot be read: the system's words; for 0, a 0x1A byte that
// would cut it short (Windows rules).
std::string ReadFailureWords(int error);

// "ROLE cannot be opened or read (WHY)", ROLE being "the mesh", "IN.obj"...;
// without the reason for an error below 0.
std::string CannotRead(const std::string& role, int error);

// Why the replacement of `role` ("the scene", "OUT.obj") failed, and what
// became of it: "another program changed the scene while it was being
// rewritten; ...", "the scene cannot be written (Permission denied); it was
// left as it was". `inPlace`: the content was being copied over it.
std::string CannotWrite(const std::string& role, files::WriteFailure failure, int error, bool inPlace);

// The file a replacement was for.
enum class Role { Scene, Output, Target };

// The error of a replacement's failure: another program changed the file
// meanwhile (SceneChanged...), too little room on its disk for a copy in
// place (NoRoom), an interrupt (Interrupted), else it cannot be written
// (SceneUnwritable...).
answers::Error WriteFailureError(Role role, files::WriteFailure failure);

// The error number of reading the file at `path` whole, as the library reads
// it: -1 when it reads to its end; 0 when a 0x1A byte would cut it short.
int ReadErrorOf(const std::string& path);

}  // namespace tools
