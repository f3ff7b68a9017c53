// What the subcommands print: one JSON object for scripts (--json), and
// messages on standard error, each beginning "pellando SUBCOMMAND:".
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "answers/Answers.h"

namespace cli {

// A JSON object's fields in order: each name with its value as JSON text.
using JsonFields = std::vector<std::pair<std::string, std::string>>;

// The object on standard output, a field a line, and flushed.
void PrintJson(const JsonFields& fields);

// JSON values: a path or name (see JsonString), true/false, a count or
// null, a list of strings.
std::string Json(const std::string& text);
std::string Json(const std::optional<std::string>& text);
std::string Json(const std::optional<std::int64_t>& n);
std::string JsonBool(bool b);
std::string JsonList(const std::vector<std::string>& texts);
extern const char kJsonNull[];

// The fields every subcommand's object begins with: ok, error and message
// (null when ok).
JsonFields Verdict(bool ok, answers::Error error, const std::string& message);

// "pellando COMMAND: MESSAGE" on standard error, after what standard output
// holds.
void Say(const std::string& command, const std::string& message);
void SayWarning(const std::string& command, const std::string& warning);

// A usage error (exit status 2): the message, and with `json` an object
// with it on standard output.
int UsageError(const std::string& command, answers::Error error, const std::string& message, bool json);

}  // namespace cli
