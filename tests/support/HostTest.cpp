#include "HostTest.h"

#include <cstdlib>
#include <filesystem>

#include "dbapserv.h"
#include "dbsymtb.h"
#include "winplat/registry.h"

void HostTest::SetUp()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/trivane-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(nullptr, mkdtemp(buf.data())) << "cannot make a test folder";
    mTempDir = buf.data();
    std::filesystem::create_directory(mTempDir + "/temp");

    const char* oldTemp = std::getenv("TEMP");
    mHadTemp = oldTemp != nullptr;
    mOldTemp = oldTemp ? oldTemp : "";
    setenv("TEMP", (mTempDir + "/temp").c_str(), 1);
    winplat::SetRegistryStorePath(mTempDir + "/registry");

    AcHost::instance().reset();
}

void HostTest::TearDown()
{
    expectBalanced();
    // Whatever one test left behind must not fail the next.
    acdbHostForceCloseAll();
    AcHost::instance().clearInput();
    AcHost::instance().reset();

    winplat::SetRegistryStorePath("");
    if (mHadTemp)
        setenv("TEMP", mOldTemp.c_str(), 1);
    else
        unsetenv("TEMP");
    std::error_code ec;
    if (!mTempDir.empty())
        std::filesystem::remove_all(mTempDir, ec);
}

void HostTest::expectBalanced()
{
    for (const std::wstring& line : acdbHostOpenReport())
        ADD_FAILURE() << "left open: " << std::string(line.begin(), line.end());
}

AcDbDatabase* HostTest::db() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbObjectId HostTest::post(AcDbEntity* pEntity)
{
    AcDbObjectId id;
    AcDbBlockTable* pTable = nullptr;
    if (db()->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) {
        ADD_FAILURE() << "no block table";
        return id;
    }
    AcDbBlockTableRecord* pSpace = nullptr;
    Acad::ErrorStatus es = pTable->getAt(ACDB_MODEL_SPACE, pSpace, AcDb::kForWrite);
    pTable->close();
    if (es != Acad::eOk) {
        ADD_FAILURE() << "no model space";
        return id;
    }
    es = pSpace->appendAcDbEntity(id, pEntity);
    pSpace->close();
    EXPECT_EQ(Acad::eOk, es);
    if (es == Acad::eOk)
        pEntity->close();
    return id;
}
