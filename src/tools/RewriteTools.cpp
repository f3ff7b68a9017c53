/*
 * Wraps the two leanOBJ rewrites with the checks, warnings and verdict that tools report. Each
 * entry first refuses inputs that are no OBJ file or that clash with another path. It then runs
 * the rewrite into the outcome's counts and derives exportResult and systemError from those
 * counts. Finally it turns the counts into a failure through Fail, or into warnings followed by
 * Written. In this file only Fail and Written set ok and code, and each path ends in exactly one
 * of them.
 */
#include "tools/RewriteTools.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "pellando.h"
#include "pellando_tools.h"
#include "platform/SameFile.h"
#include "tools/FileFailures.h"
#include "tools/FileKinds.h"
#include "tools/Phrases.h"

namespace tools {

namespace {

using answers::Error;

// A file to be read (or replaced) as an OBJ file that is none: a Maya scene
// or a binary file. `role` names it in the message ("the input", "the target").
// `look`, when not null, is what the file was found to be.
bool NotAnObj(RewriteVerdict& verdict, const std::string& role, const std::string& path, FileLook* look = nullptr) {
    FileLook found = LookAt(path);
    const bool obj = MayBeObj(found.kind);
    if (!obj)
        Fail(verdict, Error::NotAnObj,
             role + " " + ValidText(path) + " is " + KindWords(found.kind) + ", not an OBJ file; nothing was done");
    // The look is filled whether or not the file is an OBJ file. This lets SmoothToGroups examine
    // an existing OBJ output's first line afterwards.
    if (look) *look = std::move(found);
    // Returns true on refusal, so a caller can simply return.
    return !obj;
}

// An output whose first line equals this header counts as written by this rewrite, so it may be
// replaced without force.
bool WrittenBySmoothToGroups(std::string_view line) { return line == leanOBJ::kSmoothHeader; }

void Written(RewriteVerdict& verdict, const leanOBJ::FileErrors& output) {
    verdict.ok = true;
    verdict.upToDate = output.unchanged;
    // written and upToDate are always opposites here: content already equal is left alone.
    verdict.written = !output.unchanged;
    verdict.code = PELLANDO_TOOLS_OK;
}

}  // namespace

void Fail(RewriteVerdict& verdict, Error failure, const std::string& message) {
    verdict.failure = failure;
    // The C API code follows from the failure. Warnings already pushed are kept.
    verdict.code = answers::ResultOf(failure);
    verdict.ok = false;
    verdict.message = message;
}

void SmoothToGroups(const std::string& input, const std::string* given, bool force, const OptionNames& names,
                    SmoothOutcome& outcome) {
    // A null output means in place. The output then aliases the input, and the same-file and
    // output-kind checks are skipped because the input is checked anyway.
    const bool inPlace = !given;
    const std::string& output = inPlace ? input : *given;
    // The cleaned copies are for messages only; the raw paths go to the file calls.
    const std::string in = ValidText(input), out = ValidText(output);
    if (!inPlace && platform::SameFile(input, output))
        return Fail(outcome, Error::OutputIsInput,
                    out + " is " + in + " itself (the same file); " +
                        (names.inPlace ? std::string(names.inPlace) : "give " + in + " alone") +
                        " to rewrite it in place");
    if (NotAnObj(outcome, "the input", input)) return;
    // An output that is there is replaced: not when it is another kind of
    // file, nor, unasked, when it is an OBJ file of the user's own (its
    // normals and groups would be lost to a mistyped name).
    FileLook outputLook;
    if (!inPlace && NotAnObj(outcome, "the output", output, &outputLook)) return;
    const bool replacesOthers = HoldsOthersText(outputLook, WrittenBySmoothToGroups);
    if (replacesOthers && !force)
        return Fail(outcome, Error::OutputExists,
                    OthersTextWords(out, outputLook.kind, "written by a smoothing-group rewrite",
                                    std::string(leanOBJ::kSmoothHeader), names.force) +
                        "; nothing was written");
    bool nothingToConvert = false;
    // Asked between reading the input and replacing the output.
    outcome.counts.proceed = [&](const leanOBJ::SmoothCounts& read) {
        nothingToConvert = read.groupsMade == 0;
        // For example, groupsMade 0 without force answers false: the rewrite stops before
        // replacing the output, and counts.stopped is set.
        return !nothingToConvert || force;
    };
    const answers::Status status = leanOBJ::SmoothToGroups(input.c_str(), output.c_str(), &outcome.counts);
    outcome.exportResult = answers::ExportResult(status);
    outcome.counts.proceed = nullptr;
    const leanOBJ::FileErrors& errors = outcome.counts.errors;
    // ran is false only when the rewrite was stopped for lack of smoothing groups.
    outcome.ran = !(nothingToConvert && outcome.counts.stopped);
    // A read error takes precedence over a write error. max clamps a negative value to 0.
    outcome.systemError = std::max(0, errors.readFailed ? errors.readError : errors.writeError);
    // Failed means the input could not be read. Any other status that is not Done is treated as a
    // write failure.
    if (status == answers::Status::Failed)
        return Fail(outcome, Error::InputUnreadable, CannotRead(in, errors.readError) + "; nothing was written");
    if (status != answers::Status::Done)
        return Fail(outcome, WriteFailureError(Role::Output, errors.writeFailure),
                    CannotWrite(out, errors.writeFailure, errors.writeError, errors.inPlace));
    if (nothingToConvert) {
        // The warning is given with or without force; only its verb changes.
        outcome.warnings.push_back({answers::Warning::NoSmoothingGroups,
                                    in +
                                        " has no smoothing group lines (\"s\"): there is nothing to turn into groups, "
                                        "and " +
                                        Plural(outcome.counts.groupsCommented, "group line", "group lines") +
                                        (force ? " became" : " would become") + " comments"});
        // Only an unforced run stops here. A forced run with nothing to convert still ends in
        // Written.
        if (outcome.counts.stopped)
            return Fail(outcome, Error::NoSmoothingGroups,
                        "nothing was written (" + std::string(names.force) + " writes all the same)");
    }
    // Reaching here with replacesOthers implies force, since the unforced case returned earlier.
    if (replacesOthers)
        outcome.warnings.push_back(
            {answers::Warning::OutputExists,
             "the output " + out + ", not written by a smoothing-group rewrite, was replaced (forced)"});
    // Rewriting in place is reported only when content actually changed.
    if (errors.inPlace && !errors.unchanged)
        outcome.warnings.push_back(
            {answers::Warning::InPlace, "the folder of " + out + " cannot be written: it was rewritten in place"});
    Written(outcome, errors);
}

namespace {

// Why a swap that ran failed, and its words.
void SwapFailed(SwapOutcome& outcome, const std::string& source, const std::string& target) {
    // The causes are tested in a fixed order and the first match wins. A source read failure, for
    // example, hides a count mismatch. The last line is the fallback when none matches.
    const leanOBJ::SwapCounts& counts = outcome.counts;
    if (counts.source.readFailed)
        return Fail(outcome, Error::SourceUnreadable,
                    "nothing was changed: " + CannotRead(source, counts.source.readError));
    if (counts.sourceVertices == 0)
        return Fail(outcome, Error::NoSourceVertices, "nothing was changed: " + source + " holds no vertex line");
    if (counts.target.readFailed)
        return Fail(outcome, Error::TargetUnreadable,
                    "nothing was changed: " + CannotRead(target, counts.target.readError));
    if (counts.target.writeFailure != files::WriteFailure::None)
        return Fail(outcome, WriteFailureError(Role::Target, counts.target.writeFailure),
                    CannotWrite(target, counts.target.writeFailure, counts.target.writeError, counts.target.inPlace));
    if (counts.targetVertices != counts.sourceVertices)
        return Fail(outcome, Error::SwapCountsDiffer,
                    "nothing was changed: " + target + " has " +
                        Plural(counts.targetVertices, "vertex line", "vertex lines") + " and " + source + " " +
                        std::to_string(counts.sourceVertices));
    if (counts.linesKept == 0)
        return Fail(outcome, Error::NothingElseInTarget,
                    "nothing was changed: " + target + " holds nothing but vertex lines and comments");
    Fail(outcome, Error::Failed, "nothing was changed: " + target + " cannot be read or written");
}

}  // namespace

void SwapVertices(const std::string& sourcePath, const std::string& targetPath, bool force, const OptionNames& names,
                  SwapOutcome& outcome) {
    const std::string source = ValidText(sourcePath), target = ValidText(targetPath);
    // Short-circuit evaluation gives only one refusal message, the source's first.
    if (NotAnObj(outcome, "the source", sourcePath) || NotAnObj(outcome, "the target", targetPath)) return;
    // With force, SameFile is not consulted at all.
    if (!force && platform::SameFile(sourcePath, targetPath))
        return Fail(outcome, Error::SourceIsTarget,
                    target + " is " + source +
                        " itself (the same file): no vertex position would change, and its comments would go; "
                        "nothing was written (" +
                        std::string(names.force) + " rewrites it all the same)");
    const leanOBJ::SwapCounts& counts = outcome.counts;
    const bool swapped = leanOBJ::SwapVertexLines(sourcePath.c_str(), targetPath.c_str(), &outcome.counts);
    // Every refusal returned before this point, so the swap itself always counts as run.
    outcome.ran = true;
    outcome.exportResult = answers::ExportResult(swapped ? answers::Status::Done : answers::Status::Failed);
    // The error number follows the same precedence: source read, then target read, then target
    // write.
    outcome.systemError = std::max(0, counts.source.readFailed   ? counts.source.readError
                                      : counts.target.readFailed ? counts.target.readError
                                                                 : counts.target.writeError);
    if (!swapped) return SwapFailed(outcome, source, target);
    // As with the smoothing rewrite, rewriting in place is reported only when the target changed.
    if (counts.target.inPlace && !counts.target.unchanged)
        outcome.warnings.push_back(
            {answers::Warning::InPlace, "the folder of " + target + " cannot be written: it was rewritten in place"});
    Written(outcome, counts.target);
}

}  // namespace tools
