// The module's resource script as Windows would load it: dialog 200, string
// 100 and the version block, found only under the module's own handle.
#include <gtest/gtest.h>

#include <cstring>

#include "afxwin.h"
#include "resource.h"
#include "winplat/resources.h"
#include "winplat/uisink.h"

// Handle under which this program's resource script is registered. Every lookup below goes through
// it or through OtherModule.
HINSTANCE TrivaneResourceModule();

namespace {

const DWORD kChildVisible = WS_CHILD | WS_VISIBLE;

struct ExpectedControl {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
    short x, y, cx, cy;
};

// The options dialog as the product defines it, in tab order.
const ExpectedControl kOptionsControls[] = {
    {200, L"button", L"ASCII", BS_AUTORADIOBUTTON | WS_GROUP, 56, 7, 34, 10},
    {201, L"button", L"Binary", BS_AUTORADIOBUTTON, 102, 7, 35, 10},
    {1022, L"msctls_trackbar32", L"Slider1", TBS_AUTOTICKS | WS_TABSTOP, 51, 22, 190, 21},
    {IDOK, L"button", L"&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 71, 50, 14},
    {IDCANCEL, L"button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 128, 71, 50, 14},
    {-1, L"static", L"Resolution", SS_LEFT | WS_GROUP, 7, 25, 34, 8},
    {-1, L"static", L"Low", SS_LEFT | WS_GROUP, 54, 44, 14, 8},
    {-1, L"static", L"High", SS_LEFT | WS_GROUP, 225, 44, 16, 8},
    {-1, L"static", L"Medium", SS_LEFT | WS_GROUP, 134, 44, 26, 8},
    {-1, L"static", L"", SS_ETCHEDHORZ, 8, 62, 233, 1},
    {-1, L"static", L"STL file type", SS_LEFT | WS_GROUP, 7, 7, 40, 8},
};

HINSTANCE OtherModule() {
    return winplat::ModuleHandleFromAddress(reinterpret_cast<const void*>(&AfxGetResourceHandle));
}

// The resources belong to the module holding this test's own code, found from OtherModule's
// address, and not to the module holding AfxGetResourceHandle.
TEST(TrivaneResources, RegisteredUnderTheProgramThatLinksThem) {
    EXPECT_EQ(TrivaneResourceModule(),
              winplat::ModuleHandleFromAddress(reinterpret_cast<const void*>(&OtherModule)));
    EXPECT_NE(TrivaneResourceModule(), OtherModule());
}

TEST(TrivaneResources, OptionsDialogTemplate) {
    HRSRC info =
        FindResourceW(TrivaneResourceModule(), MAKEINTRESOURCE(IDD_TRIVANE_OPTIONS), RT_DIALOG);
    ASSERT_NE(info, nullptr);
    // The locked data is read as a winplat::DialogTemplate with pointer fields, so the caption and
    // items are compared directly without parsing bytes.
    const auto* t = static_cast<const winplat::DialogTemplate*>(
        LockResource(LoadResource(TrivaneResourceModule(), info)));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(IDD_TRIVANE_OPTIONS, 200);
    EXPECT_STREQ(t->caption, L"Trivane for AutoCAD Options");
    EXPECT_EQ(t->style,
              static_cast<DWORD>(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(t->exStyle, 0u);
    EXPECT_EQ(t->x, 0);
    EXPECT_EQ(t->y, 0);
    EXPECT_EQ(t->cx, 248);
    EXPECT_EQ(t->cy, 92);
    EXPECT_STREQ(t->faceName, L"MS Sans Serif");
    EXPECT_EQ(t->pointSize, 8);
    // ASSERT rather than EXPECT, so the loop never reads past the 11 entries of kOptionsControls.
    ASSERT_EQ(t->itemCount, 11);
    for (int i = 0; i < t->itemCount; ++i) {
        const ExpectedControl& e = kOptionsControls[i];
        const winplat::DialogItemTemplate& item = t->items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.id, e.id);
        // Class names are compared case-insensitively, so a template naming "Button" still matches
        // the table's lowercase "button".
        EXPECT_EQ(_wcsicmp(item.className, e.className), 0) << item.className;
        EXPECT_STREQ(item.text, e.text);
        EXPECT_EQ(item.style, kChildVisible | e.style);
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(item.x, e.x);
        EXPECT_EQ(item.y, e.y);
        EXPECT_EQ(item.cx, e.cx);
        EXPECT_EQ(item.cy, e.cy);
    }
}

TEST(TrivaneResources, ProjectNameString) {
    wchar_t buf[32];
    EXPECT_EQ(LoadStringW(TrivaneResourceModule(), 100, buf, 32), 7);
    EXPECT_STREQ(buf, L"Trivane");
    // A buffer of 4 holds 3 characters plus the terminator, so the string is cut to "Tri". With a
    // buffer of 32 the count of 7 excludes the terminator.
    EXPECT_EQ(LoadStringW(TrivaneResourceModule(), 100, buf, 4), 3) << "cut to the buffer";
    EXPECT_STREQ(buf, L"Tri");
    // An unknown id, or the right id under another module, loads nothing and returns 0.
    EXPECT_EQ(LoadStringW(TrivaneResourceModule(), 101, buf, 32), 0);
    EXPECT_EQ(LoadStringW(OtherModule(), 100, buf, 32), 0);

    // The resource handle is process-wide, so it is saved here and put back at the end of the
    // test.
    const HINSTANCE old = AfxGetResourceHandle();
    AfxSetResourceHandle(TrivaneResourceModule());
    CString s;
    EXPECT_TRUE(s.LoadString(100));
    EXPECT_STREQ(s, L"Trivane");
    // Built from MAKEINTRESOURCE(100), the CString loads string 100 through the current resource
    // handle instead of taking the pointer as text.
    EXPECT_STREQ(CString(MAKEINTRESOURCE(100)), L"Trivane");
    AfxSetResourceHandle(OtherModule());
    // With the handle switched to OtherModule the same load fails, which shows that CString
    // follows AfxGetResourceHandle.
    EXPECT_FALSE(s.LoadString(100));
    AfxSetResourceHandle(old);
}

TEST(TrivaneResources, VersionBlock) {
    HRSRC info = FindResourceW(TrivaneResourceModule(), MAKEINTRESOURCE(1), RT_VERSION);
    ASSERT_NE(info, nullptr);
    // LoadResource is given nullptr instead of the module handle; the test requires info alone to
    // be enough.
    const auto* v =
        static_cast<const winplat::VersionInfoTemplate*>(LockResource(LoadResource(nullptr, info)));
    const WORD version[4] = {1, 0, 3, 0};
    EXPECT_EQ(std::memcmp(v->fileVersion, version, sizeof version), 0);
    EXPECT_EQ(std::memcmp(v->productVersion, version, sizeof version), 0);
    // The block name is language 0409 with code page 04b0, the same pair the translation fields
    // hold as 0x409 and 1200.
    EXPECT_STREQ(v->blockName, L"040904b0");
    EXPECT_EQ(v->translationLanguage, 0x409);
    EXPECT_EQ(v->translationCodePage, 1200);
    struct {
        const wchar_t* name;
        const wchar_t* value;
    } const expected[] = {
        {L"FileVersion", L"1, 0, 3, 0"},
        {L"ProductVersion", L"1, 0, 3, 0"},
        {L"FileDescription", L"Trivane ObjectARX application"},
        {L"InternalName", L"Trivane"},
        {L"ProductName", L"Trivane Application"},
        {L"OriginalFilename", L"Trivane.arx"},
    };
    // Each expected name is searched across all values, so their order does not matter and extra
    // values are allowed. If a name repeats, the last one wins.
    for (const auto& e : expected) {
        const wchar_t* found = nullptr;
        for (int i = 0; i < v->valueCount; ++i)
            if (std::wcscmp(v->values[i].name, e.name) == 0)
                found = v->values[i].value;
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_STREQ(found, e.value);
    }
}

TEST(TrivaneResources, NotFoundUnderAnotherModule) {
    EXPECT_EQ(FindResourceW(OtherModule(), MAKEINTRESOURCE(200), RT_DIALOG), nullptr);
    EXPECT_EQ(FindResourceW(TrivaneResourceModule(), MAKEINTRESOURCE(201), RT_DIALOG), nullptr);
    // GetLastError is read right after the second failed lookup, so it reports that failure.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// Stands in for the UI. When a modal dialog runs, it records the controls and caption, picks the
// Binary radio, moves the slider to 80 and presses the default button, which the template makes
// IDOK.
struct ClickSink : winplat::UiSink {
    std::vector<winplat::DialogControlState> shown;
    std::wstring caption;
    int ShowMessageBox(HWND, const std::wstring&, const std::wstring&, UINT) override {
        return IDOK;
    }
    void RunModalDialog(winplat::DialogDriver& d) override {
        shown = d.Controls();
        caption = d.Caption();
        d.Click(201);
        d.SetTrackbarPos(1022, 80);
        d.PressButton(d.DefaultButtonId());
    }
    bool ShowFileDialog(const winplat::FileDialogRequest&, std::wstring&) override { return false; }
    void NotifyShellOpen(const std::wstring&, const std::wstring&) override {}
};

// Exchanges the radio group starting at IDC_RADIO_ASCII into m_nType as the selected index, and
// the slider position into m_nResolution. The starting values -1 and 0 show whether the exchange
// ran.
class OptionsLikeDlg : public CDialog {
public:
    OptionsLikeDlg() : CDialog(IDD_TRIVANE_OPTIONS) {}
    int m_nType = -1;
    int m_nResolution = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Radio(pDX, IDC_RADIO_ASCII, m_nType);
        DDX_Slider(pDX, IDC_SLIDER_RESOLUTION, m_nResolution);
    }
};

// The sink is installed before either dialog runs. The first dialog, with the wrong resource
// handle, must fail with -1 before the sink sees any control.
TEST(TrivaneResources, DialogRunsOnlyUnderTheModulesHandle) {
    ClickSink sink;
    winplat::UiSink* oldSink = winplat::SetUiSink(&sink);
    const HINSTANCE old = AfxGetResourceHandle();

    AfxSetResourceHandle(OtherModule());
    OptionsLikeDlg refused;
    EXPECT_EQ(refused.DoModal(), -1);
    EXPECT_TRUE(sink.shown.empty());

    AfxSetResourceHandle(TrivaneResourceModule());
    OptionsLikeDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(sink.caption, L"Trivane for AutoCAD Options");
    EXPECT_EQ(sink.shown.size(), 11u);
    // Radio 201 is the second button of the group, so the selected index is 1.
    EXPECT_EQ(dlg.m_nType, 1);
    EXPECT_EQ(dlg.m_nResolution, 80);

    AfxSetResourceHandle(old);
    winplat::SetUiSink(oldSink);
}

}  // namespace
