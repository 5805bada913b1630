// AcadOnConvertCreate.cpp: new drawing entities from openNURBS geometry, the
// polyface setter, and the walkers over arrays.
#include "AcadOnConvert.h"

#include <windows.h>

#include "AcadErrors.h"

static const wchar_t* const kLimitCaption = L"AutoCAD limitation";
static const wchar_t* const kLimitText =
    L"The mesh contains %d vertices and %d faces.\n\nAutoCAD does not allow a PolyFace Mesh to contain more "
    L"than 32,767 vertices and/or faces. Due to this AutoCAD limitation the mesh will be created as a set of 3D "
    L"Faces and not a single PolyFace Mesh.";

// Face records hold 16-bit vertex numbers.
static const int kMaxFaceIndex = 32767;

// Adds the new entity to model space and lets go of it: closed when the
// drawing took it, deleted when it did not, so nothing leaks or lingers.
static Acad::ErrorStatus AddAndRelease(AcDbEntity* pEntity, const CString& strLayer, const AcCmColor& color)
{
    const Acad::ErrorStatus es = AcadUtils::AddEntity(pEntity, strLayer, color);
    if (pEntity->objectId().isNull())
        delete pEntity;
    else
        pEntity->close();
    return es;
}

static AcGePoint3d ToPoint(const ON_3fPoint& point)
{
    return AcGePoint3d(point.x, point.y, point.z);
}

// The host's 1-based number of a mesh vertex; 0 when it cannot be one.
static Adesk::Int16 FaceIndex(int vi, int nVertices)
{
    if (vi < 0 || vi >= nVertices || vi >= kMaxFaceIndex)
        return 0;
    return static_cast<Adesk::Int16>(vi + 1);
}

int AcadOnConvert::SetAcDbPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* pMesh, Acad::ErrorStatus& es)
{
    const int nVertices = mesh.VertexCount();
    for (int i = 0; i < nVertices; i++)
    {
        const Acad::ErrorStatus esAdd = AddPolyFaceVertex(pMesh, ToPoint(mesh.m_V[i]));
        if (esAdd != Acad::eOk)
        {
            es = esAdd;
            m_strError = AcadErrors::ErrorStatusText(es);
            return 0;
        }
    }
    for (int f = 0; f < mesh.FaceCount(); f++)
    {
        const ON_MeshFace& face = mesh.m_F[f];
        Adesk::Int16 n[4];
        bool bIndexable = true;
        for (int k = 0; k < 4; k++)
        {
            n[k] = FaceIndex(face.vi[k], nVertices);
            bIndexable = bIndexable && n[k] != 0;
        }
        if (face.vi[2] == face.vi[3])
            n[3] = 0;
        // A vertex number the mesh does not have would reach the host cut
        // to 16 bits and name some other vertex: refused as the host would.
        Acad::ErrorStatus esAdd = Acad::eInvalidFaceVertexIndex;
        if (bIndexable)
            esAdd = AddPolyFaceFace(pMesh, n[0], n[1], n[2], n[3]);
        if (esAdd != Acad::eOk)
        {
            es = esAdd;
            m_strError = AcadErrors::ErrorStatusText(es);
            return 0;
        }
    }
    es = Acad::eOk;
    return 1;
}

int AcadOnConvert::SetAcDbPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* pMesh)
{
    Acad::ErrorStatus es = Acad::eOk;
    return SetAcDbPolyFaceMesh(mesh, pMesh, es);
}

int AcadOnConvert::AddAcDbPoint(const ON_3dPoint& point, const CString& strLayer, const AcCmColor& color)
{
    AddAndRelease(new AcDbPoint(ToAcGePoint3d(point)), strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbPolyFaceMesh(const ON_Mesh& mesh, BOOL bShowMessage, const CString& strLayer,
                                       const AcCmColor& color)
{
    const int nVertices = mesh.VertexCount();
    const int nFaces = mesh.FaceCount();
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
    Acad::ErrorStatus es = Acad::eOk;
    SetAcDbPolyFaceMesh(mesh, pMesh, es);
    if (es == Acad::eInvalidMeshVertexIndex || es == Acad::eInvalidFaceVertexIndex)
    {
        delete pMesh;
        if (bShowMessage)
            ShowMessage(kLimitCaption, MB_OK | MB_ICONINFORMATION, kLimitText, nVertices, nFaces);
        return AddMeshAsFaces(mesh, strLayer, color);
    }
    if (es != Acad::eOk)
    {
        delete pMesh;
        m_strError = AcadErrors::ErrorStatusText(es);
        return 0;
    }
    AddAndRelease(pMesh, strLayer, color);
    return 1;
}

int AcadOnConvert::AddMeshAsFaces(const ON_Mesh& mesh, const CString& strLayer, const AcCmColor& color)
{
    const int nVertices = mesh.VertexCount();
    for (int f = 0; f < mesh.FaceCount(); f++)
    {
        const ON_MeshFace& face = mesh.m_F[f];
        // A face naming a vertex the mesh lacks has no corners to give.
        bool bInside = true;
        for (int k = 0; k < 4; k++)
            bInside = bInside && face.vi[k] >= 0 && face.vi[k] < nVertices;
        if (!bInside)
            continue;
        AcDbFace* pFace = new AcDbFace();
        for (Adesk::UInt16 k = 0; k < 4; k++)
            pFace->setVertexAt(k, ToPoint(mesh.m_V[face.vi[k]]));
        AddAndRelease(pFace, strLayer, color);
    }
    return 1;
}

int AcadOnConvert::AddAcDbPoints(const ON_3dPointArray& points, const CString& strLayer, const AcCmColor& color)
{
    for (int i = 0; i < points.Count(); i++)
        AddAcDbPoint(points[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbPolyFaceMeshes(const ON_ClassArray<ON_Mesh>& meshes, BOOL bShowMessage,
                                         const CString& strLayer, const AcCmColor& color)
{
    for (int i = 0; i < meshes.Count(); i++)
        AddAcDbPolyFaceMesh(meshes[i], bShowMessage, strLayer, color);
    return 1;
}

int AcadOnConvert::AddMeshesAsFaces(const ON_ClassArray<ON_Mesh>& meshes, const CString& strLayer,
                                    const AcCmColor& color)
{
    for (int i = 0; i < meshes.Count(); i++)
        AddMeshAsFaces(meshes[i], strLayer, color);
    return 1;
}
