#include "maya/SceneFeed.h"

namespace maya {

files::RunsRead FeedScene(files::TextReader& scene, SceneScan& scan, const RunVisit& seen, const RunVisit& scanned,
                          std::uint64_t passOverFrom) {
    files::RunsRead read;
    std::uint64_t at = 0;
    std::string_view run;
    while (scene.nextLines(run)) {
        read.lastLineEnded = run.back() == '\n';
        if (seen && !seen(run, at)) return read;
        scan.addLines(run, at);
        if (scanned && !scanned(run, at)) return read;
        at += run.size();
        // The reading goes on two bytes before the stretch's end, so that
        // the run read there still shows whether the scene's last line has
        // its LF (a stretch to the end counts one that has none).
        const std::uint64_t to = scan.skipTo();
        if (to > at + 2 && to - at >= passOverFrom && scene.skip(to - 2 - at)) at = to - 2;
    }
    read.bytes = at;
    read.failed = scene.failed();
    read.whole = !read.failed;
    read.error = scene.error();
    return read;
}

}  // namespace maya
