// The editor's get calls: keyword matching as the host does it, numbers,
// points, strings, Enter and cancel.
#include <cwchar>

#include "ArxTest.h"
#include "adslib.h"

namespace {

using GetInputTest = ArxTest;

// One table row: the keyword list for acedInitGet, the typed answer, and the keyword expected
// back.
struct KwordCase {
    const wchar_t* keywords;
    const wchar_t* typed;
    const wchar_t* result;  // null: refused
};

// The capitals of a keyword are its abbreviation; the answer is the keyword as
// the list writes it.
const KwordCase kKwordCases[] = {
    {L"Yes No", L"y", L"Yes"},
    {L"Yes No", L"Y", L"Yes"},
    {L"Yes No", L"yes", L"Yes"},
    {L"Yes No", L"YE", L"Yes"},
    {L"Yes No", L"n", L"No"},
    {L"Yes No", L"NO", L"No"},
    {L"Yes No", L"yess", nullptr},
    {L"Yes No", L"x", nullptr},
    {L"LType Color", L"lt", L"LType"},
    {L"LType Color", L"lty", L"LType"},
    {L"LType Color", L"l", nullptr},
    {L"eXit Undo", L"x", L"eXit"},
    {L"eXit Undo", L"exit", L"eXit"},
    {L"eXit Undo", L"ex", L"eXit"},
    {L"eXit Undo", L"e", nullptr},
    {L"eXit Undo", L"xi", nullptr},
    {L"ALL Last", L"all", L"ALL"},
    {L"ALL Last", L"al", nullptr},
    {L"LTYPE,LT Color", L"lt", L"LTYPE"},
    {L"LTYPE,LT Color", L"l", nullptr},
    {L"Oui Non _Yes No", L"o", L"Yes"},
    {L"Oui Non _Yes No", L"_no", L"No"},
};

// The rows trace the rules. With eXit, the capital X is the abbreviation, so x and ex (which reach
// the X) match, but e and xi do not. A comma gives the abbreviation outright, as LT does in
// LTYPE,LT. After an underscore come the global names, so the local Oui answers Yes and _no picks
// the global No.
TEST_F(GetInputTest, KeywordMatchingTable) {
    for (const KwordCase& c : kKwordCases) {
        // Each row starts from an empty queue and transcript, so an unused Enter or a message from
        // the previous row cannot leak in.
        host().reset();
        // A refused answer is followed by Enter, which the prompt allows.
        host().queueInput({c.typed, L""});
        ASSERT_EQ(RTNORM, acedInitGet(0, c.keywords));
        ACHAR result[512] = L"untouched";
        int status = acedGetKword(L"Option: ", result);
        if (c.result != nullptr) {
            EXPECT_EQ(RTNORM, status) << c.keywords << " / " << c.typed;
            EXPECT_STREQ(c.result, result) << c.keywords << " / " << c.typed;
            // A match uses only the typed answer and leaves the Enter queued.
            EXPECT_EQ(1u, host().pendingInput());
        } else {
            // A refusal prints the message and prompts again, and the queued Enter then ends the
            // call with RTNONE.
            EXPECT_EQ(RTNONE, status) << c.keywords << " / " << c.typed;
            EXPECT_NE(std::wstring::npos, transcript().find(L"Invalid option keyword."))
                << c.keywords << " / " << c.typed;
        }
    }
}

TEST_F(GetInputTest, InvalidKeywordAsksAgain) {
    // The refused answer is echoed, the message is printed, and the same prompt is shown again
    // before n is taken.
    host().queueInput({L"maybe", L"n"});
    acedInitGet(0, L"Yes No");
    ACHAR result[20];
    EXPECT_EQ(RTNORM, acedGetKword(L"Continue? [Yes/No] <Yes>: ", result));
    EXPECT_STREQ(L"No", result);
    EXPECT_EQ(
        L"Continue? [Yes/No] <Yes>: maybe\nInvalid option keyword.\n"
        L"Continue? [Yes/No] <Yes>: n\n",
        transcript());
}

TEST_F(GetInputTest, EnterAndCancelAtAKeywordPrompt) {
    struct Case {
        int bits;
        std::vector<std::wstring> input;
        int status;
    } cases[] = {
        {0, {L""}, RTNONE},
        {RSG_NONULL, {L"", L"y"}, RTNORM},  // Enter is refused and the prompt repeats
        {0, {L"^C"}, RTCAN},
        {0, {}, RTCAN},  // the end of the input cancels
    };
    // Reset for each case so each case reads only its own answers.
    for (const Case& c : cases) {
        host().reset();
        host().queueInput(c.input);
        acedInitGet(c.bits, L"Yes No");
        ACHAR result[20];
        EXPECT_EQ(c.status, acedGetKword(L"? ", result)) << c.bits << " " << c.input.size();
    }
}

TEST_F(GetInputTest, InitGetAppliesToTheNextCallOnly) {
    // The third answer, Enter, ends the second call after its y is refused.
    host().queueInput({L"y", L"y", L""});
    acedInitGet(0, L"Yes No");
    ACHAR result[20];
    EXPECT_EQ(RTNORM, acedGetKword(L"? ", result));
    EXPECT_EQ(RTNONE, acedGetKword(L"? ", result)) << "no keywords any more: y is refused";
}

TEST_F(GetInputTest, NumbersAndTheirInitGetBits) {
    // abc is refused with the numeric message and the prompt repeats, as the transcript shows.
    host().queueInput({L"abc", L"2.5"});
    ads_real real = 0;
    EXPECT_EQ(RTNORM, acedGetReal(L"Value: ", &real));
    EXPECT_DOUBLE_EQ(2.5, real);
    EXPECT_EQ(L"Value: abc\nRequires numeric value.\nValue: 2.5\n", transcript());

    host().queueInput({L"0", L"-3", L"4"});
    // With both bits set, 0 and -3 are each refused with one message before 4 is taken.
    acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    EXPECT_EQ(RTNORM, acedGetReal(L"Height: ", &real));
    EXPECT_DOUBLE_EQ(4.0, real);
    EXPECT_TRUE(
        transcriptHas(L"Height: 0\nValue must be positive and nonzero.\nHeight: -3\n"
                      L"Value must be positive and nonzero.\nHeight: 4\n"));

    int value = 0;
    // 1.5 and 40000 are both refused before -12 is accepted; with no bits set, a negative integer
    // is allowed.
    host().queueInput({L"1.5", L"40000", L"-12"});
    EXPECT_EQ(RTNORM, acedGetInt(L"Count: ", &value));
    EXPECT_EQ(-12, value);
    EXPECT_TRUE(transcriptHas(L"Requires an integer value.\n"));

    host().queueInput({L"Extents"});
    acedInitGet(0, L"Extents All");
    // A keyword at a numeric prompt returns RTKWORD, and acedGetInput then hands back the keyword
    // itself.
    EXPECT_EQ(RTKWORD, acedGetReal(L"Scale or [Extents/All]: ", &real));
    ACHAR keyword[512];
    EXPECT_EQ(RTNORM, acedGetInput(keyword));
    EXPECT_STREQ(L"Extents", keyword);

    host().queueInput({L""});
    EXPECT_EQ(RTNONE, acedGetInt(L"Count: ", &value));
    EXPECT_EQ(-12, value) << "Enter leaves the result alone";
}

TEST_F(GetInputTest, PointsAndDistances) {
    ads_point pt = {0, 0, 0};
    // A two-part point gets Z 0. The third call refuses oops, then takes @1,1 as an offset from
    // base: 10+1 and 10+1 give 11,11.
    host().queueInput({L"1,2", L"1,2,3", L"oops", L"@1,1"});
    EXPECT_EQ(RTNORM, acedGetPoint(nullptr, L"Point: ", pt));
    EXPECT_DOUBLE_EQ(1, pt[X]);
    EXPECT_DOUBLE_EQ(2, pt[Y]);
    EXPECT_DOUBLE_EQ(0, pt[Z]);
    EXPECT_EQ(RTNORM, acedGetPoint(nullptr, L"Point: ", pt));
    EXPECT_DOUBLE_EQ(3, pt[Z]);
    ads_point base = {10, 10, 0};
    EXPECT_EQ(RTNORM, acedGetPoint(base, L"Next point: ", pt));
    EXPECT_DOUBLE_EQ(11, pt[X]);
    EXPECT_DOUBLE_EQ(11, pt[Y]);
    EXPECT_TRUE(transcriptHas(L"Invalid point.\n"));

    ads_real dist = 0;
    // Without a base, a typed point asks for a second point, and the distance between the two is
    // returned: from 3,4 to 0,0 it is sqrt(9+16) = 5.
    host().queueInput({L"3,4", L"0,0"});
    EXPECT_EQ(RTNORM, acedGetDist(nullptr, L"Distance: ", &dist)) << "a point asks for a second";
    EXPECT_TRUE(transcriptHas(L"Specify second point: "));
    EXPECT_DOUBLE_EQ(5.0, dist);
    ads_point origin = {0, 0, 0};
    // With a base, 6,8 gives its distance from the origin, sqrt(36+64) = 10, while a plain number
    // is taken as the distance itself.
    host().queueInput({L"6,8", L"12.5"});
    EXPECT_EQ(RTNORM, acedGetDist(origin, L"Distance: ", &dist));
    EXPECT_DOUBLE_EQ(10.0, dist);
    EXPECT_EQ(RTNORM, acedGetDist(origin, L"Distance: ", &dist));
    EXPECT_DOUBLE_EQ(12.5, dist);
}

TEST_F(GetInputTest, StringsEndAtABlankUnlessBlanksAreAllowed) {
    ACHAR result[133];
    // With 0 the answer ends at its first blank; with 1 the blanks are kept.
    host().queueInput({L"two words", L"two words", L""});
    EXPECT_EQ(RTNORM, acedGetString(0, L"Name: ", result));
    EXPECT_STREQ(L"two", result);
    EXPECT_EQ(RTNORM, acedGetString(1, L"Name: ", result));
    EXPECT_STREQ(L"two words", result);
    EXPECT_EQ(RTNORM, acedGetString(1, L"Name: ", result)) << "Enter gives an empty string";
    EXPECT_STREQ(L"", result);

    ACHAR small[4];
    host().queueInput({L"abcdef"});
    // A buffer of four holds three characters and the terminator, so abcdef becomes abc and the
    // status says the input was cut.
    EXPECT_EQ(RTINPUTTRUNCATED, acedGetString(1, L"Name: ", small, 4));
    EXPECT_STREQ(L"abc", small);
}

}  // namespace
