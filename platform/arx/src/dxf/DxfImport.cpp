// The in-memory drawing into a database. Every entity is built before the
// first one is appended, and what was added is taken back if an append fails,
// so a drawing comes in whole or not at all.
#include "DxfImport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "DxfGroups.h"
#include "DxfReader.h"
#include "acdbhostdb.h"
#include "acestext.h"
#include "acdbhostacis.h"
#include "solids/ModelerBody.h"
#include "gemat3d.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbhatch.h"
#include "dbmain.h"
#include "dbmline.h"
#include "dbmtext.h"
#include "dbpl.h"
#include "dbray.h"
#include "dbspline.h"
#include "dbxline.h"
#include "dbsymtb.h"
#include "winplat/strconv.h"

#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

namespace dxf {

const wchar_t kDiscardedMessage[] = L"Invalid or incomplete DXF input -- drawing discarded.";

namespace {

// Larger files are refused before they are read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1024u * 1024u * 1024u;

std::wstring Widen(const std::string& s) { return winplat::FromUtf8(s); }

AcGePoint3d Pt(const Vec3& v) { return AcGePoint3d(v.x, v.y, v.z); }
AcGeVector3d Vec(const Vec3& v) { return AcGeVector3d(v.x, v.y, v.z); }

AcCmColor CmColor(const Color& c) {
    AcCmColor cm;
    if (c.hasRgb)
        cm.setRGB(static_cast<Adesk::UInt8>(c.rgb >> 16), static_cast<Adesk::UInt8>(c.rgb >> 8),
                  static_cast<Adesk::UInt8>(c.rgb));
    else
        cm.setColorIndex(static_cast<Adesk::UInt16>(c.aci));
    return cm;
}

AcCmColor LayerColor(const Layer& l) {
    Color c;
    c.aci = l.aci;
    c.hasRgb = l.hasRgb;
    c.rgb = l.rgb;
    return CmColor(c);
}

// A status in words for the transcript: its name, or its number when it has
// none.
std::string StatusWords(Acad::ErrorStatus es) {
    const std::string name = winplat::ToUtf8(acadErrorStatusText(es));
    return name.empty() ? "status " + std::to_string(static_cast<int>(es)) : name;
}

std::wstring Refused(const Entity& e, const char* what, Acad::ErrorStatus es) {
    return Widen(Describe(
        {e.line, -1, std::string("the host refused the ") + what + " (" + StatusWords(es) + ")"}));
}

constexpr double kTwoPi = 6.28318530717958647692;

AcGePoint2d Pt2(const Vec3& v) { return AcGePoint2d(v.x, v.y); }

AcDbEntity* Refuse(AcDbEntity* ent, const Entity& e, const char* what, Acad::ErrorStatus es,
                   std::wstring& why) {
    delete ent;
    why = Refused(e, what, es);
    return nullptr;
}

AcDbEntity* BuildSpline(const Entity& e, std::wstring& why) {
    auto* s = new AcDbSpline();
    Acad::ErrorStatus es = Acad::eOk;
    if (e.points.empty()) {
        // Fit points only: the host's cubic through them.
        AcGePoint3dArray fit;
        for (const Vec3& p : e.fitPoints)
            fit.append(Pt(p));
        es = s->setFitData(fit, 3, e.fitTolerance, Vec(e.startTangent), Vec(e.endTangent));
    } else {
        AcGePoint3dArray cps;
        AcGeDoubleArray knots, weights;
        for (const Vec3& p : e.points)
            cps.append(Pt(p));
        for (double k : e.knots)
            knots.append(k);
        for (double w : e.weights)
            weights.append(w);
        // Weights all 1 make no rational curve, whatever the flag says.
        bool rational = false;
        for (double w : e.weights)
            rational = rational || w != 1.0;
        es = s->setNurbsData(e.degree, rational, (e.splineFlags & 1) != 0, (e.splineFlags & 2) != 0,
                             cps, knots, weights);
    }
    if (es != Acad::eOk)
        return Refuse(s, e, "spline", es, why);
    return s;
}

AcDbEntity* BuildEllipse(const Entity& e, std::wstring& why) {
    auto* el = new AcDbEllipse();
    AcGeVector3d n = Vec(e.normal).normal(), major = Vec(e.points[1]);
    major -= n * major.dotProduct(n);
    // The file states parameters; the host keeps angles.
    Acad::ErrorStatus es = el->set(Pt(e.points[0]), n, major, e.ratio);
    if (es != Acad::eOk)
        return Refuse(el, e, "ellipse", es, why);
    double t0 = e.startAngle, t1 = e.endAngle;
    // A full turn, however stated, is the closed ellipse.
    if (std::fabs(std::fabs(t1 - t0) - kTwoPi) < 1e-12 || t1 == t0) {
        t0 = 0.0;
        t1 = kTwoPi;
    }
    el->setStartAngle(el->angleAtParam(t0));
    el->setEndAngle(el->angleAtParam(t1));
    return el;
}

AcDbEntity* BuildMline(const Entity& e, std::wstring& why) {
    auto* ml = new AcDbMline();
    AcDbMlineStyle style;
    while (style.numElements() > 0)
        style.removeElementAt(0);
    // Named as the file names it; a name the host cannot take leaves "STANDARD".
    acdbHostSetFiledMlineStyleName(&style, e.style.name.c_str());
    AcCmColor byLayer;
    byLayer.setColorIndex(256);
    for (double off : e.style.offsets) {
        int index = 0;
        style.addElement(index, off, byLayer, AcDbObjectId::kNull);
    }
    const int f = e.style.flags;
    style.setShowMiters((f & 2) != 0);
    style.setStartSquareCap((f & 16) != 0);
    style.setStartInnerArcs((f & 32) != 0);
    style.setStartRoundCap((f & 64) != 0);
    style.setEndSquareCap((f & 256) != 0);
    style.setEndInnerArcs((f & 512) != 0);
    style.setEndRoundCap((f & 1024) != 0);
    Acad::ErrorStatus es = ml->setStyleData(style);
    if (es == Acad::eOk)
        es = ml->setNormal(Vec(e.normal));
    if (es != Acad::eOk)
        return Refuse(ml, e, "multiline", es, why);
    ml->setScale(e.mlineScale);
    ml->setJustification(static_cast<Mline::MlineJustification>(e.justification));
    ml->setClosedMline((e.mlineFlags & 2) != 0);
    ml->setSupressStartCaps((e.mlineFlags & 4) != 0);
    ml->setSupressEndCaps((e.mlineFlags & 8) != 0);
    for (const Vec3& p : e.points)
        ml->appendSeg(Pt(p));
    return ml;
}

AcDbEntity* BuildHatch(const Entity& e, std::wstring& why) {
    auto* h = new AcDbHatch();
    h->setNormal(Vec(e.normal));
    h->setElevation(e.elevation);
    Acad::ErrorStatus es = Acad::eOk;
    for (std::size_t i = 0; i < e.loops.size() && es == Acad::eOk; ++i) {
        AcGePoint2dArray vertices;
        AcGeDoubleArray bulges;
        for (std::size_t k = 0; k < e.loops[i].vertices.size(); ++k) {
            vertices.append(Pt2(e.loops[i].vertices[k]));
            bulges.append(e.loops[i].bulges[k]);
        }
        es = h->appendLoop(e.loops[i].type, vertices, bulges);
    }
    if (es != Acad::eOk)
        return Refuse(h, e, "hatch boundary", es, why);
    h->setHatchStyle(static_cast<AcDbHatch::HatchStyle>(
        e.hatchStyle >= 0 && e.hatchStyle <= 2 ? e.hatchStyle : 0));
    h->setPatternAngle(e.patternAngle * kTwoPi / 360.0);
    h->setPatternDouble(e.patternDouble);
    if (e.solidFill) {
        h->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    } else if (e.patternType == 0) {
        h->setPattern(AcDbHatch::kUserDefined, L"_USER");
        if (e.patternScale > 0.0)
            h->setPatternSpace(e.patternScale);
    } else if (h->setPattern(AcDbHatch::kPreDefined, e.pattern.c_str()) == Acad::eOk) {
        if (e.patternScale > 0.0)
            h->setPatternScale(e.patternScale);
    } else {
        // A pattern the host does not know draws from the lines the file states.
        h->setPattern(AcDbHatch::kCustomDefined, e.pattern.c_str());
    }
    // The file's own pattern lines, when it states them, are what AutoCAD drew.
    for (const PatternLine& pl : e.patternLines) {
        AcGeDoubleArray dashes;
        for (double d : pl.dashes)
            dashes.append(d);
        h->appendPatternDefinition(pl.angle * kTwoPi / 360.0, pl.base.x, pl.base.y, pl.offset.x,
                                   pl.offset.y, dashes);
    }
    return h;
}

// The host entity of a curve, text, multiline or hatch.
Acad::ErrorStatus BuildCurve(const Entity& e, AcDbEntity*& out, std::wstring& why) {
    switch (e.kind) {
        case Kind::Circle: {
            auto* c = new AcDbCircle(Pt(e.points[0]), Vec(e.normal), e.radius);
            c->setThickness(e.thickness);
            out = c;
            break;
        }
        case Kind::Arc: {
            auto* a =
                new AcDbArc(Pt(e.points[0]), Vec(e.normal), e.radius, e.startAngle, e.endAngle);
            a->setThickness(e.thickness);
            out = a;
            break;
        }
        case Kind::Ellipse:
            out = BuildEllipse(e, why);
            break;
        case Kind::Spline:
            out = BuildSpline(e, why);
            break;
        case Kind::Ray: {
            auto* r = new AcDbRay();
            r->setBasePoint(Pt(e.points[0]));
            r->setUnitDir(Vec(e.points[1]));
            out = r;
            break;
        }
        case Kind::Xline: {
            auto* x = new AcDbXline();
            x->setBasePoint(Pt(e.points[0]));
            x->setUnitDir(Vec(e.points[1]));
            out = x;
            break;
        }
        case Kind::Text: {
            auto* t = new AcDbText(Pt(e.points[0]), e.text.c_str());
            t->setNormal(Vec(e.normal));
            // A height of 0 (the style's) leaves the host's default.
            if (e.height > 0.0)
                t->setHeight(e.height);
            t->setRotation(e.rotation * kTwoPi / 360.0);
            out = t;
            break;
        }
        case Kind::MText: {
            auto* t = new AcDbMText();
            t->setLocation(Pt(e.points[0]));
            t->setNormal(Vec(e.normal));
            t->setDirection(Vec(e.points[1]));
            if (e.height > 0.0)
                t->setTextHeight(e.height);
            if (e.refWidth > 0.0)
                t->setWidth(e.refWidth);
            t->setAttachment(static_cast<AcDbMText::AttachmentPoint>(e.attachment));
            t->setFlowDirection(static_cast<AcDbMText::FlowDirection>(e.flow));
            t->setContents(e.text.c_str());
            out = t;
            break;
        }
        case Kind::Mline:
            out = BuildMline(e, why);
            break;
        case Kind::Hatch:
            out = BuildHatch(e, why);
            break;
        default:
            why = Widen(Describe({e.line, -1, "no host entity for this kind"}));
            return Acad::eInvalidInput;
    }
    return out ? Acad::eOk : Acad::eInvalidInput;
}

// Builds the host entity for `e`, not yet in any database.
Acad::ErrorStatus Build(const Entity& e, AcDbEntity*& out, std::wstring& why) {
    out = nullptr;
    Acad::ErrorStatus es = Acad::eOk;
    switch (e.kind) {
        case Kind::Face: {
            const auto& p = e.points;
            auto* f = new AcDbFace(Pt(p[0]), Pt(p[1]), Pt(p[2]), Pt(p[3]),
                                   (e.invisibleEdges & 1) == 0, (e.invisibleEdges & 2) == 0,
                                   (e.invisibleEdges & 4) == 0, (e.invisibleEdges & 8) == 0);
            out = f;
            break;
        }
        case Kind::Solid: {
            const auto& p = e.points;
            auto* s = new AcDbSolid(Pt(p[0]), Pt(p[1]), Pt(p[2]), Pt(p[3]));
            s->setNormal(Vec(e.normal));
            s->setThickness(e.thickness);
            out = s;
            break;
        }
        case Kind::Point: {
            auto* pt = new AcDbPoint(Pt(e.points[0]));
            pt->setNormal(Vec(e.normal));
            pt->setThickness(e.thickness);
            out = pt;
            break;
        }
        case Kind::Line: {
            auto* l = new AcDbLine(Pt(e.points[0]), Pt(e.points[1]));
            l->setNormal(Vec(e.normal));
            l->setThickness(e.thickness);
            out = l;
            break;
        }
        case Kind::Polyline: {
            // The host's PLINETYPE default: old-style 2D polylines load as lightweight ones.
            auto* pl = new AcDbPolyline();
            out = pl;
            for (std::size_t i = 0; i < e.points.size() && es == Acad::eOk; ++i)
                es = pl->addVertexAt(static_cast<unsigned int>(i),
                                     AcGePoint2d(e.points[i].x, e.points[i].y), e.bulges[i],
                                     e.startWidths[i], e.endWidths[i]);
            if (es != Acad::eOk) {
                why = Refused(e, "polyline", es);
                break;
            }
            pl->setClosed(e.closed);
            pl->setElevation(e.elevation);
            pl->setNormal(Vec(e.normal));
            pl->setThickness(e.thickness);
            break;
        }
        case Kind::Polyline3d: {
            AcGePoint3dArray pts;
            for (const Vec3& p : e.points)
                pts.append(Pt(p));
            out = new AcDb3dPolyline(AcDb::k3dSimplePoly, pts, e.closed);
            break;
        }
        case Kind::PolygonMesh: {
            AcGePoint3dArray pts;
            for (const Vec3& p : e.points)
                pts.append(Pt(p));
            out = new AcDbPolygonMesh(AcDb::kSimpleMesh, static_cast<Adesk::Int16>(e.m),
                                      static_cast<Adesk::Int16>(e.n), pts, e.mClosed, e.nClosed);
            break;
        }
        case Kind::PolyFaceMesh: {
            auto* mesh = new AcDbPolyFaceMesh();
            out = mesh;
            for (const Vec3& p : e.points) {
                auto* v = new AcDbPolyFaceMeshVertex(Pt(p));
                es = mesh->appendVertex(v);
                if (es != Acad::eOk) {
                    delete v;
                    why = Refused(e, "polyface mesh vertex", es);
                    break;
                }
                v->close();
            }
            for (std::size_t i = 0; i < e.faces.size() && es == Acad::eOk; ++i) {
                const auto& f = e.faces[i];
                auto* r = new AcDbFaceRecord(f[0], f[1], f[2], f[3]);
                es = mesh->appendFaceRecord(r);
                if (es != Acad::eOk) {
                    delete r;
                    why = Refused(e, "polyface mesh face record", es);
                    break;
                }
                r->close();
            }
            break;
        }
        case Kind::Circle:
        case Kind::Arc:
        case Kind::Ellipse:
        case Kind::Spline:
        case Kind::Ray:
        case Kind::Xline:
        case Kind::Text:
        case Kind::MText:
        case Kind::Mline:
        case Kind::Hatch:
            es = BuildCurve(e, out, why);
            break;
        case Kind::Insert:
            why = Widen(Describe({e.line, -1, "unexpanded block reference"}));
            return Acad::eInvalidInput;
        case Kind::Acis:
            why = Widen(Describe({e.line, -1, "ACIS entity outside the ACIS path"}));
            return Acad::eInvalidInput;
    }
    if (es != Acad::eOk) {
        delete out;
        out = nullptr;
        return es;
    }
    out->setColor(CmColor(e.color));
    return Acad::eOk;
}

// ACIS data read once, however many block references place it: copies share
// the data, and their bodies share its shapes.
struct AcisRead {
    bool ok = false;
    std::string error;
    std::vector<acis::BodyShape> bodies;
    std::vector<acis::LooseBox> boxes;  // one a body
};
using AcisReads = std::unordered_map<const std::string*, AcisRead>;

// `shape` where the 4x4 map `m` puts it. A rigid motion shares the shape under
// a new location; a scale copies it; unequal scale or shear restates its
// surfaces as B-splines. False with the reason in `why`.
bool Place(const double m[4][4], const acis::LooseBox& box, TopoDS_Shape& shape, std::string& why) {
    // The body's box, kept from its reading, answers the reach for every
    // placement.
    const double reach = acis::BoxReach(box, m);
    if (!(reach <= acis::kMaxReach)) {
        why = "its block reference places it so that it " + acis::BeyondReach(reach);
        return false;
    }
    if (IsRigidMotion(m)) {
        gp_Trsf t;
        t.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0],
                    m[2][1], m[2][2], m[2][3]);
        shape = shape.Moved(TopLoc_Location(t));
        return true;
    }
    const arxsolids::ModelStatus status = acis::IsSimilarity(m)
                                              ? arxsolids::TransformShape(m, shape, &box)
                                              : arxsolids::GeneralTransformShape(m, shape);
    switch (status) {
        case arxsolids::ModelStatus::Ok:
            return true;
        case arxsolids::ModelStatus::ModelingFailure:
            why = "its block reference flattens it, or scales it too small to keep";
            return false;
        default:
            why = "its block reference places it where the modeler cannot";
            return false;
    }
}

// The bodies of an ACIS entity, placed where the drawing has it. False, with
// the transcript's line in `why`, when the data are missing or refused: the
// entity is skipped, the drawing still comes in.
bool BuildAcis(const Entity& e, AcisReads& reads, std::vector<AcDbEntity*>& out,
               std::wstring& why) {
    const std::string head = e.acisType + " on line " + std::to_string(e.line) + " skipped: ";
    if (!e.acis) {
        why = Widen(head + e.acisProblem);
        return false;
    }
    auto [at, fresh] = reads.try_emplace(e.acis.get());
    AcisRead& read = at->second;
    if (fresh) {
        acis::Expected<std::vector<acis::BodyShape>> bodies =
            acis::ReadAcisShapes(e.acis->data(), e.acis->size());
        read.ok = bool(bodies);
        if (read.ok)
            read.bodies = std::move(*bodies);
        else
            read.error = bodies.Why();
        if (read.ok && read.bodies.empty()) {
            read.ok = false;
            read.error = "no body in its ACIS data";
        }
        for (const acis::BodyShape& body : read.bodies)
            read.boxes.push_back(acis::LooseBoxOf(body.shape));
    }
    if (!read.ok) {
        why = Widen(head + read.error);
        return false;
    }
    // The placement that block references gave it, unless it is none.
    const Vec3& o = e.points[0];
    double m[4][4] = {{1, 0, 0, o.x}, {0, 1, 0, o.y}, {0, 0, 1, o.z}, {0, 0, 0, 1}};
    bool moved = o.x != 0 || o.y != 0 || o.z != 0;
    for (int c = 0; c < 3; ++c) {
        const Vec3& p = e.points[c + 1];
        const double axis[3] = {p.x - o.x, p.y - o.y, p.z - o.z};
        for (int r = 0; r < 3; ++r) {
            m[r][c] = axis[r];
            moved = moved || axis[r] != (r == c ? 1.0 : 0.0);
        }
    }
    std::vector<AcDbEntity*> made;
    auto refuse = [&](const std::string& reason) {
        for (AcDbEntity* ent : made)
            delete ent;
        why = Widen(head + reason);
        return false;
    };
    for (std::size_t k = 0; k < read.bodies.size(); ++k) {
        acis::BodyShape placed = read.bodies[k];
        std::string reason;
        if (moved && !Place(m, read.boxes[k], placed.shape, reason))
            return refuse(reason);
        Acad::ErrorStatus es;
        made.push_back(acis::NewBodyEntity(placed, es));
        if (es != Acad::eOk)
            return refuse("the host refused its body");
        made.back()->setColor(CmColor(e.color));
    }
    out.insert(out.end(), made.begin(), made.end());
    return true;
}

// Layers and linetypes that the drawing needs, found or created in the database.
class SymbolMaker {
public:
    SymbolMaker(AcDbDatabase* db, const Drawing& d) : m_db(db) {
        for (const Layer& l : d.layers)
            m_layerDefs.emplace(UpperName(l.name), &l);
        for (const std::wstring& l : d.linetypes)
            m_linetypeDefs.insert(UpperName(l));
    }

    ~SymbolMaker() { close(); }

    void close() {
        if (m_layers)
            m_layers->close();
        if (m_linetypes)
            m_linetypes->close();
        m_layers = nullptr;
        m_linetypes = nullptr;
    }

    Acad::ErrorStatus open() {
        Acad::ErrorStatus es = m_db->getLayerTable(m_layers, AcDb::kForWrite);
        if (es != Acad::eOk)
            return es;
        return m_db->getLinetypeTable(m_linetypes, AcDb::kForWrite);
    }

    // An existing layer is reused as it stands; a new one takes the file's
    // record, but stays unlocked until every entity is in (see lockNewLayers).
    Acad::ErrorStatus layer(const std::wstring& name, int line, AcDbObjectId& id,
                            std::wstring& why) {
        if (m_layers->getAt(name.c_str(), id) == Acad::eOk)
            return Acad::eOk;
        const auto known = m_layerDefs.find(UpperName(name));
        Layer fallback;
        const Layer* def = known != m_layerDefs.end() ? known->second : &fallback;
        auto* rec = new AcDbLayerTableRecord();
        rec->setColor(LayerColor(*def));
        rec->setIsOff(def->off);
        rec->setIsFrozen(def->frozen);
        AcDbObjectId lt = m_db->continuousLinetype();
        if (!def->linetype.empty() && linetype(def->linetype, lt) != Acad::eOk)
            lt = m_db->continuousLinetype();
        rec->setLinetypeObjectId(lt);
        // Named as the file names it: the host's own system layers begin with '*'.
        Acad::ErrorStatus es = acdbHostAddFiledRecord(m_layers, rec, name.c_str(), id);
        if (es != Acad::eOk) {
            delete rec;
            const bool fromTable = def != &fallback;
            why = Widen(Describe({fromTable ? def->line : line, fromTable ? 2 : 8,
                                  "layer name " + QuotedName(name) + " refused by the host (" +
                                      StatusWords(es) + ")"}));
            return es;
        }
        rec->close();
        m_created.push_back(id);
        if (def->locked)
            m_toLock.push_back(id);
        ++m_layersCreated;
        return Acad::eOk;
    }

    void lockNewLayers() {
        for (const AcDbObjectId& id : m_toLock) {
            AcDbLayerTableRecord* rec = nullptr;
            if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk)
                continue;
            rec->setIsLocked(true);
            rec->close();
        }
    }

    // A linetype that the database has, or that the file's LTYPE table defines.
    Acad::ErrorStatus linetype(const std::wstring& name, AcDbObjectId& id) {
        if (SameName(name, L"BYLAYER")) {
            id = m_db->byLayerLinetype();
            return Acad::eOk;
        }
        if (SameName(name, L"BYBLOCK")) {
            id = m_db->byBlockLinetype();
            return Acad::eOk;
        }
        if (m_linetypes->getAt(name.c_str(), id) == Acad::eOk)
            return Acad::eOk;
        if (m_linetypeDefs.count(UpperName(name)) == 0)
            return Acad::eKeyNotFound;
        auto* rec = new AcDbLinetypeTableRecord();
        Acad::ErrorStatus es = acdbHostAddFiledRecord(m_linetypes, rec, name.c_str(), id);
        if (es != Acad::eOk) {
            delete rec;
            return es;
        }
        rec->close();
        m_created.push_back(id);
        return Acad::eOk;
    }

    const std::vector<AcDbObjectId>& created() const { return m_created; }
    int layersCreated() const { return m_layersCreated; }

private:
    AcDbDatabase* m_db;
    AcDbLayerTable* m_layers = nullptr;
    AcDbLinetypeTable* m_linetypes = nullptr;
    std::unordered_map<std::wstring, const Layer*> m_layerDefs;  // by upper-case name
    std::unordered_set<std::wstring> m_linetypeDefs;
    std::vector<AcDbObjectId> m_created;
    std::vector<AcDbObjectId> m_toLock;
    int m_layersCreated = 0;
};

void EraseAll(const std::vector<AcDbObjectId>& ids) {
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, *it, AcDb::kForWrite) == Acad::eOk) {
            obj->erase();
            obj->close();
        }
    }
}

// Entities taken back: a locked layer is unlocked for the moment, as the
// host refuses to open its entities for write.
void EraseEntities(const std::vector<AcDbObjectId>& ids, const std::vector<AcDbObjectId>& layers) {
    std::vector<AcDbObjectId> unlocked;
    for (const AcDbObjectId& id : layers) {
        if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end())
            continue;
        AcDbLayerTableRecord* rec = nullptr;
        if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        if (rec->isLocked()) {
            rec->setIsLocked(false);
            unlocked.push_back(id);
        }
        rec->close();
    }
    EraseAll(ids);
    for (const AcDbObjectId& id : unlocked) {
        AcDbLayerTableRecord* rec = nullptr;
        if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk)
            continue;
        rec->setIsLocked(true);
        rec->close();
    }
}

struct Pending {
    AcDbEntity* entity;
    bool paperSpace;
    AcDbObjectId layer;
};

void DeleteAll(std::vector<Pending>& pending, std::size_t from) {
    for (std::size_t i = from; i < pending.size(); ++i)
        delete pending[i].entity;
    pending.clear();
}

Acad::ErrorStatus Fail(ImportReport& report, const std::wstring& why, Acad::ErrorStatus es) {
    report.error = why;
    report.modelSpace = report.paperSpace = report.layersCreated = 0;
    return es;
}

Acad::ErrorStatus AddToDatabase(AcDbDatabase* db, const Drawing& d, const Flattened& flat,
                                ImportReport& report) {
    // 1. Every entity built, nothing touched yet.
    std::vector<Pending> pending;
    std::vector<const Entity*> sources;
    std::wstring why;
    std::vector<std::wstring> acisRefused;
    AcisReads acisReads;
    std::map<std::string, long long> refusedKinds;
    for (const auto* space : {&flat.modelSpace, &flat.paperSpace}) {
        for (const Entity& e : *space) {
            if (e.kind == Kind::Acis) {
                std::vector<AcDbEntity*> bodies;
                if (!BuildAcis(e, acisReads, bodies, why)) {
                    acisRefused.push_back(why);
                    ++refusedKinds[e.acisType];
                    continue;
                }
                for (AcDbEntity* body : bodies) {
                    pending.push_back({body, space == &flat.paperSpace, AcDbObjectId::kNull});
                    sources.push_back(&e);
                }
                continue;
            }
            AcDbEntity* ent = nullptr;
            Acad::ErrorStatus es = Build(e, ent, why);
            if (es != Acad::eOk) {
                DeleteAll(pending, 0);
                return Fail(report, why, Acad::eDxfReadAborted);
            }
            pending.push_back({ent, space == &flat.paperSpace, AcDbObjectId::kNull});
            sources.push_back(&e);
        }
    }

    // 2. Layers and linetypes: the file's own, then those only entities name.
    SymbolMaker symbols(db, d);
    std::vector<AcDbObjectId> added, addedLayers;
    auto undo = [&](const std::wstring& text, std::size_t notAppendedFrom) {
        DeleteAll(pending, notAppendedFrom);
        symbols.close();
        EraseEntities(added, addedLayers);
        EraseAll(symbols.created());
        return Fail(report, text, Acad::eDxfReadAborted);
    };
    Acad::ErrorStatus es = symbols.open();
    if (es != Acad::eOk)
        return undo(
            L"The drawing's symbol tables cannot be opened (" + Widen(StatusWords(es)) + L").", 0);
    AcDbObjectId id;
    for (const Layer& l : d.layers)
        if (symbols.layer(l.name, l.line, id, why) != Acad::eOk)
            return undo(why, 0);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Entity& e = *sources[i];
        if (symbols.layer(e.layer, e.line, id, why) != Acad::eOk)
            return undo(why, 0);
        pending[i].entity->setLayer(id);
        pending[i].layer = id;
        AcDbObjectId lt;
        if (!e.linetype.empty() && symbols.linetype(e.linetype, lt) == Acad::eOk)
            pending[i].entity->setLinetype(lt);
    }
    symbols.close();

    // 3. Appended in file order.
    AcDbBlockTable* table = nullptr;
    es = db->getBlockTable(table, AcDb::kForRead);
    if (es != Acad::eOk)
        return undo(L"The block table cannot be opened.", 0);
    AcDbBlockTableRecord* model = nullptr;
    AcDbBlockTableRecord* paper = nullptr;
    es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
    if (es == Acad::eOk && !flat.paperSpace.empty())
        es = table->getAt(ACDB_PAPER_SPACE, paper, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk) {
        if (model)
            model->close();
        return undo(L"Model or paper space cannot be opened.", 0);
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        AcDbObjectId eid;
        es = (pending[i].paperSpace ? paper : model)->appendAcDbEntity(eid, pending[i].entity);
        if (es != Acad::eOk) {
            model->close();
            if (paper)
                paper->close();
            return undo(Refused(*sources[i], "entity", es), i);
        }
        pending[i].entity->close();
        added.push_back(eid);
        addedLayers.push_back(pending[i].layer);
        ++(pending[i].paperSpace ? report.paperSpace : report.modelSpace);
    }
    model->close();
    if (paper)
        paper->close();
    pending.clear();
    symbols.lockNewLayers();
    report.skipped = flat.skipped + static_cast<int>(acisRefused.size());
    report.skippedKinds = flat.skippedKinds;
    for (const auto& [kind, n] : refusedKinds)
        report.skippedKinds[kind] += n;
    report.acisRefused = std::move(acisRefused);
    report.layersCreated = symbols.layersCreated();
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus ImportText(AcDbDatabase* db, std::string_view text, ImportReport& report) {
    report = ImportReport();
    if (!db)
        return Fail(report, L"No drawing to import into.", Acad::eNoDatabase);
    Drawing drawing;
    Flattened flat;
    Error err;
    if (!Read(text, drawing, flat, err))
        return Fail(report, Widen(Describe(err)), Acad::eDxfReadAborted);
    return AddToDatabase(db, drawing, flat, report);
}

Acad::ErrorStatus ImportFile(AcDbDatabase* db, const std::wstring& path, ImportReport& report) {
    report = ImportReport();
    const std::string native = winplat::ToNativePath(path);
    struct stat st;
    if (native.empty() || ::stat(native.c_str(), &st) != 0)
        return Fail(report, L"Cannot find file \"" + path + L"\".", Acad::eFileNotFound);
    if (!S_ISREG(st.st_mode))
        return Fail(report, L"\"" + path + L"\" is not a file.", Acad::eFileAccessErr);
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes)
        return Fail(report, L"File \"" + path + L"\" is too large.", Acad::eFileAccessErr);
    std::ifstream in(native, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad())
        return Fail(report, L"Cannot read file \"" + path + L"\".", Acad::eFileAccessErr);
    return ImportText(db, text.str(), report);
}

std::wstring Summary(const ImportReport& report) {
    std::wstring s = L"DXF import: " + std::to_wstring(report.modelSpace) +
                     (report.modelSpace == 1 ? L" entity" : L" entities") +
                     L" added to model space";
    if (report.paperSpace)
        s += L", " + std::to_wstring(report.paperSpace) + L" to paper space";
    s += L", " + std::to_wstring(report.skipped) + L" skipped";
    // Largest first, ties by name; past a few kinds the rest are summed so
    // that a file of many odd kinds still gives one short line.
    std::vector<std::pair<std::string, long long>> kinds(report.skippedKinds.begin(),
                                                         report.skippedKinds.end());
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const std::size_t named = kinds.size() <= kSummaryKinds + 1 ? kinds.size() : kSummaryKinds;
    for (std::size_t i = 0; i < named; ++i) {
        std::string name = kinds[i].first;
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        s += (i == 0 ? L" (" : L", ") + std::to_wstring(kinds[i].second) + L" " + Widen(name);
    }
    if (named < kinds.size()) {
        long long rest = 0;
        for (std::size_t i = named; i < kinds.size(); ++i)
            rest += kinds[i].second;
        s += L", " + std::to_wstring(rest) + L" of " + std::to_wstring(kinds.size() - named) +
             L" other kinds";
    }
    return s + (kinds.empty() ? L"." : L").");
}

}  // namespace dxf

Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR* dxfFilename, const ACHAR* logFilename) {
    if (!dxfFilename)
        return Acad::eInvalidInput;
    dxf::ImportReport report;
    Acad::ErrorStatus es = dxf::ImportFile(this, dxfFilename, report);
    if (logFilename) {
        std::ofstream log(winplat::ToNativePath(logFilename), std::ios::binary | std::ios::trunc);
        std::wstring text = es == Acad::eOk ? dxf::Summary(report) : report.error;
        if (es == Acad::eOk)
            for (auto it = report.acisRefused.rbegin(); it != report.acisRefused.rend(); ++it)
                text = *it + L"\n" + text;
        if (es == Acad::eDxfReadAborted)
            text += L"\n" + std::wstring(dxf::kDiscardedMessage);
        log << winplat::ToUtf8(text) << "\n";
    }
    return es;
}
