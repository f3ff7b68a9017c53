// A scene file fed to a SceneScan: the one way every reader of scenes (the
// crease transfer, its dry run, the mesh listing) gives a scan its lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "files/TextReader.h"
#include "maya/SceneScan.h"

namespace maya {

// Feeds the scene that `scene` reads (open, from its first byte) to `scan`
// in runs of whole lines, each at its byte position in the file. `seen`,
// when given, is shown each run first and answers whether to go on;
// `scanned`, when given, is shown it once the scan has read it. The scan's
// places are positions in the file (a last line without LF counted as if it
// had one). For a caller that wants no byte but the scan's, the lines of a
// stretch the scan took from beside it are not read at all where it is
// `passOverFrom` bytes long or more (they are shown to neither visitor).
using RunVisit = std::function<bool(std::string_view run, std::uint64_t at)>;
files::RunsRead FeedScene(files::TextReader& scene, SceneScan& scan, const RunVisit& seen = nullptr,
                          const RunVisit& scanned = nullptr, std::uint64_t passOverFrom = UINT64_MAX);

}  // namespace maya
