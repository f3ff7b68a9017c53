/*
 * Turns failures to read or write a file into words for people and into answers::Error codes for
 * scripts. CannotRead builds on ReadFailureWords, which builds on SystemWords. CannotWrite and
 * WriteFailureError take the same files::WriteFailure, so a message and its code describe one
 * case. ReadErrorOf reads a file again to get back the error number of a reading that failed.
 */
#include "tools/FileFailures.h"

#include <cstring>
#include <string_view>

#include "files/TextReader.h"

namespace tools {

// Returning "" for 0 lets a caller build a message without testing for 0 first.
std::string SystemWords(int error) { return error == 0 ? std::string() : std::string(std::strerror(error)); }

std::string ReadFailureWords(int error) {
    // Here 0 does not mean success: ReadErrorOf reports 0 for a file that a 0x1A byte would cut
    // short, so that case gets its own words.
    if (error == 0) return "a 0x1A byte followed by more text would cut it short";
    return SystemWords(error);
}

std::string CannotRead(const std::string& role, int error) {
    // -1: it reads now; the reason was not kept.
    if (error < 0) return role + " cannot be opened or read";
    return role + " cannot be opened or read (" + ReadFailureWords(error) + ")";
}

std::string CannotWrite(const std::string& role, files::WriteFailure failure, int error, bool inPlace) {
    using files::WriteFailure;
    // With no error number the parentheses are left out, giving for example "the scene cannot be
    // written; it was left as it was".
    const std::string why = error != 0 ? " (" + SystemWords(error) + ")" : std::string();
    const std::string kept = "; it was left as it was";
    switch (failure) {
    case files::WriteFailure::Changed:
        return "another program changed " + role + " while it was being rewritten; it was left as that program made it";
    case files::WriteFailure::NoRoom:
        return role + " cannot be written: its disk has no room for the new content" + why + kept;
    case files::WriteFailure::Interrupted: return role + " was not written: interrupted" + kept;
    case files::WriteFailure::Replace:
        // Only a failed copy in place can leave the file half rewritten, so it drops the "left as
        // it was" ending.
        if (inPlace) return role + " cannot be written in place" + why + "; it may hold part of the new content";
        return role + " cannot be replaced" + why + kept;
    // Open, Write and None get the general wording after the switch.
    case files::WriteFailure::Open:
    case files::WriteFailure::Write:
    case files::WriteFailure::None: break;
    }
    return role + " cannot be written" + why + kept;
}

// Only Changed and the fallback depend on the role; NoRoom and Interrupted are the same for every
// file. For example, Role::Output with Replace falls to default and gives OutputUnwritable.
answers::Error WriteFailureError(Role role, files::WriteFailure failure) {
    using answers::Error;
    switch (failure) {
    case files::WriteFailure::Changed:
        return role == Role::Scene    ? Error::SceneChanged
               : role == Role::Output ? Error::OutputChanged
                                      : Error::TargetChanged;
    case files::WriteFailure::NoRoom: return Error::NoRoom;
    case files::WriteFailure::Interrupted: return Error::Interrupted;
    default:
        return role == Role::Scene    ? Error::SceneUnwritable
               : role == Role::Output ? Error::OutputUnwritable
                                      : Error::TargetUnwritable;
    }
}

// Reads the file to its end with the same reader and throws the text away, keeping only the error.
// An open failure returns the reader's error at once, a failed read returns its error, and a clean
// end returns -1.
int ReadErrorOf(const std::string& path) {
    files::TextReader reader;
    if (!reader.open(path.c_str())) return reader.error();
    std::string_view lines;
    while (reader.nextLines(lines)) {
    }
    return reader.failed() ? reader.error() : -1;
}

}  // namespace tools
