// Windows on the command line: message boxes, a modal dialog rendered with
// its controls and driven by typed actions, file dialogs and shell opens.
#include <windows.h>

#include <algorithm>

#include "ArxTest.h"
#include <winplat/uisink.h>

namespace {

// A dialog like the export options: two radio buttons, a trackbar with its
// label on the left, OK (default) and Cancel.
class FakeDialog : public winplat::DialogDriver {
public:
    FakeDialog() {
        auto control = [](int id, const wchar_t* cls, const wchar_t* text, DWORD style, short x,
                          short y, short cx, short cy) {
            winplat::DialogControlState c{};
            c.id = id;
            c.className = cls;
            c.text = text;
            c.style = style;
            c.x = x, c.y = y, c.cx = cx, c.cy = cy;
            c.enabled = true;
            c.rangeMax = 100;
            return c;
        };
        m_controls = {
            control(200, L"Button", L"ASCII", 0x9, 56, 7, 34, 10),
            control(201, L"Button", L"Binary", 0x9, 102, 7, 35, 10),
            control(1022, L"msctls_trackbar32", L"Slider1", 0x1, 51, 22, 190, 21),
            control(IDOK, L"Button", L"&OK", 0x1, 70, 71, 50, 14),
            control(IDCANCEL, L"Button", L"&Cancel", 0x0, 128, 71, 50, 14),
            control(-1, L"Static", L"Resolution", 0x0, 7, 25, 34, 8),
            control(-1, L"Static", L"STL file type", 0x0, 7, 7, 40, 8),
        };
        m_controls[1].checked = true;
        m_controls[2].pos = 50;
    }
    UINT TemplateId() const override { return 200; }
    std::wstring Caption() const override { return L"Trivane for AutoCAD Options"; }
    std::vector<winplat::DialogControlState> Controls() const override { return m_controls; }
    int DefaultButtonId() const override { return IDOK; }
    bool Click(int id) override {
        if (id != 200 && id != 201)
            return false;
        m_controls[0].checked = id == 200;
        m_controls[1].checked = id == 201;
        return true;
    }
    bool SetTrackbarPos(int id, int pos) override {
        if (id != 1022)
            return false;
        m_controls[2].pos = std::max(0, std::min(100, pos));
        return true;
    }
    bool SetText(int, const std::wstring&) override { return false; }
    bool PressButton(int id) override {
        if (id != IDOK && id != IDCANCEL)
            return false;
        result = id;
        return true;
    }
    bool IsEnded() const override { return result != 0; }

    int result = 0;
    int type() const { return m_controls[0].checked ? 0 : m_controls[1].checked ? 1 : -1; }
    int pos() const { return m_controls[2].pos; }

private:
    std::vector<winplat::DialogControlState> m_controls;
};

class UiSinkTest : public ArxTest {
protected:
    winplat::UiSink& sink() {
        winplat::UiSink* s = winplat::GetUiSink();
        EXPECT_NE(nullptr, s) << "the host installs its sink when it starts";
        return *s;
    }
};

TEST_F(UiSinkTest, DialogIsShownWithItsControlsAndTheActionsItTakes) {
    FakeDialog dialog;
    host().queueInput({L""});
    sink().RunModalDialog(dialog);
    EXPECT_EQ(IDOK, dialog.result) << "Enter presses the default button";
    EXPECT_TRUE(
        transcriptHas(L"Trivane for AutoCAD Options\n"
                      L"  STL file type  ( ) ASCII  (*) Binary\n"
                      L"  Resolution  [----|----] 50 (0-100)\n"
                      L"  <OK>  <Cancel>\n"))
        << transcript().c_str();
    EXPECT_TRUE(transcriptHas(L"Enter an option [ASCII/Binary/Resolution/OK/Cancel] <OK>: "));
    ASSERT_EQ(1u, host().uiLog().size());
    EXPECT_EQ(AcHost::UiKind::Dialog, host().uiLog()[0].kind);
    EXPECT_EQ(L"Trivane for AutoCAD Options", host().uiLog()[0].caption);
}

TEST_F(UiSinkTest, TypedActionsSelectSetAndPress) {
    FakeDialog dialog;
    host().queueInput({L"ascii", L"Resolution", L"75", L"Maybe", L"OK"});
    sink().RunModalDialog(dialog);
    EXPECT_EQ(IDOK, dialog.result);
    EXPECT_EQ(0, dialog.type());
    EXPECT_EQ(75, dialog.pos());
    EXPECT_TRUE(transcriptHas(L"Resolution (0-100) <50>: 75\n"));
    EXPECT_TRUE(transcriptHas(L"Invalid option keyword.\n"));
    EXPECT_TRUE(transcriptHas(L"[------|--] 75 (0-100)"));
}

TEST_F(UiSinkTest, CancelAndTheEndOfInputCancelTheDialog) {
    for (std::vector<std::wstring> input :
         {std::vector<std::wstring>{L"Cancel"}, std::vector<std::wstring>{L"^C"},
          std::vector<std::wstring>{L"Resolution", L"^C"}, std::vector<std::wstring>{}}) {
        host().reset();
        FakeDialog dialog;
        host().queueInput(input);
        sink().RunModalDialog(dialog);
        EXPECT_EQ(IDCANCEL, dialog.result) << input.size();
        EXPECT_EQ(50, dialog.pos());
    }
}

TEST_F(UiSinkTest, MessageBoxesAreLoggedAndAnswered) {
    EXPECT_EQ(IDOK, MessageBoxW(nullptr, L"Error displaying help.", L"Title",
                                MB_OK | MB_ICONEXCLAMATION));
    ASSERT_EQ(1u, host().uiLog().size());
    EXPECT_EQ(AcHost::UiKind::Message, host().uiLog()[0].kind);
    EXPECT_EQ(L"Title", host().uiLog()[0].caption);
    EXPECT_EQ(L"Error displaying help.", host().uiLog()[0].text);
    EXPECT_TRUE(transcriptHas(L"Error displaying help.\n"));
    EXPECT_EQ(0u, host().pendingInput());

    struct Case {
        UINT type;
        std::vector<std::wstring> input;
        int answer;
    } cases[] = {
        {MB_YESNO, {L"y"}, IDYES},
        {MB_YESNO, {L"No"}, IDNO},
        {MB_YESNO, {L""}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {L""}, IDNO},
        {MB_YESNO, {L"what", L"n"}, IDNO},
        {MB_YESNO, {L"^C"}, IDNO},
        {MB_YESNOCANCEL, {L"^C"}, IDCANCEL},
        {MB_OKCANCEL, {L"c"}, IDCANCEL},
    };
    for (const Case& c : cases) {
        host().reset();
        host().queueInput(c.input);
        EXPECT_EQ(c.answer,
                  MessageBoxW(nullptr, L"x.stl already exists.\nDo you want to replace it?",
                              L"Save As", c.type))
            << c.type << " " << c.input[0].c_str();
    }
}

TEST_F(UiSinkTest, FileDialogIsAFileNamePrompt) {
    winplat::FileDialogRequest request{};
    request.open = false;
    request.defaultExt = L"stl";
    request.fileName = L"Export.stl";
    std::wstring chosen;

    host().queueInput({L"out/part"});
    EXPECT_TRUE(sink().ShowFileDialog(request, chosen));
    EXPECT_EQ(L"out/part", chosen);
    EXPECT_TRUE(transcriptHas(L"Save As <Export.stl>: out/part\n"));

    host().queueInput({L""});
    EXPECT_TRUE(sink().ShowFileDialog(request, chosen));
    EXPECT_EQ(L"Export.stl", chosen) << "Enter takes the default name";

    host().queueInput({L"^C"});
    EXPECT_FALSE(sink().ShowFileDialog(request, chosen));
    EXPECT_EQ(AcHost::UiKind::FileDialog, host().uiLog().back().kind);
}

TEST_F(UiSinkTest, ShellOpensAreLogged) {
    sink().NotifyShellOpen(L"open", L"/opt/Trivane.chm");
    ASSERT_EQ(1u, host().uiLog().size());
    EXPECT_EQ(AcHost::UiKind::ShellOpen, host().uiLog()[0].kind);
    EXPECT_EQ(L"/opt/Trivane.chm", host().uiLog()[0].text);
}

}  // namespace
