// AcadOnConvertSelect.cpp: picking and selecting faces and meshes of the
// drawing and converting them.
#include "AcadOnConvert.h"

#include "AcadErrors.h"

static const wchar_t* const kMeshesNotSelected = L"Meshes not selected";

// The classes offered to the user; 2D solids are not among them.
static void MeshClassNames(CStringArray& names) {
    names.Add(L"AcDbFace");
    names.Add(L"AcDbPolyFaceMesh");
    names.Add(L"AcDbPolygonMesh");
}

int AcadOnConvert::SelectEntityToMesh(const CString& strPrompt, BOOL bHighlight, ON_Mesh& mesh,
                                      AcDbObjectId& id) {
    CStringArray names;
    MeshClassNames(names);
    if (!AcadUtils::PickEntityOfClass(strPrompt, bHighlight, names, id)) {
        m_strError = AcadUtils::GetError();
        return 0;
    }
    AcDbEntity* pEntity = NULL;
    const Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk || pEntity == NULL) {
        m_strError = AcadErrors::ErrorStatusText(es);
        return 0;
    }
    const int nResult = EntityToMesh(pEntity, mesh);
    pEntity->close();
    return nResult;
}

int AcadOnConvert::SelectMesh(const CString& strPrompt, BOOL bHighlight, ON_Mesh& mesh) {
    AcDbObjectId id;
    return SelectEntityToMesh(strPrompt, bHighlight, mesh, id);
}

int AcadOnConvert::SelectMeshes(const CString& strPrompt, BOOL bHighlight,
                                ON_ClassArray<ON_Mesh>& meshes, AcDbObjectIdArray& ids) {
    CStringArray names;
    MeshClassNames(names);
    if (!AcadUtils::SelectEntitiesOfClass(strPrompt, bHighlight, names, ids)) {
        m_strError = AcadUtils::GetError();
        return 0;
    }
    meshes.Empty();
    ON_Mesh mesh;
    for (int i = 0; i < ids.length(); i++) {
        // An entity that cannot be opened is skipped like one that fails to
        // convert.
        AcDbEntity* pEntity = NULL;
        if (acdbOpenAcDbEntity(pEntity, ids[i], AcDb::kForRead) != Acad::eOk || pEntity == NULL)
            continue;
        if (EntityToMesh(pEntity, mesh) == 1)
            meshes.Append(mesh);
        pEntity->close();
    }
    if (meshes.Count() == 0) {
        m_strError = kMeshesNotSelected;
        return 0;
    }
    return 1;
}

int AcadOnConvert::SelectMeshArray(const CString& strPrompt, BOOL bHighlight,
                                   ON_ClassArray<ON_Mesh>& meshes) {
    AcDbObjectIdArray ids(0, 8);
    return SelectMeshes(strPrompt, bHighlight, meshes, ids);
}
