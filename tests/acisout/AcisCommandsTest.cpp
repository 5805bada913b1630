// _ACISOUT and _ACISIN as a script drives them: the prompts, what is kept
// from the selection, and what comes back into model space.
#include "HostTest.h"
#include "ModelSpace.h"
#include "SatText.h"

#include "adscodes.h"
#include "dbbody.h"
#include "dbents.h"
#include "dbsol3d.h"
#include "dbsymtb.h"
#include "acdbhostacis.h"
#include "winplat/atomicfile.h"
#include "winplat/strconv.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace acisouttest;
using testsupport::CloseAll;
namespace fs = std::filesystem;

namespace {

class AcisCommands : public HostTest {
protected:
    static std::vector<AcDbEntity*> OpenModelSpace() { return testsupport::OpenModelSpace(db()); }

    // Model space emptied, as a fresh drawing would be.
    static void EraseAll() {
        std::vector<AcDbEntity*> ents = OpenModelSpace();
        for (AcDbEntity* e : ents) {
            e->upgradeOpen();
            e->erase();
        }
        CloseAll(ents);
    }
};

TEST_F(AcisCommands, OutThenInBringsTheSolidsBackOnTheCurrentLayer) {
    queue({L"0,0,0", L"2,3,4"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_BOX"));
    queue({L"10,0,0", L"1.5"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_SPHERE"));
    post(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 5)));

    // The line is ignored; a name without extension takes ".sat".
    const std::string base = tempDir() + "/parts";
    queue({L"ALL", L"", winplat::FromUtf8(base)});
    ASSERT_EQ(RTNORM, host().runCommand(L"_ACISOUT")) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(transcriptHas(L"Select objects: ALL\n3 found\n"));
    EXPECT_TRUE(transcriptHas(L"Create ACIS File: "));
    ASSERT_TRUE(fs::exists(base + ".sat"));
    EXPECT_EQ(2, Census(ReadText(base + ".sat"))["body"]);

    EraseAll();
    queue({L"_-LAYER", L"_Make", L"Solids", L""});
    ASSERT_EQ(RTNORM, host().runCommand(L"_-LAYER"));
    queue({winplat::FromUtf8(base + ".sat")});
    ASSERT_EQ(RTNORM, host().runCommand(L"_ACISIN")) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(transcriptHas(L"Select ACIS File: "));
    std::vector<AcDbEntity*> ents = OpenModelSpace();
    ASSERT_EQ(2u, ents.size());
    const AcGePoint3d lo[] = {{0, 0, 0}, {8.5, -1.5, -1.5}}, hi[] = {{2, 3, 4}, {11.5, 1.5, 1.5}};
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_NE(nullptr, AcDb3dSolid::cast(ents[i])) << i;
        AcDbExtents ext;
        ASSERT_EQ(Acad::eOk, ents[i]->getGeomExtents(ext));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[i][k], ext.minPoint()[k], 1e-6) << i;
            EXPECT_NEAR(hi[i][k], ext.maxPoint()[k], 1e-6) << i;
        }
        EXPECT_EQ(db()->clayer(), ents[i]->layerId()) << i;
    }
    CloseAll(ents);
}

TEST_F(AcisCommands, NothingToWriteCancelsAndBadFiles) {
    post(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 5)));
    // Only a line: no file is asked for.
    queue({L"ALL", L""});
    EXPECT_EQ(RTNORM, host().runCommand(L"_ACISOUT"));
    EXPECT_TRUE(transcriptHas(L"No solids, regions or bodies selected.\n"));
    EXPECT_FALSE(transcriptHas(L"Create ACIS File"));
    EXPECT_EQ(0u, host().pendingInput());

    queue({L"0,0,0", L"1,1,1"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_BOX"));
    const std::string keep = tempDir() + "/keep.sat";
    { std::ofstream(keep) << "precious"; }
    // Cancel at the file prompt, and a folder that does not exist: the old
    // file stays as it was.
    queue({L"ALL", L"", L"^C"});
    EXPECT_EQ(RTCAN, host().runCommand(L"_ACISOUT"));
    queue({L"ALL", L"", winplat::FromUtf8(tempDir() + "/no/such/folder.sat")});
    EXPECT_EQ(RTERROR, host().runCommand(L"_ACISOUT"));
    EXPECT_TRUE(transcriptHas(L"Unable to write the ACIS file \"" +
                              winplat::FromUtf8(tempDir() + "/no/such/folder.sat") +
                              L"\": the folder does not exist.\n"));
    EXPECT_EQ("precious", ReadText(keep));

    // A file that is not ACIS, and one that is missing: nothing comes in.
    std::size_t before = 0;
    {
        std::vector<AcDbEntity*> ents = OpenModelSpace();
        before = ents.size();
        CloseAll(ents);
    }
    for (const std::string& bad : {keep, tempDir() + "/missing.sat"}) {
        queue({winplat::FromUtf8(bad)});
        EXPECT_EQ(RTERROR, host().runCommand(L"_ACISIN")) << bad;
    }
    EXPECT_TRUE(transcriptHas(L"Unable to read the ACIS file"));
    queue({L"^C"});
    EXPECT_EQ(RTCAN, host().runCommand(L"_ACISIN"));
    std::vector<AcDbEntity*> ents = OpenModelSpace();
    EXPECT_EQ(before, ents.size());
    CloseAll(ents);
}

// A refused file is named with the reason, not a status number.
TEST_F(AcisCommands, RefusedFilesSayWhy) {
    const std::string one = tempDir() + "/one.sat", folder = tempDir() + "/folder.sat",
                      zero = tempDir() + "/zero.sat", far = tempDir() + "/far.sat",
                      zeros = tempDir() + "/zeros.sat";
    { std::ofstream(one) << "7"; }
    // 3 GB of zeros, sparse: refused by its start, not read.
    { std::ofstream(zeros) << ""; }
    ASSERT_EQ(0, ::truncate(zeros.c_str(), 3ll << 30));
    fs::create_directory(folder);
    {
        std::ofstream(zero) << "700 0 1 0\n@4 test @4 ACIS @3 now\n1 1e-06 1e-10\n"
                               "body $-1 -1 $-1 $1 $-1 $-1 #\n"
                               "lump $-1 -1 $-1 $-1 $2 $0 #\n"
                               "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
                               "face $-1 -1 $-1 $-1 $-1 $2 $-1 $4 forward single #\n"
                               "plane-surface $-1 -1 $-1 0 0 0 0 0 0 1 0 0 forward_v I I I I #\n"
                               "End-of-ACIS-data\n";
    }
    // A torus of radius 10 in units of 1e200 mm once kept the host busy for
    // good: what counts is its size as it will stand in the drawing.
    {
        std::ofstream(far) << "700 0 1 0\n@4 test @4 ACIS @3 now\n1e200 1e-06 1e-10\n"
                              "body $-1 -1 $-1 $1 $-1 $-1 #\n"
                              "lump $-1 -1 $-1 $-1 $2 $0 #\n"
                              "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
                              "face $-1 -1 $-1 $-1 $-1 $2 $-1 $4 forward single #\n"
                              "torus-surface $-1 -1 $-1 0 0 0 0 0 1 10 2 1 0 0 forward_v I I I "
                              "I #\n"
                              "End-of-ACIS-data\n";
    }
    struct Case {
        std::string file;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {tempDir() + "/missing.sat", L"no such file"},
        {folder, L"not a file"},
        {zero, L"plane with a zero normal"},
        {far, L"torus-surface reaches 1.2e+201, beyond the limit of 1e+15"},
        {zeros, L"not ACIS data: neither the SAB signature nor a SAT version number"},
    };
    for (const Case& c : cases) {
        queue({winplat::FromUtf8(c.file)});
        EXPECT_EQ(RTERROR, host().runCommand(L"_ACISIN")) << c.file;
        EXPECT_TRUE(transcriptHas(L"Unable to read the ACIS file \"" + winplat::FromUtf8(c.file) +
                                  L"\": " + c.reason + L".\n"))
            << winplat::ToUtf8(transcript());
    }
    queue({winplat::FromUtf8(one)});
    EXPECT_EQ(RTERROR, host().runCommand(L"_ACISIN"));
    EXPECT_FALSE(transcriptHas(L"(status ")) << winplat::ToUtf8(transcript());
}

// A file the user may not read is not reported as missing.
TEST_F(AcisCommands, UnreadableFileSaysSo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string locked = tempDir() + "/locked", inside = locked + "/a.sat",
                      closed = tempDir() + "/closed.sat";
    fs::create_directory(locked);
    { std::ofstream(inside) << "700 0 1 0\n"; }
    { std::ofstream(closed) << "700 0 1 0\n"; }
    fs::permissions(closed, fs::perms::none);
    fs::permissions(locked, fs::perms::none);
    for (const std::string& f : {inside, closed}) {
        queue({winplat::FromUtf8(f)});
        EXPECT_EQ(RTERROR, host().runCommand(L"_ACISIN")) << f;
        EXPECT_TRUE(transcriptHas(L"Unable to read the ACIS file \"" + winplat::FromUtf8(f) +
                                  L"\": permission denied.\n"))
            << winplat::ToUtf8(transcript());
    }
    fs::permissions(locked, fs::perms::owner_all);
}

// Each way the file cannot be written is named, the statuses of acisOut stay
// eFileAccessErr, and what was there stays as it was.
TEST_F(AcisCommands, WriteFailuresSayWhy) {
    queue({L"0,0,0", L"1,1,1"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_BOX"));
    AcDb3dSolid box;
    ASSERT_EQ(Acad::eOk, box.createBox(1, 1, 1));
    AcDbVoidPtrArray one;
    one.append(&box);

    const std::string dir = tempDir() + "/out";
    fs::create_directory(dir);
    const std::string file = dir + "/file.sat", readOnly = dir + "/readonly.sat",
                      loop = dir + "/loop.sat", folder = dir + "/folder.sat",
                      full = dir + "/full.sat";
    { std::ofstream(file) << "old"; }
    { std::ofstream(readOnly) << "old"; }
    { std::ofstream(full) << "old"; }
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink("loop.sat", loop);
    fs::create_directory(folder);
    struct Case {
        std::string path;
        const wchar_t* reason;
        long long faultAfter;  // bytes before the disk fills; -1: never
    };
    const Case cases[] = {
        {dir + "/no/such/a.sat", L"the folder does not exist", -1},
        {file + "/a.sat", L"a part of the path is not a folder", -1},
        {loop, L"the path's symbolic links go round in a loop", -1},
        // No write bit stops even root, as the read-only attribute would.
        {readOnly, L"permission denied", -1},
        {folder, L"the path is a folder", -1},
        {full, L"the disk is full", 100},
        {"/dev/full", L"the disk is full", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::wstring name = winplat::FromUtf8(c.path);
        // The command adds ".sat" to a name without one, so a device is
        // reached through the entry only.
        if (c.path != "/dev/full") {
            winplat::SetAtomicFileWriteFaultAfter(c.faultAfter);
            queue({L"ALL", L"", name});
            EXPECT_EQ(RTERROR, host().runCommand(L"_ACISOUT"));
            EXPECT_TRUE(transcriptHas(L"Unable to write the ACIS file \"" + name + L"\": " +
                                      c.reason + L".\n"))
                << winplat::ToUtf8(transcript());
        }
        winplat::SetAtomicFileWriteFaultAfter(c.faultAfter);
        std::string why;
        EXPECT_EQ(Acad::eFileAccessErr, acis::WriteAcisFile(name.c_str(), one, &why));
        EXPECT_EQ(winplat::ToUtf8(c.reason), why);
        winplat::SetAtomicFileWriteFaultAfter(c.faultAfter);
        EXPECT_EQ(Acad::eFileAccessErr, AcDbBody::acisOut(name.c_str(), one));
        winplat::SetAtomicFileWriteFaultAfter(-1);
    }
    EXPECT_EQ("old", ReadText(file));
    EXPECT_EQ("old", ReadText(readOnly));
    EXPECT_EQ("old", ReadText(full));
    EXPECT_TRUE(fs::is_symlink(loop));
    EXPECT_TRUE(fs::is_empty(folder));
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(5u, entries) << "no temporary left behind";
}

// A folder the user may not write to: run as an unprivileged child, since
// root writes anywhere.
TEST_F(AcisCommands, ReadOnlyFolderIsPermissionDenied) {
    const std::string open = tempDir() + "/open", locked = open + "/locked";
    fs::create_directory(open);
    fs::create_directory(locked);
    // The child must reach the folder; only the folder itself is closed.
    ASSERT_EQ(0, ::chmod(tempDir().c_str(), 0755));
    ASSERT_EQ(0, ::chmod(open.c_str(), 0755));
    ASSERT_EQ(0, ::chmod(locked.c_str(), 0555));
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            _exit(101);
        std::string why;
        const bool wrote = acis::WriteWholeFile(locked + "/a.sat", "700 0 1 0\n", &why);
        const ssize_t n = ::write(fds[1], why.data(), why.size());
        _exit(wrote ? 102 : n == static_cast<ssize_t>(why.size()) ? 0 : 103);
    }
    ::close(fds[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        said.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("permission denied", said);
    EXPECT_TRUE(fs::is_empty(locked));
    ::chmod(locked.c_str(), 0755);
}

// A name that ends in a folder separator names no file: nothing is written
// into the folder (no hidden ".sat").
TEST_F(AcisCommands, FolderNameIsRefused) {
    queue({L"0,0,0", L"1,1,1"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_BOX"));
    const std::string folder = tempDir() + "/out";
    fs::create_directory(folder);
    for (const char* tail : {"/", "\\"}) {
        const std::wstring name = winplat::FromUtf8(folder + tail);
        queue({L"ALL", L"", name});
        EXPECT_EQ(RTERROR, host().runCommand(L"_ACISOUT")) << tail;
        EXPECT_TRUE(transcriptHas(L"Unable to write the ACIS file \"" + name +
                                  L"\": the name is a folder, not a file.\n"))
            << winplat::ToUtf8(transcript());
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(fs::exists(tempDir() + "/out\\.sat"));
}

}  // namespace
