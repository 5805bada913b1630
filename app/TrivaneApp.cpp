// Entry points, the application object and the command table.
#include "StdAfx.h"

#include "TrivaneApp.h"
#include "TrivaneCommands.h"
#include "acui.h"

AC_IMPLEMENT_EXTENSION_MODULE(TrivaneDLL)

CTrivaneApp::CTrivaneApp() : AcRxArxApp() {}

AcRx::AppRetCode CTrivaneApp::On_kInitAppMsg(void* pkt) {
    AcRx::AppRetCode retCode = AcRxArxApp::On_kInitAppMsg(pkt);
    TrivaneCommands::LoadTrivaneMenu();
    return retCode;
}

AcRx::AppRetCode CTrivaneApp::On_kUnloadAppMsg(void* pkt) {
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
}

void CTrivaneApp::RegisterServerComponents() {}

void CTrivaneApp::ZYV_Trivane_Trivane() { TrivaneCommands::CmdTrivane(); }

void CTrivaneApp::ZYV_Trivane_TrivaneHelp() { TrivaneCommands::CmdTrivaneHelp(); }

void CTrivaneApp::ZYV_Trivane_TrivaneAbout() { TrivaneCommands::CmdTrivaneAbout(); }

IMPLEMENT_ARX_ENTRYPOINT(CTrivaneApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CTrivaneApp, ZYV_Trivane, _Trivane, Trivane, ACRX_CMD_TRANSPARENT, NULL);
ACED_ARXCOMMAND_ENTRY_AUTO(CTrivaneApp, ZYV_Trivane, _TrivaneHelp, TrivaneHelp,
                           ACRX_CMD_TRANSPARENT, NULL);
ACED_ARXCOMMAND_ENTRY_AUTO(CTrivaneApp, ZYV_Trivane, _TrivaneAbout, TrivaneAbout,
                           ACRX_CMD_TRANSPARENT, NULL);

extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE hInstance,
                                                                      DWORD dwReason,
                                                                      LPVOID lpReserved) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        theApp.SetModuleInstance(hInstance);
        TrivaneDLL.AttachInstance(hInstance);
        InitAcUiDLL();
    } else if (dwReason == DLL_PROCESS_DETACH) {
        TrivaneDLL.DetachInstance();
    }
    return TRUE;
}
