// Window calls over the dialog's controls.
#include "window.h"

#include <mutex>
#include <utility>
#include <set>

namespace winplat {

namespace {
std::mutex g_windowsMutex;
std::set<Window*>& LiveWindows() {
    static std::set<Window*> live;
    return live;
}
}  // namespace

bool Window::IsClass(const wchar_t* name) const { return _wcsicmp(className.c_str(), name) == 0; }

Window* Window::Child(int childId) const {
    for (const auto& c : children)
        if (c->id == childId)
            return c.get();
    return nullptr;
}

void Window::Click() {
    if (!IsButton())
        return;
    switch (ButtonType()) {
        case BS_AUTOCHECKBOX:
            check = check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            break;
        case BS_AUTO3STATE:
            check = (check + 1) % 3;
            break;
        case BS_AUTORADIOBUTTON: {
            // Clear the other auto radio buttons of the group: from the control
            // with WS_GROUP at or before this one up to the next one with WS_GROUP.
            if (!parent)
                break;
            auto& sib = parent->children;
            std::size_t me = 0;
            while (me < sib.size() && sib[me].get() != this)
                ++me;
            std::size_t first = me;
            while (first > 0 && !(sib[first]->style & WS_GROUP))
                --first;
            for (std::size_t i = first; i < sib.size(); ++i) {
                if (i > first && (sib[i]->style & WS_GROUP))
                    break;
                if (sib[i]->IsButton() && sib[i]->ButtonType() == BS_AUTORADIOBUTTON)
                    sib[i]->check = BST_UNCHECKED;
            }
            check = BST_CHECKED;
            break;
        }
        default:
            break;
    }
}

Window* FromHwnd(HWND hWnd) {
    auto* w = reinterpret_cast<Window*>(hWnd);
    std::lock_guard<std::mutex> lock(g_windowsMutex);
    return LiveWindows().count(w) ? w : nullptr;
}

std::unique_ptr<Window> NewWindow() {
    auto w = std::make_unique<Window>();
    std::lock_guard<std::mutex> lock(g_windowsMutex);
    LiveWindows().insert(w.get());
    return w;
}

void ForgetWindow(Window* window) {
    for (auto& c : window->children)
        ForgetWindow(c.get());
    std::lock_guard<std::mutex> lock(g_windowsMutex);
    LiveWindows().erase(window);
}

}  // namespace winplat

using winplat::FromHwnd;
using winplat::Window;

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

extern "C" {

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHwnd(hWnd);
    if (!w)
        return 0;
    switch (Msg) {
        case WM_GETDLGCODE:
            if (w->IsRadio())
                return DLGC_RADIOBUTTON | DLGC_BUTTON;
            if (w->IsButton())
                return w->ButtonType() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON | DLGC_BUTTON
                       : w->ButtonType() == BS_PUSHBUTTON  ? DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON
                                                           : DLGC_BUTTON;
            if (w->IsClass(L"STATIC"))
                return DLGC_STATIC;
            if (w->IsTrackbar())
                return DLGC_WANTARROWS;
            return 0;
        case BM_GETCHECK:
            return w->IsButton() ? w->check : 0;
        case BM_SETCHECK:
            if (w->IsButton() && !w->IsPushButton())
                w->check = static_cast<int>(wParam);
            return 0;
        case BM_CLICK:
            if (w->enabled) {
                w->Click();
                if (w->parent && w->parent->wnd)
                    w->parent->wnd->SendMessageW(WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED),
                                                 reinterpret_cast<LPARAM>(hWnd));
            }
            return 0;
        case TBM_GETPOS:
            return w->pos;
        case TBM_GETRANGEMIN:
            return w->rangeMin;
        case TBM_GETRANGEMAX:
            return w->rangeMax;
        case TBM_SETPOS:
            // The trackbar pins any position to its range.
            w->pos = Clamp(static_cast<int>(lParam), w->rangeMin, w->rangeMax);
            return 0;
        case TBM_SETRANGE:
            // The words are signed; a reversed range is taken the right way round.
            w->rangeMin = static_cast<short>(LOWORD(lParam));
            w->rangeMax = static_cast<short>(HIWORD(lParam));
            if (w->rangeMin > w->rangeMax)
                std::swap(w->rangeMin, w->rangeMax);
            w->pos = Clamp(w->pos, w->rangeMin, w->rangeMax);
            return 0;
        case TBM_SETRANGEMIN:
            // A minimum above the maximum drags the maximum along, and back.
            w->rangeMin = static_cast<int>(lParam);
            if (w->rangeMax < w->rangeMin)
                w->rangeMax = w->rangeMin;
            w->pos = Clamp(w->pos, w->rangeMin, w->rangeMax);
            return 0;
        case TBM_SETRANGEMAX:
            w->rangeMax = static_cast<int>(lParam);
            if (w->rangeMin > w->rangeMax)
                w->rangeMin = w->rangeMax;
            w->pos = Clamp(w->pos, w->rangeMin, w->rangeMax);
            return 0;
        case WM_SETTEXT:
            w->text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
            return TRUE;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_GETTEXT: {
            auto* buf = reinterpret_cast<wchar_t*>(lParam);
            const auto max = static_cast<std::size_t>(wParam);
            if (!buf || !max)
                return 0;
            const std::size_t n = w->text.size() < max - 1 ? w->text.size() : max - 1;
            std::wmemcpy(buf, w->text.data(), n);
            buf[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_COMMAND:
            if (w->wnd)
                return w->wnd->SendMessageW(Msg, wParam, lParam);
            return 0;
        default:
            return 0;
    }
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* w = FromHwnd(hDlg);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Window* c = w->Child(nIDDlgItem);
    if (!c)
        SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
    return c ? c->Handle() : nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
    Window* w = FromHwnd(hWnd);
    return w ? w->id : 0;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    Window* w = FromHwnd(hWnd);
    if (!w)
        return nullptr;
    if (uCmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front()->Handle();
    if (!w->parent)
        return nullptr;
    auto& sib = w->parent->children;
    for (std::size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() != w)
            continue;
        if (uCmd == GW_HWNDNEXT)
            return i + 1 < sib.size() ? sib[i + 1]->Handle() : nullptr;
        if (uCmd == GW_HWNDPREV)
            return i > 0 ? sib[i - 1]->Handle() : nullptr;
    }
    return nullptr;
}

HWND WINAPI GetParent(HWND hWnd) {
    Window* w = FromHwnd(hWnd);
    return w && w->parent ? w->parent->Handle() : nullptr;
}

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
    Window* w = FromHwnd(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWL_ID:
            return w->id;
        default:
            return 0;
    }
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* w = FromHwnd(hWnd);
    if (!w)
        return FALSE;
    const bool wasDisabled = !w->enabled;
    w->enabled = bEnable != FALSE;
    if (bEnable)
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window* w = FromHwnd(hWnd);
    return w && w->enabled;
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    return FromHwnd(hWnd) ? static_cast<BOOL>(SendMessageW(hWnd, WM_SETTEXT, 0,
                                                           reinterpret_cast<LPARAM>(lpString)))
                          : FALSE;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    return static_cast<int>(
        SendMessageW(hWnd, WM_GETTEXT, nMaxCount, reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    return static_cast<UINT>(SendMessageW(GetDlgItem(hDlg, nIDButton), BM_GETCHECK, 0, 0));
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    HWND h = GetDlgItem(hDlg, nIDButton);
    if (!h)
        return FALSE;
    SendMessageW(h, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    Window* w = FromHwnd(hDlg);
    if (!w)
        return FALSE;
    for (const auto& c : w->children)
        if (c->id >= nIDFirstButton && c->id <= nIDLastButton && c->IsButton())
            c->check = c->id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED;
    return TRUE;
}

}  // extern "C"
