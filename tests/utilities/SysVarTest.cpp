// System variables through result buffers.
#include "UtilitiesFixture.h"

#include <adslib.h>

#include "AcadUtils.h"

namespace {

class SysVarTest : public UtilitiesTest {
protected:
    static void DefineShort(const wchar_t* pszName, short nValue) {
        resbuf rb = {};
        rb.restype = RTSHORT;
        rb.resval.rint = nValue;
        host().defineSysVar(pszName, rb);
    }
};

TEST_F(SysVarTest, RealRoundTripsThroughTheHost) {
    double dValue = 0;
    ASSERT_EQ(1, AcadUtils::GetSysVarReal(L"FACETRES", dValue));
    EXPECT_DOUBLE_EQ(0.5, dValue);
    ASSERT_EQ(1, AcadUtils::SetSysVarReal(L"FACETRES", 2.75));
    ASSERT_EQ(1, AcadUtils::GetSysVarReal(L"FACETRES", dValue));
    EXPECT_DOUBLE_EQ(2.75, dValue);
}

TEST_F(SysVarTest, ShortIsSignExtended) {
    DefineShort(L"ZYVTESTSHORT", -1);
    int nValue = 0;
    ASSERT_EQ(1, AcadUtils::GetSysVarInt(L"ZYVTESTSHORT", nValue));
    EXPECT_EQ(-1, nValue);
}

TEST_F(SysVarTest, IntIsStoredAsItsLow16Bits) {
    // 70000 = 0x11170: the host receives the short 0x1170.
    ASSERT_EQ(1, AcadUtils::SetSysVarInt(L"OSMODE", 70000));
    int nValue = 0;
    ASSERT_EQ(1, AcadUtils::GetSysVarInt(L"OSMODE", nValue));
    EXPECT_EQ(70000 & 0xFFFF, nValue);
}

TEST_F(SysVarTest, StringRoundTripsThroughTheHost) {
    ASSERT_EQ(1, AcadUtils::SetSysVarString(L"CECOLOR", L"BYBLOCK"));
    CString strValue;
    ASSERT_EQ(1, AcadUtils::GetSysVarString(L"CECOLOR", strValue));
    EXPECT_STREQ(L"BYBLOCK", strValue.GetString());
}

TEST_F(SysVarTest, UnknownNameFailsAndLeavesTheValue) {
    double dValue = 3.5;
    int nValue = 42;
    CString strValue = L"kept";
    EXPECT_EQ(0, AcadUtils::GetSysVarReal(L"NOSUCHVAR", dValue));
    EXPECT_EQ(0, AcadUtils::GetSysVarInt(L"NOSUCHVAR", nValue));
    EXPECT_EQ(0, AcadUtils::GetSysVarString(L"NOSUCHVAR", strValue));
    EXPECT_EQ(3.5, dValue);
    EXPECT_EQ(42, nValue);
    EXPECT_STREQ(L"kept", strValue.GetString());
    EXPECT_EQ(0, AcadUtils::SetSysVarReal(L"NOSUCHVAR", 1.0));
    EXPECT_EQ(0, AcadUtils::SetSysVarInt(L"NOSUCHVAR", 1));
    EXPECT_EQ(0, AcadUtils::SetSysVarString(L"NOSUCHVAR", L"x"));
    // A failure here is not the unit's to report.
    EXPECT_TRUE(transcript().empty());
}

TEST_F(SysVarTest, VariableOfAnotherTypeIsAFailure) {
    // FACETRES is real, _VERNUM a string, OSMODE a short.
    double dValue = 3.5;
    int nValue = 42;
    CString strValue = L"kept";
    EXPECT_EQ(0, AcadUtils::GetSysVarString(L"FACETRES", strValue));
    EXPECT_EQ(0, AcadUtils::GetSysVarInt(L"FACETRES", nValue));
    EXPECT_EQ(0, AcadUtils::GetSysVarReal(L"_VERNUM", dValue));
    EXPECT_EQ(0, AcadUtils::GetSysVarReal(L"OSMODE", dValue));
    EXPECT_STREQ(L"kept", strValue.GetString());
    EXPECT_EQ(42, nValue);
    EXPECT_EQ(3.5, dValue);
}

TEST_F(SysVarTest, RefusedValueLeavesTheVariable) {
    // The host keeps FACETRES within 0.01 to 10.
    ASSERT_EQ(1, AcadUtils::SetSysVarReal(L"FACETRES", 1.25));
    EXPECT_EQ(0, AcadUtils::SetSysVarReal(L"FACETRES", 50.0));
    double dValue = 0;
    ASSERT_EQ(1, AcadUtils::GetSysVarReal(L"FACETRES", dValue));
    EXPECT_DOUBLE_EQ(1.25, dValue);
    // A read-only variable refuses a setter.
    EXPECT_EQ(0, AcadUtils::SetSysVarString(L"_VERNUM", L"A.1"));
}

}  // namespace
