// Multilines and their styles: parallel elements along a chain of vertices.
#include <cmath>

#include "DbBulgePath.h"
#include "DbInternal.h"
#include "dbents.h"
#include "dbmline.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbMline, AcDbEntity, 0, 0, 0, MLINE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbMlineStyle, AcDbObject, 0, 0, 0, MLINESTYLE, ACAD)

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// --- AcDbMlineStyle -------------------------------------------------------

AcDbMlineStyle::AcDbMlineStyle() { initMlineStyle(); }
AcDbMlineStyle::~AcDbMlineStyle() {}

void AcDbMlineStyle::initMlineStyle() {
    m_name = L"STANDARD";
    AcCmColor byLayer;
    byLayer.setColorIndex(256);
    m_elements = {{0.5, byLayer, AcDbObjectId::kNull}, {-0.5, byLayer, AcDbObjectId::kNull}};
    m_showMiters = m_startSquare = m_startRound = m_startInner = false;
    m_endSquare = m_endRound = m_endInner = false;
}

Acad::ErrorStatus AcDbMlineStyle::setName(const ACHAR* name) {
    if (name == nullptr || !acdbIsValidSymbolName(name, false))
        return Acad::eInvalidInput;
    m_name = name;
    return Acad::eOk;
}

// As a file names it: the typed rules, except that a leading '*' is taken.
Acad::ErrorStatus acdbHostSetFiledMlineStyleName(AcDbMlineStyle* pStyle, const ACHAR* name) {
    if (pStyle == nullptr || name == nullptr || !acdbIsValidSymbolName(name, true))
        return Acad::eInvalidInput;
    pStyle->m_name = name;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMlineStyle::addElement(int& elementIndex, double offset,
                                             const AcCmColor& color, AcDbObjectId linetypeId,
                                             bool) {
    if (m_elements.size() >= 16 || !std::isfinite(offset))
        return Acad::eInvalidInput;
    size_t at = 0;
    while (at < m_elements.size() && m_elements[at].offset >= offset)
        ++at;
    m_elements.insert(m_elements.begin() + static_cast<long>(at),
                      Element{offset, color, linetypeId});
    elementIndex = static_cast<int>(at);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMlineStyle::removeElementAt(int elem) {
    if (elem < 0 || elem >= numElements())
        return Acad::eInvalidIndex;
    m_elements.erase(m_elements.begin() + elem);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMlineStyle::getElementAt(int elem, double& offset, AcCmColor& color,
                                               AcDbObjectId& linetypeId) const {
    if (elem < 0 || elem >= numElements())
        return Acad::eInvalidIndex;
    offset = m_elements[static_cast<size_t>(elem)].offset;
    color = m_elements[static_cast<size_t>(elem)].color;
    linetypeId = m_elements[static_cast<size_t>(elem)].linetype;
    return Acad::eOk;
}

AcRxObject* AcDbMlineStyle::clone() const { return new AcDbMlineStyle(*this); }

// --- AcDbMline ------------------------------------------------------------

AcDbMline::AcDbMline()
    : m_normal(AcGeVector3d::kZAxis), m_scale(1.0), m_just(Mline::kTop), m_closed(false) {}
AcDbMline::~AcDbMline() {}

Acad::ErrorStatus AcDbMline::setScale(double newVal) {
    ACDB_ASSERT_WRITE();
    m_scale = newVal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::setJustification(Mline::MlineJustification newJust) {
    ACDB_ASSERT_WRITE();
    m_just = newJust;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::setNormal(const AcGeVector3d& newNormal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, newNormal);
}

Acad::ErrorStatus AcDbMline::setClosedMline(bool closed) {
    ACDB_ASSERT_WRITE();
    m_closed = closed;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::appendSeg(const AcGePoint3d& newVertex) {
    ACDB_ASSERT_WRITE();
    m_vertices.append(newVertex);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::removeLastSeg(AcGePoint3d& lastVertex) {
    ACDB_ASSERT_WRITE();
    if (m_vertices.isEmpty())
        return Acad::eInvalidInput;
    lastVertex = m_vertices.last();
    m_vertices.removeLast();
    return Acad::eOk;
}

AcGePoint3d AcDbMline::vertexAt(int index) const {
    return (index >= 0 && index < m_vertices.length()) ? m_vertices[index] : AcGePoint3d();
}

Acad::ErrorStatus AcDbMline::setStyleData(const AcDbMlineStyle& style) {
    ACDB_ASSERT_WRITE();
    if (style.numElements() == 0)
        return Acad::eInvalidInput;
    m_style = style;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::setSupressStartCaps(bool supressIt) {
    ACDB_ASSERT_WRITE();
    m_noStartCaps = supressIt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::setSupressEndCaps(bool supressIt) {
    ACDB_ASSERT_WRITE();
    m_noEndCaps = supressIt;
    return Acad::eOk;
}

// Offsets are to the left of the travel direction in the plane, joined with
// mitres; the justification shifts them so that the top (or bottom) element
// runs through the vertices.
void AcDbMline::elementLines(std::vector<AcArray<AcGePoint3d>>& lines) const {
    const int count = m_style.numElements();
    std::vector<double> offsets(static_cast<size_t>(count));
    double hi = 0, lo = 0;
    for (int e = 0; e < count; ++e) {
        AcCmColor c;
        AcDbObjectId lt;
        m_style.getElementAt(e, offsets[static_cast<size_t>(e)], c, lt);
        hi = e == 0 ? offsets[0] : std::fmax(hi, offsets[static_cast<size_t>(e)]);
        lo = e == 0 ? offsets[0] : std::fmin(lo, offsets[static_cast<size_t>(e)]);
    }
    const double shift = m_just == Mline::kTop ? -hi : (m_just == Mline::kBottom ? -lo : 0.0);
    lines.assign(static_cast<size_t>(count), AcArray<AcGePoint3d>());
    const int n = m_vertices.length();
    for (int i = 0; i < n; ++i) {
        // Left normals of the segments before and after vertex i.
        auto leftOf = [&](int a, int b) {
            AcGeVector3d d = m_vertices[b] - m_vertices[a];
            return m_normal.crossProduct(d).normal();
        };
        bool hasPrev = i > 0 || (m_closed && n > 2);
        bool hasNext = i < n - 1 || (m_closed && n > 2);
        AcGeVector3d l0 = hasPrev ? leftOf((i + n - 1) % n, i) : AcGeVector3d();
        AcGeVector3d l1 = hasNext ? leftOf(i, (i + 1) % n) : AcGeVector3d();
        AcGeVector3d miter;
        if (!hasPrev)
            miter = l1;
        else if (!hasNext)
            miter = l0;
        else {
            AcGeVector3d m = (l0 + l1).normal();
            double c = m.dotProduct(l1);
            miter = (c > 1e-9) ? m / c : l1;
        }
        for (int e = 0; e < count; ++e)
            lines[static_cast<size_t>(e)].append(
                m_vertices[i] + miter * ((offsets[static_cast<size_t>(e)] + shift) * m_scale));
    }
}

Acad::ErrorStatus AcDbMline::getGeomExtents(AcDbExtents& extents) const {
    if (m_vertices.isEmpty())
        return Acad::eNullExtents;
    std::vector<AcArray<AcGePoint3d>> lines;
    elementLines(lines);
    AcDbExtents e;
    for (const AcArray<AcGePoint3d>& line : lines)
        for (int i = 0; i < line.length(); ++i)
            e.addPoint(line[i]);
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    for (int i = 0; i < m_vertices.length(); ++i)
        m_vertices[i].transformBy(xform);
    m_normal.transformBy(xform).normalize();
    m_scale *= xform.scale();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::explode(AcDbVoidPtrArray& entitySet) const {
    std::vector<AcArray<AcGePoint3d>> lines;
    elementLines(lines);
    const int n = m_vertices.length();
    const int segs = n < 2 ? 0 : (m_closed && n > 2 ? n : n - 1);
    auto add = [&](AcDbEntity* piece) {
        piece->setPropertiesFrom(this);
        entitySet.append(piece);
    };
    for (const AcArray<AcGePoint3d>& line : lines)
        for (int i = 0; i < segs; ++i)
            add(new AcDbLine(line[i], line[(i + 1) % n]));
    if (segs == 0 || m_closed || lines.size() < 2)
        return Acad::eOk;

    // Caps. Elements run from the highest offset (left) to the lowest.
    const AcGeVector3d xAxis = acdbOcsXAxis(m_normal);
    auto capArcs = [&](int vertex, bool inner) {
        // A half circle from element k to its partner, bulging away from the
        // mline: at the start it sweeps from the left side round the back.
        const size_t last = lines.size() - 1;
        for (size_t k = inner ? 1 : 0; k < last - k; ++k) {
            AcGePoint3d a = lines[k][vertex], b = lines[last - k][vertex];
            if (vertex != 0)
                std::swap(a, b);
            AcGePoint3d c = a + (b - a) * 0.5;
            double r = a.distanceTo(b) / 2.0;
            if (!(r > 1e-12))
                continue;
            double start = xAxis.angleTo(a - c, m_normal);
            add(new AcDbArc(c, m_normal, r, start, start + kPi));
            if (!inner)
                break;
        }
    };
    const struct {
        bool suppressed, square, round, inner;
        int vertex;
    } ends[2] = {{m_noStartCaps, m_style.startSquareCap(), m_style.startRoundCap(),
                  m_style.startInnerArcs(), 0},
                 {m_noEndCaps, m_style.endSquareCap(), m_style.endRoundCap(),
                  m_style.endInnerArcs(), n - 1}};
    for (const auto& end : ends) {
        if (end.suppressed)
            continue;
        if (end.square)
            add(new AcDbLine(lines.front()[end.vertex], lines.back()[end.vertex]));
        if (end.round)
            capArcs(end.vertex, false);
        if (end.inner)
            capArcs(end.vertex, true);
    }
    return Acad::eOk;
}

AcRxObject* AcDbMline::clone() const { return new AcDbMline(*this); }
