/*
 * Holds the table of subcommands (name, synopsis, help text, how many paths each takes, which
 * options it accepts and the function that runs it) and turns a command line into the Arguments
 * that function receives. RunSubcommand is the entry point. It sends "help" to RunHelp and "call"
 * to RunCall untouched. For every other subcommand it looks for --json, sets up interrupt
 * reporting, reads the options against the table row, checks the path count and then calls the
 * row's run function. Help, usage lines and the subcommand list are all printed from the same
 * table. ClosestName suggests a name within a few letter edits of a mistyped one.
 */
#include "Subcommands.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExportCalls.h"
#include "Interrupts.h"
#include "Output.h"

namespace cli {

namespace {

// One accepted option of a subcommand, matched by its exact spelling. With a null value it is a
// flag, and "--name=VALUE" is refused for it. With optional set, "--hard-edges" alone is recorded
// with an empty value, while "--hard-edges=normals" records "normals", because the next word is
// never taken as its value.
struct Option {
    const char* name;
    const char* value;      // the value's placeholder; null for a flag
    bool optional = false;  // the value is given only after "=" (--name=VALUE), or not at all
};

// One row of the table. Only the options listed here are accepted for the subcommand. Every word
// that is not an option counts toward the path limits. PrintHelp prints the help text with
// kExitStatus after it.
struct Subcommand {
    const char* name;
    const char* synopsis;  // what follows the name
    const char* summary;   // one line
    const char* help;      // the rest: what it does, its options, an example
    // Bounds on the number of paths, checked after all options are read. For example,
    // smooth-to-groups takes 1 or 2, and version takes 0, which gives the message "takes no
    // arguments".
    std::size_t minPaths, maxPaths;
    std::vector<Option> options;
    int (*run)(const Arguments&);  // null for "call", which takes its arguments as they come
};

// Printed after the help of every subcommand that has a run function, so each help page ends with
// the same exit statuses.
const char kExitStatus[] =
    "Exit status: 0 success, 1 failure (nothing was written unless the report says so), 2 usage error;\n"
    "interrupted (Ctrl-C, SIGTERM, SIGHUP), it ends by that signal with every file whole and no\n"
    "temporary file left, and says which files were written and which were not.\n";

// Table order is the order PrintSubcommands lists the subcommands and the order Find searches
// them. Find returns the first row with a matching name, so each name appears once. "call" comes
// last, with no help text and no run function.
const std::vector<Subcommand>& Subcommands() {
    // A function-local static, built on the first call and kept for the rest of the run. C++
    // initialises it once even if several threads reach it.
    static const std::vector<Subcommand> table = {
        {"creases",
         "MESH.obj SCENE.ma [--smoothing-groups] [--mesh NAME] [--value V] [--keep] [--hard-edges[=FROM]]\n"
         "                [--dry-run] [--strict] [--force] [--json] [--preview FILE.svg]",
         "turn the edges where a mesh's groups meet into the creases of a Maya scene, and report",
         "Finds the edges where the groups of MESH.obj meet, and its open border (the crease\n"
         "edges), looks them up in the edge list of a mesh node of SCENE.ma (by default the one\n"
         "GetCreases writes into: that of the scene's last edge list) and rewrites that mesh's\n"
         "edge crease statement to list them; every other line of the scene stays.\n"
         "Then reports what it found: the grouping and the number of groups, the crease edges\n"
         "found and how many the scene's edge list holds (written) or lacks (dropped), the\n"
         "scene's mesh node with its vertex and edge counts beside the mesh's vertex count,\n"
         "where the statement went (the line it replaced, or the line it follows), and what the\n"
         "old statement held.\n"
         "\n"
         "  --smoothing-groups  group the faces by their smoothing groups (\"s\" lines), not by\n"
         "                      their groups (\"g\" lines)\n"
         "  --mesh NAME         write into the mesh node NAME: its name (pCubeShape1), its\n"
         "                      parent's (pCube1, where that names one visible mesh) or\n"
         "                      PARENT|NAME; pellando meshes SCENE.ma lists them\n"
         "  --value V           the crease value of every crease edge written: a non-negative\n"
         "                      decimal number such as 2 or 2.5 (default 1000, as GetCreases)\n"
         "  --keep              keep the node's old crease edges with their values (a new crease\n"
         "                      edge wins on an edge both have); otherwise they are replaced\n"
         "  --hard-edges[=FROM] write the edges' hard and soft flags in the same rewrite, as\n"
         "                      pellando hard-edges does (FROM: smoothing-groups or normals;\n"
         "                      without it, the smoothing groups where the mesh has them)\n"
         "  --dry-run           report, but leave the scene untouched (no file is written or\n"
         "                      created for it); whether the scene could be written (the\n"
         "                      scene and its folder may be written, its disk has room) is\n"
         "                      checked, and answered as the run would answer it\n"
         "  --strict            a warning is a failure: exit status 1, and nothing is written\n"
         "  --force             write even when the mesh's vertex count differs from the scene\n"
         "                      mesh's, or the scene mesh is an intermediate object (otherwise\n"
         "                      refused: not the same mesh, or probably not the one meant)\n"
         "  --json              the report as one JSON object, for scripts (also for usage errors)\n"
         "  --preview FILE.svg  draw the mesh from the front, the side and the top, its edges\n"
         "                      thin and light, the crease edges written bold in orange and\n"
         "                      those the scene lacks in blue (written also with --dry-run)\n"
         "\n"
         "Refused (exit status 1, nothing written): a mesh whose vertex count differs from the\n"
         "scene mesh's, unless --force; a scene mesh that is an intermediate object (\".io\" yes,\n"
         "a deformer's original such as pCubeShape1Orig, hidden in Maya), unless --force or\n"
         "--mesh names it by its own name; a preview that cannot be written.\n"
         "Usage errors (exit status 2): a preview that is the mesh or the scene, or a scene that\n"
         "is the mesh (by file, not by spelling); a mesh that is a Maya scene or a binary file,\n"
         "a scene that is an OBJ mesh, an empty or a binary file, or the two given the other\n"
         "way round (\"the two files look swapped\"); a --mesh NAME that names no mesh node or\n"
         "several (the candidates are listed, with a PARENT|NAME to paste); a --value that is\n"
         "no such number; a --preview that is a file but no SVG picture.\n"
         "A scene that holds the new statement already is left alone (not written, its\n"
         "modification time kept): \"up to date\".\n"
         "Warnings, on standard error: crease edges that the scene's edge list lacks (the mesh\n"
         "and the scene may not belong together, or one of them was triangulated or edited),\n"
         "a vertex count that differs or an intermediate object (with --force), and a scene\n"
         "rewritten in place because its folder cannot be written (a copy over the old content,\n"
         "not a replacement in one step). --strict refuses each of them.\n"
         "The result is the one the host gets from GetCreases: the number of groups, or a\n"
         "negative failure code.\n"
         "\n"
         "Example:\n"
         "  pellando creases head.obj head.ma --smoothing-groups --dry-run --preview head.svg\n"
         "  pellando creases head.obj head.ma --mesh headShape --value 2.5 --keep\n"
         "  pellando creases head.obj head.ma --hard-edges=normals\n",
         2,
         2,
         {{"--smoothing-groups", nullptr},
          {"--mesh", "NAME"},
          {"--value", "V"},
          {"--keep", nullptr},
          {"--hard-edges", "FROM", true},
          {"--dry-run", nullptr},
          {"--strict", nullptr},
          {"--force", nullptr},
          {"--json", nullptr},
          {"--preview", "FILE.svg"}},
         RunCreases},
        {"hard-edges",
         "MESH.obj SCENE.ma [--from smoothing-groups|normals] [--mesh NAME] [--dry-run] [--strict]\n"
         "                   [--force] [--json] [--preview FILE.svg]",
         "carry a mesh's smoothing into the hard and soft edges of a Maya scene, and report",
         "Gives each edge of the edge list of a mesh node of SCENE.ma (by default the one\n"
         "GetCreases writes into) the smoothing MESH.obj has there: the third number of the\n"
         "edge's triple, 0 for a hard edge and 1 for a soft one, as Maya keeps it. An edge of\n"
         "two faces is hard when the two are in different smoothing groups, or either has\n"
         "none (\"s off\", \"s 0\", or no \"s\" line before it); by normals, when at either end\n"
         "the two faces' corners name different normals (a normal written twice under two\n"
         "numbers is one). It is soft otherwise. An edge of one face (the border), of more than\n"
         "two, or that the mesh lacks keeps its flag. Only those digits change: every other\n"
         "byte of the scene stays, and it keeps its size. Then reports the source, the hard and\n"
         "soft edges before and after, the flags changed, and the edges left as they were.\n"
         "\n"
         "  --from FROM         smoothing-groups: the mesh's smoothing group lines (\"s\");\n"
         "                      normals: the normals its faces' corners name (\"f 1//4 ...\");\n"
         "                      without it, the smoothing groups where the mesh has one\n"
         "                      other than \"s off\" and \"s 0\", else the normals\n"
         "  --mesh NAME         write into the mesh node NAME: its name (pCubeShape1), its\n"
         "                      parent's (pCube1, where that names one visible mesh) or\n"
         "                      PARENT|NAME; pellando meshes SCENE.ma lists them\n"
         "  --dry-run           report, but leave the scene untouched (no file is written or\n"
         "                      created for it); whether it could be written is checked\n"
         "  --strict            a warning is a failure: exit status 1, and nothing is written\n"
         "  --force             write even when the vertex counts differ, the scene mesh is an\n"
         "                      intermediate object, or the mesh lacks the source asked for\n"
         "  --json              the report as one JSON object, for scripts (also for usage errors)\n"
         "  --preview FILE.svg  draw the mesh from the front, the side and the top, its edges\n"
         "                      thin and light, the hard edges bold in orange\n"
         "\n"
         "Refused (exit status 1, nothing written): as for creases (vertex counts that differ,\n"
         "an intermediate object), and a --from source the mesh lacks (every edge would be\n"
         "hard), unless --force. Without --from, a mesh with neither smoothing groups nor\n"
         "normals is a failure. Usage errors (exit status 2): as for creases.\n"
         "A scene whose flags are those already is left alone: \"up to date\".\n"
         "Warnings, on standard error: edges of the scene's edge list that the mesh lacks\n"
         "(their flags stay), and those of creases. --strict refuses each of them.\n"
         "\n"
         "Example:\n"
         "  pellando hard-edges head.obj head.ma --dry-run\n"
         "  pellando hard-edges head.obj head.ma --from normals --mesh headShape --preview head.svg\n",
         2,
         2,
         {{"--from", "FROM"},
          {"--mesh", "NAME"},
          {"--dry-run", nullptr},
          {"--strict", nullptr},
          {"--force", nullptr},
          {"--json", nullptr},
          {"--preview", "FILE.svg"}},
         RunHardEdges},
        {"meshes",
         "SCENE.ma [--json]",
         "list a Maya scene's mesh nodes, to choose one for creases --mesh",
         "Lists the mesh nodes of SCENE.ma in file order: the line of each, its name and parent,\n"
         "its vertex and edge counts (\"-\" where the scene states none), its crease edges now\n"
         "set (how many have a value other than 0, and their values), whether it is an\n"
         "intermediate object (\".io\" yes: a deformer's original, hidden in Maya), and which one\n"
         "GetCreases (and pellando creases without --mesh) writes into. Only reads the scene.\n"
         "\n"
         "  --json  the list as one JSON object, for scripts\n"
         "\n"
         "A file that is no scene (an OBJ mesh, an empty or a binary file, a text file without\n"
         "Maya's header and without mesh nodes) is a failure (exit status 1).\n"
         "\n"
         "Example:\n"
         "  pellando meshes head.ma\n",
         1,
         1,
         {{"--json", nullptr}},
         RunMeshes},
        {"to-obj",
         "SCENE.ma OUT.obj [--mesh NAME] [--groups creases|none] [--smoothing hard-edges|none] [--uvs]\n"
         "               [--dry-run] [--force] [--json]",
         "take a Maya scene's mesh out as an OBJ file, its creases as groups, its hard edges as smoothing groups",
         "Writes OUT.obj from a mesh node of SCENE.ma (by default the one GetCreases writes into:\n"
         "that of the scene's last edge list): a \"v\" line a vertex, in the node's order (its\n"
         "position plus its tweak), then the faces in the node's order as loops of vertices.\n"
         "Before the faces, \"g crease_region_N\" where the crease region changes: the faces\n"
         "joined across every edge that is not creased, numbered from 1 in face order, so that\n"
         "pellando creases OUT.obj SCENE.ma --mesh NAME sets the same crease edges again; and\n"
         "\"s N\" where the smoothing region changes: the faces joined across soft edges, so that\n"
         "pellando hard-edges OUT.obj SCENE.ma sets the same hard edges again (a face whose every\n"
         "shared edge is hard is \"s off\"). Only OUT.obj is written; the scene is only read.\n"
         "Then reports the mesh, its vertices, faces, UVs, crease regions and smoothing groups.\n"
         "\n"
         "  --mesh NAME         read the mesh node NAME: its name (pCubeShape1), its parent's\n"
         "                      (pCube1, where that names one visible mesh) or PARENT|NAME;\n"
         "                      pellando meshes SCENE.ma lists them\n"
         "  --groups G          creases (the default): the crease regions as groups; none: no\n"
         "                      \"g\" lines\n"
         "  --smoothing S       hard-edges (the default): the smoothing regions as smoothing\n"
         "                      groups; none: no \"s\" lines\n"
         "  --uvs               UV set 0 as \"vt\" lines, and faces as \"f v/vt ...\" where the face\n"
         "                      has a UV at every corner\n"
         "  --dry-run           report, but write nothing; whether OUT.obj could be written is\n"
         "                      checked\n"
         "  --force             replace an OUT.obj that was not written from a scene\n"
         "  --json              the report as one JSON object, for scripts (also for usage errors)\n"
         "\n"
         "Refused (exit status 1, nothing written): an OUT.obj that exists and was not written\n"
         "from a scene (its first line is not \"# NAME, from a Maya ASCII scene\"), as it would be\n"
         "lost: an OBJ file of one's own, with its normals, materials and named groups, is not\n"
         "replaced unless --force; a mesh node whose geometry comes from its\n"
         "construction history (no faces in the node; the message names the node that feeds it:\n"
         "delete its history in Maya, or pick another mesh), a mesh node without faces, and one\n"
         "that is cut short or inconsistent (the message names the line).\n"
         "Usage errors (exit status 2): OUT.obj that is the scene (by file, not by spelling); a\n"
         "scene that is an OBJ mesh, an empty or a binary file; an OUT.obj that is a Maya scene or\n"
         "a binary file; a --mesh NAME that names no mesh node or several.\n"
         "An OUT.obj that holds this content already is left alone: \"unchanged\".\n"
         "Warnings, on standard error: faces with holes (written without them: OBJ has none),\n"
         "creased edges inside a crease region (no two regions meet there, so the groups cannot\n"
         "carry them), hard edges between two faces of one smoothing region (they would come\n"
         "back soft), and an OUT.obj written in place because its folder cannot be written.\n"
         "A crease transfer also creases the mesh's open border (edges of one face), which the\n"
         "report counts: on a mesh with a border the round trip adds those edges.\n"
         "\n"
         "Example:\n"
         "  pellando to-obj examples/cube.ma cube-back.obj --uvs\n"
         "  pellando to-obj head.ma head.obj --mesh headShape --smoothing none\n",
         2,
         2,
         {{"--mesh", "NAME"},
          {"--groups", "G"},
          {"--smoothing", "S"},
          {"--uvs", nullptr},
          {"--dry-run", nullptr},
          {"--force", nullptr},
          {"--json", nullptr}},
         RunToObj},
        {"smooth-to-groups",
         "IN.obj [OUT.obj] [--force] [--json]",
         "turn an OBJ file's smoothing groups into groups",
         "Writes OUT.obj (IN.obj itself when OUT.obj is not given): a header line, then the\n"
         "lines of IN.obj with each smoothing group (\"s\" line) made a group (\"g\" line), each\n"
         "old group line made a comment, texture coordinates, normals and other \"v\" lines\n"
         "that are no vertex position dropped, and the texture and normal references of faces\n"
         "and lines (their \"/\" parts) cut, as the lists they point into are gone. Says how\n"
         "many lines of each kind changed.\n"
         "\n"
         "  --force  write even when IN.obj has no smoothing group lines (otherwise refused:\n"
         "           there is nothing to turn into groups, and its groups would become\n"
         "           comments; a file rewritten once has none left); and replace an OUT.obj\n"
         "           that is there and was not written by this rewrite (otherwise refused: an\n"
         "           OBJ file of one's own would be lost)\n"
         "  --json   what was done as one JSON object, for scripts\n"
         "\n"
         "Usage errors (exit status 2): OUT.obj is IN.obj under another name (give IN.obj\n"
         "alone for that); IN.obj, or an OUT.obj that is there, is a Maya scene or a binary\n"
         "file. An OUT.obj that holds the new content already is left alone.\n"
         "\n"
         "Example:\n"
         "  pellando smooth-to-groups head.obj head-groups.obj\n",
         1,
         2,
         {{"--force", nullptr}, {"--json", nullptr}},
         RunSmoothToGroups},
        {"swap-vertices",
         "SOURCE.obj TARGET.obj [--force] [--json]",
         "put one OBJ file's vertex positions into another",
         "Rewrites TARGET.obj with the vertex positions (\"v\" lines) of SOURCE.obj in place of its\n"
         "own; its other lines (texture coordinates, normals, groups, faces) stay, its comments\n"
         "go. The two must have the same number of vertex lines; otherwise TARGET.obj is left as\n"
         "it was.\n"
         "\n"
         "  --force  rewrite TARGET.obj even when it is SOURCE.obj itself (under any name): no\n"
         "           position changes then, its vertex lines are gathered and its comments go\n"
         "           (otherwise refused: exit status 1, nothing written)\n"
         "  --json   what was done as one JSON object, for scripts\n"
         "\n"
         "Usage errors (exit status 2): SOURCE.obj or TARGET.obj is a Maya scene or a binary\n"
         "file. A TARGET.obj that holds the new content already is left alone.\n"
         "\n"
         "Example:\n"
         "  pellando swap-vertices head-sculpted.obj head.obj\n",
         2,
         2,
         {{"--force", nullptr}, {"--json", nullptr}},
         RunSwapVertices},
        {"list",
         "DIR [--json]",
         "list a folder's entries as the host sees them",
         "Prints the name of every entry of DIR, one a line, in the platform's own order,\n"
         "\".\" and \"..\" included.\n"
         "\n"
         "  --json  the entries as one JSON object, for scripts\n"
         "\n"
         "Example:\n"
         "  pellando list models\n",
         1,
         1,
         {{"--json", nullptr}},
         RunList},
        {"delete",
         "FILE [--json]",
         "delete a file",
         "Deletes FILE (on POSIX systems also an empty folder).\n"
         "\n"
         "  --json  what was done as one JSON object, for scripts\n"
         "\n"
         "Example:\n"
         "  pellando delete models/old.obj\n",
         1,
         1,
         {{"--json", nullptr}},
         RunDelete},
        {"empty",
         "DIR [--dry-run] [--json]",
         "delete the files directly in a folder whose names have an extension",
         "Deletes the entries directly in DIR whose names hold a \".\" that is not their last\n"
         "character (\"a.obj\", \"notes.txt\"); entries without one (\"README\", a folder \"sub\")\n"
         "stay, and subfolders are never entered. Names what it deleted and what stayed.\n"
         "\n"
         "  --dry-run  name what would be deleted and what would stay; delete nothing\n"
         "  --json     what was (or would be) deleted and what stayed, as one JSON object\n"
         "\n"
         "Example:\n"
         "  pellando empty scratch --dry-run\n",
         1,
         1,
         {{"--dry-run", nullptr}, {"--json", nullptr}},
         RunEmpty},
        {"version",
         "[--library PATH] [--json]",
         "the release, and the Version of the library code and of the library",
         "Prints the release of this program, the version number that the Version export of\n"
         "the library code built into it answers (3 in Windows builds, 20 in POSIX builds), and\n"
         "the library that pellando call would load, with its own Version (--library PATH to\n"
         "name it; by default the first found beside this program, in its install's library\n"
         "folder or by the system's search). pellando --version prints the same.\n"
         "\n"
         "  --library PATH  the library to load\n"
         "  --json          the versions as one JSON object, for scripts\n"
         "\n"
         "Example:\n"
         "  pellando version\n",
         0,
         0,
         {{"--library", "PATH"}, {"--json", nullptr}},
         RunVersion},
        {"call",
         "EXPORT [ARGUMENTS]",
         "call one export of the plug-in library, as a host does",
         nullptr,
         0,
         0,
         {},
         nullptr},
    };
    // The reference, and the row pointers Find hands out, stay valid until the program ends,
    // because the table is never changed after it is built.
    return table;
}

// A linear search comparing names exactly, so case matters. "help" is not a row: Find("help")
// answers null, which is why IsSubcommand and RunSubcommand check for it separately.
const Subcommand* Find(const char* name) {
    for (const Subcommand& command : Subcommands())
        if (std::strcmp(command.name, name) == 0) return &command;
    return nullptr;
}

// Leaves out the space when the synopsis is empty. With a synopsis the line reads, for example,
// "usage: pellando meshes SCENE.ma [--json]".
void PrintUsageLine(std::FILE* to, const Subcommand& command) {
    std::fprintf(to, "usage: pellando %s%s%s\n", command.name, *command.synopsis ? " " : "", command.synopsis);
}

// "call" has a null help text and a null run function. Its usage comes from PrintCallUsage, so
// that null text never reaches fprintf.
void PrintHelp(std::FILE* to, const Subcommand& command) {
    if (!command.run) {
        PrintCallUsage(to);
        return;
    }
    PrintUsageLine(to, command);
    std::fprintf(to, "\n%s\n%s", command.help, kExitStatus);
}

// Order of output: UsageError prints the message, and with json it also prints the object on
// standard output. The usage line and the pointer to help follow on standard error. Exit status 2
// is always returned, whatever UsageError returns.
int ArgumentError(const Subcommand& command, const std::string& message, bool json) {
    UsageError(command.name, answers::Error::Usage, message, json);
    PrintUsageLine(stderr, command);
    std::fprintf(stderr, "(pellando help %s explains it)\n", command.name);
    return 2;
}

// argv[0] is "help" itself. With no further word, the list goes to standard output with status 0.
// An unknown name, or any word after the name, prints the error and the list on standard error
// with status 2. "help help" is also refused, because Find does not know "help".
int RunHelp(int argc, char** argv) {
    if (argc < 2) {
        PrintSubcommands(stdout);
        return 0;
    }
    const Subcommand* command = Find(argv[1]);
    if (!command || argc > 2) {
        std::fprintf(stderr, "pellando help: no such subcommand: %s\n", argv[1]);
        PrintSubcommands(stderr);
        return 2;
    }
    PrintHelp(stdout, *command);
    return 0;
}

// Edits (a letter added, dropped, changed or two swapped) from one name to
// the other, letters compared without case.
std::size_t Distance(const std::string& a, const std::string& b) {
    // Edit distance that counts a swap of two neighbouring letters as one edit (optimal string
    // alignment). For example, "creaes" to "creases" is 1 (a letter added), and "hlep" to "help"
    // is 1 (a swap), not 2. d[i][j] is the cost between the first i letters of a and the first j
    // letters of b.
    const std::size_t n = a.size(), m = b.size();
    // A full (n+1) by (m+1) table. Names are short, so its size stays small.
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    // Base row and column: turning i letters into none, or none into j letters, takes i or j
    // edits.
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            // The cheapest of dropping a letter, adding a letter, or changing one (free when the
            // two letters match without regard to case).
            d[i][j] =
                std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // When the last two letters of each prefix are the same pair crossed over, one swap
            // from two letters back can be cheaper. For example, "ab" to "ba" gives min(2, 0 + 1)
            // = 1.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

}  // namespace

// "help" is accepted here even though it is not in the table, since RunSubcommand handles it
// itself.
bool IsSubcommand(const char* name) { return std::strcmp(name, "help") == 0 || Find(name) != nullptr; }

// Table order, with "help" added last, so that the list covers every word RunSubcommand accepts.
std::vector<const char*> SubcommandNames() {
    std::vector<const char*> names;
    for (const Subcommand& command : Subcommands()) names.push_back(command.name);
    names.push_back("help");
    return names;
}

// Picks the candidate with the fewest edits, among those with fewer edits than the limit. Each
// accepted candidate lowers the limit to its own distance, so a later one wins only with strictly
// fewer edits, and on a tie the earlier candidate stays. Null when nothing is close enough.
const char* ClosestName(const std::string& name, const std::vector<const char*>& candidates) {
    const char* best = nullptr;
    // For example, a 6-letter name gives a limit of 3, so up to 2 edits are allowed. A 2-letter
    // name gives a limit of 1, so only a match without regard to case is accepted.
    std::size_t limit = name.size() / 3 + 1;  // fewer edits than a third of the letters
    for (const char* candidate : candidates) {
        const std::string other = candidate;
        std::size_t distance = Distance(name, other);
        // The start of a longer name ("smooth" for "smooth-to-groups").
        if (name.size() >= 3 && other.size() > name.size() && Distance(name, other.substr(0, name.size())) == 0)
            distance = std::min<std::size_t>(distance, 1);
        // Strictly fewer, so a distance equal to the limit is not close enough. The first limit is
        // one above the allowed edits.
        if (distance < limit) {
            best = candidate;
            limit = distance;
        }
    }
    return best;
}

// Names are padded to 17 columns, which fits the longest, "smooth-to-groups" (16 letters), with a
// space to spare. "help" is printed separately because it has no table row.
void PrintSubcommands(std::FILE* to) {
    std::fprintf(to, "usage: pellando SUBCOMMAND [ARGUMENTS]   (the library's code built into this program)\n");
    for (const Subcommand& command : Subcommands()) std::fprintf(to, "  %-17s %s\n", command.name, command.summary);
    std::fprintf(to, "  %-17s %s\n", "help",
                 "pellando help SUBCOMMAND (or SUBCOMMAND --help) explains one, with an example");
}

// argc counts argv[0], which must be a name IsSubcommand accepts: Find's answer is used without a
// check. program is passed on to Arguments and RunCall as given.
int RunSubcommand(int argc, char** argv, const char* program) {
    if (std::strcmp(argv[0], "help") == 0) return RunHelp(argc, argv);
    const Subcommand& command = *Find(argv[0]);
    // "call" gets its words from the export name on, with no option parsing, so its own arguments
    // may begin with "-".
    if (!command.run) return RunCall(argc - 1, argv + 1, program, std::string());
    Arguments arguments;
    arguments.program = program;
    arguments.command = command.name;
    // Asked for before the rest is read: a usage error answers in JSON too.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "--json") == 0) arguments.json = true;
    const bool json = arguments.json;
    // Both run before any word is acted on, so the interrupt report names this subcommand and uses
    // the chosen format.
    ReportInterruptsFor(command.name, json);
    HandleInterrupts();
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Help wins over the words after it, but not over an error found earlier in the scan. For
        // example, "creases --bogus --help" fails on --bogus. After "--", "--help" is a path.
        if (!optionsEnd && (argument == "--help" || argument == "-h")) {
            PrintHelp(stdout, command);
            return 0;
        }
        // Every word after "--" is a path, even one beginning with "-". The "--" itself is not
        // recorded.
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
            continue;
        }
        // A lone "-", and any word not starting with "-", is a path. A word like "-x" goes on to
        // the option lookup and is refused there.
        if (optionsEnd || argument.size() < 2 || argument[0] != '-') {
            arguments.paths.push_back(argument);
            continue;
        }
        // "--name=VALUE" gives an option's value in the same word.
        const std::size_t equals = argument.find('=');
        // With no "=", equals is npos and substr takes the whole word. "--mesh=a=b" gives the name
        // "--mesh" and the value "a=b".
        const std::string name = argument.substr(0, equals);
        const Option* option = nullptr;
        for (const Option& known : command.options)
            if (name == known.name) option = &known;
        // The name must match a listed option exactly. An abbreviation such as "--dry" is refused.
        if (!option) return ArgumentError(command, "no such option: " + name, json);
        // Refused even when both values agree. "--json --json" fails here, although the first pass
        // already set json.
        if (arguments.has(name)) return ArgumentError(command, name + " is given twice", json);
        // For example, "--keep=1" is refused, since "--keep" is a flag.
        if (equals != std::string::npos && !option->value)
            return ArgumentError(command, name + " takes no value", json);
        std::string value;
        // The value after "=" may be empty: "--mesh=" records an empty name.
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (option->value && !option->optional) {
            if (i + 1 >= argc) return ArgumentError(command, name + " needs " + option->value, json);
            value = argv[++i];
        }
        // Options are kept in the order given, each with its value. Flags, and optional-value
        // options given without "=", carry an empty value.
        arguments.options.emplace_back(name, value);
    }
    // Checked only after every word is read, so an option error is reported before a wrong number
    // of paths.
    if (arguments.paths.size() < command.minPaths || arguments.paths.size() > command.maxPaths) {
        // Messages by case: version with a path gives "takes no arguments"; meshes with two paths
        // gives "takes one path"; creases with one path gives "takes " followed by its whole
        // synopsis.
        if (command.maxPaths == 0) return ArgumentError(command, "takes no arguments", json);
        return ArgumentError(command,
                             command.minPaths == 1 && command.maxPaths == 1 ? "takes one path"
                                                                            : "takes " + std::string(command.synopsis),
                             json);
    }
    // The run function's answer is the exit status handed back to the caller.
    return command.run(arguments);
}

}  // namespace cli
