// The options dialog as the export shows it: what it opens with, what OK and
// Cancel keep in the registry.
#include "ModuleFixture.h"

#include "Drawing.h"

namespace fs = std::filesystem;
using namespace trivane_test;

namespace {

class OptionsDialog : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        AddFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0),
                AcGePoint3d(0, 1, 0));
        m_stl = m_dir / "out.stl";
    }

    // Runs the export up to the options dialog, then the given dialog actions.
    void Export(const std::vector<std::wstring>& dialogActions) {
        std::vector<std::wstring> answers = {L"ALL", L"", FromUtf8(m_stl.string())};
        answers.insert(answers.end(), dialogActions.begin(), dialogActions.end());
        Run(L"Trivane", answers);
    }

    // The dialog as it was first shown.
    std::wstring FirstPicture() const {
        const auto dialogs = UiEvents(AcHost::UiKind::Dialog);
        return dialogs.empty() ? std::wstring() : dialogs.front().text;
    }

    fs::path m_stl;
};

TEST_F(OptionsDialog, FirstUseShowsBinaryAndTheMiddleAndOkStoresThem) {
    Export({L"OK"});
    const auto dialogs = UiEvents(AcHost::UiKind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, L"Trivane for AutoCAD Options");
    EXPECT_NE(FirstPicture().find(L"(*) Binary"), std::wstring::npos) << ToUtf8(FirstPicture());
    EXPECT_NE(FirstPicture().find(L"( ) ASCII"), std::wstring::npos);
    EXPECT_NE(FirstPicture().find(L"] 50 (0-100)"), std::wstring::npos);
    EXPECT_EQ(StoredOption(L"Type"), 1);
    EXPECT_EQ(StoredOption(L"Resolution"), 50);
}

TEST_F(OptionsDialog, OkStoresTheChoiceAndTheNextExportOpensWithIt) {
    Export({L"ASCII", L"Resolution", L"20", L"OK"});
    EXPECT_EQ(StoredOption(L"Type"), 0);
    EXPECT_EQ(StoredOption(L"Resolution"), 20);

    AcHost::instance().clearUiLog();
    Export({L"Yes", L"OK"});  // Yes: replace the file of the first export
    EXPECT_NE(FirstPicture().find(L"(*) ASCII"), std::wstring::npos) << ToUtf8(FirstPicture());
    EXPECT_NE(FirstPicture().find(L"] 20 (0-100)"), std::wstring::npos);
}

TEST_F(OptionsDialog, CancelStoresNothingAndEndsTheCommand) {
    StoreOption(L"Type", 0);
    StoreOption(L"Resolution", 30);
    Export({L"Binary", L"Resolution", L"80", L"Cancel"});
    EXPECT_EQ(StoredOption(L"Type"), 0);
    EXPECT_EQ(StoredOption(L"Resolution"), 30);
    EXPECT_NE(Transcript().find(L"Failure [Command cancelled]\n"), std::wstring::npos);
    EXPECT_FALSE(fs::exists(m_stl));
}

TEST_F(OptionsDialog, TypeOutOfRangeSelectsNeitherAndOkStoresMinusOne) {
    StoreOption(L"Type", 5);
    Export({L"OK"});
    EXPECT_NE(FirstPicture().find(L"( ) ASCII"), std::wstring::npos) << ToUtf8(FirstPicture());
    EXPECT_NE(FirstPicture().find(L"( ) Binary"), std::wstring::npos);
    EXPECT_EQ(StoredOption(L"Type"), -1);
    // The writer knows no file type -1: its own text, under the product title.
    const auto boxes = UiEvents(AcHost::UiKind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption.rfind(L"Trivane for AutoCAD", 0), 0u);
    EXPECT_FALSE(fs::exists(m_stl));
}

TEST_F(OptionsDialog, ResolutionOutOfRangeShowsTheNearerEndAndOkStoresIt) {
    StoreOption(L"Resolution", 250);
    Export({L"OK"});
    EXPECT_NE(FirstPicture().find(L"] 100 (0-100)"), std::wstring::npos) << ToUtf8(FirstPicture());
    EXPECT_EQ(StoredOption(L"Resolution"), 100);

    StoreOption(L"Resolution", -7);
    AcHost::instance().clearUiLog();
    Export({L"Yes", L"OK"});
    EXPECT_NE(FirstPicture().find(L"] 0 (0-100)"), std::wstring::npos) << ToUtf8(FirstPicture());
    EXPECT_EQ(StoredOption(L"Resolution"), 0);
}

}  // namespace
