// AcadOnConvertDispatch.cpp: one entity to new openNURBS objects by its
// exact class name, and the readers that explode an entity first (3D
// solids, bodies, regions, multilines and hatches).
#include "AcadOnConvert.h"

#include <cwchar>
#include <memory>

#include <dbbody.h>
#include <dbelipse.h>
#include <dbhatch.h>
#include <dbmline.h>
#include <dbpl.h>
#include <dbray.h>
#include <dbregion.h>
#include <dbsol3d.h>
#include <dbspline.h>
#include <dbxline.h>

static const wchar_t* const kMlineNotExploded = L"Unable to explode MLINE object";

// Pieces of solids, bodies and regions go back through the dispatcher and
// may explode again. A piece that explodes into itself would recurse for
// ever: past this depth a piece is not exploded (it adds nothing).
static const int kMaxExplodeDepth = 8;
static int s_nExplodeDepth = 0;

namespace {

// The exploded pieces belong to whoever exploded the entity: every one is
// released when the array goes, on every road.
class ExplodedPieces {
public:
    ~ExplodedPieces() {
        for (int i = 0; i < m_pieces.length(); i++)
            delete static_cast<AcDbEntity*>(m_pieces[i]);
    }
    AcDbVoidPtrArray& Array() { return m_pieces; }
    int Count() const { return m_pieces.length(); }
    AcDbEntity* At(int i) const { return static_cast<AcDbEntity*>(m_pieces[i]); }
    // Releases piece i now.
    void Release(int i) {
        delete static_cast<AcDbEntity*>(m_pieces[i]);
        m_pieces[i] = NULL;
    }

private:
    AcDbVoidPtrArray m_pieces;
};

class ExplodeDepth {
public:
    ExplodeDepth() { s_nExplodeDepth++; }
    ~ExplodeDepth() { s_nExplodeDepth--; }
    ExplodeDepth(const ExplodeDepth&) = delete;
    ExplodeDepth& operator=(const ExplodeDepth&) = delete;
};

}  // namespace

// Explodes the entity and sends every piece through the dispatcher with an
// empty definition list; 0 only when the entity does not explode (or lies
// too deep), before anything is appended.
static int ExplodeToObjects(const AcDbEntity* pEntity, ON_SimpleArray<ON_Object*>& objects) {
    if (s_nExplodeDepth >= kMaxExplodeDepth)
        return 0;
    ExplodeDepth depth;
    ExplodedPieces pieces;
    if (pEntity->explode(pieces.Array()) != Acad::eOk)
        return 0;
    const ON_ClassArray<ON_InstanceDefinition> noDefinitions;
    for (int i = 0; i < pieces.Count(); i++) {
        if (pieces.At(i) == NULL)
            continue;
        AcadOnConvert::EntityToObjects(pieces.At(i), objects, noDefinitions);
        pieces.Release(i);
    }
    return 1;
}

int AcadOnConvert::Explode3dSolidToObjects(const AcDb3dSolid* pSolid,
                                           ON_SimpleArray<ON_Object*>& objects) {
    return ExplodeToObjects(pSolid, objects);
}

int AcadOnConvert::ExplodeBodyToObjects(const AcDbBody* pBody,
                                        ON_SimpleArray<ON_Object*>& objects) {
    return ExplodeToObjects(pBody, objects);
}

int AcadOnConvert::ExplodeRegionToObjects(const AcDbRegion* pRegion,
                                          ON_SimpleArray<ON_Object*>& objects) {
    return ExplodeToObjects(pRegion, objects);
}

// The line pieces of the exploded entity, each read into one working curve
// and appended by copy. Pieces of other kinds (the arcs of a multiline's
// round caps, say) are skipped; all are released.
static int ExplodeToLines(const AcDbEntity* pEntity, ON_ClassArray<ON_LineCurve>& lines) {
    ExplodedPieces pieces;
    if (pEntity->explode(pieces.Array()) != Acad::eOk)
        return 0;
    ON_LineCurve line;
    for (int i = 0; i < pieces.Count(); i++) {
        if (pieces.At(i) == NULL)
            continue;
        if (const AcDbLine* pLine = AcDbLine::cast(pieces.At(i))) {
            AcadOnConvert::AcDbLineToLineCurve(pLine, line);
            lines.Append(line);
        }
        pieces.Release(i);
    }
    return 1;
}

int AcadOnConvert::AcDbMlineToLineCurves(const AcDbMline* pMline,
                                         ON_ClassArray<ON_LineCurve>& lines) {
    if (!ExplodeToLines(pMline, lines)) {
        m_strError = kMlineNotExploded;
        return 0;
    }
    return 1;
}

int AcadOnConvert::AcDbHatchToLineCurves(const AcDbHatch* pHatch,
                                         ON_ClassArray<ON_LineCurve>& lines) {
    return ExplodeToLines(pHatch, lines);
}

// A new T filled by the reader from the entity (cast to its class by name):
// appended when the reader gives nonzero, deleted otherwise.
template <class TObject, class TEntity, class TReader>
static int AppendOne(const AcDbEntity* pEntity, ON_SimpleArray<ON_Object*>& objects,
                     TReader reader) {
    const TEntity* pTyped = TEntity::cast(pEntity);
    if (pTyped == NULL)
        return 0;
    std::unique_ptr<TObject> pObject(new TObject());
    if (!reader(pTyped, *pObject))
        return 0;
    objects.Append(pObject.release());
    return 1;
}

// The line curves of an exploded multiline or hatch, each as a new object.
template <class TEntity>
static int AppendLines(const AcDbEntity* pEntity, ON_SimpleArray<ON_Object*>& objects,
                       int (*reader)(const TEntity*, ON_ClassArray<ON_LineCurve>&)) {
    const TEntity* pTyped = TEntity::cast(pEntity);
    if (pTyped == NULL)
        return 0;
    ON_ClassArray<ON_LineCurve> lines;
    if (!reader(pTyped, lines))
        return 0;
    for (int i = 0; i < lines.Count(); i++)
        objects.Append(new ON_LineCurve(lines[i]));
    return 1;
}

template <class TEntity>
static int Explode(const AcDbEntity* pEntity, ON_SimpleArray<ON_Object*>& objects,
                   int (*reader)(const TEntity*, ON_SimpleArray<ON_Object*>&)) {
    const TEntity* pTyped = TEntity::cast(pEntity);
    return pTyped == NULL ? 0 : reader(pTyped, objects);
}

int AcadOnConvert::EntityToObjects(const AcDbEntity* pEntity, ON_SimpleArray<ON_Object*>& objects,
                                   const ON_ClassArray<ON_InstanceDefinition>& definitions) {
    if (pEntity == NULL)
        return 0;
    const wchar_t* pszName = pEntity->isA()->name();
    auto is = [pszName](const wchar_t* pszRow) { return std::wcscmp(pszName, pszRow) == 0; };

    if (is(L"AcDbPoint"))
        return AppendOne<ON_Point, AcDbPoint>(pEntity, objects, AcDbPointToOnPoint);
    if (is(L"AcDbLine"))
        return AppendOne<ON_LineCurve, AcDbLine>(pEntity, objects, AcDbLineToLineCurve);
    if (is(L"AcDbRay"))
        return AppendOne<ON_LineCurve, AcDbRay>(pEntity, objects, AcDbRayToLineCurve);
    if (is(L"AcDbXline"))
        return AppendOne<ON_LineCurve, AcDbXline>(pEntity, objects, AcDbXlineToLineCurve);
    if (is(L"AcDbMline"))
        return AppendLines<AcDbMline>(pEntity, objects, AcDbMlineToLineCurves);
    if (is(L"AcDbCircle"))
        return AppendOne<ON_ArcCurve, AcDbCircle>(pEntity, objects, AcDbCircleToArcCurve);
    if (is(L"AcDbArc"))
        return AppendOne<ON_ArcCurve, AcDbArc>(pEntity, objects, AcDbArcToArcCurve);
    if (is(L"AcDbEllipse"))
        return AppendOne<ON_NurbsCurve, AcDbEllipse>(pEntity, objects, AcDbEllipseToNurbsCurve);
    if (is(L"AcDbPolyline"))
        return AppendOne<ON_PolylineCurve, AcDbPolyline>(pEntity, objects,
                                                         AcDbPolylineToPolylineCurve);
    if (is(L"AcDb3dPolyline"))
        return AppendOne<ON_PolylineCurve, AcDb3dPolyline>(pEntity, objects,
                                                           AcDb3dPolylineToPolylineCurve);
    if (is(L"AcDbSpline"))
        return AppendOne<ON_NurbsCurve, AcDbSpline>(pEntity, objects, AcDbSplineToNurbsCurve);
    if (is(L"AcDbFace"))
        return AppendOne<ON_Mesh, AcDbFace>(pEntity, objects, AcDbFaceToMesh);
    if (is(L"AcDbPolyFaceMesh"))
        return AppendOne<ON_Mesh, AcDbPolyFaceMesh>(pEntity, objects, AcDbPolyFaceMeshToMesh);
    if (is(L"AcDbPolygonMesh"))
        return AppendOne<ON_Mesh, AcDbPolygonMesh>(pEntity, objects, AcDbPolygonMeshToMesh);
    if (is(L"AcDbSolid"))
        return AppendOne<ON_NurbsSurface, AcDbSolid>(pEntity, objects, AcDbSolidToNurbsSurface);
    if (is(L"AcDbHatch"))
        return AppendLines<AcDbHatch>(pEntity, objects, AcDbHatchToLineCurves);
    if (is(L"AcDb3dSolid"))
        return Explode<AcDb3dSolid>(pEntity, objects, Explode3dSolidToObjects);
    if (is(L"AcDbBody"))
        return Explode<AcDbBody>(pEntity, objects, ExplodeBodyToObjects);
    if (is(L"AcDbRegion"))
        return Explode<AcDbRegion>(pEntity, objects, ExplodeRegionToObjects);
    if (is(L"AcDbBlockReference")) {
        return AppendOne<ON_InstanceRef, AcDbBlockReference>(
            pEntity, objects,
            [&definitions](const AcDbBlockReference* pReference, ON_InstanceRef& reference) {
                return AcDbBlockReferenceToInstanceRef(pReference, reference, definitions);
            });
    }
    if (is(L"AcDbText")) {
        // Nothing of the text is read: the object stays in its default state.
        objects.Append(new ON_TextEntity2());
        return 1;
    }
    return 0;
}
