// The SDK's MFC extension-module record for an ObjectARX module: attaches the
// module to MFC once and remembers its own resource handle, which the module
// makes current while it runs its dialogs.
#pragma once

#include <afxwin.h>

class CAcExtensionModule {
public:
    CAcExtensionModule()
        : m_bAttached(FALSE), m_hDefaultResource(NULL), m_hModuleResource(NULL), m_module() {}

    BOOL Attached() const { return m_bAttached; }
    HINSTANCE DefaultResourceInstance() const { return m_hDefaultResource; }
    HINSTANCE ModuleResourceInstance() const { return m_hModuleResource; }
    AFX_EXTENSION_MODULE& Module() { return m_module; }

    BOOL AttachInstance(HINSTANCE hExtInst) {
        if (m_bAttached)
            return FALSE;
        m_bAttached = AfxInitExtensionModule(m_module, hExtInst);
        if (m_bAttached) {
            m_hDefaultResource = AfxGetResourceHandle();
            m_hModuleResource = hExtInst;
            new CDynLinkLibrary(m_module);
        }
        return m_bAttached;
    }

    void DetachInstance() {
        if (m_bAttached) {
            AfxTermExtensionModule(m_module, FALSE);
            m_bAttached = FALSE;
        }
    }

private:
    BOOL m_bAttached;
    HINSTANCE m_hDefaultResource;
    HINSTANCE m_hModuleResource;
    AFX_EXTENSION_MODULE m_module;
};

#define AC_DECLARE_EXTENSION_MODULE(exm) extern CAcExtensionModule exm;
#define AC_IMPLEMENT_EXTENSION_MODULE(exm) CAcExtensionModule exm;
