// Block references expanded into the geometry of model and paper space.
#include <cmath>
#include <limits>

#include "DxfGeometry.h"
#include "DxfGroups.h"
#include "DxfReader.h"
#include "winplat/strconv.h"

namespace dxf {

namespace {

// Deeper nesting than this is a chain no drawing needs, and would exhaust the stack.
constexpr std::size_t kMaxNesting = 64;
constexpr double kPi = 3.14159265358979323846;

struct Inherited {
  Name layer;
  Name linetype;
  Color color;
};

void Transform(const Xform& x, Entity& e) {
  if (e.kind == Kind::Polyline) {
    Vec3 n = x.applyToNormal(e.normal);
    for (Vec3& p : e.points) p = WcsToOcs(n, x.apply(OcsToWcs(e.normal, p)));
    e.normal = n;
    if (!e.points.empty()) e.elevation = e.points.front().z;
    for (Vec3& p : e.points) p.z = e.elevation;
    return;
  }
  for (Vec3& p : e.points) p = x.apply(p);
  e.normal = x.applyToNormal(e.normal);
}

bool Finite(const Entity& e) {
  for (const Vec3& p : e.points)
    if (!IsFinite(p)) return false;
  for (const auto* v : {&e.bulges, &e.startWidths, &e.endWidths})
    for (double d : *v)
      if (!std::isfinite(d)) return false;
  return IsFinite(e.normal) && std::isfinite(e.elevation) && std::isfinite(e.thickness);
}

class Expander {
 public:
  Expander(const Drawing& d, Flattened& out, Error& err) : m_d(d), m_out(out), m_err(err) {}

  bool run() {
    m_out = Flattened();
    m_out.skipped = m_d.entitiesSkipped;
    // Entities of the layout blocks belong to their spaces as they stand.
    for (const Block& b : m_d.blocks) {
      bool model = SameName(b.name, L"*Model_Space");
      if (!model && !SameName(b.name, L"*Paper_Space")) continue;
      m_out.skipped += b.skipped;
      for (const Entity& e : b.entities) {
        if (!add(e, !model, Xform(), nullptr, e.line)) return false;
      }
    }
    for (const Entity& e : m_d.entities)
      if (!add(e, e.paperSpace, Xform(), nullptr, e.line)) return false;
    return true;
  }

 private:
  bool fail(int line, int code, std::string message) {
    m_err = {line, code, std::move(message)};
    return false;
  }

  bool spend(std::size_t amount, int line) {
    m_spent += amount;
    if (m_spent > m_budget)
      return fail(line, -1, "block references expand to more than " + std::to_string(m_budget >> 20) +
                                " MB, the limit for a file of " + std::to_string(m_d.textBytes) + " bytes");
    return true;
  }

  // `source` as it appears under `x` in the given space, with the properties it inherits from the
  // INSERT that placed it (none at the top level).
  bool add(const Entity& source, bool paperSpace, const Xform& x, const Inherited* from, int topLine) {
    Entity e = source;
    e.paperSpace = paperSpace;
    if (from) {
      if (e.layer == L"0") e.layer = from->layer;
      if (e.color.aci == Color::kByBlock && !e.color.hasRgb) e.color = from->color;
      if (SameName(e.linetype, L"BYBLOCK")) e.linetype = from->linetype;
    }
    if (e.kind == Kind::Insert) return expand(e, x, topLine);
    if (from) {
      if (!spend(PlacedBytes(e), topLine)) return false;
      Transform(x, e);
    }
    if (!Finite(e))
      return fail(from ? topLine : e.line, -1, "coordinates beyond the range of the drawing");
    (e.paperSpace ? m_out.paperSpace : m_out.modelSpace).push_back(std::move(e));
    return true;
  }

  bool expand(const Entity& ins, const Xform& parent, int topLine) {
    const Block* block = m_d.findBlock(ins.block);
    if (!block) return fail(ins.line, 2, "INSERT of undefined block " + QuotedName(ins.block));
    for (const Block* open : m_stack)
      if (open == block) return fail(ins.line, 2, "block " + QuotedName(ins.block) + " contains itself");
    if (m_stack.size() >= kMaxNesting)
      return fail(ins.line, 2, "block references nested more than " + std::to_string(kMaxNesting) + " deep");
    if (block->external) {
      ++m_out.skipped;
      return true;
    }
    Inherited inh{ins.layer, ins.linetype, ins.color};
    m_stack.push_back(block);
    const Xform place = parent * Xform::ocs(ins.normal) * Xform::translation(ins.points.front()) *
                        Xform::rotationZ(ins.rotation * kPi / 180.0);
    const Xform local = Xform::scaling(ins.scale) *
                        Xform::translation(Vec3{-block->base.x, -block->base.y, -block->base.z});
    for (int r = 0; r < ins.rows; ++r) {
      for (int c = 0; c < ins.columns; ++c) {
        if (!spend(sizeof(Xform), topLine)) return false;
        m_out.skipped += block->skipped;
        const Xform x =
            place * Xform::translation(Vec3{c * ins.columnSpacing, r * ins.rowSpacing, 0.0}) * local;
        for (const Entity& e : block->entities)
          if (!add(e, ins.paperSpace, x, &inh, topLine)) return false;
      }
    }
    m_stack.pop_back();
    return true;
  }

  const Drawing& m_d;
  Flattened& m_out;
  Error& m_err;
  std::vector<const Block*> m_stack;
  const std::size_t m_budget = ExpansionBudget(m_d.textBytes);
  std::size_t m_spent = 0;
};

}  // namespace

std::size_t ExpansionBudget(std::size_t textBytes) {
  const std::size_t most = std::numeric_limits<std::size_t>::max();
  if (textBytes > (most - kExpansionBaseBytes) / kExpansionBytesPerTextByte) return most;
  return kExpansionBaseBytes + kExpansionBytesPerTextByte * textBytes;
}

std::size_t PlacedBytes(const Entity& e) {
  return sizeof(Entity) + e.points.capacity() * sizeof(Vec3) +
         (e.bulges.capacity() + e.startWidths.capacity() + e.endWidths.capacity()) * sizeof(double) +
         e.faces.capacity() * sizeof(e.faces[0]) + e.block.capacity() * sizeof(wchar_t);
}

bool Flatten(const Drawing& drawing, Flattened& out, Error& err) {
  err = Error();
  Expander x(drawing, out, err);
  return x.run();
}

bool Read(std::string_view text, Drawing& drawing, Flattened& flat, Error& err) {
  return Parse(text, drawing, err) && Flatten(drawing, flat, err);
}

}  // namespace dxf
