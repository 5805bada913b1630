// The windows of this platform: a dialog and its controls as plain data,
// addressed by HWND (a Window*), checked against the set of live windows.
#ifndef WINPLAT_SRC_WINDOW_H
#define WINPLAT_SRC_WINDOW_H

#include <memory>
#include <string>
#include <vector>

#include "afxwin.h"

namespace winplat {

struct Window {
    int id = 0;
    std::wstring className;
    std::wstring text;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    bool enabled = true;
    int check = BST_UNCHECKED;
    int pos = 0, rangeMin = 0, rangeMax = 100;  // a trackbar's defaults
    Window* parent = nullptr;
    std::vector<std::unique_ptr<Window>> children;  // in template (tab) order
    CWnd* wnd = nullptr;                            // the CWnd attached to this window
    std::unique_ptr<CWnd> wrapper;                  // the permanent CWnd made for a control

    HWND Handle() { return reinterpret_cast<HWND>(this); }
    bool IsClass(const wchar_t* name) const;
    bool IsButton() const { return IsClass(L"BUTTON"); }
    bool IsTrackbar() const { return IsClass(L"msctls_trackbar32"); }
    DWORD ButtonType() const { return style & BS_TYPEMASK; }
    bool IsRadio() const {
        return IsButton() && (ButtonType() == BS_RADIOBUTTON || ButtonType() == BS_AUTORADIOBUTTON);
    }
    bool IsPushButton() const {
        return IsButton() && (ButtonType() == BS_PUSHBUTTON || ButtonType() == BS_DEFPUSHBUTTON);
    }
    Window* Child(int childId) const;
    // A click as the user makes it: auto buttons change their state.
    void Click();
};

Window* FromHwnd(HWND hWnd);
std::unique_ptr<Window> NewWindow();
void ForgetWindow(Window* window);

}  // namespace winplat

#endif
