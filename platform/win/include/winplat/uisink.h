// Where the platform's user interface goes. The win layer knows nothing of
// the host: the host installs a sink that writes to its UI log and reads the
// answers from its input source; tests install their own.
// Without a sink, message boxes go to stderr and answer IDOK, modal dialogs
// and file dialogs are cancelled.
#ifndef WINPLAT_UISINK_H
#define WINPLAT_UISINK_H

#include <string>
#include <vector>

#include "windows.h"

namespace winplat {

// One control of a running dialog, as a sink sees it.
struct DialogControlState {
    int id;
    std::wstring className;  // "BUTTON", "STATIC", "EDIT", "msctls_trackbar32"
    std::wstring text;
    DWORD style;
    short x, y, cx, cy;  // dialog units, as in the template
    bool enabled;
    bool checked;                 // buttons: BST_CHECKED
    int pos, rangeMin, rangeMax;  // trackbars
};

// A modal dialog in progress. Actions act as the user would: clicking an
// auto radio button checks it and unchecks the rest of its group; pressing
// IDOK runs the dialog's OnOK (which may keep it open), IDCANCEL its OnCancel.
// Each action returns false when the control does not exist or cannot take it.
class DialogDriver {
public:
    virtual ~DialogDriver() = default;
    virtual UINT TemplateId() const = 0;
    virtual std::wstring Caption() const = 0;
    virtual std::vector<DialogControlState> Controls() const = 0;
    // The push button that Enter presses (BS_DEFPUSHBUTTON, else IDOK).
    virtual int DefaultButtonId() const = 0;
    virtual bool Click(int id) = 0;                    // radio button, check box or push button
    virtual bool SetTrackbarPos(int id, int pos) = 0;  // pinned to the range
    virtual bool SetText(int id, const std::wstring& text) = 0;  // edit controls
    virtual bool PressButton(int id) = 0;
    virtual bool IsEnded() const = 0;
};

struct FileDialogRequest {
    bool open;  // TRUE: Open, FALSE: Save As
    std::wstring title;
    std::wstring defaultExt;
    std::wstring fileName;  // initial name
    std::wstring filter;    // "STL Files (*.stl)|*.stl||" as given to CFileDialog
    DWORD flags;            // OFN_*
};

class UiSink {
public:
    virtual ~UiSink() = default;
    // Returns the button pressed (IDOK, IDYES, IDNO, IDCANCEL ...).
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                               UINT type) = 0;
    // Drives the dialog until it ends; returning earlier counts as Cancel.
    virtual void RunModalDialog(DialogDriver& dialog) = 0;
    // The name typed or chosen, as entered; false when cancelled.
    virtual bool ShowFileDialog(const FileDialogRequest& request, std::wstring& chosen) = 0;
    // A document opened with ShellExecute (the path as resolved).
    virtual void NotifyShellOpen(const std::wstring& verb, const std::wstring& path) = 0;
};

// Installs the sink (nullptr removes it) and returns the previous one.
UiSink* SetUiSink(UiSink* sink);
UiSink* GetUiSink();

}  // namespace winplat

#endif
