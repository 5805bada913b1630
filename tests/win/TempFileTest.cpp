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
#include "winplat/tempdir.h"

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

namespace {

// Only a file that the call made, under its own name, still empty and
// private, counts as fresh scratch, and only once: a writer may then spare
// it the syncs.
TEST_F(TempFileName, OnlyItsOwnUntouchedFileIsTakenAsFresh) {
    auto make = [&] {
        wchar_t name[MAX_PATH];
        EXPECT_NE(0u, GetTempFileNameW(m_wdir.c_str(), L"ZYV", 0, name));
        return winplat::ToNativePath(name);
    };
    const std::string fresh = make();
    EXPECT_TRUE(winplat::TakeFreshTempFile(fresh));
    EXPECT_FALSE(winplat::TakeFreshTempFile(fresh)) << "taken twice";

    const struct {
        const char* name;
        void (*spoil)(const std::string& path, const std::string& dir);
    } cases[] = {
        {"written to", [](const std::string& p, const std::string&) { std::ofstream(p) << "x"; }},
        {"opened to others", [](const std::string& p, const std::string&) { chmod(p.c_str(), 0644); }},
        {"replaced by a link to a fresh one",
         [](const std::string& p, const std::string& dir) {
             std::remove(p.c_str());
             ASSERT_EQ(0, symlink((dir + "/other").c_str(), p.c_str()));
         }},
        {"given a second name",
         [](const std::string& p, const std::string& dir) {
             ASSERT_EQ(0, link(p.c_str(), (dir + "/second").c_str()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = make();
        const std::string other = make();
        // Made by the call too, but under another name now.
        ASSERT_EQ(0, std::rename(other.c_str(), (m_dir + "/other").c_str()));
        EXPECT_FALSE(winplat::TakeFreshTempFile(m_dir + "/other"));
        c.spoil(path, m_dir);
        EXPECT_FALSE(winplat::TakeFreshTempFile(path));
        std::remove(path.c_str());
        std::remove((m_dir + "/other").c_str());
        std::remove((m_dir + "/second").c_str());
    }
    // A name of the caller's own number was never made into a file here.
    wchar_t name[MAX_PATH];
    ASSERT_NE(0u, GetTempFileNameW(m_wdir.c_str(), L"ZYV", 0x77, name));
    std::ofstream(winplat::ToNativePath(name)).close();
    chmod(winplat::ToNativePath(name).c_str(), 0600);
    EXPECT_FALSE(winplat::TakeFreshTempFile(winplat::ToNativePath(name)));
}

}  // namespace
