// The host's user interface: message boxes, modal dialogs and file dialogs
// rendered on the command line, as the host does with its dialog variables
// set to 0, with the answers read from the editor's input source.
#include <algorithm>
#include <cmath>
#include <cwctype>

#include "../core/HostState.h"
#include <winplat/uisink.h>

bool acHostMatchKeyword(const std::wstring& keywordList, const std::wstring& input,
                        std::wstring& keyword);

namespace {

const DWORD kButtonTypeMask = 0x0F;
const DWORD kPushButton = 0x00, kDefPushButton = 0x01, kCheckBox = 0x02, kAutoCheckBox = 0x03,
            kRadioButton = 0x04, k3State = 0x05, kAuto3State = 0x06, kGroupBox = 0x07,
            kAutoRadioButton = 0x09;
const DWORD kStaticTypeMask = 0x1F, kEtchedHorz = 0x10;

std::wstring withoutAmpersand(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&')
                out += L'&', ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool isClass(const winplat::DialogControlState& c, const wchar_t* name) {
    return acHostUpper(c.className) == acHostUpper(name);
}

bool isButtonOfType(const winplat::DialogControlState& c, std::initializer_list<DWORD> types) {
    if (!isClass(c, L"BUTTON"))
        return false;
    DWORD type = c.style & kButtonTypeMask;
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool isRadio(const winplat::DialogControlState& c) {
    return isButtonOfType(c, {kRadioButton, kAutoRadioButton});
}

bool isCheck(const winplat::DialogControlState& c) {
    return isButtonOfType(c, {kCheckBox, kAutoCheckBox, k3State, kAuto3State});
}

bool isPush(const winplat::DialogControlState& c) {
    return isButtonOfType(c, {kPushButton, kDefPushButton});
}

bool isTrackbar(const winplat::DialogControlState& c) { return isClass(c, L"msctls_trackbar32"); }

bool isEdit(const winplat::DialogControlState& c) { return isClass(c, L"EDIT"); }

bool isLabel(const winplat::DialogControlState& c) {
    return isClass(c, L"STATIC") && (c.style & kStaticTypeMask) != kEtchedHorz && !c.text.empty();
}

// The static text left of a control on the same line names it.
std::wstring labelOf(const std::vector<winplat::DialogControlState>& controls,
                     const winplat::DialogControlState& target) {
    const winplat::DialogControlState* best = nullptr;
    for (const auto& c : controls) {
        if (!isLabel(c) || c.x + c.cx > target.x + 2)
            continue;
        bool overlaps = c.y < target.y + target.cy && target.y < c.y + c.cy;
        if (!overlaps)
            continue;
        if (best == nullptr || c.x > best->x)
            best = &c;
    }
    return best != nullptr ? withoutAmpersand(best->text) : std::wstring();
}

std::wstring trackbarPicture(const winplat::DialogControlState& c) {
    const int width = 8;
    int span = c.rangeMax - c.rangeMin;
    int at =
        span > 0 ? static_cast<int>(std::lround(double(c.pos - c.rangeMin) * width / span)) : 0;
    at = std::max(0, std::min(width, at));
    return L"[" + std::wstring(at, L'-') + L"|" + std::wstring(width - at, L'-') + L"] " +
           std::to_wstring(c.pos) + L" (" + std::to_wstring(c.rangeMin) + L"-" +
           std::to_wstring(c.rangeMax) + L")";
}

std::wstring controlPicture(const std::vector<winplat::DialogControlState>& controls,
                            const winplat::DialogControlState& c) {
    std::wstring text = withoutAmpersand(c.text);
    std::wstring shown;
    if (isRadio(c))
        shown = (c.checked ? L"(*) " : L"( ) ") + text;
    else if (isCheck(c))
        shown = (c.checked ? L"[X] " : L"[ ] ") + text;
    else if (isPush(c))
        shown = L"<" + text + L">";
    else if (isTrackbar(c))
        shown = trackbarPicture(c);
    else if (isEdit(c))
        shown = L"[" + c.text + L"]";
    else if (isClass(c, L"STATIC") && (c.style & kStaticTypeMask) == kEtchedHorz)
        shown = L"----------";
    else
        shown = text;
    if (!c.enabled && !shown.empty())
        shown += L" (disabled)";
    return shown;
}

// The dialog laid out in rows by position, each row left to right.
std::wstring renderDialog(winplat::DialogDriver& dialog) {
    std::vector<winplat::DialogControlState> controls = dialog.Controls();
    std::vector<const winplat::DialogControlState*> order;
    for (const auto& c : controls)
        if (!(isButtonOfType(c, {kGroupBox}) && c.text.empty()))
            order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->y < b->y; });
    std::wstring out = dialog.Caption() + L"\n";
    size_t i = 0;
    while (i < order.size()) {
        int rowBottom = order[i]->y + std::max<int>(order[i]->cy, 1);
        size_t j = i + 1;
        while (j < order.size() && order[j]->y < rowBottom) {
            rowBottom = std::max(rowBottom, order[j]->y + std::max<int>(order[j]->cy, 1));
            ++j;
        }
        std::vector<const winplat::DialogControlState*> row(order.begin() + i, order.begin() + j);
        std::stable_sort(row.begin(), row.end(),
                         [](const auto* a, const auto* b) { return a->x < b->x; });
        std::wstring line;
        for (const auto* c : row) {
            std::wstring picture = controlPicture(controls, *c);
            if (picture.empty())
                continue;
            line += (line.empty() ? L"  " : L"  ") + picture;
        }
        if (!line.empty())
            out += line + L"\n";
        i = j;
    }
    return out;
}

struct Action {
    std::wstring name;
    winplat::DialogControlState control;
};

std::vector<Action> actionsOf(winplat::DialogDriver& dialog) {
    std::vector<winplat::DialogControlState> controls = dialog.Controls();
    std::vector<Action> actions;
    for (const auto& c : controls) {
        if (!c.enabled)
            continue;
        std::wstring name;
        if (isRadio(c) || isCheck(c) || isPush(c))
            name = withoutAmpersand(c.text);
        else if (isTrackbar(c) || isEdit(c))
            name = labelOf(controls, c);
        if (!name.empty())
            actions.push_back(Action{name, c});
    }
    // Push buttons come last in the prompt, as they end the dialog.
    std::stable_partition(actions.begin(), actions.end(),
                          [](const Action& a) { return !isPush(a.control); });
    return actions;
}

const Action* findAction(const std::vector<Action>& actions, const std::wstring& answer) {
    std::wstring wanted = acHostUpper(answer);
    for (const Action& a : actions)
        if (acHostUpper(a.name) == wanted)
            return &a;
    const Action* prefixMatch = nullptr;
    for (const Action& a : actions) {
        if (acHostUpper(a.name).compare(0, wanted.size(), wanted) == 0) {
            if (prefixMatch != nullptr)
                return nullptr;  // ambiguous
            prefixMatch = &a;
        }
    }
    return prefixMatch;
}

class HostUiSink : public winplat::UiSink {
public:
    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption,
                       UINT type) override;
    void RunModalDialog(winplat::DialogDriver& dialog) override;
    bool ShowFileDialog(const winplat::FileDialogRequest& request, std::wstring& chosen) override;
    void NotifyShellOpen(const std::wstring& verb, const std::wstring& path) override;
};

int HostUiSink::ShowMessageBox(HWND, const std::wstring& text, const std::wstring& caption,
                               UINT type) {
    AcHost& host = AcHost::instance();
    host.logUi(AcHost::UiKind::Message, caption, text);
    host.print(L"\n** " + caption + L" **\n" + text + L"\n");

    struct Button {
        const wchar_t* name;
        int id;
    };
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {{L"OK", IDOK}, {L"Cancel", IDCANCEL}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{L"Abort", IDABORT}, {L"Retry", IDRETRY}, {L"Ignore", IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{L"Yes", IDYES}, {L"No", IDNO}, {L"Cancel", IDCANCEL}};
            break;
        case MB_YESNO:
            buttons = {{L"Yes", IDYES}, {L"No", IDNO}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{L"Retry", IDRETRY}, {L"Cancel", IDCANCEL}};
            break;
        default:
            return IDOK;
    }
    size_t defaultIndex = (type & 0x00000F00L) >> 8;  // MB_DEFBUTTON1..3
    if (defaultIndex >= buttons.size())
        defaultIndex = 0;
    // Escape closes the box as its Cancel button, or as its last one (No, Ignore).
    int escapeId = buttons.back().id;
    for (const Button& b : buttons)
        if (b.id == IDCANCEL)
            escapeId = IDCANCEL;
    if ((type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE)
        escapeId = IDABORT;

    std::wstring keywords, shown;
    for (const Button& b : buttons) {
        keywords += (keywords.empty() ? L"" : L" ") + std::wstring(b.name);
        shown += (shown.empty() ? L"" : L"/") + std::wstring(b.name);
    }
    std::wstring prompt = L"[" + shown + L"] <" + buttons[defaultIndex].name + L">: ";
    for (;;) {
        std::wstring answer, keyword;
        AcHost::Answer a = host.readAnswer(prompt, answer);
        if (a == AcHost::Answer::Cancel)
            return escapeId;
        if (a == AcHost::Answer::Enter)
            return buttons[defaultIndex].id;
        if (acHostMatchKeyword(keywords, answer, keyword)) {
            for (const Button& b : buttons)
                if (keyword == b.name)
                    return b.id;
        }
        host.print(L"Invalid option keyword.\n");
    }
}

void HostUiSink::RunModalDialog(winplat::DialogDriver& dialog) {
    AcHost& host = AcHost::instance();
    std::wstring picture = renderDialog(dialog);
    host.logUi(AcHost::UiKind::Dialog, dialog.Caption(), picture);
    host.print(L"\n" + picture);

    auto cancel = [&dialog] { dialog.PressButton(IDCANCEL); };
    while (!dialog.IsEnded()) {
        std::vector<Action> actions = actionsOf(dialog);
        std::wstring list, defaultName;
        int defaultId = dialog.DefaultButtonId();
        for (const Action& a : actions) {
            list += (list.empty() ? L"" : L"/") + a.name;
            if (isPush(a.control) && a.control.id == defaultId)
                defaultName = a.name;
        }
        std::wstring prompt = L"Enter an option [" + list + L"]";
        if (!defaultName.empty())
            prompt += L" <" + defaultName + L">";
        prompt += L": ";

        std::wstring answer;
        AcHost::Answer got = host.readAnswer(prompt, answer);
        if (got == AcHost::Answer::Cancel) {
            cancel();
            return;
        }
        if (got == AcHost::Answer::Enter) {
            if (defaultName.empty()) {
                host.print(L"Invalid option keyword.\n");
                continue;
            }
            dialog.PressButton(defaultId);
        } else {
            const Action* action = findAction(actions, answer);
            if (action == nullptr) {
                host.print(L"Invalid option keyword.\n");
                continue;
            }
            const winplat::DialogControlState& c = action->control;
            if (isPush(c)) {
                dialog.PressButton(c.id);
            } else if (isRadio(c) || isCheck(c)) {
                dialog.Click(c.id);
            } else if (isTrackbar(c)) {
                for (;;) {
                    std::wstring value;
                    AcHost::Answer v = host.readAnswer(
                        action->name + L" (" + std::to_wstring(c.rangeMin) + L"-" +
                            std::to_wstring(c.rangeMax) + L") <" + std::to_wstring(c.pos) + L">: ",
                        value);
                    if (v == AcHost::Answer::Cancel) {
                        cancel();
                        return;
                    }
                    if (v == AcHost::Answer::Enter)
                        break;
                    wchar_t* end = nullptr;
                    long pos = std::wcstol(value.c_str(), &end, 10);
                    if (end != nullptr && *end == L'\0') {
                        dialog.SetTrackbarPos(c.id,
                                              static_cast<int>(std::max<long>(
                                                  -2147483647L, std::min<long>(2147483647L, pos))));
                        break;
                    }
                    host.print(L"Requires an integer value.\n");
                }
            } else if (isEdit(c)) {
                std::wstring value;
                AcHost::Answer v = host.readAnswer(action->name + L" <" + c.text + L">: ", value);
                if (v == AcHost::Answer::Cancel) {
                    cancel();
                    return;
                }
                if (v == AcHost::Answer::Normal)
                    dialog.SetText(c.id, value);
            }
        }
        if (!dialog.IsEnded())
            host.print(renderDialog(dialog));
    }
}

bool HostUiSink::ShowFileDialog(const winplat::FileDialogRequest& request, std::wstring& chosen) {
    AcHost& host = AcHost::instance();
    std::wstring title =
        !request.title.empty() ? request.title : (request.open ? L"Open" : L"Save As");
    host.logUi(AcHost::UiKind::FileDialog, title, request.fileName);
    std::wstring prompt = title;
    if (!request.fileName.empty())
        prompt += L" <" + request.fileName + L">";
    prompt += L": ";
    for (;;) {
        std::wstring answer;
        AcHost::Answer a = host.readAnswer(prompt, answer);
        if (a == AcHost::Answer::Cancel)
            return false;
        if (a == AcHost::Answer::Enter) {
            if (request.fileName.empty())
                continue;
            answer = request.fileName;
        }
        if (answer.size() > 1 && answer.front() == L'"' && answer.back() == L'"')
            answer = answer.substr(1, answer.size() - 2);
        chosen = answer;
        return true;
    }
}

void HostUiSink::NotifyShellOpen(const std::wstring& verb, const std::wstring& path) {
    AcHost::instance().logUi(AcHost::UiKind::ShellOpen, verb, path);
}

}  // namespace

void acHostInstallUiSink() {
    static HostUiSink sink;
    winplat::SetUiSink(&sink);
}
