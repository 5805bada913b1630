// The host's ASCII DXF reader: file text to an in-memory drawing, no database.
// Import reads the whole file into a DxfDrawing first and adds nothing to the
// database unless every group of the file was understood.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dxf {

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

// Colour as the file states it. A true colour (420) wins over the index.
struct Color {
  enum : int { kByBlock = 0, kByLayer = 256 };
  int aci = kByLayer;
  bool hasRgb = false;
  std::uint32_t rgb = 0;  // 0xRRGGBB
};

struct Layer {
  std::wstring name;
  int line = 0;  // line of the record's LAYER
  int aci = 7;  // always 1..255; a negative 62 in the file means off
  bool hasRgb = false;
  std::uint32_t rgb = 0;
  bool off = false;
  bool frozen = false;
  bool locked = false;
  std::wstring linetype;
};

enum class Kind {
  Face,          // 3DFACE
  Solid,         // SOLID (2D solid), corners converted to WCS
  Point,         // POINT
  Line,          // LINE and the obsolete 3DLINE
  Polyline,      // LWPOLYLINE and 2D POLYLINE: OCS points, elevation, normal
  Polyline3d,    // POLYLINE flag 8
  PolyFaceMesh,  // POLYLINE flag 64
  PolygonMesh,   // POLYLINE flag 16
  Insert,        // INSERT, only inside DxfDrawing before expansion
};

struct Entity {
  Kind kind = Kind::Point;
  int line = 0;  // line of the entity's name after its "0" group
  std::wstring layer = L"0";
  std::wstring linetype;  // empty: ByLayer
  Color color;
  bool paperSpace = false;
  Vec3 normal{0.0, 0.0, 1.0};
  double thickness = 0.0;

  // Face and solid: four corners. Line: two ends. Point: one. Polyline3d and
  // the meshes: their vertices. Polyline: OCS x/y, z holds the elevation.
  std::vector<Vec3> points;

  // Polyline only: per-vertex bulge and widths, and the closed flag.
  std::vector<double> bulges;
  std::vector<double> startWidths;
  std::vector<double> endWidths;
  double elevation = 0.0;
  bool closed = false;

  int invisibleEdges = 0;  // Face: 70 bits 1, 2, 4, 8

  // PolyFaceMesh: 1-based vertex indices, negative for an invisible edge, 0 unused.
  std::vector<std::array<std::int16_t, 4>> faces;

  // PolygonMesh: M x N vertices, M rows of N.
  int m = 0, n = 0;
  bool mClosed = false, nClosed = false;

  // Insert.
  std::wstring block;
  Vec3 scale{1.0, 1.0, 1.0};
  double rotation = 0.0;  // degrees
  int columns = 1, rows = 1;
  double columnSpacing = 0.0, rowSpacing = 0.0;
};

struct Block {
  std::wstring name;
  int line = 0;
  Vec3 base;
  bool external = false;  // xref: no geometry of its own
  std::vector<Entity> entities;
  int skipped = 0;  // entities of kinds not imported
};

struct Drawing {
  std::string version;   // $ACADVER, empty when the file has none
  std::string codepage;  // $DWGCODEPAGE
  bool hasExtents = false;
  Vec3 extMin, extMax;
  std::vector<Layer> layers;        // file order, names unique (first wins)
  std::vector<std::wstring> linetypes;
  std::vector<Block> blocks;        // file order, names unique (first wins)
  std::vector<Entity> entities;     // ENTITIES section, file order
  int entitiesSkipped = 0;          // of those, kinds not imported
  std::map<std::string, int> skipped;  // kinds not imported anywhere, by DXF name

  int skippedCount() const;
  const Block* findBlock(const std::wstring& name) const;  // case-insensitive
};

struct Error {
  int line = 0;        // 1-based line of the offending text
  int groupCode = -1;  // -1 when the group code itself is unreadable
  std::string message;
};

// Parses a whole DXF file. On failure `out` is unspecified and `err` says why.
bool Parse(std::string_view text, Drawing& out, Error& err);

// The entities that the drawing puts in model space and in paper space, in
// file order, with every INSERT replaced by its block's geometry. Entities on
// layer "0" and ByBlock properties inside a block take the INSERT's.
struct Flattened {
  std::vector<Entity> modelSpace;
  std::vector<Entity> paperSpace;
  // Entities of kinds not imported, counted where they would have appeared
  // (each placement of a block counts its own), and references to xrefs.
  int skipped = 0;
};

// Fails (with the INSERT's line) on a reference to an unknown block, a block
// that contains itself, nesting deeper than 64, an expansion beyond
// kMaxExpandedPoints, or coordinates that overflow once placed.
bool Flatten(const Drawing& drawing, Flattened& out, Error& err);

constexpr std::size_t kMaxExpandedPoints = 8u * 1024u * 1024u;

// Both steps, for file text.
bool Read(std::string_view text, Drawing& drawing, Flattened& flat, Error& err);

// "Error on line 12, group code 10: ..." as the host prints it.
std::string Describe(const Error& err);

}  // namespace dxf
