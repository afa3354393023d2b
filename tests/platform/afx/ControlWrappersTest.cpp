// The control wrappers: each made through its own Create over its system
// class, its members reaching the control's messages, and the owner-draw
// virtuals of list boxes, combo boxes, buttons and statics reached by the
// reflection of the parent's owner-draw messages.

#include "platform/afx/CButton.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CEdit.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/CProgressCtrl.h"
#include "platform/afx/CScrollBar.h"
#include "platform/afx/CSliderCtrl.h"
#include "platform/afx/CStatic.h"
#include "platform/afx/CTabCtrl.h"
#include "platform/afx/CToolTipCtrl.h"

#include "platform/core/Utf.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds control wrappers under a real parent window and reads their state back, partly through
// the wrappers and partly through plain Win32 calls. SetUp makes a new popup parent for each test,
// and the controls are locals of the test body, so they are destroyed before the parent, which is
// a member of the fixture. The last test brings its own parent, because it needs one that handles
// draw messages. There the overrides for drawing and deleting append to one shared log, and the
// checks search that log after painting has been forced.
class ControlWrappersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a parent that has no window.
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    // Takes edges, not sizes: rect(100, 20, 300, 120) is 200 wide and 100 high.
    static RECT rect(int l, int t, int r, int b) { return RECT { l, t, r, b }; }
    std::u16string classOf(const CWnd& w)
    {
        // Zeroed first, so a failed GetClassName gives an empty string, which matches no expected
        // name. The longest names compared have 17 characters, well within 64 with the terminator.
        char16_t name[64] = {};
        GetClassName(w.m_hWnd, name, 64);
        return name;
    }
    CWnd parent;
};

TEST_F(ControlWrappersTest, EachWrapperIsMadeOverItsSystemClass)
{
    CStatic label;
    CButton button;
    CEdit edit;
    CListBox list;
    CComboBox combo;
    CProgressCtrl progress;
    CTabCtrl tabs;
    CSliderCtrl slider;
    CScrollBar bar;
    CToolTipCtrl tip;
    // None of the styles passed here names WS_CHILD. That the tab control later reports the parent
    // through GetParent therefore depends on Create adding it. The last argument is the control
    // ID, checked below for the button.
    ASSERT_TRUE(label.Create(u"Name", WS_VISIBLE, rect(0, 0, 80, 20), &parent, 1));
    ASSERT_TRUE(button.Create(u"OK", WS_VISIBLE | BS_PUSHBUTTON, rect(0, 20, 80, 40), &parent, 2));
    ASSERT_TRUE(edit.Create(WS_VISIBLE, rect(0, 40, 80, 60), &parent, 3));
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOINTEGRALHEIGHT, rect(0, 60, 80, 120), &parent, 4));
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, rect(0, 120, 80, 200), &parent, 5));
    ASSERT_TRUE(progress.Create(WS_VISIBLE, rect(100, 0, 200, 20), &parent, 6));
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, rect(100, 20, 300, 120), &parent, 7));
    ASSERT_TRUE(slider.Create(WS_VISIBLE, rect(100, 120, 300, 150), &parent, 8));
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_HORZ, rect(100, 150, 300, 167), &parent, 9));
    // The tool tip takes neither a rectangle nor an ID. It is a popup and not a child, so its tie
    // to the parent is checked through GW_OWNER instead of GetParent.
    ASSERT_TRUE(tip.Create(&parent));

    // Pairs the wrapper's address with its class name, so the loop can check the window class and
    // the object identity together.
    const std::vector<std::pair<CWnd*, std::u16string>> expected
        = { { &label, u"Static" }, { &button, u"Button" }, { &edit, u"Edit" }, { &list, u"ListBox" },
              { &combo, u"ComboBox" }, { &progress, u"msctls_progress32" }, { &tabs, u"SysTabControl32" },
              { &slider, u"msctls_trackbar32" }, { &bar, u"ScrollBar" }, { &tip, u"tooltips_class32" } };
    for (const auto& [wnd, name] : expected) {
        EXPECT_EQ(classOf(*wnd), name);
        // FromHandlePermanent consults only the permanent map and makes no temporary object.
        // Getting the same address back shows that Create attached this very wrapper to the
        // handle.
        EXPECT_EQ(CWnd::FromHandlePermanent(wnd->m_hWnd), wnd) << dzt::toUtf8(name);
    }
    EXPECT_EQ(button.GetDlgCtrlID(), 2);
    EXPECT_EQ(GetParent(tabs.m_hWnd), parent.m_hWnd);
    EXPECT_EQ(GetWindow(tip.m_hWnd, GW_OWNER), parent.m_hWnd);
}

TEST_F(ControlWrappersTest, ButtonAndEditMembersReachTheirControls)
{
    CButton check;
    ASSERT_TRUE(check.Create(u"Mit", WS_VISIBLE | BS_AUTOCHECKBOX, rect(0, 0, 80, 20), &parent, 1));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    // The style also holds bits other than the button type, so it is masked before the comparison.
    // The cast avoids comparing signed with unsigned.
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_AUTOCHECKBOX));
    check.SetState(TRUE);
    // GetState reports the check mark along with the pushed bit, and the box is checked at this
    // point, so the bit is tested with a mask and not by equality.
    EXPECT_TRUE(check.GetState() & BST_PUSHED);
    check.SetState(FALSE);
    // An automatic check box flips its own mark on a click. It was checked above, so one click
    // must leave it unchecked.
    check.Click();
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE, rect(0, 20, 200, 100), &parent, 2));
    edit.SetWindowText(u"eins\r\nzwei");
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.LineIndex(1), 6);
    EXPECT_EQ(edit.LineLength(6), 4);
    EXPECT_EQ(edit.LineFromChar(7), 1);
    char16_t line[8] = {};
    EXPECT_EQ(edit.GetLine(1, line, 8), 4);
    // Built from the returned count, because the copied line is not guaranteed to end in a
    // terminator.
    EXPECT_EQ(std::u16string(line, 4), u"zwei");
    // A buffer shorter than the line takes what fits.
    EXPECT_EQ(edit.GetLine(0, line, 2), 2);
    EXPECT_EQ(std::u16string(line, 2), u"ei");
    edit.SetSel(0, 4);
    // Start values that no selection of this text can have, so the call must write both.
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    // The form without arguments packs the start into the low word and the end into the high word:
    // 0 and 4 give 0x40000.
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(0, 4)));
    // Replaces just the selected positions 0 to 3, so the line break and the second line must
    // survive.
    edit.ReplaceSel(u"drei");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(u"drei\r\nzwei"));
    edit.SetModify(TRUE);
    EXPECT_TRUE(edit.GetModify());
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());
    edit.SetLimitText(12);
    EXPECT_EQ(edit.GetLimitText(), 12u);
    EXPECT_TRUE(edit.SetReadOnly(TRUE));
    // Read from the window style, which shows that the control itself changed and not merely the
    // wrapper.
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
}

// The font of a control goes in as the caller's object and comes back as the
// permanent object of its handle; a control on the system font answers none.
TEST_F(ControlWrappersTest, FontsGoInAndComeBackAsObjects)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, rect(0, 0, 80, 20), &parent, 1));
    // A control that was never given a font answers WM_GETFONT with null, and so there is no
    // object to return.
    EXPECT_EQ(edit.GetFont(), nullptr);
    CFont font;
    LOGFONT lf {};
    // A negative height asks for the character height, without the internal leading that a
    // positive cell height includes.
    lf.lfHeight = -11;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    edit.SetFont(&font);
    EXPECT_EQ(edit.GetFont(), &font);
    // Puts the edit back on the system font while the CFont still exists. The font is declared
    // after the edit and is therefore destroyed first.
    edit.SetFont(nullptr);
    EXPECT_EQ(edit.GetFont(), nullptr);
}

TEST_F(ControlWrappersTest, ListAndComboItemsWithTheirData)
{
    CListBox list;
    // Without LBS_SORT the items keep the order of insertion. After "Dach" goes in at 0, the list
    // reads Dach, Wand, Fenster, and the indexes below count on that.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, rect(0, 0, 100, 100), &parent, 1));
    EXPECT_EQ(list.AddString(u"Wand"), 0);
    EXPECT_EQ(list.AddString(u"Fenster"), 1);
    EXPECT_EQ(list.InsertString(0, u"Dach"), 0);
    EXPECT_EQ(list.GetCount(), 3);
    // Only LB_ERR means failure here, so the check excludes that one value.
    EXPECT_NE(list.SetItemData(2, 42), LB_ERR);
    EXPECT_EQ(list.GetItemData(2), 42u);
    int value = 5;
    list.SetItemDataPtr(1, &value);
    EXPECT_EQ(list.GetItemDataPtr(1), &value);
    CString item;
    list.GetText(1, item);
    EXPECT_EQ(item, CString(u"Wand"));
    // There is no item 9. The string still holds "Wand" from the call before, so finding it empty
    // shows that a failed GetText clears its argument.
    list.GetText(9, item);
    EXPECT_TRUE(item.IsEmpty());
    EXPECT_EQ(list.GetTextLen(2), 7);
    // Starting after -1 searches from the top. The comparison ignores case, but it needs the whole
    // text, while FindString is content with a beginning.
    EXPECT_EQ(list.FindStringExact(-1, u"fenster"), 2);
    EXPECT_EQ(list.FindString(-1, u"Wa"), 1);
    // The two searches above only look; the selection moves first with SelectString.
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(list.SelectString(-1, u"Fen"), 2);
    EXPECT_EQ(list.GetCurSel(), 2);
    // Returns the number of items left, not the index removed.
    EXPECT_EQ(list.DeleteString(0), 2);
    RECT r {};
    EXPECT_NE(list.GetItemRect(0, &r), LB_ERR);
    // Starts as TRUE, so the FALSE expected below must have been written by the call. The point
    // lies one pixel inside item 0.
    BOOL outside = TRUE;
    EXPECT_EQ(list.ItemFromPoint(POINT { r.left + 1, r.top + 1 }, outside), 0u);
    EXPECT_FALSE(outside);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);

    CComboBox combo;
    // For a drop-down combo the rectangle's height covers the opened list too, not just the closed
    // field.
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, rect(0, 100, 100, 200), &parent, 2));
    combo.AddString(u"rot");
    combo.AddString(u"gelb");
    EXPECT_EQ(combo.GetCount(), 2);
    combo.SetItemData(1, 7);
    EXPECT_EQ(combo.GetItemData(1), 7u);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    combo.GetLBText(0, item);
    EXPECT_EQ(item, CString(u"rot"));
    EXPECT_EQ(combo.GetLBTextLen(1), 4);
    // As in the list box, the exact search ignores case, so "GELB" finds "gelb".
    EXPECT_EQ(combo.FindStringExact(-1, u"GELB"), 1);
    EXPECT_EQ(combo.SelectString(-1, u"r"), 0);
    combo.ShowDropDown(TRUE);
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(combo.DeleteString(0), 1);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ControlWrappersTest, RangesAndPositionsOfProgressSliderScrollBarAndTabs)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, rect(0, 0, 100, 20), &parent, 1));
    // The range includes 0, where the position starts, so the first SetPos below can report 0 as
    // the old position.
    progress.SetRange32(-5, 500);
    int lo = 0, hi = 0;
    progress.GetRange(lo, hi);
    EXPECT_EQ(lo, -5);
    EXPECT_EQ(hi, 500);
    // SetPos, OffsetPos and StepIt all return the position before the move. It runs 0, 100, 120,
    // 150, so StepIt answers 120 and only GetPos shows 150.
    EXPECT_EQ(progress.SetPos(100), 0);
    EXPECT_EQ(progress.OffsetPos(20), 100);
    progress.SetStep(30);
    EXPECT_EQ(progress.StepIt(), 120);
    EXPECT_EQ(progress.GetPos(), 150);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, rect(0, 20, 200, 50), &parent, 2));
    // Ends beyond 16 bits survive.
    slider.SetRange(-70000, 70000);
    slider.GetRange(lo, hi);
    EXPECT_EQ(lo, -70000);
    EXPECT_EQ(hi, 70000);
    slider.SetPos(123);
    EXPECT_EQ(slider.GetPos(), 123);
    slider.SetPageSize(9);
    // Returns the page size it replaces, which is why 9 was set just before.
    EXPECT_EQ(slider.SetPageSize(4), 9);
    EXPECT_EQ(slider.GetPageSize(), 4);
    slider.SetLineSize(2);
    EXPECT_EQ(slider.GetLineSize(), 2);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_HORZ, rect(0, 50, 200, 67), &parent, 3));
    bar.SetScrollRange(0, 99);
    int minPos = -1, maxPos = -1;
    bar.GetScrollRange(&minPos, &maxPos);
    EXPECT_EQ(minPos, 0);
    EXPECT_EQ(maxPos, 99);
    EXPECT_EQ(bar.SetScrollPos(40), 0);
    EXPECT_EQ(bar.GetScrollPos(), 40);
    SCROLLINFO info;
    // With SIF_PAGE alone the call changes just the page, so the range 0 to 99 and the position 40
    // stay as set above.
    info.fMask = SIF_PAGE;
    info.nPage = 10;
    EXPECT_TRUE(bar.SetScrollInfo(&info));
    // The last position at which the page still fits: 99 - (10 - 1) = 90. The position 40 lies
    // below it and is not pulled back.
    EXPECT_EQ(bar.GetScrollLimit(), 90);
    SCROLLINFO back;
    ASSERT_TRUE(bar.GetScrollInfo(&back));
    EXPECT_EQ(back.nPage, 10u);
    EXPECT_EQ(back.nPos, 40);
    bar.ShowScrollBar(FALSE);
    EXPECT_FALSE(IsWindowVisible(bar.m_hWnd));

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, rect(0, 70, 300, 200), &parent, 4));
    EXPECT_EQ(tabs.InsertItem(0, u"Allgemein"), 0);
    // The third argument is the image index. It is stored with the tab and read back below, though
    // no image list is set here.
    EXPECT_EQ(tabs.InsertItem(1, u"Bauteile", 3), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    char16_t name[32] = {};
    TCITEM item;
    // The mask picks the fields to fill in. For the text the caller supplies the buffer and its
    // capacity in characters.
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = name;
    item.cchTextMax = 32;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(std::u16string(name), u"Bauteile");
    EXPECT_EQ(item.iImage, 3);
    tabs.SetCurSel(1);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    RECT tab {};
    ASSERT_TRUE(tabs.GetItemRect(0, &tab));
    TCHITTESTINFO hit;
    // Two pixels inside the first tab's rectangle, so the hit test must answer index 0.
    hit.pt = POINT { tab.left + 2, tab.top + 2 };
    EXPECT_EQ(tabs.HitTest(&hit), 0);
    RECT area = rect(0, 0, 300, 130);
    // FALSE turns a window rectangle into the display area below the tabs. The shift depends on
    // the height of the tabs, so the check asks only that the top, 0 before, has moved down.
    tabs.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, 0);
    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(tabs.GetItemCount(), 0);
}

TEST_F(ControlWrappersTest, ToolTipToolsByWindowAndById)
{
    CButton button;
    ASSERT_TRUE(button.Create(u"B", WS_VISIBLE, rect(0, 0, 50, 20), &parent, 1));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
    // This tool is the button's whole window, while the next is known by the pair of parent window
    // and ID 5. Later calls must name a tool in the same way as it was added.
    EXPECT_TRUE(tip.AddTool(&button, u"Knopf"));
    EXPECT_TRUE(tip.AddTool(&parent, u"Fläche", nullptr, 5));
    EXPECT_EQ(tip.GetToolCount(), 2);
    CString text;
    tip.GetText(text, &button);
    EXPECT_EQ(text, CString(u"Knopf"));
    tip.UpdateTipText(u"Neu", &parent, 5);
    tip.GetText(text, &parent, 5);
    EXPECT_EQ(text, CString(u"Neu"));
    // A long text comes back whole.
    const std::u16string longText(700, u'x');
    tip.UpdateTipText(longText.c_str(), &button);
    tip.GetText(text, &button);
    EXPECT_EQ(text.GetLength(), 700);
    tip.DelTool(&button);
    EXPECT_EQ(tip.GetToolCount(), 1);
    // A tool needs a window to belong to, so a null one is refused.
    EXPECT_FALSE(tip.AddTool(nullptr, u"x"));
}

// The shared log of the owner-draw classes below. An entry names the control, the event and a
// number, which is an index, an item's data or a control ID depending on the method. It outlives a
// single test, so a test must clear it first.
std::vector<std::string> g_seen;

class CTestOwnerList : public CListBox {
public:
    // Logs the index and not the data: "list draw 0" is the first row after sorting, whatever
    // value it holds.
    void DrawItem(LPDRAWITEMSTRUCT d) override { g_seen.push_back("list draw " + std::to_string(d->itemID)); }
    void MeasureItem(LPMEASUREITEMSTRUCT m) override
    {
        g_seen.push_back("list measure " + std::to_string(m->itemData));
        // Ties the height to the item, so a mix-up between items shows: data 10 gives 20 and data
        // 30 gives 40.
        m->itemHeight = 10 + static_cast<UINT>(m->itemData);
    }
    int CompareItem(LPCOMPAREITEMSTRUCT c) override
    {
        // A negative result puts the first item ahead: 10 - 30 = -20 places 10 before 30. The
        // values must be small enough for int and for the subtraction.
        return static_cast<int>(c->itemData1) - static_cast<int>(c->itemData2);
    }
    void DeleteItem(LPDELETEITEMSTRUCT d) override { g_seen.push_back("list delete " + std::to_string(d->itemData)); }
};

class CTestOwnerCombo : public CComboBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT d) override { g_seen.push_back("combo draw " + std::to_string(d->itemData)); }
    // With CBS_OWNERDRAWFIXED the rows share one height, so the answer does not depend on the
    // item.
    void MeasureItem(LPMEASUREITEMSTRUCT m) override { m->itemHeight = 18; }
    void DeleteItem(LPDELETEITEMSTRUCT d) override { g_seen.push_back("combo delete " + std::to_string(d->itemData)); }
};

class CTestOwnerButton : public CButton {
public:
    // A button has no items, so the control ID is what identifies the entry.
    void DrawItem(LPDRAWITEMSTRUCT d) override { g_seen.push_back("button draw " + std::to_string(d->CtlID)); }
};

class CTestOwnerStatic : public CStatic {
public:
    void DrawItem(LPDRAWITEMSTRUCT d) override { g_seen.push_back("static draw " + std::to_string(d->CtlID)); }
};

// The parent's own handler would see what the controls' objects do not take.
class CTestParent : public CWnd {
protected:
    // Does not pass the message on to CWnd. The test can therefore hold only if reflection to the
    // controls comes before this handler is looked up.
    void OnDrawItem(int id, LPDRAWITEMSTRUCT) { g_seen.push_back("parent draw " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

// Without this entry OnDrawItem would never be called, as it is found through the map and not as a
// virtual.
BEGIN_MESSAGE_MAP(CTestParent, CWnd)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST_F(ControlWrappersTest, OwnerDrawVirtualsAreReachedByReflection)
{
    g_seen.clear();
    // Declared before the controls, so it is destroyed after them.
    CTestParent owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    CTestOwnerList list;
    // Sorted without strings: the items' order comes from CompareItem, their heights from MeasureItem.
    ASSERT_TRUE(list.Create(
        WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOINTEGRALHEIGHT, rect(0, 0, 100, 100), &owner, 11));
    // Without LBS_HASSTRINGS the argument is not read as text but stored as the item's data, so a
    // plain number can go in as the pointer. Added as 30, 10, 20, the items must end up as 10, 20,
    // 30.
    list.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(30)));
    list.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(10)));
    list.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(20)));
    EXPECT_EQ(list.GetItemData(0), 10u);
    EXPECT_EQ(list.GetItemData(2), 30u);
    EXPECT_EQ(list.GetItemHeight(0), 20);
    EXPECT_EQ(list.GetItemHeight(2), 40);
    // Paints at once instead of waiting for the message loop. It must come before the deletion,
    // which leaves no index 2. The rows of 20, 30 and 40 add up to 90 and fit the height of 100,
    // so the last one is drawn too.
    UpdateWindow(list.m_hWnd);
    list.DeleteString(1);

    CTestOwnerCombo combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, rect(0, 100, 100, 200), &owner, 12));
    combo.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(7)));
    // A closed combo draws only its selected item, so without a selection there would be no item 7
    // to draw.
    combo.SetCurSel(0);
    UpdateWindow(combo.m_hWnd);
    combo.ResetContent();

    CTestOwnerButton button;
    ASSERT_TRUE(button.Create(u"", WS_VISIBLE | BS_OWNERDRAW, rect(100, 0, 150, 20), &owner, 13));
    UpdateWindow(button.m_hWnd);
    CTestOwnerStatic label;
    ASSERT_TRUE(label.Create(u"", WS_VISIBLE | SS_OWNERDRAW, rect(100, 30, 150, 50), &owner, 14));
    UpdateWindow(label.m_hWnd);
    // A plain owner-drawn button without an object of ours stays the parent's.
    HWND plain = CreateWindowEx(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 200, 0, 50, 20, owner.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(15)), nullptr, nullptr);
    UpdateWindow(plain);

    // Searches the whole log, so neither the order of the entries nor repeated painting matters.
    auto has = [&](const std::string& s) { return std::find(g_seen.begin(), g_seen.end(), s) != g_seen.end(); };
    EXPECT_TRUE(has("list measure 30"));
    EXPECT_TRUE(has("list measure 10"));
    EXPECT_TRUE(has("list draw 0"));
    EXPECT_TRUE(has("list draw 2"));
    EXPECT_TRUE(has("list delete 20"));
    EXPECT_TRUE(has("combo draw 7"));
    EXPECT_TRUE(has("combo delete 7"));
    EXPECT_TRUE(has("button draw 13"));
    EXPECT_TRUE(has("static draw 14"));
    EXPECT_TRUE(has("parent draw 15"));
    // The entry for 15 has shown that the parent's handler works, so its silence about these four
    // means that their messages were reflected.
    for (int id : { 11, 12, 13, 14 })
        EXPECT_FALSE(has("parent draw " + std::to_string(id))) << id;
}

} // namespace
