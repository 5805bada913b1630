// _wsplitpath and _wmakepath: drive, folder with its trailing separator, name
// and extension, for Windows and POSIX paths alike.
#include <gtest/gtest.h>

#include <cerrno>

#include "afx.h"
#include "winplat/strconv.h"

namespace {

// One table row holds a path and the four parts _wsplitpath must produce from it; an absent part
// is an empty string.
struct SplitCase {
    const wchar_t* path;
    const wchar_t* drive;
    const wchar_t* dir;
    const wchar_t* fname;
    const wchar_t* ext;
};

// The extension starts at the last dot of the final component only, as file.tar.gz and dir.d/file
// show. A name that starts with a dot is all extension, and a UNC prefix stays in the folder part
// because only a letter and colon count as a drive.
const SplitCase kSplitCases[] = {
    {L"C:\\Tools\\Trivane_VC80.arx", L"C:", L"\\Tools\\", L"Trivane_VC80", L".arx"},
    {L"/opt/trivane/Trivane_VC80.arx", L"", L"/opt/trivane/", L"Trivane_VC80", L".arx"},
    {L"C:/mixed\\seps/file.tar.gz", L"C:", L"/mixed\\seps/", L"file.tar", L".gz"},
    {L"relative\\name", L"", L"relative\\", L"name", L""},
    {L"noext", L"", L"", L"noext", L""},
    {L"dir.d/file", L"", L"dir.d/", L"file", L""},
    {L"/home/u/.hidden", L"", L"/home/u/", L"", L".hidden"},
    {L"C:file.dxf", L"C:", L"", L"file", L".dxf"},
    {L"\\\\server\\share\\x.stl", L"", L"\\\\server\\share\\", L"x", L".stl"},
    {L"/trailing/", L"", L"/trailing/", L"", L""},
    {L"", L"", L"", L"", L""},
};

class SplitPathTable : public ::testing::TestWithParam<SplitCase> {};

// Both forms must split alike. The _s form must also return 0, and only its folder part is
// compared.
TEST_P(SplitPathTable, SplitsLikeTheCrt) {
    const SplitCase& c = GetParam();
    wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _wsplitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive);
    EXPECT_STREQ(dir, c.dir);
    EXPECT_STREQ(fname, c.fname);
    EXPECT_STREQ(ext, c.ext);

    wchar_t d2[_MAX_DRIVE], p2[_MAX_DIR], f2[_MAX_FNAME], e2[_MAX_EXT];
    EXPECT_EQ(_wsplitpath_s(c.path, d2, _MAX_DRIVE, p2, _MAX_DIR, f2, _MAX_FNAME, e2, _MAX_EXT), 0);
    EXPECT_STREQ(p2, c.dir);
}

// Runs the test once for each row of kSplitCases.
INSTANTIATE_TEST_SUITE_P(Crt, SplitPathTable, ::testing::ValuesIn(kSplitCases));

TEST(SplitPath, NullPartsAreSkipped) {
    wchar_t dir[_MAX_DIR];
    // A null output pointer means that part is not wanted and is not written.
    _wsplitpath(L"C:\\a\\b.c", nullptr, dir, nullptr, nullptr);
    EXPECT_STREQ(dir, L"\\a\\");
}

TEST(SplitPath, DriveAndFolderConcatenateWithAName) {
    // The module finds files beside itself this way.
    wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _wsplitpath(L"/opt/trivane/Trivane_VC80.arx", drive, dir, fname, ext);
    CString help;
    // The folder part keeps its trailing separator and an empty drive adds nothing, so joining
    // drive, folder and file name needs no separator.
    help.Format(L"%s%sTrivane.chm", drive, dir);
    EXPECT_STREQ(help, L"/opt/trivane/Trivane.chm");
}

TEST(SplitPath, OverlongPartIsCutNotOverrun) {
    std::wstring longName(400, L'n');
    const std::wstring path = L"/d/" + longName + L".e";
    // Eight spare slots filled with '#' reveal any write past _MAX_FNAME characters.
    wchar_t fname[_MAX_FNAME + 8];
    std::wmemset(fname, L'#', _MAX_FNAME + 8);
    _wsplitpath(path.c_str(), nullptr, nullptr, fname, nullptr);
    // The 400-character name is cut to _MAX_FNAME - 1 characters plus the terminator, and the slot
    // just past the buffer's nominal size keeps its '#'.
    EXPECT_EQ(std::wcslen(fname), static_cast<std::size_t>(_MAX_FNAME - 1));
    EXPECT_EQ(fname[_MAX_FNAME], L'#');

    wchar_t small[4];
    // The _s form does not cut: a buffer that is too small gives ERANGE and an empty string, and a
    // null path gives EINVAL.
    EXPECT_EQ(_wsplitpath_s(path.c_str(), nullptr, 0, nullptr, 0, small, 4, nullptr, 0), ERANGE);
    EXPECT_STREQ(small, L"");
    EXPECT_EQ(_wsplitpath_s(nullptr, nullptr, 0, nullptr, 0, small, 4, nullptr, 0), EINVAL);
}

TEST(MakePath, AddsTheMissingSeparators) {
    wchar_t path[_MAX_PATH];
    // A drive letter gets its colon and an extension gets its dot. A folder without a trailing
    // separator gets one: a backslash after \Tools and a slash after /opt/t. Null parts are left
    // out.
    _wmakepath(path, L"C", L"\\Tools", L"Trivane", L"chm");
    EXPECT_STREQ(path, L"C:\\Tools\\Trivane.chm");
    _wmakepath(path, L"", L"/opt/t/", L"x", L".stl");
    EXPECT_STREQ(path, L"/opt/t/x.stl");
    _wmakepath(path, nullptr, L"/opt/t", L"x", nullptr);
    EXPECT_STREQ(path, L"/opt/t/x");
}

TEST(NativePath, BackslashesAndDrivesBecomePosix) {
    // Backslashes become slashes, a drive prefix is dropped, and non-ASCII text is written as
    // UTF-8.
    EXPECT_EQ(winplat::ToNativePath(L"/tmp/u\\ZYVTemp.stl"), "/tmp/u/ZYVTemp.stl");
    EXPECT_EQ(winplat::ToNativePath(L"C:\\Tools\\x.chm"), "/Tools/x.chm");
    EXPECT_EQ(winplat::ToNativePath(L"rel\\caf\u00e9"), "rel/caf\xc3\xa9");
}

}  // namespace
