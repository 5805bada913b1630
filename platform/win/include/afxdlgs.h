// MFC common dialogs: CFileDialog.
#ifndef WINPLAT_AFXDLGS_H
#define WINPLAT_AFXDLGS_H

#include <string>

#include "afxwin.h"
#include "commdlg.h"

class CCommonDialog : public CDialog {
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd) {}
};

// The UI sink supplies the name the user types. The dialog then applies the
// default extension to a name without one, resolves it against m_ofn's initial
// folder (else the current folder), and with OFN_OVERWRITEPROMPT asks
// "<name> already exists.\nDo you want to replace it?" (Yes/No) before it
// returns a name that exists; No asks for the name again. With
// OFN_FILEMUSTEXIST or OFN_PATHMUSTEXIST a missing file or folder is reported
// and the name asked for again.
class CFileDialog : public CCommonDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr,
                         LPCWSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCWSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr, DWORD dwSize = 0,
                         BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    INT_PTR DoModal() override;

    CString GetPathName() const;   // the full path chosen
    CString GetFileName() const;   // name and extension
    CString GetFileExt() const;    // extension without the dot
    CString GetFileTitle() const;  // name without the extension
    CString GetFolderPath() const;

    OPENFILENAMEW m_ofn;

protected:
    BOOL m_bOpenFileDialog;
    std::wstring m_strFilter;  // as given, '|'-separated
    std::wstring m_strDefExt;
    std::wstring m_strTitle;
    wchar_t m_szFileName[_MAX_PATH];
    wchar_t m_szFileTitle[_MAX_FNAME + _MAX_EXT];
};

#endif
