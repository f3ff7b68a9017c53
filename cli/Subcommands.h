// The program's subcommands for people (creases, smooth-to-groups, ...):
// their table, their help and the parsing of their command lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// True when `name` is a subcommand run by RunSubcommand, or "help".
bool IsSubcommand(const char* name);

// Runs the subcommand named by argv[0] with the arguments after it, and
// answers the exit status (0 success, 1 failure, 2 usage error). `program`
// is this program's path (argv[0] of main).
int RunSubcommand(int argc, char** argv, const char* program);

// The subcommands, one line each, for the program's usage.
void PrintSubcommands(std::FILE* to);

// The closest of `candidates` to a name that matches none (a typing error:
// a few letters off, or the start of a longer name); null when none is close.
const char* ClosestName(const std::string& name, const std::vector<const char*>& candidates);

// The names of the subcommands, "call" and "help" among them.
std::vector<const char*> SubcommandNames();

}  // namespace cli
