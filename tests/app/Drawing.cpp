#include "Drawing.h"

#include "dbapserv.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace trivane_test {

AcDbObjectId AddToModelSpace(AcDbEntity* entity)
{
    AcDbObjectId id;
    AcDbBlockTable* table = nullptr;
    if (acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead) !=
        Acad::eOk) {
        delete entity;
        return id;
    }
    AcDbBlockTableRecord* modelSpace = nullptr;
    Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk) {
        delete entity;
        return id;
    }
    if (modelSpace->appendAcDbEntity(id, entity) == Acad::eOk)
        entity->close();
    else
        delete entity;
    modelSpace->close();
    return id;
}

AcDbObjectId AddFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                     const AcGePoint3d& p3)
{
    return AddToModelSpace(new AcDbFace(p0, p1, p2, p3));
}

AcDbObjectId AddPolyFaceCube(const AcGePoint3d& o, double s)
{
    AcDbPolyFaceMesh* mesh = new AcDbPolyFaceMesh();
    AcDbObjectId id = AddToModelSpace(mesh);
    if (acdbOpenObject(mesh, id, AcDb::kForWrite) != Acad::eOk)
        return id;
    for (int k = 0; k < 8; ++k) {
        AcGePoint3d p(o.x + s * (k & 1), o.y + s * ((k >> 1) & 1), o.z + s * ((k >> 2) & 1));
        AcDbPolyFaceMeshVertex* v = new AcDbPolyFaceMeshVertex(p);
        if (mesh->appendVertex(v) == Acad::eOk)
            v->close();
        else
            delete v;
    }
    const Adesk::Int16 faces[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                                      {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& f : faces) {
        AcDbFaceRecord* r = new AcDbFaceRecord(f[0], f[1], f[2], f[3]);
        if (mesh->appendFaceRecord(r) == Acad::eOk)
            r->close();
        else
            delete r;
    }
    mesh->close();
    return id;
}

AcDbObjectId AddPolygonGrid(const AcGePoint3d& o, int m, int n)
{
    AcGePoint3dArray points;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            points.append(AcGePoint3d(o.x + j, o.y + i, o.z + 0.25 * ((i + j) % 2)));
    return AddToModelSpace(new AcDbPolygonMesh(AcDb::kSimpleMesh, static_cast<Adesk::Int16>(m),
                                               static_cast<Adesk::Int16>(n), points,
                                               Adesk::kFalse, Adesk::kFalse));
}

AcDbObjectId AddLine(const AcGePoint3d& from, const AcGePoint3d& to)
{
    return AddToModelSpace(new AcDbLine(from, to));
}

}  // namespace trivane_test
