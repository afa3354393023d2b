// The library manager's drawing: which base each operation hands over to by
// class and state (class identity against derivation, 8 bits per pixel, high
// contrast), the separator geometry, the combo colours, the module tab borders
// and fills, the toolbar highlights, the tasks pane, the text colours and the
// image-button background.

#include "ui/CdorVisualManager.h"

#include "platform/afx/AfxExtensionModule.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCBaseTabCtrl.h"
#include "platform/afx/CMFCMenuBar.h"
#include "platform/afx/CMFCStatusBar.h"
#include "platform/afx/CMFCTasksPane.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowState.h"
#include "ui/CCoolToolBar.h"
#include "ui/CModuleTabButton.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using dzt::test::Canvas;

// Adds nothing to the cool toolbar except a runtime class of its own, so a test by exact class and
// a test by derivation give different answers for it. A pressed button on it goes to the Office
// 2003 base, where one on CCoolToolBar itself goes to the Office 2007 base; its borders,
// highlights and bar background are treated like the cool toolbar's.
class CDerivedCoolToolBar : public CCoolToolBar {
    DECLARE_DYNAMIC(CDerivedCoolToolBar)
public:
    ~CDerivedCoolToolBar() override;
};
IMPLEMENT_DYNAMIC(CDerivedCoolToolBar, CCoolToolBar)
CDerivedCoolToolBar::~CDerivedCoolToolBar() = default;

// The same device for menu buttons: the interior of a highlighted CMFCToolBarMenuButton goes to
// the Office 2007 base, while this derived class falls through to the Office 2003 one.
class CDerivedMenuButton : public CMFCToolBarMenuButton {
    DECLARE_DYNCREATE(CDerivedMenuButton)
public:
    ~CDerivedMenuButton() override;
};
IMPLEMENT_DYNCREATE(CDerivedMenuButton, CMFCToolBarMenuButton)
CDerivedMenuButton::~CDerivedMenuButton() = default;

// A manager with the class library's colours and renderers (no style file is
// read) and a style taken as applied, on a 32-bit display.
struct Manager : ::testing::Test {
    // Google Test builds a new fixture object for each test, so a test may overwrite colours and
    // flags of the manager without putting them back. That does not hold for afxGlobalData, which
    // is shared by the whole process.
    CdorVisualManager m;
    void SetUp() override
    {
        // The qualified name switches virtual dispatch off, so the Office 2007 version runs
        // directly and not an override in CdorVisualManager.
        m.CMFCVisualManagerOffice2007::OnUpdateSystemColors();
        // Without this flag the pane caption goes to the Office 2003 base even at 32 bits, as the
        // next test but one shows by clearing it.
        m.m_bStyleLoaded = TRUE;
    }
};

// The first line a base recorded after the manager's own, or "" when the manager drew alone.
std::string baseTaken(Canvas& c)
{
    // Each recorded line starts with a qualified function name; arguments, where there are any,
    // follow after a space.
    const auto calls = c.calls();
    EXPECT_FALSE(calls.empty());
    // EXPECT_FALSE does not leave the function, so the empty list must be caught before front() is
    // read. The "?" matches no expected base, which makes the caller's comparison fail as well.
    if (calls.empty())
        return "?";
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    EXPECT_EQ(calls.front().rfind("CdorVisualManager::", 0), 0u) << calls.front();
    for (std::size_t i = 1; i < calls.size(); ++i)
        if (calls[i].rfind("CMFCVisualManager", 0) == 0)
            return calls[i].substr(0, calls[i].find(' '));
    // Lines of helpers such as CDrawingManager are passed over, so the result is empty even when
    // the manager drew through them.
    return "";
}

// Runs a table of drawing calls, each under its own display depth and contrast, and compares the
// first base that was recorded with the one the row names. Pixels are not looked at here; the
// later tests do that.
TEST_F(Manager, EachOperationTakesTheBranchOfItsClassAndState)
{
    // The toolbars are never created as windows: the rows depend on their classes alone.
    CCoolToolBar cool;
    CDerivedCoolToolBar derivedCool;
    CMFCToolBar plain;
    // The three buttons are alike except for the toolbar set as their parent, so a difference in
    // the base taken comes from the parent's class.
    CMFCToolBarButton onCool(1, -1), onDerived(2, -1), onPlain(3, -1);
    onCool.SetParentWnd(&cool);
    onDerived.SetParentWnd(&derivedCool);
    onPlain.SetParentWnd(&plain);
    CMFCToolBarMenuButton menuButton;
    CDerivedMenuButton derivedMenuButton;
    const CRect r(2, 2, 18, 18);
    using Op = std::function<void(CDC*)>;
    // The button and the state are captured by value because the returned closure outlives this
    // lambda's parameters. The manager and r are captured by reference and live until the end of
    // the test.
    auto interior = [&](CMFCToolBarButton* b, CMFCVisualManager::AFX_BUTTON_STATE s) {
        return Op([&, b, s](CDC* dc) { m.OnFillButtonInterior(dc, b, r, s); });
    };
    const auto pressed = CMFCVisualManager::ButtonsIsPressed;
    const auto highlighted = CMFCVisualManager::ButtonsIsHighlighted;
    // One row holds a call together with the display settings it runs under. The std::function
    // wrapper lets operations with different parameters go through the same loop.
    struct Row {
        const char* name;
        Op call;
        int bitsPerPixel;
        BOOL blackContrast, whiteContrast;
        const char* base; // "" when the manager draws alone
    };
    // Neighbouring rows mostly change one thing at a time. White contrast is worth noting: the
    // combo border stays with the manager, but the pane caption is handed to the Office 2003 base.
    const Row rows[] = {
        { "pressed on the cool toolbar", interior(&onCool, pressed), 32, FALSE, FALSE,
            "CMFCVisualManagerOffice2007::OnFillButtonInterior" },
        { "pressed on a class derived from it", interior(&onDerived, pressed), 32, FALSE, FALSE,
            "CMFCVisualManagerOffice2003::OnFillButtonInterior" },
        { "highlighted on the cool toolbar", interior(&onCool, highlighted), 32, FALSE, FALSE,
            "CMFCVisualManagerOffice2003::OnFillButtonInterior" },
        { "a plain menu button", interior(&menuButton, highlighted), 32, FALSE, FALSE,
            "CMFCVisualManagerOffice2007::OnFillButtonInterior" },
        { "a derived menu button", interior(&derivedMenuButton, highlighted), 32, FALSE, FALSE,
            "CMFCVisualManagerOffice2003::OnFillButtonInterior" },
        { "combo border", [&](CDC* dc) { m.OnDrawComboBorder(dc, r, FALSE, FALSE, FALSE, nullptr); }, 32, FALSE,
            FALSE, "" },
        { "combo border at 8 bits", [&](CDC* dc) { m.OnDrawComboBorder(dc, r, FALSE, FALSE, FALSE, nullptr); }, 8,
            FALSE, FALSE, "CMFCVisualManagerOffice2003::OnDrawComboBorder" },
        { "combo border in black contrast",
            [&](CDC* dc) { m.OnDrawComboBorder(dc, r, FALSE, FALSE, FALSE, nullptr); }, 32, TRUE, FALSE,
            "CMFCVisualManagerOffice2003::OnDrawComboBorder" },
        { "combo border in white contrast",
            [&](CDC* dc) { m.OnDrawComboBorder(dc, r, FALSE, FALSE, FALSE, nullptr); }, 32, FALSE, TRUE, "" },
        { "drop button", [&](CDC* dc) { m.OnDrawComboDropButton(dc, r, FALSE, FALSE, TRUE, nullptr); }, 32, FALSE,
            FALSE, "" },
        { "drop button at 8 bits", [&](CDC* dc) { m.OnDrawComboDropButton(dc, r, FALSE, FALSE, TRUE, nullptr); }, 8,
            FALSE, FALSE, "CMFCVisualManagerOfficeXP::OnDrawComboDropButton" },
        { "pane caption", [&](CDC* dc) { m.OnDrawPaneCaption(dc, nullptr, TRUE, r, CRect()); }, 32, FALSE, FALSE,
            "" },
        { "pane caption in white contrast", [&](CDC* dc) { m.OnDrawPaneCaption(dc, nullptr, TRUE, r, CRect()); }, 32,
            FALSE, TRUE, "CMFCVisualManagerOffice2003::OnDrawPaneCaption" },
        { "pane caption at 8 bits", [&](CDC* dc) { m.OnDrawPaneCaption(dc, nullptr, TRUE, r, CRect()); }, 8, FALSE,
            FALSE, "CMFCVisualManagerOffice2003::OnDrawPaneCaption" },
        { "border on a plain toolbar", [&](CDC* dc) { m.OnDrawButtonBorder(dc, &onPlain, r, pressed); }, 32, FALSE,
            FALSE, "CMFCVisualManagerOfficeXP::OnDrawButtonBorder" },
        { "border on a derived cool toolbar",
            [&](CDC* dc) { m.OnDrawButtonBorder(dc, &onDerived, r, highlighted); }, 32, FALSE, FALSE, "" },
        { "highlight on a plain toolbar",
            [&](CDC* dc) { m.OnFillHighlightedArea(dc, r, nullptr, &onPlain); }, 32, FALSE, FALSE,
            "CMFCVisualManagerOffice2007::OnFillHighlightedArea" },
        { "highlight without a button", [&](CDC* dc) { m.OnFillHighlightedArea(dc, r, nullptr, nullptr); }, 32,
            FALSE, FALSE, "CMFCVisualManagerOffice2003::OnFillHighlightedArea" },
        { "highlight on a derived cool toolbar",
            [&](CDC* dc) { m.OnFillHighlightedArea(dc, r, nullptr, &onDerived); }, 32, FALSE, FALSE, "" },
        { "separator of a colour bar", [&](CDC* dc) {
             // The colour bar exists only during the call, which is enough since it is chosen by
             // class. It sends the separator to the Office XP base, whereas the plain toolbar in
             // the next row gets the manager's own line.
             CMFCColorBar colours;
             m.OnDrawSeparator(dc, &colours, r, TRUE);
         }, 32, FALSE, FALSE, "CMFCVisualManagerOfficeXP::OnDrawSeparator" },
        { "separator of a toolbar", [&](CDC* dc) { m.OnDrawSeparator(dc, &plain, r, TRUE); }, 32, FALSE, FALSE, "" },
        { "background of a derived cool toolbar",
            [&](CDC* dc) { m.OnFillBarBackground(dc, &derivedCool, r, r, TRUE); }, 32, FALSE, FALSE, "" },
        { "background of a plain toolbar", [&](CDC* dc) { m.OnFillBarBackground(dc, &plain, r, r, TRUE); }, 32, FALSE,
            FALSE, "CMFCVisualManagerOffice2003::OnFillBarBackground" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All three settings are written for each row, so no row inherits them from the one
        // before. They are process-wide and stay as the last row leaves them: 32 bits and no
        // contrast. A new last row should keep those values, or the tests that follow run under
        // other settings.
        afxGlobalData.m_nBitsPerPixel = row.bitsPerPixel;
        afxGlobalData.m_bIsBlackHighContrast = row.blackContrast;
        afxGlobalData.m_bIsWhiteHighContrast = row.whiteContrast;
        Canvas c(20, 20);
        // baseTaken expects the manager's own line at the front, so the recording has to begin
        // right before the call.
        c.restartRecording();
        row.call(&c.dc);
        // A std::string compared with a const char* compares the text, not the pointers.
        EXPECT_EQ(baseTaken(c), row.base);
    }
}

// Shows that the style flag matters for the pane caption but not for the combo border, with the
// display settings the same for both.
TEST_F(Manager, WithoutAStyleThePlainLookOfTheClassLibraryComes)
{
    // Takes back what SetUp set.
    m.m_bStyleLoaded = FALSE;
    Canvas c(20, 20);
    c.restartRecording();
    m.OnDrawPaneCaption(&c.dc, nullptr, TRUE, CRect(0, 0, 20, 20), CRect());
    EXPECT_EQ(baseTaken(c), "CMFCVisualManagerOffice2003::OnDrawPaneCaption");
    // The combo operations ask only for depth and contrast.
    c.restartRecording();
    // Drawn on the same canvas; the restart before it removed the caption's lines, so the
    // manager's combo line is at the front again.
    m.OnDrawComboBorder(&c.dc, CRect(0, 0, 20, 20), FALSE, FALSE, FALSE, nullptr);
    EXPECT_EQ(baseTaken(c), "");
}

// Paints the stored frame background in one striking colour and then checks which bars let that
// colour through when their own background is filled.
TEST_F(Manager, BarsOnTheFrameShowItsBackground)
{
    Canvas frame(100, 50);
    // This call creates the memory DC that the bars copy from, so it has to come before the fill
    // below.
    m.PrepareFrameBackground(&frame.dc, 100, 50);
    // ASSERT rather than EXPECT, since painting into a missing DC would make the rows below
    // meaningless.
    ASSERT_NE(m.m_dcFrameBackground.GetSafeHdc(), nullptr);
    // Replaces the prepared picture by a colour that is unlikely to turn up otherwise, so that
    // finding it on a bar means it came from this DC.
    m.m_dcFrameBackground.FillSolidRect(0, 0, 100, 50, RGB(10, 200, 30));
    CCoolToolBar cool;
    CMFCMenuBar menu;
    CMFCStatusBar status;
    CMFCPrintPreviewToolBar preview;
    CMFCToolBar plain;
    struct Row {
        const char* name;
        CBasePane* bar;
        bool background;
    };
    // The plain toolbar is the counter-example: it is filled by a base and must not show the
    // frame's colour.
    const Row rows[] = { { "cool toolbar", &cool, true }, { "menu bar", &menu, true }, { "status bar", &status, true },
        { "print preview", &preview, true }, { "plain toolbar", &plain, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting from black, a bar that is not filled at all cannot be mistaken for one that
        // shows the background.
        Canvas c(40, 20, RGB(0, 0, 0));
        m.OnFillBarBackground(&c.dc, row.bar, CRect(0, 0, 40, 20), CRect(0, 0, 40, 20));
        // Compares two truth values: for the plain toolbar any colour other than the frame's
        // passes.
        EXPECT_EQ(c.at(20, 10) == RGB(10, 200, 30), row.background);
    }
}

// A separator consists of two gradients that meet in the middle colour, one from the start colour
// and one to the finish colour. The test probes the pixels at both ends, at the joint and just
// outside.
TEST_F(Manager, SeparatorsRunInThreeColoursAfterTheImageColumn)
{
    // The menu bar needs a real window here because the separator's end depends on its client
    // width, and that window needs a parent. The menu is then made 200 pixels wide, the number the
    // cases below count from.
    CFrameWndEx frame;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CMFCPopupMenuBar menu;
    ASSERT_TRUE(menu.Create(&frame));
    ::MoveWindow(menu.GetSafeHwnd(), 0, 0, 200, 100, FALSE);
    const COLORREF start = m.m_clrSeparatorStart, middle = m.m_clrSeparatorMiddle, finish = m.m_clrSeparatorFinish;
    {
        // Ends 100 pixels before the client edge: after the image column (16 + 3 + 1) to its own end.
        Canvas c(220, 30, RGB(0, 0, 0));
        // The row is the centre of the rectangle, (10 + 18) / 2 = 14. The line covers columns 20
        // to 99, which is 80 pixels: 20 to 59 run from start to middle, 60 to 99 from middle to
        // finish, so both 59 and 60 show the middle colour.
        m.OnDrawSeparator(&c.dc, &menu, CRect(0, 10, 100, 18), FALSE);
        EXPECT_EQ(c.at(19, 14), RGB(0, 0, 0));
        EXPECT_EQ(c.at(20, 14), start);
        EXPECT_EQ(c.at(59, 14), middle);
        EXPECT_EQ(c.at(60, 14), middle);
        EXPECT_EQ(c.at(99, 14), finish);
        EXPECT_EQ(c.at(100, 14), RGB(0, 0, 0));
        EXPECT_EQ(c.at(50, 13), RGB(0, 0, 0)) << "one pixel high";
        EXPECT_EQ(c.at(50, 15), RGB(0, 0, 0));
    }
    {
        // Ends 40 pixels before it (less than 50): runs to the client edge.
        Canvas c(220, 30, RGB(0, 0, 0));
        // The gap is 200 - 160 = 40, so the line is stretched past the rectangle's right edge to
        // column 199.
        m.OnDrawSeparator(&c.dc, &menu, CRect(0, 10, 160, 18), FALSE);
        EXPECT_EQ(c.at(199, 14), finish);
        EXPECT_EQ(c.at(200, 14), RGB(0, 0, 0));
    }
    {
        // No side bar: from 0.
        menu.m_bDisableSideBarInXPMode = TRUE;
        Canvas c(220, 30, RGB(0, 0, 0));
        // The rectangle begins at column 10, yet the start colour is expected at column 0: the
        // left edge passed in does not count for a menu without a side bar.
        m.OnDrawSeparator(&c.dc, &menu, CRect(10, 10, 100, 18), FALSE);
        EXPECT_EQ(c.at(0, 14), start);
    }
    {
        // A toolbar's separator runs down the centre, to one pixel above the bottom.
        CMFCToolBar bar;
        Canvas c(30, 30, RGB(0, 0, 0));
        // The column is (10 + 18) / 2 = 14 and the line covers rows 0 to 20, 21 pixels. Integer
        // division gives the upper half 10 of them, rows 0 to 9, and the lower half the other 11,
        // so the joint lies between rows 9 and 10.
        m.OnDrawSeparator(&c.dc, &bar, CRect(10, 0, 18, 22), TRUE);
        EXPECT_EQ(c.at(14, 0), start);
        EXPECT_EQ(c.at(14, 9), middle);
        EXPECT_EQ(c.at(14, 10), middle);
        EXPECT_EQ(c.at(14, 20), finish);
        EXPECT_EQ(c.at(14, 21), RGB(0, 0, 0));
        EXPECT_EQ(c.at(13, 5), RGB(0, 0, 0));
        EXPECT_EQ(c.at(15, 5), RGB(0, 0, 0));
        // A line of zero length becomes one pixel long.
        Canvas d(30, 30, RGB(0, 0, 0));
        // Left equals right, so the length is raised from 0 to 1. The first half is then 1 / 2 = 0
        // pixels and the single pixel falls to the second half, which begins with the middle
        // colour. The row is (5 + 9) / 2 = 7. The call also shows that a null bar is accepted.
        m.OnDrawSeparator(&d.dc, nullptr, CRect(5, 5, 5, 9), FALSE);
        EXPECT_EQ(d.at(5, 7), middle) << "the right half, from the middle colour";
        EXPECT_EQ(d.at(6, 7), RGB(0, 0, 0));
    }
}

// Checks the border, arrow and gradient of the drop button in its states, and then the frame
// around the combo itself.
TEST_F(Manager, ComboDropButtonsChooseTheirColourTripleAndArrow)
{
    struct Row {
        const char* name;
        BOOL dropped, highlighted;
        COLORREF border;
        COLORREF arrow;
    };
    // When both flags are set the highlighted border wins over the dropped one, and this is the
    // one combination with a white arrow.
    const Row rows[] = {
        { "normal", FALSE, FALSE, m.m_clrDropBtnNormalBorder, RGB(0, 0, 0) },
        { "dropped", TRUE, FALSE, m.m_clrDropBtnDroppedBorder, RGB(0, 0, 0) },
        { "highlighted", FALSE, TRUE, m.m_clrDropBtnHighlightedBorder, RGB(0, 0, 0) },
        { "dropped and highlighted", TRUE, TRUE, m.m_clrDropBtnHighlightedBorder, RGB(255, 255, 255) },
    };
    // Counts the pixels of one colour, each comparison adding 0 or 1. This lets the test find the
    // arrow without fixing its place. It scans 20 by 20 pixels, so the canvas must be at least
    // that large.
    auto count = [](Canvas& c, COLORREF colour) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                n += c.at(x, y) == colour;
        return n;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The grey ground is neither black nor white, so it adds nothing to either arrow count.
        Canvas c(20, 20, RGB(100, 100, 100));
        m.OnDrawComboDropButton(&c.dc, CRect(0, 0, 20, 20), FALSE, row.dropped, row.highlighted, nullptr);
        EXPECT_EQ(c.at(0, 0), row.border);
        EXPECT_EQ(c.at(19, 10), row.border);
        EXPECT_GT(count(c, row.arrow), 0);
        // The other arrow colour must not occur at all, which also means that no border or
        // gradient pixel in these states may be pure black or pure white where that colour is
        // counted.
        EXPECT_EQ(count(c, row.arrow == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0)), 0);
    }
    // The gradient of a normal button from its start (bottom) to its finish (top).
    Canvas c(20, 20), gradient(20, 20);
    m.OnDrawComboDropButton(&c.dc, CRect(0, 0, 20, 20), FALSE, FALSE, FALSE, nullptr);
    // The reference is drawn by the same gradient routine with the manager's colours, so the test
    // does not depend on how the routine rounds its steps. Column 1 lies just inside the border
    // and away from the arrow; rows 1 and 18 are the first and last inside it.
    CDrawingManager(gradient.dc).FillGradient(
        CRect(0, 0, 20, 20), m.m_clrDropBtnNormalStart, m.m_clrDropBtnNormalFinish, TRUE);
    for (int y : { 1, 10, 18 })
        EXPECT_EQ(c.at(1, y), gradient.at(1, y));
    // Disabled: only a grey arrow.
    Canvas d(20, 20, RGB(100, 100, 100));
    // The corner keeps the ground colour, so neither border nor gradient was drawn.
    m.OnDrawComboDropButton(&d.dc, CRect(0, 0, 20, 20), TRUE, FALSE, FALSE, nullptr);
    EXPECT_EQ(d.at(0, 0), RGB(100, 100, 100));
    EXPECT_GT(count(d, RGB(128, 128, 128)), 0);
    // The border is the combo frame inset by one, or the button shadow when disabled.
    Canvas e(20, 20);
    // Inset by one, the 20-pixel square runs from 1 to 18, and the outermost pixels stay white.
    m.OnDrawComboBorder(&e.dc, CRect(0, 0, 20, 20), FALSE, FALSE, FALSE, nullptr);
    EXPECT_EQ(e.at(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(e.at(1, 1), m.m_clrComboFrame);
    EXPECT_EQ(e.at(18, 18), m.m_clrComboFrame);
    // Drawn over the frame from before, so the shadow colour must really replace the combo frame
    // colour at the same pixel.
    m.OnDrawComboBorder(&e.dc, CRect(0, 0, 20, 20), TRUE, FALSE, FALSE, nullptr);
    EXPECT_EQ(e.at(1, 1), GetSysColor(COLOR_BTNSHADOW));
}

// The border and the fill of a module tab are two separate operations that both look at the
// button's checked style. The blocks below try them checked and unchecked, and the fill also on a
// sub-tab.
TEST_F(Manager, ModuleTabsGetBorderAndFillOnlyWhenChecked)
{
    CModuleTabButton tab(u"Heizung", 41001);
    CModuleSubTabButton sub(u"Räume", 42001);
    const CRect r(0, 0, 40, 24);
    {
        // The style bit is set by hand, as the button belongs to no toolbar that would set it.
        tab.m_nStyle = TBBS_CHECKED;
        Canvas c(40, 24, RGB(0, 0, 0));
        m.OnDrawButtonBorder(&c.dc, &tab, r, CMFCVisualManager::ButtonsIsPressed);
        // The top edge runs from the border colour at both corners to the M colour in the centre.
        EXPECT_EQ(c.at(0, 0), m.m_clrModuleBarButtonBorder);
        EXPECT_EQ(c.at(20, 0), m.m_clrModuleBarButtonBorderM);
        EXPECT_EQ(c.at(39, 0), m.m_clrModuleBarButtonBorder);
        EXPECT_EQ(c.at(0, 23), m.m_clrModuleBarButtonL) << "the sides run from L at the bottom";
        EXPECT_EQ(c.at(39, 23), m.m_clrModuleBarButtonL);
        // A second line lies one pixel inside the first: it has the Line colour at the top
        // corners, columns 1 and 38 of 40, and reaches L on the bottom row like the outer sides.
        EXPECT_EQ(c.at(1, 1), m.m_clrModuleBarButtonLine);
        EXPECT_EQ(c.at(38, 1), m.m_clrModuleBarButtonLine);
        EXPECT_EQ(c.at(1, 23), m.m_clrModuleBarButtonL);
        // The inside stays untouched, because filling it is the job of OnFillHighlightedArea.
        EXPECT_EQ(c.at(20, 12), RGB(0, 0, 0));
    }
    {
        tab.m_nStyle = 0;
        Canvas c(40, 24, RGB(0, 0, 0));
        // Both operations draw onto the same black canvas, so either of them painting an unchecked
        // tab would show up in the two checks below.
        m.OnDrawButtonBorder(&c.dc, &tab, r, CMFCVisualManager::ButtonsIsHighlighted);
        m.OnFillHighlightedArea(&c.dc, r, nullptr, &tab);
        EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(c.at(20, 12), RGB(0, 0, 0));
    }
    {
        tab.m_nStyle = TBBS_CHECKED;
        Canvas c(40, 24, RGB(0, 0, 0));
        // The fill is a vertical gradient that starts with L at the bottom, the colour the sides
        // of the border also have there, and ends with F at the top.
        m.OnFillHighlightedArea(&c.dc, r, nullptr, &tab);
        EXPECT_EQ(c.at(5, 23), m.m_clrModuleBarButtonL);
        EXPECT_EQ(c.at(5, 0), m.m_clrModuleBarButtonF);
    }
    {
        // A sub-tab is filled whenever it is asked, checked or not.
        Canvas c(40, 24, RGB(0, 0, 0));
        m.OnFillHighlightedArea(&c.dc, r, nullptr, &sub);
        EXPECT_EQ(c.at(5, 23), m.m_clrModuleBarButtonL);
        EXPECT_EQ(c.at(5, 0), m.m_clrModuleBarButtonF);
    }
}

// Buttons on the cool toolbar are not given a fixed colour: the pixels already there are moved a
// percentage of the way to white, 15 for the border and 30 for the area.
TEST_F(Manager, CoolToolBarButtonsAreLightenedTowardsWhite)
{
    CCoolToolBar bar;
    CMFCToolBarButton button(1, -1);
    button.SetParentWnd(&bar);
    const COLORREF grey = RGB(100, 100, 100);
    // 100 + 155 * 15 / 100 and 100 + 155 * 30 / 100, truncated.
    const COLORREF by15 = RGB(123, 123, 123), by30 = RGB(146, 146, 146);
    Canvas c(30, 30, grey);
    // The corners must be lightened once only. If two edges overlapped there, the corner would
    // become 123 + 132 * 15 / 100 = 142 instead of 123. The rectangle's right and bottom are
    // exclusive, so the last column and row are 14.
    m.OnDrawButtonBorder(&c.dc, &button, CRect(5, 5, 15, 15), CMFCVisualManager::ButtonsIsHighlighted);
    EXPECT_EQ(c.at(5, 5), by15);
    EXPECT_EQ(c.at(14, 14), by15);
    EXPECT_EQ(c.at(5, 10), by15);
    EXPECT_EQ(c.at(14, 10), by15);
    EXPECT_EQ(c.at(10, 10), grey);
    EXPECT_EQ(c.at(4, 4), grey);
    Canvas d(30, 30, grey);
    // The area 5 to 14 grows to 4 to 15 on each axis, so pixel 15 is changed and pixel 16 is not.
    m.OnFillHighlightedArea(&d.dc, CRect(5, 5, 15, 15), nullptr, &button);
    EXPECT_EQ(d.at(4, 4), by30) << "grown by one pixel";
    EXPECT_EQ(d.at(15, 15), by30);
    EXPECT_EQ(d.at(10, 10), by30);
    EXPECT_EQ(d.at(16, 16), grey);
    // The regular state draws no border at all.
    Canvas e(30, 30, grey);
    // baseTaken would not do here, because it demands at least the manager's own line and this
    // case expects no line whatsoever.
    e.restartRecording();
    m.OnDrawButtonBorder(&e.dc, &button, CRect(5, 5, 15, 15), CMFCVisualManager::ButtonsIsRegular);
    EXPECT_TRUE(e.calls().empty());
}

// The parent's class decides the frame colour and the button's state and style decide the frame's
// size. The highlight of a popup item and the border of the menu itself follow.
TEST_F(Manager, MenuItemsAreFramedInTheirMenusColours)
{
    CMFCPopupMenuBar popup;
    // Neither menu has a window; the two items only need parents of the right classes.
    CMFCMenuBar menuBar;
    CMFCToolBarMenuButton item(1, nullptr, -1, u"Item"), top(2, nullptr, -1, u"Datei");
    item.SetParentWnd(&popup);
    top.SetParentWnd(&menuBar);
    const CRect r(2, 2, 40, 20);
    struct Row {
        const char* name;
        CMFCToolBarMenuButton* button;
        CMFCVisualManager::AFX_BUTTON_STATE state;
        UINT style;
        COLORREF frame;
        int right, bottom; // the frame's last column and row
    };
    // The rectangle ends at 40 and 20 exclusive, so an unchanged frame has its last column at 39
    // and its last row at 19. A pressed popup item and a menu bar button lose one pixel each way,
    // while a checked popup item loses only a column.
    const Row rows[] = {
        { "highlighted popup item", &item, CMFCVisualManager::ButtonsIsHighlighted, 0, m.m_clrMenuItemBorder, 39, 19 },
        { "pressed popup item", &item, CMFCVisualManager::ButtonsIsPressed, 0, m.m_clrMenuItemBorder, 38, 18 },
        { "checked popup item", &item, CMFCVisualManager::ButtonsIsPressed, TBBS_CHECKED, m.m_clrMenuItemBorder, 38,
            19 },
        { "menu bar button", &top, CMFCVisualManager::ButtonsIsHighlighted, 0, m.m_clrMenuBarButtonBorderHighlighted,
            38, 18 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Three rows share one item, so the style is written for each of them and a checked mark
        // cannot leak into another row.
        row.button->m_nStyle = row.style;
        Canvas c(50, 30, RGB(0, 0, 0));
        m.OnDrawButtonBorder(&c.dc, row.button, r, row.state);
        EXPECT_EQ(c.at(2, 2), row.frame);
        // One probe lies on the edge and the next just beyond it, which pins the frame's size to
        // the pixel.
        EXPECT_EQ(c.at(row.right, 10), row.frame);
        EXPECT_EQ(c.at(row.right + 1, 10), RGB(0, 0, 0));
        EXPECT_EQ(c.at(10, row.bottom), row.frame);
        EXPECT_EQ(c.at(10, row.bottom + 1), RGB(0, 0, 0));
    }
    // A popup item wider than half its button's rectangle is highlighted one pixel narrower.
    item.SetRect(CRect(2, 2, 40, 20));
    Canvas c(50, 30);
    c.restartRecording();
    COLORREF text = 0;
    // The right edge arrives at the base as 39 instead of 40. The text colour is passed by
    // reference, hence the variable.
    m.OnHighlightMenuItem(&c.dc, &item, CRect(2, 2, 40, 20), text);
    const auto calls = c.callsStartingWith("CMFCVisualManagerOffice2007::OnHighlightMenuItem");
    // ASSERT, because calls[0] is read next and must exist.
    ASSERT_EQ(calls.size(), 1u);
    // Only the beginning is compared, so arguments recorded after the rectangle do not matter.
    EXPECT_EQ(calls[0].rfind("CMFCVisualManagerOffice2007::OnHighlightMenuItem 2, 2, 39, 20", 0), 0u) << calls[0];
    // The menu's border: two frames and a strip of the bar background.
    Canvas b(30, 30, RGB(0, 0, 0));
    // The outer frame occupies column and row 0 and 29, the inner one 1 and 28. From 2 inwards
    // nothing is painted, so the menu's contents survive.
    m.OnDrawMenuBorder(&b.dc, nullptr, CRect(0, 0, 30, 30));
    EXPECT_EQ(b.at(0, 0), m.m_clrMenuBorder);
    EXPECT_EQ(b.at(29, 29), m.m_clrMenuBorder);
    EXPECT_EQ(b.at(1, 28), m.m_clrMenuLight);
    EXPECT_EQ(b.at(28, 1), m.m_clrMenuLight);
    EXPECT_EQ(b.at(2, 2), RGB(0, 0, 0));
    m.OnDrawMenuBorder(&b.dc, nullptr, CRect(0, 0, 30, 30));
}

// Uses real windows, since the shadow depends on whether the popup of a dropped-down button is
// visible. The frame has to exist before the bar, and the bar needs its buttons before one of them
// can be opened.
TEST_F(Manager, ADroppedDownMenuBarButtonCastsAShadowUnderItsConditions)
{
    CFrameWndEx frame;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(10, 10, 500, 300)));
    CMFCMenuBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, 101, u"Neu");
    HMENU menu = ::CreateMenu();
    ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"Datei");
    // Makes the toolbar buttons out of the menu; "Datei" becomes button 0, which is the one opened
    // below.
    bar.CreateFromMenu(menu);
    ASSERT_TRUE(frame.DockPane(&bar));
    ASSERT_TRUE(bar.ShowPopupMenu(0));
    // DYNAMIC_DOWNCAST gives null for a button of another class, which the assertion after it
    // catches before the popup is taken from it.
    auto* button = DYNAMIC_DOWNCAST(CMFCToolBarMenuButton, bar.GetButton(0));
    ASSERT_TRUE(button && button->IsDroppedDown());
    CMFCPopupMenu* popup = button->m_pPopupMenu;
    struct Row {
        const char* name;
        int bitsPerPixel;
        BOOL blackContrast, popupShadow, menuShadows, visible;
        bool shadow;
    };
    // The first row meets every condition and each later row breaks exactly one, so a failure
    // names the condition that is not respected.
    const Row rows[] = {
        { "all conditions met", 32, FALSE, TRUE, TRUE, TRUE, true },
        { "8 bits per pixel", 8, FALSE, TRUE, TRUE, TRUE, false },
        { "black high contrast", 32, TRUE, TRUE, TRUE, TRUE, false },
        { "the popup casts none", 32, FALSE, FALSE, TRUE, TRUE, false },
        { "menu shadows off", 32, FALSE, TRUE, FALSE, TRUE, false },
        { "the popup hidden", 32, FALSE, TRUE, TRUE, FALSE, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every condition is set again for each row. The last row leaves the global depth at 32
        // bits and black contrast off, which later tests run under.
        afxGlobalData.m_nBitsPerPixel = row.bitsPerPixel;
        afxGlobalData.m_bIsBlackHighContrast = row.blackContrast;
        popup->m_bShadow = row.popupShadow;
        m.m_bMenuShadows = row.menuShadows;
        ::ShowWindow(popup->GetSafeHwnd(), row.visible ? SW_SHOWNA : SW_HIDE);
        Canvas c(100, 60);
        c.restartRecording();
        m.OnDrawButtonBorder(&c.dc, button, CRect(0, 0, 40, 20), CMFCVisualManager::ButtonsIsHighlighted);
        // The button reaches down by the menu border size before its shadow and frame.
        const auto shadows = c.callsStartingWith("CDrawingManager::DrawShadow");
        EXPECT_EQ(shadows.size(), row.shadow ? 1u : 0u);
        if (row.shadow) {
            // The right edge is 40 - 1 = 39. The bottom of 21 is exclusive, so the button's last
            // row is 20, one below the rectangle of height 20 that was passed in.
            EXPECT_EQ(shadows[0].rfind("CDrawingManager::DrawShadow 0, 0, 39, 21", 0), 0u) << shadows[0];
        }
        // Checked outside the condition because the frame is drawn, at the same extended bottom
        // row, with or without the shadow.
        EXPECT_EQ(c.at(0, 20), m.m_clrMenuBarButtonBorderHighlighted);
    }
}

// Covers three independent looks: the background of the tasks pane, the text colours of a task,
// and the frame around tab controls.
TEST_F(Manager, TasksPaneAndTabsHaveTheirFixedLook)
{
    Canvas c(50, 30);
    // The rightmost column is a line in one colour over the full height. Column 48 must differ
    // from it, which makes the line one pixel wide.
    m.OnFillTasksPaneBackground(&c.dc, CRect(0, 0, 50, 30));
    EXPECT_EQ(c.at(0, 10), RGB(203, 228, 252));
    EXPECT_EQ(c.at(49, 10), RGB(188, 218, 247));
    EXPECT_EQ(c.at(49, 0), RGB(188, 218, 247));
    EXPECT_EQ(c.at(49, 29), RGB(188, 218, 247));
    EXPECT_NE(c.at(48, 10), RGB(188, 218, 247));

    CMFCTasksPaneTask task(u"Neu", 100);
    Canvas t(50, 30);
    t.restartRecording();
    // The manager writes its colours into the task itself and leaves the drawing to the Office
    // 2003 base, so the task object is changed by being drawn.
    m.OnDrawTask(&t.dc, &task, nullptr);
    EXPECT_EQ(task.m_clrText, RGB(16, 37, 127));
    EXPECT_EQ(task.m_clrTextHot, RGB(16, 37, 127));
    EXPECT_EQ(baseTaken(t), "CMFCVisualManagerOffice2003::OnDrawTask");

    CFrameWndEx frame;
    ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CMFCBaseTabCtrl flatTop, flatBottom, raised;
    ASSERT_TRUE(flatTop.Create(CMFCBaseTabCtrl::STYLE_FLAT, CRect(0, 0, 100, 80), &frame, 1,
        CMFCBaseTabCtrl::LOCATION_TOP));
    // No location is passed here, so the library's default applies, which is tabs at the bottom.
    ASSERT_TRUE(flatBottom.Create(CMFCBaseTabCtrl::STYLE_FLAT, CRect(0, 0, 100, 80), &frame, 2));
    ASSERT_TRUE(raised.Create(CMFCBaseTabCtrl::STYLE_3D, CRect(0, 0, 100, 80), &frame, 3));
    const CRect area(0, 0, 60, 50);
    // The line lies one pixel below the tab strip. Its place is computed from the control's own
    // tab height rather than written as a number.
    const int line = area.top + flatTop.GetTabsHeight() + 1;
    Canvas a(60, 50, RGB(0, 0, 0));
    // TRUE means that the manager has erased the area. For the 3D style below it answers FALSE and
    // must then leave the pixels alone.
    EXPECT_TRUE(m.OnEraseTabsFrame(&a.dc, area, &flatTop));
    EXPECT_EQ(a.at(5, 5), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(a.at(5, line), m.m_clrTabFlatBlack);
    // Column 59 is the last one, so the line spans the whole width.
    EXPECT_EQ(a.at(59, line), m.m_clrTabFlatBlack);
    Canvas b(60, 50, RGB(0, 0, 0));
    EXPECT_TRUE(m.OnEraseTabsFrame(&b.dc, area, &flatBottom));
    EXPECT_EQ(b.at(5, line), GetSysColor(COLOR_3DFACE)) << "tabs at the bottom: no line";
    Canvas d(60, 50, RGB(0, 0, 0));
    EXPECT_FALSE(m.OnEraseTabsFrame(&d.dc, area, &raised));
    EXPECT_EQ(d.at(5, 5), RGB(0, 0, 0));
    // The area under plain tabs is left as it is.
    d.restartRecording();
    // The canvas is still black from the refused call before, so any painting here would be
    // visible.
    m.OnEraseTabsArea(&d.dc, area, &raised);
    EXPECT_EQ(baseTaken(d), "");
    EXPECT_EQ(d.at(5, 5), RGB(0, 0, 0));
}

// The colour is picked in two steps, first a group by the button's class and parent, then one of
// three entries by state. An entry that is unset gives way to the library's bar text colour.
TEST_F(Manager, TextColoursByClassAndStateFallBackWhenUnset)
{
    CMFCToolBar bar;
    CMFCToolBarMenuButton loose, onBar;
    onBar.SetParentWnd(&bar);
    CModuleTabButton tab(u"A", 41001);
    CModuleSubTabButton sub(u"x", 42001);
    CMFCToolBarButton plain(1, -1);
    // Three entries get values of their own, so a row that picks the wrong group or state cannot
    // pass by chance.
    m.m_clrMenuButtonTextPressed = RGB(1, 2, 3);
    m.m_clrModuleBarButtonTextHighlighted = RGB(4, 5, 6);
    m.m_clrToolBarButtonTextRegular = RGB(7, 8, 9);
    const COLORREF library = afxGlobalData.clrBarText;
    struct Row {
        const char* name;
        CMFCToolBarButton* button;
        // Kept as an int so that the table can also hold 3, a value beyond regular (0), pressed
        // (1) and highlighted (2).
        int state;
        COLORREF expected;
    };
    // A menu button without a parent takes the menu colours, but the same class on a toolbar takes
    // the toolbar's. Tabs and sub-tabs share the module bar colours, and a null button counts as a
    // toolbar button.
    const Row rows[] = {
        { "loose menu button, pressed", &loose, 1, RGB(1, 2, 3) },
        { "menu button on a toolbar, regular", &onBar, 0, RGB(7, 8, 9) },
        { "tab, highlighted", &tab, 2, RGB(4, 5, 6) },
        { "sub-tab, highlighted", &sub, 2, RGB(4, 5, 6) },
        { "sub-tab, pressed", &sub, 1, m.m_clrModuleBarButtonTextPressed },
        { "plain, regular", &plain, 0, RGB(7, 8, 9) },
        { "plain, highlighted", &plain, 2, m.m_clrToolBarButtonTextHighlighted },
        { "no button", nullptr, 0, RGB(7, 8, 9) },
        { "a state beyond the three", &plain, 3, library },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(m.GetToolbarButtonTextColor(row.button, static_cast<CMFCVisualManager::AFX_BUTTON_STATE>(row.state)),
            row.expected);
    }
    // CLR_INVALID marks a colour as not set. The same two lookups that gave RGB(7, 8, 9) and
    // RGB(4, 5, 6) above must now give the library colour.
    m.m_clrToolBarButtonTextRegular = CLR_INVALID;
    m.m_clrModuleBarButtonTextHighlighted = CLR_INVALID;
    EXPECT_EQ(m.GetToolbarButtonTextColor(&plain, CMFCVisualManager::ButtonsIsRegular), library);
    EXPECT_EQ(m.GetToolbarButtonTextColor(&tab, CMFCVisualManager::ButtonsIsHighlighted), library);
}

// The caption is filled by the call, while its text colour comes back as the return value. This
// holds for the manager's own path, so it needs the style flag from SetUp, more than 8 bits per
// pixel and no high contrast.
TEST_F(Manager, PaneCaptionsTakeTheSystemCaptionColours)
{
    Canvas c(40, 20);
    EXPECT_EQ(m.OnDrawPaneCaption(&c.dc, nullptr, TRUE, CRect(0, 0, 40, 20), CRect()), GetSysColor(COLOR_CAPTIONTEXT));
    EXPECT_EQ(c.at(5, 5), GetSysColor(COLOR_ACTIVECAPTION));
    // Draws over the active caption on the same canvas, so the inactive colour has to replace it.
    EXPECT_EQ(m.OnDrawPaneCaption(&c.dc, nullptr, FALSE, CRect(0, 0, 40, 20), CRect()),
        GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    EXPECT_EQ(c.at(5, 5), GetSysColor(COLOR_INACTIVECAPTION));
}

// Uses a manager of its own without the fixture, because the renderers must be loaded twice: once
// before the class library is started and once after. The two halves cannot change places.
TEST(CdorVisualManagerDrawTest, ButtonBackgroundComesFromThePageButtonImageWhenThereIsOne)
{
    CdorVisualManager m;
    // No module holds the page-button strip yet.
    m.CMFCVisualManagerOffice2007::OnUpdateSystemColors();
    CRect r(0, 0, 40, 24);
    Canvas c(40, 24, RGB(0, 0, 0));
    c.restartRecording();
    // The return value says whether the button image was used, not whether anything was painted:
    // FALSE comes back although the base has filled the area.
    EXPECT_FALSE(m.FillButtonBackground(&c.dc, &r, TRUE, FALSE));
    EXPECT_EQ(baseTaken(c), "CMFCVisualManager::OnFillOutlookPageButton");
    EXPECT_NE(c.at(20, 12), RGB(0, 0, 0)) << "the fallback still fills";
    // A null rectangle is accepted and also answered with FALSE.
    EXPECT_FALSE(m.FillButtonBackground(&c.dc, nullptr, TRUE, FALSE));

    ASSERT_TRUE(dzt::afx::startClassLibrary());
    // The renderers loaded earlier found no image, so they have to be loaded again now that the
    // library's module is there.
    m.CMFCVisualManagerOffice2007::OnUpdateSystemColors();
    CMFCControlRenderer* renderer = m.GetRenderer("OUTLOOK/PAGEBUTTON/BACK");
    // Without a valid renderer there would be no reference picture to compare with.
    ASSERT_TRUE(renderer && renderer->IsValid());
    struct Row {
        BOOL highlighted, pressed;
        UINT image;
    };
    // The image index is 1 for highlighted plus 2 for pressed, so both together give 1 + 2 = 3.
    for (const Row& row : { Row { FALSE, FALSE, 0 }, Row { TRUE, FALSE, 1 }, Row { FALSE, TRUE, 2 },
             Row { TRUE, TRUE, 3 } }) {
        SCOPED_TRACE(row.image);
        Canvas got(40, 24, RGB(0, 0, 0)), expected(40, 24, RGB(0, 0, 0));
        EXPECT_TRUE(m.FillButtonBackground(&got.dc, &r, row.highlighted, row.pressed));
        // Draws the expected picture straight from the renderer, at full opacity, into a canvas
        // with the same ground. The probes below lie near the top, in the middle, near the bottom
        // and near the left side.
        renderer->Draw(&expected.dc, r, row.image, 255);
        for (CPoint p : { CPoint(20, 1), CPoint(20, 12), CPoint(20, 22), CPoint(1, 12) })
            EXPECT_EQ(got.at(p.x, p.y), expected.at(p.x, p.y));
    }
}

// The getters are checked with hand-set fields, each with a different value, so a getter that
// reads the wrong field or swaps its two results is noticed.
TEST(CdorVisualManagerDrawTest, ColourGettersAnswerTheInheritedValues)
{
    CdorVisualManager m;
    m.m_clrBarGradientLight = RGB(1, 1, 1);
    m.m_clrToolBarGradientVertDark = RGB(2, 2, 2);
    m.m_clrToolBarGradientVertLight = RGB(3, 3, 3);
    m.m_clrHeaderNormalStart = RGB(4, 4, 4);
    m.m_clrHeaderNormalFinish = RGB(5, 5, 5);
    EXPECT_EQ(m.GetBarGradientLight(), RGB(1, 1, 1));
    COLORREF a = 0, b = 0;
    // The dark vertical colour goes to the first pointer and the light one to the second.
    m.GetBarGradientColors(&a, &b);
    EXPECT_EQ(a, RGB(2, 2, 2));
    EXPECT_EQ(b, RGB(3, 3, 3));
    m.GetHeaderColors(&a, &b);
    EXPECT_EQ(a, RGB(4, 4, 4));
    EXPECT_EQ(b, RGB(5, 5, 5));
    // Both output pointers may be null; the check is that the call returns without writing through
    // them.
    m.GetHeaderColors(nullptr, nullptr);
}

} // namespace
