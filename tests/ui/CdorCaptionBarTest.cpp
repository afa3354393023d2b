// The frame caption bar: the buttons' placement, setMaximized, the hit-test
// table, presses forwarded to the frame, the system menu, the title with its
// ellipsis, setCaptionHeight, the icon from the support folder, the resource
// or none, and the docking state in the settings store.

#include "ui/CdorCaptionBar.h"

#include "base/region/CRegionManager.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMemDC.h"
#include "platform/afx/CWinAppEx.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/registry/Registry.h"
#include "platform/sys/SystemInfo.h"
#include "platform/testing/DrawingReaders.h"
#include "platform/testing/UserInput.h"
#include "platform/win/Menus.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "tests/testkit/RegistryTestSupport.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"
#include "ui/CdorVisualManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// Drives a caption bar docked in a real frame window and reads the outcome from three places: the
// buttons' window rectangles, the messages the frame notes and the popup menus the tracker
// records. The fixture creates the frame first. A test then puts icon files, product names or
// resources in place and calls create(), because the bar looks for its icon and title while it is
// being created. Hit tests and mouse input take screen coordinates, while the expected rectangles
// are in the bar's client coordinates, so the fixture's helpers convert between the two.
struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A frame that notes the mouse and system commands it gets and how often it is laid out.
class CNotingFrame : public CFrameWndEx {
public:
    ~CNotingFrame() override;
    // In order of arrival and not emptied by the frame itself, so a test that counts messages
    // clears it right before the step it checks.
    std::vector<Sent> sent;
    // Compare it with an earlier reading, not with zero: create() has already laid the frame out.
    int layouts = 0;
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++layouts;
        CFrameWndEx::RecalcLayout(bNotify);
    }
    // Notes the four messages and ends them here. Swallowing SC_CLOSE also matters: passed on, a
    // click on the close button would close the frame in the middle of a test.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONUP || message == WM_NCLBUTTONDBLCLK
            || message == WM_SYSCOMMAND) {
            sent.push_back({ message, wParam, lParam });
            // Moving and maximizing are the window system's; only what arrives counts here.
            return 0;
        }
        return CFrameWndEx::WindowProc(message, wParam, lParam);
    }
};
CNotingFrame::~CNotingFrame() = default;

// 59397 in decimal, the form in which it returns in the section name "Pane-59397" and in the
// resource script, where the icon and the string carry the same number.
constexpr UINT kBarId = 0xE805;

// The members are constructed before SetUp runs, so the process state is reset with the objects
// already there but before any of their windows is created.
class CaptionBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        dzt::test::resetProcessState();
        dzt::gdi::setFixedMetrics(8);
        // The program's folder becomes Prog in the temporary directory, so SUPPORT beside the
        // pretended executable is the folder that supportIcon() fills.
        dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, m_dir / "Prog" / "host");
        std::filesystem::create_directories(m_dir / "Prog" / "SUPPORT");
        setProductInfo(u"Planer", u"Planer 2024");
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CdorVisualManager));
        // Borrowed from GetInstance(), not owned by the fixture. The cast gives null if another
        // manager class is active, and the assertion then keeps the test body from running.
        manager = dynamic_cast<CdorVisualManager*>(CMFCVisualManager::GetInstance());
        ASSERT_NE(manager, nullptr);
        // A popup of 600 x 400 pixels without a system caption. The bar takes its title from this
        // window text when it is created.
        ASSERT_TRUE(frame.Create(nullptr, u"Kälteplaner - Projekt 1",
            WS_POPUP | WS_VISIBLE | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
            CRect(100, 100, 700, 500)));
    }
    // The override is process-wide and points into this test's temporary directory, so it must not
    // outlast the test.
    void TearDown() override { dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, std::nullopt); }

    // A failed assertion in here leaves create() alone and the calling test runs on. The closing
    // layout gives the docked bar its final size, so widths and button positions are read after
    // this call.
    void create()
    {
        ASSERT_TRUE(bar.Create(&frame, kBarId));
        ASSERT_TRUE(frame.DockPane(&bar));
        frame.RecalcLayout();
    }
    // Maps the window's screen rectangle into the bar's client area. The count of 2 treats the
    // rectangle as two points, so both corners are moved.
    CRect inBar(CWnd& wnd)
    {
        CRect r;
        wnd.GetWindowRect(&r);
        ::MapWindowPoints(nullptr, bar.m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
        return r;
    }
    // The opposite direction to inBar(). Points outside the bar are fine: screen(50, -3) lies
    // three pixels above it.
    CPoint screen(int x, int y)
    {
        POINT p { x, y };
        ::ClientToScreen(bar.m_hWnd, &p);
        return p;
    }
    // In screen coordinates, as HitTest and the mouse driver take them. It works for a hidden
    // button too, since hiding a window leaves its rectangle unchanged.
    CPoint centreOf(CWnd& wnd)
    {
        CRect r;
        wnd.GetWindowRect(&r);
        return r.CenterPoint();
    }
    // Depends on the docked layout, so the tests express button positions relative to it instead
    // of as fixed numbers.
    int barWidth()
    {
        CRect r;
        bar.GetClientRect(&r);
        return r.Width();
    }
    int barHeight()
    {
        CRect r;
        bar.GetClientRect(&r);
        return r.Height();
    }
    // An icon file of the platform's fixtures under a name of the support folder.
    void supportIcon(const std::string& name)
    {
        // copy_file throws if the target exists, so a name can be used once per test. The SUPPORT
        // folder has to be there already; SetUp makes it.
        std::filesystem::copy_file(dzt::test::dataDir() / ".." / ".." / "platform" / "data" / "images" / "two-sizes.ico",
            m_dir / "Prog" / "SUPPORT" / name);
    }

    // Declared first and therefore destroyed last, after the bar, the frame and the application.
    // The bar, declared last, goes before the frame that is its parent.
    dzt::test::TempDir m_dir;
    CWinAppEx app { u"Planer" };
    CdorVisualManager* manager = nullptr;
    CNotingFrame frame;
    CdorCaptionBar bar;
};

TEST_F(CaptionBar, ButtonsSitAtTheRightEndBySizeOfTheStrip)
{
    // The size is read when the buttons are placed, so a later change shows after the next
    // WM_SIZE.
    manager->m_sizeCaptionButton = CSize(16, 14);
    create();
    bar.setCaptionHeight(20);
    ASSERT_EQ(barHeight(), 20);
    const int w = barWidth();
    // Centred vertically: (20 - 14) / 2 = 3, so the button runs from 3 to 17. From right to left
    // each button starts 17 pixels further on, its width of 16 and a gap of one.
    EXPECT_EQ(inBar(bar.GetCloseButton()), CRect(w - 16, 3, w, 17));
    EXPECT_EQ(inBar(bar.GetMaximizeButton()), CRect(w - 33, 3, w - 17, 17));
    EXPECT_EQ(inBar(bar.GetMinimizeButton()), CRect(w - 50, 3, w - 34, 17));

    // Pictures higher than the bar: squares of their height less two, one pixel in.
    manager->m_sizeCaptionButton = CSize(16, 30);
    // The window keeps its size; the message repeats the present one to have the buttons placed
    // again with the new picture size.
    bar.SendMessage(WM_SIZE, 0, MAKELPARAM(w, 20));
    // 30 - 2 = 28 is both width and height, and the picture width of 16 no longer counts. The
    // right edge is w + 1 and the left one w + 1 - 28 = w - 27. The step to the next button is 28
    // + 1 = 29.
    EXPECT_EQ(inBar(bar.GetCloseButton()), CRect(w - 27, 1, w + 1, 29));
    EXPECT_EQ(inBar(bar.GetMaximizeButton()), CRect(w - 56, 1, w - 28, 29));
    EXPECT_EQ(inBar(bar.GetMinimizeButton()), CRect(w - 85, 1, w - 57, 29));
}

TEST_F(CaptionBar, WithoutAStripTheButtonsKeepTheirOwnSize)
{
    create();
    // The system caption: 23 high, buttons of 36 x 22.
    ASSERT_EQ(barHeight(), 23);
    const int w = barWidth();
    // (23 - 22) / 2 is 0 in whole numbers, so the buttons touch the top. The step is 36 + 1 = 37,
    // which puts the left edge of the third button at w - 3 * 36 - 2 = w - 110.
    EXPECT_EQ(inBar(bar.GetCloseButton()), CRect(w - 36, 0, w, 22));
    EXPECT_EQ(inBar(bar.GetMinimizeButton()), CRect(w - 110, 0, w - 74, 22));
    // The texts given at creation are German. setMaximized() replaces the middle one with an
    // English text, so the wording depends on whether it has been called.
    EXPECT_EQ(bar.GetCloseButton().GetTooltip(), CString(u"Schließen"));
    EXPECT_EQ(bar.GetMaximizeButton().GetTooltip(), CString(u"Maximieren"));
    EXPECT_EQ(bar.GetMinimizeButton().GetTooltip(), CString(u"Minimieren"));
    EXPECT_EQ(bar.GetPaneStyle() & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_BORDER_3D), CBRS_ALIGN_TOP)
        << "the borders go before the window is made";
    EXPECT_EQ(bar.GetControlBarStyle(), 0u);
    EXPECT_EQ(bar.GetTitle(), CString(u"Kälteplaner - Projekt 1"));
    CString own;
    bar.GetWindowText(own);
    EXPECT_TRUE(own.IsEmpty()) << "the title is the bar's, not the window's text";
}

TEST_F(CaptionBar, SetMaximizedSwitchesCommandHitCodeTooltipAndSystemMenu)
{
    create();
    CdorCaptionBarButton& middle = bar.GetMaximizeButton();
    EXPECT_EQ(middle.GetCommand(), static_cast<UINT>(SC_MAXIMIZE));
    // There is no separate hit code for restoring, so HTMAXBUTTON is expected both for SC_MAXIMIZE
    // and for SC_RESTORE.
    EXPECT_EQ(bar.HitTest(centreOf(middle)), HTMAXBUTTON);

    bar.setMaximized(TRUE);
    EXPECT_TRUE(bar.IsMaximized());
    EXPECT_EQ(middle.GetCommand(), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(bar.HitTest(centreOf(middle)), HTMAXBUTTON);
    EXPECT_EQ(middle.GetTooltip(), CString(u"Restore down"));

    auto& tracker = dzt::win::PopupTracker::instance();
    const POINT at { 150, 110 };
    bar.ShowSystemMenu(&at);
    ASSERT_EQ(tracker.records().size(), 1u);
    // Looks at the latest recorded menu, so it must be called after the ShowSystemMenu() whose
    // flags are meant.
    auto flagsOf = [&](UINT id) {
        for (const auto& item : tracker.records().back().tree)
            if (item.id == id)
                return item.flags;
        return 0xFFFFFFFFu;
    };
    // A maximized frame can be neither sized, moved nor maximized again, which leaves restoring
    // enabled. The normal state further down expects the reverse.
    for (UINT id : { SC_SIZE, SC_MOVE, SC_MAXIMIZE }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(flagsOf(id) & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
    }
    EXPECT_EQ(flagsOf(SC_RESTORE) & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_EQ(tracker.records().back().pt.x, 150);
    // FALSE fetches the frame's present system menu without resetting it. The next call asks for
    // the default item by identifier, so it returns SC_CLOSE and not a position.
    HMENU system = ::GetSystemMenu(frame.m_hWnd, FALSE);
    EXPECT_EQ(::GetMenuDefaultItem(system, FALSE, 0), static_cast<UINT>(SC_CLOSE));

    bar.setMaximized(FALSE);
    EXPECT_EQ(middle.GetCommand(), static_cast<UINT>(SC_MAXIMIZE));
    EXPECT_EQ(middle.GetTooltip(), CString(u"Maximize")) << "not translated";
    // The flags are set when the menu is shown; the record from the maximized state keeps its own,
    // so a second menu is needed.
    bar.ShowSystemMenu(&at);
    for (UINT id : { SC_SIZE, SC_MOVE, SC_MAXIMIZE })
        EXPECT_EQ(flagsOf(id) & MF_GRAYED, 0u);
    EXPECT_NE(flagsOf(SC_RESTORE) & MF_GRAYED, 0u);

    // A choice comes to the bar as a command and goes on to the frame as a system command.
    dzt::win::MenuChoice choice;
    // The choice is queued before the menu opens, since nobody is there to pick an item while it
    // is tracked. pump() then delivers the waiting messages before the frame's list is read.
    choice.kind = dzt::win::MenuChoice::Kind::Id;
    choice.id = SC_MINIMIZE;
    tracker.pushChoice(choice);
    bar.ShowSystemMenu(&at);
    dzt::drive::pump();
    ASSERT_FALSE(frame.sent.empty());
    EXPECT_EQ(frame.sent.back().message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(frame.sent.back().wParam, static_cast<WPARAM>(SC_MINIMIZE));
    EXPECT_EQ(frame.sent.back().lParam, 0);
}

TEST_F(CaptionBar, HitTestTable)
{
    // Must come before create(). Without an icon there is no icon area, and the HTSYSMENU rows
    // would give HTCAPTION.
    supportIcon("Planer.ico");
    create();
    ASSERT_EQ(bar.GetIconSize(), CSize(32, 32));
    const int w = barWidth();
    // The icon area covers x from 0 to 22, though the icon itself is 32 wide. The point between
    // two buttons is x = w - 37: the close button starts at w - 36 and the maximize button ends
    // before w - 37, so the pixel belongs to neither.
    struct Row {
        const char* what;
        CPoint point;
        LRESULT code;
    } const rows[] = {
        { "above the bar", screen(50, -3), HTNOWHERE },
        { "right of the bar", screen(w + 2, 5), HTNOWHERE },
        { "the icon area", screen(5, 5), HTSYSMENU },
        { "the icon area's last pixel", screen(22, 22), HTSYSMENU },
        { "right of the icon area", screen(23, 5), HTCAPTION },
        { "the title", screen(200, 10), HTCAPTION },
        { "close", centreOf(bar.GetCloseButton()), HTCLOSE },
        { "maximize", centreOf(bar.GetMaximizeButton()), HTMAXBUTTON },
        { "minimize", centreOf(bar.GetMinimizeButton()), HTMINBUTTON },
        { "between two buttons", screen(inBar(bar.GetCloseButton()).left - 1, 5), HTCAPTION },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(bar.HitTest(row.point), row.code);
    }

    // Other commands of a button; a button that holds the capture answers wherever the mouse is.
    bar.GetMinimizeButton().SetCommand(SC_CONTEXTHELP);
    // The code follows the button's present command and not which of the three buttons it is.
    // SC_MOVE has no button code, so the point counts as part of the caption.
    EXPECT_EQ(bar.HitTest(centreOf(bar.GetMinimizeButton())), HTHELP);
    bar.GetMinimizeButton().SetCommand(SC_MOVE);
    EXPECT_EQ(bar.HitTest(centreOf(bar.GetMinimizeButton())), HTCAPTION);
    ::SetCapture(bar.GetCloseButton().m_hWnd);
    // The point lies on the title, yet the captured button answers. The capture is released before
    // the next check, which would otherwise get this answer too.
    EXPECT_EQ(bar.HitTest(screen(200, 10)), HTCLOSE);
    ::ReleaseCapture();
    bar.GetCloseButton().ShowWindow(SW_HIDE);
    EXPECT_EQ(bar.HitTest(centreOf(bar.GetCloseButton())), HTCAPTION) << "hidden buttons do not count";
}

TEST_F(CaptionBar, PressesReleasesAndDoubleClicksGoToTheFrame)
{
    create();
    // Hands the message to PreTranslateMessage, where the forwarding happens, and returns whether
    // it was consumed. The cursor is moved to the same point so that it agrees with lParam. The
    // list is cleared after the move, so that only the forwarded message is counted.
    auto forward = [&](UINT message, CPoint at) {
        dzt::drive::mouseMove(at);
        frame.sent.clear();
        // Client mouse messages carry client coordinates, while the non-client messages the frame
        // receives carry screen coordinates. That is why the expected position is built from the
        // unconverted point.
        CPoint client = at;
        ::ScreenToClient(bar.m_hWnd, &client);
        MSG msg {};
        msg.hwnd = bar.m_hWnd;
        msg.message = message;
        msg.lParam = MAKELPARAM(client.x, client.y);
        return app.PreTranslateMessage(&msg);
    };
    const CPoint title = screen(200, 10);
    const LPARAM position = MAKELPARAM(title.x, title.y);
    struct Row {
        UINT message, forwarded;
    } const rows[] = { { WM_LBUTTONDOWN, WM_NCLBUTTONDOWN }, { WM_LBUTTONUP, WM_NCLBUTTONUP },
        { WM_LBUTTONDBLCLK, WM_NCLBUTTONDBLCLK } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_TRUE(forward(row.message, title));
        ASSERT_EQ(frame.sent.size(), 1u);
        EXPECT_EQ(frame.sent[0].message, row.forwarded);
        EXPECT_EQ(frame.sent[0].wParam, static_cast<WPARAM>(HTCAPTION));
        EXPECT_EQ(frame.sent[0].lParam, position);
    }
    // Other messages and the buttons' presses stay where they are.
    EXPECT_FALSE(forward(WM_MOUSEMOVE, title));
    EXPECT_FALSE(forward(WM_RBUTTONDOWN, title));
    EXPECT_FALSE(forward(WM_LBUTTONDOWN, centreOf(bar.GetCloseButton())));
    EXPECT_TRUE(frame.sent.empty());

    // A click on a caption button comes to the bar as its command and goes on as a system command.
    dzt::drive::click(centreOf(bar.GetCloseButton()));
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(frame.sent[0].wParam, static_cast<WPARAM>(SC_CLOSE));
    // Commands outside the system range go to the window base.
    frame.sent.clear();
    EXPECT_FALSE(bar.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0) && !frame.sent.empty());
    // The key in lParam has to reach the frame unchanged. The count of one after pumping also
    // shows that command 100 sent nothing on.
    bar.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'x');
    dzt::drive::pump();
    ASSERT_EQ(frame.sent.size(), 1u);
    EXPECT_EQ(frame.sent[0].wParam, static_cast<WPARAM>(SC_KEYMENU));
    EXPECT_EQ(frame.sent[0].lParam, 'x');
}

TEST_F(CaptionBar, TheIconPressOpensTheSystemMenuBelowTheBar)
{
    supportIcon("Planer.ico");
    create();
    // The cursor is put over the icon area as well, so that its position and the message's point
    // agree.
    dzt::drive::mouseMove(screen(5, 5));
    MSG msg {};
    msg.hwnd = bar.m_hWnd;
    msg.message = WM_LBUTTONDOWN;
    msg.lParam = MAKELPARAM(5, 5);
    EXPECT_TRUE(app.PreTranslateMessage(&msg));
    auto& tracker = dzt::win::PopupTracker::instance();
    ASSERT_EQ(tracker.records().size(), 1u);
    CRect rect;
    bar.GetWindowRect(&rect);
    // The menu opens at the bar's lower left corner and not at the point of the press.
    EXPECT_EQ(tracker.records()[0].pt.x, rect.left);
    EXPECT_EQ(tracker.records()[0].pt.y, rect.bottom);
    EXPECT_EQ(tracker.records()[0].owner, bar.m_hWnd) << "the choice comes to the bar";
}

TEST_F(CaptionBar, RightClicksOnTheTitleAndOnAButton)
{
    create();
    auto& tracker = dzt::win::PopupTracker::instance();
    const CPoint title = screen(150, 8);
    dzt::drive::rightClick(title);
    ASSERT_EQ(tracker.records().size(), 1u);
    // Here the menu opens at the click itself, in screen coordinates, unlike the one from the
    // icon.
    EXPECT_EQ(tracker.records()[0].pt.x, title.x);
    EXPECT_EQ(tracker.records()[0].pt.y, title.y);
    dzt::drive::rightClick(centreOf(bar.GetMinimizeButton()));
    EXPECT_EQ(tracker.records().size(), 1u) << "a right click on a button does nothing";
}

TEST_F(CaptionBar, ALongTitleEndsWithAnEllipsisBeforeTheMinimizeButton)
{
    supportIcon("Planer.ico");
    create();
    // Far wider than any room the 600 pixel frame can offer, so the text has to be cut.
    bar.SetWindowText(CString(std::u16string(200, u'W').c_str()));
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(barWidth(), barHeight(), 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    dzt::gdi::setRecording(dc.GetSafeHdc(), true);
    // Painting goes straight to the given DC. Through a memory DC in between, the text call would
    // not be recorded on the DC that is read below.
    CMemDC::m_bUseMemoryDC = FALSE;
    bar.DoPaint(&dc);
    auto calls = dzt::drive::readRecordedCalls(dc.GetSafeHdc());
    ASSERT_FALSE(calls.isError());
    std::string text;
    // Keeps the arguments of the last DrawText call. If no text was drawn the string stays empty
    // and both searches below fail.
    for (const auto& call : calls.value())
        if (call.name == "DrawText")
            text = call.arguments;
    // The bitmap must be out of the DC before it is destroyed, because GDI does not delete a
    // selected bitmap.
    dc.SelectObject(before);
    // With the minimize button starting at w - 110 this gives w - 105. The left edge of 38 equals
    // the icon's 32 pixels plus 6.
    const int right = inBar(bar.GetMinimizeButton()).left - 1 + 6;
    EXPECT_NE(text.find("..."), std::string::npos) << text;
    EXPECT_NE(text.find("38, 0, " + std::to_string(right) + ", "), std::string::npos) << text;
}

TEST_F(CaptionBar, PaintsOnTheFrameBackgroundAndButtonsByState)
{
    create();
    CClientDC screen(&frame);
    manager->PrepareFrameBackground(&screen, 600, 400);
    ASSERT_NE(manager->m_dcFrameBackground.GetSafeHdc(), nullptr);
    // A colour that nothing else here uses. The target bitmap starts black, so finding this colour
    // in it proves that the background was copied.
    manager->m_dcFrameBackground.FillSolidRect(0, 0, 600, 400, RGB(10, 200, 30));

    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(barWidth(), barHeight(), 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, barWidth(), barHeight(), RGB(0, 0, 0));
    CMemDC::m_bUseMemoryDC = FALSE;
    bar.DoPaint(&dc);
    EXPECT_EQ(dc.GetPixel(300, 1), RGB(10, 200, 30)) << "the frame background behind the bar";

    // The strip's picture by command and state: normal, highlighted, pressed.
    ASSERT_TRUE(manager->LoadImageFile(
        dzt::fromUtf8((dzt::test::dataDir() / ".." / ".." / "platform" / "data" / "images" / "strip120.bmp").string())
            .c_str()));
    // Draws one button into a 10 x 10 rectangle and returns the left edge of the source in the
    // strip as text. From a line holding " to 0, 0, " and " from 90, " it cuts out "90": six
    // characters are skipped for " from " and the text ends at the next comma. An empty result
    // means that no such line was recorded.
    auto drawn = [&](CdorCaptionBarButton& button, UINT state) {
        dzt::gdi::setRecording(dc.GetSafeHdc(), true);
        DRAWITEMSTRUCT item {};
        item.CtlType = ODT_BUTTON;
        item.hDC = dc.GetSafeHdc();
        item.rcItem = RECT { 0, 0, 10, 10 };
        item.itemState = state;
        button.DrawItem(&item);
        std::string from;
        for (const std::string& line : dzt::gdi::recordedCalls(dc.GetSafeHdc()))
            if (const std::size_t at = line.find(" from "); at != std::string::npos && line.find(" to 0, 0, ") != std::string::npos)
                from = line.substr(at + 6, line.find(',', at) - at - 6);
        return from;
    };
    CdorCaptionBarButton& close = bar.GetCloseButton();
    // The pictures are ten pixels wide, three to a command. Minimize starts at 0, restore at 60
    // and close at 90; the highlighted picture lies 10 further on and the pressed one 20.
    EXPECT_EQ(drawn(close, 0), "90");
    EXPECT_EQ(drawn(close, ODS_SELECTED), "110");
    // The highlight comes from a mouse move over the button and not from the item state, which is
    // 0 in both calls.
    close.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ASSERT_TRUE(close.IsHighlighted());
    EXPECT_EQ(drawn(close, 0), "100");
    ::ReleaseCapture();
    EXPECT_EQ(drawn(bar.GetMinimizeButton(), 0), "0");
    bar.setMaximized(TRUE);
    EXPECT_EQ(drawn(bar.GetMaximizeButton(), 0), "60") << "restore";
    dc.SelectObject(before);
}

TEST_F(CaptionBar, SetCaptionHeightLaysOutOnlyOnAChange)
{
    create();
    // Read after create(), whose own layouts must not count.
    const int before = frame.layouts;
    bar.setCaptionHeight(bar.GetCaptionHeight());
    EXPECT_EQ(frame.layouts, before);
    bar.setCaptionHeight(40);
    EXPECT_EQ(frame.layouts, before + 1);
    EXPECT_EQ(barHeight(), 40);
    // The width is a request for as much room as there is; 32767 returns as MRUWidth in the saved
    // state.
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(32767, 40));
}

TEST_F(CaptionBar, IconFromTheSupportFolderTheResourceOrNone)
{
    // The product name's file, else the version name's.
    supportIcon("Planer 2024.ico");
    // Just the version name's file exists, so the search has to pass over the missing "Planer.ico"
    // to find it.
    create();
    EXPECT_NE(bar.GetIcon(), nullptr);
    EXPECT_EQ(bar.GetIconSize(), CSize(32, 32));
    // The frame is given the same handle and not a copy.
    EXPECT_EQ(reinterpret_cast<HICON>(frame.SendMessage(WM_GETICON, ICON_BIG, 0)), bar.GetIcon());
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE).cy, 32) << "as high as the icon";

    // SetIcon destroys the previous icon; a monochrome icon has no size.
    HICON first = bar.GetIcon();
    // The bar owns its icon. The old handle is kept merely to show that a second DestroyIcon on it
    // fails.
    bar.SetIcon(nullptr);
    EXPECT_FALSE(::DestroyIcon(first)) << "already destroyed";
    EXPECT_EQ(bar.GetIconSize(), CSize(0, 0));
}

TEST_F(CaptionBar, IconFromTheResourceWithTheBarsIdentifier)
{
    dzt::test::TempDir resources;
    std::filesystem::copy_file(dzt::test::dataDir() / ".." / ".." / "platform" / "data" / "images" / "two-sizes.ico",
        resources / "two-sizes.ico");
    // The icon and the string share the bar's identifier, since the bar looks for both under its
    // own number.
    dzt::test::writeFileBytes(resources / "in.rc",
        "ICON " + std::to_string(kBarId) + " \"two-sizes.ico\"\nSTRINGTABLE {\n  "
            + std::to_string(kBarId) + " \"Titel aus der Ressource\"\n}\n");
    int status = 0;
    // Error output is joined to the normal output, so a failed compilation shows its reason in the
    // assertion. The exit code is valid only once WIFEXITED holds, hence the order of that check.
    const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '"
            + (resources / "in.rc").string() + "' '" + (resources / "out.res").string() + "' 2>&1",
        status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    HMODULE module
        = LoadLibraryEx(dzt::fromUtf8((resources / "out.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Must precede create(), which searches this module. The emptied frame title is needed too:
    // with a window text, the bar would take that instead of the string resource.
    AfxSetResourceHandle(module);
    frame.SetWindowText(u"");
    create();
    EXPECT_NE(bar.GetIcon(), nullptr);
    EXPECT_EQ(bar.GetIconSize(), CSize(32, 32));
    EXPECT_EQ(bar.GetTitle(), CString(u"Titel aus der Ressource"));
}

TEST_F(CaptionBar, NoIconNoIconArea)
{
    // Neither a file nor a resource fits this name. Changing it after SetUp still works because it
    // is read in create().
    setProductInfo(u"Unbekannt", u"");
    create();
    EXPECT_EQ(bar.GetIcon(), nullptr);
    EXPECT_EQ(bar.HitTest(screen(5, 5)), HTCAPTION);
}

// "NAME = VALUE" of each value under the key, in the order written.
std::vector<std::string> valuesOf(const CString& path)
{
    std::vector<std::string> out;
    // Number values are listed with their content, others by name alone, so the two rectangles are
    // checked for presence and not for their coordinates.
    for (const dzt::test::RegistryValue& v : dzt::test::registryValues(path))
        out.push_back(v.type == REG_DWORD ? v.name + " = " + std::to_string(v.number()) : v.name);
    return out;
}

TEST_F(CaptionBar, SaveStateWritesTheEightValuesUnderItsSection)
{
    create();
    ASSERT_TRUE(bar.SaveState(u"Software\\K\\Planer\\Workspace\\"));
    const CString plain = u"Software\\K\\Planer\\Workspace\\Pane-59397";
    // Compared as a list, so the order of writing counts as well as the content.
    EXPECT_EQ(valuesOf(plain),
        (std::vector<std::string> { "ID = " + std::to_string(kBarId), "RectRecentFloat", "RectRecentDocked",
            "RecentFrameAlignment = " + std::to_string(CBRS_ALIGN_TOP), "RecentRowIndex = 0", "IsFloating = 0",
            "MRUWidth = 32767", "PinState = 0" }));
    // The section is appended to the path as it stands, which is why the first path ends with a
    // backslash and this one yields "PPane-2ab". The index is written in decimal, the second
    // number in lower-case hexadecimal: 2 and 0xAB give "2ab".
    ASSERT_TRUE(bar.SaveState(u"P", 2, 0xAB));
    EXPECT_EQ(valuesOf(u"PPane-2ab").size(), 8u);
}

} // namespace
