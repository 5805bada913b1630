// The host object: state, transcript, UI log, faults and hooks.
#include "HostState.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <iostream>

#include <winplat/strconv.h>

AcHost::State& acHostState() { return *AcHost::instance().m_state; }

std::wstring acHostUpper(const std::wstring& text) {
    std::wstring upper(text);
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

std::wstring acHostTrim(const std::wstring& text) {
    size_t first = 0;
    while (first < text.size() && std::iswspace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

AcHost::AcHost() : m_state(new State) {}

// The host lives until the process ends; modules still loaded then are not
// unloaded from a static destructor.
AcHost::~AcHost() = default;

AcHost& AcHost::instance() {
    static AcHost* host = [] {
        AcHost* h = new AcHost;
        acHostResetSysVars(*h->m_state);
        return h;
    }();
    // Wired after the object exists: the built-in commands register through it.
    static bool wired = false;
    if (!wired) {
        wired = true;
        acHostRegisterBuiltinCommands();
        acHostInstallUiSink();
    }
    return *host;
}

void AcHost::reset() {
    State& s = *m_state;
    s.queued.clear();
    s.commandFrames.clear();
    s.script.reset();
    s.terminal = false;
    s.terminalInteractive = false;
    s.inputEnded = false;
    s.transcript.clear();
    s.uiLog.clear();
    s.faults.clear();
    s.activeCommands.clear();
    s.initGetBits = 0;
    s.initGetKeywords.clear();
    s.lastKeyword.clear();
    acHostResetSysVars(s);
    acHostResetMenus(s);
    acHostResetDocManager(s);
    std::vector<std::pair<int, ResetHook>> hooks = s.resetHooks;
    for (auto& hook : hooks)
        hook.second();
}

int AcHost::addResetHook(ResetHook hook) {
    int id = m_state->nextHookId++;
    m_state->resetHooks.emplace_back(id, std::move(hook));
    return id;
}

void AcHost::shutdown() {
    unloadAllModules();
    const std::vector<std::pair<int, ResetHook>> hooks = m_state->exitHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        it->second();
}

int AcHost::addExitHook(ResetHook hook) {
    int id = m_state->nextHookId++;
    m_state->exitHooks.emplace_back(id, std::move(hook));
    return id;
}

// ---- Transcript ----------------------------------------------------------

void AcHost::print(const std::wstring& text) {
    m_state->transcript += text;
    if (m_state->echo) {
        std::fputs(winplat::ToUtf8(text).c_str(), stdout);
        std::fflush(stdout);
    }
}

const std::wstring& AcHost::transcript() const { return m_state->transcript; }

void AcHost::clearTranscript() { m_state->transcript.clear(); }

void AcHost::setEcho(bool echo) { m_state->echo = echo; }

// ---- UI log ----------------------------------------------------------------

void AcHost::logUi(UiKind kind, const std::wstring& caption, const std::wstring& text) {
    m_state->uiLog.push_back(UiEvent{kind, caption, text});
}

const std::vector<AcHost::UiEvent>& AcHost::uiLog() const { return m_state->uiLog; }

void AcHost::clearUiLog() { m_state->uiLog.clear(); }

// ---- Faults and hooks ----------------------------------------------------

void AcHost::reportFault(const std::wstring& text) {
    m_state->faults.push_back(text);
    print(L"\n** Host fault: " + text + L"\n");
    std::fprintf(stderr, "arxhost: fault: %s\n", winplat::ToUtf8(text).c_str());
}

const std::vector<std::wstring>& AcHost::faults() const { return m_state->faults; }

void AcHost::clearFaults() { m_state->faults.clear(); }

int AcHost::addCommandStartHook(CommandHook hook) {
    int id = m_state->nextHookId++;
    m_state->commandHooks.push_back(State::Hook{id, false, std::move(hook)});
    return id;
}

int AcHost::addCommandEndHook(CommandHook hook) {
    int id = m_state->nextHookId++;
    m_state->commandHooks.push_back(State::Hook{id, true, std::move(hook)});
    return id;
}

void AcHost::removeCommandHook(int hookId) {
    auto& hooks = m_state->commandHooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(),
                               [hookId](const State::Hook& h) { return h.id == hookId; }),
                hooks.end());
    for (auto* list : {&m_state->resetHooks, &m_state->exitHooks})
        list->erase(std::remove_if(
                        list->begin(), list->end(),
                        [hookId](const std::pair<int, ResetHook>& h) { return h.first == hookId; }),
                    list->end());
}

// The host exists from load on, so its UI sink is in place before any module
// shows a message box.
namespace {
const bool g_hostBooted = (AcHost::instance(), true);
}
