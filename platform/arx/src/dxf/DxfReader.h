// The host's ASCII DXF reader: file text to an in-memory drawing, no database.
// Import reads the whole file into a DxfDrawing first and adds nothing to the
// database unless every group of the file was understood.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dxf {

// A layer or linetype name that copies share: the entities of one layer, and
// every copy that block expansion makes of them, hold one string, so a long
// name costs its bytes once however often it is placed.
class Name {
public:
    Name() = default;
    Name(const std::wstring& s) { assign(s); }
    Name(const wchar_t* s) { assign(s ? std::wstring(s) : std::wstring()); }

    const std::wstring& str() const { return m_p ? *m_p : Empty(); }
    operator const std::wstring&() const { return str(); }
    const wchar_t* c_str() const { return str().c_str(); }
    bool empty() const { return !m_p; }
    std::size_t size() const { return str().size(); }
    void clear() { m_p.reset(); }

    friend bool operator==(const Name& a, const Name& b) {
        return a.m_p == b.m_p || a.str() == b.str();
    }
    friend bool operator==(const Name& a, const std::wstring& b) { return a.str() == b; }
    friend bool operator==(const Name& a, const wchar_t* b) { return a.str() == b; }
    friend bool operator!=(const Name& a, const Name& b) { return !(a == b); }
    friend bool operator!=(const Name& a, const std::wstring& b) { return !(a == b); }
    friend bool operator!=(const Name& a, const wchar_t* b) { return !(a == b); }

private:
    static const std::wstring& Empty() {
        static const std::wstring empty;
        return empty;
    }
    void assign(const std::wstring& s) {
        if (s.empty())
            m_p.reset();
        else
            m_p = std::make_shared<const std::wstring>(s);
    }
    std::shared_ptr<const std::wstring> m_p;  // null: empty
};

// One Name for each distinct spelling that a drawing uses.
class NamePool {
public:
    Name intern(const std::wstring& s) {
        if (s.empty())
            return Name();
        auto it = m_names.find(s);
        if (it == m_names.end())
            it = m_names.emplace(s, Name(s)).first;
        return it->second;
    }

private:
    std::unordered_map<std::wstring, Name> m_names;
};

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
    int aci = 7;   // always 1..255; a negative 62 in the file means off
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
    Circle,        // CIRCLE
    Arc,           // ARC
    Ellipse,       // ELLIPSE
    Spline,        // SPLINE
    Ray,           // RAY
    Xline,         // XLINE
    Text,          // TEXT
    MText,         // MTEXT
    Mline,         // MLINE, with its MLINESTYLE from the OBJECTS section
    Hatch,         // HATCH
    Insert,        // INSERT, only inside DxfDrawing before expansion
    Acis,          // 3DSOLID, BODY, REGION: ACIS data and a placement
};

// One boundary loop of a hatch as a polyline in the hatch's plane (x, y);
// edges that are neither lines nor circular arcs come in as chords.
struct HatchLoop {
    int type = 0;  // 92
    std::vector<Vec3> vertices;
    std::vector<double> bulges;
};

// One family of pattern lines as the file states it, in the hatch's plane.
struct PatternLine {
    double angle = 0.0;  // degrees
    Vec3 base, offset;
    std::vector<double> dashes;
};

// An MLINESTYLE record of the OBJECTS section.
struct MlineStyle {
    std::wstring name;
    std::string handle;
    int flags = 0;                // 70: 16/256 square caps, 64/1024 round caps, 32/512 inner arcs
    std::vector<double> offsets;  // 49
};

struct Entity {
    Kind kind = Kind::Point;
    int line = 0;  // line of the entity's name after its "0" group
    Name layer = L"0";
    Name linetype;  // empty: ByLayer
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

    // Acis: the DXF name, the handle (group 5) and the ACIS data, decoded SAT
    // text or, from R2013 on, the SAB bytes of the entity's ACDSDATA record
    // (null when the drawing has none). The points hold the placement: the
    // images of the origin and of the three unit axis points, so that block
    // expansion moves them like any other point.
    std::string acisType;
    std::string handle;
    std::shared_ptr<const std::string> acis;
    std::string acisProblem;  // why the data is missing, when it is

    // Circle and Arc: points[0] is the centre (WCS); an arc's angles are about
    // the normal from its OCS x axis. Ellipse: points[0] centre, points[1] the
    // major axis (WCS), ratio, and start and end parameters. Radians.
    double radius = 0.0;
    double ratio = 1.0;
    double startAngle = 0.0, endAngle = 0.0;

    // Spline: points are the control points; knots, weights (rational only),
    // fit points and tangents as stated.
    int degree = 0;
    int splineFlags = 0;  // 70: 1 closed, 2 periodic, 4 rational
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<Vec3> fitPoints;
    Vec3 startTangent, endTangent;  // zero when not stated
    double fitTolerance = 0.0;

    // Ray and Xline: points[0] the base point, points[1] the unit direction.

    // Text: points[0] the insertion point (WCS), rotation in degrees. MText:
    // points[0] the location (WCS), points[1] the x direction (WCS).
    std::wstring text;
    double height = 0.0;
    double refWidth = 0.0;  // MText: 41
    int attachment = 1;     // MText: 71
    int flow = 1;           // MText: 72

    // Mline: points are the vertices (WCS); the style resolved from the OBJECTS section.
    double mlineScale = 1.0;  // 40
    int justification = 0;    // 70
    int mlineFlags = 0;       // 71: 2 closed, 4 no start caps, 8 no end caps
    std::wstring styleName;
    std::string styleHandle;
    MlineStyle style;

    // Hatch: loops and pattern in the plane of the normal at `elevation`.
    std::vector<HatchLoop> loops;
    std::vector<PatternLine> patternLines;
    std::wstring pattern;
    bool solidFill = false;
    int patternType = 1;         // 76
    int hatchStyle = 0;          // 75
    double patternAngle = 0.0;   // 52, degrees
    double patternScale = 1.0;   // 41: scale, or the spacing of a user-defined pattern
    bool patternDouble = false;  // 77

    // Insert.
    std::wstring block;
    Vec3 scale{1.0, 1.0, 1.0};
    double rotation = 0.0;  // degrees
    int columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
};

// Entities not imported, by DXF name ("DIMENSION", "ATTRIB").
using SkippedKinds = std::map<std::string, long long>;

struct Block {
    std::wstring name;
    int line = 0;
    Vec3 base;
    bool external = false;  // xref: no geometry of its own
    std::vector<Entity> entities;
    int skipped = 0;  // entities of kinds not imported
    SkippedKinds skippedKinds;
};

struct Drawing {
    std::string version;   // $ACADVER, empty when the file has none
    std::string codepage;  // $DWGCODEPAGE
    bool hasExtents = false;
    Vec3 extMin, extMax;
    std::vector<Layer> layers;  // file order, names unique (first wins)
    std::vector<std::wstring> linetypes;
    std::vector<Block> blocks;            // file order, names unique (first wins)
    std::vector<Entity> entities;         // ENTITIES section, file order
    std::vector<MlineStyle> mlineStyles;  // OBJECTS section
    int entitiesSkipped = 0;              // of those, kinds not imported
    SkippedKinds entitiesSkippedKinds;    // the same, by kind
    std::map<std::string, int> skipped;   // kinds not imported anywhere, by DXF name

    std::size_t textBytes = 0;  // the size of the text parsed: sets the expansion's budget

    int skippedCount() const;
    const Block* findBlock(const std::wstring& name) const;  // case-insensitive

private:
    // Blocks by upper-case name; extended to new blocks on the next look-up.
    mutable std::unordered_map<std::wstring, std::size_t> m_blockIndex;
    mutable std::size_t m_blocksIndexed = 0;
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
    SkippedKinds skippedKinds;  // the same, by kind; references to xrefs as "xref INSERT"
};

// Fails (with the INSERT's line) on a reference to an unknown block, a block
// that contains itself, nesting deeper than 64, an expansion beyond its
// budget, or coordinates that overflow once placed.
bool Flatten(const Drawing& drawing, Flattened& out, Error& err);

// What the entities that block references place may take in memory, counted
// as each copy allocates it (the entity, its points and lists; names are
// shared and cost nothing more): a base plus so much for each byte of text.
// A few bytes of INSERTs cannot ask for gigabytes.
constexpr std::size_t kExpansionBaseBytes = std::size_t(128) << 20;
constexpr std::size_t kExpansionBytesPerTextByte = 128;
std::size_t ExpansionBudget(std::size_t textBytes);
// The bytes one placed copy of `e` takes.
std::size_t PlacedBytes(const Entity& e);

// What placing the bodies of an ACIS entity costs beyond its record, under
// the placement `x` (3 rows of a 4x4 map): the import reads each ACIS data
// once and a rigid motion shares its shapes under a new location, while any
// other placement builds the bodies anew, about kBuiltBytesPerAcisByte a
// byte of the data.
constexpr std::size_t kSharedBodyBytes = 2048;
constexpr std::size_t kBuiltBytesPerAcisByte = 16;
std::size_t PlacedBodyBytes(const Entity& e, const double (&x)[3][4]);

// Whether the first three rows of an affine map are a rotation and a move,
// without scale or mirror: what a body can take by location alone.
bool IsRigidMotion(const double (*m)[4]);

// Both steps, for file text.
bool Read(std::string_view text, Drawing& drawing, Flattened& flat, Error& err);

// "Error on line 12, group code 10: ..." as the host prints it.
std::string Describe(const Error& err);

}  // namespace dxf
