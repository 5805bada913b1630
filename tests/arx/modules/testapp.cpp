// A small ObjectARX application written as the SDK's wizard writes one: it
// reports every step of its life on the command line so the tests can see
// the order in which the host drives it.
#include <afx.h>
#include <windows.h>

#include "acdocman.h"
#include "aced.h"
#include "acrxEntryPoint.h"

#ifndef TESTAPP_API_VERSION
#define TESTAPP_API_VERSION ACRX_API_VERSION
#endif

class CTestApp;
extern CTestApp theApp;

static void Log(const wchar_t* text) { acutPrintf(L"[testapp] %s\n", text); }

class CTestApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
        Log(L"kInitAppMsg");
        m_pAppId = pkt;
        AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
#ifdef TESTAPP_REFUSE_INIT
        result = AcRx::kRetError;
#endif
        return result;
    }
    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
        Log(L"kUnloadAppMsg");
        return AcRxArxApp::On_kUnloadAppMsg(pkt);
    }
    void RegisterServerComponents() override {}

    static void TEST_GROUP_Hello() { acutPrintf(L"Hello from %s\n", L"testapp"); }

    // A modal command that asks a question, so that others can be typed
    // transparently at its prompt.
    static void TEST_GROUP_Ask() {
        ACHAR answer[133] = L"";
        int status = acedGetString(1, L"Answer: ", answer);
        acutPrintf(L"Ask got %d [%s]\n", status, answer);
    }

    static void TEST_GROUP_WhereAmI() {
        wchar_t path[MAX_PATH] = L"";
        GetModuleFileNameW(theApp.GetModuleInstance(), path, MAX_PATH);
        acutPrintf(L"Module file: %s\n", path);
    }

    static void TEST_GROUP_Resources() {
        HINSTANCE before = AfxGetResourceHandle();
        acDocManager->pushResourceHandle(theApp.GetModuleInstance());
        acutPrintf(L"Module resources current: %d\n",
                   AfxGetResourceHandle() == theApp.GetModuleInstance() ? 1 : 0);
        acDocManager->popResourceHandle();
        acutPrintf(L"Host resources back: %d\n", AfxGetResourceHandle() == before ? 1 : 0);
    }

    static void TEST_GROUP_KeepResources() {
        acDocManager->pushResourceHandle(theApp.GetModuleInstance());
    }

    static void TEST_GROUP_Lock() { acrxDynamicLinker->lockApplication(theApp.m_pAppId); }

private:
    void* m_pAppId = nullptr;
};

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        theApp.SetModuleInstance(hInstance);
        Log(L"DllMain attach");
    } else if (dwReason == DLL_PROCESS_DETACH) {
        Log(L"DllMain detach");
    }
    return TRUE;
}

IMPLEMENT_ARX_ENTRYPOINT_STD(CTestApp)
ACRX_DEFINE_API_VERSION(TESTAPP_API_VERSION)

ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, TEST_GROUP, _Hello, Hello, ACRX_CMD_TRANSPARENT, NULL);
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, TEST_GROUP, _Ask, Ask, ACRX_CMD_MODAL, NULL);
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, TEST_GROUP, _WhereAmI, WhereAmI, ACRX_CMD_TRANSPARENT, NULL);
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, TEST_GROUP, _Resources, Resources, ACRX_CMD_MODAL, NULL);
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, TEST_GROUP, _KeepResources, KeepResources, ACRX_CMD_MODAL,
                           NULL);
ACED_ARXCOMMAND_ENTRY_AUTO(CTestApp, TEST_GROUP, _Lock, Lock, ACRX_CMD_MODAL, NULL);
