// A plain second reading of the hard-edge rule, to check the library's
// fast reader against: the mesh's faces kept whole, every edge's faces in an
// ordered map, normals compared by their numbers; and the flags of a scene's
// edge list read back with a string stream.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct ReferenceFace {
    std::string smoothing;  // the value of the "s" line in force ("" before any)
    std::vector<std::int32_t> vertices, normals;  // zero-based; a normal -1 where the corner names none
};

struct ReferenceMesh {
    std::vector<ReferenceFace> faces;
    std::vector<std::vector<double>> normals;  // each "vn" line's numbers
};

// Reads the mesh's "s", "vn" and "f" lines (LF line ends; a CR before an LF
// is dropped).
inline ReferenceMesh ReadReferenceMesh(const std::string& obj) {
    ReferenceMesh mesh;
    std::string smoothing;
    std::int64_t vertices = 0;
    std::istringstream lines(obj);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "v") {
            ++vertices;
        } else if (keyword == "vn") {
            std::vector<double> xyz(3, 0.0);
            words >> xyz[0] >> xyz[1] >> xyz[2];
            mesh.normals.push_back(xyz);
        } else if (keyword == "s") {
            std::string value;
            words >> value;
            smoothing = value;
        } else if (keyword == "f") {
            ReferenceFace face;
            face.smoothing = smoothing;
            std::string corner;
            while (words >> corner) {
                const std::int32_t v = std::stoi(corner.substr(0, corner.find('/')));
                face.vertices.push_back(v < 0 ? static_cast<std::int32_t>(vertices + v) : v - 1);
                std::int32_t n = -1;
                const std::size_t first = corner.find('/');
                const std::size_t second = first == std::string::npos ? first : corner.find('/', first + 1);
                if (second != std::string::npos && second + 1 < corner.size()) {
                    const std::int32_t number = std::stoi(corner.substr(second + 1));
                    n = number < 0 ? static_cast<std::int32_t>(mesh.normals.size()) + number : number - 1;
                }
                face.normals.push_back(n);
            }
            mesh.faces.push_back(face);
        }
    }
    return mesh;
}

inline bool ReferenceSmoothingOff(const std::string& value) {
    if (value.empty() || value == "off") return true;
    for (char c : value)
        if (c != '0') return false;
    return true;
}

inline bool ReferenceSameNormal(const ReferenceMesh& mesh, std::int32_t a, std::int32_t b) {
    if (a == b) return true;
    if (a < 0 || b < 0 || a >= static_cast<std::int32_t>(mesh.normals.size()) ||
        b >= static_cast<std::int32_t>(mesh.normals.size()))
        return false;
    const auto unit = [&mesh](std::int32_t i, int k) {
        const std::vector<double>& n = mesh.normals[i];
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return length > 0 ? n[k] / length : 0.0;
    };
    for (int k = 0; k < 3; ++k)
        if (std::fabs(unit(a, k) - unit(b, k)) > 1e-4) return false;
    return true;
}

inline std::string ReferenceSmoothingKey(const std::string& value) {
    if (ReferenceSmoothingOff(value)) return "";
    if (value.find_first_not_of("0123456789") != std::string::npos) return value;
    return value.substr(value.find_first_not_of('0'));
}

// The flag the rule gives each edge: 0 hard, 1 soft, or the scene's own
// where the edge has not two faces.
class ReferenceFlags {
public:
    ReferenceFlags(const ReferenceMesh& mesh, bool byNormals) : mesh_(mesh), byNormals_(byNormals) {
        for (const ReferenceFace& face : mesh.faces) {
            const std::size_t n = face.vertices.size();
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = (i + 1) % n;
                std::int32_t from = face.vertices[i], to = face.vertices[j];
                std::int32_t atFrom = face.normals[i], atTo = face.normals[j];
                if (from == to) continue;
                if (from > to) {
                    std::swap(from, to);
                    std::swap(atFrom, atTo);
                }
                uses_[{from, to}].push_back({&face, atFrom, atTo});
            }
        }
    }

    // How many faces use the edge.
    std::size_t faces(std::int32_t a, std::int32_t b) const {
        auto found = uses_.find(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
        return found == uses_.end() ? 0 : found->second.size();
    }

    int flag(std::int32_t a, std::int32_t b, int old) const {
        auto found = uses_.find(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
        if (found == uses_.end() || found->second.size() != 2) return old;
        const Use& first = found->second[0];
        const Use& second = found->second[1];
        if (!byNormals_) {
            const std::string s = ReferenceSmoothingKey(first.face->smoothing);
            const std::string t = ReferenceSmoothingKey(second.face->smoothing);
            return !s.empty() && s == t ? 1 : 0;
        }
        if (first.atLow < 0 || first.atHigh < 0 || second.atLow < 0 || second.atHigh < 0) return 0;
        return ReferenceSameNormal(mesh_, first.atLow, second.atLow) &&
                       ReferenceSameNormal(mesh_, first.atHigh, second.atHigh)
                   ? 1
                   : 0;
    }

private:
    struct Use {
        const ReferenceFace* face;
        std::int32_t atLow, atHigh;  // the normals of its corners at the edge's lower and higher vertex
    };
    const ReferenceMesh& mesh_;
    bool byNormals_;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Use>> uses_;
};

// The (vertex, vertex, flag) triples of every ".ed[" statement of the scene's
// node named `node` ("" for the whole scene), in order.
struct ReferenceTriple {
    std::int32_t a, b, flag;
};

inline std::vector<ReferenceTriple> ReadReferenceTriples(const std::string& scene, const std::string& node = "") {
    std::vector<ReferenceTriple> triples;
    std::istringstream lines(scene);
    std::string line, numbers;
    bool inNode = node.empty(), inBlock = false;
    const auto flush = [&] {
        std::istringstream in(numbers);
        std::int32_t a, b, flag;
        while (in >> a >> b >> flag) triples.push_back({a, b, flag});
        numbers.clear();
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("createNode ", 0) == 0) inNode = node.empty() || line.find("-n \"" + node + "\"") != line.npos;
        if (inBlock) {
            numbers += " " + line;
        } else if (inNode && line.find(".ed[") != line.npos) {
            inBlock = true;
            numbers = line.substr(line.find('"', line.find(".ed[")) + 1);
        }
        if (inBlock && line.find(';') != line.npos) {
            numbers = numbers.substr(0, numbers.find(';'));
            inBlock = false;
            flush();
        }
    }
    return triples;
}
