// The member API of MFC's CStringW.
#include <gtest/gtest.h>

#include <stdexcept>

#include "afx.h"

namespace {

// The narrow constructor decodes its bytes into the wide characters expected; a null pointer gives
// an empty string, (text, 3) takes a count, and (L'z', 3) repeats the character.
TEST(CString, ConstructsFromWideNarrowAndCounts) {
    EXPECT_STREQ(CString(L"abc"), L"abc");
    EXPECT_STREQ(CString("gr\xc3\xbc\xc3\x9f"), L"gr\u00fc\u00df");
    EXPECT_STREQ(CString(L"abcdef", 3), L"abc");
    EXPECT_STREQ(CString(L'z', 3), L"zzz");
    EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    EXPECT_EQ(CString(L"abc").GetLength(), 3);
}

TEST(CString, ConcatenatesAndCompares) {
    CString a(L"Tri");
    CString b = a + L"vane";
    b += L'!';
    b += CString(L"?");
    EXPECT_STREQ(b, L"Trivane!?");
    // A wide literal on the left still concatenates with a CString through a free operator.
    EXPECT_STREQ(L"<" + a, L"<Tri");
    EXPECT_TRUE(a == L"Tri");
    EXPECT_TRUE(L"Tri" == a);
    EXPECT_TRUE(a != CString(L"tri"));
    // Ordinal comparison: 'B' (0x42) sorts before 'a' (0x61).
    EXPECT_TRUE(CString(L"B") < CString(L"a"));  // ordinal, like wcscmp
    EXPECT_EQ(a.CompareNoCase(L"TRI"), 0);
    EXPECT_LT(a.Compare(L"Trz"), 0);
    // "Tri" against "Tr" is positive because the extra character follows an equal prefix.
    EXPECT_GT(a.Compare(L"Tr"), 0);
}

// Bounds are clamped instead of failing: a negative count gives "", and a count past the end stops
// at the end, so Mid(5, 10) is "f".
TEST(CString, ExtractsWithClampedBounds) {
    const CString s(L"abcdef");
    EXPECT_STREQ(s.Left(2), L"ab");
    EXPECT_STREQ(s.Left(99), L"abcdef");
    EXPECT_STREQ(s.Left(-1), L"");
    EXPECT_STREQ(s.Right(2), L"ef");
    EXPECT_STREQ(s.Right(99), L"abcdef");
    EXPECT_STREQ(s.Mid(4), L"ef");
    EXPECT_STREQ(s.Mid(1, 2), L"bc");
    EXPECT_STREQ(s.Mid(5, 10), L"f");
    EXPECT_STREQ(s.Mid(10), L"");
}

TEST(CString, FindsAndReplaces) {
    CString s(L"a.b.c");
    EXPECT_EQ(s.Find(L'.'), 1);
    EXPECT_EQ(s.Find(L'.', 2), 3);
    EXPECT_EQ(s.Find(L"b.c"), 2);
    EXPECT_EQ(s.Find(L'x'), -1);
    EXPECT_EQ(s.Find(L'.', 99), -1);
    EXPECT_EQ(s.ReverseFind(L'.'), 3);
    // Replace returns how many matches it changed; an empty search string matches nothing and
    // returns 0.
    EXPECT_EQ(s.Replace(L".", L"::"), 2);
    EXPECT_STREQ(s, L"a::b::c");
    EXPECT_EQ(s.Replace(L':', L'-'), 4);
    EXPECT_STREQ(s, L"a--b--c");
    EXPECT_EQ(s.Replace(L"", L"x"), 0);
}

TEST(CString, ChangesCaseAndTrims) {
    CString s(L"  MiXeD \t\n");
    s.Trim();
    EXPECT_STREQ(s, L"MiXeD");
    // Each case change is done on a copy, so s stays "MiXeD" for the next line.
    EXPECT_STREQ(CString(s).MakeUpper(), L"MIXED");
    EXPECT_STREQ(CString(s).MakeLower(), L"mixed");
    CString t(L"xxhixx");
    // TrimLeft takes one character and TrimRight a string of characters; each trims from its own
    // end only.
    EXPECT_STREQ(CString(t).TrimLeft(L'x'), L"hixx");
    EXPECT_STREQ(CString(t).TrimRight(L"x"), L"xxhi");
}

TEST(CString, CharacterAccessChecksTheIndex) {
    CString s(L"abc");
    EXPECT_EQ(s[1], L'b');
    s.SetAt(1, L'X');
    EXPECT_EQ(s.GetAt(1), L'X');
    // Index 3 is the terminator position and -1 is below the start; both throw std::out_of_range.
    EXPECT_THROW(s.GetAt(3), std::out_of_range);
    EXPECT_THROW(s.SetAt(-1, L'a'), std::out_of_range);
}

TEST(CString, GetBufferAndReleaseBuffer) {
    CString s;
    wchar_t* p = s.GetBuffer(10);
    wcscpy(p, L"hello");
    // With no argument ReleaseBuffer takes the length from the terminator the caller wrote (5 for
    // "hello").
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_STREQ(s, L"hello");
    s.GetBuffer(10);
    // An explicit length wins over the buffer's contents: 2 cuts "hello" to "he".
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, L"he");
}

TEST(CString, TokenizeWalksTheFields) {
    const CString s(L";a;;bc;");
    int pos = 0;
    // Leading and repeated delimiters are skipped, so ";a;;bc;" gives "a" then "bc".
    EXPECT_STREQ(s.Tokenize(L";", pos), L"a");
    EXPECT_STREQ(s.Tokenize(L";", pos), L"bc");
    // Past the last field Tokenize returns "" and sets pos to -1, which ends a caller's loop.
    EXPECT_STREQ(s.Tokenize(L";", pos), L"");
    EXPECT_EQ(pos, -1);
}

TEST(CStringArray, AddInsertRemove) {
    CStringArray a;
    // Add returns the new element's index.
    EXPECT_EQ(a.Add(L"b"), 0);
    EXPECT_EQ(a.Add(CString(L"d")), 1);
    a.InsertAt(0, L"a");
    a.InsertAt(2, L"c");
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_STREQ(a[0], L"a");
    EXPECT_STREQ(a.GetAt(2), L"c");
    a.SetAt(3, L"D");
    EXPECT_STREQ(a[3], L"D");
    // RemoveAt(1, 2) drops "b" and "c", leaving "a" and "D".
    a.RemoveAt(1, 2);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_STREQ(a[1], L"D");
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(CStringArray, OutOfRangeThrowsInsteadOfCorrupting) {
    CStringArray a;
    a.Add(L"x");
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    EXPECT_THROW(a.SetAt(-1, L"y"), std::out_of_range);
    // Removing two elements from a one-element array throws, and the size stays 1.
    EXPECT_THROW(a.RemoveAt(0, 2), std::out_of_range);
    EXPECT_EQ(a.GetSize(), 1);
}

}  // namespace
