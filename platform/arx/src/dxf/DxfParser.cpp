// Sections, tables, blocks and entities of an ASCII DXF file.
#include <algorithm>
#include <cstdlib>

#include "DxfGeometry.h"
#include "DxfGroups.h"
#include "DxfReader.h"

namespace dxf {

namespace {

// The host refuses polyface meshes beyond 16-bit vertex and face counts.
constexpr std::int64_t kMaxPolyfaceCount = 32767;

std::wstring NameOf(std::string_view text) {
  std::wstring w = DecodeText(text);
  std::size_t b = w.find_first_not_of(L" \t");
  if (b == std::wstring::npos) return std::wstring();
  std::size_t e = w.find_last_not_of(L" \t");
  return w.substr(b, e - b + 1);
}

std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 40)) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  return out;
}

// Sets coordinate `axis` of corner `index` from a group 10..13, 20..23, 30..33.
bool CornerGroup(const Group& g, int maxIndex, std::vector<Vec3>& corners, std::vector<bool>& seen) {
  if (g.code < 10 || g.code > 39) return false;
  int index = g.code % 10;
  int axis = g.code / 10 - 1;
  if (index > maxIndex) return false;
  Vec3& p = corners[index];
  (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = g.real;
  seen[index] = true;
  return true;
}

class Parser {
 public:
  Parser(std::string_view text, Drawing& d, Error& e) : m_text(text), m_reader(text), m_d(d), m_err(e) {}

  bool run() {
    m_d = Drawing();
    if (m_text.substr(0, 18) == "AutoCAD Binary DXF")
      return fail(1, -1, "binary DXF files are not supported");
    Group g;
    if (!m_reader.next(g, m_err)) {
      if (m_reader.atEnd()) return fail(1, -1, "the file is empty");
      return false;
    }
    m_reader.pushBack(g);
    for (;;) {
      if (!next(g)) return false;
      if (g.code != 0) return fail(g.line, g.code, "expected group 0");
      if (g.text == "EOF") return true;
      if (g.text != "SECTION")
        return fail(g.line, 0, "unexpected " + Printable(g.text) + " outside a section");
      Group name;
      if (!next(name)) return false;
      if (name.code != 2) return fail(name.line, name.code, "SECTION without a name");
      std::string_view section = Trim(name.text);
      bool ok;
      if (section == "HEADER") ok = readHeader();
      else if (section == "TABLES") ok = readTables();
      else if (section == "BLOCKS") ok = readBlocks();
      else if (section == "ENTITIES") ok = readEntities(m_d.entities, false, m_d.entitiesSkipped);
      else ok = skipSection(section);
      if (!ok) return false;
    }
  }

 private:
  bool fail(int line, int code, std::string message) {
    m_err = {line, code, std::move(message)};
    return false;
  }

  bool next(Group& g) {
    if (m_reader.next(g, m_err)) return true;
    if (m_reader.atEnd()) return fail(m_reader.lastLine(), -1, "unexpected end of file (EOF missing)");
    return false;
  }

  static bool EndsSection(const Group& g) {
    // Some writers close a section with ENDSEQ.
    return g.code == 0 && (g.text == "ENDSEC" || g.text == "ENDSEQ");
  }

  // The groups up to the next group 0, which is left to be read. Application
  // data (102 braces) and extended data (1000 and up) are dropped.
  bool collect(std::vector<Group>& groups) {
    groups.clear();
    bool inAppData = false;
    for (;;) {
      Group g;
      if (!next(g)) return false;
      if (g.code == 0) {
        m_reader.pushBack(g);
        return true;
      }
      if (g.code == 102) {
        inAppData = !g.text.empty() && g.text.front() == '{';
        continue;
      }
      if (inAppData || g.code >= 1000) continue;
      groups.push_back(g);
    }
  }

  bool skipSection(std::string_view name) {
    Group g;
    for (;;) {
      if (!next(g)) {
        if (m_reader.atEnd()) m_err.message = "section " + Printable(name) + " has no ENDSEC";
        return false;
      }
      if (EndsSection(g)) return true;
      if (g.code == 0 && g.text == "EOF")
        return fail(g.line, 0, "section " + Printable(name) + " has no ENDSEC");
    }
  }

  bool readHeader() {
    std::string_view var;
    Group g;
    for (;;) {
      if (!next(g)) return false;
      if (EndsSection(g)) return true;
      if (g.code == 0) return fail(g.line, 0, "unexpected " + Printable(g.text) + " in HEADER");
      if (g.code == 9) {
        var = Trim(g.text);
      } else if (var == "$ACADVER" && g.code == 1) {
        m_d.version = std::string(Trim(g.text));
      } else if (var == "$DWGCODEPAGE" && g.code == 3) {
        m_d.codepage = std::string(Trim(g.text));
      } else if ((var == "$EXTMIN" || var == "$EXTMAX") && g.code >= 10 && g.code <= 30 &&
                 g.code % 10 == 0) {
        Vec3& p = var == "$EXTMIN" ? m_d.extMin : m_d.extMax;
        (g.code == 10 ? p.x : g.code == 20 ? p.y : p.z) = g.real;
        m_d.hasExtents = true;
      }
    }
  }

  bool readTables() {
    Group g;
    std::vector<Group> groups;
    for (;;) {
      if (!next(g)) return false;
      if (EndsSection(g)) return true;
      if (g.code != 0 || g.text != "TABLE")
        return fail(g.line, g.code, "expected TABLE, found " + Printable(g.text));
      int tableLine = g.line;
      if (!collect(groups)) return false;
      std::string_view table;
      for (const Group& t : groups)
        if (t.code == 2) table = Trim(t.text);
      for (;;) {
        if (!next(g)) return false;
        if (g.text == "ENDTAB") {
          if (!collect(groups)) return false;
          break;
        }
        if (EndsSection(g) || g.text == "EOF")
          return fail(tableLine, 0, "TABLE " + Printable(table) + " has no ENDTAB");
        int recordLine = g.line;
        std::string_view type = g.text;
        if (!collect(groups)) return false;
        if (table == "LAYER" && type == "LAYER") {
          if (!addLayer(groups, recordLine)) return false;
        } else if (table == "LTYPE" && type == "LTYPE") {
          for (const Group& t : groups)
            if (t.code == 2) addLinetype(NameOf(t.text));
        }
      }
    }
  }

  bool addLayer(const std::vector<Group>& groups, int line) {
    Layer layer;
    layer.line = line;
    bool named = false;
    for (const Group& g : groups) {
      switch (g.code) {
        case 2:
          layer.name = NameOf(g.text);
          named = true;
          break;
        case 62:
          if (g.integer == 0 || g.integer < -255 || g.integer > 255)
            return fail(g.line, g.code, "layer colour " + std::to_string(g.integer) + " out of range");
          layer.off = g.integer < 0;
          layer.aci = static_cast<int>(std::llabs(g.integer));
          break;
        case 70:
          layer.frozen = (g.integer & 1) != 0;
          layer.locked = (g.integer & 4) != 0;
          break;
        case 420:
          layer.hasRgb = true;
          layer.rgb = static_cast<std::uint32_t>(g.integer) & 0xFFFFFFu;
          break;
        case 6:
          layer.linetype = NameOf(g.text);
          break;
        default:
          break;
      }
    }
    if (!named || layer.name.empty()) return fail(line, 2, "layer without a name");
    for (const Layer& l : m_d.layers)
      if (SameName(l.name, layer.name)) return true;
    m_d.layers.push_back(std::move(layer));
    return true;
  }

  void addLinetype(const std::wstring& name) {
    if (name.empty()) return;
    for (const std::wstring& l : m_d.linetypes)
      if (SameName(l, name)) return;
    m_d.linetypes.push_back(name);
  }

  bool readBlocks() {
    Group g;
    std::vector<Group> groups;
    for (;;) {
      if (!next(g)) return false;
      if (EndsSection(g)) return true;
      if (g.code != 0 || g.text != "BLOCK")
        return fail(g.line, g.code, "unexpected " + Printable(g.text) + " outside a block definition");
      Block block;
      block.line = g.line;
      if (!collect(groups)) return false;
      bool named = false;
      for (const Group& b : groups) {
        if (b.code == 2 || (b.code == 3 && !named)) {
          block.name = NameOf(b.text);
          named = !block.name.empty();
        } else if (b.code == 10) block.base.x = b.real;
        else if (b.code == 20) block.base.y = b.real;
        else if (b.code == 30) block.base.z = b.real;
        else if (b.code == 70) block.external = (b.integer & 4) != 0;
      }
      if (!named) return fail(block.line, 2, "block without a name");
      if (!readEntities(block.entities, true, block.skipped)) return false;
      if (m_d.findBlock(block.name) == nullptr) m_d.blocks.push_back(std::move(block));
    }
  }

  // Entities up to ENDSEC (or, inside a block definition, ENDBLK).
  bool readEntities(std::vector<Entity>& out, bool inBlock, int& skipped) {
    Group head;
    std::vector<Group> groups;
    for (;;) {
      if (!next(head)) return false;
      if (head.code != 0) return fail(head.line, head.code, "expected group 0");
      std::string_view type = head.text;
      if (inBlock && type == "ENDBLK") return collect(groups);
      if (EndsSection(head)) {
        if (inBlock) return fail(head.line, 0, "block definition has no ENDBLK");
        return true;
      }
      if (type == "EOF") return fail(head.line, 0, "section has no ENDSEC");
      if (type == "BLOCK")
        return fail(head.line, 0, inBlock ? "nested block definition" : "block definition in ENTITIES section");
      if (type == "ENDBLK") return fail(head.line, 0, "ENDBLK without BLOCK");
      if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB")
        return fail(head.line, 0, std::string(type) + " outside a POLYLINE or INSERT");
      if (!collect(groups)) return false;

      Entity e;
      e.line = head.line;
      bool ok = true, known = true;
      if (type == "3DFACE") ok = readFace(groups, e);
      else if (type == "SOLID") ok = readSolid(groups, e);
      else if (type == "LINE" || type == "3DLINE") ok = readLine(groups, e);
      else if (type == "POINT") ok = readPoint(groups, e);
      else if (type == "LWPOLYLINE") ok = readLwPolyline(groups, e);
      else if (type == "POLYLINE") ok = readPolyline(groups, e);
      else if (type == "INSERT") ok = readInsert(groups, e, skipped);
      else known = false;
      if (!ok) return false;
      if (known) out.push_back(std::move(e));
      else skip(type, skipped);
    }
  }

  void skip(std::string_view type, int& skipped) {
    ++m_d.skipped[std::string(type.substr(0, 64))];
    ++skipped;
  }

  // Groups that every entity may carry.
  bool common(const Group& g, Entity& e) {
    switch (g.code) {
      case 8: {
        e.layer = NameOf(g.text);
        if (e.layer.empty()) e.layer = L"0";
        return true;
      }
      case 6:
        e.linetype = NameOf(g.text);
        if (SameName(e.linetype, L"BYLAYER")) e.linetype.clear();
        return true;
      case 62:
        if (g.integer < 0 || g.integer > 257) {
          fail(g.line, g.code, "colour number " + std::to_string(g.integer) + " out of range");
          return false;
        }
        e.color.aci = g.integer == 257 ? int(Color::kByLayer) : static_cast<int>(g.integer);
        return true;
      case 420:
        e.color.hasRgb = true;
        e.color.rgb = static_cast<std::uint32_t>(g.integer) & 0xFFFFFFu;
        return true;
      case 67:
        e.paperSpace = g.integer == 1;
        return true;
      case 39:
        e.thickness = g.real;
        return true;
      case 210: e.normal.x = g.real; return true;
      case 220: e.normal.y = g.real; return true;
      case 230: e.normal.z = g.real; return true;
      default:
        return true;
    }
  }

  bool commonAll(const std::vector<Group>& groups, Entity& e, int normalLine) {
    for (const Group& g : groups) {
      if (!common(g, e)) return false;
    }
    if (Length(e.normal) < 1e-12) return fail(normalLine, 210, "extrusion direction of zero length");
    e.normal = Normalized(e.normal);
    return true;
  }

  int lineOf(const std::vector<Group>& groups, int code, int fallback) {
    for (const Group& g : groups)
      if (g.code == code) return g.line;
    return fallback;
  }

  bool readCorners(const std::vector<Group>& groups, Entity& e) {
    std::vector<Vec3> corners(4);
    std::vector<bool> seen(4, false);
    for (const Group& g : groups) CornerGroup(g, 3, corners, seen);
    if (!seen[3]) corners[3] = corners[2];
    e.points = corners;
    return commonAll(groups, e, lineOf(groups, 210, e.line));
  }

  bool readFace(const std::vector<Group>& groups, Entity& e) {
    e.kind = Kind::Face;
    for (const Group& g : groups)
      if (g.code == 70) e.invisibleEdges = static_cast<int>(g.integer & 15);
    return readCorners(groups, e);
  }

  bool readSolid(const std::vector<Group>& groups, Entity& e) {
    e.kind = Kind::Solid;
    if (!readCorners(groups, e)) return false;
    // The file gives the corners in the solid's own plane; the host keeps them in WCS.
    for (Vec3& p : e.points) p = OcsToWcs(e.normal, p);
    return true;
  }

  bool readLine(const std::vector<Group>& groups, Entity& e) {
    e.kind = Kind::Line;
    std::vector<Vec3> ends(2);
    std::vector<bool> seen(2, false);
    for (const Group& g : groups) CornerGroup(g, 1, ends, seen);
    e.points = ends;
    return commonAll(groups, e, lineOf(groups, 210, e.line));
  }

  bool readPoint(const std::vector<Group>& groups, Entity& e) {
    e.kind = Kind::Point;
    std::vector<Vec3> pos(1);
    std::vector<bool> seen(1, false);
    for (const Group& g : groups) CornerGroup(g, 0, pos, seen);
    e.points = pos;
    return commonAll(groups, e, lineOf(groups, 210, e.line));
  }

  bool readLwPolyline(const std::vector<Group>& groups, Entity& e) {
    e.kind = Kind::Polyline;
    std::int64_t stated = -1;
    int statedLine = e.line;
    double constWidth = 0.0;
    for (const Group& g : groups) {
      switch (g.code) {
        case 90: stated = g.integer; statedLine = g.line; break;
        case 70: e.closed = (g.integer & 1) != 0; break;
        case 38: e.elevation = g.real; break;
        case 43: constWidth = g.real; break;
        case 10:
          e.points.push_back(Vec3{g.real, 0.0, 0.0});
          e.bulges.push_back(0.0);
          e.startWidths.push_back(constWidth);
          e.endWidths.push_back(constWidth);
          break;
        case 20: if (!e.points.empty()) e.points.back().y = g.real; break;
        case 40: if (!e.startWidths.empty()) e.startWidths.back() = g.real; break;
        case 41: if (!e.endWidths.empty()) e.endWidths.back() = g.real; break;
        case 42: if (!e.bulges.empty()) e.bulges.back() = g.real; break;
        default: break;
      }
    }
    if (stated >= 0 && stated != static_cast<std::int64_t>(e.points.size()))
      return fail(statedLine, 90, "LWPOLYLINE states " + std::to_string(stated) + " vertices but has " +
                                      std::to_string(e.points.size()));
    for (Vec3& p : e.points) p.z = e.elevation;
    return commonAll(groups, e, lineOf(groups, 210, e.line));
  }

  struct RawVertex {
    int line;
    Vec3 p;
    int flags = 0;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
    std::array<std::int64_t, 4> index{0, 0, 0, 0};
    std::array<int, 4> indexLine{0, 0, 0, 0};
  };

  bool readPolyline(const std::vector<Group>& groups, Entity& e) {
    int flags = 0;
    double defStart = 0.0, defEnd = 0.0;
    std::int64_t c71 = -1, c72 = -1;
    int line71 = e.line, line72 = e.line;
    for (const Group& g : groups) {
      switch (g.code) {
        case 70: flags = static_cast<int>(g.integer); break;
        case 30: e.elevation = g.real; break;
        case 40: defStart = g.real; break;
        case 41: defEnd = g.real; break;
        case 71: c71 = g.integer; line71 = g.line; break;
        case 72: c72 = g.integer; line72 = g.line; break;
        default: break;
      }
    }
    if (!commonAll(groups, e, lineOf(groups, 210, e.line))) return false;

    // The vertices follow, closed by SEQEND; some writers leave SEQEND out.
    std::vector<RawVertex> vertices;
    std::vector<Group> vg;
    Group g;
    for (;;) {
      if (!next(g)) return false;
      if (g.code == 0 && g.text == "SEQEND") {
        if (!collect(vg)) return false;
        break;
      }
      if (g.code != 0 || g.text != "VERTEX") {
        m_reader.pushBack(g);
        break;
      }
      RawVertex v;
      v.line = g.line;
      v.startWidth = defStart;
      v.endWidth = defEnd;
      if (!collect(vg)) return false;
      for (const Group& x : vg) {
        switch (x.code) {
          case 10: v.p.x = x.real; break;
          case 20: v.p.y = x.real; break;
          case 30: v.p.z = x.real; break;
          case 70: v.flags = static_cast<int>(x.integer); break;
          case 42: v.bulge = x.real; break;
          case 40: v.startWidth = x.real; break;
          case 41: v.endWidth = x.real; break;
          case 71: case 72: case 73: case 74:
            v.index[x.code - 71] = x.integer;
            v.indexLine[x.code - 71] = x.line;
            break;
          default: break;
        }
      }
      vertices.push_back(v);
    }

    if (flags & 64) return makePolyface(e, vertices, c71, line71, c72, line72);
    if (flags & 16) return makePolygonMesh(e, flags, vertices, c71, line71, c72, line72);
    // Smoothing adds fit vertices (flag 8) and curve-fit vertices (flag 1 of a
    // 2D polyline); the polyline comes in as its frame.
    bool is3d = (flags & 8) != 0;
    e.kind = is3d ? Kind::Polyline3d : Kind::Polyline;
    e.closed = (flags & 1) != 0;
    for (const RawVertex& v : vertices) {
      if (v.flags & 8) continue;
      if (!is3d && (v.flags & 1)) continue;
      if (is3d) {
        e.points.push_back(v.p);
      } else {
        e.points.push_back(Vec3{v.p.x, v.p.y, e.elevation});
        e.bulges.push_back(v.bulge);
        e.startWidths.push_back(v.startWidth);
        e.endWidths.push_back(v.endWidth);
      }
    }
    return true;
  }

  bool makePolyface(Entity& e, const std::vector<RawVertex>& vertices, std::int64_t c71, int line71,
                    std::int64_t c72, int line72) {
    e.kind = Kind::PolyFaceMesh;
    if (c71 > kMaxPolyfaceCount || c71 < -1)
      return fail(line71, 71, "polyface mesh vertex count " + std::to_string(c71) + " out of range");
    if (c72 > kMaxPolyfaceCount || c72 < -1)
      return fail(line72, 72, "polyface mesh face count " + std::to_string(c72) + " out of range");
    std::vector<const RawVertex*> faces;
    for (const RawVertex& v : vertices) {
      if ((v.flags & 128) && !(v.flags & 64)) {
        faces.push_back(&v);
      } else {
        if (e.points.size() >= static_cast<std::size_t>(kMaxPolyfaceCount))
          return fail(v.line, 0, "polyface mesh has more than 32767 vertices");
        e.points.push_back(v.p);
      }
    }
    if (faces.size() > static_cast<std::size_t>(kMaxPolyfaceCount))
      return fail(faces[kMaxPolyfaceCount]->line, 0, "polyface mesh has more than 32767 faces");
    if (c71 >= 0 && c71 != static_cast<std::int64_t>(e.points.size()))
      return fail(line71, 71, "polyface mesh states " + std::to_string(c71) + " vertices but has " +
                                  std::to_string(e.points.size()));
    if (c72 >= 0 && c72 != static_cast<std::int64_t>(faces.size()))
      return fail(line72, 72, "polyface mesh states " + std::to_string(c72) + " faces but has " +
                                  std::to_string(faces.size()));
    const std::int64_t count = static_cast<std::int64_t>(e.points.size());
    for (const RawVertex* f : faces) {
      // The host keeps no face without its first corner.
      if (f->index[0] == 0)
        return fail(f->indexLine[0] ? f->indexLine[0] : f->line, 71, "face record without a first vertex");
      std::array<std::int16_t, 4> rec{};
      for (int k = 0; k < 4; ++k) {
        std::int64_t i = f->index[k];
        if (i > count || -i > count)
          return fail(f->indexLine[k], 71 + k, "face record index " + std::to_string(i) + " beyond the " +
                                           std::to_string(count) + " vertices");
        rec[k] = static_cast<std::int16_t>(i);
      }
      e.faces.push_back(rec);
    }
    return true;
  }

  bool makePolygonMesh(Entity& e, int flags, const std::vector<RawVertex>& vertices, std::int64_t m,
                       int lineM, std::int64_t n, int lineN) {
    e.kind = Kind::PolygonMesh;
    if (m < 2 || m > kMaxPolyfaceCount)
      return fail(lineM, 71, "polygon mesh M size " + std::to_string(m) + " out of range");
    if (n < 2 || n > kMaxPolyfaceCount)
      return fail(lineN, 72, "polygon mesh N size " + std::to_string(n) + " out of range");
    // A smoothed mesh lists its fit vertices (flag 8) after the M x N control vertices.
    for (const RawVertex& v : vertices)
      if (!(v.flags & 8)) e.points.push_back(v.p);
    if (static_cast<std::int64_t>(e.points.size()) != m * n)
      return fail(e.line, 0, "polygon mesh of " + std::to_string(m) + " x " + std::to_string(n) +
                                 " has " + std::to_string(e.points.size()) + " vertices");
    e.m = static_cast<int>(m);
    e.n = static_cast<int>(n);
    e.mClosed = (flags & 1) != 0;
    e.nClosed = (flags & 32) != 0;
    return true;
  }

  bool readInsert(const std::vector<Group>& groups, Entity& e, int& skipped) {
    e.kind = Kind::Insert;
    std::vector<Vec3> ins(1);
    std::vector<bool> seen(1, false);
    bool named = false;
    for (const Group& g : groups) {
      CornerGroup(g, 0, ins, seen);
      switch (g.code) {
        case 2: e.block = NameOf(g.text); named = !e.block.empty(); break;
        case 41: e.scale.x = g.real; break;
        case 42: e.scale.y = g.real; break;
        case 43: e.scale.z = g.real; break;
        case 50: e.rotation = g.real; break;
        case 70: e.columns = g.integer < 1 ? 1 : static_cast<int>(std::min<std::int64_t>(g.integer, 32767)); break;
        case 71: e.rows = g.integer < 1 ? 1 : static_cast<int>(std::min<std::int64_t>(g.integer, 32767)); break;
        case 44: e.columnSpacing = g.real; break;
        case 45: e.rowSpacing = g.real; break;
        default: break;
      }
    }
    if (!named) return fail(e.line, 2, "INSERT without a block name");
    e.points = ins;
    if (!commonAll(groups, e, lineOf(groups, 210, e.line))) return false;

    // Attributes follow until SEQEND; they are text and not imported.
    Group g;
    std::vector<Group> ag;
    if (!next(g)) return false;
    if (g.code != 0 || (g.text != "ATTRIB" && g.text != "SEQEND")) {
      m_reader.pushBack(g);
      return true;
    }
    for (;;) {
      if (g.code == 0 && g.text == "SEQEND") return collect(ag);
      if (g.code != 0 || g.text != "ATTRIB") {
        m_reader.pushBack(g);
        return true;
      }
      skip("ATTRIB", skipped);
      if (!collect(ag)) return false;
      if (!next(g)) return false;
    }
  }

  std::string_view m_text;
  GroupReader m_reader;
  Drawing& m_d;
  Error& m_err;
};

}  // namespace

int Drawing::skippedCount() const {
  int n = 0;
  for (const auto& kv : skipped) n += kv.second;
  return n;
}

const Block* Drawing::findBlock(const std::wstring& name) const {
  for (const Block& b : blocks)
    if (SameName(b.name, name)) return &b;
  return nullptr;
}

bool Parse(std::string_view text, Drawing& out, Error& err) {
  err = Error();
  Parser parser(text, out, err);
  return parser.run();
}

std::string Describe(const Error& err) {
  std::string s = "Error on line " + std::to_string(err.line);
  if (err.groupCode >= 0) s += ", group code " + std::to_string(err.groupCode);
  return s + ": " + err.message + ".";
}

}  // namespace dxf
