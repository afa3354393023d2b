/*
 * Pins down how CString slices, searches, edits, compares and converts text. Most tests build a
 * short literal and check return values as well as contents, and the editing test runs its calls
 * on one string, so each expectation there depends on the calls before it.
 */
#include "platform/core/CString.h"

#include <gtest/gtest.h>

// Indices and lengths count UTF-16 units; out-of-range arguments clamp as MFC does.
TEST(CStringTest, MidLeftRightClamp)
{
    CString s(u"Heizlast");
    EXPECT_EQ(s.Mid(5), u"ast");
    // A negative start becomes 0 without shortening the count, so two units still come back.
    EXPECT_EQ(s.Mid(-3, 2), u"He");
    EXPECT_EQ(s.Mid(20), u"");
    EXPECT_EQ(s.Left(50), u"Heizlast");
    EXPECT_EQ(s.Right(-1), u"");
    EXPECT_EQ(s.Right(4), u"last");
    EXPECT_EQ(s.GetAt(99), u'\0');
}

TEST(CStringTest, SurrogatePairCountsTwoUnits)
{
    CString s(u"a\U0001F600b");
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(CString(s.toUtf8().c_str()), s);
}

TEST(CStringTest, FindReplaceRemoveInsertDelete)
{
    CString s(u"a:b:c");
    EXPECT_EQ(s.Find(u':'), 1);
    EXPECT_EQ(s.Find(u':', 2), 3);
    EXPECT_EQ(s.Find(u"b:"), 2);
    EXPECT_EQ(s.Find(u"x"), -1);
    EXPECT_EQ(s.ReverseFind(u':'), 3);
    // The answer is the first place in the string that holds any listed unit: b at 2 wins over c
    // at 4, although c is listed first.
    EXPECT_EQ(s.FindOneOf(u"cb"), 2);
    EXPECT_EQ(s.Replace(u":", u"::"), 2);
    EXPECT_EQ(s, u"a::b::c");
    EXPECT_EQ(s.Remove(u':'), 4);
    // The position 99 clamps to the end, and the result is the new length.
    EXPECT_EQ(s.Insert(99, u'!'), 4);
    EXPECT_EQ(s, u"abc!");
    EXPECT_EQ(s.Delete(1, 99), 1);
    EXPECT_EQ(s, u"a");
}

TEST(CStringTest, CaseFoldingCoversUmlauts)
{
    CString s(u"Außenwand Ä");
    s.MakeUpper();
    EXPECT_EQ(s, u"AUßENWAND Ä"); // ß has no one-unit upper case
    EXPECT_EQ(CString(u"äöü").CompareNoCase(u"ÄÖÜ"), 0);
    EXPECT_LT(CString(u"a").Compare(u"b"), 0);
    EXPECT_GT(CString(u"b").CompareNoCase(u"A"), 0);
}

// Regression: case-insensitive order folds to lower case, so the characters
// between 'Z' and 'a' sort below letters.
TEST(CStringTest, CompareNoCaseFoldsToLowerCase)
{
    EXPECT_LT(CString(u"_").CompareNoCase(u"a"), 0);
    EXPECT_LT(CString(u"_").CompareNoCase(u"A"), 0);
    EXPECT_LT(CString(u"[").CompareNoCase(u"Z"), 0);
}

TEST(CStringTest, TrimAndTokenize)
{
    CString s(u" \t x y \r\n");
    EXPECT_EQ(s.Trim(), u"x y");
    CString list(u";;a;b;;c");
    int pos = 0;
    std::vector<CString> tokens;
    // Empty tokens are skipped, and pos turns negative once no token is left, not together with
    // the last one; otherwise "c" would be lost.
    for (CString t = list.Tokenize(u";", pos); pos >= 0; t = list.Tokenize(u";", pos))
        tokens.push_back(t);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[2], u"c");
}

TEST(CStringTest, BufferRoundTrip)
{
    CString s;
    char16_t* p = s.GetBuffer(10);
    p[0] = u'o';
    p[1] = u'k';
    // ReleaseBuffer without a length measures up to the terminator, so this zero has to be written
    // first.
    p[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"ok");
    EXPECT_EQ(s.GetLength(), 2);
}

TEST(CStringTest, NarrowAndWideConvertThroughUtf8)
{
    CStringA a("Wärme");
    CString w(a);
    EXPECT_EQ(w, u"Wärme");
    EXPECT_EQ(CStringA(w), a);
}
