// The stand-in host's own interface (not part of ObjectARX): the one
// process-wide host object that tests, the host program and the other parts
// of the platform use to drive the editor and read what it did.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "adsdef.h"

class AcHost {
public:
    static AcHost& instance();

    // Back to a fresh host: default system variables, empty input, transcript,
    // UI log, faults, menus and resource stack. Loaded modules stay loaded;
    // registered host commands and hooks stay registered.
    void reset();
    // Called by reset() after the host's own state is fresh, in the order
    // added (the database registers its fresh working database here).
    using ResetHook = std::function<void()>;
    int addResetHook(ResetHook hook);

    // Ends the session as the host does when it quits: every module is
    // unloaded, the last loaded first, then the exit hooks run, the last
    // added first (the database closes the drawing and all it holds), so
    // that what is still allocated afterwards is a leak.
    void shutdown();
    int addExitHook(ResetHook hook);

    // ---- Editor input -------------------------------------------------
    // What a prompt got: a typed answer, Enter (an empty line), or Cancel
    // ("^C" or the end of the input).
    enum class Answer { Normal, Enter, Cancel };

    // Answers that a test queues; they are read before any script or terminal.
    void queueInput(const std::vector<std::wstring>& lines);
    void queueInput(std::initializer_list<std::wstring> lines);
    void queueInput(const std::wstring& line);
    // Reads the rest of the input from a script file: one answer a line, an
    // empty line is Enter, "^C" cancels, a line starting with ';' is a comment.
    bool setScript(const std::wstring& path);
    // Reads from standard input. A pipe is read as a script; an interactive
    // terminal has shown what the user typed already, so answers are not
    // echoed again, and a ';' there is an answer, not a comment.
    void setTerminal(bool interactive);
    // No more input: every prompt after this is cancelled.
    void clearInput();
    // Answers still queued (script and terminal lines not counted).
    size_t pendingInput() const;

    // Prints the prompt to the transcript, reads one answer and records it
    // there too, as the command line shows what the user typed.
    Answer readAnswer(const std::wstring& prompt, std::wstring& answer);

    // ---- Transcript ---------------------------------------------------
    void print(const std::wstring& text);
    const std::wstring& transcript() const;
    void clearTranscript();
    // Echo the transcript to standard output as it grows (the host program).
    void setEcho(bool echo);

    // ---- UI log: what the user would have seen in windows ----------------
    enum class UiKind {
        Message,
        Dialog,
        FileDialog,
        ShellOpen
    };  // Message: a message box (the About box too)
    struct UiEvent {
        UiKind kind;
        std::wstring caption;
        std::wstring text;
    };
    void logUi(UiKind kind, const std::wstring& caption, const std::wstring& text);
    const std::vector<UiEvent>& uiLog() const;
    void clearUiLog();

    // ---- System variables ---------------------------------------------
    // The first letter of _VERNUM names the release ("A" 2007 ... "F" 2012).
    void setVerNum(const std::wstring& verNum);
    // Adds a variable to the host's table (type RTSHORT, RTREAL, RTSTR,
    // RTPOINT or RT3DPOINT); the default value is given as a result buffer.
    void defineSysVar(const std::wstring& name, const resbuf& defaultValue, bool readOnly = false);

    // ---- Commands -----------------------------------------------------
    // Host commands reached by acedCommand and by typed input ("_dxfin",
    // "_BOX", ...). A command returns RTNORM, RTCAN or RTERROR; it reads its
    // answers through readAnswer.
    using HostCommand = std::function<int()>;
    void registerHostCommand(const std::wstring& globalName, HostCommand command);
    void unregisterHostCommand(const std::wstring& globalName);
    bool hasHostCommand(const std::wstring& globalName) const;

    // Hooks around every top-level command (host or module). A command-end
    // hook checks what the command left behind and reports it with
    // reportFault (e.g. objects or selection sets still open).
    using CommandHook = std::function<void(const std::wstring& commandName)>;
    int addCommandStartHook(CommandHook hook);
    int addCommandEndHook(CommandHook hook);
    // Removes a command, reset or exit hook.
    void removeCommandHook(int hookId);

    // Prints the fault on the transcript and stderr and keeps it for tests.
    void reportFault(const std::wstring& text);
    const std::vector<std::wstring>& faults() const;
    void clearFaults();

    // Runs a command as typed at the Command: prompt: a module's local name,
    // its global name with a leading "_", or a host command; case-insensitive;
    // a leading "'" runs it transparently. Returns RTNORM when a command ran,
    // RTCAN if it was cancelled, RTERROR for an unknown command (after the
    // host's "Unknown command" message).
    int runCommand(const std::wstring& nameAsTyped);
    // The command running now ("" at the Command: prompt).
    std::wstring activeCommand() const;

    // Reads commands and their answers from the input until it ends, as the
    // host program does. Returns the number of commands that ran.
    int runInput();

    // ---- Modules ------------------------------------------------------
    // dlopen, API version 17, DllMain attach, kInitAppMsg. On failure prints
    // why and returns false; nothing of the module stays loaded.
    bool loadModule(const std::wstring& path);
    // kUnloadAppMsg, DllMain detach, dlclose. False if not loaded or locked.
    bool unloadModule(const std::wstring& path);
    void unloadAllModules();
    std::vector<std::wstring> loadedModules() const;
    // The app id that the module got with its messages (null if not loaded).
    void* moduleAppId(const std::wstring& path) const;
    bool isModuleLocked(const std::wstring& path) const;
    bool isModuleMDIAware(const std::wstring& path) const;

    // ---- Menus ----------------------------------------------------------
    // Menu groups loaded with "_menuload" (group name -> file), and the menu
    // bar as acedMenuCmd arranged it ("Group.pop" entries as acedMenuCmd named them, in order).
    std::vector<std::wstring> menuGroups() const;
    std::wstring menuGroupFile(const std::wstring& group) const;
    std::vector<std::wstring> menuBar() const;

    // ---- Document manager -----------------------------------------------
    size_t resourceStackDepth() const;

    struct State;

private:
    AcHost();
    ~AcHost();
    AcHost(const AcHost&) = delete;
    AcHost& operator=(const AcHost&) = delete;

    std::unique_ptr<State> m_state;
    friend State& acHostState();
};
