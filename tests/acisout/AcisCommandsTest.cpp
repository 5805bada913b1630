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
#include "winplat/strconv.h"

#include <filesystem>
#include <fstream>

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
                              L"\": the file cannot be created or replaced.\n"));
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
                      zero = tempDir() + "/zero.sat", zeros = tempDir() + "/zeros.sat";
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
    struct Case {
        std::string file;
        const wchar_t* reason;
    };
    const Case cases[] = {
        {tempDir() + "/missing.sat", L"no such file"},
        {folder, L"not a file"},
        {zero, L"plane with a zero normal"},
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
