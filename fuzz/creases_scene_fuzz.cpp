// Fuzzes the scene side of GetCreases: any bytes as the Maya scene (its first
// bytes also pick how the transfer is scheduled: copied ahead or not), with a
// fixed mesh of two groups. The scene must keep every line outside its crease
// statement, a failure must leave it untouched, and a second run must change
// nothing more.
#include <string>
#include <vector>

#include "CreasesCheck.h"
#include "FuzzSupport.h"
#include "pellando.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string scene(reinterpret_cast<const char*>(data), size);
    const std::string objPath = fuzz::Path("mesh.obj"), scenePath = fuzz::Path("scene.ma");
    // Two triangles of a quad in two groups: the border and the diagonal.
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng a\nf 1 2 3\ng b\nf 1 3 4\n";
    fuzz::Write(objPath, obj);
    fuzz::Write(scenePath, scene);

    const text::TextRules rules = fuzz::RulesFrom(data, size);
    float result = fuzz::Transfer(objPath, scenePath, 'g', fuzz::ScheduleFrom(data, size, obj.size()), rules);

    fuzz::Check(result == 2 || result == PELLANDO_NO_EDGE_LIST ||
                    (result == PELLANDO_FAILED && !ReferenceLines(scene, rules.windows)),
                "an unexpected result");
    const std::string after = fuzz::Read(scenePath);
    fuzz::CheckScene(result, 2, scene, scenePath, objPath, 'g', rules);
    fuzz::CheckSameAsOnePass(result, scene, after, scenePath, objPath, 'g', rules);
    fuzz::Check(fuzz::Names() == std::vector<std::string>{"mesh.obj", "scene.ma"}, "a stray file in the folder");
    return 0;
}
