#include "maya/SceneFeed.h"

namespace maya {

files::RunsRead FeedScene(files::TextReader& scene, SceneScan& scan,
                          const std::function<bool(std::string_view run, std::uint64_t at)>& seen) {
    return files::ReadRuns(scene, [&](std::string_view run, std::uint64_t at) {
        if (seen && !seen(run, at)) return false;
        scan.addLines(run, at);
        return true;
    });
}

}  // namespace maya
