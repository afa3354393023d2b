// Every store of every folder has its one place in the start-up list, and the
// test fixture's reset, which walks that list alone, brings each store back.

#include "entry/StartupList.h"

#include "base/services/CadServices.h"
#include "base/services/ServiceRecord.h"
#include "base/units/CEinheiten.h"
#include "base/units/dorUnitSetting.h"
#include "model/element/CProElement.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/project/CProjekt.h"
#include "platform/sys/Clock.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WindowManager.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The two empty results cover both directions between list and registrations, and the set catches
// a name listed twice.
TEST(StartupListTest, EveryRegistrationHasOnePlace)
{
    EXPECT_TRUE(dzt::entry::unorderedRegistrations().empty());
    EXPECT_TRUE(dzt::entry::unregisteredNames().empty());
    std::set<std::string> names;
    for (const dzt::StateRegistration* row : dzt::entry::startupEntries())
        EXPECT_TRUE(names.insert(row->name).second) << row->name;
    // The services record is reset first, before anything could ask a stale double.
    EXPECT_EQ(std::string(dzt::entry::startupEntries().back()->name), "services record");
}

TEST(StartupListTest, ResetBringsChangedStoresBack)
{
    // Clock and CAD double live on this test's stack, so the reset must also unhook them before
    // the test returns.
    dzt::sys::ManualClock clock(5000);
    dzt::sys::setClock(&clock);
    dzt::CadServices cad;
    dzt::services().cad = &cad;
    auto* element = new CProElement(PT_RAUM);
    getCurrentProjekt()->addChild(element);
    // The id is kept as a number because the element pointer must not be used after the reset.
    const DWORD id = element->getId();
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, &CObject::classCObject);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // A successful SetClipboardData takes over the memory block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, GlobalAlloc(GMEM_MOVEABLE, 4));
    CloseClipboard();
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"StartupListTest";
    RegisterClass(&wc);
    HWND window = CreateWindowEx(0, u"StartupListTest", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(window));
    usHoeheGebaeude()->displayUnit = UNIT_FT;
    setUnitSystem(2);
    suppressFormulaErrors(true);
    // The pushed setting is not popped, which leaves it to the reset to undo.
    pushFormulaDecimals(5);
    // Dividing by zero raises a formula error, so the error count has something to lose.
    formulaTextToDouble(u"2/0");

    dzt::test::resetProcessState();

    // Comparing addresses is enough to show that the doubles are no longer in use.
    EXPECT_NE(&dzt::sys::clock(), &clock);
    EXPECT_NE(&dzt::cadServices(), &cad);
    // The registry must forget the id as well, or it would still lead to an element of the old
    // project.
    EXPECT_EQ(dzt::model::ElementIdRegistry::instance().find(id), nullptr);
    EXPECT_EQ(getCurrentProjekt()->getChildCount(), 0);
    EXPECT_EQ(dzt::model::ExtensionRegistry::instance().size(), 0u);
    EXPECT_EQ(dzt::win::Clipboard::instance().formatCount(), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(usHoeheGebaeude()->displayUnit, UNIT_M);
    EXPECT_EQ(getUnitSystem(), 0);
    EXPECT_EQ(takeFormulaErrorCount(), 0);
    // The text is rewritten with the current number of decimals: "1" becomes "1.00" with the
    // default two, while the five pushed above would give "1.00000".
    CString text(u"1");
    EXPECT_TRUE(checkVariableFormula(text, 0));
    EXPECT_EQ(text, u"1.00");
    // The library's own services are back in their slots.
    EXPECT_NE(dzt::services().treeUi, nullptr);
    // The reset must refill these slots, not just empty the record that held the CAD double.
    EXPECT_NE(dzt::services().elements, nullptr);
    EXPECT_NE(dzt::services().formulas, nullptr);
}

} // namespace
