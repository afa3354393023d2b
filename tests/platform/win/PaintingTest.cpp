/*
 * Checks how invalid areas turn into paint messages: paintProc logs the three paint-related
 * messages with their window in g_seen, and the tests compare that log, or the pending update
 * regions, with exact expectations. The frame holds two children side by side that meet at x =
 * 100, so an area crossing that line touches both. SetUp pumps the first paints away and then
 * clears the log, so a test sees only what it causes itself.
 */
#include "platform/win/Painting.h"

#include "platform/win/MessageQueue.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::pair<HWND, UINT>> g_seen;

LRESULT paintProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Logged before DefWindowProc runs, so the frame and background messages that arise while it
    // handles WM_PAINT come after WM_PAINT in the log.
    if (msg == WM_NCPAINT || msg == WM_ERASEBKGND || msg == WM_PAINT)
        g_seen.emplace_back(h, msg);
    return DefWindowProc(h, msg, w, l);
}

// Writes the rectangles in their stored order, so a comparison checks the order and the exact
// split as well as the area covered.
std::string text(const std::vector<RECT>& rects)
{
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
            + std::to_string(r.bottom) + ")";
    return s;
}

class PaintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc;
        wc.lpfnWndProc = paintProc;
        wc.lpszClassName = u"PaintWnd";
        RegisterClass(&wc);
        frame = create(WS_POPUP | WS_VISIBLE, nullptr, { 0, 0, 200, 100 });
        left = create(WS_CHILD | WS_VISIBLE, frame, { 0, 0, 100, 100 });
        right = create(WS_CHILD | WS_VISIBLE, frame, { 100, 0, 200, 100 });
        dzt::win::pumpUntilIdle();
        g_seen.clear();
    }
    // Takes edges and passes on a width and height: { 100, 0, 200, 100 } becomes a window at 100,
    // 0 that is 100 wide. For a child the position counts from its parent's client area.
    static HWND create(DWORD style, HWND parent, RECT r)
    {
        return CreateWindowEx(0, u"PaintWnd", u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
            nullptr, nullptr, nullptr);
    }
    HWND frame = nullptr, left = nullptr, right = nullptr;
};

// A shown window waits to be painted, with its frame and background, and its children after it.
TEST_F(PaintingTest, ShowingPaintsParentsBeforeChildren)
{
    HWND popup = create(WS_POPUP, nullptr, { 300, 0, 400, 100 });
    // The child has WS_VISIBLE itself but stays unpainted as long as its parent is hidden.
    HWND inner = create(WS_CHILD | WS_VISIBLE, popup, { 0, 0, 10, 10 });
    dzt::win::pumpUntilIdle();
    EXPECT_TRUE(g_seen.empty()); // hidden windows are not painted
    ShowWindow(popup, SW_SHOWNA);
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(g_seen,
        (std::vector<std::pair<HWND, UINT>> { { popup, WM_PAINT }, { popup, WM_NCPAINT }, { popup, WM_ERASEBKGND },
            { inner, WM_PAINT }, { inner, WM_NCPAINT }, { inner, WM_ERASEBKGND } }));
}

TEST_F(PaintingTest, UpdateRegionsAreMergedExactly)
{
    InvalidateRect(frame, nullptr, FALSE);
    // Empties the update region, so the rectangles below come from a and b alone.
    ValidateRect(frame, nullptr);
    RECT a { 10, 10, 30, 30 }, b { 20, 20, 50, 40 };
    InvalidateRect(frame, &a, FALSE);
    InvalidateRect(frame, &b, TRUE);
    // The union is kept as bands from top to bottom: y 10 to 20 holds only a, 20 to 30 holds both
    // joined into x 10 to 50, and 30 to 40 holds only b.
    EXPECT_EQ(text(dzt::win::updateRegion(frame)->rects()), "(10,10,30,20)(10,20,50,30)(20,30,50,40)");
    RECT bounds;
    EXPECT_TRUE(GetUpdateRect(frame, &bounds, FALSE));
    EXPECT_EQ(text({ bounds }), "(10,10,50,40)");
    RECT cut { 0, 0, 200, 25 };
    ValidateRect(frame, &cut);
    // Everything above y = 25 is gone: the first band vanishes and the second now starts at 25.
    EXPECT_EQ(text(dzt::win::updateRegion(frame)->rects()), "(10,25,50,30)(20,30,50,40)");
    // Invalidation is clipped to the client area; a region handle names an area too.
    HRGN region = dzt::createRegionHandle(dzt::Region(RECT { 190, 90, 300, 300 }));
    EXPECT_TRUE(InvalidateRgn(frame, region, FALSE));
    EXPECT_TRUE(GetUpdateRect(frame, &bounds, FALSE));
    // The 200 by 100 client area cuts the region to (190,90,200,100); with the rest, the bounds
    // grow to the right and bottom edges.
    EXPECT_EQ(text({ bounds }), "(10,25,200,100)");
    dzt::deleteRegionHandle(region);
    EXPECT_FALSE(InvalidateRgn(frame, region, FALSE));
    // Erasing on asking waits for the erase flag.
    g_seen.clear();
    // The erase request made with b is still pending after the partial validation, so asking with
    // TRUE sends one WM_ERASEBKGND.
    EXPECT_TRUE(GetUpdateRect(frame, nullptr, TRUE));
    EXPECT_EQ(g_seen, (std::vector<std::pair<HWND, UINT>> { { frame, WM_ERASEBKGND } }));
}

// Children share their parent's invalidation unless it clips them.
TEST_F(PaintingTest, InvalidationReachesChildrenAsTheParentAllows)
{
    RECT across { 50, 0, 150, 10 };
    InvalidateRect(frame, &across, TRUE);
    // Each child holds its share in its own client coordinates: x 50 to 150 of the frame is 50 to
    // 100 in the left child and 0 to 50 in the right one.
    EXPECT_EQ(text(dzt::win::updateRegion(left)->rects()), "(50,0,100,10)");
    EXPECT_EQ(text(dzt::win::updateRegion(right)->rects()), "(0,0,50,10)");
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(g_seen,
        (std::vector<std::pair<HWND, UINT>> { { frame, WM_PAINT }, { frame, WM_ERASEBKGND }, { left, WM_PAINT },
            { left, WM_ERASEBKGND }, { right, WM_PAINT }, { right, WM_ERASEBKGND } }));
    g_seen.clear();
    // With WS_CLIPCHILDREN the frame keeps its invalidation to itself, until RDW_ALLCHILDREN asks
    // for the children explicitly.
    SetWindowLongPtr(frame, GWL_STYLE, GetWindowLongPtr(frame, GWL_STYLE) | WS_CLIPCHILDREN);
    InvalidateRect(frame, &across, FALSE);
    EXPECT_TRUE(dzt::win::updateRegion(left)->isEmpty());
    RedrawWindow(frame, &across, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_FALSE(dzt::win::updateRegion(left)->isEmpty());
}

struct RedrawRow {
    const char* name;
    UINT flags;
    // Indexes stand in for handles because the table is built before any window exists; the test
    // maps them.
    std::vector<std::pair<int, UINT>> now; // window index (0 frame, 1 left, 2 right), message
};

// With RDW_UPDATENOW the frame and background messages come before WM_PAINT, unlike in a pumped
// paint. A row without RDW_ERASE or RDW_FRAME must not send the matching message.
const RedrawRow kRedrawRows[] = {
    { "update now", RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN,
        { { 0, WM_NCPAINT }, { 0, WM_ERASEBKGND }, { 0, WM_PAINT }, { 1, WM_NCPAINT }, { 1, WM_ERASEBKGND },
            { 1, WM_PAINT }, { 2, WM_NCPAINT }, { 2, WM_ERASEBKGND }, { 2, WM_PAINT } } },
    { "erase now", RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_NOCHILDREN, { { 0, WM_ERASEBKGND } } },
    { "update now without erasing", RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN, { { 0, WM_PAINT } } },
    { "internal paint", RDW_INTERNALPAINT | RDW_UPDATENOW | RDW_NOCHILDREN, { { 0, WM_PAINT } } },
    { "validate", RDW_VALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN, {} },
};

TEST_F(PaintingTest, RedrawWindowSendsWhatItIsToldNowInOrder)
{
    const HWND windows[] = { frame, left, right };
    for (const auto& row : kRedrawRows) {
        SCOPED_TRACE(row.name);
        g_seen.clear();
        EXPECT_TRUE(RedrawWindow(frame, nullptr, nullptr, row.flags));
        std::vector<std::pair<HWND, UINT>> expected;
        for (auto [index, msg] : row.now)
            expected.emplace_back(windows[index], msg);
        EXPECT_EQ(g_seen, expected);
        // Drains what a row leaves pending, such as the WM_PAINT still due after "erase now", so
        // that it cannot show up in the next row.
        dzt::win::pumpUntilIdle();
    }
}

// The pump makes WM_PAINT after posted messages and before timers; a window
// asked to paint without an update region gets one WM_PAINT.
TEST_F(PaintingTest, PumpedPaintComesAfterPostedMessages)
{
    // The paint is requested first and the message posted second, yet the message must come out
    // first.
    RedrawWindow(left, nullptr, nullptr, RDW_INTERNALPAINT);
    PostMessage(right, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(m.hwnd, left);
    // Taking the message uses up the internal paint request even though nothing is dispatched, so
    // the next peek finds nothing.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // UpdateWindow paints now, and only a window with something to paint.
    InvalidateRect(right, nullptr, FALSE);
    g_seen.clear();
    EXPECT_TRUE(UpdateWindow(right));
    // Succeeds without sending anything, since the left child has no update region; the log below
    // shows only the right one.
    EXPECT_TRUE(UpdateWindow(left));
    EXPECT_EQ(g_seen, (std::vector<std::pair<HWND, UINT>> { { right, WM_PAINT } }));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(right);
    EXPECT_FALSE(UpdateWindow(right));
    EXPECT_FALSE(InvalidateRect(right, nullptr, TRUE));
    EXPECT_FALSE(GetUpdateRect(right, nullptr, FALSE));
}

// A size change leaves the whole client area to repaint.
TEST_F(PaintingTest, SizingInvalidatesTheClientArea)
{
    // SWP_NOMOVE makes the zero position meaningless; only the new 80 by 60 size counts.
    SetWindowPos(left, nullptr, 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(text(dzt::win::updateRegion(left)->rects()), "(0,0,80,60)");
    dzt::win::pumpUntilIdle();
    // A pure move leaves the window's own client area valid, and SWP_NOSIZE keeps the zero size
    // from being applied.
    SetWindowPos(left, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(dzt::win::updateRegion(left)->isEmpty());
}

} // namespace
