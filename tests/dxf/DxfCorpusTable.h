// What each drawing of the shared corpus holds, from its own entity lists.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "DxfReader.h"

namespace dxftest {

using dxf::Kind;

struct CorpusCase {
    const char* file;
    std::map<Kind, int> modelSpace;  // entities by kind after block expansion
    int paperSpace;
    int skipped;  // entities not imported where they appear, as placed
};

// Counts follow each file's own ENTITIES and BLOCKS lists: for instance wuson
// and cross hold a single polyface mesh inside a block placed by one INSERT,
// gh109_1 keeps its 3D faces in blocks that only proxy entities use. The
// model-space counts of curves, texts, multilines and hatches agree with
// ezdxf's walk of the same files.
inline const CorpusCase kCorpus[] = {
    {"assimp__PinkEggFromLW.dxf", {{Kind::Face, 288}}, 0, 0},
    {"assimp__issue_2229.dxf", {{Kind::PolyFaceMesh, 4}}, 0, 1},
    {"assimp__lineTest.dxf", {{Kind::Face, 2}, {Kind::Line, 1}}, 0, 0},
    {"assimp__rifle.dxf", {{Kind::Face, 572}}, 0, 0},
    {"assimp__wuson.dxf", {{Kind::PolyFaceMesh, 1}}, 0, 0},
    {"avnerus__cross.dxf", {{Kind::PolyFaceMesh, 1}}, 0, 0},
    {"avnerus__test.dxf", {{Kind::Polyline, 376}}, 0, 0},
    {"ezdxf__3_us_main.dxf", {{Kind::Line, 10052}, {Kind::Text, 1}}, 0, 0},
    {"ezdxf__3dface.dxf",
     {{Kind::Face, 44}, {Kind::Polyline, 5}, {Kind::Text, 6}, {Kind::MText, 16}},
     0,
     0},
    {"ezdxf__POLI-ALL210_12.dxf", {{Kind::Face, 1}, {Kind::Polyline, 30}}, 0, 0},
    {"ezdxf__torus_r2000.dxf", {{Kind::Acis, 1}}, 0, 0},
    {"ezdxf__uncommon.dxf",
     {{Kind::Solid, 1},
      {Kind::Point, 6},
      {Kind::Line, 19},
      {Kind::Polyline, 7},
      {Kind::PolyFaceMesh, 2},
      {Kind::Circle, 1},
      {Kind::Arc, 1},
      {Kind::Spline, 1},
      {Kind::Ray, 3},
      {Kind::Xline, 2},
      {Kind::MText, 19},
      {Kind::Acis, 1}},
     0,
     23},
    {"ezdxf__usa.dxf", {{Kind::Polyline, 59}}, 0, 0},
    {"gdsestimating__api-cw750-details.dxf",
     {{Kind::Line, 654},
      {Kind::Polyline, 296},
      {Kind::Circle, 58},
      {Kind::Arc, 61},
      {Kind::Text, 57},
      {Kind::MText, 29},
      {Kind::Hatch, 73},
      {Kind::Acis, 3}},
     53,
     469},
    {"libredwg__example_2000.dxf",
     {{Kind::Face, 2},
      {Kind::Solid, 1},
      {Kind::Point, 97},
      {Kind::Line, 16},
      {Kind::Polyline, 11},
      {Kind::Polyline3d, 1},
      {Kind::PolyFaceMesh, 1},
      {Kind::Circle, 8},
      {Kind::Arc, 2},
      {Kind::Ellipse, 1},
      {Kind::Spline, 2},
      {Kind::Ray, 1},
      {Kind::Xline, 1},
      {Kind::Text, 2},
      {Kind::MText, 1},
      {Kind::Mline, 1},
      {Kind::Hatch, 1},
      {Kind::Acis, 3}},
     0,
     23},
    {"libredwg__example_r12.dxf",
     {{Kind::Face, 2},
      {Kind::Solid, 4},
      {Kind::Point, 97},
      {Kind::Line, 1402},
      {Kind::Polyline, 12},
      {Kind::Polyline3d, 4},
      {Kind::PolyFaceMesh, 1},
      {Kind::Circle, 8},
      {Kind::Arc, 4},
      {Kind::Text, 15}},
     0,
     16},
    {"libredwg__gh109_1.dxf",
     {{Kind::Line, 5}, {Kind::Text, 1}, {Kind::MText, 3}, {Kind::Hatch, 1}},
     0,
     41},
    {"libredwg__r2.6_entities.dxf",
     {{Kind::Face, 1},
      {Kind::Solid, 1},
      {Kind::Point, 1},
      {Kind::Line, 3},
      {Kind::Polyline, 1},
      {Kind::Circle, 1},
      {Kind::Arc, 1},
      {Kind::Text, 1}},
     0,
     6},
    {"trimesh__1002_tray_bottom.dxf",
     {{Kind::Line, 12}, {Kind::Circle, 22}, {Kind::Arc, 12}},
     0,
     0},
};

inline int Total(const std::map<Kind, int>& kinds) {
    int n = 0;
    for (const auto& kv : kinds)
        n += kv.second;
    return n;
}

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.file; }

}  // namespace dxftest
