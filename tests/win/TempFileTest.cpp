// GetTempFileNameW: a new name made into an empty file of the user's own;
// never a name that exists, never through a link.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "FolderTest.h"
#include "windows.h"
#include "winplat/strconv.h"

namespace {

class TempFileName : public wintest::FolderTest {
protected:
    TempFileName() : FolderTest("wintemp") {}
};

TEST_F(TempFileName, MakesAnEmptyPrivateFileUnderANewName) {
    std::set<std::wstring> names;
    for (int i = 0; i < 20; ++i) {
        wchar_t name[MAX_PATH];
        const UINT n = GetTempFileNameW(m_wdir.c_str(), L"ZYVX", 0, name);
        ASSERT_NE(0u, n);
        wchar_t expected[32];
        std::swprintf(expected, 32, L"/ZYV%X.tmp", n);
        EXPECT_EQ(m_wdir + expected, name);
        struct stat st {};
        ASSERT_EQ(0, lstat(winplat::ToNativePath(name).c_str(), &st));
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(0600u, st.st_mode & 07777);
        EXPECT_EQ(0, st.st_size);
        names.insert(name);
    }
    EXPECT_EQ(20u, names.size());

    // A number of the caller's own only forms the name.
    wchar_t name[MAX_PATH];
    EXPECT_EQ(0x2Bu, GetTempFileNameW((m_wdir + L"\\").c_str(), L"AB", 0x2B, name));
    EXPECT_EQ(m_wdir + L"\\AB2B.tmp", name);
    EXPECT_NE(0, access((m_dir + "/AB2B.tmp").c_str(), F_OK));
}

// With every name taken by links someone planted, nothing is written
// through any of them: the call fails.
TEST_F(TempFileName, PlantedLinksAreNeverFollowed) {
    const std::string target = m_dir + "/target";
    std::ofstream(target) << "keep";
    for (unsigned n = 1; n <= 0xFFFF; ++n) {
        char link[64];
        std::snprintf(link, sizeof link, "/ZYV%X.tmp", n);
        ASSERT_EQ(0, symlink(target.c_str(), (m_dir + link).c_str()));
    }
    wchar_t name[MAX_PATH];
    SetLastError(0);
    EXPECT_EQ(0u, GetTempFileNameW(m_wdir.c_str(), L"ZYV", 0, name));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ("keep", text);
}

TEST_F(TempFileName, AFolderThatCannotTakeAFileFails) {
    std::ofstream(m_dir + "/file") << "x";
    // Open to everyone but not sticky: another user could swap the file for a link.
    ASSERT_EQ(0, mkdir((m_dir + "/open").c_str(), 0777));
    ASSERT_EQ(0, chmod((m_dir + "/open").c_str(), 0777));
    ASSERT_EQ(0, mkdir((m_dir + "/sticky").c_str(), 0777));
    ASSERT_EQ(0, chmod((m_dir + "/sticky").c_str(), 01777));
    wchar_t made[MAX_PATH];
    EXPECT_NE(0u, GetTempFileNameW((m_wdir + L"/sticky").c_str(), L"ZYV", 0, made));
    const std::wstring folders[] = {m_wdir + L"/missing", m_wdir + L"/file",
                                    L"/dev/null",         L"",
                                    m_wdir + L"/open",    m_wdir + L"/" + std::wstring(300, L'a')};
    for (const std::wstring& folder : folders) {
        wchar_t name[MAX_PATH];
        EXPECT_EQ(0u, GetTempFileNameW(folder.c_str(), L"ZYV", 0, name)) << winplat::ToUtf8(folder);
        EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
    }
}

}  // namespace
