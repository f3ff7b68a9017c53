// Every answer the library gives, in two tables: the result codes of the
// exports and of the C API, each with its words; and the short error codes
// of the tools (the `error` of the program's JSON and of the C API's
// reports), each with the C API's answer for it and its words. The
// program's messages, pellando_error_text() and the Python package's words
// come from here; the headers and the manual are checked against it.
// Adding an answer adds a row here (and an enumerator for an error).
#pragma once

#include <cstddef>

namespace answers {

// ---- Status

// What a piece of the library answers inside it. The exports' float result
// is made of it at their boundary (ExportResult).
enum class Status {
    Done,           // (GetCreases: with a count of groups)
    Failed,         // an input cannot be opened or read
    CannotWrite,    // the output cannot be written; it was left as it was
    NoCreaseEdges,  // the mesh has no group boundary
    NoEdgeList,     // the scene (its mesh node) has no edge list and no crease statement
    TooManyGroups,  // more than obj::kMaxGroups distinct group lines
    NoSmoothing,    // (hard edges) the mesh has neither smoothing groups nor normals to read
};

// The export's float for a status: `count` (0 for exports that count
// nothing) when done, else the failure's result code (enum PellandoResult).
float ExportResult(Status status, int count = 0);

// ---- Result codes

// The function of the C API's own rows (the tool library's codes).
constexpr const char* kToolLibrary = "pellando_tools";

// The code of the rows that stand for a success that is a number of its own,
// not a code: any count GetCreases (and the C API's crease transfer)
// answers, any version Version answers.
constexpr int kCount = 1;

struct ResultRow {
    const char* function;  // an export ("GetCreases", ...), or kToolLibrary
    int code;              // a result code (enum PellandoResult, enum PellandoToolsResult), or kCount
    const char* words;
};

// The words for `result` answered by `function`: its success (a count above
// 0 where it answers counts; Version: any answer) or one of its failure
// codes. Null for a function or a result the library does not answer.
const char* MeaningOf(const char* function, double result);

// Every row, in function order, for listings and checks.
const ResultRow* AllResults(std::size_t& count);

// ---- Error codes

enum class Error {
    None,
    // Files that cannot be read, and what they hold.
    MeshUnreadable,
    SceneUnreadable,
    InputUnreadable,
    SourceUnreadable,
    TargetUnreadable,
    FolderUnreadable,
    NoCreaseEdges,
    NoEdgeList,
    NotASceneRead,  // read, and found no scene: no Maya header, no edge list
    TooManyGroups,
    NoSmoothing,
    MeshInconsistent,
    NoSourceVertices,
    SwapCountsDiffer,
    NothingElseInTarget,
    CannotDelete,
    // Files that cannot be written.
    SceneUnwritable,
    OutputUnwritable,
    TargetUnwritable,
    PreviewUnwritable,
    SceneChanged,
    OutputChanged,
    TargetChanged,
    NoRoom,
    Interrupted,
    // Refusals of the safety rules.
    VertexCountsDiffer,
    IntermediateMesh,
    Strict,
    NoSmoothingGroups,
    NoNormals,
    SourceIsTarget,
    MeshFromHistory,
    MeshWithoutFaces,
    OutputExists,
    // What the caller must change.
    Usage,
    InvalidValue,
    InvalidOptions,
    InvalidFlags,
    NoSuchMesh,
    AmbiguousMesh,
    SceneIsMesh,
    OutputIsInput,
    PreviewIsInput,
    NotAnObj,
    NotAScene,
    FilesSwapped,
    PreviewNotSvg,
    LibraryUnusable,
    // The rest.
    NoMemory,
    Failed,
};

struct ErrorRow {
    Error error;
    const char* code;  // "mesh-unreadable"
    int result;        // what the C API answers (enum PellandoToolsResult)
    const char* words;
};

const ErrorRow& RowOf(Error error);
inline const char* CodeOf(Error error) { return RowOf(error).code; }
inline int ResultOf(Error error) { return RowOf(error).result; }

// Every row but None's, in the order of the enum, for listings and checks.
const ErrorRow* AllErrors(std::size_t& count);

// ---- Warning codes: what a caller should know about a run that did (or
// would do) what was asked.

enum class Warning {
    CreasesDropped,
    VertexCountsDiffer,
    IntermediateMesh,
    InPlace,
    NoSmoothingGroups,
    EdgesUnmatched,
    NoNormals,
    HolesDropped,
    CreasesNotCarried,
    HardEdgesNotCarried,
    OutputExists,
};

struct WarningRow {
    Warning warning;
    const char* code;  // "creases-dropped"
    const char* words;
};

const WarningRow& RowOf(Warning warning);
inline const char* CodeOf(Warning warning) { return RowOf(warning).code; }
const WarningRow* AllWarnings(std::size_t& count);

}  // namespace answers
