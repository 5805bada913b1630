// AcadOnConvertMeshes.cpp: the mesh readers (3D face, 2D solid, polyface and
// polygon mesh) and the dispatcher by class name.
#include "AcadOnConvert.h"

#include <cwchar>
#include <new>
#include <utility>

#include <ZYVMesh.h>

// Texts this file can leave in m_strError.
static const wchar_t* const kInvalidMesh = L"Invalid mesh";
static const wchar_t* const kNotAMesh =
    L"Entity is not a 3D Face, 2D Solid, PolyFace Mesh or Polygon Mesh";

// Culls, compacts and validates the finished mesh; only a valid one reaches
// the caller.
static int FinishMesh(ON_Mesh& local, ON_Mesh& mesh, CString& strError) {
    local.CullUnusedVertices();
    local.CullDegenerateFaces();
    local.Compact();
    if (!local.IsValid()) {
        strError = kInvalidMesh;
        return 0;
    }
    mesh = std::move(local);
    return 1;
}

// A triangle when the last two corners meet (within the global tolerance),
// else a quad through the corners in the order given.
static void AddFace(ON_Mesh& local, const AcGePoint3d& p0, const AcGePoint3d& p1,
                    const AcGePoint3d& p2, const AcGePoint3d& p3) {
    if (p2 == p3)
        ZYVMesh::AddTriangle(local, AcadOnConvert::ToOn3dPoint(p0), AcadOnConvert::ToOn3dPoint(p1),
                             AcadOnConvert::ToOn3dPoint(p2));
    else
        ZYVMesh::AddQuad(local, AcadOnConvert::ToOn3dPoint(p0), AcadOnConvert::ToOn3dPoint(p1),
                         AcadOnConvert::ToOn3dPoint(p2), AcadOnConvert::ToOn3dPoint(p3));
}

int AcadOnConvert::AcDbFaceToMesh(const AcDbFace* pFace, ON_Mesh& mesh) {
    if (pFace == NULL) {
        m_strError = kInvalidMesh;
        return 0;
    }
    AcGePoint3d p[4];
    for (Adesk::UInt16 i = 0; i < 4; i++)
        pFace->getVertexAt(i, p[i]);
    ON_Mesh local;
    AddFace(local, p[0], p[1], p[2], p[3]);
    mesh = std::move(local);
    return 1;
}

int AcadOnConvert::AcDbSolidToMesh(const AcDbSolid* pSolid, ON_Mesh& mesh) {
    if (pSolid == NULL) {
        m_strError = kInvalidMesh;
        return 0;
    }
    AcGePoint3d p[4];
    for (Adesk::UInt16 i = 0; i < 4; i++)
        pSolid->getPointAt(i, p[i]);
    // A 2D solid runs round its corners in the order 0, 1, 3, 2.
    ON_Mesh local;
    if (p[2] == p[3])
        AddFace(local, p[0], p[1], p[2], p[2]);
    else
        AddFace(local, p[0], p[1], p[3], p[2]);
    mesh = std::move(local);
    return 1;
}

// |index| - 1: the sign (the edge's visibility) goes, and 0 becomes -1.
static int FaceRecordIndex(Adesk::Int16 nIndex) {
    const int n = nIndex;
    return (n < 0 ? -n : n) - 1;
}

int AcadOnConvert::AcDbPolyFaceMeshToMesh(const AcDbPolyFaceMesh* pMesh, ON_Mesh& mesh) {
    if (pMesh == NULL) {
        m_strError = kInvalidMesh;
        return 0;
    }
    const int nFaces = pMesh->numFaces();
    const int nVertices = pMesh->numVertices();
    ON_Mesh local(nFaces, nVertices, false, false);

    AcDbObjectIterator* pIter = pMesh->vertexIterator();
    if (pIter == NULL) {
        m_strError = kInvalidMesh;
        return 0;
    }
    // A vertex that cannot be read would leave a hole that every later
    // vertex number depends on: the mesh is refused rather than patched.
    bool bHole = false;
    int nItem = 0;
    int nFace = 0;
    for (pIter->start(); !pIter->done() && !bHole; pIter->step(false, true), nItem++) {
        if (nItem <= nVertices - 1) {
            AcDbPolyFaceMeshVertex* pVertex = NULL;
            if (acdbOpenObject(pVertex, pIter->objectId(), AcDb::kForRead) != Acad::eOk ||
                pVertex == NULL) {
                bHole = true;
                continue;
            }
            if (!local.SetVertex(nItem, ToOn3dPoint(pVertex->position())))
                bHole = true;
            pVertex->close();
        } else {
            // A face record that cannot be read is left out; the faces
            // around it stand on their own.
            AcDbFaceRecord* pRecord = NULL;
            if (acdbOpenObject(pRecord, pIter->objectId(), AcDb::kForRead) != Acad::eOk ||
                pRecord == NULL)
                continue;
            Adesk::Int16 nIndex[4] = {0, 0, 0, 0};
            for (int i = 0; i < 4; i++)
                pRecord->getVertexAt(i, nIndex[i]);
            if (nIndex[3] != 0)
                local.SetQuad(nFace, FaceRecordIndex(nIndex[0]), FaceRecordIndex(nIndex[1]),
                              FaceRecordIndex(nIndex[2]), FaceRecordIndex(nIndex[3]));
            else
                local.SetTriangle(nFace, FaceRecordIndex(nIndex[0]), FaceRecordIndex(nIndex[1]),
                                  FaceRecordIndex(nIndex[2]));
            pRecord->close();
            nFace++;
        }
    }
    delete pIter;

    if (bHole || local.VertexCount() != nVertices) {
        m_strError = kInvalidMesh;
        return 0;
    }
    return FinishMesh(local, mesh, m_strError);
}

int AcadOnConvert::AcDbPolygonMeshToMesh(const AcDbPolygonMesh* pMesh, ON_Mesh& mesh) {
    if (pMesh == NULL) {
        m_strError = kInvalidMesh;
        return 0;
    }
    const int M = pMesh->mSize();
    const int N = pMesh->nSize();
    const bool bClosedM = pMesh->isMClosed() == Adesk::kTrue;
    const bool bClosedN = pMesh->isNClosed() == Adesk::kTrue;
    if (M < 1 || N < 1) {
        m_strError = kInvalidMesh;
        return 0;
    }
    const int C = M * N;        // at most 32767 squared: fits an int
    const int L = (M - 1) * N;  // first point of the last row

    // The grid must be filled exactly: more vertices than M x N, fewer, or
    // one that cannot be read leaves no grid to build quads from. The
    // vertices are counted before the grid is made, so that sizes that
    // claim far more points than the mesh holds cost no memory.
    AcDbObjectIterator* pIter = pMesh->vertexIterator();
    if (pIter == NULL) {
        m_strError = kInvalidMesh;
        return 0;
    }
    int nItems = 0;
    for (pIter->start(); !pIter->done() && nItems <= C; pIter->step(false, true))
        nItems++;
    ON_3dPoint* p = nItems == C ? new (std::nothrow) ON_3dPoint[C] : NULL;
    if (p == NULL) {
        delete pIter;
        m_strError = kInvalidMesh;
        return 0;
    }
    bool bComplete = true;
    int nCount = 0;
    for (pIter->start(); !pIter->done(); pIter->step(false, true)) {
        AcDbPolygonMeshVertex* pVertex = NULL;
        if (nCount >= C ||
            acdbOpenObject(pVertex, pIter->objectId(), AcDb::kForRead) != Acad::eOk ||
            pVertex == NULL) {
            bComplete = false;
            break;
        }
        p[nCount++] = ToOn3dPoint(pVertex->position());
        pVertex->close();
    }
    delete pIter;
    if (!bComplete || nCount != C) {
        delete[] p;
        m_strError = kInvalidMesh;
        return 0;
    }

    // At most one quad a grid point, and at most C vertices.
    ON_Mesh local(C, C, false, false);
    for (int i = 0; i < C; i++) {
        const bool bLastColumn = (i + 1) % N == 0;
        const bool bLastRow = i >= L;
        if (!bLastColumn && !bLastRow)
            ZYVMesh::AddQuad(local, p[i], p[i + 1], p[i + N + 1], p[i + N]);
        else if (bLastColumn && !bLastRow && bClosedN)
            ZYVMesh::AddQuad(local, p[i], p[i + 1 - N], p[i + 1], p[i + N]);
        else if (bLastRow && i != C - 1 && bClosedM)
            ZYVMesh::AddQuad(local, p[i], p[i + 1], p[i + 1 - L], p[i - L]);
    }
    if (bClosedM && bClosedN)
        ZYVMesh::AddQuad(local, p[N - 1], p[C - 1], p[L], p[0]);
    delete[] p;

    return FinishMesh(local, mesh, m_strError);
}

int AcadOnConvert::EntityToMesh(AcDbEntity* pEntity, ON_Mesh& mesh) {
    const ACHAR* pszName =
        (pEntity != NULL && pEntity->isA() != NULL) ? pEntity->isA()->name() : NULL;
    if (pszName != NULL) {
        if (wcscmp(pszName, L"AcDbFace") == 0)
            return AcDbFaceToMesh(static_cast<const AcDbFace*>(pEntity), mesh);
        if (wcscmp(pszName, L"AcDbSolid") == 0)
            return AcDbSolidToMesh(static_cast<const AcDbSolid*>(pEntity), mesh);
        if (wcscmp(pszName, L"AcDbPolyFaceMesh") == 0)
            return AcDbPolyFaceMeshToMesh(static_cast<const AcDbPolyFaceMesh*>(pEntity), mesh);
        if (wcscmp(pszName, L"AcDbPolygonMesh") == 0)
            return AcDbPolygonMeshToMesh(static_cast<const AcDbPolygonMesh*>(pEntity), mesh);
    }
    m_strError = kNotAMesh;
    return 0;
}
