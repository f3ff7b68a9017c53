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
#include "Interrupts.h"
#include "Output.h"
#include "Text.h"
#include "answers/Answers.h"
#include "pellando.h"
#include "pellando_tools.h"
#include "tools/CreaseTool.h"
#include "tools/FileFailures.h"
#include "tools/RewriteTools.h"

namespace cli {

namespace {

// Pads the key to ten columns, then a space: Line("deleted", "a.obj") prints "deleted" and four
// spaces, then "a.obj".
void Line(const char* key, const std::string& text) { std::printf("%-10s %s\n", key, text.c_str()); }

// The result code of an export and its words: how a failure is told.
std::string Coded(float result, const std::string& words) {
    char code[16];
    // %g prints the code in its shortest form: -1 gives "words (result -1)". A float's %g text
    // fits in the 16 bytes.
    std::snprintf(code, sizeof code, "%g", static_cast<double>(result));
    return words + " (result " + code + ")";
}

// The entries of a folder as the listing exports give them; false, with the
// system's error number, when it cannot be opened.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, int& error) {
    // errno is cleared so that any value read after the call comes from OpenFolder. If it fails
    // without setting errno, error stays 0 and WithReason adds no reason.
    errno = 0;
    if (OpenFolder(folder.c_str(), 0, nullptr) != PELLANDO_OK) {
        error = errno;
        return false;
    }
    // GetFile is given no size, so this one buffer must outlast any name it writes. It is reused
    // on every call, and emplace_back copies it up to the terminating NUL.
    std::vector<char> name(4096, '\0');  // more than the longest entry name
    while (GetFile(nullptr, 0, name.data()) == PELLANDO_OK) names.emplace_back(name.data());
    // Reached only after a successful open. Its result is ignored.
    CloseFolder(nullptr, 0, nullptr);
    return true;
}

// An error number of 0 means there is no system reason, so the words stand alone.
std::string WithReason(const std::string& words, int error) {
    return error != 0 ? words + " (" + tools::SystemWords(error) + ")" : words;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    // stat follows a symbolic link, so a link to a folder counts as a folder. A path stat cannot
    // read counts as no folder.
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR;
}

#ifndef _WIN32
bool IsEmptyFolder(const std::string& path) {
    DIR* listing = opendir(path.c_str());
    // A folder that cannot be opened counts as not empty, so WouldBeDeleted reports that it stays.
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
    // The separator is added only when missing: "dir" with "a" gives "dir/a", and "dir/" gives the
    // same.
    if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
    path += name;
    // nullptr tells RunEmpty the entry stays, "" that it goes with no note, and other text that it
    // goes with that note. An entry IsDirectory accepts stays.
    if (IsDirectory(path.c_str())) return nullptr;
    // Anything stat does not show as a folder, files included, goes.
    if (!IsFolder(path)) return "";
#ifdef _WIN32
    return nullptr;  // Windows never removes a folder this way
#else
    return IsEmptyFolder(path) ? " (an empty folder)" : nullptr;
#endif
}

std::vector<std::string> WarningTexts(const std::vector<tools::Warning>& warnings, bool codes) {
    std::vector<std::string> texts;
    // Keeps one string per warning, in order: its code when `codes` is set, its text otherwise.
    for (const tools::Warning& warning : warnings) texts.push_back(codes ? std::string(warning.code()) : warning.text);
    return texts;
}

// What every rewrite's JSON object holds beside its counts.
JsonFields RewriteFields(const tools::RewriteVerdict& verdict) {
    // Verdict's ok, error and message come first, and the callers' inserts at begin() + 3 rely on
    // that position.
    JsonFields fields = Verdict(verdict.ok, verdict.failure, verdict.message);
    fields.push_back({"written", JsonBool(verdict.written)});
    fields.push_back({"up_to_date", JsonBool(verdict.upToDate)});
    return fields;
}

void AddResult(JsonFields& fields, const tools::RewriteVerdict& verdict, const char* exportName, bool ran) {
    // The result is null when the export did not run. Otherwise the float code is truncated to an
    // int.
    fields.push_back({"result", ran ? std::to_string(static_cast<int>(verdict.exportResult)) : kJsonNull});
    // When MeaningOf has no meaning for the code, "meaning" is null.
    const char* meaning = ran ? answers::MeaningOf(exportName, verdict.exportResult) : nullptr;
    fields.push_back({"meaning", meaning ? Json(std::string(meaning)) : kJsonNull});
    fields.push_back({"warnings", JsonList(WarningTexts(verdict.warnings, false))});
    fields.push_back({"warning_codes", JsonList(WarningTexts(verdict.warnings, true))});
    fields.push_back({"system_error", std::to_string(verdict.systemError)});
}

// The end of a rewrite that did not write: its message on standard error,
// and the exit status.
int NotWritten(const std::string& command, const tools::RewriteVerdict& verdict) {
    // Warnings reach standard error before the failure message.
    for (const tools::Warning& warning : verdict.warnings) SayWarning(command, warning.text);
    // Usage failures exit 2 and all others exit 1. The result code is appended only when the
    // export ran.
    if (tools::IsUsageError(verdict.failure)) {
        Say(command, verdict.message);
        return 2;
    }
    Say(command, verdict.ran ? Coded(verdict.exportResult, verdict.message) : verdict.message);
    return 1;
}

}  // namespace

// Takes one path to rewrite that file in place, or two to write the second from the first. At
// least one path must be present.
int RunSmoothToGroups(const Arguments& arguments) {
    const std::string& command = arguments.command;
    const std::string& input = arguments.paths[0];
    const bool inPlace = arguments.paths.size() == 1;
    const std::string& output = inPlace ? input : arguments.paths[1];
    // Registered before the rewrite starts, so an interrupt during it reports whether this file
    // was written.
    WatchOutput("output", output);
    tools::SmoothOutcome outcome;
    // A null output asks SmoothToGroups to rewrite the input in place.
    tools::SmoothToGroups(input, inPlace ? nullptr : &output, arguments.has("--force"), tools::OptionNames(), outcome);
    const bool ran = outcome.ran;
    const leanOBJ::SmoothCounts& counts = outcome.counts;
    if (arguments.json) {
        JsonFields fields = RewriteFields(outcome);
        fields.insert(fields.begin() + 3, {{"input", Json(input)}, {"output", Json(output)}});
        fields.push_back({"in_place", JsonBool(counts.errors.inPlace)});
        fields.push_back({"groups_made", std::to_string(counts.groupsMade)});
        fields.push_back({"groups_commented", std::to_string(counts.groupsCommented)});
        fields.push_back({"lines_dropped", std::to_string(counts.linesDropped)});
        fields.push_back({"references_cut", std::to_string(counts.referencesCut)});
        fields.push_back({"lines_kept", std::to_string(counts.linesKept)});
        // The JSON is printed even on failure, before the message on standard error. The exit
        // status then comes from NotWritten.
        AddResult(fields, outcome, "SmoothtoGroupOBJ", ran);
        PrintJson(fields);
    }
    // A failure returns before the text report, so counts are printed only after a success.
    if (!outcome.ok) return NotWritten(command, outcome);
    if (!arguments.json) {
        if (outcome.upToDate)
            Line("unchanged", ValidText(output) + " holds this content already; it was left alone");
        else
            Line("written", ValidText(output) + (inPlace ? " (in place)" : " (from " + ValidText(input) + ")"));
        // The wording follows the count: a count of 1 gives "a group line", any other count gives
        // "group lines".
        Line("groups", Plural(counts.groupsMade, "smoothing group line", "smoothing group lines") + " (\"s\") became " +
                           (counts.groupsMade == 1 ? "a group line" : "group lines") + " (\"g\")");
        Line("comments", Plural(counts.groupsCommented, "old group line", "old group lines") + " became comments");
        Line("dropped", Plural(counts.linesDropped, "line", "lines") +
                            " of texture coordinates, normals or other \"v\" lines that are no vertex position");
        Line("references", Plural(counts.referencesCut, "face or line statement", "face and line statements") +
                               " lost the texture and normal references (\"/\" parts) into the dropped lines");
        Line("kept", Plural(counts.linesKept, "line", "lines") + " copied unchanged");
    }
    // Warnings go to standard error after the report on standard output.
    for (const tools::Warning& warning : outcome.warnings) SayWarning(command, warning.text);
    return 0;
}

// paths[0] is the source and paths[1] the target, which is the only file written.
int RunSwapVertices(const Arguments& arguments) {
    const std::string& command = arguments.command;
    WatchOutput("target", arguments.paths[1]);
    tools::SwapOutcome outcome;
    tools::SwapVertices(arguments.paths[0], arguments.paths[1], arguments.has("--force"), tools::OptionNames(),
                        outcome);
    const bool ran = outcome.ran;
    const leanOBJ::SwapCounts& counts = outcome.counts;
    if (arguments.json) {
        JsonFields fields = RewriteFields(outcome);
        // The source and target fields land right after ok, error and message, as in
        // RunSmoothToGroups.
        fields.insert(fields.begin() + 3, {{"source", Json(arguments.paths[0])}, {"target", Json(arguments.paths[1])}});
        fields.push_back({"in_place", JsonBool(counts.target.inPlace)});
        fields.push_back({"source_vertices", std::to_string(counts.sourceVertices)});
        fields.push_back({"target_vertices", std::to_string(counts.targetVertices)});
        fields.push_back({"lines_kept", std::to_string(counts.linesKept)});
        fields.push_back({"comments_dropped", std::to_string(counts.commentsDropped)});
        AddResult(fields, outcome, "SwapVertices", ran);
        PrintJson(fields);
    }
    if (!outcome.ok) return NotWritten(command, outcome);
    if (!arguments.json) {
        const std::string source = ValidText(arguments.paths[0]), target = ValidText(arguments.paths[1]);
        if (outcome.upToDate)
            Line("unchanged", target + " holds this content already; it was left alone");
        else
            Line("written", target);
        Line("vertices", Plural(counts.sourceVertices, "vertex position", "vertex positions") + " of " + source +
                             " in place of " + target + "'s");
        Line("kept", Plural(counts.linesKept, "other line", "other lines") + " of " + target);
        Line("dropped", Plural(counts.commentsDropped, "comment line", "comment lines"));
    }
    for (const tools::Warning& warning : outcome.warnings) SayWarning(command, warning.text);
    return 0;
}

int RunList(const Arguments& arguments) {
    const std::string& folder = arguments.paths[0];
    std::vector<std::string> names;
    int error = 0;
    const bool listed = ListFolder(folder, names, error);
    // WithReason adds the system's words first, then Coded appends the result code.
    const std::string message =
        listed ? std::string()
               : Coded(PELLANDO_FAILED, WithReason(answers::MeaningOf("OpenFolder", PELLANDO_FAILED), error));
    if (arguments.json) {
        // FolderUnreadable appears only when the listing failed, because Verdict writes a null
        // error when ok is true.
        JsonFields fields = Verdict(listed, answers::Error::FolderUnreadable, message);
        fields.push_back({"folder", Json(folder)});
        fields.push_back({"entries", listed ? JsonList(names) : kJsonNull});
        PrintJson(fields);
    } else {
        // Names are printed unsorted, in the order GetFile gave them. Nothing is printed after a
        // failure, since names stays empty.
        for (const std::string& name : names) std::printf("%s\n", name.c_str());
    }
    if (!listed) {
        Say(arguments.command, message);
        return 1;
    }
    return 0;
}

int RunDelete(const Arguments& arguments) {
    const std::string& file = arguments.paths[0];
    // errno is cleared before FileDelete and read straight after it, so no later call can change
    // it.
    errno = 0;
    const float result = FileDelete(file.c_str(), 0, nullptr);
    const int error = errno;
    const bool deleted = result == PELLANDO_OK;
    const std::string message =
        deleted ? std::string() : Coded(result, WithReason(ValidText(file) + " cannot be deleted", error));
    if (arguments.json) {
        JsonFields fields = Verdict(deleted, answers::Error::CannotDelete, message);
        fields.push_back({"file", Json(file)});
        fields.push_back({"deleted", JsonBool(deleted)});
        PrintJson(fields);
    } else if (deleted) {
        Line("deleted", ValidText(file));
    }
    if (!deleted) {
        Say(arguments.command, message);
        return 1;
    }
    return 0;
}

// Lists the folder, then empties it (or, with --dry-run, only predicts the result), then lists it
// again. Comparing the two listings tells which entries went.
int RunEmpty(const Arguments& arguments) {
    const std::string& folder = arguments.paths[0];
    const bool dryRun = arguments.has("--dry-run");
    std::vector<std::string> before, after;
    int error = 0;
    // Starts as a failure, so a folder that cannot be listed reports OpenFolder's error number.
    float result = PELLANDO_FAILED;
    if (ListFolder(folder, before, error)) {
        // A dry run never calls EmptyFolder: it succeeds whenever the first listing does.
        result = dryRun ? static_cast<float>(PELLANDO_OK) : EmptyFolder(folder.c_str(), 0, nullptr);
        // The second listing, taken only after a real success, shows what EmptyFolder left.
        if (!dryRun && result == PELLANDO_OK) ListFolder(folder, after, error);
    }
    const bool ok = result == PELLANDO_OK;
    // Sorting orders the report by name and lets binary_search look names up in `after`.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<std::string> gone, stayed;
    std::vector<std::pair<const char*, std::string>> lines;
    for (const std::string& name : before) {
        // The folder's own "." and ".." entries are never reported.
        if (name == "." || name == "..") continue;
        if (dryRun) {
            const char* how = WouldBeDeleted(folder, name);
            (how ? gone : stayed).push_back(name);
            lines.push_back({how ? "would go" : "stays", ValidText(name) + (how ? how : "")});
        } else {
            // A name still present afterwards stayed. With before {a, b} and after {b}, a is
            // reported deleted and b stays.
            const bool kept = std::binary_search(after.begin(), after.end(), name);
            (kept ? stayed : gone).push_back(name);
            lines.push_back({kept ? "stays" : "deleted", ValidText(name)});
        }
    }
    const std::string message =
        ok ? std::string() : Coded(result, WithReason(answers::MeaningOf("EmptyFolder", PELLANDO_FAILED), error));
    if (arguments.json) {
        JsonFields fields = Verdict(ok, answers::Error::FolderUnreadable, message);
        fields.push_back({"folder", Json(folder)});
        fields.push_back({"dry_run", JsonBool(dryRun)});
        // The key depends on --dry-run. Both lists are null on failure.
        fields.push_back({dryRun ? "would_delete" : "deleted", ok ? JsonList(gone) : kJsonNull});
        fields.push_back({"stayed", ok ? JsonList(stayed) : kJsonNull});
        PrintJson(fields);
    }
    // A failure prints no per-entry lines, even in text mode.
    if (!ok) {
        Say(arguments.command, message);
        return 1;
    }
    if (!arguments.json) {
        for (const auto& line : lines) Line(line.first, line.second);
        if (dryRun) Line("dry run", "nothing was deleted");
    }
    return 0;
}

int RunVersion(const Arguments& arguments) {
    // The --library value and the JSON flag are passed through, and PrintVersions' status is the
    // exit status.
    return PrintVersions(arguments.value("--library"), arguments.program, arguments.json);
}

}  // namespace cli
