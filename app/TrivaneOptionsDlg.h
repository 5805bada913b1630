// The export options: STL file type and tessellation resolution, kept in the
// registry between sessions.
#pragma once

#include <afxwin.h>
#include "resource.h"

class CTrivaneOptionsDlg : public CDialog {
public:
    CTrivaneOptionsDlg(CWnd* pParent = NULL);
    virtual ~CTrivaneOptionsDlg();

    enum { IDD = IDD_TRIVANE_OPTIONS };

    int m_nType;        // 0 ASCII, 1 binary, -1 none selected
    int m_nResolution;  // slider position

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();

    DECLARE_MESSAGE_MAP()
};
