// The image button: the table of press, leave, re-enter and release (the
// command only on a release inside), focus and enabling back to idle, the
// picture's state quarters (the disabled one too) centred in the button, the
// bitmap through its masked image list and greyed when disabled.

#include "ui/CCoolButton.h"

#include "platform/afx/CMFCVisualManager.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/WindowState.h"
#include "ui/CdorVisualManager.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CCommandParent : public CWnd {
public:
    ~CCommandParent() override;
    std::vector<WPARAM> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // Kept whole: the low word is the control's id, the high word the notification code.
        // BN_CLICKED is 0, so a click's value equals the bare id.
        commands.push_back(wParam);
        return TRUE;
    }
};
CCommandParent::~CCommandParent() = default;

constexpr int kId = 30010;

class CoolButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        dzt::test::resetProcessState();
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CdorVisualManager));
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
        HWND control = ::CreateWindowEx(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 24, 24,
            parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kId)), nullptr, nullptr);
        // From here on the plain control's messages go through the CCoolButton object, so the
        // tests can send real window messages and read the object's flags.
        ASSERT_TRUE(button.SubclassWindow(control));
    }
    // The recorded lines of the button's paint into a 24 x 24 memory DC.
    std::vector<std::string> paint()
    {
        CDC dc;
        CBitmap bitmap;
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(24, 24, 1, 32, nullptr);
        CBitmap* before = dc.SelectObject(&bitmap);
        dzt::gdi::setRecording(dc.GetSafeHdc(), true);
        // Called directly rather than through WM_PAINT, so the lines show the flags as they stand
        // now. Recording is already on at this point; it must be, or the calls would leave no
        // lines.
        button.paint(dc);
        std::vector<std::string> lines = dzt::gdi::recordedCalls(dc.GetSafeHdc());
        // The bitmap is destroyed before the DC, being declared after it, and must not be selected
        // in a DC by then.
        dc.SelectObject(before);
        return lines;
    }
    // A match on part of a line is enough, so the tests name just the rectangles or calls they
    // care about.
    bool painted(const std::vector<std::string>& lines, const std::string& part)
    {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // A 64 x 16 picture of four 16 x 16 states.
    std::string picture()
    {
        CDC dc;
        CBitmap bitmap;
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(64, 16, 1, 32, nullptr);
        CBitmap* before = dc.SelectObject(&bitmap);
        // The states lie side by side, state i at x = 16 * i, each in its own shade of red: 0, 60,
        // 120 and 180.
        for (int i = 0; i < 4; ++i)
            dc.FillSolidRect(i * 16, 0, 16, 16, RGB(60 * i, 0, 0));
        const std::string path = (m_dir / "states.png").string();
        EXPECT_FALSE(dzt::gdi::writePng(dc.GetSafeHdc(), path).isError());
        dc.SelectObject(before);
        return path;
    }
    void move(int x, int y, bool held) { button.SendMessage(WM_MOUSEMOVE, held ? MK_LBUTTON : 0, MAKELPARAM(x, y)); }

    dzt::test::TempDir m_dir;
    CCommandParent parent;
    // Declared after the parent and so destroyed before it.
    CCoolButton button;
};

TEST_F(CoolButton, PressLeaveReEnterAndRelease)
{
    // The steps run in order on one button, each starting from the state the last one left. Points
    // are in client coordinates of the 24 x 24 button, so 5 and 6 lie inside and 40, -3 and 30
    // outside. The commands column is a running total, not the count of the step.
    struct Step {
        const char* what;
        UINT message;
        int x, y;
        bool held;
        bool hover, pressed, captured;
        std::size_t commands;
    } const steps[] = {
        { "enter", WM_MOUSEMOVE, 5, 5, false, true, false, true, 0 },
        { "press", WM_LBUTTONDOWN, 5, 5, true, true, true, true, 0 },
        { "leave held", WM_MOUSEMOVE, 40, 5, true, true, true, true, 0 },
        { "release outside", WM_LBUTTONUP, 40, 5, false, false, false, false, 0 },
        { "enter again", WM_MOUSEMOVE, 5, 5, false, true, false, true, 0 },
        { "press again", WM_LBUTTONDOWN, 5, 5, true, true, true, true, 0 },
        { "leave held", WM_MOUSEMOVE, -3, 5, true, true, true, true, 0 },
        { "re-enter held", WM_MOUSEMOVE, 6, 6, true, true, true, true, 0 },
        { "release inside", WM_LBUTTONUP, 6, 6, false, false, false, false, 1 },
        { "move out, button up", WM_MOUSEMOVE, 30, 30, false, false, false, false, 1 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // MAKELPARAM keeps 16 bits of each coordinate: -3 travels as 0xFFFD and has to be read
        // back as a signed number to lie left of the button.
        button.SendMessage(s.message, s.held ? MK_LBUTTON : 0, MAKELPARAM(s.x, s.y));
        EXPECT_EQ(button.IsHover(), s.hover);
        EXPECT_EQ(button.IsPressed(), s.pressed);
        EXPECT_EQ(button.IsMouseCaptured(), s.captured);
        // The button's own flag must agree with the system's capture after each step.
        EXPECT_EQ(::GetCapture() == button.m_hWnd, s.captured);
        EXPECT_EQ(parent.commands.size(), s.commands);
    }
    EXPECT_EQ(parent.commands, std::vector<WPARAM> { static_cast<WPARAM>(kId) }) << "a click's notification";
    EXPECT_EQ(::GetFocus(), button.m_hWnd) << "a press takes the focus";

    // Losing the focus or the enabled state ends the hover.
    move(5, 5, false);
    ASSERT_TRUE(button.IsHover());
    // Works only because the press above gave the button the focus; without it there would be no
    // focus to lose.
    parent.SetFocus();
    EXPECT_FALSE(button.IsHover());
    EXPECT_EQ(::GetCapture(), nullptr);
    move(5, 5, false);
    ASSERT_TRUE(button.IsHover());
    // Like EnableWindow, the result tells whether the button was disabled before, hence FALSE for
    // one that was enabled.
    EXPECT_TRUE(button.enable(FALSE) == FALSE) << "was enabled";
    EXPECT_FALSE(button.IsHover());
    EXPECT_FALSE(button.IsMouseCaptured());
    // A nonzero answer says that the background needs no further erasing.
    EXPECT_TRUE(button.SendMessage(WM_ERASEBKGND, 0, 0));
}

TEST_F(CoolButton, PictureStatesCentredAndTheDisabledQuarter)
{
    Gdiplus::Image image(dzt::fromUtf8(picture()).c_str());
    ASSERT_EQ(image.GetWidth(), 64u);
    // The button is a fixture member and outlives this local image, so the pointer has to be taken
    // back before the test ends.
    button.m_pPicture = &image;
    struct Row {
        const char* what;
        bool hover, pressed;
        int source;
    } const rows[] = { { "normal", false, false, 0 }, { "hover", true, false, 16 }, { "pressed", true, true, 32 },
        { "pressed, not over", false, true, 32 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The flags are set directly, without mouse messages. This also reaches pressed without
        // hover, a state that no step of the mouse table produces.
        button.m_bHover = row.hover;
        button.m_bPressed = row.pressed;
        const auto lines = paint();
        // A 16 x 16 state centred in 24 x 24 starts at (24 - 16) / 2 = 4 and ends at 20. The
        // source column is the left edge of the state: pressed is the third quarter, from 2 * 16 =
        // 32 to 48.
        EXPECT_TRUE(painted(lines, "to 4, 4, 20, 20 from " + std::to_string(row.source) + ", 0, "
                + std::to_string(row.source + 16) + ", 16"));
        // Hover and pressed let the visual manager fill; otherwise the bar face.
        EXPECT_EQ(painted(lines, "CdorVisualManager::FillButtonBackground 0, 0, 24, 24"), row.hover || row.pressed);
    }
    // Both flags are cleared so that only the disabled state can choose the quarter, the fourth
    // one, from 3 * 16 = 48 to 64.
    button.m_bHover = button.m_bPressed = false;
    button.EnableWindow(FALSE);
    const auto lines = paint();
    EXPECT_TRUE(painted(lines, "to 4, 4, 20, 20 from 48, 0, 64, 16"));
    EXPECT_FALSE(painted(lines, "GrayRect")) << "a picture brings its own disabled state";
    // A disabled button gets no mouse.
    button.m_pPicture = nullptr;
}

TEST_F(CoolButton, BitmapThroughTheImageListGreyedWhenDisabled)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(16, 16, 1, 32, nullptr));
    EXPECT_EQ(button.setBitmap(&bitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(button.m_clrMask, RGB(255, 0, 255));
    EXPECT_EQ(button.m_imageList.GetImageCount(), 1);
    EXPECT_EQ(button.m_bitmap.GetSafeHandle(), nullptr) << "the caller's bitmap is not copied";
    auto lines = paint();
    // Unlike a picture, the 16 x 16 bitmap is not centred, which would put it at 4, 4: it starts
    // one pixel in from the top left corner.
    EXPECT_TRUE(painted(lines, "to 1, 1, 17, 17"));
    EXPECT_FALSE(painted(lines, "GrayRect"));

    button.EnableWindow(FALSE);
    lines = paint();
    // The greying covers the whole 24 x 24 button, not just the bitmap's rectangle.
    EXPECT_TRUE(painted(lines, "CDrawingManager::GrayRect 0, 0, 24, 24"));

    // The light background lightens instead of filling.
    button.m_bLightBackground = true;
    // The button is still disabled here, so this checks the light background together with that
    // state.
    lines = paint();
    EXPECT_TRUE(painted(lines, "CDrawingManager::HighlightRect 0, 0, 24, 24"));

    CBitmap empty;
    // A bitmap without a handle, a null pointer and an absent resource all answer 0. The
    // successful call above answered 0 too, so the result does not tell them apart.
    EXPECT_EQ(button.setBitmap(&empty, 0), 0);
    EXPECT_EQ(button.setBitmap(nullptr, 0), 0);
    EXPECT_EQ(button.loadBitmap(65000, RGB(255, 0, 255)), 0) << "no such resource";
}

} // namespace
