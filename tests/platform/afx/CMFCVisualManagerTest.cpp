/*
 * Checks the visual managers at three points: how the process-wide instance is chosen and
 * replaced, which colours a manager derives from the system colours, and which class in the chain
 * does each drawing. Colours travel one way, from the system settings through afxGlobalData into
 * the manager's members, so a test that changes a setting runs UpdateSysColors before
 * OnUpdateSystemColors. Drawing goes to a Canvas that keeps both the pixels and a text record of
 * the calls. A record starts with the class and method that drew, which lets a table of operations
 * be compared with lists of overrides. The default class and the instance are shared by the whole
 * process, so the state one test leaves is what the next one starts with.
 */
#include "platform/afx/CMFCVisualManager.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCVisualManagerOffice2007.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// Adds no behaviour of its own; its runtime class is what lets a test tell an instance made from
// the chosen default apart from the plain manager.
class CTestManager : public CMFCVisualManager {
    DECLARE_DYNCREATE(CTestManager)
public:
    ~CTestManager() override;
};
// The second argument names the base class that IsKindOf follows, so it has to match the C++ base
// for the class to count as a manager.
IMPLEMENT_DYNCREATE(CTestManager, CMFCVisualManager)
CTestManager::~CTestManager() = default;

// Can be created dynamically just like CTestManager, but its base chain goes straight to CObject,
// so only the missing manager base can be the reason for refusing it.
class CNotAManager : public CObject {
    DECLARE_DYNCREATE(CNotAManager)
public:
    ~CNotAManager() override;
};
IMPLEMENT_DYNCREATE(CNotAManager, CObject)
CNotAManager::~CNotAManager() = default;

TEST(CMFCVisualManagerTest, InstanceIsMadeFromTheDefaultClass)
{
    // Expects that no other default was chosen before, because the first request makes the
    // instance from whichever class is the default at that time.
    CMFCVisualManager* base = CMFCVisualManager::GetInstance();
    EXPECT_EQ(base->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManager));
    EXPECT_EQ(CMFCVisualManager::GetInstance(), base);

    // An instance already exists here, so the next GetInstance has to replace it and not hand out
    // the old one; base is not used after this line.
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestManager));
    EXPECT_EQ(CMFCVisualManager::GetDefaultManagerClass(), RUNTIME_CLASS(CTestManager));
    EXPECT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CTestManager)));
    // Drops the CTestManager instance so that it does not outlive the test.
    CMFCVisualManager::DestroyInstance();
}

TEST(CMFCVisualManagerTest, ClassThatIsNoManagerIsRefused)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestManager));
    // A refused class leaves the earlier choice in place: the default is still CTestManager and
    // does not fall back to the base.
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CNotAManager));
    EXPECT_EQ(CMFCVisualManager::GetDefaultManagerClass(), RUNTIME_CLASS(CTestManager));
    // Unlike an unsuitable class, null is accepted and clears the choice, so the next instance is
    // a plain CMFCVisualManager.
    CMFCVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManager));
    CMFCVisualManager::DestroyInstance();
}

TEST(CMFCVisualManagerTest, ManagersFormOneChainAndAreMadeLazily)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    CMFCVisualManager* m = CMFCVisualManager::GetInstance();
    EXPECT_EQ(m->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    // IsKindOf accepts a class found anywhere up the base chain, so these four checks together
    // show that Office 2007 derives from 2003, XP, the plain manager and the base manager.
    for (CRuntimeClass* base : { RUNTIME_CLASS(CMFCVisualManagerOffice2003), RUNTIME_CLASS(CMFCVisualManagerOfficeXP),
             RUNTIME_CLASS(CMFCVisualManager), RUNTIME_CLASS(CMFCBaseVisualManager) }) {
        SCOPED_TRACE(base->m_lpszClassName);
        EXPECT_TRUE(m->IsKindOf(base));
    }
    // Made with its colours: the Office 2003 dark bar gradient is the bar face.
    auto* office = static_cast<CMFCVisualManagerOffice2007*>(m);
    EXPECT_EQ(office->m_clrBarGradientDark, afxGlobalData.clrBarFace);
    // A new default replaces the instance at the next request.
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOfficeXP));
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManagerOfficeXP));
}

TEST(CMFCVisualManagerTest, NoThemeAndFixedSettings)
{
    CMFCVisualManagerOffice2007 m;
    dzt::test::Canvas c(4, 4);
    // With no theme drawing function the two themed calls below answer FALSE, and the empty call
    // record confirms that they left the target alone.
    EXPECT_EQ(m.m_pfDrawThemeBackground, nullptr);
    EXPECT_FALSE(m.DrawCheckBox(&c.dc, CRect(0, 0, 4, 4), FALSE, 1, TRUE, FALSE));
    EXPECT_FALSE(m.DrawRadioButton(&c.dc, CRect(0, 0, 4, 4), FALSE, TRUE, TRUE, FALSE));
    EXPECT_TRUE(c.calls().empty()) << "the themed boxes draw nothing";
    EXPECT_EQ(m.GetMenuImageMargin(), 3);
    EXPECT_EQ(m.GetMenuImageSize(), CSize(16, 16));
    EXPECT_EQ(m.GetToolbarDisabledColor(), afxGlobalData.clrGrayedText);
    EXPECT_TRUE(m.m_bMenuShadows);
    EXPECT_EQ(m.m_nMenuShadowDepth, 6);
    EXPECT_TRUE(m.m_bShadowDroppedDownMenuButton);
    CRect button(0, 0, 20, 20);
    m.ExtendMenuButton(nullptr, button);
    // Only the bottom edge moves, from 20 to 22; the passed rectangle is changed in place.
    EXPECT_EQ(button, CRect(0, 0, 20, 22));
    EXPECT_FALSE(m.m_bStyleLoaded);
    m.m_strStylePrefix = u"BLUE_";
    // The prefix is simply put in front of the name, and this works while no style is loaded, as
    // the check two lines up shows.
    EXPECT_EQ(m.MakeResourceID(u"IDB_OFFICE2007_MENU_BTN"), CString(u"BLUE_IDB_OFFICE2007_MENU_BTN"));
}

// Changes only the simulated system settings. afxGlobalData keeps its old colours until
// UpdateSysColors is called, and a manager keeps its own until OnUpdateSystemColors.
void setColors(std::initializer_list<std::pair<int, COLORREF>> colors)
{
    std::vector<std::pair<int, COLORREF>> list(colors);
    dzt::win::SystemSettings::instance().setColors(list);
}

TEST(CMFCVisualManagerTest, Office2003DerivesItsColoursFromTheGlobalData)
{
    // The channels differ widely within a colour and between colours, so a mix from the wrong
    // source or with swapped channels gives a visibly different result.
    setColors({ { COLOR_3DFACE, RGB(200, 100, 50) }, { COLOR_3DSHADOW, RGB(100, 100, 100) },
        { COLOR_HIGHLIGHT, RGB(0, 100, 200) }, { COLOR_WINDOW, RGB(250, 250, 250) },
        { COLOR_3DDKSHADOW, RGB(10, 10, 10) }, { COLOR_3DHILIGHT, RGB(240, 240, 240) } });
    afxGlobalData.UpdateSysColors();
    CMFCVisualManagerOffice2003 m;
    // Has to follow UpdateSysColors, because the manager computes from the global data.
    m.OnUpdateSystemColors();
    struct Row {
        const char* name;
        COLORREF value;
        COLORREF expected;
    };
    // Most rows move a source colour part of the way to the window colour or to white, with
    // fractions cut off. m_clrBarBkgnd goes 40 percent from the face to the window: 200 + 0.4 * 50
    // = 220, 100 + 0.4 * 150 = 160, 50 + 0.4 * 200 = 130. m_clrToolBarGradientLight goes 70
    // percent from the face to white: 238.5, 208.5 and 193.5 become 238, 208 and 193. The dark
    // toolbar end is 90 percent of the face, and the mix is the mean of both ends: (238 + 180) / 2
    // = 209.
    const Row rows[] = {
        { "m_clrBarBkgnd", m.m_clrBarBkgnd, RGB(220, 160, 130) },
        { "m_clrMenuLight", m.m_clrMenuLight, RGB(240, 220, 210) },
        { "m_clrHighlight", m.m_clrHighlight, RGB(175, 205, 235) },
        { "m_clrHighlightDn", m.m_clrHighlightDn, RGB(125, 175, 225) },
        { "m_clrMenuBorder", m.m_clrMenuBorder, RGB(10, 10, 10) },
        { "m_clrMenuItemBorder", m.m_clrMenuItemBorder, RGB(0, 100, 200) },
        { "m_clrBarGradientLight", m.m_clrBarGradientLight, RGB(233, 193, 173) },
        { "m_clrBarGradientDark", m.m_clrBarGradientDark, RGB(200, 100, 50) },
        { "m_clrToolBarGradientLight", m.m_clrToolBarGradientLight, RGB(238, 208, 193) },
        { "m_clrToolBarGradientDark", m.m_clrToolBarGradientDark, RGB(180, 90, 45) },
        { "m_clrToolBarGradientMix", m.m_clrToolBarGradientMix, RGB(209, 149, 119) },
        { "m_clrMenuBarGradientVertDark", m.m_clrMenuBarGradientVertDark, RGB(180, 90, 45) },
        { "m_clrHighlightGradientLight", m.m_clrHighlightGradientLight, RGB(204, 224, 244) },
        { "m_clrHighlightGradientDark", m.m_clrHighlightGradientDark, RGB(153, 193, 233) },
        { "m_clrHighlightDnGradientDark", m.m_clrHighlightDnGradientDark, RGB(102, 162, 222) },
        { "m_clrHighlightCheckedGradientLight", m.m_clrHighlightCheckedGradientLight, RGB(178, 208, 238) },
        { "m_clrCaptionBarGradientLight", m.m_clrCaptionBarGradientLight, RGB(146, 146, 146) },
        { "m_clrTaskPaneGradientLight", m.m_clrTaskPaneGradientLight, RGB(250, 250, 250) },
        { "m_clrTabFlatBlack", m.m_clrTabFlatBlack, RGB(10, 10, 10) },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.value, r.expected);
    }
    // At 8 bits per pixel nothing is mixed.
    dzt::win::SystemSettings::instance().setBitsPerPixel(8);
    afxGlobalData.UpdateSysColors();
    // The same manager is updated again, so the mixed values have to be overwritten:
    // m_clrBarGradientLight goes from RGB(233, 193, 173) back to the plain face colour.
    m.OnUpdateSystemColors();
    EXPECT_EQ(m.m_clrBarGradientLight, RGB(200, 100, 50));
    EXPECT_EQ(m.m_clrHighlightGradientLight, RGB(0, 100, 200));
    EXPECT_EQ(m.m_clrBarBkgnd, RGB(200, 100, 50));
}

// One drawing method under test. The name has to be spelled exactly like the method, because it is
// compared with the recorded text and looked up in the override lists.
struct Operation {
    const char* name;
    // Takes the manager by its base reference, so virtual dispatch picks the override that the
    // test wants to identify.
    std::function<void(CMFCVisualManager&, CDC*)> call;
};

// Built once on first use and returned by reference, so iterators from separate calls belong to
// the same vector. Windows, panes and buttons are passed as null; the methods have to draw from
// the rectangle and their own colours alone. Lambdas that need a reference argument hold a local
// for it.
const std::vector<Operation>& operations()
{
    static const std::vector<Operation> ops = {
        { "OnFillBarBackground", [](CMFCVisualManager& m, CDC* dc) { m.OnFillBarBackground(dc, nullptr, CRect(0, 0, 8, 8), CRect(0, 0, 8, 8)); } },
        { "OnDrawBarBorder", [](CMFCVisualManager& m, CDC* dc) { CRect r(0, 0, 8, 8); m.OnDrawBarBorder(dc, nullptr, r); } },
        { "OnDrawMenuBorder", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawMenuBorder(dc, nullptr, CRect(0, 0, 8, 8)); } },
        { "OnDrawSeparator", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawSeparator(dc, nullptr, CRect(0, 0, 8, 8), TRUE); } },
        { "OnFillButtonInterior", [](CMFCVisualManager& m, CDC* dc) { m.OnFillButtonInterior(dc, nullptr, CRect(0, 0, 8, 8), CMFCVisualManager::ButtonsIsHighlighted); } },
        { "OnDrawButtonBorder", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawButtonBorder(dc, nullptr, CRect(0, 0, 8, 8), CMFCVisualManager::ButtonsIsPressed); } },
        { "OnHighlightMenuItem", [](CMFCVisualManager& m, CDC* dc) { COLORREF t = 0; m.OnHighlightMenuItem(dc, nullptr, CRect(0, 0, 8, 8), t); } },
        { "OnFillHighlightedArea", [](CMFCVisualManager& m, CDC* dc) { m.OnFillHighlightedArea(dc, CRect(0, 0, 8, 8), nullptr, nullptr); } },
        { "OnDrawPaneCaption", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawPaneCaption(dc, nullptr, TRUE, CRect(0, 0, 8, 8), CRect()); } },
        { "OnDrawComboDropButton", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawComboDropButton(dc, CRect(0, 0, 8, 8), FALSE, FALSE, TRUE, nullptr); } },
        { "OnDrawComboBorder", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawComboBorder(dc, CRect(0, 0, 8, 8), FALSE, FALSE, FALSE, nullptr); } },
        { "OnEraseTabsArea", [](CMFCVisualManager& m, CDC* dc) { m.OnEraseTabsArea(dc, CRect(0, 0, 8, 8), nullptr); } },
        { "OnEraseTabsFrame", [](CMFCVisualManager& m, CDC* dc) { m.OnEraseTabsFrame(dc, CRect(0, 0, 8, 8), nullptr); } },
        { "OnDrawTab", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawTab(dc, CRect(0, 0, 8, 8), 0, TRUE, nullptr); } },
        { "OnFillTasksPaneBackground", [](CMFCVisualManager& m, CDC* dc) { m.OnFillTasksPaneBackground(dc, CRect(0, 0, 8, 8)); } },
        { "OnDrawTask", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawTask(dc, nullptr, nullptr); } },
        { "OnDrawCheckBox", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawCheckBox(dc, CRect(0, 0, 8, 8), FALSE, 1, TRUE, FALSE); } },
        { "OnDrawRadioButton", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawRadioButton(dc, CRect(0, 0, 8, 8), TRUE, FALSE, FALSE, TRUE); } },
        { "OnDrawCaptionButton", [](CMFCVisualManager& m, CDC* dc) { m.OnDrawCaptionButton(dc, nullptr, CRect(0, 0, 8, 8), TRUE, TRUE, FALSE, FALSE); } },
        { "OnFillOutlookPageButton", [](CMFCVisualManager& m, CDC* dc) { COLORREF t = 0; m.OnFillOutlookPageButton(dc, CRect(0, 0, 8, 8), FALSE, FALSE, t); } },
    };
    return ops;
}

TEST(CMFCVisualManagerTest, EachBaseOperationRecordsItsClass)
{
    // The operations that the XP manager overrides. Adding or removing an override there, or in
    // the Office 2003 list below, means changing the list too, or the expected owner is wrong.
    const char* xp[] = { "OnFillBarBackground", "OnDrawMenuBorder", "OnDrawSeparator", "OnFillButtonInterior",
        "OnDrawButtonBorder", "OnHighlightMenuItem", "OnFillHighlightedArea", "OnDrawPaneCaption",
        "OnDrawComboDropButton", "OnDrawComboBorder", "OnEraseTabsArea" };
    const char* office2003[] = { "OnFillBarBackground", "OnFillButtonInterior", "OnHighlightMenuItem",
        "OnFillHighlightedArea", "OnDrawPaneCaption", "OnDrawComboBorder", "OnEraseTabsArea", "OnEraseTabsFrame",
        "OnFillTasksPaneBackground", "OnDrawTask" };
    // Finds the most derived class that implements the operation, with level 0 for the plain
    // manager, 1 for XP and 2 for Office 2003. The Office 2003 list is asked first because some
    // names are in both. At level 2 OnFillBarBackground gives Office 2003, OnDrawSeparator gives
    // XP, and OnDrawTab, which is in neither list, gives the plain manager.
    auto owner = [&](int level, const std::string& op) -> std::string {
        auto in = [&](const auto& list) { return std::find(std::begin(list), std::end(list), op) != std::end(list); };
        if (level >= 2 && in(office2003))
            return "CMFCVisualManagerOffice2003";
        if (level >= 1 && in(xp))
            return "CMFCVisualManagerOfficeXP";
        return "CMFCVisualManager";
    };
    // The position in this vector is the level passed to owner, so the managers have to be added
    // from the base to the most derived.
    std::vector<std::unique_ptr<CMFCVisualManager>> managers;
    managers.push_back(std::make_unique<CMFCVisualManager>());
    managers.push_back(std::make_unique<CMFCVisualManagerOfficeXP>());
    managers.push_back(std::make_unique<CMFCVisualManagerOffice2003>());
    // Without a loaded style the Office 2007 manager draws as Office 2003.
    managers.push_back(std::make_unique<CMFCVisualManagerOffice2007>());
    for (std::size_t level = 0; level < managers.size(); ++level) {
        CMFCVisualManager& m = *managers[level];
        m.OnUpdateSystemColors();
        for (const Operation& op : operations()) {
            // Caps the level at 2, so the Office 2007 manager at index 3 is expected to record the
            // same owners as Office 2003.
            const std::string expected = owner(std::min<int>(static_cast<int>(level), 2), op.name) + "::" + op.name;
            SCOPED_TRACE(std::string(m.GetRuntimeClass()->m_lpszClassName) + " " + op.name);
            dzt::test::Canvas c(8, 8);
            // Starts from an empty record, so the first entry belongs to the operation called
            // next.
            c.restartRecording();
            op.call(m, &c.dc);
            const auto calls = c.calls();
            ASSERT_FALSE(calls.empty());
            // Calling rfind with position 0 tests for a prefix. The added space ends the method
            // name, so a longer name that begins the same way does not match. Only the first entry
            // counts, as an operation may record further drawing after it.
            EXPECT_EQ(calls.front().rfind(expected + " ", 0), 0u) << calls.front();
        }
    }
    // With a style loaded its own fills run.
    CMFCVisualManagerOffice2007 styled;
    styled.OnUpdateSystemColors();
    // Set after the colour update, because the update would clear the flag again.
    styled.m_bStyleLoaded = TRUE;
    for (const char* op : { "OnFillButtonInterior", "OnHighlightMenuItem", "OnFillHighlightedArea" }) {
        SCOPED_TRACE(op);
        // The iterator is used without a check against the end, so each name in the loop above has
        // to be present in operations().
        auto it = std::find_if(operations().begin(), operations().end(),
            [&](const Operation& o) { return std::string(o.name) == op; });
        dzt::test::Canvas c(8, 8);
        c.restartRecording();
        it->call(styled, &c.dc);
        EXPECT_EQ(c.calls().front().rfind(std::string("CMFCVisualManagerOffice2007::") + op, 0), 0u);
    }
    // CleanUp, which every colour update runs first, forgets the style.
    styled.OnUpdateSystemColors();
    EXPECT_FALSE(styled.m_bStyleLoaded);
}

// Expected colours are read from the manager or from afxGlobalData and not written as numbers, so
// the test holds under whatever system colours are in force.
TEST(CMFCVisualManagerTest, PlainDrawingsUseTheInheritedColours)
{
    CMFCVisualManagerOfficeXP xp;
    xp.OnUpdateSystemColors();
    dzt::test::Canvas c(10, 10);
    xp.OnFillBarBackground(&c.dc, nullptr, CRect(0, 0, 10, 10), CRect(0, 0, 10, 10));
    EXPECT_EQ(c.at(5, 5), xp.m_clrBarBkgnd);
    xp.OnDrawMenuBorder(&c.dc, nullptr, CRect(0, 0, 10, 10));
    // The border is one pixel wide: column 0 has the border colour and column 1 already the light
    // menu colour.
    EXPECT_EQ(c.at(0, 5), xp.m_clrMenuBorder);
    EXPECT_EQ(c.at(1, 5), xp.m_clrMenuLight);
    COLORREF text = 0;
    xp.OnHighlightMenuItem(&c.dc, nullptr, CRect(0, 0, 10, 10), text);
    EXPECT_EQ(c.at(5, 5), xp.m_clrHighlight);
    EXPECT_EQ(c.at(0, 0), xp.m_clrMenuItemBorder);

    // Needs no colour update of its own, since the colours compared here are those of
    // afxGlobalData.
    CMFCVisualManager plain;
    // The return value is the text colour for the caption, while the fill goes to the canvas; both
    // follow the inactive state given by FALSE.
    const COLORREF caption = plain.OnDrawPaneCaption(&c.dc, nullptr, FALSE, CRect(0, 0, 10, 10), CRect());
    EXPECT_EQ(caption, afxGlobalData.clrInactiveCaptionText);
    EXPECT_EQ(c.at(5, 5), afxGlobalData.clrInactiveCaption);
    EXPECT_EQ(plain.GetMenuItemTextColor(nullptr, FALSE, TRUE), afxGlobalData.clrGrayedText);

    CMFCVisualManagerOffice2003 office;
    office.OnUpdateSystemColors();
    office.OnFillBarBackground(&c.dc, nullptr, CRect(0, 0, 10, 10), CRect(0, 0, 10, 10));
    // The gradient runs from top to bottom, so the first and last of the ten rows, 0 and 9, hold
    // its exact end colours.
    EXPECT_EQ(c.at(5, 9), office.m_clrBarGradientDark) << "the dark end at the bottom";
    EXPECT_EQ(c.at(5, 0), office.m_clrBarGradientLight);
}

} // namespace
