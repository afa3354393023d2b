// The multi-line list and combo boxes: item heights, row colours, pictures
// that follow their items, the background erase and the drop-down placement.

#include "ui/CDblComboBox.h"
#include "ui/CDblListBox.h"
#include "ui/ColorFunctions.h"

#include "platform/afx/CWnd.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/TextLayout.h"
#include "platform/win/SystemSettings.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture file of that size (a PNG written through the drawing layer).
std::string pictureFile(const dzt::test::TempDir& dir, const std::string& name, int width, int height);

// Gives each test a visible owner window for its boxes and a directory for picture files. The
// fixed metrics make text 16 pixels high per line, the number behind the expected heights.
class DblBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::gdi::setFixedMetrics(8);
        ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    // The variable owner-draw style has each item measured on its own. Without integral height the
    // list stays 200 pixels high instead of shrinking to whole items, so free space remains below
    // a few rows.
    bool createList(CDblListBox& list, DWORD extra = 0)
    {
        return list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT
                | extra,
            CRect(0, 0, 200, 200), &owner, 11);
    }
    CWnd owner;
    dzt::test::TempDir dir;
};

// Paints one flat colour, since only the size of the picture matters to the tests. Answers the
// path of the written file.
std::string pictureFile(const dzt::test::TempDir& dir, const std::string& name, int width, int height)
{
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(10, 20, 30));
    const std::string path = (dir / name).string();
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_FALSE(dzt::gdi::writePng(dc.GetSafeHdc(), path).isError());
    // The bitmap is destroyed before the DC, being declared after it, and GDI doesn't delete a
    // bitmap that is still selected.
    dc.SelectObject(before);
    return path;
}

// Answers a new image. The tests hand it to a list's m_pictures and do not delete it themselves.
Gdiplus::Image* picture(const std::string& path)
{
    return new Gdiplus::Image(dzt::fromUtf8(path).c_str());
}

TEST(DblBoxColoursTest, ShadesOfTheFaceColourAndTheSelectionColour)
{
    const std::pair<int, COLORREF> colors[] = { { COLOR_3DFACE, RGB(240, 240, 240) },
        { COLOR_WINDOW, RGB(255, 255, 255) }, { COLOR_HIGHLIGHT, RGB(0, 120, 215) } };
    // Set before the boxes are constructed, because their colour members are compared with shades
    // of these values right after construction.
    dzt::win::SystemSettings::instance().setColors(colors);
    struct Row {
        int percent;
        COLORREF expected;
    };
    // 240 + 15 * p / 100, truncated.
    const Row rows[] = { { 0, RGB(240, 240, 240) }, { 30, RGB(244, 244, 244) }, { 50, RGB(247, 247, 247) },
        { 65, RGB(249, 249, 249) }, { 85, RGB(252, 252, 252) }, { 90, RGB(253, 253, 253) }, { 100, RGB(255, 255, 255) } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.percent);
        EXPECT_EQ(dzt::ui::faceShade(row.percent), row.expected);
    }
    // The window and selection colours are blended first and the result is shaded afterwards; the
    // order is part of the expected value.
    EXPECT_EQ(dzt::ui::listSelectionColor(),
        shadeColor(30, blendColors70to30(RGB(255, 255, 255), RGB(0, 120, 215))));

    CDblListBox list;
    EXPECT_EQ(list.m_lineCount, 0);
    // These are the shades for 90, 50, 65 and 30 percent from the table above, so disabled rows
    // are darker than enabled ones.
    EXPECT_EQ(list.m_oddColor, RGB(253, 253, 253));
    EXPECT_EQ(list.m_evenColor, RGB(247, 247, 247));
    EXPECT_EQ(list.m_oddDisabledColor, RGB(249, 249, 249));
    EXPECT_EQ(list.m_evenDisabledColor, RGB(244, 244, 244));
    EXPECT_EQ(list.m_highlightColor, RGB(0, 120, 215));
    CDblComboBox combo;
    // The combo box starts with -1 where the list starts with 0. Its odd rows use the 85 percent
    // shade, not the list's 90.
    EXPECT_EQ(combo.m_lineCount, -1);
    EXPECT_EQ(combo.m_oddColor, RGB(252, 252, 252));
    EXPECT_EQ(combo.m_evenColor, RGB(247, 247, 247));
    EXPECT_EQ(combo.m_selectionColor, list.m_selectionColor);
}

TEST_F(DblBoxTest, ListItemHeightsFromTheirLinesAndPictures)
{
    CDblListBox list;
    // The pictures must be in place before the strings, as a list with variable heights measures
    // an item when it is added. SetAtGrow leaves entries 0 and 1 without a picture.
    list.m_pictures.SetAtGrow(2, picture(pictureFile(dir, "p48.png", 10, 48)));
    // A file that can't be opened gives an image of size 0, not a null entry.
    list.m_pictures.SetAtGrow(3, new Gdiplus::Image(u"/no/such/picture.png"));
    ASSERT_TRUE(createList(list));
    list.AddString(u"one\ntwo");      // 16 x 2 x 1.1 = 35.2
    list.AddString(u"one line");      // 17.6
    list.AddString(u"first\nsecond"); // 35, raised to 48 + 4 by the picture
    list.AddString(u"x");             // a picture without size counts 0 + 4
    // Heights are cut, not rounded: 35.2 gives 35 and 17.6 gives 17.
    EXPECT_EQ(list.GetItemHeight(0), 35);
    EXPECT_EQ(list.GetItemHeight(1), 17);
    // The larger of text and picture counts: 48 + 4 = 52 against 35.
    EXPECT_EQ(list.GetItemHeight(2), 52);
    EXPECT_EQ(list.GetItemHeight(3), 17);

    // A line count set counts for every item, whatever its text.
    list.m_lineCount = 3;
    // The text has one line but counts as three. The pictures end at index 3, so none affects item
    // 4.
    list.AddString(u"a");
    EXPECT_EQ(list.GetItemHeight(4), 52); // 16 x 3 x 1.1 = 52.8
}

TEST_F(DblBoxTest, DeleteStringMovesThePicturesUpAndRefusesABadIndex)
{
    CDblListBox list;
    ASSERT_TRUE(createList(list));
    std::vector<Gdiplus::Image*> pictures;
    for (int i = 0; i < 6; ++i) {
        pictures.push_back(picture(pictureFile(dir, "p" + std::to_string(i) + ".png", 4, 4 + i)));
        // A picture belongs to the item with the same index, so both are added in step.
        list.m_pictures.Add(pictures.back());
        list.AddString((u"item " + std::u16string(1, static_cast<char16_t>(u'0' + i))).c_str());
    }
    // The answer is the deleted index, not the number of items left, which is 5 here.
    EXPECT_EQ(list.DeleteString(3), 3);
    ASSERT_EQ(list.m_pictures.GetSize(), 5);
    // Entries 4 and 5 moved to 3 and 4, so each picture still stands beside its own item.
    EXPECT_EQ(list.m_pictures[3], pictures[4]);
    EXPECT_EQ(list.m_pictures[4], pictures[5]);
    EXPECT_EQ(list.GetCount(), 5);
    CString text;
    list.GetText(3, text);
    EXPECT_EQ(text, u"item 4");

    // Regression: an index past the items deleted a picture and the pictures drifted from their items.
    list.m_pictures.Add(picture(pictureFile(dir, "extra.png", 4, 4)));
    // Index 5 exists among the six pictures but not among the five items. The item count decides,
    // and nothing may be removed from either side.
    EXPECT_EQ(list.DeleteString(5), LB_ERR);
    // As an unsigned value -1 is the largest index, so it has to be refused as past the end.
    EXPECT_EQ(list.DeleteString(static_cast<UINT>(-1)), LB_ERR);
    EXPECT_EQ(list.m_pictures.GetSize(), 6);
    EXPECT_EQ(list.GetCount(), 5);

    // Items and pictures are emptied together; a picture left behind would attach itself to the
    // next item 0.
    list.ResetContent();
    EXPECT_EQ(list.m_pictures.GetSize(), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(DblBoxTest, RowsAreShadedBySelectionIndexAndState)
{
    CDblListBox list;
    ASSERT_TRUE(createList(list));
    list.AddString(u"a");
    list.AddString(u"b");
    // Item 1 is the current selection, yet the rows below draw it with and without ODS_SELECTED:
    // the colour follows the state handed to DrawItem.
    list.SetCurSel(1);
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(50, 20, 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    struct Row {
        int index;
        UINT state;
        bool enabled;
        COLORREF back;
        COLORREF frame;
    };
    // Index 0 counts as even. The frame differs from the background only for a selected row in an
    // enabled list.
    const Row rows[] = {
        { 0, 0, true, list.m_evenColor, list.m_evenColor },
        { 1, 0, true, list.m_oddColor, list.m_oddColor },
        { 1, ODS_SELECTED, true, list.m_selectionColor, list.m_highlightColor },
        { 0, 0, false, list.m_evenDisabledColor, list.m_evenDisabledColor },
        { 1, 0, false, list.m_oddDisabledColor, list.m_oddDisabledColor },
        // Selected and disabled: the selection colour without the frame.
        { 1, ODS_SELECTED, false, list.m_selectionColor, list.m_selectionColor },
    };
    for (const Row& row : rows) {
        // Gives each row a number of its own: index 1, selected and disabled is 10 + 1 + 100 =
        // 111.
        SCOPED_TRACE(row.index * 10 + (row.state ? 1 : 0) + (row.enabled ? 0 : 100));
        list.EnableWindow(row.enabled);
        DRAWITEMSTRUCT d {};
        d.CtlType = ODT_LISTBOX;
        d.itemID = static_cast<UINT>(row.index);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = row.state;
        d.hwndItem = list.m_hWnd;
        d.hDC = dc.GetSafeHdc();
        // The item covers the whole bitmap, so every row paints over what the one before left.
        d.rcItem = RECT { 0, 0, 50, 20 };
        list.DrawItem(&d);
        // This point lies right of the one-letter text and one pixel below the top edge, so it
        // shows the background. The next one lies on the left edge and shows the frame.
        EXPECT_EQ(dc.GetPixel(40, 1), row.back);
        EXPECT_EQ(dc.GetPixel(0, 10), row.frame);
    }
    dc.SelectObject(before);
}

TEST_F(DblBoxTest, TheEraseTakesTheNextRowsColourAndADisabledEmptyListGetsAnItem)
{
    CDblListBox list;
    ASSERT_TRUE(createList(list));
    CClientDC dc(&list);
    // Answers the colour of a point near the lower end of the 200 pixel high list, far below the
    // single short row that the test adds at most.
    auto erase = [&] {
        EXPECT_EQ(list.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0), TRUE);
        return dc.GetPixel(100, 190);
    };
    // The space below the items is coloured like the row that would come next: index 0, even, in
    // an empty list and index 1, odd, after one item.
    EXPECT_EQ(erase(), list.m_evenColor);
    list.AddString(u"a");
    EXPECT_EQ(erase(), list.m_oddColor);
    list.ResetContent();
    list.EnableWindow(FALSE);
    // The erase itself adds the empty item, so the count changes from 0 to 1 while the background
    // is drawn.
    EXPECT_EQ(erase(), GetSysColor(COLOR_3DFACE));
    // Kept as the system does it: the disabled empty list shows one empty item.
    ASSERT_EQ(list.GetCount(), 1);
    CString text;
    list.GetText(0, text);
    EXPECT_TRUE(text.IsEmpty());
    // A second erase finds the list no longer empty and must not add another item.
    erase();
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(DblBoxTest, ComboItemsMultiplyTheProposedHeightOrMeasureTheirText)
{
    CDblComboBox combo;
    // No window is needed here: MeasureItem is called directly and takes the proposed height from
    // the structure, 15 x 2 = 30.
    combo.m_lineCount = 2;
    MEASUREITEMSTRUCT m {};
    m.itemID = 0;
    m.itemHeight = 15;
    combo.MeasureItem(&m);
    EXPECT_EQ(m.itemHeight, 30u);
    // Decided: a line count below 1 counts as 1.
    for (int lines : { 0, -1 }) {
        combo.m_lineCount = lines;
        // Set again for each count, because MeasureItem overwrites the proposed height with its
        // result.
        m.itemHeight = 15;
        combo.MeasureItem(&m);
        EXPECT_EQ(m.itemHeight, 15u) << lines;
    }

    CDblComboBox variable;
    ASSERT_TRUE(variable.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
        CRect(0, 0, 200, 200), &owner, 12));
    variable.AddString(u"Wohnen\nSchlafen");
    variable.AddString(u"Bad");
    // Without a line count set, the height comes from the text: 16 pixels per line plus 4, so 36
    // for two lines and 20 for one.
    EXPECT_EQ(variable.GetItemHeight(0), 2 * 16 + 4);
    EXPECT_EQ(variable.GetItemHeight(1), 16 + 4);
    variable.m_lineCount = 2;
    variable.AddString(u"Flur");
    // With a line count the proposed 16 is multiplied and the extra 4 of measured items does not
    // apply: 32, although the text has one line.
    EXPECT_EQ(variable.GetItemHeight(2), 2 * 16);

    // Called without a structure, so the answer can't depend on the items compared.
    EXPECT_EQ(variable.CompareItem(nullptr), 1);
    variable.SetItemData(1, 77);
    // Finds the item by its data, selects it and answers its index. Data that no item carries
    // answers -1.
    EXPECT_EQ(variable.SelectItemData(77), 1);
    EXPECT_EQ(variable.GetCurSel(), 1);
    EXPECT_EQ(variable.SelectItemData(78), -1);
}

TEST_F(DblBoxTest, ComboRowColours)
{
    CDblComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
        CRect(0, 0, 200, 200), &owner, 12));
    combo.AddString(u"a");
    combo.AddString(u"b");
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(50, 20, 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    struct Row {
        int index;
        UINT state;
        bool enabled;
        COLORREF back;
    };
    // The closed box, marked by ODS_COMBOBOXEDIT, is white unless selected, whatever its row.
    // Unlike in the list, a disabled box shows the face colour even for a selected item. Index -1
    // is the box without a selection.
    const Row rows[] = {
        { 0, 0, true, combo.m_evenColor },
        { 1, 0, true, combo.m_oddColor },
        { 1, ODS_SELECTED, true, combo.m_selectionColor },
        { 1, ODS_SELECTED | ODS_COMBOBOXEDIT, true, combo.m_selectionColor },
        { 1, ODS_COMBOBOXEDIT, true, RGB(255, 255, 255) },
        { 1, ODS_SELECTED, false, GetSysColor(COLOR_3DFACE) },
        { -1, ODS_COMBOBOXEDIT, true, RGB(255, 255, 255) },
    };
    for (const Row& row : rows) {
        // The edit state alone adds 4096, so the disabled rows get a much larger offset to keep
        // the numbers apart.
        SCOPED_TRACE(row.index * 10 + static_cast<int>(row.state) + (row.enabled ? 0 : 100000));
        combo.EnableWindow(row.enabled);
        DRAWITEMSTRUCT d {};
        d.CtlType = ODT_COMBOBOX;
        d.itemID = static_cast<UINT>(row.index);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = row.state;
        d.hwndItem = combo.m_hWnd;
        d.hDC = dc.GetSafeHdc();
        d.rcItem = RECT { 0, 0, 50, 20 };
        combo.DrawItem(&d);
        EXPECT_EQ(dc.GetPixel(40, 1), row.back);
    }
    dc.SelectObject(before);
    // Answered with TRUE even without a DC, which tells the system that the background needs no
    // further erasing.
    EXPECT_EQ(combo.SendMessage(WM_ERASEBKGND, 0, 0), TRUE);
}

struct PlacementRow {
    const char* what;
    int screenHeight;
    int comboTop;
    int items;
    bool above;
};

TEST_F(DblBoxTest, TheDropDownGoesWhereMoreItemsFitAndStaysOnTheMonitor)
{
    // Near the bottom 520 pixels lie above the box and fewer than 80 below, so the list opens
    // upwards. In the tie 120 pixels lie above, and a box 22 high leaves 262 - 120 - 22 = 120
    // below.
    const PlacementRow rows[] = {
        { "room below", 1080, 50, 10, false },
        { "near the bottom", 600, 520, 10, true },
        { "too many either way, more above", 300, 150, 40, true },
        { "a tie stays below", 262, 120, 10, false },
    };
    for (const PlacementRow& row : rows) {
        SCOPED_TRACE(row.what);
        dzt::win::SystemSettings::instance().setScreenSize(640, row.screenHeight);
        CDblComboBox combo;
        // The owner is moved to the screen's origin, so comboTop is also the box's position on the
        // screen. The extra 100 pixels of a combo box's height belong to its drop-down part.
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
            CRect(10, row.comboTop, 210, row.comboTop + 100), &owner, 13));
        ::SetWindowPos(owner.m_hWnd, nullptr, 0, 0, 400, row.screenHeight, SWP_NOZORDER);
        for (int i = 0; i < row.items; ++i)
            combo.AddString(u"item");
        combo.ShowDropDown(TRUE);
        // The drop-down list is a window of its own, so its place has to be read apart from the
        // combo's.
        HWND list = dzt::controls::comboList(combo.m_hWnd);
        CRect box, dropped;
        combo.GetWindowRect(&box);
        ::GetWindowRect(list, &dropped);
        const int h = combo.GetItemHeight(0);
        EXPECT_EQ(dropped.Width(), box.Width());
        if (row.above)
            EXPECT_EQ(dropped.bottom, box.top);
        else
            EXPECT_EQ(dropped.top, box.bottom);
        EXPECT_GT(dropped.top, 0);
        EXPECT_LT(dropped.bottom, row.screenHeight);
        // Without the border, one pixel above and one below, the height is a multiple of the item
        // height: no item is cut off.
        EXPECT_EQ((dropped.Height() - 2) % h, 0);
        combo.ShowDropDown(FALSE);
        combo.DestroyWindow();
    }
}

TEST_F(DblBoxTest, TheButtonsOpeningIsPlacedOnceUntilTheCaptureChanges)
{
    // With the box at 520 of 600 pixels the five items belong above it, so a placed list can be
    // told by its bottom edge.
    dzt::win::SystemSettings::instance().setScreenSize(640, 600);
    CDblComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
        CRect(10, 520, 210, 620), &owner, 13));
    ::SetWindowPos(owner.m_hWnd, nullptr, 0, 0, 400, 600, SWP_NOZORDER);
    HWND list = dzt::controls::comboList(combo.m_hWnd);
    HDC listDc = ::GetDC(list);
    // Sends the message a list box sends its parent before painting. The combo box uses it as the
    // moment to place the list, so the test can trigger placement without a mouse.
    auto colour = [&] { combo.SendMessage(WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(listDc), reinterpret_cast<LPARAM>(list)); };
    // An empty list is left where it is.
    ::SetCapture(combo.m_hWnd);
    colour();
    EXPECT_FALSE(dzt::ui::comboDropPlaced());
    for (int i = 0; i < 5; ++i)
        combo.AddString(u"item");
    colour();
    // With items present and the capture held, the same message now places the list and sets the
    // mark.
    EXPECT_TRUE(dzt::ui::comboDropPlaced());
    CRect box, dropped;
    combo.GetWindowRect(&box);
    ::GetWindowRect(list, &dropped);
    EXPECT_EQ(dropped.bottom, box.top);
    // Moved away, the list is not placed again during the same capture.
    ::SetWindowPos(list, nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    colour();
    ::GetWindowRect(list, &dropped);
    // Still at the top of the screen: the mark set by the first placement kept the second message
    // from moving the list back.
    EXPECT_EQ(dropped.top, 0);
    ::ReleaseCapture();
    // Losing the capture clears the mark, so the next opening is placed anew.
    EXPECT_FALSE(dzt::ui::comboDropPlaced());
    // Without the capture the colour message places nothing.
    colour();
    EXPECT_FALSE(dzt::ui::comboDropPlaced());
    ::ReleaseDC(list, listDc);
}

} // namespace
