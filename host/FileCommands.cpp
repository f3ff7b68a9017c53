// The subcommands beside the crease transfer: the two OBJ rewrites (through
// the tool layer, tools/RewriteTools.h), the folder services and the
// version, each through the library's own code.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "Commands.h"
#include "FileOps/FileOps.h"
#include "Text.h"
#include "main/ExportGuard.h"
#include "main/ResultMeanings.h"
#include "pellando.h"
#include "pellando_tools.h"
#include "tools/Reasons.h"
#include "tools/RewriteTools.h"

namespace cli {

namespace {

// Same 10-column key layout as the crease report, on standard output.
void Line(const char* key, const std::string& text) { std::printf("%-10s %s\n", key, text.c_str()); }

// A failure: its result code and what it means, on standard error.
int Failure(float result, const std::string& words) {
    // Standard output is flushed first, so when both streams go to one place the report lines come
    // before the failure.
    std::fflush(stdout);
    // The result code leads the line, for example "-1: " followed by its meaning.
    std::fprintf(stderr, "%g: %s\n", static_cast<double>(result), words.c_str());
    return 1;
}

void Warning(const std::string& words) {
    std::fflush(stdout);
    std::fprintf(stderr, "pellando: warning: %s\n", words.c_str());
}

// A refusal of the program's own: nothing was written.
int Refusal(const char* command, const std::string& words) {
    // Exits with 1 like a failure, but prints the command's name instead of a result code.
    std::fflush(stdout);
    std::fprintf(stderr, "pellando %s: %s\n", command, words.c_str());
    return 1;
}

// The entries of a folder as the listing exports give them; false, with the
// system's error number, when it cannot be opened.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, int& error) {
    // errno is cleared first, so a failure that sets no errno leaves 0 and WithReason adds no
    // system reason.
    errno = 0;
    // GetFile and CloseFolder are given no folder, so they work on the listing OpenFolder opened;
    // CloseFolder ends it once GetFile stops returning OK.
    if (OpenFolder(folder.c_str(), 0, nullptr) != PELLANDO_OK) {
        error = errno;
        return false;
    }
    // The buffer is zero-filled, and each name is copied up to its terminating null.
    std::vector<char> name(4096, '\0');  // more than the longest entry name
    while (GetFile(nullptr, 0, name.data()) == PELLANDO_OK) names.emplace_back(name.data());
    CloseFolder(nullptr, 0, nullptr);
    return true;
}

std::string WithReason(const std::string& words, int error) {
    return error != 0 ? words + " (" + tools::SystemWords(error) + ")" : words;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder here.
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR;
}

#ifndef _WIN32
// A folder that cannot be opened counts as not empty.
bool IsEmptyFolder(const std::string& path) {
    DIR* listing = opendir(path.c_str());
    if (!listing) return false;
    bool empty = true;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") empty = false;
    }
    closedir(listing);
    return empty;
}
#endif

// What EmptyFolder does with one entry, told without doing it: ClearFolder's
// rule by the name, and what the platform's removal does with a folder.
const char* WouldBeDeleted(const std::string& folder, const std::string& name) {
    std::string path = folder;
    // A separator is added only when the folder does not already end in one.
    if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
    path += name;
    // Null means the entry stays, an empty string means it would go, and any other text is a note
    // on why it would go. What the library's IsDirectory calls a folder stays; anything that stat
    // does not see as a folder would go.
    if (IsDirectory(path.c_str())) return nullptr;
    if (!IsFolder(path)) return "";
#ifdef _WIN32
    return nullptr;  // Windows never removes a folder this way
#else
    // A folder that the name rule did not keep is expected to go only when it is empty.
    return IsEmptyFolder(path) ? " (an empty folder)" : nullptr;
#endif
}

}  // namespace

// With one path the file is rewritten in place and no output path is passed. A usage problem exits
// with 2. A refusal prints its warnings before the refusal. On success the counts are printed,
// then the warnings.
int RunSmoothToGroups(const Arguments& arguments) {
    const std::string& input = arguments.paths[0];
    const bool inPlace = arguments.paths.size() == 1;
    const std::string& output = inPlace ? input : arguments.paths[1];
    tools::SmoothOutcome outcome;
    tools::SmoothToGroups(input, inPlace ? nullptr : &output, arguments.has("--force"), tools::OptionNames(), outcome);
    if (outcome.usage) {
        std::fprintf(stderr, "pellando smooth-to-groups: %s\n", outcome.message.c_str());
        return 2;
    }
    if (outcome.code == PELLANDO_TOOLS_REFUSED) {
        for (const tools::Warning& warning : outcome.warnings) Warning(warning.text);
        return Refusal("smooth-to-groups", outcome.message);
    }
    if (!outcome.ok) return Failure(outcome.exportResult, outcome.message);
    const rewrites::SmoothCounts& counts = outcome.counts;
    Line("written", ValidText(output) + (inPlace ? " (in place)" : " (from " + ValidText(input) + ")"));
    Line("groups", Plural(counts.groupsMade, "smoothing group line", "smoothing group lines") + " (\"s\") became " +
                       (counts.groupsMade == 1 ? "a group line" : "group lines") + " (\"g\")");
    Line("comments", Plural(counts.groupsCommented, "old group line", "old group lines") + " became comments");
    Line("dropped", Plural(counts.linesDropped, "line", "lines") +
                        " of texture coordinates, normals or other \"v\" lines that are no vertex position");
    Line("references", Plural(counts.referencesCut, "face or line statement", "face and line statements") +
                           " lost the texture and normal references (\"/\" parts) into the dropped lines");
    Line("kept", Plural(counts.linesKept, "line", "lines") + " copied unchanged");
    for (const tools::Warning& warning : outcome.warnings) Warning(warning.text);
    return 0;
}

// The first path supplies the vertex positions and the second is the file rewritten with them.
int RunSwapVertices(const Arguments& arguments) {
    tools::SwapOutcome outcome;
    tools::SwapVertices(arguments.paths[0], arguments.paths[1], arguments.has("--force"), tools::OptionNames(),
                        outcome);
    if (outcome.code == PELLANDO_TOOLS_REFUSED) return Refusal("swap-vertices", outcome.message);
    if (!outcome.ok) return Failure(outcome.exportResult, outcome.message);
    const std::string source = ValidText(arguments.paths[0]), target = ValidText(arguments.paths[1]);
    const rewrites::SwapCounts& counts = outcome.counts;
    Line("written", target);
    Line("vertices", Plural(counts.sourceVertices, "vertex position", "vertex positions") + " of " + source +
                         " in place of " + target + "'s");
    Line("kept", Plural(counts.linesKept, "other line", "other lines") + " of " + target);
    Line("dropped", Plural(counts.commentsDropped, "comment line", "comment lines"));
    for (const tools::Warning& warning : outcome.warnings) Warning(warning.text);
    return 0;
}

int RunList(const Arguments& arguments) {
    std::vector<std::string> names;
    int error = 0;
    // A folder that cannot be listed is reported with the library's meaning of an OpenFolder
    // failure plus the system reason.
    if (Guarded([&] { return ListFolder(arguments.paths[0], names, error) ? 0.0f : -1.0f; }) != 0)
        return Failure(PELLANDO_FAILED, WithReason(results::MeaningOf("OpenFolder", PELLANDO_FAILED), error));
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
    return 0;
}

int RunDelete(const Arguments& arguments) {
    const std::string& file = arguments.paths[0];
    errno = 0;
    float result = FileDelete(file.c_str(), 0, nullptr);
    // errno is taken straight after FileDelete, before any other call can change it.
    const int error = errno;
    if (result != PELLANDO_OK) return Failure(result, WithReason(ValidText(file) + " cannot be deleted", error));
    Line("deleted", ValidText(file));
    return 0;
}

int RunEmpty(const Arguments& arguments) {
    const std::string& folder = arguments.paths[0];
    const bool dryRun = arguments.has("--dry-run");
    std::vector<std::string> before, after;
    int error = 0;
    // The folder is listed before and after emptying, so the report can tell which entries stayed;
    // a dry run stops after the first listing.
    float result = Guarded([&] {
        if (!ListFolder(folder, before, error)) return -1.0f;
        if (dryRun) return 0.0f;
        float emptied = EmptyFolder(folder.c_str(), 0, nullptr);
        if (emptied == PELLANDO_OK) ListFolder(folder, after, error);
        return emptied;
    });
    if (result != PELLANDO_OK)
        return Failure(result, WithReason(results::MeaningOf("EmptyFolder", PELLANDO_FAILED), error));
    // Sorting gives the report a stable order and lets binary_search find names in the second
    // listing.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    for (const std::string& name : before) {
        // The dot entries are never reported.
        if (name == "." || name == "..") continue;
        if (dryRun) {
            const char* how = WouldBeDeleted(folder, name);
            Line(how ? "would go" : "stays", ValidText(name) + (how ? how : ""));
        } else {
            Line(std::binary_search(after.begin(), after.end(), name) ? "stays" : "deleted", ValidText(name));
        }
    }
    if (dryRun) Line("dry run", "nothing was deleted");
    return 0;
}

// The optional --library value and the program's name are passed through to PrintVersions, whose
// return becomes the exit code.
int RunVersion(const Arguments& arguments) { return PrintVersions(arguments.value("--library"), arguments.program); }

}  // namespace cli
