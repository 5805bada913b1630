// The host's process-wide state, shared by the files of the host core.
#pragma once

#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acrxhost.h"
#include "adscodes.h"
#include "adsdef.h"
#include <windows.h>

struct SysVar {
    short type;  // RTSHORT, RTREAL, RTSTR, RTPOINT, RT3DPOINT
    bool readOnly;
    double minReal, maxReal;  // range of a real variable (min > max: none)
    short shortValue;
    double realValue;
    std::wstring stringValue;
    double point[3];
    resbuf defaultValue;
    std::wstring defaultString;
};

struct LoadedModule {
    std::wstring path;
    void* handle;         // dlopen
    HINSTANCE hInstance;  // load base
    bool locked;
    bool mdiAware;
    std::unique_ptr<int> appId;  // a distinct address per module
};

struct MenuGroup {
    std::wstring name;
    std::wstring file;
    std::vector<std::wstring> pops;  // "POP1", ...
};

struct AcHost::State {
    // Input
    std::deque<std::wstring> queued;
    std::vector<std::deque<std::wstring>> commandFrames;  // acedCommand answers
    std::unique_ptr<std::ifstream> script;
    bool terminal = false;
    bool terminalInteractive = false;
    bool inputEnded = false;

    // Output
    std::wstring transcript;
    bool echo = false;
    std::vector<AcHost::UiEvent> uiLog;
    std::vector<std::wstring> faults;

    // System variables, keyed by upper-case name
    std::map<std::wstring, SysVar> sysVars;

    // Commands
    std::map<std::wstring, AcHost::HostCommand> hostCommands;  // upper-case global names
    struct Hook {
        int id;
        bool atEnd;
        AcHost::CommandHook fn;
    };
    std::vector<Hook> commandHooks;
    std::vector<std::pair<int, AcHost::ResetHook>> resetHooks;
    std::vector<std::pair<int, AcHost::ResetHook>> exitHooks;
    int nextHookId = 1;
    std::vector<std::wstring> activeCommands;

    // acedInitGet for the next get call
    int initGetBits = 0;
    std::wstring initGetKeywords;
    std::wstring lastKeyword;

    // Modules
    std::vector<std::unique_ptr<LoadedModule>> modules;
    LoadedModule* initialising = nullptr;

    // Menus
    std::vector<MenuGroup> menuGroups;
    std::vector<std::wstring> menuBar;

    // Resource handles pushed by modules
    std::vector<HINSTANCE> resourceStack;
};

AcHost::State& acHostState();

// Helpers shared by the core.
std::wstring acHostUpper(const std::wstring& text);
std::wstring acHostTrim(const std::wstring& text);
void acHostResetSysVars(AcHost::State& state);
void acHostResetMenus(AcHost::State& state);
void acHostResetDocManager(AcHost::State& state);
void acHostRegisterBuiltinCommands();
void acHostInstallUiSink();
std::wstring acHostFormatReal(double value);
