// Fuzzes the hard-edge rewrite: any bytes as the Maya scene, with a fixed
// mesh of smoothing groups and normals; or (bit 6 of the first byte, which a
// scene's "//" lacks and a mesh's "v", "g", "s", "f" have) as the
// OBJ mesh, with a fixed scene. The first bytes also pick the schedule, the
// text rules and the source (bit 0: normals). Whatever the files hold: a
// failure leaves the scene untouched; a rewrite changes flag digits (0 and
// 1 into each other) and nothing else of any line; it writes what one pass
// writes; a dry run counts what the rewrite changed; a second run changes
// nothing; no file is left behind.
#include <string>
#include <vector>

#include "CreasesCheck.h"
#include "FuzzSupport.h"
#include "MayaScene.h"

namespace {

// A cube in two smoothing groups and one without, its normals per face on
// two sides and shared on the rest, some references relative.
const char kMesh[] =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\nv 1 0 1\nv 0 1 1\nv 1 1 1\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 1 0\n"
    "s 1\nf 1//1 3//1 4//1 2//1\nf 5//2 6//2 8//2 7//2\n"
    "s 2\nf 1//3 2//3 6//3 5//3\nf 3//3 7//3 8//3 4//3\n"
    "s off\nf -8//3 -4 -2 -6\nf 2 4 8 6\n";

std::string FixedScene() {
    const maya::EdgeList edges = {{0, 1}, {2, 0}, {3, 2}, {1, 3}, {4, 5}, {6, 4},
                                  {7, 6}, {5, 7}, {0, 4}, {5, 1}, {2, 6}, {7, 3}};
    std::string out;
    maya::AppendSceneStart(out, "scene.ma");
    maya::AppendMeshStart(out, "cube");
    const std::vector<int> flags = {0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0};
    maya::AppendEdgeList(out, edges, &flags);
    maya::AppendFaceList(out);
    out += maya::EmptyCreaseStatement();
    maya::AppendMeshEnd(out);
    maya::AppendSceneEnd(out, "scene.ma");
    return out;
}

struct Run {
    answers::Status status;
    transfer::CreaseReport report;
};

Run HardEdges(const std::string& objPath, const std::string& scenePath, transfer::HardEdges source,
              const transfer::CreaseSchedule& schedule, text::TextRules rules, bool dryRun) {
    transfer::CreaseRequest request;
    request.meshPath = objPath;
    request.scenePath = scenePath;
    request.rules = rules;
    request.creases = false;
    request.hardEdges = source;
    request.dryRun = dryRun;
    Run run{answers::Status::Failed, {}};
    try {
        run.status = transfer::TransferCreases(request, &run.report, schedule).status;
    } catch (...) {
        fuzz::Check(false, "the transfer threw");
    }
    return run;
}

// The lines of `after` are those of `before` but for flag digits turned
// into each other; answers how many.
std::int64_t FlippedDigits(const std::string& before, const std::string& after, text::TextRules rules) {
    const auto old = ReferenceLines(before, rules.windows), now = ReferenceLines(after, rules.windows);
    fuzz::Check(old.has_value() && now.has_value() && old->size() == now->size(), "the scene's lines changed");
    std::int64_t flipped = 0;
    for (std::size_t i = 0; i < old->size(); ++i) {
        const std::string &a = (*old)[i], &b = (*now)[i];
        fuzz::Check(a.size() == b.size(), "a line changed its length");
        for (std::size_t j = 0; j < a.size(); ++j) {
            if (a[j] == b[j]) continue;
            fuzz::Check((a[j] == '0' && b[j] == '1') || (a[j] == '1' && b[j] == '0'), "a byte other than a flag changed");
            ++flipped;
        }
    }
    return flipped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool meshFuzzed = size > 0 && (data[0] & 64);
    const std::string obj = meshFuzzed ? input : std::string(kMesh);
    const std::string scene = meshFuzzed ? FixedScene() : input;
    const std::string objPath = fuzz::Path("mesh.obj"), scenePath = fuzz::Path("scene.ma");
    fuzz::Write(objPath, obj);
    fuzz::Write(scenePath, scene);
    const text::TextRules rules = fuzz::RulesFrom(data, size);
    const transfer::HardEdges source =
        size > 0 && (data[0] & 1) ? transfer::HardEdges::Normals : transfer::HardEdges::SmoothingGroups;
    const transfer::CreaseSchedule schedule = fuzz::ScheduleFrom(data, size, obj.size());

    const Run dry = HardEdges(objPath, scenePath, source, schedule, rules, true);
    fuzz::Check(fuzz::Read(scenePath) == scene, "a dry run changed the scene");
    const Run run = HardEdges(objPath, scenePath, source, schedule, rules, false);
    const std::string after = fuzz::Read(scenePath);
    fuzz::Check(run.status == dry.status, "a dry run answered otherwise");
    fuzz::Check(fuzz::Names() == std::vector<std::string>{"mesh.obj", "scene.ma"}, "a stray file in the folder");
    if (run.status != answers::Status::Done) {
        fuzz::Check(after == scene, "a failure changed the scene");
        return 0;
    }
    const maya::FlagCounts& counts = run.report.flags;
    fuzz::Check(dry.report.flags.changed == counts.changed, "a dry run counted other changes");
    if (counts.changed == 0) {
        fuzz::Check(after == scene, "a run without changes wrote the scene");
        return 0;
    }
    fuzz::Check(FlippedDigits(scene, after, rules) == counts.changed, "the digits changed are not those counted");
    fuzz::Check(counts.hardAfter + counts.softAfter + counts.otherFlags == counts.edges, "the flags do not add up");

    fuzz::Write(scenePath, scene);
    HardEdges(objPath, scenePath, source, fuzz::OnePass(), rules, false);
    fuzz::Check(fuzz::Read(scenePath) == after, "one pass wrote another scene");
    const Run again = HardEdges(objPath, scenePath, source, schedule, rules, false);
    fuzz::Check(again.status == answers::Status::Done && again.report.flags.changed == 0,
                "a second run found more to change");
    fuzz::Check(fuzz::Read(scenePath) == after, "a second run changed the scene");
    return 0;
}
