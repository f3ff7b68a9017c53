#include "tools/RewriteTools.h"

#include <algorithm>
#include <new>

#include "platform/SameFile.h"
#include "tools/FileKinds.h"
#include "tools/FileFailures.h"
#include "tools/Phrases.h"
#include "answers/ExportAnswers.h"
#include "pellando.h"
#include "pellando_tools.h"

namespace tools {

namespace {

void Fail(RewriteVerdict& verdict, int code, const std::string& error, const std::string& message) {
    verdict.code = code;
    verdict.ok = false;
    verdict.error = error;
    verdict.message = message;
}

void OutOfMemory(RewriteVerdict& verdict) {
    verdict.exportResult = PELLANDO_FAILED;
    Fail(verdict, PELLANDO_TOOLS_NO_MEMORY, "no-memory", "memory ran out; nothing was written");
}

// A file to be read (or replaced) as an OBJ file that is none: a Maya scene
// or a binary file. `role` names it in the message ("the input", "the target").
bool NotAnObj(RewriteVerdict& verdict, const std::string& role, const std::string& path) {
    const FileKind kind = KindOf(path);
    if (MayBeObj(kind)) return false;
    verdict.usage = true;
    Fail(verdict, PELLANDO_TOOLS_WRONG_FILE_KIND, "not-an-obj",
         role + " " + ValidText(path) + " is " + KindWords(kind) + ", not an OBJ file; nothing was done");
    return true;
}

void Written(RewriteVerdict& verdict, const leanOBJ::FileErrors& output) {
    verdict.ok = true;
    verdict.upToDate = output.unchanged;
    verdict.written = !output.unchanged;
    verdict.code = PELLANDO_TOOLS_OK;
}

}  // namespace

void SmoothToGroups(const std::string& input, const std::string* given, bool force, const OptionNames& names,
                    SmoothOutcome& outcome) {
    const bool inPlace = !given;
    const std::string& output = inPlace ? input : *given;
    const std::string in = ValidText(input), out = ValidText(output);
    if (!inPlace && platform::SameFile(input, output)) {
        outcome.usage = true;
        Fail(outcome, PELLANDO_TOOLS_OUTPUT_IS_INPUT, "output-is-input",
             out + " is " + in + " itself (the same file); " +
                 (names.inPlace ? std::string(names.inPlace) : "give " + in + " alone") + " to rewrite it in place");
        return;
    }
    if (NotAnObj(outcome, "the input", input)) return;
    // An output that is there is replaced: not when it is another kind of file.
    if (!inPlace && NotAnObj(outcome, "the output", output)) return;
    bool nothingToConvert = false;
    // Asked between reading the input and replacing the output.
    outcome.counts.proceed = [&](const leanOBJ::SmoothCounts& read) {
        nothingToConvert = read.groupsMade == 0;
        return !nothingToConvert || force;
    };
    try {
        outcome.exportResult = leanOBJ::SmoothToGroups(input.c_str(), output.c_str(), &outcome.counts);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(outcome);
    } catch (...) {
        outcome.exportResult = PELLANDO_FAILED;
    }
    outcome.counts.proceed = nullptr;
    const leanOBJ::FileErrors& errors = outcome.counts.errors;
    outcome.systemError = std::max(0, errors.readFailed ? errors.readError : errors.writeError);
    if (outcome.exportResult == PELLANDO_FAILED) {
        if (errors.readFailed)
            return Fail(outcome, PELLANDO_TOOLS_FAILED, "input-unreadable",
                        CannotRead(in, errors.readError) + "; nothing was written");
        return Fail(outcome, PELLANDO_TOOLS_FAILED, "failed",
                    std::string(answers::MeaningOf("SmoothtoGroupOBJ", PELLANDO_FAILED)));
    }
    if (outcome.exportResult != PELLANDO_OK)
        return Fail(outcome, PELLANDO_TOOLS_CANNOT_WRITE, WriteFailureCode("output", errors.writeFailure),
                    CannotWrite(out, errors.writeFailure, errors.writeError, errors.inPlace));
    if (nothingToConvert) {
        outcome.warnings.push_back(
            {"no-smoothing-groups",
             in + " has no smoothing group lines (\"s\"): there is nothing to turn into groups, and " +
                 Plural(outcome.counts.groupsCommented, "group line", "group lines") +
                 (force ? " became" : " would become") + " comments"});
        if (outcome.counts.stopped)
            return Fail(outcome, PELLANDO_TOOLS_REFUSED, "no-smoothing-groups",
                        "nothing was written (" + std::string(names.force) + " writes all the same)");
    }
    if (errors.inPlace && !errors.unchanged)
        outcome.warnings.push_back(
            {"in-place", "the folder of " + out + " cannot be written: it was rewritten in place"});
    Written(outcome, errors);
}

void SwapVertices(const std::string& sourcePath, const std::string& targetPath, bool force, const OptionNames& names,
                  SwapOutcome& outcome) {
    const std::string source = ValidText(sourcePath), target = ValidText(targetPath);
    if (NotAnObj(outcome, "the source", sourcePath) || NotAnObj(outcome, "the target", targetPath)) return;
    if (!force && platform::SameFile(sourcePath, targetPath)) {
        outcome.exportResult = PELLANDO_OK;  // what the export would do: gather the vertex lines, drop the comments
        return Fail(outcome, PELLANDO_TOOLS_REFUSED, "source-is-target",
                    target + " is " + source + " itself (the same file): no vertex position would change, and its "
                             "comments would go; nothing was written (" + std::string(names.force) +
                             " rewrites it all the same)");
    }
    const leanOBJ::SwapCounts& counts = outcome.counts;
    bool swapped = false;
    try {
        swapped = leanOBJ::SwapVertexLines(sourcePath.c_str(), targetPath.c_str(), &outcome.counts);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(outcome);
    } catch (...) {
    }
    outcome.exportResult = swapped ? PELLANDO_OK : PELLANDO_FAILED;
    outcome.systemError = std::max(0, counts.source.readFailed   ? counts.source.readError
                                      : counts.target.readFailed ? counts.target.readError
                                                                 : counts.target.writeError);
    if (!swapped) {
        std::string error = "failed", why = target + " cannot be read or written";
        if (counts.source.readFailed) {
            error = "source-unreadable";
            why = CannotRead(source, counts.source.readError);
        } else if (counts.sourceVertices == 0) {
            error = "no-source-vertices";
            why = source + " holds no vertex line";
        } else if (counts.target.readFailed) {
            error = "target-unreadable";
            why = CannotRead(target, counts.target.readError);
        } else if (counts.target.writeFailure != files::WriteFailure::None) {
            return Fail(
                outcome, PELLANDO_TOOLS_CANNOT_WRITE, WriteFailureCode("target", counts.target.writeFailure),
                CannotWrite(target, counts.target.writeFailure, counts.target.writeError, counts.target.inPlace));
        } else if (counts.targetVertices != counts.sourceVertices) {
            error = "vertex-counts-differ";
            why = target + " has " + Plural(counts.targetVertices, "vertex line", "vertex lines") + " and " +
                  source + " " + std::to_string(counts.sourceVertices);
        } else if (counts.linesKept == 0) {
            error = "nothing-else-in-target";
            why = target + " holds nothing but vertex lines and comments";
        }
        return Fail(outcome, PELLANDO_TOOLS_FAILED, error, "nothing was changed: " + why);
    }
    if (counts.target.inPlace && !counts.target.unchanged)
        outcome.warnings.push_back(
            {"in-place", "the folder of " + target + " cannot be written: it was rewritten in place"});
    Written(outcome, counts.target);
}

}  // namespace tools
