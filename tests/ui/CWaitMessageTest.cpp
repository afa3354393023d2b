// The wait window on template 4575 of the language module: nothing happens
// before Create or without the template; text, position and range reach the
// controls; the parent is disabled while the window is shown and enabled
// when it is hidden or destroyed, also by the object's destructor; show with
// a new parent disables that parent and centres over it.

#include "ui/CWaitMessage.h"

#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"
#include "tests/ui/LanguageModuleFixture.h"

#include <gtest/gtest.h>

namespace {

class CWaitMessageTest : public dzt::test::LanguageModuleFixture {
protected:
    // The two windows lie apart, with centres at 400, 300 and 1200, 250, so a wait window centred
    // over the wrong one is noticed. Loading the language module is left to each test, because one
    // of them needs a module without the template.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"Haupt", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
        ASSERT_TRUE(other.CreateEx(0, AFX_WND, u"Andere", WS_POPUP | WS_VISIBLE, 1000, 100, 400, 300, nullptr, nullptr));
    }
    CString controlText(const CWaitMessage& wait, int id) const
    {
        CString text;
        wait.GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    static CPoint centre(HWND h)
    {
        RECT r {};
        ::GetWindowRect(h, &r);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Members, so they are destroyed after a wait object local to a test, whose destructor still
    // has to enable its parent.
    CWnd parent;
    CWnd other;
};

TEST_F(CWaitMessageTest, NothingHappensBeforeCreate)
{
    useLanguageModule("views.rc");
    CWaitMessage wait(&parent);
    wait.setText(u"Berechnung");
    wait.setPos(50);
    wait.setRange(0, 10);
    // Disabling the parent with no window to show would block the user for nothing, so this call
    // must leave it alone.
    wait.show(nullptr);
    EXPECT_EQ(wait.m_text, u"");
    EXPECT_EQ(wait.m_hWnd, nullptr);
    EXPECT_TRUE(parent.IsWindowEnabled());
    wait.hide();
    EXPECT_FALSE(wait.DestroyWindow());
}

TEST_F(CWaitMessageTest, TextPositionAndRangeReachTheControls)
{
    useLanguageModule("views.rc");
    CWaitMessage wait(&parent);
    ASSERT_TRUE(wait.Create(&parent));
    // Both start at -1, so the 0 and 100 expected below must come from the control: this is the
    // range Create leaves before setRange is called.
    int lower = -1, upper = -1;
    wait.m_progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    wait.setText(u"Räume werden berechnet");
    EXPECT_EQ(controlText(wait, CWaitMessage::kTextId), u"Räume werden berechnet");
    wait.setRange(5, 500);
    wait.m_progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 5);
    EXPECT_EQ(upper, 500);
    wait.setPos(40);
    EXPECT_EQ(wait.m_progress.GetPos(), 40);
    // Centred over the parent.
    EXPECT_EQ(centre(wait.m_hWnd), centre(parent.m_hWnd));
}

TEST_F(CWaitMessageTest, ParentIsDisabledWhileShownAndEnabledAfterwards)
{
    useLanguageModule("views.rc");
    CWaitMessage wait(&parent);
    ASSERT_TRUE(wait.Create(&parent));
    // A null argument keeps the parent given earlier, so that is the window expected to be
    // disabled.
    wait.show(nullptr);
    EXPECT_TRUE(::IsWindowVisible(wait.m_hWnd));
    EXPECT_FALSE(parent.IsWindowEnabled());
    wait.hide();
    EXPECT_FALSE(::IsWindowVisible(wait.m_hWnd));
    EXPECT_TRUE(parent.IsWindowEnabled());
    // Shown a second time so that DestroyWindow, and not hide, has to enable the parent.
    wait.show(nullptr);
    EXPECT_FALSE(parent.IsWindowEnabled());
    EXPECT_TRUE(wait.DestroyWindow());
    EXPECT_TRUE(parent.IsWindowEnabled());
    EXPECT_EQ(wait.m_hWnd, nullptr);
}

TEST_F(CWaitMessageTest, DestroyingTheObjectWhileShownEnablesTheParent)
{
    useLanguageModule("views.rc");
    // Kept outside the block, since the handle is tested after the wait object is gone.
    HWND window = nullptr;
    {
        CWaitMessage wait(&parent);
        ASSERT_TRUE(wait.Create(&parent));
        wait.show(nullptr);
        window = wait.m_hWnd;
        EXPECT_FALSE(parent.IsWindowEnabled());
    }
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(parent.IsWindowEnabled());
}

TEST_F(CWaitMessageTest, ShowWithANewParentDisablesThatParent)
{
    useLanguageModule("views.rc");
    CWaitMessage wait(&parent);
    ASSERT_TRUE(wait.Create(&parent));
    wait.show(&other);
    EXPECT_EQ(::GetParent(wait.m_hWnd), other.m_hWnd);
    EXPECT_FALSE(other.IsWindowEnabled());
    // This one was never disabled, because the window had not been shown over it when the new
    // parent took its place.
    EXPECT_TRUE(parent.IsWindowEnabled());
    EXPECT_EQ(centre(wait.m_hWnd), centre(other.m_hWnd));
    wait.hide();
    EXPECT_TRUE(other.IsWindowEnabled());
}

TEST_F(CWaitMessageTest, MissingTemplateMakesNoWindowAndLaterCallsDoNothing)
{
    useLanguageModule("no-wait.rc");
    CWaitMessage wait(&parent);
    EXPECT_FALSE(wait.Create(&parent));
    EXPECT_EQ(wait.m_hWnd, nullptr);
    wait.setText(u"x");
    // A parent may be disabled only when there is a window to show, so the new one has to stay
    // enabled after the failed Create.
    wait.show(&other);
    EXPECT_TRUE(other.IsWindowEnabled());
    EXPECT_EQ(wait.m_text, u"");
}

} // namespace
