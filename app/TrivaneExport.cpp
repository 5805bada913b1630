// The "Trivane" command: selected objects to one STL file.
#include "StdAfx.h"

#include "TrivaneCommands.h"
#include "TrivaneOptionsDlg.h"
#include "ModuleResourceGuard.h"
#include "TrivaneApp.h"
#include "AcadUtils.h"
#include "AcadSolidConvert.h"
#include "HalvexSTL.h"

namespace {
const wchar_t* const StlFilter = L"Stereolithography STL Files (*.stl)|*.stl||";

// Slider position 0..100 to the host's facet resolution 0.01..10.
double FacetResolutionFromSlider(int position) {
    return static_cast<double>(position) / 100.0 * 9.99 + 0.01;
}
}  // namespace

ModuleResourceGuard::ModuleResourceGuard() {
    acDocManagerPtr()->pushResourceHandle(TrivaneModuleResourceHandle());
}

ModuleResourceGuard::~ModuleResourceGuard() { acDocManagerPtr()->popResourceHandle(); }

void TrivaneCommands::CmdTrivane() {
    BuildProductTitle();
    ExportMeshesToStl();
}

// Locals are declared in the order they come to life, so that every way out
// tears them down in reverse: meshes, options dialog, guard, file dialog, ids.
int TrivaneCommands::ExportMeshesToStl() {
    AcDbObjectIdArray ids(0, 8);
    if (!AcadUtils::SelectEntities(CString(), TRUE, ids)) {
        acutPrintf(L"Failure [%s]\n", AcadUtils::GetError().GetString());
        return 0;
    }

    CFileDialog fileDialog(FALSE, L"stl", L"Export.stl", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           StlFilter, NULL, 0);
    if (fileDialog.DoModal() == IDCANCEL) {
        acutPrintf(L"Failure [Command cancelled]\n");
        return 0;
    }

    ModuleResourceGuard guard;

    CTrivaneOptionsDlg optionsDialog(CWnd::FromHandle(adsw_acadMainWnd()));
    if (optionsDialog.DoModal() == IDCANCEL) {
        acutPrintf(L"Failure [Command cancelled]\n");
        return 0;
    }
    const double facetResolution = FacetResolutionFromSlider(optionsDialog.m_nResolution);
    const int stlFileType = optionsDialog.m_nType;

    ON_ClassArray<ON_Mesh> meshes;
    ON_ClassArray<AcadSolidConvert::MeshFailure> failures;
    if (!AcadSolidConvert::ObjectIdsToMeshes(ids, meshes, &facetResolution, &failures)) {
        acutPrintf(L"Failure [%s]\n", AcadSolidConvert::GetError().GetString());
        return 0;
    }
    // A solid or mesh that did not convert is named, not silently left out;
    // when nothing that was meant for the file converted, the old file stays.
    for (int i = 0; i < failures.Count(); i++) {
        acutPrintf(L"Not exported: %s %s [%s]\n", failures[i].strClass.GetString(),
                   failures[i].strHandle.GetString(), failures[i].strReason.GetString());
    }
    if (meshes.Count() == 0 && failures.Count() > 0) {
        acutPrintf(L"Failure [%s]\n", failures[0].strReason.GetString());
        return 0;
    }

    if (!HalvexSTL::MeshToSTL(meshes, fileDialog.GetPathName(), stlFileType)) {
        MessageBoxW(adsw_acadMainWnd(), HalvexSTL::GetError().GetString(), ProductTitle,
                    MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    acutPrintf(L"Successfully exported %d meshes to a STL file\n", meshes.Count());
    return 1;
}
