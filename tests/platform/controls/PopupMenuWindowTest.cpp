// The popup menu window "#32768": it measures itself from its menu (owner-drawn
// items through WM_MEASUREITEM), paints owner-drawn items through WM_DRAWITEM,
// and answers its menu.

#include "platform/controls/PopupMenuWindow.h"

#include "platform/win/Painting.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Global because a window procedure is a plain function and can't capture the test's locals. Item
// 2's WM_MEASUREITEM (0x2C) is kept as 0x2002C, so item and message can be looked up as one
// number.
std::vector<UINT> g_ownerDraw; // WM_MEASUREITEM and WM_DRAWITEM, by item id * 0x10000 + message

LRESULT ownerProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // The size given here, 120 x 31, comes back in the item rectangles the test reads, and the
    // height again in rcItem when the item is drawn.
    if (msg == WM_MEASUREITEM) {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        EXPECT_EQ(mi->CtlType, ODT_MENU);
        EXPECT_EQ(mi->itemData, 77u);
        mi->itemWidth = 120;
        mi->itemHeight = 31;
        g_ownerDraw.push_back(mi->itemID * 0x10000 + msg);
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        EXPECT_EQ(di->rcItem.bottom - di->rcItem.top, 31);
        EXPECT_NE(di->hDC, nullptr);
        g_ownerDraw.push_back(di->itemID * 0x10000 + msg);
        return TRUE;
    }
    return DefWindowProc(h, msg, w, l);
}

TEST(PopupMenuWindowTest, MeasuresAndPaintsOwnerDrawnItems)
{
    g_ownerDraw.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = u"PopupWindowOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(
        0, u"PopupWindowOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, u"Text\tStrg+T");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // With MF_OWNERDRAW the text argument is no string but the item's own value: 77 travels in the
    // pointer and must arrive as itemData in ownerProc.
    AppendMenu(menu, MF_OWNERDRAW, 2, reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(77)));
    auto& tracker = dzt::win::PopupTracker::instance();
    std::vector<RECT> rects;
    HWND seen = nullptr;
    char16_t className[16] = {};
    bool acted = false;
    // Runs from inside TrackPopupMenu, while the popup exists. The first call looks at the window
    // and returns true; later calls find acted set and return false.
    tracker.setIdle([&] {
        if (acted)
            return false;
        acted = true;
        seen = tracker.openPopups().front();
        GetClassName(seen, className, 16);
        EXPECT_EQ(reinterpret_cast<HMENU>(SendMessage(seen, MN_GETHMENU, 0, 0)), menu);
        rects = dzt::controls::popupItemRects(seen);
        // UpdateWindow paints at once if something is invalid, so WM_DRAWITEM is recorded before
        // the callback returns.
        InvalidateRect(seen, nullptr, TRUE);
        UpdateWindow(seen);
        return true;
    });
    TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
    EXPECT_EQ(std::u16string(className), u"#32768");
    ASSERT_EQ(rects.size(), 3u);
    const int line = GetSystemMetrics(SM_CYMENU);
    EXPECT_GE(rects[0].bottom - rects[0].top, line);
    // A separator takes half a menu line, rounded down: a line of 19 would give 9.
    EXPECT_EQ(rects[1].bottom - rects[1].top, line / 2);
    EXPECT_EQ(rects[2].bottom - rects[2].top, 31);
    // The owner-drawn width counts: the items are at least as wide as it.
    EXPECT_GE(rects[2].right - rects[2].left, 120);
    EXPECT_NE(std::find(g_ownerDraw.begin(), g_ownerDraw.end(), 2 * 0x10000 + WM_MEASUREITEM), g_ownerDraw.end());
    EXPECT_NE(std::find(g_ownerDraw.begin(), g_ownerDraw.end(), 2 * 0x10000 + WM_DRAWITEM), g_ownerDraw.end());
    // Gone with the tracking.
    EXPECT_FALSE(IsWindow(seen));
    // The handle is stale by now, and the query must answer it with an empty list.
    EXPECT_TRUE(dzt::controls::popupItemRects(seen).empty());
    DestroyMenu(menu);
}

} // namespace
