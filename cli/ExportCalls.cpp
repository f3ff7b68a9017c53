/*
 * Maps a command line onto one call of a plug-in export, acting as the host would. RunCall reads
 * an optional --library, looks the export up in kForms, and checks the arguments against its Form.
 * It then loads the library, either the one named or the first found by search, calls the export
 * with text, number and buffer, and prints the result beside answers::MeaningOf's words. The
 * folder exports keep their state in the loaded library between calls, so the pseudo-export list
 * runs OpenFolder, GetFile and CloseFolder in one process. PrintVersions compares the linked-in
 * Version with the loaded library's.
 */
#include "ExportCalls.h"

#include <cstdlib>
#include <cstring>

#include "Commands.h"
#include "Output.h"
#include "PluginLibrary.h"
#include "ProjectVersion.h"
#include "answers/Answers.h"

namespace cli {

namespace {

// How the command line maps onto an export's arguments.
enum class Form {
    None,              // NAME
    Text,              // NAME TEXT
    TextNumberBuffer,  // NAME TEXT NUMBER BUFFER
    // Listing has no symbol of its own; ExportNames and IsExportName leave it out, and RunCall
    // sends it to ListFolder.
    Listing            // list DIR: OpenFolder, GetFile until -3, CloseFolder
};

// `name` is both the command-line word and the symbol looked up in the library; `arguments` is
// help text only.
struct ExportForm {
    const char* name;
    Form form;
    const char* arguments;
};

// PrintCallUsage prints the exports in this order.
const ExportForm kForms[] = {
    {"Version", Form::None, ""},
    {"SmoothtoGroupOBJ", Form::TextNumberBuffer, "IN.obj NUMBER OUT.obj"},
    {"GetCreases", Form::TextNumberBuffer, "MESH.obj MODE SCENE.ma  (MODE > 0: smoothing groups, else groups)"},
    {"SwapVertices", Form::TextNumberBuffer, "SOURCE.obj NUMBER TARGET.obj"},
    {"OpenFolder", Form::Text, "DIR"},
    {"GetFile", Form::None, "(each run is a new process, with no folder open: see list)"},
    {"CloseFolder", Form::None, ""},
    {"FileDelete", Form::Text, "PATH"},
    {"EmptyFolder", Form::Text, "DIR  (deletes the files in DIR whose names have an extension)"},
    {"list", Form::Listing, "DIR  (OpenFolder, GetFile until -3, CloseFolder: one name a line)"},
};

// Exact, case-sensitive match: "version" finds nothing and gives nullptr.
const ExportForm* FindForm(const char* name) {
    for (const ExportForm& form : kForms)
        if (std::strcmp(form.name, name) == 0) return &form;
    return nullptr;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "pellando call: %s\n", message.c_str());
    std::fprintf(stderr, "(pellando help call lists the exports and their arguments)\n");
    return 2;
}

// The library named by --library, or else the first found where an installed
// program looks for it; a failure is reported with every place tried.
bool LoadLibrary(PluginLibrary& library, const std::string& chosen, const std::string& program) {
    // An empty `chosen` means search; on failure the library's own error text is printed.
    bool loaded =
        chosen.empty() ? library.loadFirst(PluginLibrary::searchPlaces(program.c_str())) : library.load(chosen);
    if (!loaded) std::fprintf(stderr, "pellando: %s\n", library.error().c_str());
    return loaded;
}

// %g keeps results short: -3 prints "-3" and 0.5 prints "0.5".
std::string Number(float result) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(result));
    return text;
}

// Lists a folder as a host does: OpenFolder, GetFile until it answers -3,
// CloseFolder; prints each entry name on a line of its own.
int ListFolder(const PluginLibrary& library, const char* folder) {
    PellandoExport open = library.find("OpenFolder"), get = library.find("GetFile"),
                   close = library.find("CloseFolder");
    if (!open || !get || !close) {
        std::fprintf(stderr, "pellando: the library has no folder exports\n");
        return 2;
    }
    // A result other than PELLANDO_OK from OpenFolder stops the run before GetFile, and
    // CloseFolder is not called.
    float result = open(folder, 0, nullptr);
    if (result != PELLANDO_OK) {
        std::printf("%s: %s\n", Number(result).c_str(), answers::MeaningOf("OpenFolder", result));
        return 1;
    }
    // The same buffer is reused, and each GetFile call overwrites it with the next name.
    std::vector<char> name(4096, '\0');  // more than the longest entry name
    while ((result = get(nullptr, 0, name.data())) == PELLANDO_OK) std::printf("%s\n", name.data());
    // CloseFolder is called however the loop ended, once OpenFolder succeeded.
    float closed = close(nullptr, 0, nullptr);
    // Success needs both the end-of-listing answer and a clean close; for example, GetFile
    // answering some other failure code ends the loop and gives exit status 1.
    if (result != PELLANDO_END_OF_LISTING || closed != PELLANDO_OK) {
        std::printf("%s, %s: the listing ended unexpectedly\n", Number(result).c_str(), Number(closed).c_str());
        return 1;
    }
    return 0;
}

// The whole text must be consumed: "2.5" parses, while "2.5x" and "" fail (for "", end stays at
// text).
bool ParseNumber(const char* text, double& number) {
    char* end = nullptr;
    number = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

// Used for help listings; "list" is excluded because the library exports no such symbol.
std::vector<const char*> ExportNames() {
    std::vector<const char*> names;
    for (const ExportForm& form : kForms)
        if (form.form != Form::Listing) names.push_back(form.name);
    return names;
}

bool IsExportName(const char* name) {
    const ExportForm* form = FindForm(name);
    return form && form->form != Form::Listing;
}

void PrintCallUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: pellando call [--library PATH] EXPORT [ARGUMENTS]\n"
                 "       pellando call [--library PATH] list DIR\n"
                 "Stands in for the host: loads the plug-in library (default: the first found beside\n"
                 "this program, in its install's library folder, or by the system's search), calls\n"
                 "one export and prints its result and what it means; list lists a folder through\n"
                 "the folder exports. The older spelling, without \"call\", works as well:\n"
                 "pellando [--library PATH] EXPORT [ARGUMENTS], pellando --library PATH list DIR.\n"
                 "Exports and their arguments:\n");
    for (const ExportForm& form : kForms) std::fprintf(to, "  %-18s %s\n", form.name, form.arguments);
    std::fprintf(to, "Exit status: 0 success, 1 failure result, 2 usage error or no library.\n");
}

// argv starts after the subcommand's name. A --library recognised here only as the first argument
// overrides the one passed in.
int RunCall(int argc, char** argv, const char* program, std::string library) {
    int next = 0;
    if (next < argc && std::strcmp(argv[next], "--library") == 0) {
        if (next + 1 >= argc) return UsageError("--library needs a path");
        library = argv[next + 1];
        next += 2;
    }
    if (next >= argc) return UsageError("no export named");
    const ExportForm* form = FindForm(argv[next]);
    if (!form) return UsageError(std::string("no such export: ") + argv[next]);
    std::vector<char*> arguments(argv + next + 1, argv + argc);

    const char* text = nullptr;
    double number = 0;
    // For None and Text forms the export gets 4096 zero bytes, which leaves GetFile room for a
    // name.
    std::vector<char> buffer(4096, '\0');
    switch (form->form) {
    case Form::None:
        if (!arguments.empty()) return UsageError("this export takes no arguments");
        break;
    case Form::Text:
    case Form::Listing:
        if (arguments.size() != 1) return UsageError("this export takes one path");
        text = arguments[0];
        break;
    case Form::TextNumberBuffer:
        if (arguments.size() != 3) return UsageError("this export takes TEXT NUMBER BUFFER");
        text = arguments[0];
        if (!ParseNumber(arguments[1], number)) return UsageError("NUMBER is not a number");
        // The buffer becomes a copy of the third argument with its terminating zero: "OUT.obj"
        // gives 8 bytes.
        buffer.assign(arguments[2], arguments[2] + std::strlen(arguments[2]) + 1);
        break;
    }

    PluginLibrary plugin;
    // The library is loaded only after the arguments pass, so a usage error never depends on
    // finding a library.
    if (!LoadLibrary(plugin, library, program)) return 2;
    if (form->form == Form::Listing) return ListFolder(plugin, text);
    PellandoExport function = plugin.find(form->name);
    if (!function) {
        std::fprintf(stderr, "pellando: the library has no export %s\n", form->name);
        return 2;
    }

    // For None forms text is nullptr and number is 0; for Text forms number is 0.
    float result = function(text, number, buffer.data());
    // Only GetFile's success puts a name in the buffer, so that case prints the name in place of a
    // meaning.
    if (std::strcmp(form->name, "GetFile") == 0 && result == PELLANDO_OK) {
        std::printf("0: the next entry is %s\n", buffer.data());
    } else {
        const char* words = answers::MeaningOf(form->name, result);
        std::string meaning = words ? words : "unknown result";
        // Each run is a separate process, so the folder is closed when it ends.
        if (std::strcmp(form->name, "OpenFolder") == 0 && result == PELLANDO_OK)
            meaning += " (until this program ends)";
        std::printf("%s: %s\n", Number(result).c_str(), meaning.c_str());
    }
    // Any negative result gives exit status 1; zero and positive results give 0.
    return result < 0 ? 1 : 0;
}

int PrintVersions(const std::string& library, const std::string& program, bool json) {
    // Called directly on the code linked into this program, with no library involved.
    const float built = Version(nullptr, 0, nullptr);
    PluginLibrary plugin;
    std::string problem;
    float loaded = 0;
    if (!LoadLibrary(plugin, library, program)) {
        // The subcommands need no library; only the export forms do.
        problem = "pellando call needs a library; the subcommands do not";
    } else if (PellandoExport version = plugin.find("Version")) {
        loaded = version(nullptr, 0, nullptr);
    } else {
        problem = "the library " + plugin.path() + " has no export Version";
    }
    // Only a library named by --library that cannot be used is an error.
    const bool ok = problem.empty() || library.empty();
    if (json) {
        JsonFields fields = Verdict(ok, answers::Error::LibraryUnusable, problem);
        fields.push_back({"release", Json(std::string(PELLANDO_PROJECT_VERSION))});
        fields.push_back({"built_in_version", std::to_string(static_cast<int>(built))});
        // Library fields are JSON null whenever the library could not be used.
        fields.push_back({"library", problem.empty() ? Json(plugin.path()) : kJsonNull});
        fields.push_back({"library_version", problem.empty() ? std::to_string(static_cast<int>(loaded)) : kJsonNull});
        PrintJson(fields);
    } else {
        std::printf("pellando %s\n", PELLANDO_PROJECT_VERSION);
        std::printf("code built into this program: Version %g\n", static_cast<double>(built));
        if (problem.empty())
            std::printf("library %s: Version %g\n", plugin.path().c_str(), static_cast<double>(loaded));
    }
    // The problem goes to standard error even when the exit status is 0.
    if (!problem.empty()) Say("version", problem);
    return ok ? 0 : 2;
}

}  // namespace cli
