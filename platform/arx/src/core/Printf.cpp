// Command-line output: acutPrintf and friends.
#include <cstdarg>

#include "HostState.h"
#include "acedads.h"
#include "acutads.h"
#include <winplat/format.h>

int acutPrintf(const ACHAR* format, ...) {
    if (format == nullptr)
        return 0;
    va_list args;
    va_start(args, format);
    std::wstring text = winplat::FormatV(format, args);
    va_end(args);
    AcHost::instance().print(text);
    return static_cast<int>(text.size());
}

int acedPrompt(const ACHAR* str) {
    if (str == nullptr)
        return RTERROR;
    AcHost::instance().print(str);
    return RTNORM;
}

// An alert is a message box with the host's caption and an OK button.
int acedAlert(const ACHAR* str) {
    if (str == nullptr)
        return RTERROR;
    MessageBoxW(adsw_acadMainWnd(), str, L"AutoCAD Message", MB_OK);
    return RTNORM;
}

int acedRedraw(const ads_name, int) { return RTNORM; }

int acedUpdate(int, ads_point, ads_point) { return RTNORM; }
