// The module's application object and its extension-module record.
#pragma once

#include "acrxEntryPoint.h"
#include "AcExtensionModule.h"

class CTrivaneApp : public AcRxArxApp {
public:
    CTrivaneApp();

    virtual AcRx::AppRetCode On_kInitAppMsg(void* pkt);
    virtual AcRx::AppRetCode On_kUnloadAppMsg(void* pkt);
    virtual void RegisterServerComponents();

    static void ZYV_Trivane_Trivane();
    static void ZYV_Trivane_TrivaneHelp();
    static void ZYV_Trivane_TrivaneAbout();
};

extern CTrivaneApp theApp;

AC_DECLARE_EXTENSION_MODULE(TrivaneDLL)

// The module's own resource handle, recorded when it attached to MFC.
inline HINSTANCE TrivaneModuleResourceHandle() { return TrivaneDLL.ModuleResourceInstance(); }
