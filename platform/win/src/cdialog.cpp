// CDialog: a modal dialog built from its template and driven through the UI sink.
#include "window.h"
#include "winplat/resources.h"
#include "winplat/uisink.h"

using winplat::Window;

// The sink's view of a running dialog: acts as the user's clicks and keys.
class CDialogRunner : public winplat::DialogDriver {
public:
    CDialogRunner(CDialog& dialog, Window& window, UINT templateId)
        : m_dialog(dialog), m_window(window), m_templateId(templateId) {}

    UINT TemplateId() const override { return m_templateId; }
    std::wstring Caption() const override { return m_window.text; }

    std::vector<winplat::DialogControlState> Controls() const override {
        std::vector<winplat::DialogControlState> list;
        for (const auto& c : m_window.children)
            list.push_back({c->id, c->className, c->text, c->style, c->x, c->y, c->cx, c->cy,
                            c->enabled, c->check == BST_CHECKED, c->pos, c->rangeMin, c->rangeMax});
        return list;
    }

    int DefaultButtonId() const override {
        for (const auto& c : m_window.children)
            if (c->IsButton() && c->ButtonType() == BS_DEFPUSHBUTTON)
                return c->id;
        return IDOK;
    }

    bool Click(int id) override {
        Window* c = Usable(id);
        if (!c || !c->IsButton())
            return false;
        if (c->IsPushButton())
            return PressButton(id);
        ::SendMessageW(c->Handle(), BM_CLICK, 0, 0);
        return true;
    }

    bool SetTrackbarPos(int id, int pos) override {
        Window* c = Usable(id);
        if (!c || !c->IsTrackbar())
            return false;
        ::SendMessageW(c->Handle(), TBM_SETPOS, TRUE, pos);
        return true;
    }

    bool SetText(int id, const std::wstring& text) override {
        Window* c = Usable(id);
        if (!c || !c->IsClass(L"EDIT"))
            return false;
        c->text = text;
        return true;
    }

    bool PressButton(int id) override {
        if (m_dialog.m_bEnded)
            return false;
        Window* c = Usable(id);
        // Escape is IDCANCEL even without a Cancel button.
        if (!(c && c->IsPushButton()) && id != IDCANCEL)
            return false;
        m_dialog.OnCommand(MAKEWPARAM(id, BN_CLICKED),
                           c ? reinterpret_cast<LPARAM>(c->Handle()) : 0);
        return true;
    }

    bool IsEnded() const override { return m_dialog.m_bEnded; }

private:
    Window* Usable(int id) const {
        if (m_dialog.m_bEnded)
            return nullptr;
        Window* c = m_window.Child(id);
        return c && c->enabled ? c : nullptr;
    }

    CDialog& m_dialog;
    Window& m_window;
    UINT m_templateId;
};

const AFX_MSGMAP* CDialog::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CWnd::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CDialog::GetMessageMap() const { return GetThisMessageMap(); }

CDialog::CDialog()
    : m_lpszTemplateName(nullptr),
      m_nIDHelp(0),
      m_pParentWnd(nullptr),
      m_nModalResult(-1),
      m_bEnded(false) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)),
      m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd),
      m_nModalResult(-1),
      m_bEnded(false) {}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName),
      m_nIDHelp(0),
      m_pParentWnd(pParentWnd),
      m_nModalResult(-1),
      m_bEnded(false) {
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    // Only numbered templates exist here; a named one is never found.
    if (!m_lpszTemplateName || !IS_INTRESOURCE(m_lpszTemplateName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    const UINT id = LOWORD(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
    const winplat::DialogTemplate* t = winplat::FindDialogTemplate(AfxGetResourceHandle(), id);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }

    std::unique_ptr<Window> window = winplat::NewWindow();
    window->id = 0;
    window->className = L"#32770";
    window->text = t->caption ? t->caption : L"";
    window->style = t->style;
    window->exStyle = t->exStyle;
    window->x = t->x, window->y = t->y, window->cx = t->cx, window->cy = t->cy;
    for (int i = 0; i < t->itemCount; ++i) {
        const winplat::DialogItemTemplate& item = t->items[i];
        std::unique_ptr<Window> c = winplat::NewWindow();
        c->id = item.id;
        c->className = item.className ? item.className : L"";
        c->text = item.text ? item.text : L"";
        c->style = item.style;
        c->exStyle = item.exStyle;
        c->x = item.x, c->y = item.y, c->cx = item.cx, c->cy = item.cy;
        c->enabled = !(item.style & WS_DISABLED);
        c->parent = window.get();
        window->children.push_back(std::move(c));
    }
    window->wnd = this;
    m_hWnd = window->Handle();
    m_bEnded = false;
    m_nModalResult = -1;

    // The windows go away however the dialog ends, exceptions included.
    struct Teardown {
        CDialog& dialog;
        std::unique_ptr<Window>& window;
        ~Teardown() {
            winplat::ForgetWindow(window.get());
            window->wnd = nullptr;
            dialog.m_hWnd = nullptr;
        }
    } teardown{*this, window};

    OnInitDialog();
    if (!m_bEnded) {
        CDialogRunner runner(*this, *window, id);
        if (winplat::UiSink* sink = winplat::GetUiSink())
            sink->RunModalDialog(runner);
        // A sink that returns without ending the dialog closes it: Escape.
        if (!m_bEnded)
            OnCancel();
        if (!m_bEnded)
            EndDialog(IDCANCEL);
    }
    return m_nModalResult;
}

BOOL CDialog::OnInitDialog() {
    // As MFC: the members go into the controls; a failed exchange ends with -1.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return FALSE;
    }
}
