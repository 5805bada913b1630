// Product title, help, About and menu loading.
#include "StdAfx.h"

#include "TrivaneCommands.h"
#include "TrivaneApp.h"
#include "AcadUtils.h"
#include "ZYVGUIUtils.h"

wchar_t ProductTitle[256];

namespace {
// The command unit's own copy of the release names, indexed by release code.
const CString TrivaneReleaseNames[AcadReleaseNameCount] = {ACAD_RELEASE_NAME_TEXTS};

const wchar_t* const HelpFailureText = L"Error displaying Trivane for AutoCAD help file.";

// Drive and folder of the module's own file; the folder ends with a separator.
// False when the module's path cannot be had whole.
bool GetModuleFolder(wchar_t (&drive)[_MAX_DRIVE], wchar_t (&dir)[_MAX_DIR]) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(theApp.GetModuleInstance(), path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    wchar_t name[_MAX_FNAME];
    wchar_t ext[_MAX_EXT];
    return _wsplitpath_s(path, drive, _MAX_DRIVE, dir, _MAX_DIR, name, _MAX_FNAME, ext, _MAX_EXT) ==
           0;
}
}  // namespace

TrivaneCommands::TrivaneCommands() {}
TrivaneCommands::~TrivaneCommands() {}

void TrivaneCommands::BuildProductTitle() {
    const int release = AcadUtils::GetAcadRelease();
    CString title;
    title.Format(L"%s %s version %d.%d", L"Trivane for", TrivaneReleaseNames[release].GetString(),
                 1, 0);
    wcsncpy(ProductTitle, title.GetString(), 255);
    ProductTitle[255] = L'\0';
}

void TrivaneCommands::CmdTrivaneAbout() {
    BuildProductTitle();
    CString title(ProductTitle);
    ZYVGUIUtils::About(title, NULL);
}

void TrivaneCommands::CmdTrivaneHelp() {
    BuildProductTitle();

    wchar_t drive[_MAX_DRIVE];
    wchar_t dir[_MAX_DIR];
    UINT_PTR result = 0;
    if (GetModuleFolder(drive, dir)) {
        CString helpPath;
        helpPath.Format(L"%s%sTrivane.chm", drive, dir);
        result = reinterpret_cast<UINT_PTR>(
            ShellExecuteW(NULL, L"open", helpPath.GetString(), L"", NULL, SW_SHOW));
    }
    if (result <= 32)
        MessageBoxW(adsw_acadMainWnd(), HelpFailureText, ProductTitle, MB_OK | MB_ICONEXCLAMATION);
}

void TrivaneCommands::LoadTrivaneMenu() {
    wchar_t drive[_MAX_DRIVE];
    wchar_t dir[_MAX_DIR];
    if (!GetModuleFolder(drive, dir))
        return;
    CString menuPath;
    menuPath.Format(L"%s%sTrivaneMenu.mnu", drive, dir);
    acedCommand(RTSTR, L"_menuload", RTSTR, menuPath.GetString(), RTNONE);
    acedMenuCmd(L"P10=+Trivane.pop1");
}
