// The export forms: the program standing in for the host. It loads the
// plug-in library, binds one export by name, calls it with the plug-in call
// shape and prints the answer with its meaning:
//
//   pellando call [--library PATH] EXPORT ARGUMENTS
//   pellando call [--library PATH] list DIR   (OpenFolder, GetFile until -3, CloseFolder)
//
// and, for hosts' scripts written before "call", the same without it:
// pellando [--library PATH] EXPORT ARGUMENTS, pellando --library PATH list DIR.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// argv holds [--library PATH] EXPORT and the export's arguments; `library`
// is a --library given before them ("" for none). Exit status: 0 when the
// export answered success, 1 a failure code, 2 a usage error or a library
// that cannot be loaded.
int RunCall(int argc, char** argv, const char* program, std::string library);

// The names of the exports the export forms call ("list" not among them).
std::vector<const char*> ExportNames();
bool IsExportName(const char* name);

// The export forms' usage: each export with its arguments.
void PrintCallUsage(std::FILE* to);

}  // namespace cli
