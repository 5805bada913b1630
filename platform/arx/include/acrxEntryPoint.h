// The SDK's application framework: an application class per module that
// receives the host's messages, and a table of the module's commands that the
// framework registers at kInitAppMsg and removes at kUnloadAppMsg.
#pragma once

#include <vector>

#include "accmd.h"
#include "rxdefs.h"
#include "rxregsvc.h"
#include <windows.h>

// One command of the module, as the wizard's ACED_ARXCOMMAND_ENTRY_AUTO writes it.
// The macros close their own declarations, so a trailing ';' is optional.
struct _ACED_ARXCOMMAND_ENTRY {
    const ACHAR* pszCmdGroupName;
    const ACHAR* pszCmdGlobalName;
    const ACHAR* pszCmdLocalName;
    Adesk::Int32 commandFlags;
    AcRxFunctionPtr pCmdFct;
    AcEdUIContext* pUIContext;
    UINT localNameID;
};

// The module's own command table, in the order of its entries. Hidden, so that
// each loaded module keeps its own table.
__attribute__((visibility("hidden"))) inline std::vector<_ACED_ARXCOMMAND_ENTRY*>&
acedArxCommandTable() {
    static std::vector<_ACED_ARXCOMMAND_ENTRY*> table;
    return table;
}

struct _ACED_ARXCOMMAND_ENTRY_REGISTRAR {
    explicit _ACED_ARXCOMMAND_ENTRY_REGISTRAR(_ACED_ARXCOMMAND_ENTRY* entry) {
        acedArxCommandTable().push_back(entry);
    }
};

#define ACED_ARXCOMMAND_ENTRY_AUTO(classname, group, globCmd, locCmd, cmdFlags, UIContext)        \
    static _ACED_ARXCOMMAND_ENTRY __ACED_ARXCOMMAND_ENTRY_##classname##_##group##globCmd = {      \
        ACRX_T(#group), ACRX_T(#globCmd), ACRX_T(#locCmd), cmdFlags, classname::group##globCmd,   \
        UIContext,      (UINT)-1};                                                                \
    static _ACED_ARXCOMMAND_ENTRY_REGISTRAR __ACED_ARXCOMMAND_REG_##classname##_##group##globCmd( \
        &__ACED_ARXCOMMAND_ENTRY_##classname##_##group##globCmd);

#define ACED_ARXCOMMAND_ENTRYBYID_AUTO(classname, group, globCmd, locCmdId, cmdFlags, UIContext)  \
    static _ACED_ARXCOMMAND_ENTRY __ACED_ARXCOMMAND_ENTRY_##classname##_##group##globCmd = {      \
        ACRX_T(#group), ACRX_T(#globCmd), ACRX_T(#globCmd), cmdFlags, classname::group##globCmd,  \
        UIContext,      (UINT)(locCmdId)};                                                        \
    static _ACED_ARXCOMMAND_ENTRY_REGISTRAR __ACED_ARXCOMMAND_REG_##classname##_##group##globCmd( \
        &__ACED_ARXCOMMAND_ENTRY_##classname##_##group##globCmd);

// The database part of the framework: unlock, MDI awareness, server components.
class AcRxDbxApp {
protected:
    HINSTANCE m_hdllInstance;
    bool m_bUnlocked;
    bool m_bMDIAware;

public:
    AcRxDbxApp() : m_hdllInstance(nullptr), m_bUnlocked(true), m_bMDIAware(true) {}

    virtual AcRx::AppRetCode On_kInitAppMsg(void* pkt) {
        if (m_bUnlocked)
            acrxDynamicLinker->unlockApplication(pkt);
        if (m_bMDIAware)
            acrxDynamicLinker->registerAppMDIAware(pkt);
        RegisterServerComponents();
        return AcRx::kRetOK;
    }
    virtual AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kUnloadDwgMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kInvkSubrMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kCfgMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kEndMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kQuitMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kSaveMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kDependencyMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kNoDependencyMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kOleUnloadAppMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kPreQuitMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kInitDialogMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kEndDialogMsg(void* pkt) { return AcRx::kRetOK; }
    virtual AcRx::AppRetCode On_kNullMsg(void* pkt) { return AcRx::kRetOK; }

    virtual void RegisterServerComponents() = 0;

    HINSTANCE& GetModuleInstance() { return m_hdllInstance; }
    void SetModuleInstance(HINSTANCE hInstance) { m_hdllInstance = hInstance; }

    // The message switch: codes above kEndDialogMsg reach no handler.
    AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
        switch (msg) {
            case AcRx::kNullMsg:
                return On_kNullMsg(pkt);
            case AcRx::kInitAppMsg:
                return On_kInitAppMsg(pkt);
            case AcRx::kUnloadAppMsg:
                return On_kUnloadAppMsg(pkt);
            case AcRx::kLoadDwgMsg:
                return On_kLoadDwgMsg(pkt);
            case AcRx::kUnloadDwgMsg:
                return On_kUnloadDwgMsg(pkt);
            case AcRx::kInvkSubrMsg:
                return On_kInvkSubrMsg(pkt);
            case AcRx::kCfgMsg:
                return On_kCfgMsg(pkt);
            case AcRx::kEndMsg:
                return On_kEndMsg(pkt);
            case AcRx::kQuitMsg:
                return On_kQuitMsg(pkt);
            case AcRx::kSaveMsg:
                return On_kSaveMsg(pkt);
            case AcRx::kDependencyMsg:
                return On_kDependencyMsg(pkt);
            case AcRx::kNoDependencyMsg:
                return On_kNoDependencyMsg(pkt);
            case AcRx::kOleUnloadAppMsg:
                return On_kOleUnloadAppMsg(pkt);
            case AcRx::kPreQuitMsg:
                return On_kPreQuitMsg(pkt);
            case AcRx::kInitDialogMsg:
                return On_kInitDialogMsg(pkt);
            case AcRx::kEndDialogMsg:
                return On_kEndDialogMsg(pkt);
            default:
                return AcRx::kRetOK;
        }
    }
};

// The editor part: the module's commands.
class AcRxArxApp : public AcRxDbxApp {
public:
    AcRxArxApp() : AcRxDbxApp() {}

    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
        AcRx::AppRetCode result = AcRxDbxApp::On_kInitAppMsg(pkt);
        for (_ACED_ARXCOMMAND_ENTRY* entry : acedArxCommandTable()) {
            acedRegCmds->addCommand(entry->pszCmdGroupName, entry->pszCmdGlobalName,
                                    entry->pszCmdLocalName, entry->commandFlags, entry->pCmdFct,
                                    entry->pUIContext, -1, m_hdllInstance, nullptr);
        }
        return result;
    }

    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
        AcRx::AppRetCode result = AcRxDbxApp::On_kUnloadAppMsg(pkt);
        for (_ACED_ARXCOMMAND_ENTRY* entry : acedArxCommandTable())
            acedRegCmds->removeCmd(entry->pszCmdGroupName, entry->pszCmdGlobalName);
        return result;
    }
};

#define ACRX_EXPORT extern "C" __attribute__((visibility("default")))

// The API-version handshake the host looks up when it loads a module.
#define ACRX_DEFINE_API_VERSION(version) \
    ACRX_EXPORT int acrxGetApiVersion() { return (version); }

#define IMPLEMENT_ARX_ENTRYPOINT_STD(classname)                                    \
    classname theApp;                                                              \
    ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) { \
        return theApp.acrxEntryPoint(msg, pkt);                                    \
    }

#define IMPLEMENT_ARX_ENTRYPOINT(classname) \
    IMPLEMENT_ARX_ENTRYPOINT_STD(classname) \
    ACRX_DEFINE_API_VERSION(ACRX_API_VERSION)
