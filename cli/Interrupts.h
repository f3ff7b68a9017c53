// The program's answer to an interrupt: Ctrl-C, a closed terminal, a polite
// kill (SIGINT, SIGHUP, SIGTERM; on Windows the console's control events).
// The temporary files of the replacements being written are removed and the
// program ends as the interrupt asked, so every output keeps its old content
// and nothing is left beside it. An interrupt that arrives while a
// replacement is being committed (the rename, or the copy over a file whose
// folder cannot be written) takes effect when that commit has ended: the file
// is then wholly new. See textio/Interruption.h.
//
// Before it ends, the program says which of the run's files were written
// and which were not, in one line on standard error ("pellando creases:
// interrupted (SIGINT): scene written, preview not written") and, for
// --json, in one JSON object on standard output (error "interrupted").
#pragma once

#include <string>

namespace cli {

// Installs the handlers, for the subcommands that run the library's code in
// this process. (The raw export forms stand in for a host and leave the
// signals alone, as the library does in a host.) A signal ignored when the
// program started (nohup) stays ignored.
void HandleInterrupts();

// The subcommand being run, and whether it answers in JSON: what an
// interrupt's words begin with.
void ReportInterruptsFor(const std::string& command, bool json);

// A file the run writes, in the order the run writes them; `role` names it
// in the words ("scene", "preview", "output", "target").
void WatchOutput(const std::string& role, const std::string& path);

}  // namespace cli
