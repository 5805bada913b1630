// Hatches: boundary loops and the pattern lines that fill them.
#include <algorithm>
#include <cmath>
#include <cwctype>

#include "DbBulgePath.h"
#include "DbInternal.h"
#include "dbents.h"
#include "dbhatch.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, 0, 0, 0, HATCH, ACAD)

namespace {

const double kPi = 3.14159265358979323846;

// One family of parallel lines: angle in degrees, spacing (for scale 1).
struct Family {
    double angle;
    double spacing;
};

// Continuous-line patterns of the host's pattern file (imperial units).
struct PatternDef {
    const wchar_t* name;
    std::vector<Family> families;
};

const std::vector<PatternDef>& patterns() {
    static const std::vector<PatternDef> s_patterns = {
        {L"SOLID", {}},
        {L"LINE", {{0.0, 0.125}}},
        {L"NET", {{0.0, 0.125}, {90.0, 0.125}}},
        {L"ANSI31", {{45.0, 0.125}}},
        {L"ANSI37", {{45.0, 0.125}, {135.0, 0.125}}},
    };
    return s_patterns;
}

const PatternDef* findPattern(const std::wstring& name) {
    std::wstring upper = name;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const PatternDef& p : patterns())
        if (upper == p.name)
            return &p;
    return nullptr;
}

// The loop as straight pieces: arcs split into 32 chords.
std::vector<AcGePoint2d> outline(const AcGePoint2dArray& v, const AcGeDoubleArray& b) {
    AcArray<AcDbBulgeVertex> bv;
    for (int i = 0; i < v.length(); ++i)
        bv.append(AcDbBulgeVertex{v[i], b.isEmpty() ? 0.0 : b[i]});
    AcDbBulgePath path(bv, true, AcGeMatrix3d::kIdentity);
    std::vector<AcGePoint2d> pts;
    for (int s = 0; s < path.numSegs(); ++s) {
        pts.push_back(path.pointOnSeg(s, 0.0));
        if (path.isArc(s))
            for (int k = 1; k < 32; ++k)
                pts.push_back(path.pointOnSeg(s, k / 32.0));
    }
    return pts;
}

}  // namespace

AcDbHatch::AcDbHatch()
    : m_patternName(L"SOLID"),
      m_patternType(kPreDefined),
      m_style(kNormal),
      m_normal(AcGeVector3d::kZAxis),
      m_elevation(0.0),
      m_angle(0.0),
      m_space(1.0),
      m_scale(1.0),
      m_double(false) {}

AcDbHatch::~AcDbHatch() {}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) {
    ACDB_ASSERT_WRITE();
    m_elevation = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
    ACDB_ASSERT_WRITE();
    if (vertices.length() < 2 || (!bulges.isEmpty() && bulges.length() != vertices.length()))
        return Acad::eInvalidInput;
    m_loops.push_back(Loop{loopType, vertices, bulges});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType,
                                       AcGePoint2dArray& vertices, AcGeDoubleArray& bulges) const {
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    const Loop& l = m_loops[static_cast<size_t>(loopIndex)];
    loopType = l.type;
    vertices = l.vertices;
    bulges = l.bulges;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
    ACDB_ASSERT_WRITE();
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    m_loops.erase(m_loops.begin() + loopIndex);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patType, const ACHAR* patName) {
    ACDB_ASSERT_WRITE();
    std::wstring name = patName ? patName : L"";
    if (patType == kPreDefined && findPattern(name) == nullptr)
        return Acad::eInvalidInput;
    if (patType == kCustomDefined && name.empty())
        return Acad::eInvalidInput;
    m_patternType = patType;
    m_patternName = patType == kUserDefined ? std::wstring(L"_USER") : name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) {
    ACDB_ASSERT_WRITE();
    m_angle = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) {
    ACDB_ASSERT_WRITE();
    if (!(space > 0.0))
        return Acad::eInvalidInput;
    m_space = space;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
    ACDB_ASSERT_WRITE();
    if (!(scale > 0.0))
        return Acad::eInvalidInput;
    m_scale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternDouble(bool isDouble) {
    ACDB_ASSERT_WRITE();
    m_double = isDouble;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
    ACDB_ASSERT_WRITE();
    m_style = style;
    return Acad::eOk;
}

bool AcDbHatch::isSolidFill() const {
    return m_patternType == kPreDefined && findPattern(m_patternName) == &patterns()[0];
}

Acad::ErrorStatus AcDbHatch::appendPatternDefinition(double angle, double baseX, double baseY,
                                                     double offsetX, double offsetY,
                                                     const AcGeDoubleArray& dashes) {
    ACDB_ASSERT_WRITE();
    const double spacing = -std::sin(angle) * offsetX + std::cos(angle) * offsetY;
    bool finite = std::isfinite(angle) && std::isfinite(baseX) && std::isfinite(baseY) &&
                  std::isfinite(spacing);
    for (int i = 0; i < dashes.length(); ++i)
        finite = finite && std::isfinite(dashes[i]);
    if (!finite || !(std::fabs(spacing) > 1e-12 * (1.0 + std::fabs(offsetX) + std::fabs(offsetY))))
        return Acad::eInvalidInput;
    Definition d{angle, baseX, baseY, offsetX, offsetY, {}};
    for (int i = 0; i < dashes.length(); ++i)
        d.dashes.push_back(dashes[i]);
    m_definitions.push_back(d);
    m_lines.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX,
                                                    double& baseY, double& offsetX, double& offsetY,
                                                    AcGeDoubleArray& dashes) const {
    if (index < 0 || index >= numPatternDefinitions())
        return Acad::eInvalidIndex;
    const Definition& d = m_definitions[static_cast<size_t>(index)];
    angle = d.angle;
    baseX = d.baseX;
    baseY = d.baseY;
    offsetX = d.offsetX;
    offsetY = d.offsetY;
    dashes.setLogicalLength(0);
    for (double x : d.dashes)
        dashes.append(x);
    return Acad::eOk;
}

// More lines than this is a pattern far too fine for its boundary.
static const size_t kMaxHatchLines = 1000000;

Acad::ErrorStatus AcDbHatch::computeLines(std::vector<Line>& lines) const {
    lines.clear();
    // Every family as a definition line: angle (radians), base, offset, dashes.
    std::vector<Definition> defs = m_definitions;
    if (defs.empty()) {
        std::vector<Family> families;
        if (m_patternType == kUserDefined) {
            families.push_back({m_angle * 180.0 / kPi, m_space});
            if (m_double)
                families.push_back({m_angle * 180.0 / kPi + 90.0, m_space});
        } else if (m_patternType == kPreDefined) {
            if (const PatternDef* def = findPattern(m_patternName))
                for (const Family& f : def->families)
                    families.push_back({f.angle + m_angle * 180.0 / kPi, f.spacing * m_scale});
        }
        for (const Family& f : families) {
            const double a = f.angle * kPi / 180.0;
            if (f.spacing > 0)
                defs.push_back(
                    {a, 0.0, 0.0, -std::sin(a) * f.spacing, std::cos(a) * f.spacing, {}});
        }
    }
    std::vector<std::vector<AcGePoint2d>> rings;
    for (const Loop& l : m_loops)
        rings.push_back(outline(l.vertices, l.bulges));

    for (const Definition& f : defs) {
        const AcGeVector2d u(std::cos(f.angle), std::sin(f.angle)),
            v(-std::sin(f.angle), std::cos(f.angle));
        double spacing = f.offsetX * v.x + f.offsetY * v.y;
        double shift = f.offsetX * u.x + f.offsetY * u.y;  // along the line, per row
        if (spacing < 0) {
            spacing = -spacing;
            shift = -shift;
        }
        if (!(spacing > 0))
            continue;
        const double c0 = f.baseX * v.x + f.baseY * v.y, x0 = f.baseX * u.x + f.baseY * u.y;
        double lo = 1e300, hi = -1e300;
        for (const auto& ring : rings)
            for (const AcGePoint2d& p : ring) {
                double c = p.x * v.x + p.y * v.y;
                lo = std::min(lo, c);
                hi = std::max(hi, c);
            }
        if (lo > hi)
            continue;
        if ((hi - lo) / spacing > static_cast<double>(kMaxHatchLines))
            return Acad::eHatchTooDense;
        double period = 0.0;
        for (double d : f.dashes)
            period += std::fabs(d);
        const bool dashed = !f.dashes.empty() && period > 0.0;
        // Lines through the base every spacing, strictly inside (a line along
        // the boundary itself is no line of the fill).
        const double eps = 1e-9 * std::max(1.0, hi - lo);
        for (double k = std::floor((lo - c0) / spacing) + 1; c0 + k * spacing < hi - eps;
             k += 1.0) {
            const double c = c0 + k * spacing;
            if (c <= lo + eps)
                continue;
            std::vector<double> cuts;
            for (const auto& ring : rings)
                for (size_t i = 0; i < ring.size(); ++i) {
                    const AcGePoint2d& p = ring[i];
                    const AcGePoint2d& q = ring[(i + 1) % ring.size()];
                    double pc = p.x * v.x + p.y * v.y, qc = q.x * v.x + q.y * v.y;
                    if ((pc < c) == (qc < c))
                        continue;
                    double t = (c - pc) / (qc - pc);
                    AcGePoint2d x(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
                    cuts.push_back(x.x * u.x + x.y * u.y);
                }
            std::sort(cuts.begin(), cuts.end());
            auto emit = [&](double a, double b) {
                lines.push_back(Line{AcGePoint2d(u.x * a + v.x * c, u.y * a + v.y * c),
                                     AcGePoint2d(u.x * b + v.x * c, u.y * b + v.y * c)});
            };
            const double phase = x0 + k * shift;
            for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
                const double s0 = cuts[i], s1 = cuts[i + 1];
                if (!dashed) {
                    emit(s0, s1);
                } else {
                    if ((s1 - s0) / period * static_cast<double>(f.dashes.size()) >
                        static_cast<double>(kMaxHatchLines))
                        return Acad::eHatchTooDense;
                    for (double pos = phase + std::floor((s0 - phase) / period) * period;
                         pos < s1;) {
                        for (double d : f.dashes) {
                            const double a = std::max(pos, s0), b = std::min(pos + d, s1);
                            if (d > 0 && b > a)
                                emit(a, b);
                            pos += std::fabs(d);
                        }
                    }
                }
                if (lines.size() > kMaxHatchLines)
                    return Acad::eHatchTooDense;
            }
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
    Acad::ErrorStatus es = computeLines(m_lines);
    if (es != Acad::eOk)
        m_lines.clear();
    return es;
}

Acad::ErrorStatus AcDbHatch::getHatchLineDataAt(int lineIndex, AcGePoint2d& startPt,
                                                AcGePoint2d& endPt) const {
    if (lineIndex < 0 || lineIndex >= numHatchLines())
        return Acad::eInvalidIndex;
    startPt = m_lines[static_cast<size_t>(lineIndex)].start;
    endPt = m_lines[static_cast<size_t>(lineIndex)].end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
    if (m_loops.empty())
        return Acad::eNullExtents;
    AcGeMatrix3d toWorld = acdbOcsToWcs(m_normal, m_elevation);
    AcDbExtents e;
    for (const Loop& l : m_loops)
        for (const AcGePoint2d& p : outline(l.vertices, l.bulges))
            e.addPoint(toWorld * AcGePoint3d(p.x, p.y, 0.0));
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    AcGeVector3d n;
    AcGeMatrix3d toNew = acdbOcsMove(m_normal, m_elevation, xform, n);
    double elevation = (toNew * AcGePoint3d::kOrigin).z;
    for (Loop& l : m_loops) {
        for (int i = 0; i < l.vertices.length(); ++i) {
            AcGePoint3d q = toNew * AcGePoint3d(l.vertices[i].x, l.vertices[i].y, 0.0);
            l.vertices[i].set(q.x, q.y);
        }
        if (xform.det() < 0)
            for (int i = 0; i < l.bulges.length(); ++i)
                l.bulges[i] = -l.bulges[i];
    }
    AcGeVector3d x(1, 0, 0);
    x = toNew * x;
    m_angle += std::atan2(x.y, x.x);
    for (Definition& d : m_definitions) {
        // Turned and scaled with the plane; a mirror turns the offsets over too.
        AcGePoint3d b = toNew * AcGePoint3d(d.baseX, d.baseY, 0.0);
        AcGeVector3d o = toNew * AcGeVector3d(d.offsetX, d.offsetY, 0.0);
        AcGeVector3d dir = toNew * AcGeVector3d(std::cos(d.angle), std::sin(d.angle), 0.0);
        d.angle = std::atan2(dir.y, dir.x);
        d.baseX = b.x;
        d.baseY = b.y;
        d.offsetX = o.x;
        d.offsetY = o.y;
        for (double& dash : d.dashes)
            dash *= xform.scale();
    }
    m_space *= xform.scale();
    m_scale *= xform.scale();
    m_normal = n;
    m_elevation = elevation;
    m_lines.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::explode(AcDbVoidPtrArray& entitySet) const {
    if (isSolidFill())
        return Acad::eNotImplementedYet;
    std::vector<Line> lines;
    Acad::ErrorStatus es = computeLines(lines);
    if (es != Acad::eOk)
        return es;
    AcGeMatrix3d toWorld = acdbOcsToWcs(m_normal, m_elevation);
    for (const Line& l : lines) {
        AcDbLine* piece = new AcDbLine(toWorld * AcGePoint3d(l.start.x, l.start.y, 0.0),
                                       toWorld * AcGePoint3d(l.end.x, l.end.y, 0.0));
        piece->setPropertiesFrom(this);
        entitySet.append(piece);
    }
    return Acad::eOk;
}

AcRxObject* AcDbHatch::clone() const { return new AcDbHatch(*this); }
