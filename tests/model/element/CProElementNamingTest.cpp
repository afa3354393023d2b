// Numbering and naming: number texts from patterns, full numbers, number
// assignment and changes, copy names and unique display names.

#include "model/element/CProElement.h"

#include "model/element/ElementNaming.h"
#include "platform/core/Utf.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/TestSupport.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dzt::test;

// section 1 > floor 2 > apartment 3 > room 5
struct Building {
    // Numbers are set before addChild, because addChild numbers a child itself. With fixed values
    // each $ code has its own digit to show up with: section 1, floor 2, apartment 3, room 5.
    Building()
    {
        section = root.addChild((new TSection)->numbered(1));
        floor = section->addChild((new TFloor)->numbered(2));
        apartment = floor->addChild((new TApartment)->numbered(3));
        room = apartment->addChild((new TRoom)->numbered(5));
    }
    // No number is set on this root. The $B codes in the pattern cases give 1, which is the
    // section's number.
    TBuilding root;
    CProElement* section;
    CProElement* floor;
    CProElement* apartment;
    CProElement* room;
};

// One expansion: the pattern and the raw number put into the room of a fresh Building, and the
// exact text getNumberText must return.
struct PatternCase {
    const char16_t* pattern;
    int number;
    const char16_t* expected;
};

// A code is $ with two capital letters; N forms may take a width digit, K forms give two digits.
// $NR3 with 7 gives 007, while $NR9 gives 79 because 9 is no width and stays as text. Unknown,
// lower-case or cut-off codes are copied unchanged. The number -99999 yields no text at all, but
// -99998 is printed as it is. An empty pattern gives the number with two digits.
const PatternCase kPatternCases[] = {
    { u"$NR2", 3, u"03" },
    { u"B$NR2", 3, u"B03" },
    { u"ST$NR2", 12, u"ST12" },
    { u"$NR3", 7, u"007" },
    { u"$NR1", 7, u"7" },
    { u"$NR", 7, u"7" },
    { u"$NRx", 7, u"7x" },
    { u"$NR9", 7, u"79" },
    { u"$XY", 7, u"$XY" },
    { u"$nr2", 7, u"$nr2" },
    { u"A$", 7, u"A$" },
    { u"A$N", 7, u"A$N" },
    { u"$GN1.$NR2", 5, u"2.05" },
    { u"$BN-$GN-$WN-$NR", 5, u"1-2-3-5" },
    { u"$BK/$GK/$WK", 5, u"01/02/03" },
    { u"$NR2", -99999, u"" },
    { u"$NR2", -99998, u"-99998" },
    { u"", 4, u"04" },
};

TEST(CProElementNamingTest, NumberTextFromPatterns)
{
    for (const auto& row : kPatternCases) {
        SCOPED_TRACE(dzt::toUtf8(row.pattern));
        Building b;
        b.room->setNamePattern(row.pattern);
        // The number goes in after the room is attached, so addChild cannot replace a row's value.
        b.room->setNumberField(row.number);
        EXPECT_EQ(b.room->getNumberText(), row.expected);
    }
}

// A code whose ancestor does not exist expands to nothing, while the text around it stays. There
// is no section and no floor here, so $BN and $GK are empty; the apartment exists with number 0,
// so $WN gives 0 and the whole text is [||0]04.
TEST(CProElementNamingTest, MissingAncestorsGiveNoText)
{
    TApartment apartment;
    auto* room = apartment.addChild((new TRoom)->numbered(4));
    room->setNamePattern(u"[$BN|$GK|$WN]$NR2");
    EXPECT_EQ(room->getNumberText(), u"[||0]04");
}

TEST(CProElementNamingTest, LongPatternsAreNotCut)
{
    // Patterns come from files; the text is not limited to a fixed buffer.
    CString pattern;
    // Each ab$NR2 becomes the four characters ab07, so 200 repeats must give exactly 800. Checking
    // the last four as well shows that the end was expanded and not just copied.
    for (int i = 0; i < 200; ++i)
        pattern += u"ab$NR2";
    TRoom room;
    room.setNamePattern(pattern);
    room.setNumberField(7);
    CString text = room.getNumberText();
    EXPECT_EQ(text.GetLength(), 800);
    EXPECT_EQ(text.Right(4), u"ab07");
}

TEST(CProElementNamingTest, PatternFromAFileExpandsBeyondTheOldBuffer)
{
    std::string bytes = readFileBytes(dataDir() / "element-long-pattern.txt");
    // A line end left by an editor would count as pattern text and appear in the number, so it is
    // stripped before decoding.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    Building b;
    b.room->setNamePattern(CString(dzt::fromUtf8(bytes)));
    CString expected = u"Raum-";
    // Floor 2, apartment 3 and room 5 fill each repeat with 12 characters. With Raum- in front and
    // Ende behind, that makes 5 + 40 * 12 + 4 = 489.
    for (int i = 0; i < 40; ++i)
        expected += u"G2-W03-R005/";
    expected += u"Ende";
    EXPECT_EQ(b.room->getNumberText(), expected);
    // Guards the test data: if the expected text were shortened to 260 characters or fewer, the
    // comparison above would no longer cover a long expansion.
    EXPECT_GT(expected.GetLength(), 260);
}

TEST(CProElementNamingTest, EveryPrefixOfAPatternExpands)
{
    // Patterns come from files and may be cut anywhere: each prefix expands to the
    // expansion of its complete codes followed by its incomplete tail as text.
    const CString pattern = u"B$BK.$GN2/$WK-$NR3x$";
    // Indexed by prefix length. Length 8 ends in $GN and already gives 2, length 9 adds the width
    // digit and gives 02. Entry 0 is only a placeholder, since the loop treats the empty pattern
    // separately.
    const char16_t* expected[] = { u"", u"B", u"B$", u"B$B", u"B01", u"B01.", u"B01.$", u"B01.$G", u"B01.2", u"B01.02",
        u"B01.02/", u"B01.02/$", u"B01.02/$W", u"B01.02/03", u"B01.02/03-", u"B01.02/03-$", u"B01.02/03-$N",
        u"B01.02/03-5", u"B01.02/03-005", u"B01.02/03-005x", u"B01.02/03-005x$" };
    // An assertion that stops the test, because the loop below reads expected[n] up to the full
    // pattern length and would run past a shorter table.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(pattern.GetLength() + 1));
    for (int n = 0; n <= pattern.GetLength(); ++n) {
        SCOPED_TRACE(n);
        Building b;
        b.room->setNamePattern(pattern.Left(n));
        if (n == 0) {
            EXPECT_EQ(b.room->getNumberText(), u"05"); // no pattern: the plain number
            continue;
        }
        EXPECT_EQ(b.room->getNumberText(), expected[n]);
    }
}

// The full number joins the two-digit numbers from the topmost element down with slashes. An
// element flagged kUnnumbered has an empty number text and adds neither digits nor a slash, so it
// shows its parent's full number.
TEST(CProElementNamingTest, FullNumberChainsTheAncestors)
{
    TSection section;
    section.numbered(2);
    auto* floor = section.addChild((new TFloor)->numbered(1));
    auto* room = floor->addChild((new TRoom)->numbered(5));
    auto* unnumbered = room->addChild((new TRoomComponent)->flagged(CProElement::kUnnumbered));
    EXPECT_EQ(room->getFullNumber(), u"02/01/05");
    EXPECT_EQ(unnumbered->getFullNumber(), u"02/01/05");
    EXPECT_EQ(unnumbered->getNumberText(), u"");
    TRoom root;
    root.numbered(3);
    EXPECT_EQ(root.getFullNumber(), u"03");
}

TEST(CProElementNamingTest, AssignNumberGivesOneMoreThanTheGreatest)
{
    TApartment apartment;
    for (int n : { 1, 2, 5 })
        apartment.addChild((new TRoom)->numbered(n));
    TRoom fresh;
    // The gap at 3 and 4 is not filled: the greatest room number is 5, so the result is 6. The
    // number is also written into fresh, although fresh is not a child of the apartment.
    EXPECT_EQ(apartment.assignNumber(&fresh), 6);
    EXPECT_EQ(fresh.getNumber(), 6);
    // getFreeNumber does fill gaps. It searches upwards from the given start: from 1 it passes 1
    // and 2 and stops at 3, from 5 it finds 5 taken and returns 6.
    EXPECT_EQ(apartment.getFreeNumber(PT_RAUM, 1), 3);
    EXPECT_EQ(apartment.getFreeNumber(PT_RAUM, 5), 6);
    // Other types do not count.
    apartment.addChild((new TRoomComponent)->numbered(40));
    // The answer stays 6 although fresh already carries 6, because only children of the parent are
    // counted and fresh was never added.
    EXPECT_EQ(apartment.assignNumber(&fresh), 6);
}

TEST(CProElementNamingTest, FloorsCountFromZeroRoomsFromOne)
{
    TSection section;
    // No number is given here, so addChild assigns the first one for the type. The start differs
    // by type: 0 for floors, 1 for apartments and rooms.
    auto* floor = section.addChild(new TFloor);
    EXPECT_EQ(floor->getNumber(), 0);
    EXPECT_EQ(section.addChild(new TFloor)->getNumber(), 1);
    auto* apartment = floor->addChild(new TApartment);
    EXPECT_EQ(apartment->getNumber(), 1);
    EXPECT_EQ(apartment->addChild(new TRoom)->getNumber(), 1);
}

TEST(CProElementNamingTest, FloorNumbersRoomsThroughItsFirstApartment)
{
    TFloor floor;
    TRoom room;
    room.numbered(9);
    EXPECT_EQ(floor.assignNumber(&room), 1); // no apartment: the start, the room keeps its number
    EXPECT_EQ(room.getNumber(), 9);
    auto* apartment = floor.addChild(new TApartment);
    apartment->addChild((new TRoom)->numbered(4));
    // Rooms hang below apartments, so the floor passes the request on: the apartment holds room 4,
    // and the new number is 5.
    EXPECT_EQ(floor.assignNumber(&room), 5);
    // The lookup by number also goes through the apartment. Number 5 is not found below, because
    // the room that received it stands in no list.
    EXPECT_EQ(floor.getChildByNumber(4, PT_RAUM), apartment->getChildAt(0));
    EXPECT_EQ(floor.getChildByNumber(5, PT_RAUM), nullptr);
}

// The apartment starts with rooms 1 to 5; the room numbered from is asked to become to. When ok is
// false, the numbers must be unchanged and one message must have been shown.
struct SetNumberCase {
    const char* name;
    bool shift;
    int from;
    int to;
    bool ok;
    std::vector<int> numbersAfter; // in list order
};

// Without shifting, a number held by another room is refused. With shifting, 5 to 2 raises 2, 3
// and 4 by one and moves the room up the list, so the list reads 1 to 5 again.
const SetNumberCase kSetNumberCases[] = {
    { "taken number refused", false, 5, 2, false, { 1, 2, 3, 4, 5 } },
    { "own number is no conflict", false, 3, 3, true, { 1, 2, 3, 4, 5 } },
    { "free number moves to its place", false, 5, 7, true, { 1, 2, 3, 4, 7 } },
    { "shift down the list", true, 5, 2, true, { 1, 2, 3, 4, 5 } },
    { "shift up the list", true, 2, 4, true, { 1, 2, 3, 4, 5 } },
    { "shift to own number", true, 3, 3, true, { 1, 2, 3, 4, 5 } },
};

TEST(CProElementNamingTest, SetNumberRefusesOrShifts)
{
    for (const auto& row : kSetNumberCases) {
        SCOPED_TRACE(row.name);
        dzt::model::ElementNaming::reset();
        // The script outlives a row. Without this reset, the box from the refused first row would
        // still be counted in the rows that expect none.
        dzt::win::MessageBoxScript::resetForTests();
        if (row.shift)
            addShiftNumberType(PT_RAUM);
        TApartment apartment;
        CProElement* moved = nullptr;
        for (int n = 1; n <= 5; ++n) {
            auto* room = apartment.addChild((new TRoom)->numbered(n));
            if (n == row.from)
                moved = room;
        }
        EXPECT_EQ(moved->setNumber(row.to), row.ok);
        std::vector<int> numbers;
        for (const auto& child : apartment.children())
            numbers.push_back(child->getNumber());
        EXPECT_EQ(numbers, row.numbersAfter);
        // The list alone cannot tell a shift from no change, since both read 1 to 5. Asking the
        // moved room itself shows whether it got the number.
        EXPECT_EQ(moved->getNumber(), row.ok ? row.to : row.from);
        const auto& boxes = dzt::win::MessageBoxScript::instance().calls();
        EXPECT_EQ(boxes.size(), row.ok ? 0u : 1u);
        if (!row.ok && !boxes.empty()) {
            EXPECT_EQ(boxes[0].text, u"Dieser Nummer ist schon vergeben.");
        }
    }
}

TEST(CProElementNamingTest, ShiftMovesTheOthersAndPlacesTheElement)
{
    addShiftNumberType(PT_RAUM);
    TApartment apartment;
    // Slot 0 stays empty so that the index equals the room's starting number.
    CProElement* rooms[6] = {};
    for (int n = 1; n <= 5; ++n)
        rooms[n] = apartment.addChild((new TRoom)->numbered(n));
    ASSERT_TRUE(rooms[5]->setNumber(2));
    EXPECT_EQ(rooms[2]->getNumber(), 3);
    EXPECT_EQ(rooms[3]->getNumber(), 4);
    EXPECT_EQ(rooms[4]->getNumber(), 5);
    // The room is also placed by its new number: with 2 it stands right after room 1, at index 1.
    EXPECT_EQ(apartment.getChildIndex(rooms[5]), 1);
}

TEST(CProElementNamingTest, SetNumberShowsTheCallersMessage)
{
    TApartment apartment;
    apartment.addChild((new TRoom)->numbered(1));
    auto* room = apartment.addChild((new TRoom)->numbered(2));
    // A text passed by the caller replaces the standard message for a number already taken; the
    // refusal itself is the same.
    EXPECT_FALSE(room->setNumber(1, u"Schon da"));
    ASSERT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 1u);
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls()[0].text, u"Schon da");
}

struct CopyNameCase {
    const char16_t* name;
    std::vector<const char16_t*> siblings;
    const char16_t* expected;
};

// An existing copy prefix is taken off first, so prefixes never pile up. A plain name tries the
// form without a count and then (2), (3) and so on until no sibling has it. A name that already
// was a copy starts at (2), whatever count it had: Kopie (4) von Wand Nord becomes Kopie (2) von
// Wand Nord. Kopie alone is no prefix but an ordinary name, and an empty name stays empty.
const CopyNameCase kCopyNameCases[] = {
    { u"Wand", {}, u"Kopie von Wand" },
    { u"Wand", { u"Kopie von Wand" }, u"Kopie (2) von Wand" },
    { u"Wand", { u"Kopie von Wand", u"Kopie (2) von Wand" }, u"Kopie (3) von Wand" },
    { u"Kopie von Wand", {}, u"Kopie (2) von Wand" },
    { u"Kopie von Wand", { u"Kopie (2) von Wand" }, u"Kopie (3) von Wand" },
    { u"Kopie (4) von Wand Nord", {}, u"Kopie (2) von Wand Nord" },
    { u"Kopie", {}, u"Kopie von Kopie" },
    { u"", {}, u"" },
};

TEST(CProElementNamingTest, CopyNames)
{
    for (const auto& row : kCopyNameCases) {
        SCOPED_TRACE(dzt::toUtf8(row.name));
        TApartment apartment;
        for (const char16_t* sibling : row.siblings)
            apartment.addChild((new TRoom)->named(sibling));
        // A sibling of another type with the candidate name does not count.
        apartment.addChild((new TRoomComponent)->named(u"Kopie (9) von Wand"));
        // The copy is added to the same parent as the siblings before it is renamed, because the
        // search for a free name looks at the parent's children.
        auto* copy = apartment.addChild((new TRoom)->named(row.name));
        copy->copyNaming();
        EXPECT_EQ(copy->getOwnName(), row.expected);
    }
}

TEST(CProElementNamingTest, DisplayNamesAreMadeUnique)
{
    TComponentGroup group;
    auto* b1 = group.addChild((new TComponent)->numbered(1));
    auto* b2 = group.addChild((new TComponent)->numbered(2));
    for (auto* b : { b1, b2 }) {
        b->setNamePattern(u"B$NR2");
        // Puts B01 and B02 into the display name map, each pointing to its element.
        b->registerDisplayName();
    }
    auto* fresh = new TComponent;
    fresh->setNamePattern(u"B$NR2");
    fresh->setFlag(CProElement::kUnnumbered, true); // keep addChild from numbering it
    group.addChild(fresh);
    fresh->setFlag(CProElement::kUnnumbered, false);
    EXPECT_EQ(fresh->getNumber(), 0);
    // Gives the element the next number, 3 after 1 and 2, and registers the resulting B03 as well,
    // with no separate call to registerDisplayName.
    fresh->makeDisplayNameUnique();
    EXPECT_EQ(fresh->getNumber(), 3);
    EXPECT_EQ(fresh->getNumberText(), u"B03");
    auto& naming = dzt::model::ElementNaming::instance();
    EXPECT_EQ(naming.findDisplayName(u"B03"), fresh);
    // Its own entry is no conflict.
    fresh->makeDisplayNameUnique();
    EXPECT_EQ(fresh->getNumber(), 3);
    // A pattern without the number cannot become unique and must not loop.
    auto* fixed = group.addChild(new TComponent);
    fixed->setNamePattern(u"B03");
    // The text is B03 whatever the number, so the clash with fresh cannot be resolved. The call
    // gives up and the map entry passes to this element.
    fixed->makeDisplayNameUnique();
    EXPECT_EQ(naming.findDisplayName(u"B03"), fixed);
}

TEST(CProElementNamingTest, DestroyedElementsLeaveTheDisplayNameMap)
{
    auto& naming = dzt::model::ElementNaming::instance();
    {
        TComponent component;
        component.numbered(4);
        component.registerDisplayName();
        // Renumbered after registering: the old entry still belongs to it.
        component.setNumberField(5);
        component.registerDisplayName();
        // Registering adds an entry and does not remove the earlier one, so 04 and 05 both point
        // to this component. Its destruction must therefore remove both, or 04 would lead to a
        // dead element.
        EXPECT_EQ(naming.displayNameCount(), 2u);
    }
    EXPECT_EQ(naming.displayNameCount(), 0u);
    EXPECT_EQ(naming.findDisplayName(u"04"), nullptr);
}

TEST(CProElementNamingTest, DefaultPatternsAreRememberedPerTypeUntilClear)
{
    TApartment apartment;
    auto* room = apartment.addChild(new TRoom);
    // Sets the pattern on this room and remembers it for its type, so a room created later has it
    // without being attached to any parent.
    room->setDefaultNamePattern(u"R$NR3");
    TRoom next;
    EXPECT_EQ(next.getNamePattern(), u"R$NR3");
    TApartment otherType;
    EXPECT_EQ(otherType.getNamePattern(), u"");
    // Clearing the children also drops the remembered patterns: new rooms have none, and the last
    // pattern is back at $NR2.
    apartment.clearChildren();
    TRoom afterClear;
    EXPECT_EQ(afterClear.getNamePattern(), u"");
    EXPECT_EQ(dzt::model::ElementNaming::instance().lastPattern(), u"$NR2");
}

TEST(CProElementNamingTest, TreeItemShowsNumberNameAndProblems)
{
    TestServices services;
    FakeTree tree;
    services.tree = &tree;
    TApartment apartment;
    // With this flag on the parent, updating a child's item also makes the tree sort the parent's
    // item, which the check on tree.sorted relies on.
    apartment.flagged(CProElement::kSortedChildren);
    auto* room = apartment.addChild((new TRoom)->numbered(2)->named(u"Bad"));
    HTREEITEM parentItem = tree.addItem(&apartment);
    HTREEITEM item = tree.addItem(room, parentItem);
    room->updateTreeItem();
    EXPECT_EQ(tree.item(item).text, u"02 Bad");
    EXPECT_EQ(tree.item(item).image, PT_RAUM * 2 + 6);
    EXPECT_EQ(tree.sorted, std::vector<HTREEITEM> { parentItem });
    room->setProblemCount(1);
    // setName refreshes the tree item on its own. The image changes here too, because an element
    // with problems uses the icon one above its normal one.
    room->setName(u"Küche");
    EXPECT_EQ(tree.item(item).text, u"02 Küche");
    EXPECT_EQ(tree.item(item).image, PT_RAUM * 2 + 7);
    // The argument decides the icon, not the stored count: the problem count is still 1, yet the
    // normal icon returns.
    room->updateTreeIcon(false);
    EXPECT_EQ(tree.item(item).image, PT_RAUM * 2 + 6);
    // Without an item the host recomputes the filter instead.
    auto* other = apartment.addChild(new TRoom);
    // Earlier steps may have recorded updates, so the list is emptied to leave only the entry from
    // the next call.
    services.filterUpdates.clear();
    other->updateTreeItem();
    EXPECT_EQ(services.filterUpdates, std::vector<CProElement*> { other });
}

TEST(CProElementNamingTest, TemplateUsersTakeOverTheNumber)
{
    TestServices services;
    FakeTree tree;
    services.tree = &tree;
    TRoom templ;
    templ.numbered(7);
    TApartment apartment;
    auto* user = apartment.addChild((new TRoom)->named(u"eigener"));
    templ.linkTemplateUser(user);
    HTREEITEM item = tree.addItem(user);
    // Updating the template passes its number 7 to the user and refreshes the user's item,
    // although the template has no item itself.
    templ.updateTreeItem();
    EXPECT_EQ(user->getNumber(), 7);
    // A user shows its template's name.
    EXPECT_EQ(tree.item(item).text, u"07 ");
    templ.setName(u"Vorlage");
    templ.updateTreeItem();
    EXPECT_EQ(tree.item(item).text, u"07 Vorlage");
    EXPECT_EQ(user->getNumberText(), u"07");
}

} // namespace
