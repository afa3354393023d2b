/*
 * Checks how text is measured, aligned, wrapped, shortened and drawn on small canvases.
 * FixedCanvas gives character cells of a known size, so the expected numbers can be worked out by
 * hand: a test measures or draws through its dc, and row() hands a strip of pixels back as a
 * string of dark '#' and light '.' marks. The cell width is state outside the canvas. Building a
 * FixedCanvas puts it back to 0, so a test that wants another width has to set it afterwards.
 */
#include "platform/gdi/TextLayout.h"

#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct FixedCanvas : TestCanvas {
    HFONT font;
    HGDIOBJ oldFont;
    FixedCanvas(int w, int h, int height = -10)
        : TestCanvas(w, h)
    {
        // With 0 the width follows the font height, half of it rounded up: 10 gives 5 and 11 gives
        // 6. The 4 set in two of the tests is the width itself.
        dzt::gdi::setFixedMetrics(0);
        font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
        oldFont = SelectObject(dc, font);
    }
    // The old font goes back first, because a font must not be deleted while a DC has it selected.
    // This body runs before the TestCanvas base is destroyed.
    ~FixedCanvas()
    {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
};

} // namespace

// In fixed metrics a line is |height| high and every character half of it wide.
TEST(TextTest, FixedMetricsMeasure)
{
    FixedCanvas c(40, 40, -11);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 11);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 11);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, u"ab\ncd", 5, &size));
    // The line feed is measured like any other character, so five times 6 makes 30 and the height
    // stays that of one line.
    EXPECT_EQ(size.cx, 30);
    EXPECT_EQ(size.cy, 11);
    // A surrogate pair is one character.
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, u"\U0001F600", 2, &size));
    EXPECT_EQ(size.cx, 6);
    // Takes effect for a font that is already selected: three characters of 4 make 12.
    dzt::gdi::setFixedMetrics(4);
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, u"abc", 3, &size));
    EXPECT_EQ(size.cx, 12);
    TCHAR face[32];
    EXPECT_EQ(GetTextFace(c.dc, 32, face), 6);
    EXPECT_EQ(std::u16string(face), u"Tahoma");
}

TEST(TextTest, FaceTableAndRealFonts)
{
    EXPECT_EQ(dzt::gdi::faceFor(u"MS Shell Dlg"), dzt::gdi::faceFor(u"Arial"));
    // A name the table does not know falls back to the face of Tahoma.
    EXPECT_EQ(dzt::gdi::faceFor(u"No Such Face"), dzt::gdi::faceFor(u"Tahoma"));
    // Outside fixed metrics the installed fonts measure: only the shape of the answer is checked.
    TestCanvas c(4, 4);
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE one, two;
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, u"W", 1, &one));
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, u"WW", 2, &two));
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(two.cx, one.cx);
    EXPECT_GT(one.cy, 0);
}

TEST(TextTest, TextOutAlignment)
{
    struct Row {
        UINT align;
        int left; // first dark column for text drawn at x = 20
    };
    // Two characters of 5 are 10 wide, so centring starts 5 to the left of 20 and right alignment
    // 10 to the left.
    const Row rows[] = { { TA_LEFT, 20 }, { TA_CENTER, 15 }, { TA_RIGHT, 10 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.align);
        FixedCanvas c(40, 20);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextAlign(c.dc, row.align);
        TextOut(c.dc, 20, 0, u"xx", 2);
        const std::string line = c.row(7, 0, 40);
        EXPECT_EQ(static_cast<int>(line.find('#')), row.left) << line;
    }
    // Opaque mode fills the cell with the background colour.
    FixedCanvas o(20, 12);
    SetBkColor(o.dc, RGB(0, 0, 0));
    TextOut(o.dc, 0, 0, u"x", 1);
    // The block of the x is 4 wide and its cell 5, so the fifth dark pixel can only come from the
    // background.
    EXPECT_EQ(o.row(0, 0, 6), "#####.");
    // ETO_CLIPPED keeps within the rectangle.
    FixedCanvas e(20, 12);
    SetBkMode(e.dc, TRANSPARENT);
    RECT clip { 0, 0, 7, 12 };
    // The second block would cover columns 5 to 8. The rectangle ends before column 7, which
    // leaves 5 and 6.
    ExtTextOut(e.dc, 0, 0, ETO_CLIPPED, &clip, u"xx", 2, nullptr);
    EXPECT_EQ(e.row(7, 0, 12), "####.##.....");
}

// DrawText in fixed metrics: 10 pixels a line, 5 a character.
TEST(TextTest, DrawTextFlags)
{
    struct Row {
        const char16_t* text;
        UINT format;
        int width;
        int height; // answered
        int right; // of the rectangle after DT_CALCRECT
    };
    // "one two" needs 35: at width 30 each word gets its own line and "three" sets the right edge
    // to 25, at 40 two lines are enough. A long word runs over the width unless DT_EDITCONTROL
    // splits it, here into 4, 4 and 2 characters. A double & measures as one character and a
    // single & as none, so four characters give 20. With DT_SINGLELINE the CR and LF are measured
    // too. The tab moves on to the eighth character, 40, and the b ends at 45.
    const Row rows[] = {
        { u"abc", DT_SINGLELINE | DT_CALCRECT, 100, 10, 15 },
        { u"ab\r\ncd\nefg", DT_CALCRECT, 100, 30, 15 },
        { u"ab\r\ncd", DT_SINGLELINE | DT_CALCRECT, 100, 10, 30 },
        { u"one two three", DT_WORDBREAK | DT_CALCRECT, 30, 30, 25 },
        { u"one two three", DT_WORDBREAK | DT_CALCRECT, 40, 20, 35 },
        { u"abcdefghij", DT_WORDBREAK | DT_CALCRECT, 20, 10, 50 },
        { u"abcdefghij", DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT, 20, 30, 20 },
        { u"a&&b&c", DT_SINGLELINE | DT_CALCRECT, 100, 10, 20 },
        { u"a&&b&c", DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT, 100, 10, 30 },
        { u"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT, 30, 10, 30 },
        { u"a\tb", DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT, 200, 10, 45 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text, row.text + std::char_traits<char16_t>::length(row.text)));
        FixedCanvas c(10, 10);
        // The bottom starts at 0, so the height found there afterwards was written by DT_CALCRECT.
        RECT r { 0, 0, row.width, 0 };
        EXPECT_EQ(DrawText(c.dc, row.text, -1, &r, row.format), row.height);
        EXPECT_EQ(r.right, row.right);
        EXPECT_EQ(r.bottom, row.height);
    }
}

TEST(TextTest, EllipsesModifyTheString)
{
    struct Row {
        const char16_t* text;
        UINT format;
        int width;
        const char16_t* shown;
    };
    // At 4 a character, width 30 holds seven: four letters and three dots. Ten characters fill 40
    // exactly and stay whole. DT_WORD_ELLIPSIS cuts back to a whole word. The path needs 76; its
    // start, the dots and the file name are fifteen characters, exactly 60.
    const Row rows[] = {
        { u"abcdefghij", DT_END_ELLIPSIS, 30, u"abcd..." },
        { u"abcdefghij", DT_END_ELLIPSIS, 40, u"abcdefghij" },
        { u"one two three", DT_WORD_ELLIPSIS, 30, u"one..." },
        { u"one two three", DT_WORD_ELLIPSIS, 50, u"one two..." },
        { u"c:\\dir\\sub\\file.txt", DT_PATH_ELLIPSIS, 60, u"c:\\...\\file.txt" },
        { u"short", DT_END_ELLIPSIS, 100, u"short" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        FixedCanvas c(120, 12);
        dzt::gdi::setFixedMetrics(4);
        // DT_MODIFYSTRING writes the shortened text back, so the buffer must be writable with room
        // to spare. The zeros terminate the copied text.
        TCHAR buffer[64] = {};
        std::char_traits<char16_t>::copy(buffer, row.text, std::char_traits<char16_t>::length(row.text));
        RECT r { 0, 0, row.width, 10 };
        DrawTextEx(c.dc, buffer, -1, &r, row.format | DT_SINGLELINE | DT_MODIFYSTRING, nullptr);
        EXPECT_EQ(std::u16string(buffer), row.shown);
    }
}

TEST(TextTest, DrawTextPlacesAndUnderlines)
{
    FixedCanvas c(30, 30);
    SetBkMode(c.dc, TRANSPARENT);
    RECT r { 0, 0, 30, 30 };
    // (30 - 5) / 2 gives column 12 and (30 - 10) / 2 gives row 10, so row 17 below is row 7 of the
    // line.
    DrawText(c.dc, u"x", 1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The block of the character sits at x 12..15, its rows from the top of the centred line.
    EXPECT_EQ(c.row(17, 10, 20), "..####....");
    TestCanvas unused(1, 1);
    FixedCanvas p(30, 12);
    SetBkMode(p.dc, TRANSPARENT);
    RECT q { 0, 0, 30, 12 };
    DrawText(p.dc, u"&ab", 3, &q, DT_SINGLELINE);
    // The underline goes one pixel under the baseline, under the first character only.
    EXPECT_EQ(p.row(9, 0, 12), "#####.......");
    FixedCanvas h(30, 12);
    SetBkMode(h.dc, TRANSPARENT);
    DrawText(h.dc, u"&ab", 3, &q, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(h.row(9, 0, 12), "............");
}
