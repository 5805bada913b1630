// The document manager's resource-handle stack, the main window and the
// dialog library's start-up.
#include <afx.h>

#include "HostState.h"
#include "acdocman.h"
#include "acedads.h"
#include "acui.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocManager, AcRxObject)

namespace {

class HostDocManager : public AcApDocManager {
public:
    void pushResourceHandle(HINSTANCE hNewResourceHandle) override {
        acHostState().resourceStack.push_back(AfxGetResourceHandle());
        AfxSetResourceHandle(hNewResourceHandle);
    }

    void popResourceHandle() override {
        auto& stack = acHostState().resourceStack;
        if (stack.empty()) {
            AcHost::instance().reportFault(
                L"popResourceHandle without a matching pushResourceHandle");
            return;
        }
        AfxSetResourceHandle(stack.back());
        stack.pop_back();
    }
};

}  // namespace

AcApDocManager* acDocManagerPtr() {
    static HostDocManager* manager = new HostDocManager;
    return manager;
}

// A command that ends with handles still pushed leaves the host reading the
// wrong module's resources: restore the host's own and report it.
void acHostCheckResourceBalance(const std::wstring& command) {
    auto& stack = acHostState().resourceStack;
    if (stack.empty())
        return;
    AcHost::instance().reportFault(L"command " + command + L" ended with " +
                                   std::to_wstring(stack.size()) +
                                   L" resource handle(s) pushed and not popped");
    AfxSetResourceHandle(stack.front());
    stack.clear();
}

void acHostResetDocManager(AcHost::State& state) {
    if (!state.resourceStack.empty())
        AfxSetResourceHandle(state.resourceStack.front());
    state.resourceStack.clear();
}

size_t AcHost::resourceStackDepth() const { return m_state->resourceStack.size(); }

// The host's windows are never created here; their handles only need to be
// stable and non-null, as owners of message boxes and dialogs.
HWND adsw_acadMainWnd() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x00010010)); }

HWND adsw_acadDocWnd() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x00010020)); }

void InitAcUiDLL() {}
