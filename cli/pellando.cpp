// pellando: Pellando's tool for people and scripts, and a command-line
// stand-in for the host application.
//
//   pellando SUBCOMMAND ...     the subcommands for people (creases,
//                               smooth-to-groups, ...; see Subcommands.h), which
//                               run the library's code built into this program
//   pellando call EXPORT ...    one export of the plug-in library, loaded as a
//                               host loads it (see ExportCalls.h); also spelt
//                               pellando [--library PATH] EXPORT ...
//   pellando --version          the same as pellando version
//
// Exit status: 0 success, 1 failure, 2 usage error (or, for the export forms,
// a library that cannot be loaded).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExportCalls.h"
#include "Subcommands.h"

namespace {

void PrintUsage(std::FILE* to) {
    cli::PrintSubcommands(to);
    std::fprintf(to, "  %-17s %s\n\n", "--version", "the same as pellando version");
    cli::PrintCallUsage(to);
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "pellando: %s\n", message.c_str());
    std::fprintf(stderr, "(pellando help lists the subcommands; pellando help call, the exports)\n");
    return 2;
}

// What a name that is neither a subcommand nor an export was meant to be.
int UnknownName(const std::string& name) {
    std::vector<const char*> names = cli::SubcommandNames();
    for (const char* exportName : cli::ExportNames()) names.push_back(exportName);
    const char* closest = cli::ClosestName(name, names);
    const char* what = !name.empty() && name[0] == '-' ? "option" : "subcommand";
    if (closest) return UsageError("unknown " + std::string(what) + " '" + name + "'; did you mean '" + closest + "'?");
    return UsageError("unknown " + std::string(what) + " '" + name + "'");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return UsageError("no subcommand given");
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    if (first == "--version") {
        if (argc != 2) return UsageError("--version takes no arguments");
        return cli::PrintVersions(std::string(), argv[0]);
    }
    if (first == "--library") {
        // The older spelling of the export forms: --library PATH, then an
        // export, list DIR or --version.
        if (argc < 3) return UsageError("--library needs a path");
        const std::string library = argv[2];
        if (argc < 4) return UsageError("no export named");
        const std::string next = argv[3];
        if (next == "--version" || next == "version") {
            if (argc != 4) return UsageError(next + " takes no arguments");
            return cli::PrintVersions(library, argv[0]);
        }
        if (next == "call") return cli::RunCall(argc - 4, argv + 4, argv[0], library);
        return cli::RunCall(argc - 3, argv + 3, argv[0], library);
    }
    // The subcommands handle interrupts; the export forms stand in for a
    // host, which keeps its own signals.
    if (cli::IsSubcommand(argv[1])) return cli::RunSubcommand(argc - 1, argv + 1, argv[0]);
    if (cli::IsExportName(argv[1])) return cli::RunCall(argc - 1, argv + 1, argv[0], std::string());
    return UnknownName(first);
}
