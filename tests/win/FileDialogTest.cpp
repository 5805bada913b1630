// CFileDialog: default extension, resolution against the current folder, and
// the overwrite prompt of Save As.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "FolderTest.h"
#include "afxdlgs.h"
#include "winplat/strconv.h"
#include "winplat/uisink.h"

namespace {

// Scripted user. Each file dialog takes the next name from names or cancels when none remain. Each
// message box takes the next answer or IDNO when none remain. Every request and every box text and
// type is recorded.
struct FileSink : winplat::UiSink {
    std::deque<std::wstring> names;  // typed in turn; none left is Cancel
    std::deque<int> answers;         // message box answers in turn
    std::vector<winplat::FileDialogRequest> requests;
    std::vector<std::wstring> boxes;
    std::vector<UINT> types;
    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring&, UINT type) override {
        boxes.push_back(text);
        types.push_back(type);
        if (answers.empty())
            return IDNO;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void RunModalDialog(winplat::DialogDriver&) override {}
    bool ShowFileDialog(const winplat::FileDialogRequest& r, std::wstring& chosen) override {
        requests.push_back(r);
        if (names.empty())
            return false;
        chosen = names.front();
        names.pop_front();
        return true;
    }
    void NotifyShellOpen(const std::wstring&, const std::wstring&) override {}
};

class FileDialog : public wintest::FolderTest {
protected:
    FileDialog() : FolderTest("winfdlg") {}

    // The working folder becomes m_dir so that relative names resolve there. The old folder is
    // restored in TearDown.
    void SetUp() override {
        FolderTest::SetUp();
        if (HasFatalFailure())
            return;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_oldCwd = cwd;
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
        m_old = winplat::SetUiSink(&m_sink);
    }
    void TearDown() override {
        winplat::SetUiSink(m_old);
        (void)!chdir(m_oldCwd.c_str());
    }
    // Creates an empty file in m_dir, or empties an existing one.
    void Touch(const char* name) { std::fclose(std::fopen((m_dir + "/" + name).c_str(), "w")); }

    // The export's Save As dialog.
    static CFileDialog SaveAs() {
        // A Save dialog (FALSE) with default extension "stl", an empty initial name and the
        // overwrite prompt on. The filter is in MFC's bar-separated form ending in "||".
        return CFileDialog(FALSE, L"stl", L"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           L"STL Files (*.stl)|*.stl|All Files (*.*)|*.*||");
    }

    FileSink m_sink;
    winplat::UiSink* m_old = nullptr;
    std::string m_oldCwd;
};

// typed is what the user enters; file and ext are the values expected from GetFileName and
// GetFileExt.
struct ExtCase {
    const wchar_t* typed;
    const wchar_t* file;  // the name the dialog returns
    const wchar_t* ext;
};

class DefaultExtension : public FileDialog, public ::testing::WithParamInterface<ExtCase> {};

// The default extension is added only when the typed name has none. An existing extension is kept
// in any letter case, and the path is resolved against the current folder.
TEST_P(DefaultExtension, AppliesOnlyWithoutAnExtension) {
    m_sink.names = {GetParam().typed};
    CFileDialog dlg(FALSE, L"stl", nullptr, OFN_OVERWRITEPROMPT, L"STL Files (*.stl)|*.stl||");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetFileName(), GetParam().file);
    EXPECT_STREQ(dlg.GetFileExt(), GetParam().ext);
    EXPECT_STREQ(dlg.GetPathName(), (m_wdir + L"/" + GetParam().file).c_str())
        << "resolved in the current folder";
}

// "  spaced  " shows that trailing spaces are dropped and leading ones kept before ".stl" is
// added.
INSTANTIATE_TEST_SUITE_P(CFileDialog, DefaultExtension,
                         ::testing::Values(ExtCase{L"part", L"part.stl", L"stl"},
                                           ExtCase{L"part.STL", L"part.STL", L"STL"},
                                           ExtCase{L"part.v2", L"part.v2", L"v2"},
                                           ExtCase{L"  spaced  ", L"  spaced.stl", L"stl"}));

// No names are queued, so one request is made and then cancelled. The request carries Save mode,
// the title "Save As", the default extension, the filter and the flags as given.
TEST_F(FileDialog, TheSinkSeesTheRequest) {
    CFileDialog dlg = SaveAs();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_sink.requests.size(), 1u);
    const auto& r = m_sink.requests[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.title, L"Save As");
    EXPECT_EQ(r.defaultExt, L"stl");
    EXPECT_EQ(r.filter, L"STL Files (*.stl)|*.stl|All Files (*.*)|*.*||");
    EXPECT_NE(r.flags & OFN_OVERWRITEPROMPT, 0u);
}

// A relative name with a backslash subfolder is joined to the current folder as typed, and the
// file title drops both folder and extension. An absolute path is kept as it is.
TEST_F(FileDialog, AbsolutePathsAndSubfoldersAreKept) {
    ASSERT_EQ(std::system(("mkdir '" + m_dir + "/out'").c_str()), 0);
    m_sink.names = {L"out\\part", m_wdir + L"/abs.stl"};
    CFileDialog first = SaveAs();
    ASSERT_EQ(first.DoModal(), IDOK);
    EXPECT_STREQ(first.GetPathName(), (m_wdir + L"/out\\part.stl").c_str());
    EXPECT_STREQ(first.GetFileTitle(), L"part");
    CFileDialog second = SaveAs();
    ASSERT_EQ(second.DoModal(), IDOK);
    EXPECT_STREQ(second.GetPathName(), (m_wdir + L"/abs.stl").c_str());
}

// When the file already exists, one Yes/No box names it, and Yes accepts it.
TEST_F(FileDialog, ExistingNameIsReplacedOnlyAfterYes) {
    Touch("part.stl");
    m_sink.names = {L"part"};
    m_sink.answers = {IDYES};
    CFileDialog dlg = SaveAs();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0], L"part.stl already exists.\nDo you want to replace it?");
    EXPECT_EQ(m_sink.types[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_STREQ(dlg.GetFileName(), L"part.stl");
}

// No reopens the file dialog with the typed name offered again. The second name does not exist, so
// it is accepted without another box.
TEST_F(FileDialog, NoAsksForTheNameAgain) {
    Touch("part.stl");
    m_sink.names = {L"part", L"other"};
    m_sink.answers = {IDNO};
    CFileDialog dlg = SaveAs();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_sink.requests.size(), 2u);
    EXPECT_EQ(m_sink.requests[1].fileName, L"part") << "the name typed is offered again";
    EXPECT_STREQ(dlg.GetFileName(), L"other.stl");
    EXPECT_EQ(m_sink.boxes.size(), 1u);
}

// After No the name queue is empty, so the reopened dialog cancels and DoModal returns IDCANCEL.
TEST_F(FileDialog, NoAndThenCancelReturnsCancel) {
    Touch("part.stl");
    m_sink.names = {L"part"};
    m_sink.answers = {IDNO};
    CFileDialog dlg = SaveAs();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Without OFN_OVERWRITEPROMPT no box appears, even though part.stl exists.
TEST_F(FileDialog, WithoutOverwritePromptNothingIsAsked) {
    Touch("part.stl");
    m_sink.names = {L"part"};
    CFileDialog dlg(FALSE, L"stl", nullptr, OFN_HIDEREADONLY, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_sink.boxes.empty());
}

// A missing folder is reported and the dialog asks again. With OFN_FILEMUSTEXIST an absent file
// gets the not-found box, and the now empty queue cancels.
TEST_F(FileDialog, MissingFolderOrFileIsReportedAndAskedAgain) {
    m_sink.names = {L"nofolder/part", L"part"};
    CFileDialog save = SaveAs();
    ASSERT_EQ(save.DoModal(), IDOK);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_NE(m_sink.boxes[0].find(L"Path does not exist."), std::wstring::npos);

    m_sink.boxes.clear();
    m_sink.names = {L"absent.dxf"};
    CFileDialog open(TRUE, L"dxf", nullptr, OFN_FILEMUSTEXIST, nullptr);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    ASSERT_EQ(m_sink.boxes.size(), 1u);
    EXPECT_EQ(m_sink.boxes[0], L"absent.dxf\nFile not found.\nCheck the file name and try again.");
}

// An empty name is not accepted and the dialog asks again, so "x" becomes "x.stl".
TEST_F(FileDialog, EmptyNameKeepsTheDialogOpen) {
    m_sink.names = {L"", L"x"};
    CFileDialog dlg = SaveAs();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetFileName(), L"x.stl");
}

TEST_F(FileDialog, NoSinkCancels) {
    winplat::SetUiSink(nullptr);
    CFileDialog dlg = SaveAs();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
