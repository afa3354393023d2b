// The tag reader: lookups take the first complete element and remove it, the
// value forms parse exactly their written text (blanks around numbers allowed),
// fonts, tooltips and renderer geometry fill their targets only when every
// child present parses, files are read whatever the case of their name in
// code page 1252.

#include "platform/afx/CTagManager.h"

#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests put a short tagged text into a CTagManager, take elements out of it by name and check
// both the value and the text that is left. Because a successful lookup shortens the buffer, the
// order of calls within a test matters. The static Parse and Format functions work on a given text
// without any buffer, and the Read functions are checked for combining the lookup with such a
// parse. The process state is reset before each test so that nothing carries over from an earlier
// one.
class CTagManagerTest : public ::testing::Test {
protected:
    void SetUp() override { dzt::test::resetProcessState(); }
};

TEST_F(CTagManagerTest, ExcludeTagTakesTheFirstCompleteElementAndRemovesIt)
{
    CTagManager tm(u"<A>1</A><B><A>2</A></B><A>3</A>");
    CString content;
    ASSERT_TRUE(tm.ExcludeTag(u"A", content));
    EXPECT_EQ(content.str(), u"1");
    EXPECT_EQ(tm.GetBuffer().str(), u"<B><A>2</A></B><A>3</A>");
    // The next A is the one inside B: the first occurrence in the remaining text.
    ASSERT_TRUE(tm.ExcludeTag(u"A", content));
    EXPECT_EQ(content.str(), u"2");
    ASSERT_TRUE(tm.ExcludeTag(u"B", content));
    // The element is found, but its content is empty because the lookup before it already took the
    // inner A out.
    EXPECT_EQ(content.str(), u"");
    ASSERT_TRUE(tm.ExcludeTag(u"A", content));
    EXPECT_EQ(content.str(), u"3");
    EXPECT_FALSE(tm.ExcludeTag(u"A", content));
    EXPECT_EQ(tm.GetBuffer().str(), u"");
}

TEST_F(CTagManagerTest, UnclosedOrMisspelledElementsCountAsMissing)
{
    // The rows fail for different reasons: no closing tag, a closing tag in another case, both
    // tags in another case, the closing tag first, an opening tag cut short, an empty text and an
    // empty tag name.
    struct Case {
        const char16_t* text;
        const char16_t* tag;
    } cases[] = {
        { u"<A>1", u"A" },
        { u"<A>1</a>", u"A" },
        { u"<a>1</a>", u"A" },
        { u"</A>1<A>", u"A" },
        { u"<A", u"A" },
        { u"", u"A" },
        { u"<A>1</A>", u"" },
    };
    for (const Case& c : cases) {
        CTagManager tm(c.text);
        // A value that no row contains, so an output written on failure would be noticed. The
        // buffer has to stay whole as well.
        CString content = u"kept";
        EXPECT_FALSE(tm.ExcludeTag(c.tag, content)) << CString(c.text).toUtf8();
        EXPECT_EQ(content.str(), u"kept");
        EXPECT_EQ(tm.GetBuffer().str(), std::u16string(c.text));
    }
}

TEST_F(CTagManagerTest, ValueFormsParseTheirTextsAndNothingElse)
{
    // A text is given to all four parsers and the flags say which of them may accept it. The count
    // of numbers decides: one for an integer, two for a size, three for a colour, four for a
    // rectangle. Colour parts must also lie in 0 to 255, so "256, 0, 0" suits none of them, while
    // sizes and rectangles take negative numbers.
    struct Case {
        const char16_t* text;
        bool colour, size, rect, integer;
    } cases[] = {
        { u"1, 2, 3", true, false, false, false },
        { u" 255 ,0,  7 ", true, false, false, false },
        { u"\t1,\t2,\t3", true, false, false, false },
        { u"256, 0, 0", false, false, false, false },
        { u"-1, 0, 0", false, false, false, false },
        { u"1, 2", false, true, false, false },
        { u"-4, 5", false, true, false, false },
        { u"1, 2, 3, 4", false, false, true, false },
        { u"-1, -2, 3, 4", false, false, true, false },
        { u"42", false, false, false, true },
        { u" -7 ", false, false, false, true },
        { u"2147483647", false, false, false, true },
        { u"2147483648", false, false, false, false },
        { u"", false, false, false, false },
        { u"1,, 2", false, false, false, false },
        { u"1, 2,", false, false, false, false },
        { u"0x10", false, false, false, false },
        { u"1 2", false, false, false, false },
        { u"1, 2, 3x", false, false, false, false },
        { u"--1", false, false, false, false },
        { u"1-", false, false, false, false },
        { u"1\r\n", false, false, false, false },
        { u"+1", false, false, false, false },
    };
    for (const Case& c : cases) {
        const std::u16string_view t = c.text;
        COLORREF colour = 0;
        CSize size;
        CRect rect;
        int integer = 0;
        // The parsers return a BOOL, and comparing with FALSE turns it into a bool that can be
        // matched with the flag.
        EXPECT_EQ(CTagManager::ParseColor(t, colour) != FALSE, c.colour) << CString(c.text).toUtf8();
        EXPECT_EQ(CTagManager::ParseSize(t, size) != FALSE, c.size) << CString(c.text).toUtf8();
        EXPECT_EQ(CTagManager::ParseRect(t, rect) != FALSE, c.rect) << CString(c.text).toUtf8();
        EXPECT_EQ(CTagManager::ParseInt(t, integer) != FALSE, c.integer) << CString(c.text).toUtf8();
    }
    COLORREF colour = 0;
    ASSERT_TRUE(CTagManager::ParseColor(u" 255 ,0,  7 ", colour));
    EXPECT_EQ(colour, RGB(255, 0, 7));
    // Formatting writes one comma and one blank between the numbers, whatever the spacing of the
    // text that was parsed.
    EXPECT_EQ(CTagManager::FormatColor(colour), u"255, 0, 7");
    CRect rect;
    ASSERT_TRUE(CTagManager::ParseRect(u"-1, -2, 3, 4", rect));
    EXPECT_EQ(CTagManager::FormatRect(rect), u"-1, -2, 3, 4");

    struct BoolCase {
        const char16_t* text;
        bool ok;
        BOOL value;
    } bools[] = { { u"TRUE", true, TRUE }, { u"FALSE", true, FALSE }, { u"true", false, FALSE },
        { u" TRUE", false, FALSE }, { u"1", false, FALSE }, { u"", false, FALSE } };
    for (const BoolCase& c : bools) {
        // 7 is neither TRUE nor FALSE, so the check below can tell an untouched value from one set
        // to FALSE.
        BOOL v = 7;
        EXPECT_EQ(CTagManager::ParseBool(c.text, v) != FALSE, c.ok) << CString(c.text).toUtf8();
        EXPECT_EQ(v, c.ok ? c.value : 7);
    }
}

TEST_F(CTagManagerTest, ReadersChangeTheValueOnlyWhenItParses)
{
    CTagManager tm(u"<C>1, 2</C><I>x</I><S>3, 4</S>");
    COLORREF colour = RGB(9, 9, 9);
    EXPECT_FALSE(tm.ReadColor(u"C", colour));
    EXPECT_EQ(colour, RGB(9, 9, 9));
    int i = 5;
    EXPECT_FALSE(tm.ReadInt(u"I", i));
    EXPECT_EQ(i, 5);
    CSize s;
    EXPECT_TRUE(tm.ReadSize(u"S", s));
    EXPECT_EQ(s, CSize(3, 4));
    // Each lookup removed its element, parsed or not.
    EXPECT_EQ(tm.GetBuffer().str(), u"");
}

TEST_F(CTagManagerTest, FontsReadTheirWordsAndWriteAnUnknownWeightEmpty)
{
    LOGFONT lf;
    // The elements stand in the order in which FormatFont writes them and with nothing between
    // them, because the text is later compared with its output character by character.
    const CString text = u"<FACENAME>Tahoma</FACENAME><HEIGHT>-11</HEIGHT><WIDTH>0</WIDTH>"
                         u"<WEIGHT>SEMIBOLD</WEIGHT><QUALITY>CLEARTYPE_NATURAL</QUALITY>";
    ASSERT_TRUE(CTagManager::ParseFont(text, lf));
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, 600);
    EXPECT_EQ(lf.lfQuality, 6);
    EXPECT_EQ(CTagManager::FormatFont(lf), text.str());

    // A weight of 450 has no word, so the element is written empty rather than rounded to a
    // neighbouring weight.
    lf.lfWeight = 450;
    const std::u16string written = CTagManager::FormatFont(lf);
    EXPECT_NE(written.find(u"<WEIGHT></WEIGHT>"), std::u16string::npos);
    // Read back, the empty weight keeps what the font had.
    LOGFONT back;
    // Set beforehand to a weight that differs from 450, so that the check proves the empty element
    // left it alone.
    back.lfWeight = 300;
    ASSERT_TRUE(CTagManager::ParseFont(written, back));
    EXPECT_EQ(back.lfWeight, 300);

    // A weight in lower case, an unknown quality and a fractional height are refused. So is a face
    // name of 34 characters, because lfFaceName has room for 31 and the terminator.
    struct Bad {
        const char16_t* text;
    } bad[] = { { u"<WEIGHT>bold</WEIGHT>" }, { u"<QUALITY>BEST</QUALITY>" }, { u"<HEIGHT>-1.5</HEIGHT>" },
        { u"<FACENAME>0123456789012345678901234567890123</FACENAME>" } };
    for (const Bad& b : bad) {
        LOGFONT keep;
        keep.lfHeight = 77;
        EXPECT_FALSE(CTagManager::ParseFont(b.text, keep)) << CString(b.text).toUtf8();
        EXPECT_EQ(keep.lfHeight, 77);
    }
}

TEST_F(CTagManagerTest, TooltipAndRendererElementsFillTheirDescriptions)
{
    // In T the text "yes" is not a boolean, which makes the whole tooltip fail. The first tooltip
    // leaves out the fill colour to show what happens to a field without an element.
    CTagManager tm(u"<TOOLTIP><BALLON>TRUE</BALLON><MAX_DESC_WIDTH>300</MAX_DESC_WIDTH>"
                   u"<COLOR_TEXT>1, 2, 3</COLOR_TEXT></TOOLTIP>"
                   u"<R><SIZE>10, 20</SIZE><CORNERS>1, 2, 3, 4</CORNERS><TRANSPARENT>255, 0, 255</TRANSPARENT>"
                   u"<PREMLTCHECK>FALSE</PREMLTCHECK></R>"
                   u"<T><BALLON>yes</BALLON></T>");
    CMFCToolTipInfo tip;
    ASSERT_TRUE(tm.ReadToolTipInfo(u"TOOLTIP", tip));
    EXPECT_TRUE(tip.m_bBalloonTooltip);
    EXPECT_EQ(tip.m_nMaxDescrWidth, 300);
    EXPECT_EQ(tip.m_clrText, RGB(1, 2, 3));
    // No element named a fill colour, so the field keeps its initial value and the read still
    // succeeds.
    EXPECT_EQ(tip.m_clrFill, CLR_INVALID);

    CMFCControlRendererInfo info;
    ASSERT_TRUE(tm.ReadControlRendererInfo(u"R", info));
    // The element holds just a size, which becomes a rectangle starting at the origin.
    EXPECT_EQ(info.m_rectImage, CRect(0, 0, 10, 20));
    EXPECT_EQ(info.m_rectCorners, CRect(1, 2, 3, 4));
    EXPECT_EQ(info.m_clrTransparent, RGB(255, 0, 255));
    EXPECT_FALSE(info.m_bPreMultiplyCheck);
    // With these flags the text leaves out PREMLTCHECK, although the element was present when the
    // description was read.
    EXPECT_EQ(CTagManager::FormatControlRendererInfo(info, true, false, true),
        u"<SIZE>10, 20</SIZE><CORNERS>1, 2, 3, 4</CORNERS><TRANSPARENT>255, 0, 255</TRANSPARENT>");

    // Compared with a fresh object afterwards, which shows that a failed read leaves no field half
    // filled.
    CMFCToolTipInfo untouched;
    EXPECT_FALSE(tm.ReadToolTipInfo(u"T", untouched));
    EXPECT_EQ(untouched, CMFCToolTipInfo());
}

TEST_F(CTagManagerTest, RendererAndImagesWithoutTheirBitmapStillCountAsRead)
{
    CTagManager tm(u"<R><SIZE>4, 4</SIZE></R><I><SIZE>8, 9</SIZE><TRANSPARENT>1, 1, 1</TRANSPARENT></I>");
    CMFCControlRenderer renderer;
    // The result tells whether the description was read, not whether the bitmap was found. The
    // renderer is therefore invalid but still carries the resource name it was asked for.
    EXPECT_TRUE(tm.ReadControlRenderer(u"R", renderer, u"NO_SUCH_BITMAP"));
    EXPECT_FALSE(renderer.IsValid());
    EXPECT_EQ(renderer.GetParams().m_strBmpResID.str(), u"NO_SUCH_BITMAP");
    CMFCToolBarImages images;
    EXPECT_TRUE(tm.ReadToolBarImages(u"I", images, u"NO_SUCH_BITMAP"));
    // The size and the transparent colour come from the element, so they are set even though no
    // bitmap was loaded.
    EXPECT_EQ(images.GetImageSize(), CSize(8, 9));
    EXPECT_EQ(images.GetTransparentColor(), RGB(1, 1, 1));
}

TEST_F(CTagManagerTest, LoadFromFileFindsTheNameWhateverItsCaseAndDecodes1252)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "Style.TXT", "<NAME>Gr\xFCn \x80</NAME>");
    CTagManager tm;
    // The name differs in case from the file on disk, so on a file system that distinguishes case
    // an exact lookup would not find it.
    ASSERT_TRUE(tm.LoadFromFile(CString((dir.path() / "style.txt").string().c_str())));
    CString name;
    ASSERT_TRUE(tm.ReadString(u"NAME", name));
    EXPECT_EQ(name.str(), u"Gr\u00FCn \u20AC");
    // A missing file, a directory and a null name are all reported as failure.
    EXPECT_FALSE(tm.LoadFromFile(CString((dir.path() / "missing.txt").string().c_str())));
    EXPECT_FALSE(tm.LoadFromFile(CString(dir.path().string().c_str())));
    EXPECT_FALSE(tm.LoadFromFile(nullptr));
}

} // namespace
