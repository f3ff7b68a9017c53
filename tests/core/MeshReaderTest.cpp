// A mesh node read back from Maya ASCII text: positions with tweaks, the
// edge list with its flags, face loops of signed edge numbers (wrapped,
// reversed, with holes and UVs of several sets), UV set 0, creases; and the
// errors that name the line.
#include "maya/MeshReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kHead[] =
    "//Maya ASCII 2024 scene\n"
    "requires maya \"2024\";\n"
    "createNode transform -n \"pCube1\";\n"
    "\trename -uid \"2F1C8A40\";\n"
    "createNode mesh -n \"pCubeShape1\" -p \"pCube1\";\n";
constexpr std::uint64_t kCubeNode = 2;

// Maya's cube: positions and UVs wrapped, faces of four edges with reversed
// ones, a `mu 0` a face; two creases and one crease of value 0.
const char kCubeBody[] =
    "\tsetAttr -k off \".v\";\n"
    "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n"
    "\tsetAttr -s 14 \".uvst[0].uvsp[0:13]\" -type \"float2\" 0.375 0 0.625 0 0.375\n"
    "\t\t 0.25 0.625 0.25 0.375 0.5 0.625 0.5 0.375 0.75 0.625 0.75 0.375 1 0.625 1 0.875\n"
    "\t\t 0 0.875 0.25 0.125 0 0.125 0.25;\n"
    "\tsetAttr -s 8 \".vt[0:7]\"  -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5\n"
    "\t\t -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;\n"
    "\tsetAttr -s 12 \".ed[0:11]\"  0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0\n"
    "\t\t 4 6 0 5 7 0 6 0 1 7 1 1;\n"
    "\tsetAttr -s 6 -ch 24 \".fc[0:5]\" -type \"polyFaces\" \n"
    "\t\tf 4 0 5 -2 -5\n"
    "\t\tmu 0 4 0 1 3 2\n"
    "\t\tf 4 1 7 -3 -7\n"
    "\t\tmu 0 4 2 3 5 4\n"
    "\t\tf 4 2 9 -4 -9\n"
    "\t\tmu 0 4 4 5 7 6\n"
    "\t\tf 4 3 11 -1 -11\n"
    "\t\tmu 0 4 6 7 9 8\n"
    "\t\tf 4 -12 -10 -8 -6\n"
    "\t\tmu 0 4 1 10 11 3\n"
    "\t\tf 4 10 4 6 8\n"
    "\t\tmu 0 4 12 0 2 13;\n"
    "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 3 \n"
    "\t\t0 1.9 \n"
    "\t\t5 0 \n"
    "\t\t7 5 ;\n"
    "\tsetAttr \".cvd\" -type \"dataPolyComponent\" Index_Data Vertex 0 ;\n";
const char kTail[] =
    "createNode lightLinker -s -n \"lightLinker1\";\n"
    "\tsetAttr -s 2 \".lnk\";\n"
    "select -ne :time1;\n"
    "\tsetAttr \".o\" 1;\n"
    "// End of cube.ma\n";

std::string Cube() { return std::string(kHead) + kCubeBody + kTail; }

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Reads `scene` into `reader`, all at once or a line at a time.
void Read(maya::MeshReader& reader, const std::string& scene, bool byLine = false) {
    if (!byLine) {
        reader.addLines(scene);
    } else {
        std::size_t at = 0;
        while (at < scene.size()) {
            std::size_t lf = scene.find('\n', at);
            if (lf == std::string::npos) lf = scene.size();
            reader.addLine(std::string_view(scene).substr(at, lf - at));
            at = lf + 1;
        }
    }
    reader.finish();
}

std::vector<std::int32_t> Corners(const maya::MeshGeometry& m, std::uint64_t face) {
    std::vector<std::int32_t> vertices;
    for (std::uint64_t c = m.faceStart[face]; c < m.faceStart[face + 1]; ++c)
        vertices.push_back(m.startOf(m.cornerEdges[c]));
    return vertices;
}

TEST(MeshReader, ReadsMayasCubeAsWrappedWithLfOrCrLfWholeOrByLine) {
    for (bool crlf : {false, true}) {
        for (bool byLine : {false, true}) {
            SCOPED_TRACE(std::string(crlf ? "CR LF" : "LF") + (byLine ? ", by line" : ", whole"));
            maya::MeshReader reader(kCubeNode, "pCubeShape1", "pCube1");
            Read(reader, crlf ? WithCrLf(Cube()) : Cube(), byLine);
            ASSERT_FALSE(reader.failed()) << reader.problem() << " at line " << reader.problemLine();
            const maya::MeshGeometry& m = reader.geometry();
            EXPECT_EQ(m.vertices(), 8u);
            EXPECT_EQ(m.positions.at(0), "-0.5 -0.5 0.5");
            EXPECT_EQ(m.positions.at(4), "-0.5 0.5 -0.5");  // the first of a continuation line
            EXPECT_EQ(m.edges(), 12u);
            EXPECT_EQ(m.edgeFlags[0], 0);
            EXPECT_EQ(m.edgeFlags[11], 1);
            ASSERT_EQ(m.faceCount(), 6u);
            // f 4 0 5 -2 -5: 0->1, 1->3, edge 1 reversed 3->2, edge 4 reversed 2->0.
            EXPECT_EQ(Corners(m, 0), (std::vector<std::int32_t>{0, 1, 3, 2}));
            EXPECT_EQ(Corners(m, 4), (std::vector<std::int32_t>{1, 7, 5, 3}));
            ASSERT_EQ(m.cornerUvs.size(), 24u);
            EXPECT_EQ(m.cornerUvs[20], 12);
            EXPECT_EQ(m.uvs.size(), 14u);
            EXPECT_EQ(m.uvs.at(2), "0.375 0.25");  // wrapped between u and v
            EXPECT_EQ(m.creased, (std::vector<std::int32_t>{0, 7}));
            EXPECT_EQ(m.creaseValues, (std::vector<std::string>{"1.9", "5"}));
            EXPECT_EQ(m.holes, 0u);
            EXPECT_EQ(reader.historySource(), "");
        }
    }
}

// Maya 2011 wraps without the blank and cuts records between lines; one
// record may also share a line with the next.
TEST(MeshReader, ReadsRecordsCutBetweenLines) {
    std::string body = kCubeBody;
    const std::string from = "\t\tf 4 0 5 -2 -5\n\t\tmu 0 4 0 1 3 2\n";
    body.replace(body.find(from), from.size(), "\t\tf 4 0 5 \n\t\t-2 -5 mu 0\n\t\t4 0 1 \n\t\t3 2\n");
    maya::MeshReader reader(kCubeNode, "pCubeShape1", "pCube1");
    Read(reader, kHead + body + kTail);
    ASSERT_FALSE(reader.failed()) << reader.problem();
    EXPECT_EQ(Corners(reader.geometry(), 0), (std::vector<std::int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(reader.geometry().cornerUvs[3], 2);
}

// Tweaks in a block and one at a time, before the positions as Maya often
// writes them; the faces before the edges.
TEST(MeshReader, ReadsTweaksAndAttributesInAnyOrder) {
    const std::string scene = std::string(kHead) +
                              "\tsetAttr -s 2 \".pt[2:3]\" -type \"float3\"  0 0.25 0 0 0 -1;\n"
                              "\tsetAttr \".pt[0]\" -type \"float3\" 1 2 3 ;\n"
                              "\tsetAttr -s 1 -ch 4 \".fc[0]\" -type \"polyFaces\" \n"
                              "\t\tf 4 0 1 2 3;\n"
                              "\tsetAttr -s 4 \".vt[0:3]\"  0 0 0 1 0 0 1 1 0 0 1 0;\n"
                              "\tsetAttr -s 4 \".ed[0:3]\"  0 1 0 1 2 1 2 3 1 3 0 0;\n" +
                              kTail;
    maya::MeshReader reader(kCubeNode, "pCubeShape1", "pCube1");
    Read(reader, scene);
    ASSERT_FALSE(reader.failed()) << reader.problem();
    const maya::MeshGeometry& m = reader.geometry();
    EXPECT_EQ(m.tweakCount, 3u);
    ASSERT_EQ(m.tweaked.size(), 4u);
    EXPECT_EQ(m.tweaked[1], 0);
    EXPECT_EQ(m.tweaks[0 * 3 + 2], 3.0f);
    EXPECT_EQ(m.tweaks[2 * 3 + 1], 0.25f);
    EXPECT_EQ(m.tweaks[3 * 3 + 2], -1.0f);
    EXPECT_EQ(Corners(m, 0), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(m.creased.empty());
}

// A face with two holes: the holes are counted, not kept as corners, and
// the UVs a hole's `mu` gives are not the face's. A second UV set's `mu 1`
// and colours are passed over.
TEST(MeshReader, CountsHolesAndKeepsUvSetZeroOnly) {
    const std::string scene = std::string(kHead) +
                              "\tsetAttr -s 8 \".vt[0:7]\"  0 0 0 3 0 0 3 3 0 0 3 0 1 1 0 2 1 0 2 2 0 1 2 0;\n"
                              "\tsetAttr -s 3 \".uvst[0].uvsp[0:2]\" -type \"float2\" 0 0 1 0 1 1;\n"
                              "\tsetAttr -s 2 \".uvst[1].uvsp[0:1]\" -type \"float2\" 5 5 6 6;\n"
                              "\tsetAttr -s 8 \".ed[0:7]\"  0 1 0 1 2 0 2 3 0 3 0 0 4 5 1 5 6 1 6 7 1 7 4 1;\n"
                              "\tsetAttr -s 1 -ch 8 \".fc[0]\" -type \"polyFaces\" \n"
                              "\t\tf 4 0 1 2 3\n"
                              "\t\tmu 0 4 0 1 2 0\n"
                              "\t\tmu 1 4 0 1 1 0\n"
                              "\t\tmc 0 4 0 1 2 3\n"
                              "\t\th 4 -8 -7 -6 -5\n"
                              "\t\tmu 0 4 2 2 2 2\n"
                              "\t\th 2 4 -5\n"
                              "\t\tfc 4 0 1 2 3;\n" +
                              kTail;
    maya::MeshReader reader(kCubeNode, "pCubeShape1", "pCube1");
    Read(reader, scene);
    ASSERT_FALSE(reader.failed()) << reader.problem();
    const maya::MeshGeometry& m = reader.geometry();
    EXPECT_EQ(m.faceCount(), 1u);
    EXPECT_EQ(m.cornerEdges.size(), 4u);
    EXPECT_EQ(m.cornerUvs, (std::vector<std::int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(m.holes, 2u);
    EXPECT_EQ(m.facesWithHoles, 1u);
    EXPECT_EQ(m.uvs.size(), 3u);
}

// Several meshes: only the addressed node's statements are read, and a
// mesh whose geometry comes from history names its source.
TEST(MeshReader, ReadsTheAddressedMeshAndFindsItsHistory) {
    const std::string scene = std::string(kHead) + kCubeBody +
                              "createNode transform -n \"pCube2\";\n"
                              "createNode mesh -n \"pCubeShape2\" -p \"pCube2\";\n"
                              "\tsetAttr -k off \".v\";\n"
                              "\tsetAttr \".cd\" -type \"dataPolyComponent\" Index_Data Edge 0 ;\n"
                              "createNode polyCube -n \"polyCube1\";\n"
                              "\tsetAttr \".cuv\" 4;\n" +
                              kTail +
                              "connectAttr \"polyCube1.out\" \"|pCube2|pCubeShape2.i\";\n"
                              "connectAttr \"polyCube1.out\" \"pCubeShape1.uvp\";\n";
    maya::MeshReader second(4, "pCubeShape2", "pCube2");
    Read(second, scene);
    ASSERT_FALSE(second.failed()) << second.problem();
    EXPECT_TRUE(second.reached());
    EXPECT_EQ(second.nodeLine(), 34u);
    EXPECT_FALSE(second.hasFaceList());
    EXPECT_EQ(second.geometry().faceCount(), 0u);
    EXPECT_EQ(second.historySource(), "polyCube1");
    EXPECT_EQ(second.historyConnection(), "connectAttr \"polyCube1.out\" \"|pCube2|pCubeShape2.i\"");

    maya::MeshReader first(kCubeNode, "pCubeShape1", "pCube1");
    Read(first, scene);
    ASSERT_FALSE(first.failed()) << first.problem();
    EXPECT_EQ(first.geometry().faceCount(), 6u);
    EXPECT_EQ(first.historySource(), "");  // its .uvp is no geometry
}

struct Broken {
    const char* name;
    std::string from, to;  // kCubeBody's text replaced
    std::uint64_t line;    // of the problem; 0 for the node as a whole
    const char* words;     // in the problem
};

TEST(MeshReader, NamesTheLineOfWhatIsBroken) {
    const std::vector<Broken> cases = {
        {"face that does not close", "f 4 2 9 -4 -9", "f 4 2 9 -4 -10", 20, "face 2 does not close"},
        {"edge given again after the faces", "\tsetAttr \".cvd\"", "\tsetAttr \".ed[9]\" 5 6 0;\n\tsetAttr \".cvd\"", 0,
         "face 2 does not close"},
        {"edge past the list", "f 4 2 9 -4 -9", "f 4 2 9 -4 -19", 0, "names edge 18, past the 12 edges"},
        {"record cut short by the end", "mu 0 4 12 0 2 13;", "mu 0 4 12 0 2;", 27, "cut short"},
        {"block with a face too few", "-s 6 -ch 24 \".fc[0:5]\"", "-s 7 -ch 24 \".fc[0:6]\"", 27, "holds 6 faces"},
        {"positions one short", "0.5 -0.5 -0.5;", "0.5 -0.5;", 12, "holds 7 items and part of one"},
        {"no number in the edges", "4 6 0 5 7 0", "4 6 0 5 x 0", 14, "\"x\""},
        {"statement cut short", "7 5 ;", "7 5 ", 32, "cut short"},
        {"crease pairs fewer than announced", "Edge 3", "Edge 4", 31, "3 whole pairs where it announces 4"},
        {"edge flag not 0 or 1", "6 0 1 7 1 1;", "6 0 1 7 1 2;", 14, "edge 11"},
        {"unknown record", "\t\tf 4 3 11", "\t\tg 4 3 11", 22, "no record"},
        {"UVs for another corner count", "mu 0 4 1 10 11 3", "mu 0 3 1 10 11", 25, "3 UVs for a face of 4"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = kCubeBody;
        const std::size_t at = body.find(c.from);
        ASSERT_NE(at, std::string::npos);
        body.replace(at, c.from.size(), c.to);
        maya::MeshReader reader(kCubeNode, "pCubeShape1", "pCube1");
        Read(reader, kHead + body + kTail);
        ASSERT_TRUE(reader.failed());
        EXPECT_EQ(reader.problemLine(), c.line);
        EXPECT_NE(reader.problem().find(c.words), std::string::npos) << reader.problem();
    }
}

// Face list records as Maya writes them, each on a line of its own with its
// numbers one blank apart, are read whole at once; records spaced otherwise
// a word at a time. Both readings give the same faces and UVs, and for a
// broken record the same problem at the same line.
TEST(MeshReader, RecordsReadWholeOrWordByWordAgree) {
    // Two blanks between the numbers of every face list record.
    const auto spaced = [](const std::string& scene) {
        std::string out;
        std::size_t at = 0;
        while (at < scene.size()) {
            std::size_t lf = scene.find('\n', at);
            if (lf == std::string::npos) lf = scene.size() - 1;
            std::string line = scene.substr(at, lf + 1 - at);
            const std::size_t text = line.find_first_not_of('\t');
            if (text != std::string::npos && (line.compare(text, 2, "f ") == 0 || line.compare(text, 3, "mu ") == 0 ||
                                              line.compare(text, 2, "h ") == 0)) {
                for (std::size_t i = line.size(); i-- > text;)
                    if (line[i] == ' ') line.insert(i, " ");
            }
            out += line;
            at = lf + 1;
        }
        return out;
    };
    struct Change {
        const char* name;
        std::string from, to;
    };
    const std::vector<Change> changes = {
        {"Maya's cube", "", ""},
        {"a hole with its own UVs", "\t\tmu 0 4 0 1 3 2\n", "\t\tmu 0 4 0 1 3 2\n\t\th 3 4 6 -12\n\t\tmu 0 3 0 1 3\n"},
        {"UVs of set 1 and a second set 0", "\t\tmu 0 4 2 3 5 4\n",
         "\t\tmu 1 3 7 8 9\n\t\tmu 0 4 2 3 5 4\n\t\tmu 0 4 5 4 3 2\n"},
        {"a number of ten digits", "f 4 0 5 -2 -5", "f 4 0 5 -2 -0000000005"},
        {"two records on one line", "f 4 1 7 -3 -7\n\t\tmu", "f 4 1 7 -3 -7 mu"},
        {"a face that does not close", "f 4 2 9 -4 -9", "f 4 2 9 -4 -10"},
        {"a face of no corners", "f 4 1 7 -3 -7\n\t\tmu 0 4 2 3 5 4\n", "f 0\n"},
        {"UVs for another corner count", "mu 0 4 1 10 11 3", "mu 0 3 1 10 11"},
        {"a negative UV", "mu 0 4 0 1 3 2", "mu 0 4 0 -1 3 2"},
        {"UVs before any face", "\t\tf 4 0 5 -2 -5\n\t\tmu 0 4 0 1 3 2\n", "\t\tmu 0 4 0 1 3 2\n\t\tf 4 0 5 -2 -5\n"},
        {"a face too many for its block", "-s 6 -ch 24 \".fc[0:5]\"", "-s 5 -ch 24 \".fc[0:4]\""},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        std::string body = kCubeBody;
        if (!c.from.empty()) {
            const std::size_t at = body.find(c.from);
            ASSERT_NE(at, std::string::npos);
            body.replace(at, c.from.size(), c.to);
        }
        const std::string scene = kHead + body + kTail;
        maya::MeshReader whole(kCubeNode, "pCubeShape1", "pCube1"), byWord(kCubeNode, "pCubeShape1", "pCube1");
        Read(whole, scene);
        Read(byWord, spaced(scene));
        ASSERT_NE(spaced(scene), scene);
        EXPECT_EQ(whole.failed(), byWord.failed());
        EXPECT_EQ(whole.problem(), byWord.problem());
        EXPECT_EQ(whole.problemLine(), byWord.problemLine());
        const maya::MeshGeometry &a = whole.geometry(), &b = byWord.geometry();
        EXPECT_EQ(a.faceStart, b.faceStart);
        EXPECT_EQ(a.cornerEdges, b.cornerEdges);
        EXPECT_EQ(a.cornerUvs, b.cornerUvs);
        EXPECT_EQ(a.holeEdges, b.holeEdges);
        if (c.from.empty()) {
            EXPECT_FALSE(whole.failed()) << whole.problem();
            EXPECT_EQ(a.faceCount(), 6u);
        }
    }
}

// Positions and UVs are kept as their text, one number a text for where it
// lies and how long it is: in any order, replaced, and longer than that
// number's length field holds (16 MiB).
TEST(TextTable, KeepsTextsInAnyOrderReplacedAndLong) {
    maya::TextTable table;
    const auto put = [&table](std::size_t index, std::initializer_list<std::string> pieces) {
        table.start(index);
        for (const std::string& piece : pieces) table.append(piece);
    };
    put(0, {"0.5", " ", "-1"});
    put(3, {"7 8 9"});
    put(1, {});
    const std::string big(9 << 20, '5');  // in two pieces, a text of more than 16 MiB
    put(2, {big, " ", big});
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table.at(0), "0.5 -1");
    EXPECT_TRUE(table.has(1));
    EXPECT_EQ(table.at(1), "");
    EXPECT_TRUE(table.at(2) == big + " " + big) << table.at(2).size() << " bytes";
    EXPECT_EQ(table.at(3), "7 8 9");
    EXPECT_FALSE(table.has(4));
    table.resize(6);
    EXPECT_FALSE(table.has(5));
    EXPECT_EQ(table.at(5), "");
    put(2, {"1 2"});
    put(0, {"3"});
    EXPECT_EQ(table.at(2), "1 2");
    EXPECT_EQ(table.at(0), "3");
    EXPECT_EQ(table.at(3), "7 8 9");
}

// Cut at every line: a scene that ends early is never read as whole when
// the mesh's statements are cut.
TEST(MeshReader, ASceneCutShortFailsOrLacksWhatFollows) {
    const std::string scene = Cube();
    std::size_t at = 0;
    while ((at = scene.find('\n', at)) != std::string::npos) {
        ++at;
        maya::MeshReader reader(kCubeNode, "pCubeShape1", "pCube1");
        Read(reader, scene.substr(0, at - 1));  // the cut line without its LF
        if (!reader.failed() && reader.geometry().faceCount() == 6) {
            EXPECT_GE(at, scene.find("\tsetAttr \".cd\""));
        }
    }
}

}  // namespace
