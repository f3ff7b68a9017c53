/*
 * Turns the tool layer's options and outcomes into the flat C report structs. Every text and array
 * is copied into a per-report Store, so the struct holds only pointers into it. Each Make function
 * builds its report through a Making, which owns the holder and the store until release hands both
 * to the caller as one pointer to the report; if any copy throws first, both are freed. The Store
 * pointer sits beside the report inside a standard-layout Holder, so Free can cast the report
 * pointer back to its Holder and delete the store and the holder together. Count turns an absent
 * number into -1, and the optional overloads of Store turn an absent text into null.
 */
#include "toolapi/ApiReports.h"

#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "tools/CreaseFields.h"
#include "tools/Phrases.h"

namespace toolapi {

namespace {

// What a report's pointers point to. Deques: a new element moves none of
// the earlier ones.
class Store {
public:
    // Returns the buffer of the stored copy. It lives as long as the Store, so the report may
    // point at it.
    const char* text(std::string text) {
        texts_.push_back(std::move(text));
        return texts_.back().c_str();
    }
    // A name from a file, made valid text.
    const char* name(const std::string& bytes) { return text(tools::ValidText(bytes)); }
    // The optional overloads give null for an absent value, so the C side can tell absent text
    // from empty text.
    const char* text(const std::optional<std::string>& text) { return text ? this->text(*text) : nullptr; }
    const char* name(const std::optional<std::string>& bytes) { return bytes ? name(*bytes) : nullptr; }

    // Builds one pointer per element, each made valid text, and keeps the array itself in the
    // store. The caller pairs the returned pointer with the element count, as the Make functions
    // do.
    const char* const* names(const std::vector<std::string>& bytes) {
        std::vector<const char*> list;
        for (const std::string& one : bytes) list.push_back(name(one));
        textLists_.push_back(std::move(list));
        return textLists_.back().data();
    }

    // Each warning's code and text are both copied into the store, so the C warnings hold no
    // pointer into the outcome.
    const PellandoWarning* warnings(const std::vector<tools::Warning>& given) {
        std::vector<PellandoWarning> list;
        for (const tools::Warning& warning : given)
            list.push_back({text(std::string(warning.code())), text(warning.text)});
        warningLists_.push_back(std::move(list));
        return warningLists_.back().data();
    }

    // m{} zeroes every field before the copies, so any field of PellandoSceneMesh not set here
    // reads as zero. The mesh and parent names pass through name, and the crease values become a
    // stored array of names.
    const PellandoSceneMesh* meshes(const std::vector<maya::SceneMesh>& given) {
        std::vector<PellandoSceneMesh> list;
        for (const maya::SceneMesh& mesh : given) {
            PellandoSceneMesh m{};
            m.name = name(mesh.name);
            m.parent = name(mesh.parent);
            m.line = mesh.line;
            m.vertices = mesh.vertices;
            m.edges = mesh.edges;
            m.creased = mesh.creased;
            m.crease_values = names(mesh.creaseValues);
            m.crease_value_count = mesh.creaseValues.size();
            m.intermediate = mesh.intermediate;
            m.addressed = mesh.addressed;
            list.push_back(m);
        }
        meshLists_.push_back(std::move(list));
        return meshLists_.back().data();
    }

    // The flags of a report's fields.
    const PellandoEdgeFlags* flags(const tools::CreaseFields& f) {
        // Returns a pointer to a stored copy. MakeCreaseReport keeps that pointer, while
        // MakeHardEdgeReport copies the struct out of it.
        PellandoEdgeFlags flags{};
        flags.source = text(f.hardEdgesFrom);
        flags.source_asked = text(f.hardEdgesAsked);
        flags.mesh_smoothing_groups = f.meshSmoothingGroups;
        flags.mesh_normals = f.meshNormals;
        // Used when the fields carry no flag counts: each count reads -1 and the two trailing
        // fields read false, matching what Count gives for absent numbers.
        const tools::FlagFields none{-1, -1, -1, -1, -1, -1, -1, -1, -1, false, false};
        const tools::FlagFields& counts = f.flags ? *f.flags : none;
        flags.hard_before = counts.hardBefore;
        flags.soft_before = counts.softBefore;
        flags.hard_after = counts.hardAfter;
        flags.soft_after = counts.softAfter;
        flags.other_flags = counts.otherFlags;
        flags.changed = counts.changed;
        flags.border = counts.border;
        flags.non_manifold = counts.nonManifold;
        flags.unmatched = counts.unmatched;
        flags.edge_by_edge = counts.edgeByEdge;
        flags.size_kept = counts.sizeKept;
        flags_.push_back(flags);
        return &flags_.back();
    }

private:
    std::deque<std::string> texts_;
    std::deque<PellandoEdgeFlags> flags_;
    std::deque<std::vector<const char*>> textLists_;
    std::deque<std::vector<PellandoWarning>> warningLists_;
    std::deque<std::vector<PellandoSceneMesh>> meshLists_;
};

// The C struct first: a pointer to it is a pointer to the holder, which
// must therefore be standard-layout.
template <class Report>
struct Holder {
    Report report;
    // Null until Making::release sets it; deleting a holder through FreeHolder deletes this store
    // too.
    Store* store;
};

// A report being made: everything is given back if making it fails.
template <class Report>
class Making {
public:
    // Checked at compile time because the reinterpret_cast in FreeHolder is only defined for a
    // standard-layout holder whose first member is the report.
    static_assert(std::is_standard_layout<Holder<Report>>::value, "a report's holder is found from the report");
    // holder_ is built before store_, so if allocating the Store throws, holder_ is already owned
    // and gets deleted during unwinding. The holder is value-initialized, so the report starts
    // zeroed and store starts null.
    Making() : holder_(new Holder<Report>()), store_(new Store) {}
    Report& report() { return holder_->report; }
    Store& store() { return *store_; }
    // Call this once, after every field is filled. The store moves into the holder first, then the
    // caller takes the holder, and from then on only FreeHolder gives them back. Neither step can
    // throw, so nothing leaks between them.
    Report* release() {
        holder_->store = store_.release();
        return &holder_.release()->report;
    }

private:
    std::unique_ptr<Holder<Report>> holder_;
    std::unique_ptr<Store> store_;
};

// Takes a report made by release for the same Report type; null does nothing.
template <class Report>
void FreeHolder(Report* report) noexcept {
    if (!report) return;
    Holder<Report>* holder = reinterpret_cast<Holder<Report>*>(report);
    // The store is deleted first, while holder->store can still be read.
    delete holder->store;
    delete holder;
}

// An absent count becomes -1. For example, an unknown vertex count reaches C as -1, while a known
// 0 stays 0.
std::int64_t Count(const std::optional<std::int64_t>& n) { return n ? *n : -1; }

// Fills the fields that the rewrite reports share, so Report needs members with these names. error
// and message are set only when the verdict failed and are null when it succeeded.
template <class Report>
void Verdict(Report& report, Store& store, int result, const tools::RewriteVerdict& verdict) {
    report.result = result;
    report.ok = verdict.ok;
    report.error = verdict.ok ? nullptr : store.text(std::string(verdict.error()));
    report.message = verdict.ok ? nullptr : store.text(verdict.message);
    report.written = verdict.written;
    report.warnings = store.warnings(verdict.warnings);
    report.warning_count = verdict.warnings.size();
    report.up_to_date = verdict.upToDate;
    report.system_error = verdict.systemError;
}

}  // namespace

// f merges options and outcome into one set of fields, which the report copies field by field.
// Paths come through text and names from files through name. The order of the stores does not
// matter, since each copy lands in its own stored element.
PellandoCreaseReport* MakeCreaseReport(int result, const tools::CreaseOptions& options,
                                       const tools::CreaseOutcome& outcome) {
    Making<PellandoCreaseReport> making;
    PellandoCreaseReport& r = making.report();
    Store& store = making.store();
    const tools::CreaseFields f = tools::FieldsOf(options, outcome);
    r.result = result;
    r.ok = f.ok;
    r.error = store.text(f.error);
    r.message = store.text(f.message);
    r.transferred = outcome.transferred;
    // An absent export result reads 0 here, not -1 as for the counts.
    r.export_result = f.result ? *f.result : 0;
    r.meaning = store.text(f.meaning);
    // The paths are copied from options, so the report does not depend on options after this
    // returns.
    r.mesh = store.text(options.meshPath);
    r.scene = store.text(options.scenePath);
    r.grouping = store.text(f.grouping);
    r.groups = Count(f.groups);
    r.mesh_vertices = Count(f.meshVertices);
    r.crease_edges = Count(f.creaseEdges);
    r.scene_read = f.sceneRead;
    r.scene_mesh_node = store.name(f.sceneMeshNode);
    r.scene_mesh_parent = store.name(f.sceneMeshParent);
    r.scene_mesh_intermediate = f.sceneMeshIntermediate;
    r.scene_vertices = Count(f.sceneVertices);
    r.scene_edges = Count(f.sceneEdges);
    r.written = Count(f.written);
    r.dropped = Count(f.dropped);
    r.statement = store.text(f.statement);
    r.first_line = Count(f.firstLine);
    r.last_line = Count(f.lastLine);
    r.old_edges = Count(f.oldEdges);
    r.old_pairs = Count(f.oldPairs);
    r.old_creased = Count(f.oldCreased);
    r.old_values = store.names(f.oldValues);
    r.old_value_count = f.oldValues.size();
    r.kept = Count(f.kept);
    r.statement_pairs = Count(f.statementPairs);
    r.mesh_name = store.name(f.meshName);
    r.value = store.name(f.value);
    r.keep = f.keep;
    r.dry_run = f.dryRun;
    r.strict = f.strict;
    r.force = f.force;
    r.scene_changed = f.sceneChanged;
    r.in_place = f.inPlace;
    r.warnings = store.warnings(outcome.warnings);
    r.warning_count = outcome.warnings.size();
    r.candidates = store.meshes(outcome.candidates);
    r.candidate_count = outcome.candidates.size();
    r.up_to_date = f.upToDate;
    r.system_error = f.systemError;
    r.mesh_faces = Count(f.meshFaces);
    // hard_edges stays null unless a hard-edge source was asked for. When it is set but f.flags is
    // absent, its counts read -1.
    r.hard_edges = f.hardEdgesAsked ? store.flags(f) : nullptr;
    r.scene_cloned = f.sceneCloned;
    return making.release();
}

// Takes the same source fields as the crease report, without the crease counts; here the flags are
// embedded by value and always filled.
PellandoHardEdgeReport* MakeHardEdgeReport(int result, const tools::CreaseOptions& options,
                                           const tools::CreaseOutcome& outcome) {
    Making<PellandoHardEdgeReport> making;
    PellandoHardEdgeReport& r = making.report();
    Store& store = making.store();
    const tools::CreaseFields f = tools::FieldsOf(options, outcome);
    r.result = result;
    r.ok = f.ok;
    r.error = store.text(f.error);
    r.message = store.text(f.message);
    r.transferred = outcome.transferred;
    r.meaning = store.text(f.meaning);
    r.mesh = store.text(options.meshPath);
    r.scene = store.text(options.scenePath);
    r.mesh_vertices = Count(f.meshVertices);
    r.mesh_faces = Count(f.meshFaces);
    r.scene_read = f.sceneRead;
    r.scene_mesh_node = store.name(f.sceneMeshNode);
    r.scene_mesh_parent = store.name(f.sceneMeshParent);
    r.scene_mesh_intermediate = f.sceneMeshIntermediate;
    r.scene_vertices = Count(f.sceneVertices);
    // Without flag counts, the scene edge count is withheld as -1 even when f.sceneEdges holds a
    // number.
    r.scene_edges = f.flags ? Count(f.sceneEdges) : -1;
    // Copies the struct out of the store; its texts still point into the store, which the report
    // owns.
    r.flags = *store.flags(f);
    r.mesh_name = store.name(f.meshName);
    r.dry_run = f.dryRun;
    r.strict = f.strict;
    r.force = f.force;
    r.scene_changed = f.sceneChanged;
    r.in_place = f.inPlace;
    r.up_to_date = f.upToDate;
    r.system_error = f.systemError;
    r.warnings = store.warnings(outcome.warnings);
    r.warning_count = outcome.warnings.size();
    r.candidates = store.meshes(outcome.candidates);
    r.candidate_count = outcome.candidates.size();
    r.scene_cloned = f.sceneCloned;
    return making.release();
}

PellandoObjReport* MakeObjReport(int result, const tools::ObjOptions& options, const tools::ObjOutcome& outcome) {
    Making<PellandoObjReport> making;
    PellandoObjReport& r = making.report();
    Store& store = making.store();
    const transfer::ObjReport& o = outcome.report;
    // Counts are reported only for a mesh that was read and has at least one face. With meshRead
    // true but faces 0, read is false and every count below reads -1.
    const bool read = o.meshRead && o.faces > 0;
    const auto count = [read](std::uint64_t n) { return read ? static_cast<std::int64_t>(n) : -1; };
    r.result = result;
    r.ok = outcome.ok;
    r.error = outcome.ok ? nullptr : store.text(std::string(outcome.error()));
    r.message = outcome.ok ? nullptr : store.text(outcome.message);
    r.scene = store.text(options.scenePath);
    r.output = store.text(options.objPath);
    // The chosen mesh's name, parent and line appear only when a mesh was chosen; otherwise they
    // are null, null and -1.
    r.mesh = outcome.meshChosen ? store.name(outcome.chosen.name) : nullptr;
    r.mesh_parent = outcome.meshChosen ? store.name(outcome.chosen.parent) : nullptr;
    r.mesh_line = outcome.meshChosen ? static_cast<std::int64_t>(outcome.chosen.line) : -1;
    // An empty history source is given as null rather than as empty text.
    r.history_source = o.historySource.empty() ? nullptr : store.name(o.historySource);
    r.mesh_name = options.meshNamed ? store.name(options.meshName) : nullptr;
    r.groups = options.groups;
    r.smoothing = options.smoothing;
    r.uvs = options.uvs;
    r.dry_run = options.dryRun;
    r.force = options.force;
    r.written = outcome.written;
    r.up_to_date = outcome.upToDate;
    r.in_place = o.inPlace;
    r.vertices = count(o.vertices);
    r.faces = count(o.faces);
    r.edges = count(o.edges);
    r.tweaked_vertices = count(o.tweaked);
    r.uv_count = count(o.uvs);
    r.faces_without_uvs = count(o.facesWithoutUvs);
    r.creased_edges = count(o.creasedEdges);
    // When nothing was read, the crease values become an empty stored array with count 0.
    r.crease_values = store.names(read ? o.creaseValues : std::vector<std::string>());
    r.crease_value_count = read ? o.creaseValues.size() : 0;
    r.regions = count(o.regions);
    r.creases_not_carried = count(o.creasesNotCarried);
    r.border_edges = count(o.borderEdges);
    r.hard_edges = count(o.hardEdges);
    r.smoothing_groups = count(o.smoothingGroups);
    r.faces_smoothing_off = count(o.facesSmoothingOff);
    r.hard_edges_not_carried = count(o.hardEdgesNotCarried);
    r.holes = count(o.holes);
    r.faces_with_holes = count(o.facesWithHoles);
    r.bytes = count(o.bytes);
    r.system_error = outcome.systemError;
    r.warnings = store.warnings(outcome.warnings);
    r.warning_count = outcome.warnings.size();
    r.candidates = store.meshes(outcome.candidates);
    r.candidate_count = outcome.candidates.size();
    return making.release();
}

PellandoMeshList* MakeMeshList(const tools::MeshListing& listing) {
    Making<PellandoMeshList> making;
    PellandoMeshList& list = making.report();
    // The listing succeeded only if its failure is Error::None, and only then are error and
    // message null. The meshes are copied either way, so a failed listing still carries whatever
    // meshes it holds.
    const bool ok = listing.failure == answers::Error::None;
    list.result = answers::ResultOf(listing.failure);
    list.error = ok ? nullptr : making.store().text(std::string(answers::CodeOf(listing.failure)));
    list.message = ok ? nullptr : making.store().text(listing.message);
    list.meshes = making.store().meshes(listing.meshes);
    list.count = listing.meshes.size();
    list.system_error = listing.systemError;
    return making.release();
}

PellandoSmoothReport* MakeSmoothReport(const tools::SmoothOutcome& outcome) {
    Making<PellandoSmoothReport> making;
    PellandoSmoothReport& r = making.report();
    // outcome passes as the RewriteVerdict it converts to, and its code becomes the result.
    Verdict(r, making.store(), outcome.code, outcome);
    // For smoothing, in_place comes from the errors member of the counts.
    r.in_place = outcome.counts.errors.inPlace;
    r.groups_made = outcome.counts.groupsMade;
    r.groups_commented = outcome.counts.groupsCommented;
    r.lines_dropped = outcome.counts.linesDropped;
    r.references_cut = outcome.counts.referencesCut;
    r.lines_kept = outcome.counts.linesKept;
    return making.release();
}

PellandoSwapReport* MakeSwapReport(const tools::SwapOutcome& outcome) {
    Making<PellandoSwapReport> making;
    PellandoSwapReport& r = making.report();
    Verdict(r, making.store(), outcome.code, outcome);
    // For swapping, in_place comes from the target member of the counts.
    r.in_place = outcome.counts.target.inPlace;
    r.source_vertices = outcome.counts.sourceVertices;
    r.target_vertices = outcome.counts.targetVertices;
    r.lines_kept = outcome.counts.linesKept;
    r.comments_dropped = outcome.counts.commentsDropped;
    return making.release();
}

// There is one overload per C report type, so the cast in FreeHolder always uses the holder type
// that the report was made with.
void Free(PellandoCreaseReport* report) noexcept { FreeHolder(report); }
void Free(PellandoHardEdgeReport* report) noexcept { FreeHolder(report); }
void Free(PellandoObjReport* report) noexcept { FreeHolder(report); }
void Free(PellandoMeshList* list) noexcept { FreeHolder(list); }
void Free(PellandoSmoothReport* report) noexcept { FreeHolder(report); }
void Free(PellandoSwapReport* report) noexcept { FreeHolder(report); }

}  // namespace toolapi
