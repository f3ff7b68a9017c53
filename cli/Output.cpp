/*
 * Builds the program's JSON answers and its messages on standard error. Each field's value arrives
 * already written as JSON text, so PrintJson only lays out the object. Verdict gives every answer
 * the same first three fields: ok, error and message. UsageError pairs that object with a message
 * and exit status 2.
 */
#include "Output.h"

#include "Text.h"

namespace cli {

const char kJsonNull[] = "null";

// Values are pasted in unchanged and keys are not escaped, so callers must pass JSON values and
// plain keys.
void PrintJson(const JsonFields& fields) {
    std::printf("{\n");
    for (std::size_t i = 0; i < fields.size(); ++i)
        std::printf("  \"%s\": %s%s\n", fields[i].first.c_str(), fields[i].second.c_str(),
                    i + 1 < fields.size() ? "," : "");
    std::printf("}\n");
    std::fflush(stdout);
}

std::string Json(const std::string& text) { return JsonString(text); }
std::string Json(const std::optional<std::string>& text) { return text ? JsonString(*text) : kJsonNull; }
std::string Json(const std::optional<std::int64_t>& n) { return n ? std::to_string(*n) : kJsonNull; }
std::string JsonBool(bool b) { return b ? "true" : "false"; }

std::string JsonList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) list += (i ? ", " : "") + JsonString(texts[i]);
    return list + "]";
}

JsonFields Verdict(bool ok, answers::Error error, const std::string& message) {
    return {{"ok", JsonBool(ok)},
            {"error", ok ? std::string(kJsonNull) : Json(std::string(answers::CodeOf(error)))},
            {"message", ok ? std::string(kJsonNull) : Json(message)}};
}

void Say(const std::string& command, const std::string& message) {
    // Standard output is flushed first, so on a shared terminal its lines appear before this
    // message.
    std::fflush(stdout);
    std::fprintf(stderr, "pellando %s: %s\n", command.c_str(), message.c_str());
}

void SayWarning(const std::string& command, const std::string& warning) { Say(command, "warning: " + warning); }

int UsageError(const std::string& command, answers::Error error, const std::string& message, bool json) {
    if (json) PrintJson(Verdict(false, error, message));
    Say(command, message);
    return 2;
}

}  // namespace cli
