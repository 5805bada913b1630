// MFC extension DLL bookkeeping: the chain of CDynLinkLibrary objects.
#include <mutex>

#include "afxwin.h"

namespace {
std::mutex g_chainMutex;
CDynLinkLibrary* g_firstDll = nullptr;
}  // namespace

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (!hModule)
        return FALSE;
    if (state.bInitialized)
        return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.pFirstSharedClass = nullptr;
    state.pFirstSharedFactory = nullptr;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    if (!state.bInitialized && !bAll)
        return;
    for (;;) {
        CDynLinkLibrary* victim = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_chainMutex);
            for (CDynLinkLibrary* d = g_firstDll; d; d = d->m_pNextDLL)
                if (bAll || d->m_hModule == state.hModule) {
                    victim = d;
                    break;
                }
        }
        if (!victim)
            break;
        delete victim;  // unlinks itself
    }
    if (!bAll)
        state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule),
      m_hResource(state.hResource),
      m_bSystem(bSystem),
      m_pNextDLL(nullptr) {
    std::lock_guard<std::mutex> lock(g_chainMutex);
    m_pNextDLL = g_firstDll;
    g_firstDll = this;
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE), m_pNextDLL(nullptr) {
    std::lock_guard<std::mutex> lock(g_chainMutex);
    m_pNextDLL = g_firstDll;
    g_firstDll = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    std::lock_guard<std::mutex> lock(g_chainMutex);
    for (CDynLinkLibrary** p = &g_firstDll; *p; p = &(*p)->m_pNextDLL)
        if (*p == this) {
            *p = m_pNextDLL;
            break;
        }
}

CDynLinkLibrary* AFXAPI AfxGetFirstDynLinkLibrary() {
    std::lock_guard<std::mutex> lock(g_chainMutex);
    return g_firstDll;
}
