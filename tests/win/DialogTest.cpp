// CDialog, DDX_Radio and DDX_Slider, driven as a user drives a modal dialog.
#include <gtest/gtest.h>

#include <functional>

#include "afxcmn.h"
#include "afxwin.h"
#include "winplat/resources.h"
#include "winplat/uisink.h"

namespace {

// Control ids of the test template. DDX_Radio starts its walk at IDC_A, so IDC_A must stay the
// first radio of its group.
enum {
    IDD_TEST = 300,
    IDC_A = 10,
    IDC_B = 11,
    IDC_CHECK = 12,
    IDC_C = 13,
    IDC_LABEL = 20,
    IDC_OTHER = 21,
    IDC_TRACK = 30,
    IDC_EDIT = 40
};

// Every item is a visible child. The style bits each item adds decide how the driver treats it,
// and TheSinkSeesTheTemplateInOrder compares these exact styles.
const DWORD kChild = WS_CHILD | WS_VISIBLE;
// Item order matters: IDC_A's WS_GROUP opens a group that runs until IDC_LABEL, whose WS_GROUP
// starts the next one, so IDC_OTHER sits in a separate group. Counting only radios in the first
// group gives A=0, B=1 and C=2, because the check box in between is not counted.
const winplat::DialogItemTemplate kItems[] = {
    {L"BUTTON", L"A", IDC_A, kChild | BS_AUTORADIOBUTTON | WS_GROUP, 0, 5, 5, 30, 10},
    {L"BUTTON", L"B", IDC_B, kChild | BS_AUTORADIOBUTTON, 0, 40, 5, 30, 10},
    {L"BUTTON", L"Check", IDC_CHECK, kChild | BS_AUTOCHECKBOX, 0, 75, 5, 30,
     10},  // not a radio: skipped
    {L"BUTTON", L"C", IDC_C, kChild | BS_AUTORADIOBUTTON, 0, 110, 5, 30, 10},
    {L"STATIC", L"Label", IDC_LABEL, kChild | SS_LEFT | WS_GROUP, 0, 5, 20, 30,
     8},  // ends the group
    {L"BUTTON", L"Other", IDC_OTHER, kChild | BS_AUTORADIOBUTTON, 0, 40, 20, 30, 10},
    {L"msctls_trackbar32", L"", IDC_TRACK, kChild | TBS_AUTOTICKS | WS_TABSTOP, 0, 5, 35, 100, 15},
    {L"BUTTON", L"&OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 5, 60, 50, 14},
    {L"BUTTON", L"&Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 60, 60, 50, 14},
    {L"EDIT", L"", IDC_EDIT, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 0, 5, 45, 40,
     12},
};
// The one dialog resource, IDD_TEST, captioned "Test", 150 by 80 dialog units. Its item count is
// computed from kItems, so adding an item to kItems needs no change here.
const winplat::DialogTemplate kDialogs[] = {
    {IDD_TEST, L"Test", DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION, 0, 0, 0, 150, 80, 8,
     400, 0, L"MS Sans Serif", kItems, static_cast<int>(sizeof kItems / sizeof kItems[0])},
};
// Holds only the dialog table above; the other tables are empty.
const winplat::ModuleResources kResources = {kDialogs, 1, nullptr, 0, nullptr};

// Returns the handle of the module that holds this test code. The handle is looked up from the
// address of this very function.
HINSTANCE TestModule() {
    // A function-local static initialised by a lambda, so kResources is registered under the
    // handle only on the first call, however many tests ask for it.
    static const HINSTANCE h = [] {
        const HINSTANCE module =
            winplat::ModuleHandleFromAddress(reinterpret_cast<const void*>(&TestModule));
        winplat::RegisterModuleResources(module, &kResources);
        return module;
    }();
    return h;
}

// Plays the user. RunModalDialog runs the test's script against the live dialog, every message box
// text is recorded and answered IDOK, and every file dialog is cancelled.
struct ScriptSink : winplat::UiSink {
    std::function<void(winplat::DialogDriver&)> script;
    std::vector<std::wstring> messages;
    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring&, UINT) override {
        messages.push_back(text);
        return IDOK;
    }
    // With no script the dialog is left undriven; SinkThatWalksAwayCancels shows that DoModal then
    // ends in IDCANCEL through OnCancel.
    void RunModalDialog(winplat::DialogDriver& d) override {
        if (script)
            script(d);
    }
    bool ShowFileDialog(const winplat::FileDialogRequest&, std::wstring&) override { return false; }
    void NotifyShellOpen(const std::wstring&, const std::wstring&) override {}
};

// OnInitDialog copies the m_nInit* inputs into the exchanged members and pushes them to the
// controls. DoDataExchange reads the controls back when OK is pressed.
class TestDlg : public CDialog {
public:
    TestDlg() : CDialog(IDD_TEST) {}
    // Radio index exchanged with the group that starts at IDC_A; -1 means that no radio is
    // checked.
    int m_nType = -1;
    int m_nPos = 0;
    int m_nInitType = -1;  // loaded in OnInitDialog, like a stored setting
    int m_nInitPos = 0;
    // When set, OK fails unless the slider position lies in the range 10..90.
    bool m_bValidate = false;
    // Counts OnCancel calls, so tests can tell that a cancel path reached this override.
    int m_nCancels = 0;

protected:
    // DDV_MinMaxInt must come straight after the DDX_Slider for the same member, because it checks
    // the value that exchange has just read.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Radio(pDX, IDC_A, m_nType);
        DDX_Slider(pDX, IDC_TRACK, m_nPos);
        if (m_bValidate)
            DDV_MinMaxInt(pDX, m_nPos, 10, 90);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The values are copied at init rather than in the constructor, so UpdateData(FALSE) below
        // is what puts them into the controls while the dialog is alive.
        m_nType = m_nInitType;
        m_nPos = m_nInitPos;
        // Loads the controls from the members. Out-of-range values are pinned by the controls
        // themselves, as RadioTable and SliderTable check.
        UpdateData(FALSE);
        return TRUE;
    }
    // The counter is bumped before the base call, which ends the dialog with IDCANCEL.
    void OnCancel() override {
        ++m_nCancels;
        CDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

// An empty map, so IDOK and IDCANCEL reach CDialog's own handlers.
BEGIN_MESSAGE_MAP(TestDlg, CDialog)
END_MESSAGE_MAP()

const winplat::DialogControlState* Find(const std::vector<winplat::DialogControlState>& list,
                                        int id) {
    // Linear search by id. The returned pointer points into list and is valid only while that
    // vector lives unchanged. Callers that dereference it without a check rely on the id being
    // present.
    for (const auto& c : list)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Makes the test module's resources current and installs m_sink for each test. TearDown restores
// both in reverse order.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldHandle = AfxGetResourceHandle();
        // CDialog(IDD_TEST) finds its template through the current resource handle. Without this
        // call DoModal fails, as TemplateUnderAnotherHandleIsNotFound shows.
        AfxSetResourceHandle(TestModule());
        m_oldSink = winplat::SetUiSink(&m_sink);
    }
    void TearDown() override {
        winplat::SetUiSink(m_oldSink);
        AfxSetResourceHandle(m_oldHandle);
    }
    ScriptSink m_sink;
    HINSTANCE m_oldHandle = nullptr;
    winplat::UiSink* m_oldSink = nullptr;
};

// One row of the table: the value given to m_nInitType, the check state expected on each radio
// after loading, and the m_nType expected after OK.
struct RadioCase {
    int value;     // loaded into the group
    bool a, b, c;  // checked afterwards
    int saved;     // what saving gives back
};

class RadioTable : public Dialog, public ::testing::WithParamInterface<RadioCase> {};

// Loads a value, snapshots the controls, then presses OK, which checks DDX_Radio in both
// directions.
TEST_P(RadioTable, LoadChecksOneButtonOrNone) {
    const RadioCase& rc = GetParam();
    TestDlg dlg;
    dlg.m_nInitType = rc.value;
    std::vector<winplat::DialogControlState> shown;
    m_sink.script = [&](winplat::DialogDriver& d) {
        // The copy is taken inside the script because the controls exist only while DoModal runs.
        shown = d.Controls();
        d.PressButton(IDOK);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Find(shown, IDC_A)->checked, rc.a);
    EXPECT_EQ(Find(shown, IDC_B)->checked, rc.b);
    EXPECT_EQ(Find(shown, IDC_C)->checked, rc.c);
    // The check box between B and C is never set by the radio exchange.
    EXPECT_FALSE(Find(shown, IDC_CHECK)->checked);
    EXPECT_EQ(dlg.m_nType, rc.saved);
}

// For example, 2 checks C because the check box is skipped. Values past the last radio (3, 5) and
// negative values check nothing, and saving a group with nothing checked gives -1.
INSTANTIATE_TEST_SUITE_P(
    DDX, RadioTable,
    ::testing::Values(RadioCase{0, true, false, false, 0}, RadioCase{1, false, true, false, 1},
                      RadioCase{2, false, false, true, 2},  // the check box is not counted
                      RadioCase{3, false, false, false, -1}, RadioCase{5, false, false, false, -1},
                      RadioCase{-1, false, false, false, -1},
                      RadioCase{-7, false, false, false, -1}));

// value is loaded into m_nInitPos; shown is both the position read off the trackbar and what OK
// saves back.
struct SliderCase {
    int value, shown;
};

class SliderTable : public Dialog, public ::testing::WithParamInterface<SliderCase> {};

// The trackbar keeps its default range of 0..100 and clamps the loaded value: 250 shows as 100 and
// -5 as 0. Saving reads back the clamped value, not the one loaded.
TEST_P(SliderTable, TrackbarPinsToItsDefaultRange) {
    TestDlg dlg;
    dlg.m_nInitPos = GetParam().value;
    int pos = -999, lo = -1, hi = -1;
    m_sink.script = [&](winplat::DialogDriver& d) {
        const auto controls = d.Controls();
        const auto* t = Find(controls, IDC_TRACK);
        pos = t->pos, lo = t->rangeMin, hi = t->rangeMax;
        d.PressButton(IDOK);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(pos, GetParam().shown);
    EXPECT_EQ(dlg.m_nPos, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(DDX, SliderTable,
                         ::testing::Values(SliderCase{250, 100}, SliderCase{-5, 0},
                                           SliderCase{42, 42}, SliderCase{100, 100},
                                           SliderCase{0, 0}));

// IDC_OTHER lies after IDC_LABEL's WS_GROUP. Clicking IDC_C therefore clears A but leaves
// IDC_OTHER checked, and m_nType becomes 2 because only the radios of the first group are counted.
TEST_F(Dialog, ClickingARadioClearsOnlyItsGroup) {
    TestDlg dlg;
    dlg.m_nInitType = 0;
    std::vector<winplat::DialogControlState> after;
    m_sink.script = [&](winplat::DialogDriver& d) {
        EXPECT_TRUE(d.Click(IDC_OTHER));
        EXPECT_TRUE(d.Click(IDC_C));
        EXPECT_TRUE(d.SetTrackbarPos(IDC_TRACK, 75));
        after = d.Controls();
        // The default button is the OK item (BS_DEFPUSHBUTTON), which is why DoModal returns IDOK.
        d.PressButton(d.DefaultButtonId());
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(Find(after, IDC_A)->checked);
    EXPECT_TRUE(Find(after, IDC_C)->checked);
    EXPECT_TRUE(Find(after, IDC_OTHER)->checked) << "another group keeps its button";
    EXPECT_EQ(dlg.m_nType, 2);
    EXPECT_EQ(dlg.m_nPos, 75);
}

// The driver must list every template item, in template order, with text and style unchanged.
// Click and SetTrackbarPos must refuse a control of the wrong kind or an unknown id.
TEST_F(Dialog, TheSinkSeesTheTemplateInOrder) {
    TestDlg dlg;
    std::vector<winplat::DialogControlState> shown;
    std::wstring caption;
    UINT templateId = 0;
    m_sink.script = [&](winplat::DialogDriver& d) {
        shown = d.Controls();
        caption = d.Caption();
        templateId = d.TemplateId();
        EXPECT_FALSE(d.Click(IDC_LABEL)) << "a static is no button";
        EXPECT_FALSE(d.SetTrackbarPos(IDC_A, 5)) << "a button is no trackbar";
        EXPECT_FALSE(d.Click(999));
        d.PressButton(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, L"Test");
    EXPECT_EQ(templateId, static_cast<UINT>(IDD_TEST));
    ASSERT_EQ(shown.size(), sizeof kItems / sizeof kItems[0]);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].id, kItems[i].id);
        EXPECT_EQ(shown[i].text, kItems[i].text);
        EXPECT_EQ(shown[i].style, kItems[i].style);
    }
}

// Cancel runs no exchange, so the trackbar and radio changes never reach the members. m_nCancels
// shows that the override ran.
TEST_F(Dialog, CancelKeepsTheMembers) {
    TestDlg dlg;
    dlg.m_nInitType = 1;
    dlg.m_nInitPos = 50;
    m_sink.script = [&](winplat::DialogDriver& d) {
        d.SetTrackbarPos(IDC_TRACK, 10);
        d.Click(IDC_A);
        d.PressButton(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nType, 1);
    EXPECT_EQ(dlg.m_nPos, 50);
    EXPECT_EQ(dlg.m_nCancels, 1);
}

// The first OK, with 95, fails the 10..90 check: one message box appears and the dialog stays
// open. The second OK, with 60, passes and is saved.
TEST_F(Dialog, FailedValidationKeepsTheDialogOpen) {
    TestDlg dlg;
    dlg.m_bValidate = true;
    dlg.m_nInitPos = 50;
    bool endedAfterFirstOk = true;
    m_sink.script = [&](winplat::DialogDriver& d) {
        d.SetTrackbarPos(IDC_TRACK, 95);
        d.PressButton(IDOK);
        endedAfterFirstOk = d.IsEnded();
        d.SetTrackbarPos(IDC_TRACK, 60);
        d.PressButton(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(endedAfterFirstOk);
    ASSERT_EQ(m_sink.messages.size(), 1u);
    EXPECT_EQ(m_sink.messages[0], L"Please enter an integer between 10 and 90.");
    EXPECT_EQ(dlg.m_nPos, 60);
}

// The script returns without ending the dialog. DoModal treats that as a cancel and goes through
// OnCancel.
TEST_F(Dialog, SinkThatWalksAwayCancels) {
    TestDlg dlg;
    m_sink.script = [](winplat::DialogDriver&) {};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nCancels, 1);
}

// With no sink installed, DoModal returns IDCANCEL. TearDown still restores the sink saved in
// SetUp.
TEST_F(Dialog, NoSinkCancels) {
    winplat::SetUiSink(nullptr);
    TestDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(Dialog, TemplateUnderAnotherHandleIsNotFound) {
    // Another module's resources are current (as the host's are until a module
    // pushes its own): Windows fails the dialog.
    const HINSTANCE other =
        winplat::ModuleHandleFromAddress(reinterpret_cast<const void*>(&AfxGetResourceHandle));
    // The handle of the module holding AfxGetResourceHandle. It must differ from the test module,
    // or the lookup below would succeed.
    ASSERT_NE(other, TestModule());
    AfxSetResourceHandle(other);
    bool shown = false;
    m_sink.script = [&](winplat::DialogDriver&) { shown = true; };
    TestDlg dlg;
    // -1 is DoModal's failure result. The script never runs, and the last error reports that the
    // template name was not found.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// Inside OnInitDialog, GetDlgItem returns live controls, and nullptr for an unknown id.
// CWnd::FromHandle maps the dialog's own handle back to this object.
TEST_F(Dialog, ControlsAreReachableWhileRunning) {
    struct InitDlg : TestDlg {
        int rangeMax = 0;
        CString label;
        BOOL OnInitDialog() override {
            TestDlg::OnInitDialog();
            // The static_cast holds only because IDC_TRACK is the trackbar item of the template.
            auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_TRACK));
            rangeMax = slider->GetRangeMax();
            // 300 lies above the default maximum of 100, so the position is pinned to 100, which
            // the script later reads.
            slider->SetPos(300);
            GetDlgItem(IDC_LABEL)->GetWindowTextW(label);
            EXPECT_EQ(GetDlgItem(999), nullptr);
            EXPECT_EQ(CWnd::FromHandle(m_hWnd), this);
            return TRUE;
        }
    } dlg;
    int pos = -1;
    m_sink.script = [&](winplat::DialogDriver& d) {
        const auto controls = d.Controls();
        pos = Find(controls, IDC_TRACK)->pos;
        d.PressButton(IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(dlg.rangeMax, 100);
    EXPECT_EQ(pos, 100);
    EXPECT_STREQ(dlg.label, L"Label");
}

TEST_F(Dialog, TrackbarRangeChangesRepinThePosition) {
    struct RangeDlg : TestDlg {
        int pos[4] = {};
        int lo = 0, hi = 0;
        // Each range change re-pins the position: 90 under a 10..50 range becomes 50, and raising
        // the minimum to 70 also raises the maximum and the position to 70. The values expected
        // after the raw TBM_SETRANGE and SetPos(-100) are listed in the checks below.
        BOOL OnInitDialog() override {
            TestDlg::OnInitDialog();
            auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_TRACK));
            slider->SetPos(90);
            slider->SetRange(10, 50);
            pos[0] = slider->GetPos();
            slider->SetRangeMin(70);  // above the maximum: the maximum follows
            slider->GetRange(lo, hi);
            pos[1] = slider->GetPos();
            slider->SendMessageW(TBM_SETRANGE, FALSE, MAKELPARAM(-20, -40));
            pos[2] = slider->GetPos();
            slider->SetPos(-100);
            pos[3] = slider->GetPos();
            // Ends the dialog during init, so no driving follows; DoModal's result is not checked.
            EndDialog(IDCANCEL);
            return TRUE;
        }
    } dlg;
    dlg.DoModal();
    EXPECT_EQ(dlg.pos[0], 50);
    EXPECT_EQ(dlg.lo, 70);
    EXPECT_EQ(dlg.hi, 70);
    EXPECT_EQ(dlg.pos[1], 70);
    EXPECT_EQ(dlg.pos[2], -20);
    EXPECT_EQ(dlg.pos[3], -40);
}

// The int exchange rejects text that is not a whole integer ("12x") with a message and keeps the
// dialog open, but accepts " -42 " with its spaces. The driver cannot type into the static label,
// so m_strName comes back unchanged.
TEST_F(Dialog, TextExchangeRejectsWhatIsNoInteger) {
    struct EditDlg : CDialog {
        EditDlg() : CDialog(IDD_TEST) {}
        int m_nCount = 7;
        CString m_strName = L"start";
        void DoDataExchange(CDataExchange* pDX) override {
            // On load, m_nCount is shown in the edit as "7", which the script reads first.
            DDX_Text(pDX, IDC_EDIT, m_nCount);
            DDX_Text(pDX, IDC_LABEL, m_strName);
        }
    } dlg;
    std::wstring shown;
    bool endedOnBadText = true;
    m_sink.script = [&](winplat::DialogDriver& d) {
        const auto controls = d.Controls();
        shown = Find(controls, IDC_EDIT)->text;
        EXPECT_TRUE(d.SetText(IDC_EDIT, L"12x"));
        EXPECT_FALSE(d.SetText(IDC_LABEL, L"no")) << "a static takes no typing";
        d.PressButton(IDOK);
        endedOnBadText = d.IsEnded();
        d.SetText(IDC_EDIT, L" -42 ");
        d.PressButton(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, L"7");
    EXPECT_FALSE(endedOnBadText);
    ASSERT_EQ(m_sink.messages.size(), 1u);
    EXPECT_EQ(m_sink.messages[0], L"Please enter an integer.");
    EXPECT_EQ(dlg.m_nCount, -42);
    EXPECT_STREQ(dlg.m_strName, L"start");
}

// AfxInitExtensionModule fails on a null handle. Each new CDynLinkLibrary goes to the head of the
// chain, so the newest comes first.
TEST(ExtensionModule, DynLinkLibrariesLeaveWithTheirModule) {
    AFX_EXTENSION_MODULE first = {}, second = {};
    const HINSTANCE a = reinterpret_cast<HINSTANCE>(0x1000),
                    b = reinterpret_cast<HINSTANCE>(0x2000);
    EXPECT_FALSE(AfxInitExtensionModule(first, nullptr));
    ASSERT_TRUE(AfxInitExtensionModule(first, a));
    ASSERT_TRUE(AfxInitExtensionModule(second, b));
    EXPECT_EQ(first.hResource, a);
    auto* da = new CDynLinkLibrary(first);
    auto* db = new CDynLinkLibrary(second);
    EXPECT_EQ(AfxGetFirstDynLinkLibrary(), db);
    EXPECT_EQ(db->m_pNextDLL, da);
    // Terminating the first module takes only its library out of the chain: db stays the head and
    // loses its link to da.
    AfxTermExtensionModule(first);
    EXPECT_FALSE(first.bInitialized);
    EXPECT_EQ(AfxGetFirstDynLinkLibrary(), db);
    EXPECT_EQ(db->m_pNextDLL, nullptr);
    AfxTermExtensionModule(second);
    EXPECT_EQ(AfxGetFirstDynLinkLibrary(), nullptr);
}

}  // namespace
