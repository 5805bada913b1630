// System variables through acedGetVar/acedSetVar: types, defaults, ranges and
// the refusals of the host.
#include <cwchar>

#include "ArxTest.h"
#include "adslib.h"
#include "CallSite.h"

namespace {

class SysVarTest : public ArxTest {
protected:
    // Reads a variable expected to be real. The checks are EXPECTs, so on a failure the test goes
    // on and rreal is read whatever the type.
    double getReal(const wchar_t* name, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        resbuf rb{};
        EXPECT_EQ(RTNORM, acedGetVar(name, &rb));
        EXPECT_EQ(RTREAL, rb.restype);
        return rb.resval.rreal;
    }
    // Sets a variable from a real and returns the host's status, so the caller can check refusals.
    int setReal(const wchar_t* name, double value) {
        resbuf rb{};
        rb.restype = RTREAL;
        rb.resval.rreal = value;
        return acedSetVar(name, &rb);
    }
    // The same for a short, stored in rint.
    int setShort(const wchar_t* name, short value) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        return acedSetVar(name, &rb);
    }
    std::wstring getString(const wchar_t* name, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // A heap buffer from acutNewRb, so acutRelRb can free it together with the string the host
        // put in it.
        resbuf* rb = acutNewRb(RTSTR);
        EXPECT_EQ(RTNORM, acedGetVar(name, rb));
        // A null string becomes "<null>" so that the comparison fails with readable text.
        std::wstring value = rb->resval.rstring != nullptr ? rb->resval.rstring : L"<null>";
        acutRelRb(rb);
        return value;
    }
};

TEST_F(SysVarTest, FacetResIsARealDefaultingToHalf) {
    EXPECT_DOUBLE_EQ(0.5, getReal(L"FACETRES"));
    EXPECT_DOUBLE_EQ(0.5, getReal(L"facetres"));  // names are case-insensitive
}

TEST_F(SysVarTest, FacetResTakesValuesFromOneHundredthToTen) {
    // The bounds 0.01 and 10 are inclusive; 0.0099 and 10.01 lie just outside, and 0 and negatives
    // are refused.
    struct Case {
        double value;
        bool accepted;
    } cases[] = {{0.01, true},   {10.0, true}, {5.005, true}, {0.0099, false},
                 {10.01, false}, {0.0, false}, {-1.0, false}};
    for (const Case& c : cases) {
        // Each case first sets 2.0, so a refused value can be seen to leave 2.0 behind.
        ASSERT_EQ(RTNORM, setReal(L"FACETRES", 2.0));
        int status = setReal(L"FACETRES", c.value);
        if (c.accepted) {
            EXPECT_EQ(RTNORM, status) << c.value;
            EXPECT_DOUBLE_EQ(c.value, getReal(L"FACETRES"));
        } else {
            EXPECT_NE(RTNORM, status) << c.value;
            EXPECT_DOUBLE_EQ(2.0, getReal(L"FACETRES")) << "a refused value keeps the old one";
        }
    }
}

TEST_F(SysVarTest, RealVariableAcceptsAnIntegerButShortVariableRefusesAReal) {
    // A short written to a real variable is converted: 3 becomes 3.0.
    EXPECT_EQ(RTNORM, setShort(L"FACETRES", 3));
    EXPECT_DOUBLE_EQ(3.0, getReal(L"FACETRES"));

    EXPECT_EQ(RTNORM, setShort(L"USERI1", 7));
    // A real written to the short USERI1 is refused, and 7 stays, still typed RTSHORT.
    EXPECT_NE(RTNORM, setReal(L"USERI1", 2.0));
    resbuf rb{};
    ASSERT_EQ(RTNORM, acedGetVar(L"USERI1", &rb));
    EXPECT_EQ(RTSHORT, rb.restype);
    EXPECT_EQ(7, rb.resval.rint);
}

TEST_F(SysVarTest, ShortValuesKeepTheirSign) {
    // -1 comes back as -1, not as a large positive number.
    ASSERT_EQ(RTNORM, setShort(L"USERI2", -1));
    resbuf rb{};
    ASSERT_EQ(RTNORM, acedGetVar(L"USERI2", &rb));
    EXPECT_EQ(-1, static_cast<int>(rb.resval.rint));
}

TEST_F(SysVarTest, VerNumIsAReadOnlyStringWhoseFirstLetterNamesTheRelease) {
    EXPECT_EQ(L'C', getString(L"_VERNUM").at(0)) << "the host presents itself as AutoCAD 2009";

    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<ACHAR*>(L"A.0");
    // Writing _VERNUM is refused, and the first letter stays C.
    EXPECT_NE(RTNORM, acedSetVar(L"_VERNUM", &rb));
    EXPECT_EQ(L'C', getString(L"_VERNUM").at(0));

    // setVerNum changes what _VERNUM returns until reset brings the default back.
    host().setVerNum(L"B.51.0 (UNICODE)");
    EXPECT_EQ(L"B.51.0 (UNICODE)", getString(L"_VERNUM"));
    host().reset();
    EXPECT_EQ(L'C', getString(L"_VERNUM").at(0));
}

TEST_F(SysVarTest, UnknownNameFailsAndLeavesTheBuffer) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = 42.0;
    // An unknown name returns RTERROR and leaves both the type and the value of the buffer as they
    // were.
    EXPECT_EQ(RTERROR, acedGetVar(L"NOSUCHVAR", &rb));
    EXPECT_EQ(RTREAL, rb.restype);
    EXPECT_DOUBLE_EQ(42.0, rb.resval.rreal);
    EXPECT_NE(RTNORM, acedSetVar(L"NOSUCHVAR", &rb));
}

TEST_F(SysVarTest, BufferTakesTheVariablesOwnType) {
    // The buffer is created as RTSHORT, and the read retypes it to RTREAL.
    resbuf* rb = acutNewRb(RTSHORT);
    ASSERT_EQ(RTNORM, acedGetVar(L"FACETRES", rb));
    EXPECT_EQ(RTREAL, rb->restype);
    EXPECT_DOUBLE_EQ(0.5, rb->resval.rreal);
    acutRelRb(rb);
}

TEST_F(SysVarTest, StringValueIsTheCallersCopy) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<ACHAR*>(L"first");
    ASSERT_EQ(RTNORM, acedSetVar(L"USERS1", &rb));

    resbuf* got = acutNewRb(RTSTR);
    ASSERT_EQ(RTNORM, acedGetVar(L"USERS1", got));
    ASSERT_NE(nullptr, got->resval.rstring);
    got->resval.rstring[0] = L'F';  // the copy is the caller's, not the host's
    EXPECT_EQ(L"first", getString(L"USERS1"));
    acutRelRb(got);  // frees the string with the buffer
}

TEST_F(SysVarTest, BuildListMakesAChainThatRelRbReleasesWithItsStrings) {
    ads_point pt = {1, 2, 3};
    // Arguments come in type-value pairs ended by a lone 0; group 8 takes a string as RTSTR does,
    // and the point is read from pt.
    resbuf* list =
        acutBuildList(RTSTR, L"text", RTREAL, 2.5, RTSHORT, 7, RT3DPOINT, pt, 8, L"LAYER1", 0);
    ASSERT_NE(nullptr, list);
    struct Expect {
        short type;
    } expected[] = {{RTSTR}, {RTREAL}, {RTSHORT}, {RT3DPOINT}, {8}};
    resbuf* rb = list;
    // Walks the chain in order, one node per pair, and the end must be null after five nodes.
    for (const Expect& e : expected) {
        ASSERT_NE(nullptr, rb);
        EXPECT_EQ(e.type, rb->restype);
        rb = rb->rbnext;
    }
    EXPECT_EQ(nullptr, rb);
    EXPECT_STREQ(L"text", list->resval.rstring);
    EXPECT_DOUBLE_EQ(2.5, list->rbnext->resval.rreal);
    EXPECT_EQ(7, list->rbnext->rbnext->resval.rint);
    // The point's Z is 3, taken from pt[2].
    EXPECT_DOUBLE_EQ(3.0, list->rbnext->rbnext->rbnext->resval.rpoint[2]);
    EXPECT_STREQ(L"LAYER1", list->rbnext->rbnext->rbnext->rbnext->resval.rstring);
    // One call frees every node and each string in the chain.
    EXPECT_EQ(RTNORM, acutRelRb(list));
}

TEST(AcutBuildList, Dxf0StandsForGroupZero) {
    // A literal 0 ends the argument list, so group 0 is passed as RTDXF0, and the node comes back
    // with restype 0.
    resbuf* filter = acutBuildList(RTDXF0, L"3DFACE,POLYLINE", 8, L"0", 0);
    ASSERT_NE(nullptr, filter);
    EXPECT_EQ(0, filter->restype);
    EXPECT_STREQ(L"3DFACE,POLYLINE", filter->resval.rstring);
    ASSERT_NE(nullptr, filter->rbnext);
    EXPECT_EQ(8, filter->rbnext->restype);
    EXPECT_STREQ(L"0", filter->rbnext->resval.rstring);
    EXPECT_EQ(nullptr, filter->rbnext->rbnext);
    acutRelRb(filter);
}

TEST(AcutWcMatch, ManyStarsAgainstALongText) {
    // The pattern is 30 pairs of *A followed by *B, so 31 stars against 2000 A's. With no B there
    // is no match; one B at the end gives a match.
    std::wstring text(2000, L'A');
    std::wstring pattern;
    for (int i = 0; i < 30; ++i)
        pattern += L"*A";
    pattern += L"*B";
    EXPECT_EQ(RTERROR, acutWcMatch(text.c_str(), pattern.c_str()));
    text += L'B';
    EXPECT_EQ(RTNORM, acutWcMatch(text.c_str(), pattern.c_str()));
}

// Rules the rows trace: matching is case-sensitive; * and ? match any run and one character; a
// comma separates alternatives; @ matches a letter and # a digit; a leading ~ negates; [] holds a
// list or a range, with ~ inside negating it; a backquote makes the comma literal; . matches - but
// not X; and the whole string must match, so *B fails on ABC.
TEST(AcutWcMatch, MatchesTheHostsWildCards) {
    struct Case {
        const wchar_t* string;
        const wchar_t* pattern;
        bool match;
    } cases[] = {
        {L"3DFACE", L"3DFACE", true}, {L"3DFACE", L"3dface", false}, {L"POLYLINE", L"POLY*", true},
        {L"LINE", L"POLY*", false},   {L"LINE", L"?INE", true},      {L"LINE", L"POINT,LINE", true},
        {L"A1", L"@#", true},         {L"AB", L"@#", false},         {L"LINE", L"~LINE", false},
        {L"ARC", L"~LINE", true},     {L"B", L"[ABC]", true},        {L"D", L"[A-C]", false},
        {L"D", L"[~A-C]", true},      {L"A,B", L"A`,B", true},       {L"", L"*", true},
        {L"A-B", L"A.B", true},       {L"AXB", L"A.B", false},       {L"ABC", L"A*C*", true},
        {L"ABC", L"*B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match ? RTNORM : RTERROR, acutWcMatch(c.string, c.pattern))
            << c.string << " vs " << c.pattern;
}

}  // namespace
