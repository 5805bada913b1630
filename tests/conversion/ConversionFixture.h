// Builders for the entities the mesh readers take, and ways to look at the
// meshes they give. Every test ends with nothing left open (HostTest).
#pragma once

#include <gtest/gtest.h>

#include <dbents.h>
#include <dbmain.h>
#include <dbsymtb.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "AcadOnConvert.h"
#include "CallSite.h"
#include "HostTest.h"
#include "ModelSpace.h"

// The four 1-based vertex numbers of one polyface face record.
struct Record {
    Adesk::Int16 v[4];
};

using Lines = std::vector<std::wstring>;

class ConversionTest : public HostTest {
protected:
    // Adds the entity to model space and closes it.
    static AcDbObjectId Add(AcDbEntity* pEntity) { return post(pEntity); }

    static AcDbObjectId AddPolyFace(const std::vector<AcGePoint3d>& points,
                                    const std::vector<Record>& records,
                                    testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
        AcDbObjectId id;
        EXPECT_EQ(AcadUtils::AppendEntity(pMesh, id), Acad::eOk);
        for (const AcGePoint3d& p : points) {
            AcDbPolyFaceMeshVertex* pVertex = new AcDbPolyFaceMeshVertex(p);
            EXPECT_EQ(pMesh->appendVertex(pVertex), Acad::eOk);
            pVertex->close();
        }
        for (const Record& r : records) {
            AcDbFaceRecord* pRecord = new AcDbFaceRecord(r.v[0], r.v[1], r.v[2], r.v[3]);
            EXPECT_EQ(pMesh->appendFaceRecord(pRecord), Acad::eOk);
            pRecord->close();
        }
        pMesh->close();
        return id;
    }

    // Point (r, c) of an M x N grid on a bumpy surface, so that no two points
    // coincide and closing quads are not flat.
    static AcGePoint3d GridPoint(int r, int c) {
        return AcGePoint3d(c * 1.5, r * 2.0, (r * 7 + c * 3) % 5);
    }

    static AcDbObjectId AddPolygonMesh(int M, int N, bool closedM, bool closedN) {
        AcGePoint3dArray points;
        for (int r = 0; r < M; r++)
            for (int c = 0; c < N; c++)
                points.append(GridPoint(r, c));
        return Add(new AcDbPolygonMesh(AcDb::kSimpleMesh, (Adesk::Int16)M, (Adesk::Int16)N, points,
                                       closedM ? Adesk::kTrue : Adesk::kFalse,
                                       closedN ? Adesk::kTrue : Adesk::kFalse));
    }

    // The ids of a polyface's vertices and face records, or a polygon
    // mesh's vertices, in iterator order.
    template <class T>
    static std::vector<AcDbObjectId> Items(const AcDbObjectId& id) {
        std::vector<AcDbObjectId> ids;
        T* pEntity = nullptr;
        if (acdbOpenObject(pEntity, id, AcDb::kForRead) != Acad::eOk)
            return ids;
        AcDbObjectIterator* pIter = pEntity->vertexIterator();
        for (pIter->start(); !pIter->done(); pIter->step())
            ids.push_back(pIter->objectId());
        delete pIter;
        pEntity->close();
        return ids;
    }

    // Opens the entity for read, runs the reader on it, closes it.
    template <class T>
    static int Read(const AcDbObjectId& id, ON_Mesh& mesh, int (*reader)(const T*, ON_Mesh&),
                    testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        T* pEntity = nullptr;
        if (acdbOpenObject(pEntity, id, AcDb::kForRead) != Acad::eOk) {
            ADD_FAILURE() << "cannot open the entity";
            return -1;
        }
        const int rc = reader(pEntity, mesh);
        pEntity->close();
        return rc;
    }

    // The corners of face f as points, in face order (3 for a triangle).
    static std::vector<ON_3dPoint> Corners(const ON_Mesh& mesh, int f) {
        const ON_MeshFace& face = mesh.m_F[f];
        std::vector<ON_3dPoint> corners;
        for (int k = 0; k < (face.IsTriangle() ? 3 : 4); k++)
            corners.push_back(ON_3dPoint(mesh.m_V[face.vi[k]]));
        return corners;
    }

    static ON_3dPoint F(const AcGePoint3d& p) { return ON_3fPoint(AcadOnConvert::ToOn3dPoint(p)); }

    // Model space's entities, in drawing order.
    static std::vector<AcDbObjectId> ModelSpace() { return testsupport::ModelSpaceIds(db()); }

    // The class names of model space's entities, in drawing order.
    static std::vector<std::wstring> ModelSpaceClasses() {
        std::vector<std::wstring> names;
        for (const AcDbObjectId& id : ModelSpace()) {
            AcDbEntity* pEntity = nullptr;
            if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            names.push_back(pEntity->isA()->name());
            pEntity->close();
        }
        return names;
    }

    // Opens the entity for read as a T, hands it to f, closes it.
    template <class T, class F>
    static void With(const AcDbObjectId& id, F f, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        T* pEntity = nullptr;
        if (acdbOpenObject(pEntity, id, AcDb::kForRead) != Acad::eOk || pEntity == nullptr) {
            ADD_FAILURE() << "cannot open the entity as the class asked for";
            return;
        }
        f(pEntity);
        pEntity->close();
    }

    // A mesh that stands for "what the caller had before".
    static ON_Mesh Sentinel() {
        ON_Mesh mesh;
        mesh.SetVertex(0, ON_3dPoint(9, 9, 9));
        mesh.SetVertex(1, ON_3dPoint(8, 9, 9));
        mesh.SetVertex(2, ON_3dPoint(9, 8, 9));
        mesh.SetTriangle(0, 0, 1, 2);
        return mesh;
    }

    static void ExpectSentinel(const ON_Mesh& mesh, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        ASSERT_EQ(mesh.VertexCount(), 3);
        ASSERT_EQ(mesh.FaceCount(), 1);
        EXPECT_EQ(mesh.m_V[0], ON_3fPoint(9.0f, 9.0f, 9.0f));
    }
};
