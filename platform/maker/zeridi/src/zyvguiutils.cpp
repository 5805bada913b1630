/*
 * Shows a modal About message box with a fixed product text, owned by parent when one is given.
 */
#include "ZYVGUIUtils.h"

namespace {
const wchar_t kAboutText[] =
    L"ZYVORA CAD components\n"
    L"STL export for AutoCAD\n"
    L"Copyright (C) ZYVORA. All rights reserved.";
}

void ZYVGUIUtils::About(const CString& title, HWND* parent) {
    MessageBoxW(parent ? *parent : nullptr, kAboutText, title.GetString(),
                MB_OK | MB_ICONINFORMATION);
}
