// ZYVRegistry and ZYVGUIUtils as the options dialog and the About command use them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "TempFolder.h"
#include "winplat/registry.h"
#include "winplat/uisink.h"
#include "zeridi.h"

namespace {

const wchar_t kKey[] = L"Software\\ZYVORA\\Trivane for AutoCAD";

class ZeridiRegistry : public ::testing::Test {
protected:
    // Each test points the registry store at a file in its own temporary folder, so values never
    // carry over between tests; TearDown clears the path again.
    void SetUp() override {
        ASSERT_TRUE(m_folder) << "cannot make a test folder";
        m_dir = m_folder.Path();
        winplat::SetRegistryStorePath(m_dir + "/registry");
    }
    void TearDown() override { winplat::SetRegistryStorePath(""); }
    testsupport::TempFolder m_folder{"zeridi"};
    std::string m_dir;
};

TEST_F(ZeridiRegistry, FirstUseGivesTheDefaultsAndWritesNothing) {
    ZYVRegistry reg;
    // With 1 as the second argument, SetKey succeeds on an empty store without writing to it. With
    // 0, as in a later test, an absent key is refused.
    EXPECT_EQ(reg.SetKey(kKey, 1), 1);
    EXPECT_EQ(reg.ReadInt(L"Type", 1), 1);
    EXPECT_EQ(reg.ReadInt(L"Resolution", 50), 50);
    // Opening the options and cancelling must leave the registry as it was.
    EXPECT_NE(access((m_dir + "/registry").c_str(), F_OK), 0);
}

TEST_F(ZeridiRegistry, WrittenIntegersComeBackInANewAccessor) {
    {
        ZYVRegistry reg;
        reg.SetKey(kKey, 1);
        // -1 is written to show that negative numbers survive the round trip.
        EXPECT_EQ(reg.WriteInt(L"Type", -1), 1);
        EXPECT_EQ(reg.WriteInt(L"Resolution", 100), 1);
    }
    ZYVRegistry reg;
    reg.SetKey(kKey, 1);
    EXPECT_EQ(reg.ReadInt(L"Type", 1), -1);
    EXPECT_EQ(reg.ReadInt(L"Resolution", 50), 100);
}

TEST_F(ZeridiRegistry, WithoutAKeyReadsGiveDefaultsAndWritesFail) {
    ZYVRegistry reg;
    EXPECT_EQ(reg.ReadInt(L"Type", 7), 7);
    EXPECT_EQ(reg.WriteInt(L"Type", 1), 0);
    // With 0 as the second argument the absent key is refused, and the accessor stays without a
    // key, so reads and writes behave as before.
    EXPECT_EQ(reg.SetKey(L"Software\\Absent", 0), 0);
    EXPECT_EQ(reg.ReadInt(L"Type", 8), 8);
    EXPECT_EQ(reg.WriteInt(L"Type", 1), 0) << "not created without leave";
}

TEST_F(ZeridiRegistry, DamagedStoreGivesDefaults) {
    std::ofstream(m_dir + "/registry") << "not a registry\n";
    ZYVRegistry reg;
    // The store file holds garbage and the result of SetKey is not checked; the test only requires
    // reading to fall back to the default.
    reg.SetKey(kKey, 0);
    EXPECT_EQ(reg.ReadInt(L"Resolution", 50), 50);
}

struct RecordingSink : winplat::UiSink {
    std::wstring text, caption;
    UINT type = 0;
    int boxes = 0;
    int ShowMessageBox(HWND, const std::wstring& t, const std::wstring& c, UINT ty) override {
        text = t, caption = c, type = ty, ++boxes;
        return IDOK;
    }
    void RunModalDialog(winplat::DialogDriver&) override {}
    bool ShowFileDialog(const winplat::FileDialogRequest&, std::wstring&) override { return false; }
    void NotifyShellOpen(const std::wstring&, const std::wstring&) override {}
};

TEST(ZeridiAbout, ShowsAMessageBoxCaptionedWithTheTitle) {
    RecordingSink sink;
    winplat::UiSink* old = winplat::SetUiSink(&sink);
    {
        CString title(L"Trivane for AutoCAD 2008 version 1.0");
        ZYVGUIUtils::About(title, nullptr);
    }
    winplat::SetUiSink(old);
    EXPECT_EQ(sink.boxes, 1);
    EXPECT_EQ(sink.caption, L"Trivane for AutoCAD 2008 version 1.0");
    EXPECT_FALSE(sink.text.empty());
}

}  // namespace
