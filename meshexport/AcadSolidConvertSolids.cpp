// AcadSolidConvertSolids.cpp: drawing objects to solids, and the unions,
// intersections and subtractions of their solids.
#include "AcadSolidConvert.h"

#include <cwchar>

#include <AcadErrors.h>

namespace {

// A clone that could not be made is reported with these words.
const wchar_t CopyFailedText[] = L"Error processing solid";

// Sets the modeler body of a copy of the entity into the solid; false when
// no copy could be made.
template <class T>
bool CopyBodyInto(const T* pEntity, AcDb3dSolid* pSolid) {
    T* pCopy = T::cast(pEntity->clone());
    if (pCopy == NULL)
        return false;
    pSolid->setBody(pCopy->body());
    pCopy->close();
    return true;
}

}  // namespace

int AcadSolidConvert::BodyToSolid(const AcDbBody* pBody, AcDb3dSolid* pSolid) {
    if (!CopyBodyInto(pBody, pSolid)) {
        SetError(CopyFailedText);
        return 0;
    }
    return pSolid->isNull() ? 0 : 1;
}

int AcadSolidConvert::ObjectIdToSolid(const AcDbObjectId& id, AcDb3dSolid* pSolid) {
    AcDbEntity* pEntity = NULL;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) {
        SetError(L"Unable to read object");
        return 0;
    }
    int nResult = 0;
    const ACHAR* pszClass = pEntity->isA()->name();
    if (wcscmp(pszClass, L"AcDbPolyFaceMesh") == 0 || wcscmp(pszClass, L"AcDbPolygonMesh") == 0) {
        ON_Mesh mesh;
        if (AcadOnConvert::EntityToMesh(pEntity, mesh))
            nResult = MeshToSolid(mesh, pSolid);
        else
            SetError(AcadOnConvert::GetError());
    } else if (wcscmp(pszClass, L"AcDb3dSolid") == 0) {
        // An object without a body gives a null solid, and still 1.
        nResult = CopyBodyInto(static_cast<AcDb3dSolid*>(pEntity), pSolid) ? 1 : 0;
        if (!nResult)
            SetError(CopyFailedText);
    } else if (wcscmp(pszClass, L"AcDbBody") == 0) {
        nResult = CopyBodyInto(static_cast<AcDbBody*>(pEntity), pSolid) ? 1 : 0;
        if (!nResult)
            SetError(CopyFailedText);
    } else {
        SetError(L"Object is not a mesh or solid");
    }
    pEntity->close();
    return nResult;
}

namespace {

// Combines the solid of the object into the result; 0 with the text set.
int Combine(const AcDbObjectId& id, AcDb::BoolOperType operation, AcDb3dSolid* pResult) {
    AcDb3dSolid* pOperand = new AcDb3dSolid();
    if (!AcadSolidConvert::ObjectIdToSolid(id, pOperand)) {
        pOperand->close();
        return 0;
    }
    Acad::ErrorStatus es = pResult->booleanOper(operation, pOperand);
    pOperand->close();
    if (es != Acad::eOk) {
        AcadSolidConvert::SetError(AcadErrors::ErrorStatusText(es));
        return 0;
    }
    return 1;
}

// Each list starts from its first object; an empty one has nothing to start from.
bool CheckNotEmpty(const AcDbObjectIdArray& ids) {
    if (ids.length() > 0)
        return true;
    AcadSolidConvert::SetError(L"No objects to combine");
    return false;
}

}  // namespace

int AcadSolidConvert::UniteObjects(const AcDbObjectIdArray& ids, AcDb3dSolid* pResult) {
    if (!CheckNotEmpty(ids) || !ObjectIdToSolid(ids[0], pResult))
        return 0;
    for (int i = 1; i < ids.length(); i++) {
        if (!Combine(ids[i], AcDb::kBoolUnite, pResult))
            return 0;
    }
    return 1;
}

int AcadSolidConvert::IntersectObjects(const AcDbObjectIdArray& ids, AcDb3dSolid* pResult) {
    if (!CheckNotEmpty(ids) || !ObjectIdToSolid(ids[0], pResult))
        return 0;
    for (int i = 1; i < ids.length(); i++) {
        if (!Combine(ids[i], AcDb::kBoolIntersect, pResult))
            return 0;
        if (pResult->isNull()) {
            SetError(L"Objects do not have a common intersection");
            return 0;
        }
    }
    return 1;
}

int AcadSolidConvert::SubtractObjects(const AcDbObjectIdArray& ids,
                                      const AcDbObjectIdArray& toolIds, AcDb3dSolid* pResult) {
    if (!UniteObjects(ids, pResult))
        return 0;
    AcDb3dSolid* pTools = new AcDb3dSolid();
    if (!UniteObjects(toolIds, pTools)) {
        pTools->close();
        return 0;
    }
    Acad::ErrorStatus es = pResult->booleanOper(AcDb::kBoolSubtract, pTools);
    pTools->close();
    if (es != Acad::eOk) {
        SetError(AcadErrors::ErrorStatusText(es));
        return 0;
    }
    return 1;
}

int AcadSolidConvert::SolidifyObjects(const AcDbObjectIdArray& ids, AcDbVoidPtrArray& solids) {
    // The pointers held before are the caller's; they are dropped, not released.
    solids.setLogicalLength(0);
    for (int i = 0; i < ids.length(); i++) {
        AcDb3dSolid* pSolid = new AcDb3dSolid();
        if (ObjectIdToSolid(ids[i], pSolid)) {
            AcRxObject* pCopy = pSolid->clone();
            if (pCopy != NULL)
                solids.append(pCopy);
            else
                SetError(CopyFailedText);
        }
        pSolid->close();
    }
    if (solids.length() == 0) {
        SetError(L"Unable to solidify objects");
        return 0;
    }
    return 1;
}
