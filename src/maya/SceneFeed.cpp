#include "maya/SceneFeed.h"

namespace maya {

files::RunsRead FeedScene(files::TextReader& scene, SceneScan& scan, const RunVisit& seen, const RunVisit& scanned) {
    return files::ReadRuns(scene, [&](std::string_view run, std::uint64_t at) {
        if (seen && !seen(run, at)) return false;
        scan.addLines(run, at);
        return !scanned || scanned(run, at);
    });
}

}  // namespace maya
