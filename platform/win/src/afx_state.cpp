// MFC's module state, reduced to the two handles a host plug-in uses.
#include <atomic>

#include "afx.h"

namespace {
std::atomic<HINSTANCE> g_resourceHandle{nullptr};
std::atomic<HINSTANCE> g_instanceHandle{nullptr};
}  // namespace

// Until someone sets it, the resource handle is the main program's, as in an
// MFC application: a plug-in must switch to its own to find its resources.
HINSTANCE AFXAPI AfxGetResourceHandle() {
    HINSTANCE h = g_resourceHandle.load();
    return h ? h : GetModuleHandleW(nullptr);
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_resourceHandle.store(hInstResource); }

HINSTANCE AFXAPI AfxGetInstanceHandle() {
    HINSTANCE h = g_instanceHandle.load();
    return h ? h : GetModuleHandleW(nullptr);
}

namespace winplat {
// Set by the application object or the host; kept apart from the resource handle.
void SetAfxInstanceHandle(HINSTANCE h) { g_instanceHandle.store(h); }
}  // namespace winplat
