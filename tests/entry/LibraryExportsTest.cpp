/*
 * Looks up the library's exports with GetProcAddress, as a host does, by ordinal, plain name or
 * mangled symbol, and compares each result with the real function or calls it through a cast
 * pointer. The fixture finds the module and registers its exports before each test, so that the
 * lookups have a table to search. The first tests walk the rows of libraryExports(); the later
 * ones build objects in raw local storage through exported constructors and then use them there.
 * The casts carry no type check, so every pointer type declared here must match the signature of
 * the function behind it.
 */
#include "entry/LibraryExports.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/CHostState.h"
#include "base/host/HostMessages.h"
#include "base/locale/CWordbookText.h"
#include "base/locale/RegistrySettings.h"
#include "base/region/CLangFilter.h"
#include "base/region/CRegionManager.h"
#include "base/treedoc/CNode.h"
#include "base/text/CInterpolationTable.h"
#include "base/units/dorUnitSetting.h"
#include "model/project/CztVariableValues.h"
#include "platform/module/ModuleTable.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "ui/CAdvMsgBox.h"
#include "ui/CHinweisMsg.h"
#include "ui/CDblComboBox.h"
#include "ui/CDblListBox.h"
#include "ui/CdorImageWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>

namespace {

using dzt::entry::LibraryExport;
using dzt::module::ModuleTable;

// The module is found from the address of getHostState, a function that belongs to it, so no
// module name is needed.
HMODULE libraryHandle()
{
    return ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&getHostState));
}

// The address a row stands for: its function's, or for a constructor the
// symbol's as the loader sees it.
FARPROC expectedAddress(HMODULE library, const LibraryExport& row)
{
    // C++ offers no way to take a constructor's address, so such rows have no address function.
    // For them the tests compare two lookups, one by ordinal or name and one by symbol; the
    // callers assert that the result is not null, as two failed lookups would otherwise count as
    // equal.
    return row.address ? row.address() : GetProcAddress(library, row.symbol);
}

class LibraryExportsTest : public testing::Test {
protected:
    // A failed assertion here makes the test framework skip the test body, so no test runs without
    // a module or its exports. Registration is repeated for each test, so it must also answer true
    // when the library is already registered.
    void SetUp() override
    {
        m_library = libraryHandle();
        ASSERT_NE(m_library, nullptr);
        ASSERT_TRUE(dzt::entry::registerLibraryExports(m_library));
    }

    HMODULE m_library = nullptr;
};

// Every ordinal answers the address of the function its row names.
TEST_F(LibraryExportsTest, EveryOrdinalAnswersItsFunction)
{
    for (const auto& row : dzt::entry::libraryExports()) {
        // Ordinal 0 marks a row without an ordinal. It could not be looked up anyway, since
        // MAKEINTRESOURCEA(0) is a null name.
        if (row.ordinal == 0)
            continue;
        SCOPED_TRACE(std::to_string(row.ordinal) + " " + row.name);
        FARPROC expected = expectedAddress(m_library, row);
        ASSERT_NE(expected, nullptr);
        // MAKEINTRESOURCEA puts the ordinal in the low 16 bits of a name pointer, which is how
        // GetProcAddress tells an ordinal from a string.
        EXPECT_EQ(GetProcAddress(m_library, MAKEINTRESOURCEA(row.ordinal)), expected);
    }
}

// The loader's table is the library's: same rows, same order, ended by {0, null}, no ordinal twice.
TEST_F(LibraryExportsTest, OrdinalTableIsTheExportedSymbolAndHoldsEachOrdinalOnce)
{
    auto table = dzt::entry::ordinalTable();
    // The addresses are compared, not the contents: the loader must read the very table that
    // ordinalTable() returns, not a copy. The casts bring a function pointer and a data pointer to
    // one type.
    EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(m_library, dzt::module::kOrdinalTableSymbol)),
        static_cast<const void*>(table.data()));
    // This has to stop the test, because back() on an empty table is undefined.
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.back().ordinal, 0);
    EXPECT_EQ(table.back().symbol, nullptr);

    std::set<WORD> seen;
    std::size_t i = 0;
    for (const auto& row : dzt::entry::libraryExports()) {
        if (row.ordinal == 0)
            continue;
        SCOPED_TRACE(row.ordinal);
        // The last entry is the terminator, so size() - 1 is the number of real rows. The check
        // stops the test before table[i] could run past them.
        ASSERT_LT(i, table.size() - 1);
        EXPECT_EQ(table[i].ordinal, row.ordinal);
        EXPECT_STREQ(table[i].symbol, row.symbol);
        EXPECT_TRUE(seen.insert(row.ordinal).second) << "ordinal given twice";
        ++i;
    }
    // The loop only shows that each row has its entry. The equal count also rules out surplus
    // entries before the terminator.
    EXPECT_EQ(i, table.size() - 1);
}

// Every by-name row resolves by its name to the same function.
TEST_F(LibraryExportsTest, ByNameExportsResolveByName)
{
    // The count keeps the test from passing with nothing checked, as it would if no row were
    // marked for export by name.
    std::size_t named = 0;
    for (const auto& row : dzt::entry::libraryExports()) {
        if (!row.byName)
            continue;
        SCOPED_TRACE(row.name);
        ++named;
        FARPROC expected = expectedAddress(m_library, row);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(GetProcAddress(m_library, row.name), expected);
    }
    EXPECT_GT(named, 0u);
}

// Regression: the plain names had only C++ symbols, so a lookup by name found nothing.
TEST_F(LibraryExportsTest, PlainNamesAreTheFunctionsThemselves)
{
    EXPECT_EQ(GetProcAddress(m_library, "setRegCompany"), reinterpret_cast<FARPROC>(&setRegCompany));
    // Name and ordinal are two ways to one function: setRegCompany is also ordinal 3, and
    // initLanguage below is ordinal 4.
    EXPECT_EQ(GetProcAddress(m_library, "setRegCompany"), GetProcAddress(m_library, MAKEINTRESOURCEA(3)));
    EXPECT_EQ(GetProcAddress(m_library, "initLanguage"), GetProcAddress(m_library, MAKEINTRESOURCEA(4)));
    EXPECT_NE(GetProcAddress(m_library, "substr"), nullptr);
}

// An ordinal that no row uses, with the reason it was picked, which is shown when the check fails.
struct AbsentCase {
    WORD ordinal;
    const char* why;
};
// The values lie around and between the used ordinals; 2272, for one, is directly below 2273, the
// language filter. A new row that takes one of them makes the test fail, and the entry here must
// then move to another free ordinal.
const AbsentCase kAbsent[] = {
    { 1, "below the first row" },
    { 8, "between two rows" },
    { 352, "a gap in a family" },
    { 2272, "a gap in the region family" },
    { 5002, "after the last row" },
    { 0xFFFF, "the largest ordinal" },
};

TEST_F(LibraryExportsTest, OrdinalNotInTheTableAnswersNull)
{
    for (const auto& c : kAbsent) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(GetProcAddress(m_library, MAKEINTRESOURCEA(c.ordinal)), nullptr);
    }
    // A qualified C++ spelling is not a name the loader knows, so it finds nothing either.
    EXPECT_EQ(GetProcAddress(m_library, "dorSubStrUtil::Add"), nullptr);
}

// The host constructs records through the constructor's ordinal, passing the object first.
TEST_F(LibraryExportsTest, ConstructorOrdinalsBuildTheObjectInTheCallersMemory)
{
    using Construct = void (*)(void*);
    // The constructor is called like a plain function, which works because the platform passes the
    // object's address as an ordinary first argument.
    auto construct = reinterpret_cast<Construct>(GetProcAddress(m_library, MAKEINTRESOURCEA(2801)));
    ASSERT_NE(construct, nullptr);
    alignas(CHostTextRequest) unsigned char storage[sizeof(CHostTextRequest)];
    // The filler makes a forgotten field visible: fresh stack memory might happen to be zero and
    // hide it.
    std::memset(storage, 0x5A, sizeof storage);
    construct(storage);
    // The object was built behind a cast call, so launder is needed to get a valid pointer to it
    // from the byte array.
    auto* request = std::launder(reinterpret_cast<CHostTextRequest*>(storage));
    EXPECT_TRUE(request->text.IsEmpty());
    // The OR is 0 only if all five values are 0; a single field still holding the filler would
    // show.
    EXPECT_EQ(request->value1 | request->value2 | request->value3 | request->value4 | request->value5, 0);
    EXPECT_EQ(request->flag, 0);
    // Raw storage runs no destructor by itself, so the record is ended by hand.
    std::destroy_at(request);

    using ConstructTable = void (*)(void*, const InterpolationPoints*);
    using Interpolate = int (*)(const void*, double, double*);
    auto constructTable = reinterpret_cast<ConstructTable>(GetProcAddress(m_library, MAKEINTRESOURCEA(2550)));
    auto interpolate = reinterpret_cast<Interpolate>(GetProcAddress(m_library, MAKEINTRESOURCEA(2551)));
    ASSERT_NE(constructTable, nullptr);
    ASSERT_NE(interpolate, nullptr);
    const double xs[] = { 0.0, 10.0 };
    const double ys[] = { 100.0, 200.0 };
    // Two points, (0, 100) and (10, 200). At x = 5, halfway between them, the result is 100 + 0.5
    // * 100 = 150, and the return value 0 goes with a y that was written.
    InterpolationPoints points { 2, xs, ys };
    alignas(CInterpolationTable) unsigned char table[sizeof(CInterpolationTable)];
    constructTable(table, &points);
    double y = 0;
    EXPECT_EQ(interpolate(table, 5.0, &y), 0);
    EXPECT_DOUBLE_EQ(y, 150.0);
}

// An inline constructor has an entry of its own that behaves like the constructor.
TEST_F(LibraryExportsTest, InlineConstructorEntryBuildsAnEmptyWordbookText)
{
    using Construct = void (*)(void*);
    using GetText = LPCTSTR (*)(const void*);
    auto construct = reinterpret_cast<Construct>(GetProcAddress(m_library, MAKEINTRESOURCEA(3202)));
    auto getText = reinterpret_cast<GetText>(GetProcAddress(m_library, MAKEINTRESOURCEA(3204)));
    ASSERT_NE(construct, nullptr);
    ASSERT_NE(getText, nullptr);
    alignas(CWordbookText) unsigned char storage[sizeof(CWordbookText)];
    std::memset(storage, 0x5A, sizeof storage);
    construct(storage);
    // An empty wordbook text answers a null pointer, not an empty string, so a caller has to check
    // before reading it.
    EXPECT_EQ(getText(storage), nullptr);
    EXPECT_TRUE(std::launder(reinterpret_cast<CWordbookText*>(storage))->isEmpty());
}

// The entry's constructor and destructor ordinals pair up: what one builds the other releases.
TEST_F(LibraryExportsTest, EntryConstructorAndDestructorOrdinalsPairUp)
{
    using Member = void (*)(void*);
    auto construct = reinterpret_cast<Member>(GetProcAddress(m_library, MAKEINTRESOURCEA(150)));
    auto destroy = reinterpret_cast<Member>(GetProcAddress(m_library, MAKEINTRESOURCEA(152)));
    ASSERT_NE(construct, nullptr);
    ASSERT_NE(destroy, nullptr);
    alignas(CAusgabeEintrag) unsigned char storage[sizeof(CAusgabeEintrag)];
    construct(storage);
    auto* entry = std::launder(reinterpret_cast<CAusgabeEintrag*>(storage));
    EXPECT_EQ(entry->moduleId, 0);
    // The heap block this text forces is what the exported destructor has to give back; a short
    // text would leave it nothing to release.
    entry->text = u"a text long enough to leave the string's inline buffer";
    destroy(storage);
}

// The thirteen unit settings answer to their plain names; the classes of the
// unit values are built and used through their symbols, as a host calls them.
TEST_F(LibraryExportsTest, UnitSettingsAndValuesByName)
{
    using Getter = dorUnitSetting* (*)();
    auto heights = reinterpret_cast<Getter>(GetProcAddress(m_library, "usHoeheGebaeude"));
    ASSERT_NE(heights, nullptr);
    // Equal pointers show that a host gets the library's own setting object, so a change made on
    // either side is seen by both.
    EXPECT_EQ(heights(), usHoeheGebaeude());
    EXPECT_EQ(GetProcAddress(m_library, "usPumpenFoerderHoehe"), reinterpret_cast<FARPROC>(&usPumpenFoerderHoehe));

    using ConstructHeight = void (*)(void*, int);
    using AssignNumber = double (*)(void*, double);
    using ToDouble = double (*)(const void*);
    using Destroy = void (*)(void*);
    // These are mangled C++ names: C1 is the constructor and D1 the destructor of a complete
    // object, and the final i stands for the int parameter. Changing a parameter type changes the
    // symbol, and the lookup then answers null.
    auto construct = reinterpret_cast<ConstructHeight>(GetProcAddress(m_library, "_ZN8CztHoeheC1Ei"));
    auto assign = reinterpret_cast<AssignNumber>(GetProcAddress(m_library, "_ZN10CEinheitenaSEd"));
    auto value = reinterpret_cast<ToDouble>(GetProcAddress(m_library, "_ZNK10CEinheitencvdEv"));
    auto destroy = reinterpret_cast<Destroy>(GetProcAddress(m_library, "_ZN8CztHoeheD1Ev"));
    ASSERT_NE(construct, nullptr);
    ASSERT_NE(assign, nullptr);
    ASSERT_NE(value, nullptr);
    ASSERT_NE(destroy, nullptr);
    alignas(CztHoehe) unsigned char storage[sizeof(CztHoehe)];
    std::memset(storage, 0x5A, sizeof storage);
    construct(storage, 2);
    // A height holds no valid value until a number is assigned, even though the constructor has
    // run.
    EXPECT_FALSE(std::launder(reinterpret_cast<CztHoehe*>(storage))->isValid());
    // Assignment and conversion belong to CEinheiten, while the storage holds a CztHoehe; the same
    // address serves both because the base part begins where the object begins. The exact
    // comparison requires 2.8 to come back without rounding.
    EXPECT_EQ(assign(storage, 2.8), 2.8);
    EXPECT_EQ(value(storage), 2.8);
    destroy(storage);
}

// The host builds and ends a tree-document node through the exported constructor and destructor,
// and asks the region manager and the filter by ordinal.
TEST_F(LibraryExportsTest, TreeDocumentNodesAndTheRegionManagerThroughTheirExports)
{
    using Construct = void (*)(void*, LPCTSTR);
    using Destroy = void (*)(void*);
    auto construct = reinterpret_cast<Construct>(GetProcAddress(m_library, "_ZN5CNodeC1EPKDs"));
    auto destroy = reinterpret_cast<Destroy>(GetProcAddress(m_library, "_ZN5CNodeD1Ev"));
    ASSERT_NE(construct, nullptr);
    ASSERT_NE(destroy, nullptr);
    alignas(CNode) unsigned char storage[sizeof(CNode)];
    construct(storage, u"Host");
    auto* node = std::launder(reinterpret_cast<CNode*>(storage));
    EXPECT_EQ(node->getName(), u"Host");
    // The child is handed to the node and not deleted here, so its end is left to the node's
    // destructor.
    node->addNode(new CNode(u"child"));
    destroy(storage);

    using Instance = CRegionManager* (*)();
    auto instance = reinterpret_cast<Instance>(GetProcAddress(m_library, MAKEINTRESOURCEA(2313)));
    ASSERT_NE(instance, nullptr);
    // A host must reach the same manager as the library's own code; a second instance would hold
    // its own regions.
    EXPECT_EQ(instance(), CRegionManager::getInstance());
    using Filter = CLangFilter* (*)();
    auto filter = reinterpret_cast<Filter>(GetProcAddress(m_library, MAKEINTRESOURCEA(2273)));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter(), getLangFilter());
}

// The message box, the information message and the colour functions by their
// names; the information message's constructor builds it in the caller's memory.
TEST_F(LibraryExportsTest, MessageBoxInformationMessageAndColoursByName)
{
    using Darken = COLORREF (*)(COLORREF);
    auto darken = reinterpret_cast<Darken>(GetProcAddress(m_library, "_Z11darkenColorj"));
    ASSERT_NE(darken, nullptr);
    // White does not darken evenly: red and green fall by 76 to 179, blue only by 38 to 217.
    EXPECT_EQ(darken(RGB(255, 255, 255)), RGB(179, 179, 217));
    using Font = LOGFONTW* (*)();
    auto font = reinterpret_cast<Font>(GetProcAddress(m_library, "_Z16getAdvMsgBoxFontv"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font(), getAdvMsgBoxFont());

    using Simple = int (*)(LPCTSTR, UINT, LPCTSTR);
    auto simple = reinterpret_cast<Simple>(GetProcAddress(m_library, "_Z15AdvMsgBoxSimplePKDsjS0_"));
    ASSERT_NE(simple, nullptr);
    // The script must be queued before the call, since the box is modal and would wait for an
    // answer. It ends the dialog with 7, the value of IDNO, which the call then returns.
    dzt::drive::ModalScripts::instance().add(
        dzt::drive::ModalScripts::kAnyTemplate, dzt::drive::readActionScript("end 7\n").value());
    EXPECT_EQ(simple(u"Text", MB_YESNO, u"Titel"), IDNO);

    using Construct = void (*)(void*, CWnd*);
    auto construct = reinterpret_cast<Construct>(GetProcAddress(m_library, "_ZN11CHinweisMsgC1EP4CWnd"));
    ASSERT_NE(construct, nullptr);
    alignas(CHinweisMsg) unsigned char storage[sizeof(CHinweisMsg)];
    std::memset(storage, 0x5A, sizeof storage);
    // No parent window is given, and the checks below show that construction alone creates no
    // window for the check box.
    construct(storage, nullptr);
    auto* message = std::launder(reinterpret_cast<CHinweisMsg*>(storage));
    EXPECT_TRUE(message->m_text.IsEmpty());
    EXPECT_FALSE(message->m_question);
    EXPECT_EQ(message->m_result, IDOK);
    EXPECT_EQ(message->m_keepBox.m_hWnd, nullptr);
    std::destroy_at(message);
}

// The list and combo boxes, the icon functions and the image window by their
// names; constructors and destructors work in the caller's memory.
TEST_F(LibraryExportsTest, ListBoxesIconsAndImageWindowByName)
{
    using Construct = void (*)(void*);
    // One pointer type serves constructor and destructor, since both take nothing but the object.
    auto makeList = reinterpret_cast<Construct>(GetProcAddress(m_library, "_ZN11CDblListBoxC1Ev"));
    auto endList = reinterpret_cast<Construct>(GetProcAddress(m_library, "_ZN11CDblListBoxD1Ev"));
    ASSERT_NE(makeList, nullptr);
    ASSERT_NE(endList, nullptr);
    alignas(CDblListBox) unsigned char listStorage[sizeof(CDblListBox)];
    makeList(listStorage);
    auto* list = std::launder(reinterpret_cast<CDblListBox*>(listStorage));
    EXPECT_EQ(list->m_lineCount, 0);
    // The null entry gives ResetContent something to clear; without it the size would be 0 either
    // way.
    list->m_pictures.Add(nullptr);
    using Reset = void (*)(CDblListBox*);
    auto reset = reinterpret_cast<Reset>(GetProcAddress(m_library, "_ZN11CDblListBox12ResetContentEv"));
    ASSERT_NE(reset, nullptr);
    reset(list);
    EXPECT_EQ(list->m_pictures.GetSize(), 0);
    using Delete = int (*)(CDblListBox*, UINT);
    auto remove = reinterpret_cast<Delete>(GetProcAddress(m_library, "_ZN11CDblListBox12DeleteStringEj"));
    ASSERT_NE(remove, nullptr);
    // The list was only constructed and has no window, so there is no row 0 to delete and the
    // answer is LB_ERR.
    EXPECT_EQ(remove(list, 0), LB_ERR);
    endList(listStorage);

    auto makeCombo = reinterpret_cast<Construct>(GetProcAddress(m_library, "_ZN12CDblComboBoxC1Ev"));
    ASSERT_NE(makeCombo, nullptr);
    alignas(CDblComboBox) unsigned char comboStorage[sizeof(CDblComboBox)];
    makeCombo(comboStorage);
    auto* combo = std::launder(reinterpret_cast<CDblComboBox*>(comboStorage));
    // A new combo box starts at -1, unlike the list box above, which starts at 0.
    EXPECT_EQ(combo->m_lineCount, -1);
    std::destroy_at(combo);

    auto makeWnd = reinterpret_cast<Construct>(GetProcAddress(m_library, "_ZN12CdorImageWndC1Ev"));
    auto endWnd = reinterpret_cast<Construct>(GetProcAddress(m_library, "_ZN12CdorImageWndD1Ev"));
    ASSERT_NE(makeWnd, nullptr);
    ASSERT_NE(endWnd, nullptr);
    alignas(CdorImageWnd) unsigned char wndStorage[sizeof(CdorImageWnd)];
    makeWnd(wndStorage);
    auto* wnd = std::launder(reinterpret_cast<CdorImageWnd*>(wndStorage));
    using SetColour = void (*)(CdorImageWnd*, COLORREF);
    auto transparent
        = reinterpret_cast<SetColour>(GetProcAddress(m_library, "_ZN12CdorImageWnd19setTransparentColorEj"));
    ASSERT_NE(transparent, nullptr);
    transparent(wnd, RGB(1, 2, 3));
    EXPECT_EQ(wnd->m_transparentColor, RGB(1, 2, 3));
    // This is the style before the first setStyle call.
    EXPECT_EQ(wnd->m_style, 0x44);
    using SetStyle = void (*)(CdorImageWnd*, std::uint16_t);
    auto style = reinterpret_cast<SetStyle>(GetProcAddress(m_library, "_ZN12CdorImageWnd8setStyleEt"));
    ASSERT_NE(style, nullptr);
    style(wnd, 0x300);
    // The new style replaces the old one; merging the two would give 0x344.
    EXPECT_EQ(wnd->m_style, 0x300);
    endWnd(wndStorage);

    // These three are only looked up, not called. Their symbols include the parameter types, so a
    // changed signature fails here too.
    EXPECT_NE(GetProcAddress(m_library, "_Z13loadIconImagePKDs"), nullptr);
    EXPECT_NE(GetProcAddress(m_library, "_Z14loadIconCImageR6CImagePKDs"), nullptr);
    EXPECT_NE(GetProcAddress(m_library, "_Z15drawImage9SliceP3CDCR6CImageiiii"), nullptr);
}

} // namespace
