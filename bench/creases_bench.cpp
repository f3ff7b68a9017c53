// GetCreases on a generated grid mesh of 2000 x 2000 quads (or N x N with N
// the first argument) in blocks of 63 x 63 quads, each block a group, and a
// matching scene laid out as Maya lays it out, beside a plain memchr line
// count of the same two files and, where their programs are at hand, beside
// two well-known OBJ loaders reading the same mesh. The hard edges too: each
// block is a smoothing group of its own number (1 to 4), each vertex has its
// normal; `pellando creases --hard-edges` beside `pellando creases`, and
// `pellando hard-edges` beside GetCreases, each changing the flags the run
// before set by the other source (the block borders); then one run on a
// fresh scene, whose every flag changes. Then a mesh whose every edge is a
// crease edge, for the memory a crease edge costs.
//
// Every contender runs once a round, in turn, so that a slower stretch of a
// busy machine hits them all; each figure is the median over the rounds
// (BENCH_ROUNDS, default 3), each ratio the median of the rounds' ratios.
// On some machines (virtual ones that hand freed memory back to their host)
// a run slows the run after it when it allocates, frees or writes and syncs
// hundreds of megabytes: the order is the line count, GetCreases, the
// loaders, the synced copy. Pairwise timings of whole runs hold better there.
// The loaders are looked for in $PELLANDO_ANCHORS, else in ../shared/anchors
// beside the project's folder; without them their rows are left out.
//
// Then the way back: a scene of one mesh of 1630 x 1630 quads (about 400 MB;
// or M x M with M the second argument), its positions, edges, faces with
// UVs and creases on the blocks' borders, written as OBJ by `pellando to-obj
// --uvs`, beside the loaders reading that OBJ file; its peak memory a face.
// `creases_bench --to-obj [M]` runs that part alone.
//
// The files are made in a folder under BENCH_DIR (default /tmp): on a file
// system that clones files (XFS or btrfs with reflinks), the scene's
// replacement is a clone of the scene, written only where it changes (the
// statement on, the flag digits), and the first lines say whether it was.
//
// `creases_bench --generate DIR [N]` only writes the grid mesh (grid.obj,
// grid.mtl) and its scene (grid.ma) into DIR, for benchmarks of other builds
// (bench/wine-bench.sh), and prints one line: "quads N groups G obj_bytes B
// scene_bytes B".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "Harness.h"
#include "MayaScene.h"
#include "Subcommands.h"
#include "transfer/CreaseTransfer.h"

namespace {

constexpr int kBlock = 63;

struct Grid {
    int n;  // quads per side
    int vertex(int x, int y) const { return y * (n + 1) + x; }
    int vertices() const { return (n + 1) * (n + 1); }
    // The blocks' groups and the "g default" before them.
    int groups() const { return ((n + kBlock - 1) / kBlock) * ((n + kBlock - 1) / kBlock) + 1; }
};

void AppendInt(std::string& out, long long value) {
    char text[24];
    out.append(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%lld", value)));
}

// The OBJ as Maya exports it: positions, texture coordinates and normals,
// then per group its group and smoothing lines and its faces with texture
// and normal indices.
void GenerateObj(const std::string& path, const std::string& materialPath, const Grid& grid) {
    {
        // Loaders that read materials want the library the mesh names.
        bench::FileWriter material(materialPath);
        material.out() += "newmtl blinn1SG\nillum 4\nKd 0.50 0.50 0.50\nKa 0.00 0.00 0.00\nNi 1.00\n";
    }
    bench::FileWriter file(path);
    std::string& out = file.out();
    out += "# generated grid mesh\nmtllib grid.mtl\ng default\n";
    char line[96];
    for (int y = 0; y <= grid.n; ++y) {
        for (int x = 0; x <= grid.n; ++x) {
            out += "v ";
            AppendInt(out, x);
            out += ".25 ";
            AppendInt(out, y);
            out += ".5 0.125\n";
        }
        file.flushSome();
    }
    for (int y = 0; y <= grid.n; ++y) {
        for (int x = 0; x <= grid.n; ++x)
            out.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "vt %.6f %.6f\n",
                                                                    double(x) / grid.n, double(y) / grid.n)));
        file.flushSome();
    }
    for (int y = 0; y <= grid.n; ++y) {
        for (int x = 0; x <= grid.n; ++x) {
            unsigned tilt = static_cast<unsigned>(x * 7 + y * 13) % 1000;
            out.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "vn 0.%03u -0.%03u 0.999%03u\n",
                                                                    tilt, 999 - tilt, tilt)));
        }
        file.flushSome();
    }
    for (int by = 0; by < grid.n; by += kBlock) {
        for (int bx = 0; bx < grid.n; bx += kBlock) {
            out += "s ";
            AppendInt(out, (bx / kBlock + by / kBlock) % 4 + 1);
            out += "\ng block";
            AppendInt(out, bx / kBlock);
            out += "_";
            AppendInt(out, by / kBlock);
            out += "\nusemtl blinn1SG\n";
            for (int y = by; y < by + kBlock && y < grid.n; ++y) {
                for (int x = bx; x < bx + kBlock && x < grid.n; ++x) {
                    int corners[4] = {grid.vertex(x, y), grid.vertex(x + 1, y), grid.vertex(x + 1, y + 1),
                                      grid.vertex(x, y + 1)};
                    out += "f";
                    for (int corner : corners) {
                        out += ' ';
                        AppendInt(out, corner + 1);
                        out += '/';
                        AppendInt(out, corner + 1);
                        out += '/';
                        AppendInt(out, corner + 1);
                    }
                    out += '\n';
                }
                file.flushSome();
            }
        }
    }
}

// The scene: positions, the edge list in blocks of 166 (a third of the edges
// with the larger vertex first), the face list, the crease statements.
void GenerateScene(const std::string& path, const Grid& grid) {
    bench::FileWriter file(path);
    std::string& out = file.out();
    maya::AppendSceneStart(out, "grid.ma");
    out += "createNode transform -n \"grid\";\ncreateNode mesh -n \"gridShape\" -p \"grid\";\n";
    out += "\tsetAttr -k off \".v\";\n\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n";
    out += "\tsetAttr -s ";
    AppendInt(out, grid.vertices());
    out += " \".vt\";\n";
    for (int first = 0; first < grid.vertices(); first += 250) {
        int last = std::min(first + 250, grid.vertices()) - 1;
        out += "\tsetAttr \".vt[" + std::to_string(first) + ":" + std::to_string(last) + "]\"";
        for (int v = first; v <= last; ++v) {
            out += (v - first) % 4 == 0 ? "\n\t\t " : " ";
            AppendInt(out, v % (grid.n + 1));
            out += ".25 ";
            AppendInt(out, v / (grid.n + 1));
            out += ".5 0.125";
        }
        out += ";\n";
        file.flushSome();
    }

    std::vector<std::pair<int, int>> edges;
    for (int y = 0; y <= grid.n; ++y)
        for (int x = 0; x <= grid.n; ++x) {
            if (x < grid.n) edges.emplace_back(grid.vertex(x, y), grid.vertex(x + 1, y));
            if (y < grid.n) edges.emplace_back(grid.vertex(x, y + 1), grid.vertex(x, y));
        }
    out += "\tsetAttr -s ";
    AppendInt(out, static_cast<long long>(edges.size()));
    out += " \".ed\";\n";
    for (std::size_t first = 0; first < edges.size(); first += maya::kEdgesPerBlock) {
        std::size_t count = std::min(maya::kEdgesPerBlock, edges.size() - first);
        maya::AppendEdgeBlock(out, first, edges.data() + first, count, false);
        file.flushSome();
    }
    const long long faces = static_cast<long long>(grid.n) * grid.n;
    out += "\tsetAttr -s ";
    AppendInt(out, faces);
    out += " -ch ";
    AppendInt(out, faces * 4);
    out += " \".fc[0:";
    AppendInt(out, faces - 1);
    out += "]\" -type \"polyFaces\" ";
    for (long long f = 0; f < faces; ++f) {
        long long e = 2 * f;
        out += "\n\t\tf 4 ";
        AppendInt(out, e);
        out += ' ';
        AppendInt(out, e + 3);
        out += ' ';
        AppendInt(out, -(e + 2) - 1);
        out += ' ';
        AppendInt(out, -(e + 1) - 1);
        out += "\n\t\tmu 0 4 ";
        AppendInt(out, f);
        out += " 1 2 3";
        if (f % 1024 == 0) file.flushSome();
    }
    out += ";\n";
    out += maya::EmptyCreaseStatement();
    maya::AppendMeshEnd(out);
    maya::AppendSceneEnd(out, "grid.ma");
}

// A scene whose mesh node is a closed-loop grid of n x n quads as Maya
// writes it, for the way back: positions, edges in blocks of 166 (the
// vertical ones listed from their upper vertex), hard on the borders of
// 63 x 63 blocks and soft inside, one face list with a `mu 0` a face, and a
// crease statement of the block borders' edges.
void GenerateMeshScene(const std::string& path, int n) {
    bench::FileWriter file(path);
    std::string& out = file.out();
    const long long side = n + 1, vertices = side * side, horizontal = static_cast<long long>(n) * side;
    const auto v = [side](long long x, long long y) { return y * side + x; };
    const auto h = [n](long long x, long long y) { return y * n + x; };                          // v(x,y) to v(x+1,y)
    const auto up = [n, side](long long x, long long y) { return static_cast<long long>(n) * side + y * side + x; };
    maya::AppendSceneStart(out, "mesh.ma");
    out += "createNode transform -n \"grid\";\ncreateNode mesh -n \"gridShape\" -p \"grid\";\n";
    out += "\tsetAttr -k off \".v\";\n\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n";
    out += "\tsetAttr -s ";
    AppendInt(out, vertices);
    out += " \".uvst[0].uvsp\";\n";
    for (long long first = 0; first < vertices; first += 500) {
        const long long last = std::min(first + 500, vertices) - 1;
        out += "\tsetAttr \".uvst[0].uvsp[" + std::to_string(first) + ":" + std::to_string(last) + "]\" -type \"float2\"";
        for (long long i = first; i <= last; ++i) {
            out += (i - first) % 6 == 0 ? "\n\t\t " : " ";
            AppendInt(out, i % side);
            out += ".5 ";
            AppendInt(out, i / side);
            out += ".25";
        }
        out += ";\n";
        file.flushSome();
    }
    out += "\tsetAttr -s ";
    AppendInt(out, vertices);
    out += " \".vt\";\n";
    for (long long first = 0; first < vertices; first += 250) {
        const long long last = std::min(first + 250, vertices) - 1;
        out += "\tsetAttr \".vt[" + std::to_string(first) + ":" + std::to_string(last) + "]\"";
        for (long long i = first; i <= last; ++i) {
            out += (i - first) % 4 == 0 ? "\n\t\t " : " ";
            AppendInt(out, i % side);
            out += ".25 ";
            AppendInt(out, i / side);
            out += ".5 0.125";
        }
        out += ";\n";
        file.flushSome();
    }
    const long long edgeCount = 2 * horizontal;
    std::vector<std::pair<int, int>> block;
    std::vector<int> flags;
    const auto border = [](long long at) { return at % kBlock == 0; };
    out += "\tsetAttr -s ";
    AppendInt(out, edgeCount);
    out += " \".ed\";\n";
    for (long long first = 0; first < edgeCount; first += maya::kEdgesPerBlock) {
        block.clear();
        flags.clear();
        for (long long e = first; e < std::min<long long>(first + maya::kEdgesPerBlock, edgeCount); ++e) {
            if (e < horizontal) {
                const long long x = e % n, y = e / n;
                block.emplace_back(static_cast<int>(v(x, y)), static_cast<int>(v(x + 1, y)));
                flags.push_back(border(y) ? 0 : 1);
            } else {
                const long long x = (e - horizontal) % side, y = (e - horizontal) / side;
                block.emplace_back(static_cast<int>(v(x, y + 1)), static_cast<int>(v(x, y)));
                flags.push_back(border(x) ? 0 : 1);
            }
        }
        maya::AppendEdgeBlock(out, static_cast<std::size_t>(first), block.data(), block.size(), false, flags.data());
        file.flushSome();
    }
    const long long faces = static_cast<long long>(n) * n;
    out += "\tsetAttr -s ";
    AppendInt(out, faces);
    out += " -ch ";
    AppendInt(out, faces * 4);
    out += " \".fc[0:";
    AppendInt(out, faces - 1);
    out += "]\" -type \"polyFaces\" ";
    for (long long y = 0; y < n; ++y) {
        for (long long x = 0; x < n; ++x) {
            out += "\n\t\tf 4 ";
            AppendInt(out, h(x, y));
            out += ' ';
            AppendInt(out, -1 - up(x + 1, y));
            out += ' ';
            AppendInt(out, -1 - h(x, y + 1));
            out += ' ';
            AppendInt(out, up(x, y));
            out += "\n\t\tmu 0 4 ";
            AppendInt(out, v(x, y));
            out += ' ';
            AppendInt(out, v(x + 1, y));
            out += ' ';
            AppendInt(out, v(x + 1, y + 1));
            out += ' ';
            AppendInt(out, v(x, y + 1));
        }
        file.flushSome();
    }
    out += ";\n";
    std::vector<long long> creased;
    for (long long e = 0; e < edgeCount; ++e) {
        const bool onBorder = e < horizontal ? border(e / n) : border((e - horizontal) % side);
        if (onBorder) creased.push_back(e);
    }
    out += "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge ";
    AppendInt(out, static_cast<long long>(creased.size()));
    out += " ";
    for (long long e : creased) {
        out += "\n\t\t";
        AppendInt(out, e);
        out += " 2 ";
    }
    out += ";\n";
    maya::AppendMeshEnd(out);
    maya::AppendSceneEnd(out, "mesh.ma");
}

// A mesh where every edge is a crease edge: separate quads, each with four
// vertices of its own, in 1000 groups, and its scene. Memory grows with the
// crease edges here, and the sets they are merged into must stay fast.
void GenerateSeparateQuads(const std::string& objPath, const std::string& scenePath, int quads) {
    {
        bench::FileWriter file(objPath);
        std::string& out = file.out();
        for (int q = 0; q < quads; ++q) {
            if (q % (quads / 1000) == 0) {
                out += "g part";
                AppendInt(out, q / (quads / 1000));
                out += '\n';
            }
            out += "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf -4 -3 -2 -1\n";
            file.flushSome();
        }
    }
    bench::FileWriter file(scenePath);
    std::string& out = file.out();
    maya::AppendSceneStart(out, "quads.ma");
    out += "createNode mesh -n \"quadsShape\";\n\tsetAttr -s ";
    AppendInt(out, 4ll * quads);
    out += " \".ed\";\n";
    std::vector<std::pair<int, int>> block;
    for (long long e = 0; e < 4ll * quads; e += maya::kEdgesPerBlock) {
        block.clear();
        for (long long i = e; i < std::min<long long>(e + maya::kEdgesPerBlock, 4ll * quads); ++i) {
            int quad = static_cast<int>(i / 4), side = static_cast<int>(i % 4);
            block.emplace_back(4 * quad + side, 4 * quad + (side + 1) % 4);
        }
        maya::AppendEdgeBlock(out, static_cast<std::size_t>(e), block.data(), block.size(), false);
        file.flushSome();
    }
    out += maya::EmptyCreaseStatement();
    maya::AppendSceneEnd(out, "quads.ma");
}

// One group: a closed grid (a torus of w x h quads, no border), then `loose`
// separate quads. Read in two parts, the tail holds nearly all crease edges
// and the head a few: joined carelessly (the larger set toggled edge by edge
// into the smaller while it grows) they pile into long probe runs. The scene
// lists the torus's first few edges.
void GenerateTorusThenQuads(const std::string& objPath, const std::string& scenePath, int w, int h, int loose) {
    {
        bench::FileWriter file(objPath);
        std::string& out = file.out();
        out += "g one\n";
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                out += "v ";
                AppendInt(out, x);
                out += " ";
                AppendInt(out, y);
                out += " 0\n";
            }
            file.flushSome();
        }
        auto vertex = [w, h](int x, int y) { return (y % h) * w + (x % w) + 1; };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                out += "f ";
                AppendInt(out, vertex(x, y));
                out += ' ';
                AppendInt(out, vertex(x + 1, y));
                out += ' ';
                AppendInt(out, vertex(x + 1, y + 1));
                out += ' ';
                AppendInt(out, vertex(x, y + 1));
                out += '\n';
            }
            file.flushSome();
        }
        // Absolute references: a relative one would leave the rest of the
        // file to the head's thread.
        for (int q = 0; q < loose; ++q) {
            const int first = w * h + 4 * q + 1;
            out += "v 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\nf ";
            AppendInt(out, first);
            out += ' ';
            AppendInt(out, first + 1);
            out += ' ';
            AppendInt(out, first + 2);
            out += ' ';
            AppendInt(out, first + 3);
            out += '\n';
            if (q % 1024 == 0) file.flushSome();
        }
    }
    maya::EdgeList edges;
    for (int x = 0; x + 1 < w && x < 100; ++x) edges.emplace_back(x, x + 1);
    bench::FileWriter file(scenePath);
    file.out() += maya::Scene(edges);
}

// `pellando SUBCOMMAND ARGUMENTS` through the program's code linked in, its
// report thrown away; answers the exit status.
float Program(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // Not freopen: that would flush the parent's unwritten output twice.
    int nothing = open("/dev/null", O_WRONLY);
    if (nothing < 0 || dup2(nothing, 1) < 0) return -1;
    return static_cast<float>(cli::RunSubcommand(static_cast<int>(argv.size()), argv.data(), "pellando"));
}

// Whether a transfer on these files writes the scene over a clone of it:
// one transfer with a report, which writes another crease value.
bool SceneCloned(const std::string& obj, const std::string& scene) {
    transfer::CreaseRequest request;
    request.meshPath = obj;
    request.scenePath = scene;
    request.value = "998";
    transfer::CreaseReport report;
    transfer::TransferCreases(request, &report);
    return report.cloned;
}

// The loaders' programs, where they are at hand.
struct Loader {
    const char* name;
    std::string program;
};

std::vector<Loader> FindLoaders() {
    const char* folder = std::getenv("PELLANDO_ANCHORS");
    const std::string anchors = folder && *folder ? folder : PELLANDO_SOURCE_DIR "/../shared/anchors";
    std::vector<Loader> found;
    for (Loader loader : {Loader{"fast_obj", "fastobj_drv"}, Loader{"rapidobj", "rapidobj_drv"}}) {
        loader.program = anchors + "/" + loader.program;
        if (access(loader.program.c_str(), X_OK) == 0) found.push_back(loader);
    }
    return found;
}

struct Row {
    std::vector<double> seconds;
    std::vector<double> peaksMiB;
    double peakMiB = 0;
    void add(const bench::ChildRun& run) {
        seconds.push_back(run.seconds);
        peaksMiB.push_back(run.peakMiB);
        peakMiB = std::max(peakMiB, run.peakMiB);
    }
    double median() const { return bench::Median(seconds); }
};

// The median over the rounds of a / b.
double MedianRatio(const Row& a, const Row& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.seconds.size() && i < b.seconds.size(); ++i)
        ratios.push_back(a.seconds[i] / b.seconds[i]);
    return bench::Median(ratios);
}

void PrintRow(const char* what, std::uint64_t bytes, const Row& row) {
    std::printf("  %-34s %8.3f s %9.1f MB/s %8.1f MiB\n", what, row.median(), bytes / 1e6 / row.median(), row.peakMiB);
}

// The way back: the scene of an m x m mesh written as OBJ, beside the
// loaders reading the OBJ file it wrote. False when a run failed.
bool ToObj(const bench::TempFolder& folder, int m, int rounds, const std::vector<Loader>& loaders) {
    const std::string scene = folder.path("mesh.ma"), obj = folder.path("mesh.obj");
    GenerateMeshScene(scene, m);
    sync();
    const std::uint64_t sceneBytes = bench::FileSize(scene);
    const double faces = static_cast<double>(m) * m;
    std::printf("pellando to-obj --uvs on a scene of one mesh of %d x %d quads: scene %.1f MB; %d rounds, medians\n",
                m, m, sceneBytes / 1e6, rounds);
    bench::CountLines(scene);  // warms the page cache
    Row count, toObj;
    std::vector<Row> loaded(loaders.size());
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        count.add(bench::RunInChild([&] { return float(bench::CountLines(scene)); }));
        // Another file each round: one that holds the content already is
        // compared, not written.
        std::remove(obj.c_str());
        bench::ChildRun run = bench::RunInChild([&] { return Program({"to-obj", scene, obj, "--uvs"}); });
        if (run.result != 0) same = false;
        toObj.add(run);
        for (std::size_t i = 0; i < loaders.size(); ++i) {
            bench::ChildRun load = bench::RunProgram({loaders[i].program, obj});
            if (load.result != 0) same = false;
            loaded[i].add(load);
        }
    }
    const std::uint64_t objBytes = bench::FileSize(obj);
    PrintRow("memchr line count, the scene", sceneBytes, count);
    PrintRow("pellando to-obj --uvs (OBJ synced)", sceneBytes, toObj);
    for (std::size_t i = 0; i < loaders.size(); ++i)
        PrintRow((std::string(loaders[i].name) + " loading that OBJ").c_str(), objBytes, loaded[i]);
    std::printf("  OBJ %.1f MB; result %s; peak memory a face: %.1f bytes\n", objBytes / 1e6,
                same ? "as expected" : "WRONG", toObj.peakMiB * 1048576.0 / faces);
    for (std::size_t i = 0; i < loaders.size(); ++i)
        std::printf("  pellando to-obj / %s: %.2f (its peak memory a face: %.1f bytes)\n", loaders[i].name,
                    MedianRatio(toObj, loaded[i]), loaded[i].peakMiB * 1048576.0 / faces);
    if (!std::getenv("BENCH_KEEP")) {  // a large pair: kept only when the folder is
        std::remove(obj.c_str());
        std::remove(scene.c_str());
    }
    return same;
}

// --generate DIR [N]: the grid's files alone, on the disk when it returns.
int Generate(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: creases_bench --generate DIR [N]\n");
        return 2;
    }
    const std::string folder = argv[2];
    const Grid grid{argc > 3 ? std::atoi(argv[3]) : 2000};
    if (grid.n < 1) {
        std::fprintf(stderr, "creases_bench: N must be a positive number of quads\n");
        return 2;
    }
    const std::string obj = folder + "/grid.obj", scene = folder + "/grid.ma";
    try {
        GenerateObj(obj, folder + "/grid.mtl", grid);
        GenerateScene(scene, grid);
        sync();
        std::printf("quads %d groups %d obj_bytes %llu scene_bytes %llu\n", grid.n, grid.groups(),
                    static_cast<unsigned long long>(bench::FileSize(obj)),
                    static_cast<unsigned long long>(bench::FileSize(scene)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "creases_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--generate") return Generate(argc, argv);
    const char* roundsText = std::getenv("BENCH_ROUNDS");
    const int rounds = std::max(1, roundsText ? std::atoi(roundsText) : 3);
    const std::vector<Loader> loaders = FindLoaders();
    bench::TempFolder folder;
    constexpr int kMeshSide = 1630;  // about 400 MB of scene
    if (argc > 1 && std::string(argv[1]) == "--to-obj")
        return ToObj(folder, argc > 2 ? std::max(1, std::atoi(argv[2])) : kMeshSide, rounds, loaders) ? 0 : 1;
    const Grid grid{argc > 1 ? std::atoi(argv[1]) : 2000};
    const std::string obj = folder.path("grid.obj"), scene = folder.path("grid.ma");
    GenerateObj(obj, folder.path("grid.mtl"), grid);
    GenerateScene(scene, grid);
    // On the disk before anything is measured: writing them back later
    // would fall into the runs that sync what they write.
    sync();
    const std::uint64_t objBytes = bench::FileSize(obj);
    const std::uint64_t sceneBytes = bench::FileSize(scene);
    const std::uint64_t bytes = objBytes + sceneBytes;
    const int groups = grid.groups();
    std::printf("GetCreases on %d x %d quads in %d groups: OBJ %.1f MB, scene %.1f MB; %d rounds, medians\n", grid.n,
                grid.n, groups, objBytes / 1e6, sceneBytes / 1e6, rounds);
    const char* where = std::getenv("BENCH_DIR");
    std::printf("  in %s: the scene is %s\n", where && *where ? where : "/tmp",
                SceneCloned(obj, scene) ? "cloned, and written only where it changes"
                                        : "copied whole (its file system does not clone)");
    std::printf("  %-34s %10s %14s %12s\n", "", "time", "its files", "peak memory");

    std::uint64_t lines = bench::CountLines(obj) + bench::CountLines(scene);  // warms the page cache
    Row count, copy, creases, reported, withFlags, flagsAlone, flagsByNormals;
    std::vector<Row> loaded(loaders.size());
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        count.add(bench::RunInChild([&] { return float(bench::CountLines(obj) + bench::CountLines(scene)); }));
        bench::ChildRun run = bench::RunInChild([&] { return bench::CallExport("GetCreases", obj, 0, scene); });
        if (run.result != groups) same = false;
        creases.add(run);
        // The program's crease transfer with its report, on the scene the
        // export just wrote. Its crease value is another, so that it writes a
        // statement of another size, as the export's next round does in its
        // turn: a scene that holds the statement already is left alone, and
        // would time a comparison instead of a rewrite.
        bench::ChildRun report = bench::RunInChild([&] { return Program({"creases", obj, scene, "--value", "999"}); });
        if (report.result != 0) same = false;
        reported.add(report);
        // The flags, each run changing those the run before set by the
        // other source (the blocks' borders): by normals (untimed), then the
        // same crease transfer with the flags by smoothing groups; then
        // hard-edges alone, by normals and by smoothing groups.
        const auto hardEdges = [&](const char* from) {
            return bench::RunInChild([&] { return Program({"hard-edges", obj, scene, "--from", from}); });
        };
        if (hardEdges("normals").result != 0) same = false;
        bench::ChildRun both = bench::RunInChild([&] {
            return Program({"creases", obj, scene, "--value", "998", "--hard-edges=smoothing-groups"});
        });
        if (both.result != 0) same = false;
        withFlags.add(both);
        bench::ChildRun byNormals = hardEdges("normals");
        if (byNormals.result != 0) same = false;
        flagsByNormals.add(byNormals);
        bench::ChildRun byGroups = hardEdges("smoothing-groups");
        if (byGroups.result != 0) same = false;
        flagsAlone.add(byGroups);
        for (std::size_t i = 0; i < loaders.size(); ++i) {
            bench::ChildRun run = bench::RunProgram({loaders[i].program, obj});
            if (run.result != 0) std::printf("  %s failed: exit status %g\n", loaders[i].name, double(run.result));
            loaded[i].add(run);
        }
        // What the safe rewrite of the scene costs by itself: a copy synced
        // to disk. Last, and removed at once: writing and freeing that much
        // slows whatever writes next on some machines.
        copy.add(bench::RunInChild([&] {
            bench::CopyFile(scene, folder.path("copy.ma"), true);
            return 0.0f;
        }));
        std::remove(folder.path("copy.ma").c_str());
        // The file system frees the copy's blocks after the remove returns:
        // the next round's runs must not pay for that.
        sync();
    }

    PrintRow("memchr line count, both files", bytes, count);
    for (std::size_t i = 0; i < loaders.size(); ++i)
        PrintRow((std::string(loaders[i].name) + " loading the OBJ").c_str(), objBytes, loaded[i]);
    PrintRow("scene copied and synced", sceneBytes, copy);
    PrintRow("GetCreases (scene synced)", bytes, creases);
    PrintRow("pellando creases, with its report", bytes, reported);
    std::printf("  %llu lines; result %s (expected %d)\n", static_cast<unsigned long long>(lines),
                same ? "as expected" : "WRONG", groups);
    std::printf("  GetCreases / line count: %.2f\n", MedianRatio(creases, count));
    for (std::size_t i = 0; i < loaders.size(); ++i)
        std::printf("  GetCreases / %s: %.2f\n", loaders[i].name, MedianRatio(creases, loaded[i]));
    std::printf("  pellando creases (report) / GetCreases: %.2f\n", MedianRatio(reported, creases));
    PrintRow("pellando creases --hard-edges", bytes, withFlags);
    PrintRow("pellando hard-edges", bytes, flagsAlone);
    PrintRow("pellando hard-edges --from normals", bytes, flagsByNormals);
    std::printf("  pellando creases --hard-edges / pellando creases: %.2f\n", MedianRatio(withFlags, reported));
    std::printf("  pellando hard-edges / GetCreases: %.2f\n", MedianRatio(flagsAlone, creases));

    // The preview picture, which reads the mesh again for its positions.
    const std::string svg = folder.path("grid.svg");
    bench::ChildRun preview = bench::RunInChild([&] { return Program({"creases", obj, scene, "--preview", svg}); });
    const double transfer = creases.median();
    bench::PrintRate("pellando creases --preview", bytes, preview.seconds);
    std::printf(
        "  exit status %g; the preview adds %.2f s to GetCreases (%.2f x its time); peak memory %.1f MiB "
        "(report alone %.1f MiB); picture %.1f MB\n",
        static_cast<double>(preview.result), preview.seconds - transfer, preview.seconds / transfer, preview.peakMiB,
        reported.peakMiB, bench::FileSize(svg) / 1e6);
    same = same && preview.result == 0;

    // A fresh scene, all hard: every flag but the blocks' borders changes, about
    // the most a run writes.
    GenerateScene(scene, grid);
    sync();
    bench::CountLines(scene);  // warms the page cache
    bench::ChildRun fresh = bench::RunInChild([&] {
        return Program({"hard-edges", obj, scene, "--from", "smoothing-groups"});
    });
    same = same && fresh.result == 0;
    bench::PrintRate("pellando hard-edges, most flags change", bytes, fresh.seconds);
    std::printf("  exit status %g; %.2f x GetCreases; peak memory %.1f MiB\n", static_cast<double>(fresh.result),
                fresh.seconds / transfer, fresh.peakMiB);

    {
        const std::string torusObj = folder.path("torus.obj"), torusScene = folder.path("torus.ma");
        GenerateTorusThenQuads(torusObj, torusScene, 1000, 400, 300000);
        sync();
        std::printf("GetCreases on a closed 1000 x 400 grid, then 300,000 loose quads, one group: OBJ %.1f MB\n",
                    bench::FileSize(torusObj) / 1e6);
        bench::CountLines(torusObj);  // warms the page cache
        Row torus;
        for (int round = 0; round < rounds; ++round) {
            bench::ChildRun run =
                bench::RunInChild([&] { return bench::CallExport("GetCreases", torusObj, 0, torusScene); });
            if (run.result != 1) same = false;
            torus.add(run);
        }
        PrintRow("GetCreases (scene synced)", bench::FileSize(torusObj) + bench::FileSize(torusScene), torus);
    }

    const int quads = 1000000;
    const std::string quadsObj = folder.path("quads.obj"), quadsScene = folder.path("quads.ma");
    GenerateSeparateQuads(quadsObj, quadsScene, quads);
    sync();
    const std::uint64_t quadsBytes = bench::FileSize(quadsObj) + bench::FileSize(quadsScene);
    const long long creaseEdges = 4ll * quads;
    std::printf("GetCreases on %d separate quads in 1000 groups: every edge a crease edge, %lld of them\n", quads,
                creaseEdges);
    bench::CountLines(quadsObj);  // warms the page cache
    bench::CountLines(quadsScene);
    Row quadsCount, quadsCreases;
    bool quadsSame = true;
    for (int round = 0; round < rounds; ++round) {
        quadsCount.add(
            bench::RunInChild([&] { return float(bench::CountLines(quadsObj) + bench::CountLines(quadsScene)); }));
        bench::ChildRun run =
            bench::RunInChild([&] { return bench::CallExport("GetCreases", quadsObj, 0, quadsScene); });
        if (run.result != 1000) quadsSame = false;
        quadsCreases.add(run);
    }
    PrintRow("memchr line count, both files", quadsBytes, quadsCount);
    PrintRow("GetCreases (scene synced)", quadsBytes, quadsCreases);
    // The first run writes the statement into an empty one; the others
    // replace the statement the run before wrote, a line of every edge
    // number that is read whole.
    double again = 0;
    for (std::size_t i = 1; i < quadsCreases.peaksMiB.size(); ++i) again = std::max(again, quadsCreases.peaksMiB[i]);
    std::printf("  result %s; GetCreases / line count: %.2f\n", quadsSame ? "as expected" : "WRONG",
                MedianRatio(quadsCreases, quadsCount));
    std::printf("  peak memory a crease edge: %.1f bytes", quadsCreases.peaksMiB[0] * 1048576.0 / creaseEdges);
    if (rounds > 1)
        std::printf(" (%.1f when the scene holds the statement of a run before)", again * 1048576.0 / creaseEdges);
    std::printf("\n");
    const bool back = ToObj(folder, argc > 2 ? std::max(1, std::atoi(argv[2])) : kMeshSide, rounds, loaders);
    return same && quadsSame && back ? 0 : 1;
}
