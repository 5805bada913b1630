// _wgetenv: Windows environment names are case-insensitive; an unset TEMP
// yields a private per-user folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EnvGuard.h"
#include "FolderTest.h"
#include "windows.h"
#include "winplat/strconv.h"

namespace {

// Saves and restores the variables a test touches.
class Environment : public wintest::FolderTest {
protected:
    Environment() : FolderTest("winenv") {}

    // The guards are created before FolderTest::SetUp, so every listed variable, in each case
    // spelling, is saved and later restored.
    void SetUp() override {
        for (const char* n : {"TEMP", "temp", "Temp", "TMP", "tmp", "HOME", "XDG_RUNTIME_DIR",
                              "XDG_CACHE_HOME", "TrivaneProbe", "TRIVANEPROBE"})
            m_saved.push_back(std::make_unique<testsupport::EnvGuard>(n));
        FolderTest::SetUp();
        if (HasFatalFailure())
            return;
    }
    // Clearing the vector destroys the guards, which put the saved values back.
    void TearDown() override { m_saved.clear(); }
    // Removes every spelling of TEMP and TMP, because lookup ignores case and would find any one
    // of them.
    void ClearTemp() {
        for (const char* n : {"TEMP", "temp", "Temp", "TMP", "tmp"})
            unsetenv(n);
    }
    std::vector<std::unique_ptr<testsupport::EnvGuard>> m_saved;
};

// The same variable is found under any letter case, and its UTF-8 value comes back as the wide
// string. An unknown name gives nullptr.
TEST_F(Environment, LookupIgnoresCase) {
    setenv("TrivaneProbe", "value \xc3\xa9", 1);
    for (const wchar_t* name : {L"TrivaneProbe", L"TRIVANEPROBE", L"trivaneprobe"}) {
        const wchar_t* v = _wgetenv(name);
        ASSERT_NE(v, nullptr) << winplat::ToUtf8(name);
        EXPECT_STREQ(v, L"value \u00e9");
    }
    EXPECT_EQ(_wgetenv(L"TrivaneProbeAbsent"), nullptr);
}

// A pointer from an earlier call keeps its old text after the variable changes, so callers may
// hold on to it.
TEST_F(Environment, ReturnedPointerStaysValid) {
    setenv("TrivaneProbe", "first", 1);
    const wchar_t* first = _wgetenv(L"TrivaneProbe");
    setenv("TrivaneProbe", "second", 1);
    EXPECT_STREQ(_wgetenv(L"trivaneprobe"), L"second");
    EXPECT_STREQ(first, L"first");
}

// A TEMP lookup finds a variable set as lowercase "temp". With every TEMP spelling unset, it falls
// back to TMP.
TEST_F(Environment, TempNamesTheSetVariable) {
    ClearTemp();
    setenv("temp", m_dir.c_str(), 1);
    EXPECT_STREQ(_wgetenv(L"TEMP"), winplat::FromUtf8(m_dir).c_str());
    unsetenv("temp");
    setenv("TMP", m_dir.c_str(), 1);
    EXPECT_STREQ(_wgetenv(L"temp"), winplat::FromUtf8(m_dir).c_str());
}

// Windows has no empty variables: an empty TEMP is no TEMP (and never the
// root folder), and an empty TMP does not hide a set TEMP.
TEST_F(Environment, EmptyValuesCountAsUnset) {
    ClearTemp();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", m_dir.c_str(), 1);
    setenv("TEMP", "", 1);
    const wchar_t* temp = _wgetenv(L"temp");
    ASSERT_NE(temp, nullptr);
    // With the XDG variables cleared, the fallback folder lands under HOME, here m_dir.
    EXPECT_EQ(winplat::ToUtf8(temp).rfind(m_dir + "/", 0), 0u) << winplat::ToUtf8(temp);

    setenv("TMP", "", 1);
    setenv("TEMP", m_dir.c_str(), 1);
    // An empty TMP does not hide a set TEMP: a TMP lookup gets TEMP's value.
    EXPECT_STREQ(_wgetenv(L"TMP"), winplat::FromUtf8(m_dir).c_str());
    setenv("TrivaneProbe", "", 1);
    EXPECT_EQ(_wgetenv(L"TrivaneProbe"), nullptr);
}

// The fallback must be a real directory (lstat does not follow links), with mode 0700 and owned by
// the effective user.
TEST_F(Environment, UnsetTempIsAPrivateFolderOfTheUser) {
    ClearTemp();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", m_dir.c_str(), 1);
    const wchar_t* temp = _wgetenv(L"temp");
    ASSERT_NE(temp, nullptr);
    const std::string path = winplat::ToUtf8(temp);
    EXPECT_EQ(path.rfind(m_dir + "/", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());

    // A folder left open to others is closed again before use.
    chmod(path.c_str(), 0777);
    // The next lookup sets the mode changed to 0777 above back to 0700.
    ASSERT_NE(_wgetenv(L"TEMP"), nullptr);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A symlink planted at the expected spot is not used. The result must differ from that path and be
// a real 0700 directory.
TEST_F(Environment, TempFolderIsNeverASymlink) {
    ClearTemp();
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", m_dir.c_str(), 1);
    // Someone plants a link where the private folder would be.
    ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/.cache/trivane' '" + m_dir +
                           "/elsewhere' && ln -s '" + m_dir + "/elsewhere' '" + m_dir +
                           "/.cache/trivane/tmp'")
                              .c_str()),
              0);
    const wchar_t* temp = _wgetenv(L"TEMP");
    ASSERT_NE(temp, nullptr);
    const std::string path = winplat::ToUtf8(temp);
    EXPECT_NE(path, m_dir + "/.cache/trivane/tmp");
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Removes a folder made under /tmp, which lies outside m_dir.
    if (path.rfind("/tmp/", 0) == 0)
        rmdir(path.c_str());
}

// GetTempPathW appends a separator. On success it returns the length without the terminator; when
// the buffer is too small it returns the size needed including the terminator, here n + 1.
TEST_F(Environment, TempPathEndsWithASeparator) {
    ClearTemp();
    setenv("TEMP", m_dir.c_str(), 1);
    wchar_t buf[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, buf);
    EXPECT_EQ(std::wstring(buf), winplat::FromUtf8(m_dir) + L"/");
    EXPECT_EQ(n, std::wcslen(buf));
    EXPECT_EQ(GetTempPathW(2, buf), n + 1) << "too small: the size needed";
}

// "name=" removes the variable, and a string with no '=' fails with -1.
TEST_F(Environment, PutenvSetsAndRemoves) {
    EXPECT_EQ(_wputenv(L"TrivaneProbe=x"), 0);
    EXPECT_STREQ(_wgetenv(L"TRIVANEPROBE"), L"x");
    EXPECT_EQ(_wputenv(L"TRIVANEPROBE="), 0);
    EXPECT_EQ(_wgetenv(L"TrivaneProbe"), nullptr);
    EXPECT_EQ(_wputenv(L"novalue"), -1);
}

}  // namespace
