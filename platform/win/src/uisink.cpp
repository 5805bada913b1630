#include "winplat/uisink.h"

#include <atomic>
#include <cstdio>

#include "winplat/strconv.h"

namespace winplat {

namespace {
std::atomic<UiSink*> g_sink{nullptr};
}

UiSink* SetUiSink(UiSink* sink) { return g_sink.exchange(sink); }

UiSink* GetUiSink() { return g_sink.load(); }

}  // namespace winplat

extern "C" int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    const std::wstring text = lpText ? lpText : L"";
    // Windows titles a box without caption "Error".
    const std::wstring caption = lpCaption ? lpCaption : L"Error";
    if (winplat::UiSink* sink = winplat::GetUiSink())
        return sink->ShowMessageBox(hWnd, text, caption, uType);
    std::fprintf(stderr, "[%s] %s\n", winplat::ToUtf8(caption).c_str(),
                 winplat::ToUtf8(text).c_str());
    std::fflush(stderr);
    return IDOK;
}

extern "C" BOOL WINAPI IsWindow(HWND hWnd) { return hWnd != nullptr; }

extern "C" HWND WINAPI GetDesktopWindow(void) {
    static int desktop;
    return reinterpret_cast<HWND>(&desktop);
}

extern "C" BOOL WINAPI MessageBeep(UINT) { return TRUE; }
