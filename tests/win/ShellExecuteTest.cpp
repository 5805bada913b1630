// ShellExecuteW "open": above 32 only for an existing regular file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FolderTest.h"
#include "windows.h"
#include "winplat/strconv.h"
#include "winplat/uisink.h"

namespace {

// Records each path that the shell opens. Message boxes answer IDOK and the dialogs do nothing.
struct ShellSink : winplat::UiSink {
    std::vector<std::wstring> opened;
    int ShowMessageBox(HWND, const std::wstring&, const std::wstring&, UINT) override {
        return IDOK;
    }
    void RunModalDialog(winplat::DialogDriver&) override {}
    bool ShowFileDialog(const winplat::FileDialogRequest&, std::wstring&) override { return false; }
    void NotifyShellOpen(const std::wstring&, const std::wstring& path) override {
        opened.push_back(path);
    }
};

// Installs the recording sink for each test and puts back the previous sink afterwards.
class ShellOpen : public wintest::FolderTest {
protected:
    ShellOpen() : FolderTest("winshell") {}

    void SetUp() override {
        FolderTest::SetUp();
        // If the folder could not be made, the sink is not installed; TearDown then restores a
        // null old sink.
        if (HasFatalFailure())
            return;
        m_old = winplat::SetUiSink(&m_sink);
    }
    void TearDown() override { winplat::SetUiSink(m_old); }
    // ShellExecuteW returns an HINSTANCE that only carries a number: above 32 means success, and
    // 32 or below is an SE_ERR code. It is therefore cast to an integer to compare.
    static INT_PTR Open(const std::wstring& file, const wchar_t* verb = L"open",
                        const wchar_t* dir = nullptr) {
        return reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, verb, file.c_str(), L"", dir, SW_SHOW));
    }
    ShellSink m_sink;
    winplat::UiSink* m_old = nullptr;
};

TEST_F(ShellOpen, OpenOfAnExistingFileSucceedsAndIsRecorded) {
    // Opening with "w" creates an empty file, which is closed straight away.
    std::fclose(std::fopen((m_dir + "/Trivane.chm").c_str(), "w"));
    // The folder is a POSIX path, but the file is joined with a backslash, which the call accepts
    // as a separator.
    const std::wstring path = m_wdir + L"\\Trivane.chm";
    EXPECT_GT(Open(path), 32);
    ASSERT_EQ(m_sink.opened.size(), 1u);
    EXPECT_EQ(m_sink.opened[0], path);
    // A bare file name is found in the folder passed as the directory argument.
    EXPECT_GT(Open(L"Trivane.chm", nullptr, m_wdir.c_str()), 32);
}

TEST_F(ShellOpen, OpenOfAMissingFileFails) {
    EXPECT_EQ(Open(m_wdir + L"\\Trivane.chm"), SE_ERR_FNF);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A folder exists but is not a document, so opening it fails too, and nothing is recorded by
    // either failing call.
    EXPECT_LE(Open(m_wdir), 32) << "a folder is no document";
    EXPECT_TRUE(m_sink.opened.empty());
}

TEST_F(ShellOpen, ShellCharactersInThePathAreJustCharacters) {
    // Were the name given to a shell, the command after ';' would create "owned".
    const std::wstring evil = m_wdir + L"/x;touch " + m_wdir + L"/owned;.chm";
    // The whole string is a single file name that does not exist, so the call answers "file not
    // found" and runs nothing.
    EXPECT_EQ(Open(evil), SE_ERR_FNF);
    EXPECT_NE(access((m_dir + "/owned").c_str(), F_OK), 0);
}

TEST_F(ShellOpen, UnknownVerbHasNoAssociation) {
    std::fclose(std::fopen((m_dir + "/a.chm").c_str(), "w"));
    // An existing file opened with any verb other than "open" gets SE_ERR_NOASSOC.
    EXPECT_EQ(Open(m_wdir + L"/a.chm", L"frobnicate"), SE_ERR_NOASSOC);
}

}  // namespace
