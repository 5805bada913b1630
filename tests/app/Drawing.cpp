#include "Drawing.h"

#include "dbapserv.h"
#include "dbents.h"

namespace trivane_test {

AcDbBlockTableRecord* OpenModelSpace() {
    AcDbBlockTable* table = nullptr;
    if (acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead) !=
        Acad::eOk)
        return nullptr;
    AcDbBlockTableRecord* modelSpace = nullptr;
    if (table->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite) != Acad::eOk)
        modelSpace = nullptr;
    table->close();
    return modelSpace;
}

AcDbObjectId AddEntity(AcDbEntity* entity, AcDbBlockTableRecord* owner) {
    AcDbObjectId id;
    AcDbBlockTableRecord* space = owner != nullptr ? owner : OpenModelSpace();
    if (space != nullptr && space->appendAcDbEntity(id, entity) == Acad::eOk)
        entity->close();
    else
        delete entity;
    if (space != nullptr && owner == nullptr)
        space->close();
    return id;
}

AcDbObjectId AddFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                     const AcGePoint3d& p3, AcDbBlockTableRecord* owner) {
    return AddEntity(new AcDbFace(p0, p1, p2, p3), owner);
}

AcDbObjectId AddPolyFaceCube(const AcGePoint3d& o, double s, AcDbBlockTableRecord* owner) {
    AcDbPolyFaceMesh* mesh = new AcDbPolyFaceMesh();
    AcDbObjectId id = AddEntity(mesh, owner);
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

AcDbObjectId AddPolygonGrid(const AcGePoint3d& o, int m, int n, AcDbBlockTableRecord* owner) {
    AcGePoint3dArray points;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            points.append(AcGePoint3d(o.x + j, o.y + i, o.z + 0.25 * ((i + j) % 2)));
    return AddEntity(
        new AcDbPolygonMesh(AcDb::kSimpleMesh, static_cast<Adesk::Int16>(m),
                            static_cast<Adesk::Int16>(n), points, Adesk::kFalse, Adesk::kFalse),
        owner);
}

AcDbObjectId AddLine(const AcGePoint3d& from, const AcGePoint3d& to, AcDbBlockTableRecord* owner) {
    return AddEntity(new AcDbLine(from, to), owner);
}

}  // namespace trivane_test
