// What a selection can reach: entities of model space, picks by point,
// windows and crossings in plan, and type filters.
#include <algorithm>
#include <cmath>
#include <cwctype>

#include "SelectInternal.h"
#include "acutads.h"
#include "db/DbInternal.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

bool planExtents(const AcDbObjectId& id, AcDbExtents& ext) {
    AcDbEntity* e = AcDbEntity::cast(acdbPeekObject(id));
    return e != nullptr && e->getGeomExtents(ext) == Acad::eOk;
}

// Half the side of the pick box: 1% of the drawing's larger plan span
// (as a pick box of a few pixels on a drawing zoomed to its extents).
double pickAperture() {
    AcDbExtents all;
    for (const AcDbObjectId& id : acedSelectableEntities()) {
        AcDbExtents e;
        if (planExtents(id, e))
            all.addExt(e);
    }
    if (all.minPoint().x > all.maxPoint().x)
        return 1e-6;
    double span =
        std::max(all.maxPoint().x - all.minPoint().x, all.maxPoint().y - all.minPoint().y);
    return std::max(1e-6, 0.01 * span);
}

double planDistance(const AcDbExtents& e, const AcGePoint3d& p) {
    double dx = std::max({e.minPoint().x - p.x, 0.0, p.x - e.maxPoint().x});
    double dy = std::max({e.minPoint().y - p.y, 0.0, p.y - e.maxPoint().y});
    return std::hypot(dx, dy);
}

double segmentDistance(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(a.x + dx * t - p.x, a.y + dy * t - p.y);
}

// Distance in plan to a closed polygon: 0 inside.
double polygonDistance(const AcGePoint3d* pts, int n, const AcGePoint3d& p) {
    bool inside = false;
    double d = 1e300;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
            p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
        d = std::min(d, segmentDistance(pts[j], pts[i], p));
    }
    return inside ? 0.0 : d;
}

// How far the entity lies from p in plan: by its own geometry where it
// has simple geometry (faces, 2D solids, bounded curves), else by extents.
double pickDistance(const AcDbObjectId& id, const AcGePoint3d& p) {
    AcDbEntity* e = AcDbEntity::cast(acdbPeekObject(id));
    if (e == nullptr)
        return 1e300;
    if (AcDbFace* f = AcDbFace::cast(e)) {
        AcGePoint3d pts[4];
        for (Adesk::UInt16 i = 0; i < 4; ++i)
            f->getVertexAt(i, pts[i]);
        return polygonDistance(pts, 4, p);
    }
    if (AcDbSolid* s = AcDbSolid::cast(e)) {
        AcGePoint3d c[4];
        for (Adesk::UInt16 i = 0; i < 4; ++i)
            s->getPointAt(i, c[i]);
        const AcGePoint3d pts[4] = {c[0], c[1], c[3], c[2]};  // corners run 0, 1, 3, 2
        return polygonDistance(pts, 4, p);
    }
    if (AcDbCurve* c = AcDbCurve::cast(e)) {
        double t0 = 0, t1 = 0;
        if (c->getStartParam(t0) == Acad::eOk && c->getEndParam(t1) == Acad::eOk &&
            std::isfinite(t1) && t1 >= t0) {
            const int n = 512;
            double d = 1e300;
            AcGePoint3d prev;
            c->getPointAtParam(t0, prev);
            for (int k = 1; k <= n; ++k) {
                AcGePoint3d next;
                if (c->getPointAtParam(t0 + (t1 - t0) * k / n, next) != Acad::eOk)
                    break;
                d = std::min(d, segmentDistance(prev, next, p));
                prev = next;
            }
            if (d < 1e300)
                return d;
        }
    }
    AcDbExtents ext;
    if (!planExtents(id, ext))
        return 1e300;
    return planDistance(ext, p);
}

}  // namespace

std::wstring acedUpper(const std::wstring& s) {
    std::wstring u = s;
    for (wchar_t& c : u)
        c = static_cast<wchar_t>(std::towupper(c));
    return u;
}

std::wstring acedTrim(const std::wstring& s) {
    size_t b = s.find_first_not_of(L" \t\r\n");
    if (b == std::wstring::npos)
        return std::wstring();
    size_t e = s.find_last_not_of(L" \t\r\n");
    return s.substr(b, e - b + 1);
}

namespace {

bool reaches(AcDbObject* p, AcedReach reach) {
    if (reach == AcedReach::Everything)
        return true;
    AcDbEntity* e = AcDbEntity::cast(p);
    AcDbLayerTableRecord* layer =
        e ? AcDbLayerTableRecord::cast(acdbPeekObject(e->layerId())) : nullptr;
    if (layer == nullptr)
        return true;
    if (layer->isFrozen())
        return false;
    return reach == AcedReach::Thawed || !layer->isOff();
}

}  // namespace

std::vector<AcDbObjectId> acedSelectableEntities(AcedReach reach) {
    std::vector<AcDbObjectId> ids;
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    if (pDb == nullptr)
        return ids;
    AcDbBlockTableRecord* pMs = AcDbBlockTableRecord::cast(acdbPeekObject(pDb->currentSpaceId()));
    if (pMs == nullptr)
        return ids;
    const AcDbObjectIdArray& all = AcDbObjectAccess::entities(pMs);
    for (int i = 0; i < all.length(); ++i) {
        AcDbObject* p = acdbPeekObject(all[i]);
        if (p != nullptr && !p->isErased() && reaches(p, reach))
            ids.push_back(all[i]);
    }
    return ids;
}

bool acedParsePoint(const std::wstring& text, AcGePoint3d& pt) {
    double v[3] = {0.0, 0.0, 0.0};
    std::wstring rest = acedTrim(text);
    int n = 0;
    while (n < 3) {
        const wchar_t* start = rest.c_str();
        wchar_t* end = nullptr;
        double d = std::wcstod(start, &end);
        if (end == start || !std::isfinite(d))
            return false;
        v[n++] = d;
        std::wstring after = acedTrim(end);
        if (after.empty())
            break;
        if (after[0] != L',')
            return false;
        rest = acedTrim(after.substr(1));
        if (n == 3)
            return false;
    }
    if (n < 2)
        return false;
    pt.set(v[0], v[1], v[2]);
    return true;
}

AcDbObjectId acedPickAt(const AcGePoint3d& pt) {
    const double aperture = pickAperture();
    AcDbObjectId best;
    double bestDist = 0.0;
    for (const AcDbObjectId& id : acedSelectableEntities()) {
        double d = pickDistance(id, pt);
        // The last drawn of equals lies on top.
        if (d <= aperture && (best.isNull() || d <= bestDist)) {
            best = id;
            bestDist = d;
        }
    }
    return best;
}

std::vector<AcDbObjectId> acedEntitiesInRect(const AcGePoint3d& c1, const AcGePoint3d& c2,
                                             bool crossing) {
    const double x0 = std::min(c1.x, c2.x), x1 = std::max(c1.x, c2.x);
    const double y0 = std::min(c1.y, c2.y), y1 = std::max(c1.y, c2.y);
    std::vector<AcDbObjectId> ids;
    for (const AcDbObjectId& id : acedSelectableEntities()) {
        AcDbExtents e;
        if (!planExtents(id, e))
            continue;
        const AcGePoint3d lo = e.minPoint(), hi = e.maxPoint();
        bool inside = lo.x >= x0 && hi.x <= x1 && lo.y >= y0 && hi.y <= y1;
        bool touches = lo.x <= x1 && hi.x >= x0 && lo.y <= y1 && hi.y >= y0;
        if (crossing ? touches : inside)
            ids.push_back(id);
    }
    return ids;
}

// --- Filters --------------------------------------------------------------

AcedSelFilter::AcedSelFilter(const resbuf* filter) {
    for (const resbuf* rb = filter; rb != nullptr; rb = rb->rbnext) {
        // RTDXF0 stands for group 0 where a list builder left it.
        const bool type = rb->restype == 0 || rb->restype == RTDXF0;
        if ((type || rb->restype == 8) && rb->resval.rstring != nullptr) {
            (type ? m_types : m_layers).push_back(acedUpper(rb->resval.rstring));
        } else {
            m_valid = false;
        }
    }
}

bool AcedSelFilter::accepts(const AcDbObjectId& id) const {
    AcDbEntity* e = AcDbEntity::cast(acdbPeekObject(id));
    if (e == nullptr)
        return false;
    for (const std::wstring& pattern : m_types) {
        const ACHAR* dxf = e->isA()->dxfName();
        if (dxf == nullptr || acutWcMatch(acedUpper(dxf).c_str(), pattern.c_str()) != RTNORM)
            return false;
    }
    if (!m_layers.empty()) {
        ACHAR* layer = e->layer();
        std::wstring name = layer ? acedUpper(layer) : std::wstring();
        acutDelString(layer);
        for (const std::wstring& pattern : m_layers)
            if (acutWcMatch(name.c_str(), pattern.c_str()) != RTNORM)
                return false;
    }
    return true;
}
