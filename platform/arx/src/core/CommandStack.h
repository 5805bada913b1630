// The host's command stack (private to the core).
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "accmd.h"

class HostCommand : public AcEdCommand {
public:
    HostCommand(const std::wstring& group, const std::wstring& global, const std::wstring& local,
                Adesk::Int32 flags, AcRxFunctionPtr fn, AcEdUIContext* ui, int fcode,
                HINSTANCE resource, void* app)
        : m_group(group),
          m_global(global),
          m_local(local),
          m_flags(flags),
          m_fn(fn),
          m_ui(ui),
          m_fcode(fcode),
          m_resource(resource),
          m_app(app) {}

    void commandUndefined(bool undefIt) override {
        m_flags = undefIt ? (m_flags | ACRX_CMD_UNDEFINED) : (m_flags & ~ACRX_CMD_UNDEFINED);
    }
    Adesk::Int32 commandFlags() const override { return m_flags; }
    AcRxFunctionPtr functionAddr() const override { return m_fn; }
    void functionAddr(AcRxFunctionPtr fhdl) override { m_fn = fhdl; }
    void* commandApp() const override { return m_app; }
    AcEdUIContext* UIContext() const override { return m_ui; }
    int functionCode() const override { return m_fcode; }
    void functionCode(int fcode) override { m_fcode = fcode; }
    const ACHAR* globalName() const override { return m_global.c_str(); }
    const ACHAR* localName() const override { return m_local.c_str(); }
    HINSTANCE resourceHandle() const override { return m_resource; }

    const std::wstring& group() const { return m_group; }

private:
    std::wstring m_group, m_global, m_local;
    Adesk::Int32 m_flags;
    AcRxFunctionPtr m_fn;
    AcEdUIContext* m_ui;
    int m_fcode;
    HINSTANCE m_resource;
    void* m_app;
};

struct CommandGroup {
    std::wstring name;
    std::vector<std::unique_ptr<HostCommand>> commands;
};

class HostCommandStack : public AcEdCommandStack {
public:
    Acad::ErrorStatus addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                 const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                 AcRxFunctionPtr FunctionAddr, AcEdUIContext* UIContext, int fcode,
                                 HINSTANCE hResourceHandle, AcEdCommand** cmdPtrRet) override;
    AcEdCommandIterator* iterator() override;
    AcEdCommand* lookupGlobalCmd(const ACHAR* cmdName) override;
    AcEdCommand* lookupLocalCmd(const ACHAR* cmdName) override;
    AcEdCommand* lookupCmd(const ACHAR* cmdName, bool globalFlag) override;
    AcEdCommand* lookupCmd(const ACHAR* cmdName, bool globalFlag, bool allGroupsFlag) override;
    Acad::ErrorStatus popGroupToTop(const ACHAR* cmdGroupName) override;
    Acad::ErrorStatus removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName) override;
    Acad::ErrorStatus removeGroup(const ACHAR* groupName) override;

    // Groups from the top of the stack down.
    std::list<CommandGroup>& groups() { return m_groups; }
    // Removes every command that this app registered (on a forced unload).
    void removeApp(void* app);

private:
    CommandGroup* findGroup(const std::wstring& name);
    std::list<CommandGroup> m_groups;
};

HostCommandStack& hostCommandStack();
