// The keyword context menu: its definitions (ids, parents, dropped entries,
// keyword lists), the escapes, the alignment codes and the default position,
// setItemState, entry bitmaps, and the two thread hooks with their registries.

#include "ui/ContextMenu.h"

#include "platform/core/Utf.h"
#include "platform/gdi/WinGdi.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/testing/UserInput.h"
#include "platform/win/Hooks.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowManager.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

namespace {

using dzt::win::MenuChoice;
using dzt::win::PopupTracker;

// Loads definition strings into a CKeywordContextMenu and checks either its entry and key lists or
// what happens when it is shown. No user is needed: choices are queued in the PopupTracker before
// a menu opens, and the tracker keeps a record of each showing. For the hooks, simulated mouse and
// key input is sent towards the owner window, whose procedure notes what still arrives. The
// tracker, the current lists and the default position are shared between menus, so the order of
// the calls matters.
constexpr UINT kEveryPopup = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_RECURSE;

// Global because the window procedure is a plain function without access to the fixture.
std::vector<UINT> g_seen;

// Notes only the two messages the hooks may swallow, so an empty g_seen after such input means
// that a hook kept the message back.
LRESULT ownerProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_RBUTTONUP || msg == WM_KEYDOWN)
        g_seen.push_back(msg);
    return DefWindowProc(h, msg, w, l);
}

class ContextMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        // The centre of this screen, 500, 400, is the default menu position expected further down.
        ASSERT_TRUE(dzt::win::SystemSettings::instance().setScreenSize(1000, 800));
        WNDCLASS wc;
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = u"ContextMenuOwner";
        // The result is not checked: in Win32, registering a name that is already taken fails and
        // leaves the first class usable.
        RegisterClass(&wc);
        // Covers the screen from 0, 0 to 600, 400, so the simulated clicks at 100, 120 land in it.
        owner = CreateWindowEx(0, u"ContextMenuOwner", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
            nullptr, nullptr, nullptr);
        // The popups are expected to have this window as their owner.
        dzt::win::setThreadMainWindow(owner);
        // Active window and focus are needed for the simulated keys to reach ownerProc.
        SetActiveWindow(owner);
        SetFocus(owner);
    }

    // Must be called before the menu is shown, because the showing itself takes the answer.
    // Kind::Text goes by the text, Kind::Id by the id, and the other one is left at its default.
    static void choose(MenuChoice::Kind kind, UINT id, std::u16string text = {})
    {
        PopupTracker::instance().pushChoice({ kind, id, std::move(text) });
    }
    // Needs at least one recorded showing; back() on an empty list is undefined.
    static const dzt::win::TrackRecord& lastTracking() { return PopupTracker::instance().records().back(); }

    HWND owner = nullptr;
};

std::string utf8(const CString& s)
{
    return s.toUtf8();
}

// One line per entry in showing order: "ID KEYWORD TEXT", children indented.
std::vector<std::string> entriesOf(const CKeywordContextMenu& menu)
{
    std::vector<std::string> out;
    // GetNext returns the entry at the position and moves the position on, so it has to be called
    // exactly once a round. Two loops are enough because a menu keeps at most two levels.
    for (POSITION p = menu.entries()->GetHeadPosition(); p;) {
        const CContextMenuItem* top = menu.entries()->GetNext(p);
        out.push_back(std::to_string(top->id) + " " + utf8(top->keyword) + " " + utf8(top->text));
        for (POSITION q = top->children.GetHeadPosition(); q;) {
            const CContextMenuItem* child = top->children.GetNext(q);
            out.push_back("  " + std::to_string(child->id) + " " + utf8(child->keyword) + " " + utf8(child->text));
        }
    }
    return out;
}

// keys comes last and has a default, so rows without a key number can leave it out.
struct DefinitionCase {
    const char16_t* definition;
    const char* title;
    std::vector<std::string> entries;
    const char* keywordLine;
    std::vector<UINT> keys = {};
};

// Ids count from 1 in reading order, sub-entries included, and each stored keyword gets a "_" in
// front. The keyword line is every second field followed by a blank, then " _ ", then every
// keyword field followed by a blank: "Neu Oeffnen Beenden " + " _ " + "NEU OEFFNEN ENDE ". A
// separator takes an id but adds nothing to the line.
const DefinitionCase kDefinitions[] = {
    { u"Datei|CMD|<NEU|Neu><OEFFNEN|Oeffnen><SEPARATOR><ENDE|Beenden>", "Datei",
        { "1 _NEU Neu", "2 _OEFFNEN Oeffnen", "3 _SEPARATOR SEPARATOR", "4 _ENDE Beenden" },
        "Neu Oeffnen Beenden  _ NEU OEFFNEN ENDE " },
    { u"|CMD|<EDIT|Bearbeiten<COPY|Kopieren><PASTE|Einfuegen>>", "",
        { "1 _EDIT Bearbeiten", "  2 _COPY Kopieren", "  3 _PASTE Einfuegen" },
        "Bearbeiten Kopieren Einfuegen  _ EDIT COPY PASTE " },
    // A third level is dropped; its id is used up all the same.
    { u"|CMD|<A|a<B|b<C|c>>><D|d>", "", { "1 _A a", "  2 _B b", "4 _D d" }, "a b c d  _ A B C D " },
    // A header whose text is "-" makes no entry, but its keywords and key count.
    { u"|CMD|<K|Key|-|0|46><B|b>", "", { "1 _B b" }, "Key b  _ K B ", { 46 } },
    // Groups left open end with the text.
    { u"T|CMD|<A|a<B|b", "T", { "1 _A a", "  2 _B b" }, "a b  _ A B " },
    // The body's own header is an entry; its groups go below it.
    { u"T|CMD|kopf<A|a><B|b>", "T", { "1 _kopf kopf", "  2 _A a", "  3 _B b" }, "kopf a b  _ kopf A B " },
    // Text between groups is skipped; white space around a header is cut.
    { u"|CMD|<  A|a  > zwischen <B|b>", "", { "1 _A a", "2 _B b" }, "a b  _ A B " },
    // An empty keyword field makes the keyword "_" and enters no keyword list.
    { u"|CMD|<|Leer>", "", { "1 _ Leer" }, " _ " },
    // The second field keeps letters, digits and "-äöüß,%"; all else becomes "-".
    { u"|CMD|<X|a b/c?\u00e4%,-\u00e9|Text>", "", { "1 _X Text" }, "a-b-c-\u00e4%,--  _ X " },
    // The keyword field up to its first comma is the keyword; the lists keep it whole.
    { u"|CMD|<Kopieren,Copy|Kopieren>", "", { "1 _Kopieren Kopieren" }, "Kopieren  _ Kopieren,Copy " },
    { u"|CMD|<E|e<SEPARATOR><C|c>>", "", { "1 _E e", "  2 _SEPARATOR SEPARATOR", "  3 _C c" }, "e c  _ E C " },
    // Without the marker everything is title.
    { u"Nur Titel<A|a>", "Nur Titel<A|a>", {}, " _ " },
    { u"|CMD|", "", {}, " _ " },
    { u"|CMD|<><>", "", {}, " _ " },
};

TEST_F(ContextMenuTest, DefinitionsGiveIdsParentsAndKeywords)
{
    for (const DefinitionCase& c : kDefinitions) {
        SCOPED_TRACE(utf8(CString(c.definition)));
        CKeywordContextMenu menu;
        menu.loadDefinition(c.definition, false);
        EXPECT_EQ(utf8(menu.title()), c.title);
        EXPECT_EQ(entriesOf(menu), c.entries);
        EXPECT_EQ(utf8(menu.keywordLine()), c.keywordLine);
        std::vector<UINT> keys;
        for (POSITION p = menu.keys()->GetHeadPosition(); p;)
            keys.push_back(menu.keys()->GetNext(p)->vk);
        EXPECT_EQ(keys, c.keys);
        // A second load starts afresh.
        menu.loadDefinition(c.definition, false);
        // If the first load left anything behind, its entries would show up twice here.
        EXPECT_EQ(entriesOf(menu), c.entries);
    }
}

TEST_F(ContextMenuTest, FieldsKeepTheirDefaultsAndBitmapIds)
{
    CKeywordContextMenu menu;
    // The fields of a header are keyword, second field, shown text, bitmap id and key. The second
    // entry has empty fields and falls back to its keyword as text; in the third, "x" is no number
    // and gives bitmap id 0, and the key -3 is ignored.
    menu.loadDefinition(u"|CMD|<A|Zweites|Text|101|45><B||><C|c|-5|x|-3>", false);
    ASSERT_EQ(menu.entries()->GetCount(), 3);
    const CContextMenuItem* a = menu.entries()->GetHead();
    EXPECT_EQ(a->bitmapId, 101u);
    EXPECT_EQ(a->bitmap, nullptr); // no such bitmap in the resource chain
    EXPECT_EQ(a->checkState, 0);
    EXPECT_EQ(a->enableState, 0);
    // FindIndex counts from 0, so this is the second entry.
    const CContextMenuItem* b = menu.entries()->GetAt(menu.entries()->FindIndex(1));
    EXPECT_EQ(utf8(b->text), "B");
    const CContextMenuItem* c = menu.entries()->GetTail();
    EXPECT_EQ(utf8(c->text), "-5");
    EXPECT_EQ(c->bitmapId, 0u);
    // Only a positive key enters the key list, with the entry's keyword.
    ASSERT_EQ(menu.keys()->GetCount(), 1);
    EXPECT_EQ(menu.keys()->GetHead()->vk, 45u);
    EXPECT_EQ(utf8(menu.keys()->GetHead()->keyword), "_A");
}

// Regression: groups nested without end made the reader recurse once per level.
TEST_F(ContextMenuTest, DeepNestingDoesNotRecurse)
{
    // 200000 groups are opened and none is closed. Only the first two levels become entries, but
    // the reader still has to get through the rest without using up the stack.
    std::u16string definition = u"|CMD|";
    for (int i = 0; i < 200000; ++i)
        definition += u"<A|a";
    CKeywordContextMenu menu;
    menu.loadDefinition(definition.c_str(), false);
    EXPECT_EQ(entriesOf(menu), (std::vector<std::string> { "1 _A a", "  2 _A a" }));
}

TEST_F(ContextMenuTest, EscapesAreReplacedInTheirOrder)
{
    // An escape needs the dash on both sides and its exact case. In the rows with two escapes the
    // middle dash belongs to both, so the one replaced first takes it and the other stays as plain
    // text; each such row fixes the order of one pair.
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    } const cases[] = {
        { u"a-underscore-b-dollar-c-at-d-dot-e-space-f-Lbracket-g-Rbracket-", u"a_b$c@d.e f<g>" },
        // "-dollar-" goes before "-at-", which would have taken "-at-" out of it.
        { u"-dollar-at-", u"$at-" },
        { u"-at-dot-", u"@dot-" },
        { u"-dot-space-", u".space-" },
        { u"-space-Lbracket-", u" Lbracket-" },
        { u"-underscore-dollar-", u"_dollar-" },
        { u"-Dot- -dot", u"-Dot- -dot" },
        { u"", u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(CString(c.text)));
        EXPECT_EQ(unescapeMenuText(c.text), CString(c.expected));
    }
}

TEST_F(ContextMenuTest, AlignmentCodesGiveTheirFlags)
{
    // The codes form a grid of three by three: (code - 1) % 3 gives left, centre or right, and
    // (code - 1) / 3 gives top, bottom or vertical centre. Code 8 has 7 % 3 = 1 and 7 / 3 = 2, so
    // it is centred both ways. Codes outside 1 to 9 behave like 1.
    struct Case {
        int code;
        UINT flags;
    } const cases[] = {
        { 1, 0 },
        { 2, TPM_CENTERALIGN },
        { 3, TPM_RIGHTALIGN },
        { 4, TPM_BOTTOMALIGN },
        { 5, TPM_CENTERALIGN | TPM_BOTTOMALIGN },
        { 6, TPM_RIGHTALIGN | TPM_BOTTOMALIGN },
        { 7, TPM_VCENTERALIGN },
        { 8, TPM_CENTERALIGN | TPM_VCENTERALIGN },
        { 9, TPM_RIGHTALIGN | TPM_VCENTERALIGN },
        { 10, 0 },
        { -1, 0 },
    };
    CKeywordContextMenu menu;
    menu.loadDefinition(u"|CMD|<A|a>", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(dzt::ui::alignmentFlags(c.code), c.flags);
        const POINT pt { 300, 200 };
        menu.showMenu(c.code, &pt);
        // The alignment bits are added to the flags that each popup carries.
        EXPECT_EQ(lastTracking().flags, kEveryPopup | c.flags);
        EXPECT_EQ(lastTracking().pt.x, 300);
        EXPECT_EQ(lastTracking().owner, owner);
    }
}

TEST_F(ContextMenuTest, TheFirstMenuCentresTheDefaultOnTheDesktop)
{
    CKeywordContextMenu menu;
    menu.loadDefinition(u"|CMD|<A|a>", false);
    // Code 0 means the stored default position. Before a positioned showing has set one, that is
    // the middle of the 1000 by 800 screen, with the menu centred on the point.
    menu.showMenu(0, nullptr);
    EXPECT_EQ(lastTracking().pt.x, 500);
    EXPECT_EQ(lastTracking().pt.y, 400);
    EXPECT_EQ(lastTracking().flags, kEveryPopup | TPM_CENTERALIGN | TPM_VCENTERALIGN);

    // A positioned showing becomes the default; later objects keep it.
    const POINT pt { 40, 50 };
    menu.showMenu(4, &pt);
    CKeywordContextMenu later;
    later.loadDefinition(u"|CMD|<B|b>", false);
    // A different object gets the position and the alignment of the showing above, so the default
    // is shared and not kept in each menu.
    later.showMenu(0, nullptr);
    EXPECT_EQ(lastTracking().pt.x, 40);
    EXPECT_EQ(lastTracking().pt.y, 50);
    EXPECT_EQ(lastTracking().flags, kEveryPopup | TPM_BOTTOMALIGN);

    // Without a point a positioned showing takes the cursor.
    SetCursorPos(123, 234);
    later.showMenu(1, nullptr);
    EXPECT_EQ(lastTracking().pt.x, 123);
    EXPECT_EQ(lastTracking().pt.y, 234);
}

TEST_F(ContextMenuTest, ShowingAnswersTheChosenKeyword)
{
    CKeywordContextMenu menu;
    menu.loadDefinition(u"Datei|CMD|<NEU|Neu><OEFFNEN|Oeffnen><SEPARATOR><ENDE|Beenden>", false);
    choose(MenuChoice::Kind::Text, 0, u"Beenden");
    // The answer comes without the "_" that the stored keyword carries.
    EXPECT_EQ(utf8(menu.showMenu(1, nullptr)), "ENDE");
    const auto& tree = lastTracking().tree;
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[2].flags, MF_SEPARATOR);
    // The separator has used up id 3, so the fourth item has id 4.
    EXPECT_EQ(tree[3].id, 4u);
    EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(0)));

    // A cancelled menu answers the empty string.
    choose(MenuChoice::Kind::None, 0);
    EXPECT_EQ(utf8(menu.showMenu(1, nullptr)), "");
    // Sub-entries are items of a sub-menu and answer their own keyword.
    menu.loadDefinition(u"|CMD|<EDIT|Bearbeiten<COPY|Kopieren><PASTE|Einfuegen>>", false);
    // EDIT has id 1 and COPY id 2, so 3 is PASTE, the second item of the sub-menu.
    choose(MenuChoice::Kind::Id, 3);
    EXPECT_EQ(utf8(menu.showMenu(1, nullptr)), "PASTE");
    ASSERT_EQ(lastTracking().tree.size(), 1u);
    EXPECT_EQ(lastTracking().tree[0].flags & MF_POPUP, static_cast<UINT>(MF_POPUP));
    EXPECT_EQ(lastTracking().tree[0].children.size(), 2u);
    // An entry whose keyword field was empty answers the empty keyword.
    menu.loadDefinition(u"|CMD|<|Leer>", false);
    choose(MenuChoice::Kind::Id, 1);
    EXPECT_EQ(utf8(menu.showMenu(1, nullptr)), "");
    // The answer alone looks like a cancelled menu; the recorded id shows that the entry was in
    // fact chosen.
    EXPECT_EQ(lastTracking().chosen, 1u);
    // An empty menu shows an empty popup and answers nothing.
    CKeywordContextMenu empty;
    EXPECT_EQ(utf8(empty.showMenu(1, nullptr)), "");
    EXPECT_TRUE(lastTracking().tree.empty());
}

TEST_F(ContextMenuTest, SetItemStateFindsTheFirstEntryByKeyword)
{
    CKeywordContextMenu menu;
    menu.loadDefinition(u"|CMD|<Kopieren,Copy|Kopieren><E|e<K2|x><Kopieren|y>><Z|z>", false);
    // The given keyword counts up to its first comma, and a "_" in front may be there or not:
    // "_Z,egal" finds Z. "Kopieren" exists at the top and below E, and only the first one may
    // change.
    struct Case {
        const char16_t* keyword;
        const char* changed; // the text of the entry that changes; empty: none
    } const cases[] = {
        { u"Kopieren,Copy", "Kopieren" },
        { u"_Kopieren", "Kopieren" },
        { u"Kopieren", "Kopieren" },
        { u"K2", "x" },
        { u"_Z,egal", "z" },
        { u"Unbekannt", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(CString(c.keyword)));
        // Loads again for each case because states set by setItemState stay with the entries.
        menu.loadDefinition(u"|CMD|<Kopieren,Copy|Kopieren><E|e<K2|x><Kopieren|y>><Z|z>", false);
        menu.setItemState(c.keyword, MF_CHECKED, MF_GRAYED);
        // Collects the text of every changed entry, so a second hit on "Kopieren" would give
        // "Kopiereny" and fail.
        std::string changed;
        for (POSITION p = menu.entries()->GetHeadPosition(); p;) {
            const CContextMenuItem* top = menu.entries()->GetNext(p);
            // 8 is the value of MF_CHECKED.
            if (top->checkState == 8)
                changed += utf8(top->text);
            for (POSITION q = top->children.GetHeadPosition(); q;) {
                const CContextMenuItem* child = top->children.GetNext(q);
                if (child->checkState == 8)
                    changed += utf8(child->text);
            }
        }
        EXPECT_EQ(changed, c.changed);
    }
}

TEST_F(ContextMenuTest, StatesReachThePopupUnlessNegative)
{
    CKeywordContextMenu menu;
    menu.loadDefinition(u"|CMD|<A|a><B|b><C|c><E|e<D|d>>", false);
    menu.setItemState(u"A", MF_CHECKED, MF_GRAYED);
    // A negative state is not passed on, so B ends up with the same flags as C, which was never
    // touched.
    menu.setItemState(u"B", -1, -1);
    menu.setItemState(u"D", MF_CHECKED, MF_DISABLED);
    menu.showMenu(1, nullptr);
    const auto& tree = lastTracking().tree;
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0].flags, MF_CHECKED | MF_GRAYED);
    EXPECT_EQ(tree[1].flags, 0u);
    EXPECT_EQ(tree[2].flags, 0u);
    ASSERT_EQ(tree[3].children.size(), 1u);
    EXPECT_EQ(tree[3].children[0].flags, MF_CHECKED | MF_DISABLED);
}

TEST_F(ContextMenuTest, RegistrationInstallsAndRemovesTheHooks)
{
    auto& hooks = dzt::win::HookTable::instance();
    auto& g = dzt::ui::contextMenuGlobals();
    {
        CKeywordContextMenu first;
        // With true as the second argument, loading also registers the entry and key lists and
        // installs the hooks.
        first.loadDefinition(u"|CMD|<A|a>", true);
        EXPECT_TRUE(hooks.hasHooks(WH_GETMESSAGE));
        EXPECT_TRUE(hooks.hasHooks(WH_KEYBOARD));
        EXPECT_EQ(dzt::ui::contextMenuRightButtonHooks().GetCount(), 1);
        EXPECT_EQ(g.currentEntries, first.entries());
        {
            CKeywordContextMenu second;
            second.loadDefinition(u"|CMD|<B|b>", true);
            EXPECT_EQ(dzt::ui::contextMenuKeyboardHooks().GetCount(), 2);
            EXPECT_EQ(g.currentKeys, second.keys());
            // Registering again only makes it current.
            dzt::ui::registerEntryList(first.entries());
            EXPECT_EQ(dzt::ui::contextMenuRightButtonHooks().GetCount(), 2);
            EXPECT_EQ(g.currentEntries, first.entries());
        }
        // The second's unregistering cleared the current lists but left the hooks for the first.
        EXPECT_EQ(g.currentEntries, nullptr);
        // Clearing the current lists keeps the globals from pointing into the menu that has just
        // been destroyed.
        EXPECT_EQ(g.currentKeys, nullptr);
        EXPECT_TRUE(hooks.hasHooks(WH_GETMESSAGE));
        // Showing makes a menu's lists current without registering them.
        first.showMenu(1, nullptr);
        EXPECT_EQ(g.currentEntries, first.entries());
        // A load without hooks unregisters.
        first.loadDefinition(u"|CMD|<A|a>", false);
        // The first menu was the last one registered, so the hooks go with it.
        EXPECT_FALSE(hooks.hasHooks(WH_GETMESSAGE));
        EXPECT_FALSE(hooks.hasHooks(WH_KEYBOARD));
        // Registers once more so that the destructor at the end of this block has lists and hooks
        // to remove.
        first.loadDefinition(u"|CMD|<A|a>", true);
    }
    EXPECT_FALSE(hooks.hasHooks(WH_GETMESSAGE));
    EXPECT_TRUE(dzt::ui::contextMenuRightButtonHooks().IsEmpty());
    EXPECT_TRUE(dzt::ui::contextMenuKeyboardHooks().IsEmpty());
}

TEST_F(ContextMenuTest, TheMessageHookOpensTheMenuOnRightButtonReleases)
{
    CKeywordContextMenu menu;
    menu.loadDefinition(u"|CMD|<A|a><B|b>", true);
    const POINT pt { 100, 120 };
    struct Case {
        const char* name;
        dzt::drive::Modifiers modifiers;
        bool chooses;
        bool opens;
        bool windowSeesRelease;
    } const cases[] = {
        { "plain, chosen", {}, true, true, false },
        { "plain, cancelled", {}, false, true, true },
        { "with shift", { true, false, false }, true, false, true },
        { "with ctrl", { false, true, false }, true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records and the seen messages of one case must not count in the next.
        g_seen.clear();
        PopupTracker::instance().clearRecords();
        // The menu opens inside the mouseUp call, so the choice has to be waiting by then. Without
        // one the popup ends as cancelled.
        if (c.chooses)
            choose(MenuChoice::Kind::Text, 0, u"b");
        dzt::drive::mouseDown(pt, dzt::drive::MouseButton::Right, c.modifiers);
        dzt::drive::mouseUp(pt, dzt::drive::MouseButton::Right, c.modifiers);
        // Fatal because lastTracking needs a record when a menu was expected.
        ASSERT_EQ(PopupTracker::instance().records().size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(lastTracking().pt.x, 100);
            EXPECT_EQ(lastTracking().pt.y, 120);
            // No alignment bits, so the menu's top left corner is at the point of the release.
            EXPECT_EQ(lastTracking().flags, kEveryPopup);
        }
        const bool sawRelease = std::find(g_seen.begin(), g_seen.end(), WM_RBUTTONUP) != g_seen.end();
        // The release is kept from the window only when an entry was chosen; after a cancelled
        // menu it is passed on.
        EXPECT_EQ(sawRelease, c.windowSeesRelease);
        // With a modifier no menu opens and the queued choice stays unused; left in place it would
        // answer a later menu.
        PopupTracker::instance().clearChoices();
    }
}

// While the hook's menu is open a further release does not open another one.
TEST_F(ContextMenuTest, TheBusyFlagKeepsTheHookFromOpeningTwice)
{
    CKeywordContextMenu menu;
    menu.loadDefinition(u"|CMD|<A|a>", true);
    const POINT pt { 100, 120 };
    // Makes the callback click only once. It runs while the popup is open, which is what lets the
    // second click meet the busy flag.
    bool inner = false;
    PopupTracker::instance().setIdle([&] {
        if (inner)
            return false;
        inner = true;
        EXPECT_TRUE(dzt::ui::contextMenuGlobals().busy);
        dzt::drive::mouseDown(pt, dzt::drive::MouseButton::Right);
        dzt::drive::mouseUp(pt, dzt::drive::MouseButton::Right);
        return true;
    });
    dzt::drive::mouseDown(pt, dzt::drive::MouseButton::Right);
    dzt::drive::mouseUp(pt, dzt::drive::MouseButton::Right);
    // The callback refers to local variables of this test, so it must be taken out before they go.
    PopupTracker::instance().setIdle(nullptr);
    EXPECT_TRUE(inner);
    // The one record belongs to the outer click; the click made inside left none.
    EXPECT_EQ(PopupTracker::instance().records().size(), 1u);
    EXPECT_FALSE(dzt::ui::contextMenuGlobals().busy);
}

TEST_F(ContextMenuTest, TheKeyboardHookSwallowsExtendedPressesOfItsKeys)
{
    CKeywordContextMenu menu;
    // The fifth field is the key: 46 is VK_DELETE and 36 is VK_HOME.
    menu.loadDefinition(u"|CMD|<A|a|a|0|46><B|b|b|0|36>", true);
    struct Case {
        // On a real keyboard the extended flag tells the separate Delete and Home keys from those
        // on the number pad, so the same code with Extended::No must get through to the window.
        // VK_END is extended but not in the list.
        WPARAM vk;
        dzt::drive::Extended extended;
        bool seen;
    } const cases[] = {
        { VK_DELETE, dzt::drive::Extended::Yes, false },
        { VK_HOME, dzt::drive::Extended::Yes, false },
        { VK_DELETE, dzt::drive::Extended::No, true },
        { VK_END, dzt::drive::Extended::Yes, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        g_seen.clear();
        dzt::drive::keyDown(c.vk, c.extended);
        dzt::drive::keyUp(c.vk, c.extended);
        const bool seen = std::find(g_seen.begin(), g_seen.end(), WM_KEYDOWN) != g_seen.end();
        EXPECT_EQ(seen, c.seen);
    }
    // Without a current key list nothing is swallowed.
    dzt::ui::unregisterKeyList(menu.keys());
    g_seen.clear();
    dzt::drive::keyDown(VK_DELETE, dzt::drive::Extended::Yes);
    EXPECT_EQ(g_seen.size(), 1u);
}

} // namespace

namespace {

// An entry's bitmap comes from the resource chain; one that is not there leaves the entry without.
TEST_F(ContextMenuTest, EntryBitmapsComeFromTheResourceChain)
{
    // Declared first, so the folder goes last, after the module built inside it has been freed.
    dzt::test::TempDir dir;
    std::filesystem::copy_file(
        dzt::test::dataDir().parent_path().parent_path() / "platform" / "data" / "images" / "depth8.bmp",
        dir / "picture.bmp");
    // Defines bitmap 101 only, so that 102 is the missing one below.
    dzt::test::writeFileBytes(dir / "in.rc", "BITMAP 101 \"picture.bmp\"\n");
    int status = 0;
    // The error output is joined to the normal output, so the message of the assertion below shows
    // why the tool failed.
    const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '" + (dir / "in.rc").string()
            + "' '" + (dir / "out.res").string() + "' 2>&1",
        status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Loaded as a data file, which gives access to the resources without running any code of the
    // module.
    HMODULE m = LoadLibraryEx(dzt::fromUtf8((dir / "out.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    HINSTANCE before = AfxGetResourceHandle();
    // Must come before loadDefinition, which already looks the bitmaps up. The previous handle is
    // kept so that it can be put back.
    AfxSetResourceHandle(m);
    {
        // The inner block destroys the menu, and the bitmap it holds, before the module is freed.
        CKeywordContextMenu menu;
        menu.loadDefinition(u"|CMD|<A|a|a|101><B|b|b|102>", false);
        const CContextMenuItem* a = menu.entries()->GetHead();
        const CContextMenuItem* b = menu.entries()->GetTail();
        ASSERT_NE(a->bitmap, nullptr);
        EXPECT_EQ(GetObjectType(a->bitmap), OBJ_BITMAP);
        // The id from the definition is kept even when no bitmap is found for it.
        EXPECT_EQ(b->bitmapId, 102u);
        EXPECT_EQ(b->bitmap, nullptr);
        // The popup shows entries as text.
        menu.showMenu(1, nullptr);
        EXPECT_EQ(lastTracking().tree[0].flags & MF_BITMAP, 0u);
    }
    // Put back before FreeLibrary, or the resource handle would name a module that is no longer
    // loaded.
    AfxSetResourceHandle(before);
    FreeLibrary(m);
}

} // namespace
