// Dialog data exchange, as MFC's DDX_ and DDV_ functions do it.
#include <climits>
#include <cstdlib>

#include "window.h"

namespace {

class NoControlException : public CNotSupportedException {
public:
    explicit NoControlException(int id) : m_id(id) {}
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const override {
        if (pnHelpContext)
            *pnHelpContext = 0;
        if (lpszError && nMaxError)
            swprintf_s(lpszError, nMaxError, L"the dialog has no control %d", m_id);
        return TRUE;
    }

private:
    int m_id;
};

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate),
      m_pDlgWnd(pDlgWnd),
      m_hWndLastControl(nullptr),
      m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!h)
        throw new NoControlException(nIDC);
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() { throw new CUserException; }

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    do {
        if (::SendMessageW(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0) != 0 && value == -1)
                    value = iButton;
            } else {
                ::SendMessageW(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            }
            ++iButton;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl && !(::GetWindowLongW(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(hWndCtrl, TBM_GETPOS, 0, 0));
    else
        ::SendMessageW(hWndCtrl, TBM_SETPOS, TRUE, value);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const int n = ::GetWindowTextLengthW(hWndCtrl);
        std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
        ::GetWindowTextW(hWndCtrl, &text[0], n + 1);
        text.resize(n);
        value = CString(text);
    } else {
        ::SetWindowTextW(hWndCtrl, value.GetString());
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString text;
        DDX_Text(pDX, nIDC, text);
        text.Trim();
        wchar_t* end = nullptr;
        const long v = std::wcstol(text.GetString(), &end, 10);
        if (text.IsEmpty() || *end || v < INT_MIN || v > INT_MAX) {
            ::MessageBoxW(pDX->m_pDlgWnd ? pDX->m_pDlgWnd->m_hWnd : nullptr,
                          L"Please enter an integer.", nullptr, MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = static_cast<int>(v);
    } else {
        CString text;
        text.Format(L"%d", value);
        ::SetWindowTextW(hWndCtrl, text.GetString());
    }
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString text;
    text.Format(L"Please enter an integer between %d and %d.", minVal, maxVal);
    ::MessageBoxW(pDX->m_pDlgWnd ? pDX->m_pDlgWnd->m_hWnd : nullptr, text.GetString(), nullptr,
                  MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}
