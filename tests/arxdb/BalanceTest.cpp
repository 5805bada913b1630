// The host's balance check: whatever a command leaves open is reported
// when it ends, and the test fixture fails a test that leaves anything open.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "HostTest.h"
#include "acedads.h"
#include "dbents.h"

namespace {

class Balance : public HostTest {
protected:
    AcDbObjectId face;
    AcDbEntity* pLeftOpen = nullptr;

    void SetUp() override {
        HostTest::SetUp();
        face = post(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)));
        host().registerHostCommand(L"LEAKY", [this] {
            acdbOpenAcDbEntity(pLeftOpen, face, AcDb::kForRead);
            return RTNORM;
        });
        host().registerHostCommand(L"TIDY", [this] {
            AcDbEntity* p = nullptr;
            acdbOpenAcDbEntity(p, face, AcDb::kForWrite);
            p->close();
            return RTNORM;
        });
    }
    void TearDown() override {
        host().unregisterHostCommand(L"LEAKY");
        host().unregisterHostCommand(L"TIDY");
        HostTest::TearDown();
    }
};

TEST_F(Balance, CommandThatLeavesAnObjectOpenIsReported) {
    host().runCommand(L"LEAKY");
    ASSERT_EQ(1u, acdbHostBalanceFaults().size());
    const std::wstring& fault = acdbHostBalanceFaults()[0];
    EXPECT_NE(std::wstring::npos, fault.find(L"LEAKY")) << std::string(fault.begin(), fault.end());
    ACHAR handle[20];
    face.handle().getIntoAsciiBuffer(handle, 20);
    EXPECT_NE(std::wstring::npos,
              fault.find(std::wstring(L"AcDbFace ") + handle + L" open for read"));
    EXPECT_TRUE(transcriptHas(fault));
    // The fixture's check would fail this test too.
    EXPECT_NONFATAL_FAILURE(expectBalanced(), "AcDbFace");
    pLeftOpen->close();
    host().clearFaults();
}

TEST_F(Balance, TidyCommandIsNotReported) {
    host().runCommand(L"TIDY");
    EXPECT_TRUE(acdbHostBalanceFaults().empty());
    EXPECT_EQ(0, acdbHostOpenObjectCount());
}

TEST_F(Balance, UnfreedSelectionSetIsReported) {
    ads_name ss;
    ASSERT_EQ(RTNORM, acedSSGet(L"A", nullptr, nullptr, nullptr, ss));
    EXPECT_NONFATAL_FAILURE(expectBalanced(), "selection set");
    EXPECT_FALSE(acdbHostCheckBalance(L"TEST"));
    acedSSFree(ss);
    EXPECT_TRUE(acdbHostCheckBalance(L"TEST"));
    host().clearFaults();
}

TEST_F(Balance, ReportNamesClassHandleAndMode) {
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForWrite));
    ASSERT_EQ(1, acdbHostOpenObjectCount());
    ACHAR handle[20];
    face.handle().getIntoAsciiBuffer(handle, 20);
    EXPECT_EQ(std::wstring(L"AcDbFace ") + handle + L" open for write", acdbHostOpenReport().at(0));
    p->close();
    EXPECT_TRUE(acdbHostOpenReport().empty());
}

TEST_F(Balance, ResetStartsFromAFreshDrawing) {
    AcDbObjectId layer0 = db()->layerZero();
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForRead));
    host().reset();
    EXPECT_EQ(0, acdbHostOpenObjectCount());
    EXPECT_TRUE(acdbHostBalanceFaults().empty());
    EXPECT_NE(layer0, db()->layerZero());
    ads_name ss;
    EXPECT_EQ(RTERROR, acedSSGet(L"A", nullptr, nullptr, nullptr, ss));  // nothing drawn
}

}  // namespace
