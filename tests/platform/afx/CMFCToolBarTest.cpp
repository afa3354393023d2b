// Toolbars: buttons inserted and found by command, hidden buttons out of the
// layout, state words through hover, press and release, clicks routed through
// the frame with their CCmdUI state, and which manager operation each bar and
// button reaches in each state.

#include "platform/afx/CMFCToolBar.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCStatusBar.h"
#include "platform/controls/ToolTipControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/sys/Clock.h"
#include "platform/testing/UserInput.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Filled by the frame's command handler; each fixture run starts with it empty.
std::vector<UINT> g_commands;

// Gives the three ids different fates: 40001 has only a command handler, 40002 is also checked by
// its update handler, and 40003 has no command handler and is disabled by its update handler.
class CToolFrame : public CFrameWndEx {
public:
    ~CToolFrame() override;
    // The range entry passes the id along, so one method can record which of the two commands
    // arrived.
    void OnCommandRange(UINT id) { g_commands.push_back(id); }
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateGrey(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
CToolFrame::~CToolFrame() = default;
BEGIN_MESSAGE_MAP(CToolFrame, CFrameWndEx)
ON_COMMAND_RANGE(40001, 40002, OnCommandRange)
ON_UPDATE_COMMAND_UI(40002, OnUpdateChecked)
ON_UPDATE_COMMAND_UI(40003, OnUpdateGrey)
END_MESSAGE_MAP()

struct ToolBar : ::testing::Test {
    // The frame comes before the bar, so the bar is destroyed first, while its parent still
    // exists.
    CToolFrame frame;
    CMFCToolBar bar;
    void SetUp() override
    {
        g_commands.clear();
        ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
        ASSERT_TRUE(bar.Create(&frame));
        // The offset from 40001 serves as image index and as expected position, so 40003 has image
        // 2 and must land at index 2.
        for (UINT id : { 40001u, 40002u, 40003u })
            ASSERT_EQ(bar.InsertButton(CMFCToolBarButton(id, static_cast<int>(id - 40001))),
                static_cast<int>(id - 40001));
        ASSERT_TRUE(frame.DockPane(&bar));
    }
    // Read from the current layout on each call, in the bar's client coordinates, so it stays
    // right after buttons are added.
    CPoint centre(int index) { return bar.GetButton(index)->Rect().CenterPoint(); }
    // The message goes straight to the bar's window, with the point packed as client coordinates;
    // the real cursor and hit testing between windows play no part.
    void mouse(UINT message, CPoint p) { bar.SendMessage(message, 0, MAKELPARAM(p.x, p.y)); }
};

TEST_F(ToolBar, InsertionCommandToIndexAndLocations)
{
    // The separator pushes 40002 from index 1 to 2, which the lookups below rely on.
    EXPECT_EQ(bar.InsertSeparator(1), 1);
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(40001), 0);
    EXPECT_EQ(bar.CommandToIndex(40002), 2);
    // The second argument is where the search starts; from index 3 on, the button at 2 is no
    // longer found.
    EXPECT_EQ(bar.CommandToIndex(40002, 3), -1);
    EXPECT_EQ(bar.CommandToIndex(49999), -1);
    EXPECT_EQ(bar.CommandToIndex(0), -1) << "a separator has no command";
    // Only 4 buttons exist, so index 9 is refused with -1 rather than moved to the end.
    EXPECT_EQ(bar.InsertButton(CMFCToolBarButton(1, 0), 9), -1);
    EXPECT_EQ(bar.GetButton(9), nullptr);
    EXPECT_TRUE(bar.GetButton(1)->IsSeparator());
    EXPECT_EQ(bar.GetButton(0)->GetParentWnd(), &bar);

    bar.AdjustLocations();
    // Left border 6, top border 2; buttons 23 x 22, a separator 8 wide.
    EXPECT_EQ(bar.GetButton(0)->Rect(), CRect(6, 2, 29, 24));
    EXPECT_EQ(bar.GetButton(1)->Rect(), CRect(29, 2, 37, 24));
    EXPECT_EQ(bar.GetButton(2)->Rect(), CRect(37, 2, 60, 24));
    // The last button ends at 60 + 23 = 83; the right border of 6 makes 89. The height is 2 + 22 +
    // 2 = 26.
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(89, 26));

    // A hidden button takes no room; the next moves up.
    bar.GetButton(2)->SetVisible(FALSE);
    bar.AdjustLocations();
    EXPECT_TRUE(bar.GetButton(2)->Rect().IsRectEmpty());
    // Only the place moves: the button keeps index 3 although it now stands where the hidden one
    // was.
    EXPECT_EQ(bar.GetButton(3)->Rect(), CRect(37, 2, 60, 24));

    // Copies keep the class of the button inserted.
    CMFCToolBarMenuButton menu(7, nullptr, -1, u"Datei");
    // Without an index the button goes to the end, here index 4 because the hidden button still
    // counts. After the first removal that index is past the end, so the second call fails.
    int at = bar.InsertButton(menu);
    EXPECT_EQ(bar.GetButton(at)->GetRuntimeClass(), RUNTIME_CLASS(CMFCToolBarMenuButton));
    EXPECT_EQ(bar.GetButton(at)->m_strText, CString(u"Datei"));
    EXPECT_TRUE(bar.RemoveButton(at));
    EXPECT_FALSE(bar.RemoveButton(at));
}

TEST_F(ToolBar, HoverPressAndReleaseSendTheCommandToTheFrame)
{
    mouse(WM_MOUSEMOVE, centre(0));
    EXPECT_EQ(bar.GetHighlightedButton(), 0);
    EXPECT_EQ(bar.GetButton(0)->m_nStyle & TBBS_PRESSED, 0u);

    // The press takes the mouse capture, so the bar keeps getting the moves and the release even
    // when the mouse leaves the button.
    mouse(WM_LBUTTONDOWN, centre(0));
    EXPECT_NE(bar.GetButton(0)->m_nStyle & TBBS_PRESSED, 0u);
    EXPECT_EQ(::GetCapture(), bar.m_hWnd);
    // Off the button: not pressed while away, pressed again on return.
    mouse(WM_MOUSEMOVE, centre(1));
    EXPECT_EQ(bar.GetButton(0)->m_nStyle & TBBS_PRESSED, 0u);
    // While one button is held down, the one under the mouse is not highlighted in its place.
    EXPECT_EQ(bar.GetHighlightedButton(), -1);
    mouse(WM_MOUSEMOVE, centre(0));
    EXPECT_NE(bar.GetButton(0)->m_nStyle & TBBS_PRESSED, 0u);
    // The release over the pressed button clears the state, gives up the capture and sends the
    // command once.
    mouse(WM_LBUTTONUP, centre(0));
    EXPECT_EQ(bar.GetButton(0)->m_nStyle & TBBS_PRESSED, 0u);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(g_commands, std::vector<UINT> { 40001 });

    // Released elsewhere: no command.
    mouse(WM_LBUTTONDOWN, centre(1));
    // Pressed on 40002 and let go over 40003: neither command is sent, so the list still holds
    // just the first click.
    mouse(WM_LBUTTONUP, centre(2));
    EXPECT_EQ(g_commands, std::vector<UINT> { 40001 });
}

TEST_F(ToolBar, CommandUiStatesComeThroughTheFrame)
{
    // The pass asks the frame about each button. The expectations compare whole style words, so a
    // stray extra bit would fail them too.
    frame.OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetButton(0)->m_nStyle, TBBS_BUTTON) << "a handled command stays enabled";
    EXPECT_EQ(bar.GetButton(1)->m_nStyle, TBBS_CHECKED);
    EXPECT_EQ(bar.GetButton(2)->m_nStyle, TBBS_DISABLED);

    // A disabled button is neither highlighted nor pressed and sends nothing.
    mouse(WM_MOUSEMOVE, centre(2));
    EXPECT_EQ(bar.GetHighlightedButton(), -1);
    mouse(WM_LBUTTONDOWN, centre(2));
    mouse(WM_LBUTTONUP, centre(2));
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(ToolBar, DefaultImagesAndSharedCollections)
{
    EXPECT_EQ(CMFCToolBar::GetDefaultImage(40001), -1);
    // The table of default images belongs to the class and is reached without a bar; -1 means that
    // a command has no entry.
    CMFCToolBar::SetDefaultImage(40001, 4);
    EXPECT_EQ(CMFCToolBar::GetDefaultImage(40001), 4);
    EXPECT_NE(&CMFCToolBar::GetImages(), &CMFCToolBar::GetColdImages());
    bar.SetExclusiveRowMode(TRUE);
    EXPECT_TRUE(bar.IsExclusiveRow());
    EXPECT_FALSE(bar.IsMenuMode());
}

// Which manager operations a bar's painting reaches, and with which button state.
TEST_F(ToolBar, ManagerOperationsPerState)
{
    bar.InsertSeparator();
    // The style is set by hand and no idle pass is run: that pass would disable 40003, which could
    // then not take the highlight of the next line.
    bar.GetButton(1)->m_nStyle |= TBBS_CHECKED;
    mouse(WM_MOUSEMOVE, centre(2));
    dzt::test::Canvas c(400, 40);
    bar.DoPaint(&c.dc);
    std::vector<std::string> ops;
    // Keeps only the manager's lines, those starting with the prefix, and cuts each at its first
    // blank, so just the operation name is compared and not its arguments.
    for (const std::string& line : c.calls())
        if (line.rfind("CMFCVisualManager::", 0) == 0)
            ops.push_back(line.substr(0, line.find(' ')));
    const std::vector<std::string> expected {
        "CMFCVisualManager::OnFillBarBackground", "CMFCVisualManager::OnDrawBarBorder",
        // regular: interior only
        "CMFCVisualManager::OnFillButtonInterior",
        // checked: interior and border
        "CMFCVisualManager::OnFillButtonInterior", "CMFCVisualManager::OnDrawButtonBorder",
        // highlighted
        "CMFCVisualManager::OnFillButtonInterior", "CMFCVisualManager::OnDrawButtonBorder",
        "CMFCVisualManager::OnDrawSeparator" };
    // The order is part of the check: background, border, then the buttons from left to right with
    // the separator last.
    EXPECT_EQ(ops, expected);
}

TEST(ToolBarTips, EachVisibleButtonWithATextIsATool)
{
    // With a manual clock, time passes only when the test advances it, so the tip's delay is exact
    // and nothing really waits.
    dzt::sys::ManualClock clock;
    dzt::sys::setClock(&clock);
    // A tooltip's initial delay follows the double-click time by default, so this makes it the 500
    // ms advanced below.
    dzt::win::SystemSettings::instance().setDoubleClickTime(500);
    CToolFrame frame;
    CMFCToolBar bar;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    bar.InsertButton(CMFCToolBarButton(40001, 0, u"Neu"));
    bar.InsertButton(CMFCToolBarButton(40002, 1)); // no text, no string resource: no tip
    bar.InsertSeparator();
    bar.InsertButton(CMFCToolBarButton(40003, 2, u"Drucken"));
    ASSERT_TRUE(frame.DockPane(&bar));
    bar.AdjustLocations();
    CToolTipCtrl* tips = bar.GetToolTips();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->GetToolCount(), 2);
    CString text;
    // Tools are numbered by button index plus one: "Drucken" at index 3 is tool 4. The button
    // without text and the separator have no tool, but still use up an index.
    tips->GetText(text, &bar, 4);
    EXPECT_EQ(text, CString(u"Drucken"));

    // The mouse resting on a button shows its tip; the bar's painting meanwhile keeps it coming.
    POINT p = bar.GetButton(3)->Rect().CenterPoint();
    ::ClientToScreen(bar.m_hWnd, &p);
    // Takes a screen point, hence the ClientToScreen conversion just before.
    dzt::drive::mouseMove(p);
    // Painting between the move and the delay must not restart the wait, or the tip would not be
    // up after exactly 500 ms.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    dzt::drive::advanceTime(500);
    EXPECT_EQ(dzt::controls::toolTipShownText(tips->m_hWnd), u"Drucken");

    // A hidden button is no tool; the one after it moves with its tool.
    bar.GetButton(0)->SetVisible(FALSE);
    bar.AdjustLocations();
    EXPECT_EQ(tips->GetToolCount(), 1);
    // Tool 1 belonged to the button now hidden. The string still held "Drucken", so finding it
    // empty shows that the call cleared it.
    tips->GetText(text, &bar, 1);
    EXPECT_TRUE(text.IsEmpty());

    // Without the style there is no tooltip.
    bar.SetPaneStyle(bar.GetPaneStyle() & ~CBRS_TOOLTIPS);
    bar.AdjustLocations();
    // The control went with the style, so the tips pointer from above must not be used from here
    // on.
    EXPECT_EQ(bar.GetToolTips(), nullptr);
    // The clock is a local of this test; it is taken out before it goes out of scope, as later
    // code would otherwise read a dead object.
    dzt::sys::setClock(nullptr);
}

// The manager's lines of a window's painting as "OPERATION on CLASS" (the class of the bar or button).
std::vector<std::string> paintedOperations(CWnd& wnd)
{
    // Recording is on only for one forced repaint. RDW_UPDATENOW paints before the call returns,
    // so the lines are complete when read.
    dzt::gdi::setWindowRecording(wnd.m_hWnd, true);
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    std::vector<std::string> ops;
    for (const std::string& line : dzt::gdi::windowRecordedCalls(wnd.m_hWnd)) {
        // In "CMFCVisualManager::OnDrawSeparator on CMFCToolBar" the operation is what lies
        // between "::" and the first blank, and the class is the word after " on ". Manager lines
        // naming no class are skipped.
        const std::size_t colons = line.find("::"), on = line.find(" on ");
        if (line.rfind("CMFCVisualManager::", 0) != 0 || on == std::string::npos)
            continue;
        // If the class name ends the line, end is npos; the length computed from it is still huge,
        // and substr stops at the end of the string.
        const std::size_t end = line.find(' ', on + 4);
        ops.push_back(line.substr(colons + 2, line.find(' ') - colons - 2) + " on " + line.substr(on + 4, end - on - 4));
    }
    dzt::gdi::setWindowRecording(wnd.m_hWnd, false);
    return ops;
}

// Which operation a button reaches in each state, and which class the manager is told of.
TEST(ToolBarStates, EachStateReachesItsOperations)
{
    struct Case {
        const char* name;
        UINT style;
        // Set when the mouse is to be moved over the button, since hovering is kept by the bar and
        // is not a bit of the style word.
        bool hot;
        std::vector<std::string> expected;
    };
    // The cases come down to these two outcomes and the separator's: pressed, checked or
    // highlighted adds a border, while disabled and indeterminate look like regular here.
    const std::vector<std::string> interior { "OnFillButtonInterior on CMFCToolBarButton" };
    const std::vector<std::string> framed { "OnFillButtonInterior on CMFCToolBarButton",
        "OnDrawButtonBorder on CMFCToolBarButton" };
    const Case cases[] = {
        { "regular", TBBS_BUTTON, false, interior },
        { "pressed", TBBS_PRESSED, false, framed },
        { "checked", TBBS_CHECKED, false, framed },
        { "highlighted", TBBS_BUTTON, true, framed },
        { "highlighted and checked", TBBS_CHECKED, true, framed },
        { "disabled", TBBS_DISABLED, false, interior },
        { "indeterminate", TBBS_INDETERMINATE, false, interior },
        { "separator", TBBS_SEPARATOR, false, { "OnDrawSeparator on CMFCToolBar" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame and bar for each case, so no highlight or style carries over.
        CFrameWndEx frame;
        CMFCToolBar bar;
        ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100)));
        // Alignment only, without a border bit; that is why OnDrawBarBorder is missing from what
        // is expected.
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
        CMFCToolBarButton button(40001, 0);
        // Set before the insertion, because the bar keeps a copy and later changes to this object
        // would not reach it.
        button.m_nStyle = c.style;
        bar.InsertButton(button);
        ASSERT_TRUE(frame.DockPane(&bar));
        bar.AdjustLocations();
        if (c.hot) {
            // Disabled buttons take no highlight, so the state goes in after the move.
            const CPoint p = bar.GetButton(0)->Rect().CenterPoint();
            bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
            ASSERT_EQ(bar.GetHighlightedButton(), 0);
        }
        // The bar fills its background before it draws the button, so this line leads every case.
        std::vector<std::string> expected { "OnFillBarBackground on CMFCToolBar" };
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(paintedOperations(bar), expected);
    }
}

// Each bar class fills its background and, with a border bit, draws its border, naming itself.
TEST(ToolBarStates, EachBarClassIsNamed)
{
    struct Case {
        // The bar is created from its runtime class, so one loop body can serve unrelated bar
        // types.
        CRuntimeClass* cls;
        DWORD style;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { RUNTIME_CLASS(CMFCToolBar), CBRS_ALIGN_TOP, { "OnFillBarBackground on CMFCToolBar" } },
        { RUNTIME_CLASS(CMFCToolBar), CBRS_TOP,
            { "OnFillBarBackground on CMFCToolBar", "OnDrawBarBorder on CMFCToolBar" } },
        { RUNTIME_CLASS(CMFCPrintPreviewToolBar), CBRS_ALIGN_TOP, { "OnFillBarBackground on CMFCPrintPreviewToolBar" } },
        { RUNTIME_CLASS(CMFCColorBar), CBRS_ALIGN_TOP, { "OnFillBarBackground on CMFCColorBar" } },
        { RUNTIME_CLASS(CMFCStatusBar), CBRS_ALIGN_BOTTOM, { "OnFillBarBackground on CMFCStatusBar" } },
    };
    for (const Case& c : cases) {
        // The style is part of the trace because CMFCToolBar appears twice and the name alone
        // would not tell which case failed.
        SCOPED_TRACE(std::string(c.cls->m_lpszClassName) + " " + std::to_string(c.style));
        CFrameWndEx frame;
        ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100)));
        // CreateObject returns a new object the caller owns. Declared after the frame, the pane is
        // destroyed before its parent at the end of each round.
        std::unique_ptr<CObject> made(c.cls->CreateObject());
        auto* pane = dynamic_cast<CPane*>(made.get());
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->Create(&frame, WS_CHILD | WS_VISIBLE | c.style, 5));
        ASSERT_TRUE(frame.DockPane(pane));
        // No buttons were inserted, so only the operations of the bar itself can show up.
        EXPECT_EQ(paintedOperations(*pane), c.expected);
    }
}

// Records the classes the manager is given.
std::vector<std::string> g_seen;

// Unlike a recorder that forwards, these overrides draw nothing. They read the class from the
// objects passed in, which shows that the manager gets the real bar and button.
class CClassManager : public CMFCVisualManager {
    DECLARE_DYNCREATE(CClassManager)
public:
    ~CClassManager() override;
    void OnFillBarBackground(CDC*, CBasePane* pBar, CRect, CRect, BOOL) override
    {
        g_seen.push_back(std::string("bar ") + pBar->GetRuntimeClass()->m_lpszClassName);
    }
    void OnFillButtonInterior(CDC*, CMFCToolBarButton* pButton, CRect, AFX_BUTTON_STATE state) override
    {
        // Reads the class of the button's parent as well, so it needs a button that already sits
        // in a bar.
        g_seen.push_back(std::string("button ") + pButton->GetRuntimeClass()->m_lpszClassName + " "
            + std::to_string(state) + " on " + pButton->GetParentWnd()->GetRuntimeClass()->m_lpszClassName);
    }
};
IMPLEMENT_DYNCREATE(CClassManager, CMFCVisualManager)
CClassManager::~CClassManager() = default;

TEST(ToolBarClasses, TheManagerIsGivenTheBarsAndButtons)
{
    g_seen.clear();
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CClassManager));
    CFrameWndEx frame;
    // Created without WS_VISIBLE, so no painting by the system adds to g_seen; only the two
    // DoPaint calls do.
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 300, 100)));
    CMFCPrintPreviewToolBar preview;
    CMFCStatusBar status;
    ASSERT_TRUE(preview.Create(&frame));
    ASSERT_TRUE(status.Create(&frame));
    preview.InsertButton(CMFCToolBarButton(1, 0));
    preview.InsertButton(CMFCToolBarMenuButton(2, nullptr, -1, u"Ansicht"));
    // Puts the menu button in the pressed state, recorded as 1, while the plain button stays at 0.
    preview.GetButton(1)->m_nStyle |= TBBS_PRESSED;
    dzt::test::Canvas c(300, 40);
    preview.DoPaint(&c.dc);
    status.DoPaint(&c.dc);
    // The bars appear in the order painted, each followed by its buttons in index order. The outer
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(g_seen, (std::vector<std::string> { "bar CMFCPrintPreviewToolBar",
                          "button CMFCToolBarButton 0 on CMFCPrintPreviewToolBar",
                          "button CMFCToolBarMenuButton 1 on CMFCPrintPreviewToolBar", "bar CMFCStatusBar" }));
}

} // namespace
