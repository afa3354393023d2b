// The menu bar: buttons from a menu made at run time, a press opening the
// popup menu with its bar of items under the button, a choice sending its
// command to the frame and closing the popup.

#include "platform/afx/CMFCMenuBar.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/testing/UserInput.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowGeometry.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<UINT> g_chosen;

class CMenuFrame : public CFrameWndEx {
public:
    ~CMenuFrame() override;
    void OnChoice(UINT id) { g_chosen.push_back(id); }
    DECLARE_MESSAGE_MAP()
};
CMenuFrame::~CMenuFrame() = default;
BEGIN_MESSAGE_MAP(CMenuFrame, CFrameWndEx)
ON_COMMAND_RANGE(100, 199, OnChoice)
END_MESSAGE_MAP()

HMENU makeMenu()
{
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, 101, u"Neu");
    ::AppendMenu(file, MF_STRING | MF_GRAYED, 102, u"Öffnen...");
    ::AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(file, MF_STRING, 103, u"Beenden");
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenu(edit, MF_STRING, 111, u"Kopieren");
    HMENU bar = ::CreateMenu();
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"Datei");
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"Bearbeiten");
    ::AppendMenu(bar, MF_STRING, 120, u"Hilfe");
    return bar;
}

struct MenuBar : ::testing::Test {
    CMenuFrame frame;
    CMFCMenuBar bar;
    void SetUp() override
    {
        g_chosen.clear();
        ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(10, 10, 500, 300)));
        ASSERT_TRUE(bar.Create(&frame));
        bar.CreateFromMenu(makeMenu());
        ASSERT_TRUE(frame.DockPane(&bar));
    }
    void press(CWnd& wnd, CPoint p)
    {
        wnd.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
        wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
};

TEST_F(MenuBar, ButtonsFromTheMenuInARowOfTheirOwn)
{
    ASSERT_EQ(bar.GetCount(), 3);
    EXPECT_TRUE(bar.IsExclusiveRow());
    EXPECT_TRUE(bar.IsMenuMode());
    auto* file = dynamic_cast<CMFCToolBarMenuButton*>(bar.GetButton(0));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_strText, CString(u"Datei"));
    EXPECT_NE(file->GetMenu(), nullptr);
    EXPECT_EQ(bar.CommandToIndex(120), 2);
    bar.AdjustLocations();
    EXPECT_GT(bar.GetButton(1)->Rect().left, bar.GetButton(0)->Rect().right - 1) << "side by side";
}

// Regression: the idle update disabled the sub-menu buttons (they have no command to ask about),
// so an open menu's button lost its highlight.
TEST_F(MenuBar, IdleUpdateLeavesSubMenuButtonsEnabled)
{
    frame.OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetButton(0)->m_nStyle & TBBS_DISABLED, 0u);
    EXPECT_EQ(bar.GetButton(1)->m_nStyle & TBBS_DISABLED, 0u);
    EXPECT_EQ(bar.GetButton(2)->m_nStyle & TBBS_DISABLED, 0u) << "the frame takes command 120";
}

TEST_F(MenuBar, PressOpensThePopupWithItsItemsAndAChoiceGoesToTheFrame)
{
    bar.AdjustLocations();
    const CRect fileRect = bar.GetButton(0)->Rect();
    bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(fileRect.CenterPoint().x, fileRect.CenterPoint().y));
    CMFCPopupMenu* popup = bar.GetActivePopup();
    ASSERT_NE(popup, nullptr);
    auto* file = static_cast<CMFCToolBarMenuButton*>(bar.GetButton(0));
    EXPECT_TRUE(file->IsDroppedDown());
    EXPECT_EQ(popup->GetParentButton(), file);

    // Under the button, in screen coordinates.
    POINT corner { fileRect.left, fileRect.bottom };
    ::ClientToScreen(bar.m_hWnd, &corner);
    CRect popupRect;
    popup->GetWindowRect(&popupRect);
    EXPECT_EQ(popupRect.TopLeft(), CPoint(corner));

    CMFCPopupMenuBar* items = popup->GetMenuBar();
    ASSERT_EQ(items->GetCount(), 4);
    EXPECT_EQ(items->GetButton(0)->m_strText, CString(u"Neu"));
    EXPECT_NE(items->GetButton(1)->m_nStyle & TBBS_DISABLED, 0u);
    EXPECT_TRUE(items->GetButton(2)->IsSeparator());
    items->AdjustLocations();
    EXPECT_EQ(items->GetButton(3)->Rect().top, 22 + 22 + 8) << "one under the other";

    // The grey item sends nothing; "Beenden" does and closes the popup.
    press(*items, items->GetButton(1)->Rect().CenterPoint());
    EXPECT_TRUE(g_chosen.empty());
    ASSERT_EQ(bar.GetActivePopup(), popup);
    press(*items, items->GetButton(3)->Rect().CenterPoint());
    EXPECT_EQ(g_chosen, std::vector<UINT> { 103 });
    EXPECT_EQ(bar.GetActivePopup(), nullptr);
    EXPECT_FALSE(file->IsDroppedDown());

    // A plain item of the bar is a command of its own; a second press closes an open menu.
    press(bar, bar.GetButton(2)->Rect().CenterPoint());
    EXPECT_EQ(g_chosen, (std::vector<UINT> { 103, 120 }));
    ASSERT_TRUE(bar.ShowPopupMenu(1));
    EXPECT_FALSE(bar.ShowPopupMenu(2));
    bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(bar.GetButton(1)->Rect().CenterPoint().x,
        bar.GetButton(1)->Rect().CenterPoint().y));
    EXPECT_EQ(bar.GetActivePopup(), nullptr);
}

TEST_F(MenuBar, KeysMoveTheHighlightChooseAndClose)
{
    ::SetActiveWindow(frame.m_hWnd);
    ASSERT_TRUE(bar.ShowPopupMenu(0));
    CMFCPopupMenuBar* items = bar.GetActivePopup()->GetMenuBar();
    // Down from none takes the first; the grey item is highlighted but the separator passed over; round the end.
    const struct {
        WPARAM key;
        int highlighted;
    } moves[] = { { VK_DOWN, 0 }, { VK_DOWN, 1 }, { VK_DOWN, 3 }, { VK_DOWN, 0 }, { VK_UP, 3 }, { VK_UP, 1 } };
    for (const auto& m : moves) {
        dzt::drive::pressKey(m.key);
        EXPECT_EQ(items->GetHighlightedButton(), m.highlighted) << m.key;
    }
    // Enter on the grey item does nothing; on "Beenden" it chooses and closes.
    dzt::drive::pressKey(VK_RETURN);
    EXPECT_TRUE(g_chosen.empty());
    ASSERT_NE(bar.GetActivePopup(), nullptr);
    dzt::drive::pressKey(VK_DOWN);
    dzt::drive::pressKey(VK_RETURN);
    EXPECT_EQ(g_chosen, std::vector<UINT> { 103 });
    EXPECT_EQ(bar.GetActivePopup(), nullptr);

    // Right and Left go to the menus beside it, past the item without one, round the end; Esc closes.
    ASSERT_TRUE(bar.ShowPopupMenu(0));
    const auto openIndex = [&] {
        for (int i = 0; i < bar.GetCount(); ++i)
            if (static_cast<CMFCToolBarMenuButton*>(bar.GetButton(i))->IsDroppedDown())
                return i;
        return -1;
    };
    dzt::drive::pressKey(VK_RIGHT);
    EXPECT_EQ(openIndex(), 1);
    dzt::drive::pressKey(VK_RIGHT);
    EXPECT_EQ(openIndex(), 0);
    dzt::drive::pressKey(VK_LEFT);
    EXPECT_EQ(openIndex(), 1);
    dzt::drive::pressKey(VK_ESCAPE);
    EXPECT_EQ(bar.GetActivePopup(), nullptr);
    // With no popup open the keys are the frame's again: Enter chooses nothing.
    dzt::drive::pressKey(VK_RETURN);
    EXPECT_EQ(g_chosen, std::vector<UINT> { 103 });
}

TEST_F(MenuBar, PopupPaintsBorderItemsAndTheHighlight)
{
    ASSERT_TRUE(bar.ShowPopupMenu(0));
    CMFCPopupMenuBar* items = bar.GetActivePopup()->GetMenuBar();
    items->AdjustLocations();
    const CPoint p = items->GetButton(0)->Rect().CenterPoint();
    items->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    dzt::test::Canvas c(200, 120);
    items->DoPaint(&c.dc);
    std::vector<std::string> ops;
    for (const std::string& line : c.calls())
        if (line.rfind("CMFCVisualManager::", 0) == 0)
            ops.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(ops, (std::vector<std::string> { "CMFCVisualManager::OnFillBarBackground",
                       "CMFCVisualManager::OnHighlightMenuItem", "CMFCVisualManager::OnDrawSeparator" }));
}

// A checked item without an image shows the check mark in the image column, a sub-menu's item an arrow at its end.
TEST_F(MenuBar, CheckedItemsAndSubMenusShowTheirMarks)
{
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(sub, MF_STRING, 131, u"Einheiten");
    HMENU view = ::CreatePopupMenu();
    ::AppendMenu(view, MF_STRING | MF_CHECKED, 130, u"Raster");
    ::AppendMenu(view, MF_STRING, 132, u"Lineal");
    ::AppendMenu(view, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Weitere");
    HMENU menu = ::CreateMenu();
    ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(view), u"Ansicht");
    bar.CreateFromMenu(menu);
    ASSERT_TRUE(bar.ShowPopupMenu(0));
    CMFCPopupMenuBar* items = bar.GetActivePopup()->GetMenuBar();
    dzt::test::Canvas c(200, 120);
    items->DoPaint(&c.dc);
    std::vector<std::string> marks;
    for (const std::string& line : c.calls())
        if (line.rfind("CMenuImages::Draw ", 0) == 0)
            marks.push_back(line.substr(18, line.find(" at ") - 18));
    EXPECT_EQ(marks, (std::vector<std::string> { "Check state 0", "ArrowRight state 0" }));
}

// The popup's shadow: inside its window right of and below the menu, darkening what lies behind it; none at 8 bits.
TEST_F(MenuBar, ThePopupsShadowDarkensWhatLiesBehind)
{
    HDC frameDc = ::GetWindowDC(frame.m_hWnd);
    RECT all { 0, 0, 490, 290 };
    HBRUSH grey = ::CreateSolidBrush(RGB(200, 200, 200));
    ::FillRect(frameDc, &all, grey);
    ::DeleteObject(grey);
    ::ReleaseDC(frame.m_hWnd, frameDc);

    ASSERT_TRUE(bar.ShowPopupMenu(0));
    CMFCPopupMenu* popup = bar.GetActivePopup();
    const int depth = CMFCVisualManager::GetInstance()->m_nMenuShadowDepth;
    ASSERT_GT(depth, 0);
    EXPECT_EQ(popup->GetShadowDepth(), depth);
    CRect window, items;
    popup->GetWindowRect(&window);
    popup->GetMenuBar()->GetWindowRect(&items);
    EXPECT_EQ(window.right, items.right + CMFCPopupMenu::kBorder + depth);
    EXPECT_EQ(window.bottom, items.bottom + CMFCPopupMenu::kBorder + depth);

    dzt::gdi::setWindowRecording(popup->m_hWnd, true);
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    std::vector<std::string> shadows;
    for (const std::string& line : dzt::gdi::windowRecordedCalls(popup->m_hWnd))
        if (line.rfind("CMFCVisualManager::OnDrawMenuShadow ", 0) == 0)
            shadows.push_back(line.substr(0, line.find(" clip")));
    const int w = window.Width() - depth, h = window.Height() - depth;
    EXPECT_EQ(shadows, std::vector<std::string> { "CMFCVisualManager::OnDrawMenuShadow 0, 0, " + std::to_string(w)
                           + ", " + std::to_string(h) + " on CMFCPopupMenu" });
    HDC popupDc = ::GetWindowDC(popup->m_hWnd);
    const COLORREF shade = ::GetPixel(popupDc, w + 1, h / 2);
    const COLORREF corner = ::GetPixel(popupDc, w + depth - 1, 1);
    ::ReleaseDC(popup->m_hWnd, popupDc);
    EXPECT_LT(GetRValue(shade), 200);
    EXPECT_GE(GetRValue(shade), 150);
    EXPECT_EQ(corner, RGB(200, 200, 200)) << "the strip's top stays as it was behind";
    bar.ClosePopupMenu();

    dzt::win::SystemSettings::instance().setBitsPerPixel(8);
    dzt::afx::updateSystemColors();
    ASSERT_TRUE(bar.ShowPopupMenu(0));
    EXPECT_EQ(bar.GetActivePopup()->GetShadowDepth(), 0);
}

} // namespace
