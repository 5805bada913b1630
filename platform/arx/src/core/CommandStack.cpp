// The command stack: groups of module commands, looked up by global or local name.
#include "CommandStack.h"

#include "HostState.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcEdUIContext, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommand, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommandIterator, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

namespace {

bool sameName(const std::wstring& a, const ACHAR* b) {
    return b != nullptr && acHostUpper(a) == acHostUpper(b);
}

bool emptyName(const ACHAR* name) { return name == nullptr || *name == L'\0'; }

class HostCommandIterator : public AcEdCommandIterator {
public:
    explicit HostCommandIterator(std::list<CommandGroup>& groups) {
        for (CommandGroup& group : groups)
            for (auto& command : group.commands)
                m_commands.push_back(command.get());
    }
    bool done() const override { return m_index >= m_commands.size(); }
    bool next() override {
        if (done())
            return false;
        ++m_index;
        return !done();
    }
    const AcEdCommand* command() const override { return done() ? nullptr : m_commands[m_index]; }
    const ACHAR* commandGroup() const override {
        return done() ? nullptr : m_commands[m_index]->group().c_str();
    }

private:
    std::vector<HostCommand*> m_commands;
    size_t m_index = 0;
};

}  // namespace

HostCommandStack& hostCommandStack() {
    static HostCommandStack* stack = new HostCommandStack;
    return *stack;
}

AcEdCommandStack* acedRegCmdsPtr() { return &hostCommandStack(); }

CommandGroup* HostCommandStack::findGroup(const std::wstring& name) {
    for (CommandGroup& group : m_groups)
        if (sameName(group.name, name.c_str()))
            return &group;
    return nullptr;
}

Acad::ErrorStatus HostCommandStack::addCommand(const ACHAR* cmdGroupName,
                                               const ACHAR* cmdGlobalName,
                                               const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr FunctionAddr,
                                               AcEdUIContext* UIContext, int fcode,
                                               HINSTANCE hResourceHandle, AcEdCommand** cmdPtrRet) {
    if (cmdPtrRet != nullptr)
        *cmdPtrRet = nullptr;
    if (emptyName(cmdGroupName) || emptyName(cmdGlobalName) || FunctionAddr == nullptr)
        return Acad::eInvalidInput;
    const ACHAR* local = emptyName(cmdLocalName) ? cmdGlobalName : cmdLocalName;

    CommandGroup* group = findGroup(cmdGroupName);
    if (group != nullptr) {
        for (auto& command : group->commands) {
            if (sameName(command->globalName(), cmdGlobalName) ||
                sameName(command->localName(), local))
                return Acad::eDuplicateKey;
        }
    } else {
        // A new group goes on top of the stack.
        m_groups.push_front(CommandGroup{cmdGroupName, {}});
        group = &m_groups.front();
    }

    AcHost::State& state = acHostState();
    void* app = state.initialising != nullptr ? state.initialising->appId.get() : nullptr;
    group->commands.emplace_back(new HostCommand(cmdGroupName, cmdGlobalName, local, commandFlags,
                                                 FunctionAddr, UIContext, fcode, hResourceHandle,
                                                 app));
    if (cmdPtrRet != nullptr)
        *cmdPtrRet = group->commands.back().get();
    return Acad::eOk;
}

AcEdCommandIterator* HostCommandStack::iterator() { return new HostCommandIterator(m_groups); }

AcEdCommand* HostCommandStack::lookupGlobalCmd(const ACHAR* cmdName) {
    return lookupCmd(cmdName, true, true);
}

AcEdCommand* HostCommandStack::lookupLocalCmd(const ACHAR* cmdName) {
    return lookupCmd(cmdName, false, true);
}

AcEdCommand* HostCommandStack::lookupCmd(const ACHAR* cmdName, bool globalFlag) {
    return lookupCmd(cmdName, globalFlag, true);
}

AcEdCommand* HostCommandStack::lookupCmd(const ACHAR* cmdName, bool globalFlag,
                                         bool allGroupsFlag) {
    if (emptyName(cmdName))
        return nullptr;
    for (CommandGroup& group : m_groups) {
        for (auto& command : group.commands) {
            const ACHAR* name = globalFlag ? command->globalName() : command->localName();
            if (sameName(name, cmdName))
                return command.get();
        }
        if (!allGroupsFlag)
            break;
    }
    return nullptr;
}

Acad::ErrorStatus HostCommandStack::popGroupToTop(const ACHAR* cmdGroupName) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (sameName(it->name, cmdGroupName)) {
            m_groups.splice(m_groups.begin(), m_groups, it);
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus HostCommandStack::removeCmd(const ACHAR* cmdGroupName,
                                              const ACHAR* cmdGlobalName) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (!sameName(it->name, cmdGroupName))
            continue;
        auto& commands = it->commands;
        for (auto c = commands.begin(); c != commands.end(); ++c) {
            if (sameName((*c)->globalName(), cmdGlobalName)) {
                commands.erase(c);
                if (commands.empty())
                    m_groups.erase(it);
                return Acad::eOk;
            }
        }
        return Acad::eKeyNotFound;
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus HostCommandStack::removeGroup(const ACHAR* groupName) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (sameName(it->name, groupName)) {
            m_groups.erase(it);
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

void HostCommandStack::removeApp(void* app) {
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        auto& commands = it->commands;
        for (auto c = commands.begin(); c != commands.end();)
            c = (*c)->commandApp() == app ? commands.erase(c) : std::next(c);
        it = commands.empty() ? m_groups.erase(it) : std::next(it);
    }
}
