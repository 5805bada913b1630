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

const std::vector<PatternDef>& patterns()
{
    static const std::vector<PatternDef> s_patterns = {
        {L"SOLID", {}},
        {L"LINE", {{0.0, 0.125}}},
        {L"NET", {{0.0, 0.125}, {90.0, 0.125}}},
        {L"ANSI31", {{45.0, 0.125}}},
        {L"ANSI37", {{45.0, 0.125}, {135.0, 0.125}}},
    };
    return s_patterns;
}

const PatternDef* findPattern(const std::wstring& name)
{
    std::wstring upper = name;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const PatternDef& p : patterns())
        if (upper == p.name)
            return &p;
    return nullptr;
}

// The loop as straight pieces: arcs split into 32 chords.
std::vector<AcGePoint2d> outline(const AcGePoint2dArray& v, const AcGeDoubleArray& b)
{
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
    : mPatternName(L"SOLID"), mPatternType(kPreDefined), mStyle(kNormal), mNormal(AcGeVector3d::kZAxis),
      mElevation(0.0), mAngle(0.0), mSpace(1.0), mScale(1.0), mDouble(false) {}

AcDbHatch::~AcDbHatch() {}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation)
{
    ACDB_ASSERT_WRITE();
    mElevation = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal)
{
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(mNormal, normal);
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges)
{
    ACDB_ASSERT_WRITE();
    if (vertices.length() < 2 || (!bulges.isEmpty() && bulges.length() != vertices.length()))
        return Acad::eInvalidInput;
    mLoops.push_back(Loop{loopType, vertices, bulges});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const
{
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    const Loop& l = mLoops[static_cast<size_t>(loopIndex)];
    loopType = l.type;
    vertices = l.vertices;
    bulges = l.bulges;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex)
{
    ACDB_ASSERT_WRITE();
    if (loopIndex < 0 || loopIndex >= numLoops())
        return Acad::eInvalidIndex;
    mLoops.erase(mLoops.begin() + loopIndex);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patType, const ACHAR* patName)
{
    ACDB_ASSERT_WRITE();
    std::wstring name = patName ? patName : L"";
    if (patType == kPreDefined && findPattern(name) == nullptr)
        return Acad::eInvalidInput;
    if (patType == kCustomDefined)
        return Acad::eNotImplementedYet;
    mPatternType = patType;
    mPatternName = patType == kUserDefined ? std::wstring(L"_USER") : name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle)
{
    ACDB_ASSERT_WRITE();
    mAngle = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternSpace(double space)
{
    ACDB_ASSERT_WRITE();
    if (!(space > 0.0))
        return Acad::eInvalidInput;
    mSpace = space;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale)
{
    ACDB_ASSERT_WRITE();
    if (!(scale > 0.0))
        return Acad::eInvalidInput;
    mScale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternDouble(bool isDouble)
{
    ACDB_ASSERT_WRITE();
    mDouble = isDouble;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style)
{
    ACDB_ASSERT_WRITE();
    mStyle = style;
    return Acad::eOk;
}

bool AcDbHatch::isSolidFill() const { return mPatternType == kPreDefined && findPattern(mPatternName) == &patterns()[0]; }

void AcDbHatch::computeLines(std::vector<Line>& lines) const
{
    lines.clear();
    std::vector<Family> families;
    if (mPatternType == kUserDefined) {
        families.push_back({mAngle * 180.0 / kPi, mSpace});
        if (mDouble)
            families.push_back({mAngle * 180.0 / kPi + 90.0, mSpace});
    } else if (const PatternDef* def = findPattern(mPatternName)) {
        for (const Family& f : def->families)
            families.push_back({f.angle + mAngle * 180.0 / kPi, f.spacing * mScale});
    }
    std::vector<std::vector<AcGePoint2d>> rings;
    for (const Loop& l : mLoops)
        rings.push_back(outline(l.vertices, l.bulges));

    for (const Family& f : families) {
        const double a = f.angle * kPi / 180.0;
        const AcGeVector2d u(std::cos(a), std::sin(a)), v(-std::sin(a), std::cos(a));
        double lo = 1e300, hi = -1e300;
        for (const auto& ring : rings)
            for (const AcGePoint2d& p : ring) {
                double c = p.x * v.x + p.y * v.y;
                lo = std::min(lo, c);
                hi = std::max(hi, c);
            }
        if (lo > hi || !(f.spacing > 0))
            continue;
        // Lines through the pattern origin every spacing, strictly inside
        // (a line along the boundary itself is no line of the fill).
        const double eps = 1e-9 * std::max(1.0, hi - lo);
        for (double k = std::floor(lo / f.spacing) + 1; k * f.spacing < hi - eps; k += 1.0) {
            const double c = k * f.spacing;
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
            for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
                AcGePoint2d s(u.x * cuts[i] + v.x * c, u.y * cuts[i] + v.y * c);
                AcGePoint2d e(u.x * cuts[i + 1] + v.x * c, u.y * cuts[i + 1] + v.y * c);
                lines.push_back(Line{s, e});
            }
        }
    }
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool)
{
    computeLines(mLines);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getHatchLineDataAt(int lineIndex, AcGePoint2d& startPt, AcGePoint2d& endPt) const
{
    if (lineIndex < 0 || lineIndex >= numHatchLines())
        return Acad::eInvalidIndex;
    startPt = mLines[static_cast<size_t>(lineIndex)].start;
    endPt = mLines[static_cast<size_t>(lineIndex)].end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const
{
    if (mLoops.empty())
        return Acad::eNullExtents;
    AcGeMatrix3d toWorld = acdbOcsToWcs(mNormal, mElevation);
    AcDbExtents e;
    for (const Loop& l : mLoops)
        for (const AcGePoint2d& p : outline(l.vertices, l.bulges))
            e.addPoint(toWorld * AcGePoint3d(p.x, p.y, 0.0));
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform)
{
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    AcGeVector3d n;
    AcGeMatrix3d toNew = acdbOcsMove(mNormal, mElevation, xform, n);
    double elevation = (toNew * AcGePoint3d::kOrigin).z;
    for (Loop& l : mLoops) {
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
    mAngle += std::atan2(x.y, x.x);
    mSpace *= xform.scale();
    mScale *= xform.scale();
    mNormal = n;
    mElevation = elevation;
    mLines.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::explode(AcDbVoidPtrArray& entitySet) const
{
    if (isSolidFill())
        return Acad::eNotImplementedYet;
    std::vector<Line> lines;
    computeLines(lines);
    AcGeMatrix3d toWorld = acdbOcsToWcs(mNormal, mElevation);
    for (const Line& l : lines) {
        AcDbLine* piece = new AcDbLine(toWorld * AcGePoint3d(l.start.x, l.start.y, 0.0),
                                       toWorld * AcGePoint3d(l.end.x, l.end.y, 0.0));
        piece->setPropertiesFrom(this);
        entitySet.append(piece);
    }
    return Acad::eOk;
}

AcRxObject* AcDbHatch::clone() const { return new AcDbHatch(*this); }
