// The editor's input source: queued answers, a script file or a terminal.
#include <sys/stat.h>

#include "HostState.h"

#include <iostream>

#include <winplat/strconv.h>

void AcHost::queueInput(const std::vector<std::wstring>& lines) {
    for (const std::wstring& line : lines)
        m_state->queued.push_back(line);
    m_state->inputEnded = false;
}

void AcHost::queueInput(std::initializer_list<std::wstring> lines) {
    queueInput(std::vector<std::wstring>(lines));
}

void AcHost::queueInput(const std::wstring& line) {
    m_state->queued.push_back(line);
    m_state->inputEnded = false;
}

bool AcHost::setScript(const std::wstring& path) {
    // A folder opens as a stream that reads nothing: it is no script.
    const std::string native = winplat::ToNativePath(path);
    struct stat st {};
    if (stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    std::unique_ptr<std::ifstream> file(new std::ifstream(native, std::ios::in | std::ios::binary));
    if (!file->is_open())
        return false;
    m_state->script = std::move(file);
    m_state->inputEnded = false;
    return true;
}

void AcHost::setTerminal(bool interactive) {
    m_state->terminal = true;
    m_state->terminalInteractive = interactive;
    m_state->inputEnded = false;
}

void AcHost::clearInput() {
    m_state->queued.clear();
    m_state->script.reset();
    m_state->terminal = false;
    m_state->inputEnded = true;
}

size_t AcHost::pendingInput() const { return m_state->queued.size(); }

namespace {

enum class Source { None, Command, Queue, Script, Terminal };

bool readRawLine(std::istream& in, std::wstring& line) {
    std::string bytes;
    if (!std::getline(in, bytes))
        return false;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    // Lossless: a typed file name that is not UTF-8 is the name opened.
    line = winplat::FromNativeText(bytes);
    // Editors on Windows start a UTF-8 file with a byte-order mark.
    if (!line.empty() && line[0] == L'\uFEFF')
        line.erase(0, 1);
    return true;
}

// Scripts may carry comment lines that start with ';'.
bool isComment(const std::wstring& line) { return !line.empty() && line[0] == L';'; }

Source nextLine(AcHost::State& s, std::wstring& line) {
    if (!s.commandFrames.empty() && !s.commandFrames.back().empty()) {
        line = s.commandFrames.back().front();
        s.commandFrames.back().pop_front();
        return Source::Command;
    }
    if (!s.queued.empty()) {
        line = s.queued.front();
        s.queued.pop_front();
        return Source::Queue;
    }
    while (s.script) {
        if (!readRawLine(*s.script, line)) {
            s.script.reset();
            break;
        }
        if (!isComment(line))
            return Source::Script;
    }
    while (s.terminal) {
        if (!readRawLine(std::cin, line)) {
            s.terminal = false;
            break;
        }
        if (s.terminalInteractive || !isComment(line))
            return Source::Terminal;
    }
    s.inputEnded = true;
    return Source::None;
}

}  // namespace

AcHost::Answer acHostReadAnswer(const std::wstring& prompt, std::wstring& answer,
                                bool atCommandPrompt) {
    AcHost& host = AcHost::instance();
    AcHost::State& s = acHostState();
    for (;;) {
        host.print(prompt);
        std::wstring line;
        Source source = nextLine(s, line);
        if (source == Source::None) {
            // The end of the input cancels a prompt; at the Command: prompt it just ends.
            host.print(atCommandPrompt ? L"\n" : L"*Cancel*\n");
            answer.clear();
            return AcHost::Answer::Cancel;
        }

        // The command line shows what was typed; a terminal has shown it already.
        s.transcript += line + L"\n";
        if (s.echo && !(source == Source::Terminal && s.terminalInteractive))
            std::fputs((winplat::ToUtf8(line) + "\n").c_str(), stdout), std::fflush(stdout);

        std::wstring text = acHostTrim(line);
        if (text == L"^C") {
            host.print(L"*Cancel*\n");
            answer.clear();
            return AcHost::Answer::Cancel;
        }
        // A transparent command typed at a prompt runs, then the prompt repeats.
        if (text.size() > 1 && text[0] == L'\'' && !s.activeCommands.empty()) {
            host.runCommand(text);
            continue;
        }
        answer = text;
        return text.empty() ? AcHost::Answer::Enter : AcHost::Answer::Normal;
    }
}

AcHost::Answer AcHost::readAnswer(const std::wstring& prompt, std::wstring& answer) {
    return acHostReadAnswer(prompt, answer, false);
}
