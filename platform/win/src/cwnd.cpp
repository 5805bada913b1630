// CWnd over the platform's windows.
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "afxcmn.h"
#include "window.h"
#include "winplat/strconv.h"

using winplat::FromHwnd;
using winplat::Window;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() : m_hWnd(nullptr) {}

CWnd::~CWnd() {
    if (Window* w = FromHwnd(m_hWnd); w && w->wnd == this)
        w->wnd = nullptr;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    if (Window* w = FromHwnd(hWnd)) {
        if (w->wnd)
            return w->wnd;
        if (!w->wrapper) {
            // The wrapper has the control's own MFC class, so that the usual
            // (CSliderCtrl*)GetDlgItem(id) cast is sound.
            if (w->IsTrackbar())
                w->wrapper = std::make_unique<CSliderCtrl>();
            else if (w->IsButton())
                w->wrapper = std::make_unique<CButton>();
            else if (w->IsClass(L"STATIC"))
                w->wrapper = std::make_unique<CStatic>();
            else if (w->IsClass(L"EDIT"))
                w->wrapper = std::make_unique<CEdit>();
            else
                w->wrapper = std::make_unique<CWnd>();
            w->wrapper->m_hWnd = hWnd;
        }
        return w->wrapper.get();
    }
    // A window of the host (its main frame): one permanent wrapper per handle.
    static std::mutex mutex;
    static std::map<HWND, std::unique_ptr<CWnd>> foreign;
    std::lock_guard<std::mutex> lock(mutex);
    auto& wrapper = foreign[hWnd];
    if (!wrapper) {
        wrapper = std::make_unique<CWnd>();
        wrapper->m_hWnd = hWnd;
    }
    return wrapper.get();
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

void CWnd::SetWindowTextW(LPCWSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }

int CWnd::GetWindowTextW(LPWSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowTextW(CString& rString) const {
    Window* w = FromHwnd(m_hWnd);
    rString = w ? CString(w->text) : CString();
}

int CWnd::GetWindowTextLengthW() const { return ::GetWindowTextLengthW(m_hWnd); }

LRESULT CWnd::SendMessageW(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Commands go to this object's handler; everything else to the window.
    if (message == WM_COMMAND)
        return const_cast<CWnd*>(this)->OnCommand(wParam, lParam);
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    return 0;
}

int CWnd::MessageBoxW(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType) const {
    // MFC captions a box without caption with the application's name.
    return ::MessageBoxW(m_hWnd, lpszText, lpszCaption ? lpszCaption : L"", nType);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // The validator has told the user already.
        e->Delete();
        return FALSE;
    } catch (CException* e) {
        wchar_t text[256] = L"";
        e->GetErrorMessage(text, 256);
        std::fprintf(stderr, "UpdateData: %s\n", winplat::ToUtf8(text).c_str());
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        lpszError[0] = 0;
    return FALSE;
}
