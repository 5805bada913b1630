// FindFirstFileW/FindNextFileW: wildcards * and ?, names without folder,
// case-insensitive, in name order.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FolderTest.h"
#include "windows.h"
#include "winplat/strconv.h"
#include "CallSite.h"

namespace {

// Five names start with "part". part_1 has an uppercase extension, one name carries a trailing
// ".bak", and "partx" has no dot at all.
class FindFile : public wintest::FolderTest {
protected:
    FindFile() : FolderTest("winfind") {}

    void SetUp() override {
        FolderTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* n :
             {"part_2.dxf", "part_1.DXF", "part.dxf.bak", "part_10.dxf", "other.dxf", "partx"})
            std::fclose(std::fopen((m_dir + "/" + n).c_str(), "w"));
        // part_1.DXF is rewritten with five bytes, which EntryCarriesSizeAndAttributes expects as
        // its size.
        FILE* f = std::fopen((m_dir + "/part_1.DXF").c_str(), "w");
        std::fputs("12345", f);
        std::fclose(f);
    }

    // Collects every name found for pattern, in the order returned, or nothing when there is no
    // match. After the loop the last error must be ERROR_NO_MORE_FILES and the handle must close.
    // Failures are reported at the caller's site.
    std::vector<std::wstring> Find(const std::wstring& pattern, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return names;
        // A do-while loop, because FindFirstFileW has already filled data with the first match.
        do
            names.push_back(data.cFileName);
        while (FindNextFileW(h, &data));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return names;
    }
};

// Matching ignores case, which is why part_1.DXF is found. Order is by character, not by number,
// so part_10 comes before part_2.
TEST_F(FindFile, StarMatchesAPrefixAndExtension) {
    const std::vector<std::wstring> expected = {L"part_1.DXF", L"part_10.dxf", L"part_2.dxf"};
    EXPECT_EQ(Find(m_wdir + L"\\part*.dxf"), expected);
}

// ? takes exactly one character here, so part_10.dxf is left out.
TEST_F(FindFile, QuestionMarkMatchesOneCharacter) {
    const std::vector<std::wstring> expected = {L"part_1.DXF", L"part_2.dxf"};
    EXPECT_EQ(Find(m_wdir + L"/part_?.dxf"), expected);
}

// "*.*" also matches names that have no dot.
TEST_F(FindFile, StarDotStarMatchesNamesWithoutDot) {
    const auto names = Find(m_wdir + L"\\part*.*");
    EXPECT_NE(std::find(names.begin(), names.end(), L"partx"), names.end());
}

// A lookup by a differently cased name returns the name as stored on disk.
TEST_F(FindFile, EntryCarriesSizeAndAttributes) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((m_wdir + L"\\PART_1.dxf").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"part_1.DXF");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(h);
}

// No match in an existing folder gives ERROR_FILE_NOT_FOUND; a missing folder gives
// ERROR_PATH_NOT_FOUND.
TEST_F(FindFile, NothingFoundIsAnInvalidHandle) {
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW((m_wdir + L"\\none*.dxf").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW((m_wdir + L"\\nodir\\*.dxf").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// A second delete of the same file fails with ERROR_FILE_NOT_FOUND.
TEST_F(FindFile, FileAttributesAndDelete) {
    EXPECT_EQ(GetFileAttributesW((m_wdir + L"\\absent").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(m_wdir.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_TRUE(DeleteFileW((m_wdir + L"\\other.dxf").c_str()));
    EXPECT_FALSE(DeleteFileW((m_wdir + L"\\other.dxf").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Windows turns the caller's wildcards into the file system's DOS forms; the
// names each pattern finds in one folder ("." and ".." left aside).
TEST_F(FindFile, WildcardsMatchAsOnWindows) {
    // Eight more files on top of the six from SetUp, plus the folder sub.d.
    for (const char* n : {"model.dxf", "model_top.dxf", "top_model.dxf", "a.txt", "ab.txt",
                          "abc.txt", "noext", "x.y.z"})
        std::fclose(std::fopen((m_dir + "/" + n).c_str(), "w"));
    ASSERT_EQ(0, mkdir((m_dir + "/sub.d").c_str(), 0700));
    struct Case {
        const wchar_t* pattern;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {L"model*.dxf", {L"model.dxf", L"model_top.dxf"}},
        {L"MODEL*.DXF", {L"model.dxf", L"model_top.dxf"}},
        {L"a?.txt", {L"a.txt", L"ab.txt"}},
        {L"a??.txt", {L"a.txt", L"ab.txt", L"abc.txt"}},
        {L"?b?.txt", {L"ab.txt", L"abc.txt"}},
        {L"*.", {L"noext", L"partx"}},
        {L"noext.*", {L"noext"}},
        {L"x.*", {L"x.y.z"}},
        {L"*.z", {L"x.y.z"}},
        {L"*.d", {L"sub.d"}},
        {L"*_*.dxf",
         {L"model_top.dxf", L"part_1.DXF", L"part_10.dxf", L"part_2.dxf", L"top_model.dxf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(winplat::ToUtf8(c.pattern));
        std::vector<std::wstring> names;
        // "." and ".." are dropped so that each case lists only real entries.
        for (const std::wstring& n : Find(m_wdir + L"\\" + c.pattern))
            if (n != L"." && n != L"..")
                names.push_back(n);
        EXPECT_EQ(names, c.names);
    }
    const std::vector<std::wstring> all = Find(m_wdir + L"\\*.*");
    EXPECT_EQ(all, Find(m_wdir + L"\\*"));
    // "*" and "*.*" find the same set: 6 files from SetUp, the 8 added here, sub.d, and "." and
    // "..".
    EXPECT_EQ(all.size(), 6u + 8u + 1u + 2u);  // with "." and ".."
}

// The folder is flagged as a directory with size 0, and it is the only match.
TEST_F(FindFile, FolderIsReportedAsADirectory) {
    ASSERT_EQ(0, mkdir((m_dir + "/Sub").c_str(), 0700));
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((m_wdir + L"/s?b").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"Sub");
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    EXPECT_FALSE(FindNextFileW(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
}

}  // namespace
