// The feature pack's button: owner drawn through the reflected DrawItem, its
// tooltip, the highlight while the mouse is over it (with the capture) and the
// pushed state of a press; a derived button that replaces DrawItem draws alone.

#include "platform/afx/CMFCButton.h"

#include "platform/win/Painting.h"
#include "platform/win/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Follows a button through painting, tooltip and mouse handling by sending real window messages to
// it under a visible parent. The derived buttons append the name of each drawing hook to this
// shared log, then let the base class carry on, so a test can compare the exact order of calls.
// The log has to be cleared before each paint that is to be compared; the fixture does so once per
// test, and later steps do it themselves.
std::vector<std::string> g_drawn;

// Logs each drawing hook before passing it to the base, so the button still draws as usual while
// the order of calls is recorded.
class CountingButton : public CMFCButton {
public:
    ~CountingButton() override;
    void OnDraw(CDC* pDC, const CRect& rect, UINT uiState) override
    {
        // The rectangle's corner shows whether a border was taken off: "2,2" is inside one, "0,0"
        // is the bare edge.
        g_drawn.push_back("OnDraw " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " "
            + ((uiState & ODS_SELECTED) ? "selected" : "plain"));
        CMFCButton::OnDraw(pDC, rect, uiState);
    }
    void OnFillBackground(CDC* pDC, const CRect& rect) override
    {
        g_drawn.push_back("OnFillBackground");
        CMFCButton::OnFillBackground(pDC, rect);
    }
    void OnDrawFocusRect(CDC* pDC, const CRect& rect) override
    {
        g_drawn.push_back("OnDrawFocusRect");
        CMFCButton::OnDrawFocusRect(pDC, rect);
    }
};
CountingButton::~CountingButton() = default;

// Draws itself alone: no background, border or focus of the base.
class SelfDrawnButton : public CountingButton {
public:
    ~SelfDrawnButton() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        g_drawn.push_back("DrawItem");
        // Passes the whole item rectangle straight to OnDraw, which is why the log shows 0,0
        // although no flat style was set.
        OnDraw(CDC::FromHandle(lpDrawItemStruct->hDC), CRect(lpDrawItemStruct->rcItem), lpDrawItemStruct->itemState);
    }
};
SelfDrawnButton::~SelfDrawnButton() = default;

struct MFCButton : ::testing::Test {
    CWnd parent;
    void SetUp() override
    {
        g_drawn.clear();
        // The parent has to be visible, since a child of a hidden window gets no paint message.
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void paint(CWnd& wnd)
    {
        // Marks the window as needing paint, then has it painted at once, so the log is complete
        // when paint returns.
        wnd.Invalidate();
        ::UpdateWindow(wnd.m_hWnd);
    }
};

TEST_F(MFCButton, IsOwnerDrawnThroughTheReflectedDrawItem)
{
    CountingButton button;
    ASSERT_TRUE(button.Create(u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &parent, 7));
    // Created as BS_PUSHBUTTON, yet the type bits read back as BS_OWNERDRAW: the button changes
    // its own style.
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    paint(button);
    EXPECT_EQ(g_drawn, (std::vector<std::string> { "OnFillBackground", "OnDraw 2,2 plain" })) << "inside the border";

    // A button taken over from a template becomes owner drawn too.
    HWND plain = ::CreateWindowEx(0, u"Button", u"X", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 10, 60, 30,
        parent.m_hWnd, reinterpret_cast<HMENU>(8), nullptr, nullptr);
    CountingButton taken;
    ASSERT_TRUE(taken.SubclassWindow(plain));
    EXPECT_EQ(taken.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));

    // The settings: transparent leaves the background, no border draws at the edge, the focus shows.
    g_drawn.clear();
    button.m_bTransparent = TRUE;
    button.m_nFlatStyle = CMFCButton::BUTTONSTYLE_NOBORDERS;
    button.SetFocus();
    paint(button);
    // Three settings show here: no OnFillBackground because it is transparent, 0,0 because it has
    // no border, and a focus rectangle because it has the focus.
    EXPECT_EQ(g_drawn, (std::vector<std::string> { "OnDraw 0,0 plain", "OnDrawFocusRect" }));
    g_drawn.clear();
    // The button keeps the focus, so the focus call disappears through this flag alone.
    button.m_bDrawFocus = FALSE;
    paint(button);
    EXPECT_EQ(g_drawn, (std::vector<std::string> { "OnDraw 0,0 plain" }));
}

TEST_F(MFCButton, ADerivedDrawItemDrawsAlone)
{
    SelfDrawnButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 40), &parent, 7));
    // The button has the focus, yet no OnDrawFocusRect follows, because the replaced DrawItem
    // never calls it.
    button.SetFocus();
    paint(button);
    EXPECT_EQ(g_drawn, (std::vector<std::string> { "DrawItem", "OnDraw 0,0 plain" }));
    EXPECT_TRUE(button.SendMessage(WM_ERASEBKGND, 0, 0)) << "erases nothing";
}

TEST_F(MFCButton, TooltipIsMadeOnceAndTakesNewTexts)
{
    CMFCButton button;
    EXPECT_TRUE(button.GetTooltip().IsEmpty());
    button.SetTooltip(u"vor dem Fenster");
    // A text set before the button has a window creates no tooltip control; the one set after
    // Create does.
    EXPECT_EQ(button.GetToolTipCtrl().m_hWnd, nullptr) << "needs the window";
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 40), &parent, 7));
    button.SetTooltip(u"Schließen");
    ASSERT_NE(button.GetToolTipCtrl().m_hWnd, nullptr);
    EXPECT_EQ(button.GetTooltip(), CString(u"Schließen"));
    const HWND tip = button.GetToolTipCtrl().m_hWnd;
    button.SetTooltip(u"Maximieren");
    // The same window and a tool count of 1 show that a new text replaces the old one and adds no
    // second tool.
    EXPECT_EQ(button.GetToolTipCtrl().m_hWnd, tip);
    EXPECT_EQ(button.GetToolTipCtrl().GetToolCount(), 1);
    EXPECT_EQ(button.GetTooltip(), CString(u"Maximieren"));
}

TEST_F(MFCButton, HighlightFollowsTheMouseAndAPressPushes)
{
    CMFCButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 40), &parent, 7));
    EXPECT_FALSE(button.IsHighlighted());
    // The button is 30 by 30 and the points are in its client coordinates, so (5, 5) is inside and
    // (50, 5) is outside.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.IsHighlighted());
    EXPECT_EQ(::GetCapture(), button.m_hWnd) << "to see the mouse leave";
    // Windows sends a move outside the button to it just while it holds the capture; the test
    // sends that message directly.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 5));
    EXPECT_FALSE(button.IsHighlighted());
    EXPECT_EQ(::GetCapture(), nullptr);

    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_NE(button.GetState() & BST_PUSHED, 0u);
    // Out while held: the press keeps the capture.
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 5));
    EXPECT_FALSE(button.IsHighlighted());
    // Highlight and press are separate states: leaving ends the first, but the capture stays until
    // the button is released.
    EXPECT_EQ(::GetCapture(), button.m_hWnd);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 5));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(::GetCapture(), nullptr);

    // Losing the capture ends the highlight.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(button.IsHighlighted());
    ::ReleaseCapture();
    // Releasing the capture sends WM_CAPTURECHANGED to the button, so the highlight is gone
    // without any further mouse move.
    EXPECT_FALSE(button.IsHighlighted());
}

} // namespace
