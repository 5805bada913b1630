// AcadUtilsTransfer.cpp: DXF and SAT files in and out of the drawing. DXF
// files go through the host's own "_dxfin"; SAT files through the host's
// ACIS transfer.
#include "AcadUtils.h"

#include <windows.h>
#include <acedads.h>
#include <acutads.h>
#include <dbbody.h>

#include "AcadErrors.h"

namespace {

int ZoomExtents() { return acedCommand(RTSTR, L"_zoom", RTSTR, L"_extents", RTNONE); }

int DxfIn(const CString& strPath) {
    return acedCommand(RTSTR, L"_dxfin", RTSTR, static_cast<const wchar_t*>(strPath), RTNONE);
}

void CloseEntities(AcDbVoidPtrArray& entities) {
    for (int i = 0; i < entities.length(); i++)
        static_cast<AcDbEntity*>(entities[i])->close();
}

}  // namespace

int AcadUtils::ImportDxf(const CString& strFileName, int nZoom) {
    if (DxfIn(strFileName) != RTNORM)
        return 0;
    if (nZoom != 0)
        ZoomExtents();
    return 1;
}

int AcadUtils::ImportDxfFiles(const CString& strBasePath, int& nCount) {
    nCount = 0;
    // The checked split: a part cut short would name another folder, whose
    // matching files would then be imported and deleted.
    wchar_t szDrive[_MAX_DRIVE], szDir[_MAX_DIR], szName[_MAX_FNAME], szExt[_MAX_EXT];
    if (_wsplitpath_s(strBasePath, szDrive, szDir, szName, szExt) != 0) {
        acutPrintf(L"Unable to read 2D data\n");
        return 0;
    }
    CString strFolder, strStem, strPattern;
    strFolder.Format(L"%s%s", szDrive, szDir);
    strStem.Format(L"%s%s%s", szDrive, szDir, szName);
    strPattern.Format(L"%s*.dxf", static_cast<const wchar_t*>(strStem));

    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW(strPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE) {
        acutPrintf(L"Unable to read 2D data\n");
        return 0;
    }
    int nResult = 1;
    do {
        CString strPath;
        strPath.Format(L"%s%s", static_cast<const wchar_t*>(strFolder), data.cFileName);
        // An imported file is done with; one that did not import is kept,
        // or its drawing would be in neither the file nor the drawing.
        if (DxfIn(strPath) == RTNORM) {
            ZoomExtents();
            nCount++;
            _wunlink(strPath);
        } else {
            acutPrintf(L"Unable to read 2D data from %s", data.cFileName);
            nResult = 0;
        }
    } while (FindNextFileW(hFind, &data));
    FindClose(hFind);
    return nResult;
}

int AcadUtils::ImportSat(const CString& strFileName, const AcGeMatrix3d& xform, int nZoom) {
    AcDbVoidPtrArray entities;
    Acad::ErrorStatus es = AcDbBody::acisIn(strFileName, entities);
    if (es != Acad::eOk) {
        SetError(AcadErrors::ErrorStatusText(es));
        CloseEntities(entities);
        return 0;
    }
    for (int i = 0; i < entities.length(); i++) {
        AcDbEntity* pEntity = static_cast<AcDbEntity*>(entities[i]);
        pEntity->transformBy(xform);
        // One that model space does not take goes with its close.
        AppendEntity(pEntity, NULL);
        pEntity->close();
    }
    if (nZoom != 0)
        ZoomExtents();
    if (entities.length() == 0) {
        SetError(L"No entites imported");
        return 0;
    }
    return 1;
}

int AcadUtils::ExportSat(const AcDbObjectIdArray& ids, const CString& strFileName) {
    // A file without one of the objects would be a loss reported as success,
    // so an object that cannot be opened fails the export before it starts.
    AcDbVoidPtrArray entities;
    Acad::ErrorStatus es = Acad::eOk;
    for (int i = 0; i < ids.length() && es == Acad::eOk; i++) {
        AcDbEntity* pEntity = NULL;
        es = acdbOpenAcDbEntity(pEntity, ids[i], AcDb::kForRead);
        if (es == Acad::eOk)
            entities.append(pEntity);
    }
    if (es == Acad::eOk)
        es = AcDbBody::acisOut(strFileName, entities);
    CloseEntities(entities);
    if (es != Acad::eOk) {
        SetError(AcadErrors::ErrorStatusText(es));
        return 0;
    }
    return 1;
}
