// The CRT's wide file functions accept '\' and '/' alike.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "EnvGuard.h"
#include "FolderTest.h"
#include "windows.h"
#include "winplat/strconv.h"
#include "CallSite.h"

namespace {

// Fixture over a fresh folder named "wincrt"; m_dir and m_wdir are used as its narrow and wide
// paths.
class CrtFile : public wintest::FolderTest {
protected:
    CrtFile() : FolderTest("wincrt") {}

    // Stops if the base SetUp failed fatally; otherwise unsets TMP so _wtempnam uses the folder it
    // is given.
    void SetUp() override {
        FolderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_tmp.Unset();
    }
    void Touch(const std::string& name, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // Joined with '/' on the native side, which the wide calls below must reach through '\'
        // paths.
        FILE* f = std::fopen((m_dir + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("x", f);
        std::fclose(f);
    }
    bool Exists(const std::string& name) { return access((m_dir + "/" + name).c_str(), F_OK) == 0; }

    // The TMP variable, set and unset by the tests.
    testsupport::EnvGuard m_tmp{"TMP"};
};

TEST_F(CrtFile, WindowsStylePathReachesTheFile) {
    // The module writes its temporary STL as "%s\ZYVTemp.stl".
    const std::wstring path = m_wdir + L"\\ZYVTemp.stl";
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    std::fputs("solid", f);
    std::fclose(f);
    EXPECT_TRUE(Exists("ZYVTemp.stl"));
    f = _wfopen(path.c_str(), L"rt");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(_wunlink(path.c_str()), 0);
    EXPECT_FALSE(Exists("ZYVTemp.stl"));
}

TEST_F(CrtFile, UnlinkFailsOnMissingFilesAndFolders) {
    errno = 0;
    EXPECT_EQ(_wunlink((m_wdir + L"\\missing").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
    // A folder cannot be unlinked and gives EACCES rather than ENOENT.
    EXPECT_EQ(_wunlink(m_wdir.c_str()), -1);
    EXPECT_EQ(errno, EACCES);
}

TEST_F(CrtFile, TempnamGivesUniqueNamesWithThePrefix) {
    std::set<std::wstring> names;
    // Twenty calls must give twenty distinct names, counted through the set at the end.
    for (int i = 0; i < 20; ++i) {
        wchar_t* name = _wtempnam(m_wdir.c_str(), L"ZYV");
        ASSERT_NE(name, nullptr);
        const std::wstring n(name);
        std::free(name);
        // rfind from position 0 is a starts-with test; the folder and prefix are joined with '/'.
        EXPECT_EQ(n.rfind(m_wdir + L"/ZYV", 0), 0u) << winplat::ToUtf8(n);
        EXPECT_EQ(n.find(L'.', m_wdir.size()), std::wstring::npos) << "no extension";
        // In a private folder the name is only a name, as on Windows.
        EXPECT_NE(access(winplat::ToNativePath(n).c_str(), F_OK), 0);
        // The name must be usable, so the test creates it as a caller would.
        FILE* f = _wfopen(n.c_str(), L"wb");  // as the caller then writes it
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        names.insert(n);
    }
    EXPECT_EQ(names.size(), 20u);
}

TEST_F(CrtFile, TempnamReservesTheNameInASharedFolder) {
    // A folder anyone may write to: the name is taken at once, privately.
    ASSERT_EQ(chmod(m_dir.c_str(), 01777), 0);
    wchar_t* name = _wtempnam(m_wdir.c_str(), L"ZYV");
    ASSERT_NE(name, nullptr);
    struct stat st {};
    ASSERT_EQ(lstat(winplat::ToNativePath(name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    std::free(name);
}

TEST_F(CrtFile, TempnamPrefersTmpThenDir) {
    wchar_t* name = nullptr;
    {
        testsupport::TempFolder other("wincrt-tmp");
        // A TMP that is set is preferred to the folder argument.
        m_tmp.Set(other.Path());
        name = _wtempnam(m_wdir.c_str(), L"P");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::wstring(name).rfind(winplat::FromUtf8(other.Path()), 0), 0u);
        std::free(name);
        // Unset inside the block, before the folder named in TMP goes away.
        m_tmp.Unset();
    }

    // A folder that does not exist falls back to the temporary folder.
    name = _wtempnam((m_wdir + L"/absent").c_str(), L"P");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name).find(L"/absent/"), std::wstring::npos);
    _wunlink(name);
    std::free(name);
}

TEST_F(CrtFile, RenameRefusesToReplace) {
    Touch("a");
    Touch("b");
    // An existing target makes _wrename fail with -1 instead of replacing it; a new name succeeds
    // and moves the file.
    EXPECT_EQ(_wrename((m_wdir + L"\\a").c_str(), (m_wdir + L"\\b").c_str()), -1);
    EXPECT_EQ(_wrename((m_wdir + L"\\a").c_str(), (m_wdir + L"\\c").c_str()), 0);
    EXPECT_TRUE(Exists("c"));
    EXPECT_EQ(_waccess((m_wdir + L"\\c").c_str(), 0), 0);
    EXPECT_EQ(_waccess((m_wdir + L"\\a").c_str(), 0), -1);
}

}  // namespace
