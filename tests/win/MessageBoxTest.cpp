// MessageBoxW reaches the UI sink with its text, caption and type; without a
// sink it writes to stderr and answers IDOK.
#include <gtest/gtest.h>

#include "windows.h"
#include "winplat/uisink.h"

namespace {

// Records the arguments of the last ShowMessageBox call and answers with `answer`. The other sink
// methods do nothing, since these tests only show boxes.
struct BoxSink : winplat::UiSink {
    HWND owner = nullptr;
    std::wstring text, caption;
    UINT type = 0;
    int answer = IDNO;
    int ShowMessageBox(HWND o, const std::wstring& t, const std::wstring& c, UINT ty) override {
        owner = o, text = t, caption = c, type = ty;
        return answer;
    }
    void RunModalDialog(winplat::DialogDriver&) override {}
    bool ShowFileDialog(const winplat::FileDialogRequest&, std::wstring&) override { return false; }
    void NotifyShellOpen(const std::wstring&, const std::wstring&) override {}
};

// The sink answers IDNO, so getting IDNO back shows that MessageBoxW returns the sink's choice
// rather than a fixed result.
TEST(MessageBox, GoesToTheSinkAndReturnsItsAnswer) {
    BoxSink sink;
    winplat::UiSink* old = winplat::SetUiSink(&sink);
    const HWND owner = GetDesktopWindow();
    EXPECT_EQ(MessageBoxW(owner, L"Error displaying Trivane for AutoCAD help file.",
                          L"Trivane for AutoCAD 2008 version 1.0", MB_OK | MB_ICONEXCLAMATION),
              IDNO);
    EXPECT_EQ(sink.owner, owner);
    EXPECT_EQ(sink.text, L"Error displaying Trivane for AutoCAD help file.");
    EXPECT_EQ(sink.caption, L"Trivane for AutoCAD 2008 version 1.0");
    // MB_OK is 0 and MB_ICONEXCLAMATION is 0x30, so 0x30 means the type flags reach the sink
    // unchanged.
    EXPECT_EQ(sink.type, 0x30u);
    // A null text and caption reach the sink as an empty text and the caption "Error".
    MessageBoxW(nullptr, nullptr, nullptr, MB_OK);
    EXPECT_EQ(sink.text, L"");
    EXPECT_EQ(sink.caption, L"Error") << "Windows' caption for a box without one";
    // SetUiSink returns the sink it replaces, so restoring the old one must hand back ours.
    EXPECT_EQ(winplat::SetUiSink(old), &sink);
}

TEST(MessageBox, WithoutASinkGoesToStderr) {
    winplat::UiSink* old = winplat::SetUiSink(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, L"caf\u00e9", L"Title", MB_YESNO), IDOK);
    const std::string err = testing::internal::GetCapturedStderr();
    winplat::SetUiSink(old);
    // The wide text is printed as UTF-8 (é becomes the bytes C3 A9), after the caption in brackets
    // and followed by a newline.
    EXPECT_EQ(err, "[Title] caf\xc3\xa9\n");
}

}  // namespace
