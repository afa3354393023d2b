// Combo boxes on toolbars: the button's control is a child of its bar over the
// button's place, with the button's items; a choice in it sends the command to
// the frame; the manager draws its border and drop button in each state and is
// given the button.

#include "platform/afx/CMFCToolBarComboBoxButton.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCToolBar.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// File-level, because the handlers and the manager write here while the tests read; the fixture
// empties both vectors before each test.
std::vector<UINT> g_commands;
std::vector<std::string> g_drawn;

// Stands at the end of the command route: it records command 40010 and answers the update request
// for it from m_enabled.
class CComboFrame : public CFrameWndEx {
public:
    ~CComboFrame() override;
    void OnCombo() { g_commands.push_back(40010); }
    // The flag is read only when an update is requested, so a test that flips m_enabled must run
    // OnIdleUpdateCmdUI before the button and its box follow.
    void OnUpdateCombo(CCmdUI* ui) { ui->Enable(m_enabled); }
    BOOL m_enabled = TRUE;
    DECLARE_MESSAGE_MAP()
};
CComboFrame::~CComboFrame() = default;
BEGIN_MESSAGE_MAP(CComboFrame, CFrameWndEx)
ON_COMMAND(40010, OnCombo)
ON_UPDATE_COMMAND_UI(40010, OnUpdateCombo)
END_MESSAGE_MAP()

// Records what the combo operations are given.
class CComboManager : public CMFCVisualManager {
    // SetDefaultManager is given the runtime class and not an object, so the class must be
    // creatable by name. The tests hold no instance, which is why its notes go to g_drawn.
    DECLARE_DYNCREATE(CComboManager)
public:
    ~CComboManager() override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton) override
    {
        note("border", rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        // Forwarding to the base keeps the real drawing in place; the override only listens.
        CMFCVisualManager::OnDrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
    }
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton) override
    {
        note("button", rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        CMFCVisualManager::OnDrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
    }

private:
    static void note(const char* what, const CRect& r, BOOL disabled, BOOL dropped, BOOL highlighted,
        CMFCToolBarComboBoxButton* button)
    {
        // A disabled 120 x 28 field would give "border 0,0,120,28 disabled
        // CMFCToolBarComboBoxButton". Each state word brings its own leading blank, so a regular
        // one leaves a single blank before the class name.
        g_drawn.push_back(std::string(what) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + ","
            + std::to_string(r.right) + "," + std::to_string(r.bottom) + (disabled ? " disabled" : "")
            + (dropped ? " dropped" : "") + (highlighted ? " highlighted" : "") + " "
            + (button ? button->GetRuntimeClass()->m_lpszClassName : "none"));
    }
};
IMPLEMENT_DYNCREATE(CComboManager, CMFCVisualManager)
CComboManager::~CComboManager() = default;

// Gives each test a docked bar with a plain button at index 0 and the combo button at index 1. The
// frame is declared before the bar, so the bar is destroyed first, while its parent still exists.
struct ComboButton : ::testing::Test {
    CComboFrame frame;
    CMFCToolBar bar;
    CMFCToolBarComboBoxButton* combo = nullptr;
    void SetUp() override
    {
        g_commands.clear();
        g_drawn.clear();
        // Installed before any window exists, so all painting goes through the recording manager.
        CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CComboManager));
        ASSERT_TRUE(frame.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 200)));
        ASSERT_TRUE(bar.Create(&frame));
        ASSERT_EQ(bar.InsertButton(CMFCToolBarButton(40001, 0)), 0);
        // The model is a local that ends with SetUp; the bar keeps a copy. The tests therefore
        // work on the pointer fetched back from the bar, as changes to the model would not reach
        // it.
        CMFCToolBarComboBoxButton model(40010, -1, CBS_DROPDOWNLIST, 120);
        model.AddItem(u"Heizung", 1);
        model.AddItem(u"Lüftung", 2);
        model.AddItem(u"Sanitär", 3);
        model.SelectItem(1, FALSE);
        ASSERT_EQ(bar.InsertButton(model), 1);
        combo = dynamic_cast<CMFCToolBarComboBoxButton*>(bar.GetButton(1));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(frame.DockPane(&bar));
    }
    // The default manager is shared by the whole process, so it is reset for whatever test runs
    // next.
    void TearDown() override { CMFCVisualManager::SetDefaultManager(nullptr); }
    // Clearing first drops notes from earlier painting. UpdateWindow paints before it returns, so
    // the vector holds exactly this one pass.
    std::vector<std::string> paintCombo()
    {
        g_drawn.clear();
        combo->GetComboBox()->Invalidate();
        ::UpdateWindow(combo->GetComboBox()->m_hWnd);
        return g_drawn;
    }
};

TEST_F(ComboButton, TheControlIsAChildOfTheBarOverTheButtonWithItsItems)
{
    CComboBox* box = combo->GetComboBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(::IsWindow(box->m_hWnd));
    EXPECT_EQ(::GetParent(box->m_hWnd), bar.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(box->m_hWnd), 40010);
    EXPECT_EQ(combo->GetRuntimeClass(), RUNTIME_CLASS(CMFCToolBarComboBoxButton));
    EXPECT_EQ(box->GetCount(), 3);
    EXPECT_EQ(box->GetCurSel(), 1);
    EXPECT_EQ(box->GetItemData(2), 3u);
    EXPECT_EQ(CString(combo->GetText()), CString(u"Lüftung"));
    EXPECT_EQ(combo->GetItemData(), 2u);
    EXPECT_EQ(combo->GetItem(7), nullptr);

    // Its place is the button's: 120 wide after the first button, the field centred in the bar's height.
    bar.AdjustLocations();
    // 29 is the bar's left border of 6 plus the first button's width of 23.
    EXPECT_EQ(combo->Rect().left, 29);
    EXPECT_EQ(combo->Rect().Width(), 120);
    CRect r;
    // The rectangle comes in screen coordinates; mapping its two corner points into the bar makes
    // it comparable with the button's Rect.
    box->GetWindowRect(&r);
    ::MapWindowPoints(nullptr, bar.m_hWnd, reinterpret_cast<LPPOINT>(&r), 2);
    EXPECT_EQ(r.left, 29);
    EXPECT_EQ(r.Width(), 120);
    EXPECT_GE(r.top, combo->Rect().top);
    EXPECT_TRUE(::IsWindowVisible(box->m_hWnd));

    // A hidden button hides its box; shown again, it comes back.
    combo->SetVisible(FALSE);
    bar.AdjustLocations();
    EXPECT_FALSE(::IsWindowVisible(box->m_hWnd));
    combo->SetVisible(TRUE);
    bar.AdjustLocations();
    EXPECT_TRUE(::IsWindowVisible(box->m_hWnd));

    // Bad indexes change nothing.
    EXPECT_FALSE(combo->SelectItem(3));
    // This text is not in the list yet, so the search fails and the selection stays at 1. Added
    // afterwards, it gets index 3, and the live box grows with the button's own list.
    EXPECT_FALSE(combo->SelectItem(u"Elektro"));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->AddItem(u"Elektro"), 3);
    EXPECT_EQ(box->GetCount(), 4);
    combo->RemoveAllItems();
    EXPECT_EQ(box->GetCount(), 0);
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST_F(ComboButton, AChoiceInTheListSendsTheCommandToTheFrame)
{
    CComboBox* box = combo->GetComboBox();
    // Setting the selection by program makes a combo box send no notification, so the test sends
    // the bar both messages itself: the id in the low word, the code in the high word, the control
    // in lParam.
    box->SetCurSel(2);
    // The control tells its parent; the button takes it and the bar passes nothing on.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(40010, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_TRUE(g_commands.empty()) << "a selection moving is no choice yet";
    // CBN_SELENDOK is the confirmed choice: only now does the command go out, with the selection
    // already taken over by CBN_SELCHANGE.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(40010, CBN_SELENDOK), reinterpret_cast<LPARAM>(box->m_hWnd));
    EXPECT_EQ(g_commands, std::vector<UINT> { 40010 });
    EXPECT_EQ(CString(combo->GetText()), CString(u"Sanitär"));

    // Selecting from the program tells the frame only when asked to.
    EXPECT_TRUE(combo->SelectItem(0, FALSE));
    EXPECT_EQ(box->GetCurSel(), 0);
    EXPECT_EQ(g_commands.size(), 1u);
    // Notifying is the default, so the count goes from 1 to 2, whereas the call with FALSE left it
    // at 1.
    EXPECT_TRUE(combo->SelectItem(u"Lüftung"));
    EXPECT_EQ(g_commands.size(), 2u);
}

TEST_F(ComboButton, TheManagerDrawsBorderAndDropButtonInEachState)
{
    const CRect field = [&] {
        CRect c;
        combo->GetComboBox()->GetClientRect(&c);
        // Index -1 asks for the height of the selection field rather than of a list item; with 6
        // added it is the height of the closed field.
        c.bottom = combo->GetComboBox()->GetItemHeight(-1) + 6;
        return c;
    }();
    const std::string fieldText = std::to_string(field.left) + "," + std::to_string(field.top) + ","
        + std::to_string(field.right) + "," + std::to_string(field.bottom);
    // The button lies one pixel inside the field. With a field of 120 x 28 and a scroll bar width
    // of 17 this gives "103,1,119,27".
    const std::string buttonText = std::to_string(field.right - 1 - ::GetSystemMetrics(SM_CXVSCROLL) + 1) + ",1,"
        + std::to_string(field.right - 1) + "," + std::to_string(field.bottom - 1);

    struct Case {
        const char* name;
        const char* states;
    };
    // The order matters: all cases share one control, and each branch below first undoes what the
    // case before it left behind.
    const Case cases[] = { { "regular", "" }, { "highlighted", " highlighted" }, { "dropped", " dropped" },
        { "disabled", " disabled" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        if (name == "highlighted") {
            // The mouse over the control itself makes the button hot.
            combo->GetComboBox()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
            EXPECT_EQ(bar.GetHighlightedButton(), 1);
        }
        if (name == "dropped") {
            // The point (1, 1) is in the bar's border, off every button, so the highlight of the
            // previous case goes before the list opens. Otherwise the state would not be "dropped"
            // alone.
            bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
            combo->GetComboBox()->ShowDropDown(TRUE);
        }
        if (name == "disabled") {
            combo->GetComboBox()->ShowDropDown(FALSE);
            frame.m_enabled = FALSE;
            // The idle pass carries the frame's answer to the button, which sets its disabled
            // style and disables the box window too.
            frame.OnIdleUpdateCmdUI();
            EXPECT_FALSE(combo->GetComboBox()->IsWindowEnabled());
            EXPECT_NE(combo->m_nStyle & TBBS_DISABLED, 0u);
        }
        // The comparison is exact: one border, then one drop button, and no further manager call
        // in the same painting.
        const std::vector<std::string> expected { "border " + fieldText + c.states + " CMFCToolBarComboBoxButton",
            "button " + buttonText + c.states + " CMFCToolBarComboBoxButton" };
        EXPECT_EQ(paintCombo(), expected);
    }
    // Enabled again through the frame.
    frame.m_enabled = TRUE;
    frame.OnIdleUpdateCmdUI();
    EXPECT_TRUE(combo->GetComboBox()->IsWindowEnabled());
}

TEST(ComboButtonAlone, WithoutABarThereIsNoControlAndAVerticalBarShowsAPlainButton)
{
    CMFCToolBarComboBoxButton button(5, 2, CBS_DROPDOWN);
    EXPECT_EQ(button.GetComboBox(), nullptr);
    EXPECT_EQ(button.GetWidth(), CMFCToolBarComboBoxButton::kDefaultWidth);
    EXPECT_EQ(button.GetComboStyle(), static_cast<DWORD>(CBS_DROPDOWN));
    // The last argument says whether the bar is horizontal. Then the combo width counts and the
    // height is at least the 22 of a plain button; vertically the default 23 x 22 comes back
    // unchanged.
    const CSize horz = button.OnCalculateSize(nullptr, CSize(23, 22), TRUE);
    EXPECT_EQ(horz.cx, CMFCToolBarComboBoxButton::kDefaultWidth);
    EXPECT_GE(horz.cy, 22);
    EXPECT_EQ(button.OnCalculateSize(nullptr, CSize(23, 22), FALSE), CSize(23, 22));
    // Hidden wins over orientation: the button asks for no room at all.
    button.SetVisible(FALSE);
    EXPECT_EQ(button.OnCalculateSize(nullptr, CSize(23, 22), TRUE), CSize(0, 0));
}

} // namespace
