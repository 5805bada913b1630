// Running commands: typed names, host commands, acedCommand and the command loop.
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <exception>

#include "CommandStack.h"
#include "HostState.h"
#include "acedads.h"
#include <winplat/strconv.h>

// Shared with the editor's keyword matcher.
bool acHostMatchKeyword(const std::wstring& keywordList, const std::wstring& input,
                        std::wstring& keyword);
AcHost::Answer acHostReadAnswer(const std::wstring& prompt, std::wstring& answer,
                                bool atCommandPrompt);

std::wstring acHostFormatReal(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return winplat::FromUtf8(std::string(buffer, result.ptr));
}

void acHostCheckResourceBalance(const std::wstring& command);

namespace {

// Host commands that may run inside another command.
bool isTransparentHostCommand(const std::wstring& key) { return key == L"ZOOM"; }

std::wstring hostCommandKey(const std::wstring& name) {
    std::wstring key = acHostUpper(name);
    while (!key.empty() && (key[0] == L'_' || key[0] == L'.'))
        key.erase(0, 1);
    return key;
}

void runHooks(bool atEnd, const std::wstring& name) {
    auto hooks = acHostState().commandHooks;  // a hook may add or remove hooks
    for (auto& hook : hooks)
        if (hook.atEnd == atEnd)
            hook.fn(name);
}

// Runs one command body between the start and end hooks of a top-level command.
int runBody(const std::wstring& name, const std::function<int()>& body) {
    AcHost::State& s = acHostState();
    bool topLevel = s.activeCommands.empty();
    if (topLevel)
        runHooks(false, name);
    s.activeCommands.push_back(name);
    int result = RTERROR;
    try {
        result = body();
    } catch (const std::exception& e) {
        AcHost::instance().reportFault(L"command " + name + L" ended by an exception: " +
                                       winplat::FromUtf8(e.what()));
    } catch (...) {
        AcHost::instance().reportFault(L"command " + name + L" ended by an exception");
    }
    s.activeCommands.pop_back();
    s.initGetBits = 0;
    s.initGetKeywords.clear();
    if (topLevel) {
        acHostCheckResourceBalance(name);
        runHooks(true, name);
    }
    return result;
}

int runTokens(std::deque<std::wstring> tokens) {
    AcHost& host = AcHost::instance();
    AcHost::State& s = acHostState();
    s.commandFrames.push_back(std::move(tokens));
    size_t frame = s.commandFrames.size() - 1;
    int result = RTNORM;
    while (!s.commandFrames[frame].empty()) {
        std::wstring name = acHostTrim(s.commandFrames[frame].front());
        s.commandFrames[frame].pop_front();
        if (name.empty())
            continue;
        // The command line shows the command that a program sends, as if typed.
        resbuf echo{};
        if (acedGetVar(L"CMDECHO", &echo) == RTNORM && echo.resval.rint != 0) {
            const std::wstring& text = host.transcript();
            host.print((text.empty() || text.back() == L'\n' ? L"" : L"\n") +
                       std::wstring(L"Command: ") + name + L"\n");
        }
        result = host.runCommand(name);
        if (result != RTNORM)
            break;
    }
    s.commandFrames.resize(frame);
    return result;
}

std::wstring pointText(const double* pt, bool threeD) {
    std::wstring text = acHostFormatReal(pt[0]) + L"," + acHostFormatReal(pt[1]);
    if (threeD)
        text += L"," + acHostFormatReal(pt[2]);
    return text;
}

int zoomCommand() {
    AcHost& host = AcHost::instance();
    static const wchar_t* kKeywords = L"All Center Dynamic Extents Previous Scale Window Object";
    for (;;) {
        std::wstring answer, keyword;
        AcHost::Answer a = host.readAnswer(
            L"Specify corner of window, enter a scale factor (nX or nXP), or\n"
            L"[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>: ",
            answer);
        if (a == AcHost::Answer::Cancel)
            return RTCAN;
        if (a == AcHost::Answer::Enter)
            return RTNORM;
        wchar_t* end = nullptr;
        std::wcstod(answer.c_str(), &end);
        std::wstring rest = acHostUpper(end != nullptr ? end : L"");
        if (end != answer.c_str() && (rest.empty() || rest == L"X" || rest == L"XP"))
            return RTNORM;
        if (acHostMatchKeyword(kKeywords, answer, keyword)) {
            const wchar_t* follow[2] = {nullptr, nullptr};
            if (keyword == L"Window")
                follow[0] = L"Specify first corner: ", follow[1] = L"Specify opposite corner: ";
            else if (keyword == L"Center")
                follow[0] = L"Specify center point: ",
                follow[1] = L"Enter magnification or height: ";
            else if (keyword == L"Scale")
                follow[0] = L"Enter a scale factor (nX or nXP): ";
            for (const wchar_t* prompt : follow) {
                if (prompt != nullptr && host.readAnswer(prompt, answer) == AcHost::Answer::Cancel)
                    return RTCAN;
            }
            return RTNORM;
        }
        host.print(L"Point or option keyword required.\n");
    }
}

}  // namespace

void AcHost::registerHostCommand(const std::wstring& globalName, HostCommand command) {
    m_state->hostCommands[hostCommandKey(globalName)] = std::move(command);
}

void AcHost::unregisterHostCommand(const std::wstring& globalName) {
    m_state->hostCommands.erase(hostCommandKey(globalName));
}

bool AcHost::hasHostCommand(const std::wstring& globalName) const {
    return m_state->hostCommands.count(hostCommandKey(globalName)) != 0;
}

std::wstring AcHost::activeCommand() const {
    return m_state->activeCommands.empty() ? std::wstring() : m_state->activeCommands.back();
}

int AcHost::runCommand(const std::wstring& nameAsTyped) {
    State& s = *m_state;
    std::wstring name = acHostTrim(nameAsTyped);
    bool transparent = !name.empty() && name[0] == L'\'';
    if (transparent)
        name.erase(0, 1);
    bool inCommand = !s.activeCommands.empty();

    // "_" asks for the global name, "." for the built-in command.
    std::wstring bare = name;
    bool global = false;
    while (!bare.empty() && (bare[0] == L'_' || bare[0] == L'.')) {
        global = global || bare[0] == L'_';
        bare.erase(0, 1);
    }

    HostCommandStack& stack = hostCommandStack();
    AcEdCommand* command = nullptr;
    if (!bare.empty()) {
        if (global) {
            command = stack.lookupGlobalCmd(name.c_str());
            if (command == nullptr)
                command = stack.lookupGlobalCmd(bare.c_str());
        } else {
            command = stack.lookupLocalCmd(bare.c_str());
            if (command == nullptr)
                command = stack.lookupGlobalCmd(bare.c_str());
        }
    }
    if (command != nullptr && (command->commandFlags() & ACRX_CMD_UNDEFINED) == 0) {
        if (transparent && inCommand && (command->commandFlags() & ACRX_CMD_TRANSPARENT) == 0) {
            print(L"** That command may not be invoked transparently **\n");
            return RTERROR;
        }
        AcRxFunctionPtr fn = command->functionAddr();
        return runBody(command->globalName(), [fn] {
            fn();
            return RTNORM;
        });
    }

    std::wstring key = hostCommandKey(name);
    auto found = s.hostCommands.find(key);
    if (!key.empty() && found != s.hostCommands.end()) {
        if (transparent && inCommand && !isTransparentHostCommand(key)) {
            print(L"** That command may not be invoked transparently **\n");
            return RTERROR;
        }
        HostCommand body = found->second;  // the command may re-register itself
        return runBody(L"_" + key, body);
    }

    print(L"Unknown command \"" + acHostUpper(name) + L"\".  Press F1 for help.\n");
    return RTERROR;
}

int AcHost::runInput() {
    int count = 0;
    for (;;) {
        std::wstring line;
        if (!m_state->transcript.empty() && m_state->transcript.back() != L'\n')
            print(L"\n");
        Answer a = acHostReadAnswer(L"Command: ", line, true);
        if (a == Answer::Cancel) {
            if (m_state->inputEnded)
                break;
            continue;
        }
        if (a == Answer::Enter)
            continue;
        runCommand(line);
        ++count;
    }
    return count;
}

// ---- acedCommand ---------------------------------------------------------------

int acedCommand(int rtype, ...) {
    std::deque<std::wstring> tokens;
    va_list args;
    va_start(args, rtype);
    bool valid = true;
    for (int type = rtype; type != RTNONE && type != 0 && valid; type = va_arg(args, int)) {
        switch (type) {
            case RTSTR: {
                const ACHAR* text = va_arg(args, const ACHAR*);
                if (text == nullptr)
                    valid = false;
                else
                    tokens.push_back(text);
                break;
            }
            case RTREAL:
            case RTANG:
                tokens.push_back(acHostFormatReal(va_arg(args, double)));
                break;
            case RTSHORT:
            case RTLONG:
                tokens.push_back(std::to_wstring(va_arg(args, int)));
                break;
            case RTPOINT:
            case RT3DPOINT:
                tokens.push_back(pointText(va_arg(args, const double*), type == RT3DPOINT));
                break;
            case RTLB:
            case RTLE:
                break;
            default:
                valid = false;
        }
    }
    va_end(args);
    if (!valid)
        return RTERROR;
    return runTokens(std::move(tokens));
}

int acedCmd(const struct resbuf* rbp) {
    std::deque<std::wstring> tokens;
    for (const resbuf* rb = rbp; rb != nullptr; rb = rb->rbnext) {
        switch (rb->restype) {
            case RTSTR:
                if (rb->resval.rstring == nullptr)
                    return RTERROR;
                tokens.push_back(rb->resval.rstring);
                break;
            case RTREAL:
            case RTANG:
                tokens.push_back(acHostFormatReal(rb->resval.rreal));
                break;
            case RTSHORT:
                tokens.push_back(std::to_wstring(rb->resval.rint));
                break;
            case RTLONG:
                tokens.push_back(std::to_wstring(rb->resval.rlong));
                break;
            case RTPOINT:
            case RT3DPOINT:
                tokens.push_back(pointText(rb->resval.rpoint, rb->restype == RT3DPOINT));
                break;
            case RTLB:
            case RTLE:
            case RTNONE:
                break;
            default:
                return RTERROR;
        }
    }
    return runTokens(std::move(tokens));
}

void acHostRegisterMenuCommands();

void acHostRegisterBuiltinCommands() {
    AcHost::instance().registerHostCommand(L"_zoom", zoomCommand);
    acHostRegisterMenuCommands();
}
