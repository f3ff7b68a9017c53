// The tools' short error codes, with the C API's answer and their words;
// and their warning codes.

#include "answers/Answers.h"
#include "pellando_tools.h"

namespace answers {

namespace {

// RowOf looks rows up by enumerator value, so a row's place must equal its enumerator's value; the
// static_assert below keeps it so. Row 0 is None, with an empty code and "done", and AllErrors
// leaves it out. One code string can stand for two rows: "vertex-counts-differ" is both
// SwapCountsDiffer (FAILED) and VertexCountsDiffer (REFUSED), and "not-a-scene" is both
// NotASceneRead (NO_EDGE_LIST) and NotAScene (WRONG_FILE_KIND). So a code alone does not lead back
// to one row. Many errors share one result, which makes the C API's answer coarser than the code.
constexpr ErrorRow kErrors[] = {
    {Error::None, "", PELLANDO_TOOLS_OK, "done"},
    {Error::MeshUnreadable, "mesh-unreadable", PELLANDO_TOOLS_FAILED, "the mesh cannot be opened or read"},
    {Error::SceneUnreadable, "scene-unreadable", PELLANDO_TOOLS_FAILED, "the scene cannot be opened or read"},
    {Error::InputUnreadable, "input-unreadable", PELLANDO_TOOLS_FAILED, "the input cannot be opened or read"},
    {Error::SourceUnreadable, "source-unreadable", PELLANDO_TOOLS_FAILED, "the source cannot be opened or read"},
    {Error::TargetUnreadable, "target-unreadable", PELLANDO_TOOLS_FAILED, "the target cannot be opened or read"},
    {Error::FolderUnreadable, "folder-unreadable", PELLANDO_TOOLS_FAILED, "the folder cannot be opened or listed"},
    {Error::NoCreaseEdges, "no-crease-edges", PELLANDO_TOOLS_NO_CREASE_EDGES,
     "the mesh has no crease edges: no group lines of the chosen kind, no faces, or closed groups only"},
    {Error::NoEdgeList, "no-edge-list", PELLANDO_TOOLS_NO_EDGE_LIST,
     "the scene's mesh has no edge list and no crease statement"},
    {Error::NotASceneRead, "not-a-scene", PELLANDO_TOOLS_NO_EDGE_LIST,
     "the scene has no \"//Maya ASCII\" header and no edge list"},
    {Error::TooManyGroups, "too-many-groups", PELLANDO_TOOLS_TOO_MANY_GROUPS,
     "the mesh has more than 8191 distinct group lines"},
    {Error::NoSmoothing, "no-smoothing", PELLANDO_TOOLS_NO_SMOOTHING,
     "the mesh has neither smoothing group lines nor normals to take hard edges from"},
    {Error::MeshInconsistent, "mesh-inconsistent", PELLANDO_TOOLS_FAILED,
     "the scene's mesh node is cut short or inconsistent (a face that does not close, an edge number past the "
     "edge list)"},
    {Error::NoSourceVertices, "no-source-vertices", PELLANDO_TOOLS_FAILED, "the source holds no vertex line"},
    {Error::SwapCountsDiffer, "vertex-counts-differ", PELLANDO_TOOLS_FAILED,
     "the source and the target hold different numbers of vertex lines"},
    {Error::NothingElseInTarget, "nothing-else-in-target", PELLANDO_TOOLS_FAILED,
     "the target holds nothing but vertex lines and comments"},
    {Error::CannotDelete, "cannot-delete", PELLANDO_TOOLS_FAILED, "the file cannot be deleted"},
    {Error::SceneUnwritable, "scene-unwritable", PELLANDO_TOOLS_CANNOT_WRITE,
     "the scene, or its folder, cannot be written"},
    {Error::OutputUnwritable, "output-unwritable", PELLANDO_TOOLS_CANNOT_WRITE,
     "the output, or its folder, cannot be written"},
    {Error::TargetUnwritable, "target-unwritable", PELLANDO_TOOLS_CANNOT_WRITE,
     "the target, or its folder, cannot be written"},
    {Error::PreviewUnwritable, "preview-unwritable", PELLANDO_TOOLS_CANNOT_WRITE, "the preview cannot be written"},
    {Error::SceneChanged, "scene-changed", PELLANDO_TOOLS_CANNOT_WRITE, "another program changed the scene meanwhile"},
    {Error::OutputChanged, "output-changed", PELLANDO_TOOLS_CANNOT_WRITE,
     "another program changed the output meanwhile"},
    {Error::TargetChanged, "target-changed", PELLANDO_TOOLS_CANNOT_WRITE,
     "another program changed the target meanwhile"},
    {Error::NoRoom, "no-room", PELLANDO_TOOLS_CANNOT_WRITE,
     "copied over in place, the file's disk has too little room for its new content"},
    {Error::Interrupted, "interrupted", PELLANDO_TOOLS_CANNOT_WRITE, "an interrupt came first; nothing was written"},
    {Error::VertexCountsDiffer, "vertex-counts-differ", PELLANDO_TOOLS_REFUSED,
     "the mesh and the scene's mesh state different vertex counts"},
    {Error::IntermediateMesh, "intermediate-mesh", PELLANDO_TOOLS_REFUSED,
     "the scene's mesh is an intermediate object, probably not the mesh meant"},
    {Error::Strict, "strict", PELLANDO_TOOLS_REFUSED, "strict, and a warning"},
    {Error::NoSmoothingGroups, "no-smoothing-groups", PELLANDO_TOOLS_REFUSED,
     "the OBJ file has no smoothing group lines"},
    {Error::NoNormals, "no-normals", PELLANDO_TOOLS_REFUSED, "the mesh's faces name no normals"},
    {Error::SourceIsTarget, "source-is-target", PELLANDO_TOOLS_REFUSED, "the source and the target are one file"},
    {Error::MeshFromHistory, "mesh-from-history", PELLANDO_TOOLS_REFUSED,
     "the scene's mesh takes its geometry from construction history, which only Maya computes"},
    {Error::MeshWithoutFaces, "no-faces", PELLANDO_TOOLS_REFUSED, "the scene's mesh node has no faces"},
    {Error::OutputExists, "output-exists", PELLANDO_TOOLS_REFUSED,
     "the output exists and was not written by the same tool: replacing it would lose what it holds"},
    {Error::Usage, "usage", PELLANDO_TOOLS_INVALID_ARGUMENT,
     "the command line: an option that does not exist, is given twice or lacks its value, or paths too many or "
     "too few"},
    {Error::InvalidValue, "invalid-value", PELLANDO_TOOLS_INVALID_ARGUMENT,
     "the crease value is not a non-negative decimal number"},
    {Error::InvalidOptions, "invalid-options", PELLANDO_TOOLS_INVALID_ARGUMENT,
     "the options struct is not one the library can read"},
    {Error::InvalidFlags, "invalid-flags", PELLANDO_TOOLS_INVALID_ARGUMENT, "flags holds bits that are no flag"},
    {Error::NoSuchMesh, "no-such-mesh", PELLANDO_TOOLS_NO_SUCH_MESH, "the mesh name names no mesh node"},
    {Error::AmbiguousMesh, "ambiguous-mesh", PELLANDO_TOOLS_NO_SUCH_MESH, "the mesh name names several mesh nodes"},
    {Error::SceneIsMesh, "scene-is-mesh", PELLANDO_TOOLS_OUTPUT_IS_INPUT, "the scene is the mesh itself"},
    {Error::OutputIsInput, "output-is-input", PELLANDO_TOOLS_OUTPUT_IS_INPUT,
     "the output is the input under another name"},
    {Error::PreviewIsInput, "preview-is-input", PELLANDO_TOOLS_OUTPUT_IS_INPUT,
     "the preview would replace the mesh or the scene"},
    {Error::NotAnObj, "not-an-obj", PELLANDO_TOOLS_WRONG_FILE_KIND,
     "a file read or replaced as an OBJ file is a Maya scene or a binary file"},
    {Error::NotAScene, "not-a-scene", PELLANDO_TOOLS_WRONG_FILE_KIND,
     "the scene is an OBJ mesh, an empty or a binary file"},
    {Error::FilesSwapped, "files-swapped", PELLANDO_TOOLS_WRONG_FILE_KIND,
     "the mesh looks like a Maya scene and the scene like an OBJ mesh"},
    {Error::PreviewNotSvg, "preview-not-svg", PELLANDO_TOOLS_WRONG_FILE_KIND,
     "the preview names a file that holds no SVG picture"},
    {Error::LibraryUnusable, "library-unusable", PELLANDO_TOOLS_FAILED,
     "the plug-in library named cannot be loaded or has no Version"},
    {Error::NoMemory, "no-memory", PELLANDO_TOOLS_NO_MEMORY, "memory ran out"},
    {Error::Failed, "failed", PELLANDO_TOOLS_FAILED, "an unforeseen failure"},
};

// Includes None's row, so it is one more than the number of rows AllErrors hands out, and it
// equals the enum's count when the table is complete.
constexpr std::size_t kRows = sizeof kErrors / sizeof kErrors[0];

// Rows in the order of the enum: a row's place is its enumerator's value.
constexpr bool InEnumOrder() {
    // Each row's enumerator must equal its index: a row that is left out, doubled or moved shifts
    // every row after it and fails here.
    for (std::size_t i = 0; i < kRows; ++i)
        if (static_cast<std::size_t>(kErrors[i].error) != i) return false;
    // The index check alone would pass on a table that stops early; this test also demands that
    // the table end exactly at Failed's row.
    return static_cast<std::size_t>(Error::Failed) + 1 == kRows;
}
// Checked while compiling, so a table out of step with the enum stops the build rather than
// handing out another error's code and words at run time.
static_assert(InEnumOrder(), "a row for every error, in the order of the enum");

// RowOf looks these rows up by Warning value, as it does the errors, but there is no None row and
// no C API answer: a warning only reports. Five codes are also error codes, and each of those rows
// is marked "(forced)". The error is the refusal, and the warning is the same case when the run
// was forced on.
constexpr WarningRow kWarnings[] = {
    {Warning::CreasesDropped, "creases-dropped",
     "crease edges that the scene mesh's edge list lacks: they cannot become creases there (the files may not belong "
     "together)"},
    {Warning::VertexCountsDiffer, "vertex-counts-differ",
     "the mesh and the scene mesh state different vertex counts (forced)"},
    {Warning::IntermediateMesh, "intermediate-mesh", "the scene mesh is an intermediate object (forced)"},
    {Warning::InPlace, "in-place",
     "the output's folder cannot be written: it is copied over in place, not replaced in one step"},
    {Warning::NoSmoothingGroups, "no-smoothing-groups", "the OBJ file has no smoothing group lines (forced)"},
    {Warning::EdgesUnmatched, "edges-unmatched",
     "edges of the scene mesh's edge list that no face of the mesh has: their flags stay (the files may not belong "
     "together)"},
    {Warning::NoNormals, "no-normals", "hard edges from normals: the mesh's faces name no normals (forced)"},
    {Warning::HolesDropped, "holes-dropped", "faces with holes were written without them: OBJ has no holes"},
    {Warning::CreasesNotCarried, "creases-not-carried",
     "creased edges inside a region (no two regions meet there): the OBJ file's groups cannot carry them"},
    {Warning::HardEdgesNotCarried, "hard-edges-not-carried",
     "hard edges between two faces of one smoothing region: the OBJ file's smoothing groups make them soft"},
    {Warning::OutputExists, "output-exists",
     "the output existed, not written by the same tool, and was replaced (forced)"},
};

constexpr bool WarningsInEnumOrder() {
    // The same index test as InEnumOrder's, run over every warning row.
    for (std::size_t i = 0; i < sizeof kWarnings / sizeof kWarnings[0]; ++i)
        if (static_cast<std::size_t>(kWarnings[i].warning) != i) return false;
    return true;
}
// Keeps RowOf(Warning) returning the row of the warning asked for, checked at compile time as the
// errors are.
static_assert(WarningsInEnumOrder(), "a row for every warning, in the order of the enum");

}  // namespace

// No search: the enumerator's value is the row's place, which the static_assert above guarantees.
// RowOf(Error::None) gives the row with the empty code.
const ErrorRow& RowOf(Error error) { return kErrors[static_cast<std::size_t>(error)]; }

// Indexed the same way, by the warning's value.
const WarningRow& RowOf(Warning warning) { return kWarnings[static_cast<std::size_t>(warning)]; }

const WarningRow* AllWarnings(std::size_t& count) {
    // Hands out the whole table. Count is set through the reference, and the array is static, so
    // the pointer stays valid after the call.
    count = sizeof kWarnings / sizeof kWarnings[0];
    return kWarnings;
}

const ErrorRow* AllErrors(std::size_t& count) {
    // Leaves out row 0, None, which is no error: count is one row fewer, and the pointer starts at
    // MeshUnreadable's row.
    count = kRows - 1;
    return kErrors + 1;
}

}  // namespace answers
