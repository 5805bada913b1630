#include "StdAfx.h"

#include "TrivaneOptionsDlg.h"
#include "ZYVRegistry.h"

namespace {
const wchar_t* const OptionsKey = L"Software\\ZYVORA\\Trivane for AutoCAD";
const wchar_t* const TypeValue = L"Type";
const wchar_t* const ResolutionValue = L"Resolution";
const int DefaultType = 1;         // binary
const int DefaultResolution = 50;  // the middle of the slider
}  // namespace

CTrivaneOptionsDlg::CTrivaneOptionsDlg(CWnd* pParent)
    : CDialog(CTrivaneOptionsDlg::IDD, pParent), m_nType(-1), m_nResolution(0) {}

CTrivaneOptionsDlg::~CTrivaneOptionsDlg() {}

BEGIN_MESSAGE_MAP(CTrivaneOptionsDlg, CDialog)
END_MESSAGE_MAP()

void CTrivaneOptionsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_RADIO_ASCII, m_nType);
    DDX_Slider(pDX, IDC_SLIDER_RESOLUTION, m_nResolution);
}

BOOL CTrivaneOptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    ZYVRegistry registry;
    registry.SetKey(OptionsKey, 1);
    m_nType = registry.ReadInt(TypeValue, DefaultType);
    m_nResolution = registry.ReadInt(ResolutionValue, DefaultResolution);
    UpdateData(FALSE);
    return TRUE;
}

void CTrivaneOptionsDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;

    ZYVRegistry registry;
    registry.SetKey(OptionsKey, 1);
    registry.WriteInt(TypeValue, m_nType);
    registry.WriteInt(ResolutionValue, m_nResolution);
    CDialog::OnOK();
}
