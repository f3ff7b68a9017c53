// The XFS file systems that tests/faultfs.sh mounts beside the fault file
// systems, for the tests of cloning: "clones" (made with reflinks: files are
// cloned there), "full" (the same, for tests that fill it up), "plain"
// (made without reflinks: every clone is refused) and "plainfull" (the
// same, for tests that fill it up). The build tells the test
// programs their folder, PELLANDO_FAULT_DIR (under wine as wine names it).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace mounts {

// The folder of the XFS file system `name`; "" with the reason in `why`
// where it is not mounted.
inline std::string Xfs(const std::string& name, std::string& why) {
#ifdef PELLANDO_FAULT_DIR
    const std::string root = std::string(PELLANDO_FAULT_DIR) + "/xfs";
    std::ifstream unavailable(root + "/unavailable");
    if (unavailable) {
        why.assign(std::istreambuf_iterator<char>(unavailable), std::istreambuf_iterator<char>());
        while (!why.empty() && why.back() == '\n') why.pop_back();
        why = "no XFS file system: " + why;
        return std::string();
    }
    std::error_code error;
    if (!std::filesystem::is_directory(root + "/" + name, error)) {
        why = "no XFS file system in " + root + " (ctest's fixture faultfs_setup mounts them)";
        return std::string();
    }
    return root + "/" + name;
#else
    (void)name;
    why = "this test program was built without PELLANDO_FAULT_DIR";
    return std::string();
#endif
}

}  // namespace mounts
