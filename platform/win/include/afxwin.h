// MFC windows and dialogs: CWnd, CDialog, dialog data exchange, the
// extension-module set-up and the control wrappers a dialog class uses.
// Dialogs run from the resource tables (winplat/resources.h) and are shown
// through the UI sink (winplat/uisink.h).
#ifndef WINPLAT_AFXWIN_H
#define WINPLAT_AFXWIN_H

#include "afx.h"

#include "commctrl.h"

class CWnd;
class CDataExchange;

// Message maps: declared and defined as MFC spells them; handlers are not
// dispatched from them (commands reach CWnd::OnCommand).
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    void (*pfn)();
};
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Without 'override', as MFC spells it; clang is told not to mind in classes
// that mark their other overrides.
#ifdef __clang__
#define WINPLAT_MSGMAP_DECL_BEGIN    \
    _Pragma("clang diagnostic push") \
        _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")
#define WINPLAT_MSGMAP_DECL_END _Pragma("clang diagnostic pop")
#else
#define WINPLAT_MSGMAP_DECL_BEGIN
#define WINPLAT_MSGMAP_DECL_END
#endif

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    WINPLAT_MSGMAP_DECL_BEGIN                        \
    static const AFX_MSGMAP* GetThisMessageMap();    \
    virtual const AFX_MSGMAP* GetMessageMap() const; \
    WINPLAT_MSGMAP_DECL_END

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        typedef baseClass TheBaseClass;                                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    { 0, 0, 0, 0, 0, nullptr }                                                                    \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

#define ON_BN_CLICKED(id, memberFxn) {WM_COMMAND, BN_CLICKED, (WORD)(id), (WORD)(id), 1, nullptr},
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, 0, (WORD)(id), (WORD)(id), 1, nullptr},
#define ON_WM_HSCROLL() {0x0114, 0, 0, 0, 1, nullptr},
#define ON_WM_DESTROY() {0x0002, 0, 0, 0, 1, nullptr},

class CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;

    // The one CWnd object for a handle; a handle no object wraps yet gets a
    // permanent wrapper, as MFC's handle map gives. NULL for NULL.
    static CWnd* FromHandle(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    DWORD GetStyle() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowTextW(LPCWSTR lpszString);
    int GetWindowTextW(LPWSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowTextW(CString& rString) const;
    int GetWindowTextLengthW() const;
    LRESULT SendMessageW(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
    int MessageBoxW(LPCWSTR lpszText, LPCWSTR lpszCaption = nullptr, UINT nType = MB_OK) const;

    // TRUE: controls to members; FALSE: members to controls. FALSE when an
    // exchange fails (CDataExchange::Fail), and the data stays as it was.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    virtual void DoDataExchange(CDataExchange* pDX);
    // WM_COMMAND: LOWORD(wParam) the id, HIWORD the notification, lParam the control.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    friend class CDialogRunner;
};

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the dialog from template m_lpszTemplateName found under the
    // current resource handle, runs OnInitDialog, hands the dialog to the UI
    // sink and returns what EndDialog gave; -1 when the template is not found.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);

    LPCWSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    // OnOK exchanges the data (UpdateData(TRUE)) and ends with IDOK only if that
    // succeeds; OnCancel ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int m_nModalResult;
    bool m_bEnded;

    friend class CDialogRunner;
};

// MFC's exceptions, as far as data exchange throws them.
class CException : public CObject {
public:
    virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError,
                                 UINT* pnHelpContext = nullptr) const;
    void Delete() { delete this; }
};
class CUserException : public CException {};
class CNotSupportedException : public CException {};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control's handle; throws CNotSupportedException when the dialog has none.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Abandons the exchange: UpdateData returns FALSE.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
};

// The group runs from nIDC to the next control with WS_GROUP; its radio
// buttons are numbered from 0. Saving gives the checked one's number, -1 if
// none; loading checks button number value and clears the rest (all for a
// value outside the group).
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// The trackbar position; loading pins the value to the trackbar's range.
void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// Out of range on save: "Please enter an integer between %d and %d." and Fail.
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

// Control wrappers: no data of their own, so a CWnd* from GetDlgItem may be
// cast to them, as MFC code does.
class CButton : public CWnd {
public:
    int GetCheck() const { return static_cast<int>(SendMessageW(BM_GETCHECK)); }
    void SetCheck(int nCheck) { SendMessageW(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
};

class CStatic : public CWnd {};
class CEdit : public CWnd {};

// MFC extension DLL support (afxdllx.h in MFC).
struct CRuntimeClass;
class COleObjectFactory;
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass;
    COleObjectFactory* pFirstSharedFactory;
};

// Records the module in state; FALSE for a null module.
BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Deletes the module's CDynLinkLibrary objects (all of them with bAll).
void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// An extension DLL in MFC's chain of loaded libraries; created with new in
// DllMain and deleted by AfxTermExtensionModule.
class CDynLinkLibrary : public CCmdTarget {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    ~CDynLinkLibrary() override;

    HINSTANCE m_hModule;
    HINSTANCE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};

// The chain's head, most recently created first.
CDynLinkLibrary* AFXAPI AfxGetFirstDynLinkLibrary();

#endif
