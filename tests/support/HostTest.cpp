#include "HostTest.h"

#include <filesystem>

#include "dbapserv.h"
#include "dbsymtb.h"

void HostTest::SetUp() {
    m_folder = std::make_unique<testsupport::TempFolder>("trivane-test");
    ASSERT_TRUE(*m_folder) << "cannot make a test folder";
    m_tempDir = m_folder->Path();
    std::filesystem::create_directory(m_tempDir + "/temp");
    m_temp = std::make_unique<testsupport::EnvGuard>("TEMP", m_tempDir + "/temp");
    m_registry = std::make_unique<testsupport::ScopedRegistry>(m_tempDir + "/registry");

    AcHost::instance().reset();
}

void HostTest::TearDown() {
    expectBalanced();
    // Whatever one test left behind must not fail the next.
    acdbHostForceCloseAll();
    AcHost::instance().clearInput();
    AcHost::instance().reset();

    m_registry.reset();
    m_temp.reset();
    m_folder.reset();
}

void HostTest::expectBalanced() {
    for (const std::wstring& line : acdbHostOpenReport())
        ADD_FAILURE() << "left open: " << std::string(line.begin(), line.end());
}

AcDbDatabase* HostTest::db() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbObjectId HostTest::post(AcDbEntity* pEntity, testsupport::CallSite at) {
    TRACE_CALL_SITE(at);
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
