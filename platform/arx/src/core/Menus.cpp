// Partial menus: the "_menuload" host command, acedMenuCmd and the menu bar.
#include <cwctype>
#include <fstream>

#include "HostState.h"
#include "acedads.h"
#include <winplat/strconv.h>

namespace {

const wchar_t* const kDefaultMenuBar[] = {L"ACAD.POP1", L"ACAD.POP2",  L"ACAD.POP3", L"ACAD.POP4",
                                          L"ACAD.POP5", L"ACAD.POP6",  L"ACAD.POP7", L"ACAD.POP8",
                                          L"ACAD.POP9", L"ACAD.POP10", L"ACAD.POP11"};

bool startsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Reads a menu source file: its group and its pop-up sections. False with
// `why` when the file is no menu.
bool parseMenu(const std::wstring& path, MenuGroup& group, std::wstring& why) {
    std::ifstream in(winplat::ToNativePath(path), std::ios::binary);
    if (!in.is_open()) {
        why = L"missing";
        return false;
    }
    std::string bytes;
    bool sawSection = false;
    while (std::getline(in, bytes)) {
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        std::wstring line = winplat::FromUtf8(bytes);
        if (!line.empty() && line[0] == L'\uFEFF')  // a byte-order mark
            line.erase(0, 1);
        line = acHostTrim(line);
        if (line.empty() || startsWith(line, L"//") || !startsWith(line, L"***"))
            continue;
        std::wstring section = acHostUpper(line.substr(3));
        if (startsWith(section, L"MENUGROUP=")) {
            group.name = acHostTrim(line.substr(3 + 10));
            if (group.name.empty() || sawSection) {
                why = L"invalid";
                return false;
            }
        } else if (startsWith(section, L"POP") && section.size() > 3 &&
                   section.find_first_not_of(L"0123456789", 3) == std::wstring::npos) {
            group.pops.push_back(section);
        } else if (section != L"TOOLBARS" && section != L"IMAGE" && section != L"SCREEN" &&
                   section != L"HELPSTRINGS" && section != L"ACCELERATORS" &&
                   section != L"BUTTONS1" && section != L"AUX1" && section != L"COMMENT" &&
                   section != L"TABLET1" && section != L"MENU") {
            why = L"invalid";
            return false;
        }
        sawSection = true;
    }
    if (group.name.empty()) {
        why = L"invalid";
        return false;
    }
    return true;
}

int menuLoadCommand() {
    AcHost& host = AcHost::instance();
    AcHost::State& s = acHostState();
    std::wstring path;
    AcHost::Answer answer = host.readAnswer(L"Enter name of customization file to load: ", path);
    if (answer == AcHost::Answer::Cancel)
        return RTCAN;
    if (answer == AcHost::Answer::Enter)
        return RTNORM;
    if (path.size() > 1 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);

    MenuGroup group;
    std::wstring why;
    if (!parseMenu(path, group, why)) {
        if (why == L"missing")
            host.print(L"Unable to find the specified file \"" + path + L"\".\n");
        else
            host.print(L"Invalid customization file \"" + path + L"\".\n");
        return RTERROR;
    }
    for (const MenuGroup& loaded : s.menuGroups) {
        if (acHostUpper(loaded.name) == acHostUpper(group.name)) {
            host.print(L"Customization Group " + acHostUpper(group.name) + L" already loaded.\n");
            return RTERROR;
        }
    }
    group.file = path;
    s.menuGroups.push_back(group);
    host.print(L"Customization file loaded successfully. Customization Group: " +
               acHostUpper(group.name) + L"\n");
    return RTNORM;
}

}  // namespace

void acHostRegisterMenuCommands() {
    AcHost::instance().registerHostCommand(L"_menuload", menuLoadCommand);
    AcHost::instance().registerHostCommand(L"_cuiload", menuLoadCommand);
}

void acHostResetMenus(AcHost::State& state) {
    state.menuGroups.clear();
    state.menuBar.assign(std::begin(kDefaultMenuBar), std::end(kDefaultMenuBar));
}

// "Pn=+group.menu" inserts pop-up `menu` of a loaded group at position n of
// the menu bar (listed as the group's name and the pop-up as the command
// wrote it); "Pn=-" removes the pop-up at position n.
int acedMenuCmd(const ACHAR* str) {
    if (str == nullptr)
        return RTERROR;
    AcHost::State& s = acHostState();
    std::wstring cmd = acHostTrim(str);
    if (cmd.size() < 4 || std::towupper(cmd[0]) != L'P')
        return RTERROR;
    size_t eq = cmd.find(L'=');
    if (eq == std::wstring::npos || eq < 2)
        return RTERROR;
    std::wstring digits = cmd.substr(1, eq - 1);
    if (digits.find_first_not_of(L"0123456789") != std::wstring::npos || digits.size() > 4)
        return RTERROR;
    size_t position = std::stoul(digits);
    std::wstring action = cmd.substr(eq + 1);

    if (action == L"-") {
        if (position < 1 || position > s.menuBar.size())
            return RTERROR;
        s.menuBar.erase(s.menuBar.begin() + (position - 1));
        return RTNORM;
    }
    if (action.size() < 2 || action[0] != L'+')
        return RTERROR;
    std::wstring target = action.substr(1);
    size_t dot = target.find(L'.');
    if (dot == std::wstring::npos)
        return RTERROR;
    std::wstring groupName = acHostUpper(target.substr(0, dot));
    std::wstring popAsWritten = target.substr(dot + 1);
    std::wstring popName = acHostUpper(popAsWritten);
    for (const MenuGroup& group : s.menuGroups) {
        if (acHostUpper(group.name) != groupName)
            continue;
        for (const std::wstring& pop : group.pops) {
            if (pop == popName) {
                size_t index = position < 1 ? 0 : std::min(position - 1, s.menuBar.size());
                s.menuBar.insert(s.menuBar.begin() + index, group.name + L"." + popAsWritten);
                return RTNORM;
            }
        }
    }
    return RTERROR;
}

std::vector<std::wstring> AcHost::menuGroups() const {
    std::vector<std::wstring> names;
    for (const MenuGroup& group : m_state->menuGroups)
        names.push_back(group.name);
    return names;
}

std::wstring AcHost::menuGroupFile(const std::wstring& group) const {
    for (const MenuGroup& loaded : m_state->menuGroups)
        if (acHostUpper(loaded.name) == acHostUpper(group))
            return loaded.file;
    return std::wstring();
}

std::vector<std::wstring> AcHost::menuBar() const { return m_state->menuBar; }
