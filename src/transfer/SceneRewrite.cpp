#include "transfer/SceneRewrite.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "files/TextReader.h"
#include "maya/CreaseStatement.h"
#include "maya/SceneFeed.h"
#include "maya/SceneScan.h"
#include "platform/Platform.h"

namespace transfer {

namespace {

using answers::Status;

constexpr std::string_view kMayaHeader = "//Maya ASCII";

// A long copy has the system start writing what it copied every so often.
constexpr std::uint64_t kWritebackStep = 16 << 20;

// The pairs of the statement being replaced that a keeping transfer writes
// again: ascending by edge number, the last pair of each number.
maya::KeptCreases KeptPairs(const maya::SceneScan& scan) {
    maya::KeptCreases kept;
    const maya::CreasePairs& pairs = scan.addressed().statement().pairs;
    for (const auto& pair : pairs.pairs()) kept.emplace_back(pair.first, pairs.values()[pair.second]);
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    maya::KeptCreases unique;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (i + 1 == kept.size() || kept[i + 1].first != kept[i].first) unique.push_back(kept[i]);
    return unique;
}

maya::KeptCreases KeptPairs(const maya::SceneScan& scan, const CreaseRequest* request) {
    const bool keep = request && request->keep && scan.place().kind == maya::StatementPlace::Kind::Replaced;
    return keep ? KeptPairs(scan) : maya::KeptCreases();
}

CreaseReport::Placement PlacementOf(const maya::StatementPlace& place) {
    switch (place.kind) {
    case maya::StatementPlace::Kind::Replaced: return CreaseReport::Placement::Replaced;
    case maya::StatementPlace::Kind::Inserted: return CreaseReport::Placement::Inserted;
    case maya::StatementPlace::Kind::None: break;
    }
    return CreaseReport::Placement::None;
}

// The addressed mesh node and its statement, as the scan found them.
void FillNode(const maya::SceneScan& scan, const maya::KeptCreases& kept, CreaseReport& report) {
    const maya::SceneNode& node = scan.addressed();
    const maya::StatementPlace place = scan.place();
    report.sceneRead = true;
    report.meshNode = node.mesh ? node.name : std::string();
    report.meshParent = node.mesh ? node.parent : std::string();
    report.node = scan.reachedTarget() ? static_cast<std::int64_t>(node.ordinal) : -1;
    report.intermediate = node.intermediate;
    report.sceneVertices = node.vertices;
    report.sceneEdges = scan.edgeCount();
    report.written = scan.creaseNumbers().size();
    report.placement = PlacementOf(place);
    report.oldEdges = place.announced;
    if (place.kind == maya::StatementPlace::Kind::Replaced) {
        const maya::CreasePairs& old = node.statement().pairs;
        report.oldPairs = old.size();
        report.oldCreased = old.creased();
        report.oldValues = old.values();
    }
    report.statementPairs = 0;
    maya::ForEachCrease(scan.creaseNumbers(), std::string_view(), kept,
                        [&report](std::int64_t, std::string_view) { ++report.statementPairs; });
    report.kept = report.statementPairs - report.written;
}

// Whether the scene holds what the rewrite writes into: for the creases, an
// edge list or a crease statement; for the flags alone, an edge list.
Status Found(const maya::SceneScan& scan, bool creases) {
    const bool found = creases ? scan.place().kind != maya::StatementPlace::Kind::None : scan.edgeCount() > 0;
    return found ? Status::Done : Status::NoEdgeList;
}

// Where a rewrite changes flags in its copy: a window of it at a time.
constexpr std::size_t kFlagWindow = 64 << 10;

// Flags written as the scene goes by are written in whole blocks of this
// size where the run allows (a clone's block written whole is not read
// first), a stretch of them at a time; a stretch ends where the next change
// is further than kFlagGap on.
constexpr std::uint64_t kFlagBlock = 4096;
constexpr std::uint64_t kFlagGap = 16 << 10;

Status SceneUnreadable(int error, CreaseReport* report) {
    if (report) report->sceneError = error;
    return Status::Failed;
}

Status SceneUnwritable(const files::FileReplacer& out, CreaseReport* report) {
    if (report) {
        report->writeFailure = out.failure();
        report->writeError = out.error();
    }
    return Status::CannotWrite;
}

}  // namespace

SceneRewrite::SceneRewrite(const char* scenePath, text::TextRules rules, bool countLines)
    : path_(scenePath), rules_(rules), countLines_(countLines), out_(rules) {}

bool SceneRewrite::reread(std::uint64_t from, std::size_t size, char* into) const {
    return platform::ReadAt(path_, from, size, into) == static_cast<std::int64_t>(size);
}

bool SceneRewrite::openOut() {
    if (!opened_) {
        opened_ = true;
        outOpened_ = out_.open(path_.c_str());
    }
    return outOpened_;
}

bool SceneRewrite::cloneScene() {
    if (opened_) return cloned_;
    opened_ = true;
    outOpened_ = out_.open(path_.c_str(), path_.c_str());
    cloned_ = outOpened_ && out_.cloned();
    return cloned_;
}

// A run of the scene into its replacement, with the line ends the rules
// write; under the Windows rules, where it went is kept for the splice.
bool SceneRewrite::copy(std::string_view run, std::uint64_t at) {
    if (rules_.windows) shift_.add(at, out_.offset(), run.size());
    put(run);
    return out_.good();
}

void SceneRewrite::put(std::string_view run) {
    if (!rules_.windows) {
        out_.write(run);
        return;
    }
    if (room_ < 2 * run.size()) {
        room_ = 2 * run.size();
        converted_.reset(new char[room_]);
    }
    out_.write(converted_.get(), text::ToWindowsLineEnds(run, converted_.get()));
}

void SceneRewrite::copyAhead(const std::function<bool()>& more) {
    if (copied_ || cloned_) return;
    copied_ = true;
    if (!openOut()) return;
    std::uint64_t writtenBack = 0;
    const files::RunsRead read = files::ReadRuns(path_.c_str(), rules_, [&](std::string_view run, std::uint64_t at) {
        if (more && !more()) return false;
        if (countLines_) lines_.add(run, at);
        if (!copy(run, at)) return false;
        if (out_.offset() - writtenBack >= kWritebackStep) {
            out_.startWriteback();
            writtenBack = out_.offset();
        }
        return true;
    });
    out_.startWriteback();
    // A copy cut short by a failed write is no read failure: out_ tells.
    copyWhole_ = !read.failed && (read.whole || !out_.good());
    lastLineEnded_ = read.lastLineEnded;
    // A copy as long as what was read holds the scene's bytes (the Windows
    // rules only ever add CRs): the commit's check for an unchanged scene
    // then starts where the rewrite changes it.
    if (read.whole && out_.good() && out_.offset() == read.bytes) out_.copiedFrom(path_.c_str());
}

Status SceneRewrite::finish(const mesh::EdgeSet& creaseEdges, const CreaseRequest* request, CreaseReport* report,
                            const FlagSource* flags) {
    const std::int64_t node = request ? request->meshNode : -1;
    // The old statement's pairs are read only for those who want them.
    maya::SceneScan scan(creaseEdges, node, report || (request && request->keep));
    if (flags) {
        flags_.reset(new maya::EdgeFlags(*flags->smoothing));
        if (report && request && request->listEdges) hardList_ = &report->hardEdges;
        flags_->listHard(hardList_);
        scan.watchFlags(flags_.get());
    }
    std::unique_ptr<EdgeListSide> side;
    if (edgeLists_.from != INT64_MAX) {
        side.reset(
            new EdgeListSide(path_, rules_, flags ? flags->smoothing : nullptr, hardList_ != nullptr, edgeLists_));
        scan.readEdgeListsWith(side.get());
    }
    const Status read = request && request->dryRun ? dryRun(scan, report) : stream(scan, report);
    // A stretch the scan did not take ends here: the scene is closed before
    // its replacement is put in place.
    scan.readEdgeListsWith(nullptr);
    side.reset();
    if (read != Status::Done) return read;
    if (flags) {
        const Status checked = checkFlags(node, *flags, report);
        if (checked != Status::Done) return checked;
    }
    if (request && request->dryRun) return probe(scan, creaseEdges, *request, report);
    return splice(scan, creaseEdges, request, report);
}

// Where the mesh's answers do not hold for the scene's edges, the edges are
// gathered from the scene, decided one by one from the mesh, and the flags
// read again with those answers.
Status SceneRewrite::checkFlags(std::int64_t node, const FlagSource& source, CreaseReport* report) {
    if (flags_->consistent()) return Status::Done;
    mesh::EdgeSet edges;
    maya::EdgeFlags gather(edges);
    const Status gathered = rescan(node, gather, report);
    if (gathered != Status::Done) return gathered;
    if (!source.exactly(std::move(edges), exact_)) return Status::Failed;
    flags_.reset(new maya::EdgeFlags(exact_));
    flags_->listHard(hardList_);
    if (report) report->edgeByEdge = true;
    return rescan(node, *flags_, report);
}

// The scene fed to a scan again for its flags alone.
Status SceneRewrite::rescan(std::int64_t node, maya::EdgeFlags& flags, CreaseReport* report) const {
    files::TextReader scene;
    if (!scene.open(path_.c_str(), rules_)) return SceneUnreadable(scene.error(), report);
    const mesh::EdgeSet none;
    maya::SceneScan scan(none, node);
    scan.watchFlags(&flags);
    const files::RunsRead read = maya::FeedScene(scene, scan);
    if (read.failed) return SceneUnreadable(read.error, report);
    scan.finish();
    return Status::Done;
}

// The scene fed to the scan; where it was not copied ahead, copied as it
// goes. Every line is written back as it was, but for its line end.
Status SceneRewrite::stream(maya::SceneScan& scan, CreaseReport* report) {
    files::TextReader scene;
    if (!scene.open(path_.c_str(), rules_)) return SceneUnreadable(scene.error(), report);
    // Where the replacement holds each run at the scene's own places (not
    // under the Windows rules), the flags that change are written into it
    // from the run just scanned, as the scene goes by: nothing is read back.
    maya::RunVisit scanned;
    if (flags_ && !rules_.windows && (!copied_ || copyWhole_)) {
        flags_->keepFresh();
        scanned = [this](std::string_view run, std::uint64_t at) {
            writeFreshFlags(run, at);
            return true;
        };
    }
    if (cloned_) {
        // The clone holds the scene's bytes: the scan reads them alone, and
        // under the Windows rules finds the first one a copy would change.
        // Where nothing but the scan wants them, a stretch of the edge list
        // read beside it is not read again.
        const bool everyByte = countLines_ || rules_.windows || scanned;
        maya::RunVisit seen;
        if (countLines_ || rules_.windows) {
            seen = [this](std::string_view run, std::uint64_t at) {
                if (countLines_) lines_.add(run, at);
                if (rules_.windows && firstLoneLf_ == UINT64_MAX) {
                    const std::size_t lf = text::FirstLoneLineFeed(run);
                    if (lf != std::string_view::npos) firstLoneLf_ = at + lf;
                }
                return true;
            };
        }
        const files::RunsRead read =
            maya::FeedScene(scene, scan, seen, scanned, everyByte ? UINT64_MAX : edgeLists_.passOverFrom);
        if (read.failed) return SceneUnreadable(read.error, report);
        textEnd_ = read.bytes;
        lastLineEnded_ = read.lastLineEnded;
    } else if (copied_) {
        if (!outOpened_) return SceneUnwritable(out_, report);
        // The copy counted the lines.
        const files::RunsRead read =
            maya::FeedScene(scene, scan, nullptr, scanned, scanned ? UINT64_MAX : edgeLists_.passOverFrom);
        if (read.failed || !copyWhole_) return SceneUnreadable(read.error, report);
        if (!lastLineEnded_) out_.newline();  // as every line written has one
    } else {
        openOut();
        const files::RunsRead read = maya::FeedScene(
            scene, scan,
            [this](std::string_view run, std::uint64_t at) {
                if (countLines_) lines_.add(run, at);
                return copy(run, at);
            },
            scanned);
        if (read.failed) return SceneUnreadable(read.error, report);
        if (!read.lastLineEnded && out_.good()) out_.newline();
    }
    if (!out_.good()) return SceneUnwritable(out_, report);
    scan.finish();
    return Status::Done;
}

// A dry run: the scan alone, counting what the copy would add.
Status SceneRewrite::dryRun(maya::SceneScan& scan, CreaseReport* report) {
    files::TextReader scene;
    if (!scene.open(path_.c_str(), rules_)) return SceneUnreadable(scene.error(), report);
    std::uint64_t grows = 0;  // the CRs the copy would give lone LFs
    const files::RunsRead read = maya::FeedScene(scene, scan, [&](std::string_view run, std::uint64_t at) {
        if (countLines_) lines_.add(run, at);
        if (rules_.windows) grows += text::LoneLineFeeds(run);
        return true;
    });
    if (read.failed) return SceneUnreadable(read.error, report);
    scan.finish();
    copySize_ = read.bytes + grows + (read.lastLineEnded ? 0 : rules_.newline().size());
    return Status::Done;
}

// What a dry run found, and a probe of what writing would meet.
Status SceneRewrite::probe(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const CreaseRequest& request,
                           CreaseReport* report) {
    const maya::StatementPlace place = scan.place();
    const maya::KeptCreases kept = KeptPairs(scan, &request);
    if (report) fillReport(scan, creaseEdges, kept, request.listEdges, *report);
    const Status found = Found(scan, request.creases);
    if (found != Status::Done) return found;
    std::uint64_t size = copySize_;
    if (request.creases) {
        size += maya::CreaseStatementSize(scan.creaseNumbers(), request.value, kept, rules_.newline());
        size -= place.to - place.from;
    } else if (!flags_ || flags_->counts().changed == 0) {
        if (report) report->upToDate = report->sizeKept = true;  // nothing would be written
        return Status::Done;
    } else if (report) {
        std::uint64_t scene = 0;
        report->sizeKept = platform::RegularFileSize(path_.c_str(), scene) && scene == size;
    }
    const files::ReplacementProbe probe = files::FileReplacer::Probe(path_.c_str(), size);
    if (report) {
        report->inPlace = probe.inPlace;
        report->writeFailure = probe.failure;
        report->writeError = probe.error;
    }
    // A copy in place finds its disk full only when the rules let it write:
    // the caller tells (CreaseReport::writeFailure).
    if (probe.failure != files::WriteFailure::None && probe.failure != files::WriteFailure::NoRoom)
        return Status::CannotWrite;
    return Status::Done;
}

// The flags that change changed in the replacement, and the new statement
// put in place of the old one (or after the edge list), once the caller's
// rules let it; then the commit.
Status SceneRewrite::splice(maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges, const CreaseRequest* request,
                            CreaseReport* report) {
    const bool creases = !request || request->creases;
    const maya::StatementPlace place = scan.place();
    const maya::KeptCreases kept = KeptPairs(scan, request);
    if (report) fillReport(scan, creaseEdges, kept, request && request->listEdges, *report);
    const Status found = Found(scan, creases);
    if (found != Status::Done) return found;
    if (report) {
        report->inPlace = out_.inPlace();
        report->cloned = cloned_;
    }
    if (request && request->proceed && report && !request->proceed(*report)) {
        report->stopped = true;
        return Status::Done;  // the replacement is abandoned: the scene stays
    }
    if (cloned_) {
        const Status completed = completeClone(report);
        if (completed != Status::Done) return completed;
    }
    if (flags_ && !writeFlags(flagsLeft())) return out_.good() ? Status::Failed : SceneUnwritable(out_, report);
    if (!creases) {
        if (!flags_ || flags_->counts().changed == 0) {
            // Nothing changes: the scene is left alone, its copy dropped.
            out_.abandon();
            if (report) report->upToDate = report->sizeKept = true;
            return Status::Done;
        }
        std::uint64_t scene = 0;
        if (report) report->sizeKept = platform::RegularFileSize(path_.c_str(), scene) && scene == out_.offset();
        if (!out_.commit()) return SceneUnwritable(out_, report);
        if (report) report->upToDate = out_.unchanged();
        return Status::Done;
    }
    const maya::AscendingNumbers& numbers = scan.creaseNumbers();
    const std::string_view value = request ? std::string_view(request->value) : maya::kDefaultCreaseValue;
    const std::uint64_t from = outputAt(place.from), to = outputAt(place.to);
    if (from == UINT64_MAX || to == UINT64_MAX) return Status::Failed;
    out_.splice(from, to, maya::CreaseStatementSize(numbers, value, kept, rules_.newline()),
                [&] { maya::WriteCreaseStatement(out_, numbers, value, kept, rules_.newline()); });
    if (!out_.commit()) return SceneUnwritable(out_, report);
    if (report) report->upToDate = out_.unchanged();
    return Status::Done;
}

// The clone holds the scene's bytes as they are; its copy would hold them
// so up to the first byte the text rules change (under the Windows rules, a
// lone LF), and then end with an LF where the last line had none. From
// there the clone is cut and written on as the copy is, so that it holds
// what the copy would; the places before it are the scene's.
Status SceneRewrite::completeClone(CreaseReport* report) {
    keptPrefix_ = std::min(firstLoneLf_, textEnd_);
    // Under the Windows rules a last line given its line end is the last run
    // of the copy, whose places lie further on (see text::LineEndShift).
    if (rules_.windows && !lastLineEnded_ && keptPrefix_ == textEnd_ && keptPrefix_ > 0) --keptPrefix_;
    if (keptPrefix_ < out_.offset()) out_.truncate(keptPrefix_);
    if (keptPrefix_ < textEnd_) {
        const files::RunsRead read = files::ReadRuns(
            path_.c_str(), rules_,
            [this](std::string_view run, std::uint64_t at) {
                shifted_ = rules_.windows;
                return copy(run, at);
            },
            keptPrefix_, textEnd_);
        if (!read.whole && out_.good()) return SceneUnreadable(read.error, report);
    }
    if (!lastLineEnded_) out_.newline();
    return out_.good() ? Status::Done : SceneUnwritable(out_, report);
}

// The flags of a run just scanned that change, written into the
// replacement from the run, with the digits turned: every place written is
// kept (see flagsLeft()).
void SceneRewrite::writeFreshFlags(std::string_view run, std::uint64_t at) {
    std::vector<std::uint64_t>& fresh = flags_->fresh();
    const std::uint64_t runEnd = at + run.size();
    std::uint64_t writtenTo = at;  // a stretch must not write over the one before with the run's old digits
    for (std::size_t i = 0; i < fresh.size() && out_.good();) {
        // A place outside the run is left to flagsLeft(), as is all of a run
        // the replacement does not hold (yet).
        if (fresh[i] < writtenTo || fresh[i] >= runEnd || runEnd > out_.offset()) {
            ++i;
            continue;
        }
        // A stretch ends between blocks, never within one.
        std::size_t j = i + 1;
        while (j < fresh.size() && fresh[j] < runEnd &&
               (fresh[j] / kFlagBlock == fresh[j - 1] / kFlagBlock ||
                (fresh[j] - fresh[i] < kFlagWindow && fresh[j] - fresh[j - 1] <= kFlagGap)))
            ++j;
        const std::uint64_t from = std::max(writtenTo, fresh[i] / kFlagBlock * kFlagBlock);
        const std::uint64_t to = std::min(runEnd, (fresh[j - 1] / kFlagBlock + 1) * kFlagBlock);
        stretch_.assign(run.data() + (from - at), run.data() + (to - at));
        for (std::size_t k = i; k < j; ++k) {
            char& flag = stretch_[fresh[k] - from];
            flag = flag == '0' ? '1' : '0';
            written_.push(static_cast<std::int64_t>(fresh[k]));
        }
        out_.overwrite(from, stretch_.data(), stretch_.size());
        writtenTo = to;
        i = j;
    }
    // Places past the run (a stretch of the list read beside the scan gives
    // them ahead) wait for theirs; the others are left to flagsLeft().
    std::size_t kept = 0;
    for (std::uint64_t place : fresh)
        if (place >= runEnd) fresh[kept++] = place;
    fresh.resize(kept);
}

// The flags still to turn in the replacement: those that change and were
// not written as the scene went by, and those written that, once the scan
// was done, do not change after all (an edge list that one later in the
// scene replaced as the addressed one, answers found edge by edge).
maya::AscendingNumbers SceneRewrite::flagsLeft() const {
    return maya::AscendingNumbers::InOneOnly(flags_->changes(), written_);
}

// Each flag that changes, a digit 0 or 1, becomes the other in the copy, a
// window of the copy at a time. A byte found to be no such digit (the copy
// is not the scene) fails the rewrite rather than change the wrong byte.
bool SceneRewrite::writeFlags(const maya::AscendingNumbers& changes) {
    if (changes.size() == 0) return true;
    text::LineEndShift::Forward forward(
        shift_, [this](std::uint64_t from, std::size_t size, char* into) { return reread(from, size, into); });
    std::vector<char> window(kFlagWindow);
    std::uint64_t windowAt = 0;
    std::size_t windowSize = 0;
    // A window starts at its first change and is written back up to its
    // last: over a clone, what is not written stays shared.
    std::size_t lastChange = 0;
    const auto writeBack = [&] { out_.overwrite(windowAt, window.data(), lastChange + 1); };
    const std::uint64_t copied = out_.offset();
    bool ok = true;
    changes.forEach([&](std::int64_t position) {
        if (!ok) return;
        const std::uint64_t at = rules_.windows ? forward.outputAt(static_cast<std::uint64_t>(position))
                                                : static_cast<std::uint64_t>(position);
        if (at >= copied) {
            ok = false;
            return;
        }
        if (windowSize == 0 || at >= windowAt + windowSize) {
            if (windowSize) writeBack();
            windowAt = at;
            windowSize = static_cast<std::size_t>(std::min<std::uint64_t>(kFlagWindow, copied - at));
            ok = out_.readBack(windowAt, window.data(), windowSize);
            if (!ok) return;
        }
        lastChange = static_cast<std::size_t>(at - windowAt);
        char& flag = window[lastChange];
        ok = flag == '0' || flag == '1';
        flag = flag == '0' ? '1' : '0';
    });
    if (ok && windowSize) writeBack();
    return ok && out_.good();
}

std::uint64_t SceneRewrite::outputAt(std::uint64_t p) const {
    // A clone that was not written on from some place holds the scene as
    // its copy would.
    if (!rules_.windows || (cloned_ && !shifted_)) return p;
    return shift_.outputAt(
        p, [this](std::uint64_t from, std::size_t size, char* into) { return reread(from, size, into); });
}

// What the scan found, for a report; the lines of the statement's place
// from the line ends counted as the scene went by.
void SceneRewrite::fillReport(const maya::SceneScan& scan, const mesh::EdgeSet& creaseEdges,
                              const maya::KeptCreases& kept, bool listEdges, CreaseReport& report) const {
    const maya::StatementPlace place = scan.place();
    FillNode(scan, kept, report);
    report.edgeListInTwoParts = scan.tookPart();
    if (flags_) report.flags = flags_->counts();
    const files::LineIndex::Reread reread = [this](std::uint64_t from, std::size_t size, char* into) {
        return this->reread(from, size, into);
    };
    if (countLines_ && place.kind != maya::StatementPlace::Kind::None) {
        // `to` is just past the LF of the place's last line.
        report.firstLine =
            lines_.lineAt(place.kind == maya::StatementPlace::Kind::Replaced ? place.from : place.to - 1, reread);
        report.lastLine = lines_.lineAt(place.to - 1, reread);
    }
    // The scene's header tells a scene without an edge list from a file
    // that is no scene at all.
    char header[kMayaHeader.size()];
    report.mayaHeader = reread(0, sizeof header, header) && std::string_view(header, sizeof header) == kMayaHeader;
    if (listEdges)
        creaseEdges.forEach(
            [&](mesh::Edge e) { (scan.listed(e) ? report.writtenEdges : report.droppedEdges).push_back(e); });
}

}  // namespace transfer
