/*
 * Checks how errors, warnings and hints become entries in the output pane, how commands and log
 * texts reach it, and how page settings are kept in the registry. The fixture names a
 * RecordingPane as the output window and gives the current project its module items, whose titles
 * appear in the entry texts. An add call filters by module, builds the text and hands an entry
 * with its payload to the pane, or deletes the payload if no entry gets through. The settings
 * tests build on the same fixture and add a company and application name, which decide the
 * registry path. These names must be set before a registration that is to read stored values.
 */
#include "base/host/OutputPane.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/CAusgabePageSettings.h"
#include "base/locale/RegistrySettings.h"
#include "base/services/HostServices.h"
#include "base/services/ServiceRecord.h"
#include "platform/sys/DebugOutput.h"
#include "base/locale/TranslationState.h"
#include "model/element/CProElement.h"
#include "model/project/CProjekt.h"
#include "model/project/CZtModuleItem.h"
#include "platform/afx/CWnd.h"
#include "platform/core/CList.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/ResourceFile.h"
#include "tests/testkit/OutputPaneTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using dzt::test::ActiveModuleHost;
using dzt::test::RecordingPane;

// kBase is the module the fixture's host reports as active, so its entries pass the filter.
// kLibraryModule is not active, and its entries pass just when all modules are shown or another
// module decides the filter.
constexpr int kBase = 16;
constexpr int kLibraryModule = 0x100A0;

// An element with a fixed full number and name, as the entry texts show them.
class NumberedElement : public CProElement {
public:
    NumberedElement(CString number, CString name, DWORD id = 0)
        : CProElement(PT_RAUM)
        , m_number(std::move(number))
        , m_name(std::move(name))
    {
        setIdField(id);
    }
    // Sets the id to kNoId before the base class destructor runs.
    ~NumberedElement() override { setIdField(kNoId); }
    LPCTSTR getName() override { return m_name; }
    CString getFullNumber() override { return m_number; }

private:
    CString m_number;
    CString m_name;
};

// Counts its own deletions in the caller's variable, so a test can prove that a payload is deleted
// exactly once. The counter must outlive the payload.
class CountedPayload : public CAusPageInfo {
public:
    explicit CountedPayload(int& deleted)
        : m_deleted(deleted)
    {
    }
    ~CountedPayload() override { ++m_deleted; }

private:
    int& m_deleted;
};

class OutputPaneTest : public testing::Test {
protected:
    // The project outlives the test but holds plain pointers to the items in ownedItems. They have
    // to leave its list before the fixture's members are destroyed.
    void TearDown() override { getCurrentProjekt()->moduleItems().clear(); }
    void SetUp() override
    {
        dzt::host::setOutputPaneWindow(pane.window());
        useItems({ { kBase, u"Allgemein" } });
    }

    // The text of the one entry the call made.
    CString onlyEntryText()
    {
        // A fatal ASSERT needs a function that returns void, so the check is an EXPECT and the
        // next line guards back() against an empty list.
        EXPECT_EQ(pane.entries.size(), 1u);
        return pane.entries.empty() ? CString() : pane.entries.back()->text;
    }

    RecordingPane pane;
    ActiveModuleHost host { kBase };
    // The project's module items: id and title.
    void useItems(const std::vector<std::pair<int, CString>>& list)
    {
        auto& projectItems = getCurrentProjekt()->moduleItems();
        // The project's list goes first, so that it does not hold pointers to items already
        // deleted by the clear that follows.
        projectItems.clear();
        ownedItems.clear();
        for (const auto& [id, title] : list) {
            ownedItems.push_back(std::make_unique<CZtModuleItem>());
            ownedItems.back()->moduleId = id;
            ownedItems.back()->title = title;
            // The project gets the plain pointer while ownedItems keeps the object. When
            // ownedItems grows it moves the unique_ptrs and not the items, so pointers stored
            // earlier stay valid.
            projectItems.push_back(ownedItems.back().get());
        }
    }

    std::vector<std::unique_ptr<CZtModuleItem>> ownedItems;
};

enum class Kind { Error, Warning, Hint };

// One entry text. With an element the prefix names it after "in"; with a module item it shows the
// title in brackets. An error or hint with neither puts the text itself in the element's place, as
// in "FEHLER in Lambda: ", and a warning without an element is the bare text. Warnings have no
// space before the colon that follows an element, while errors and hints do.
struct TextCase {
    const char* what;
    Kind kind;
    bool withElement;
    // Whether the project has an item for the module. Without one there is no title to show.
    bool withItem;
    const char16_t* text;
    const char16_t* expected;
};

// The entry texts with untranslated key texts; "1.2" "Bad" is the element.
const TextCase kTextCases[] = {
    { "error with element", Kind::Error, true, true, u"Lambda ist nicht angegeben",
        u"FEHLER (Allgemein) in 1.2 Bad : Lambda ist nicht angegeben" },
    { "warning with element", Kind::Warning, true, true, u"Lambda ist nicht angegeben",
        u"WARNUNG (Allgemein) in 1.2 Bad: Lambda ist nicht angegeben" },
    { "hint without element", Kind::Hint, false, true, u"Lambda ist nicht angegeben",
        u"HINWEIS (Allgemein): Lambda ist nicht angegeben" },
    { "error without element and item", Kind::Error, false, false, u"Lambda ist nicht angegeben",
        u"FEHLER in Lambda ist nicht angegeben: " },
    { "warning without element", Kind::Warning, false, true, u"Lambda ist nicht angegeben",
        u"Lambda ist nicht angegeben" },
    { "hint with element", Kind::Hint, true, true, u"Lambda", u"HINWEIS (Allgemein) in 1.2 Bad : Lambda" },
    { "error without element", Kind::Error, false, true, u"Lambda", u"FEHLER (Allgemein): Lambda" },
    { "error with element, no item", Kind::Error, true, false, u"Lambda", u"FEHLER in 1.2 Bad : Lambda" },
    { "warning with element, no item", Kind::Warning, true, false, u"Lambda", u"WARNUNG in 1.2 Bad: Lambda" },
    { "warning without element, no item", Kind::Warning, false, false, u"Lambda", u"Lambda" },
    { "hint without element, no item", Kind::Hint, false, false, u"Lambda", u"HINWEIS in Lambda: " },
    { "per cent in the text", Kind::Error, true, true, u"Anteil 100 % bei %s und %d",
        u"FEHLER (Allgemein) in 1.2 Bad : Anteil 100 % bei %s und %d" },
    { "per cent in the text, no item", Kind::Error, false, false, u"50 %s", u"FEHLER in 50 %s: " },
    { "per cent in a hint", Kind::Hint, false, true, u"%s%%", u"HINWEIS (Allgemein): %s%%" },
};

// Calls the function for the severity with the same fixed values: view page 3, no payload, and
// user values 0, -1, -1 and 0. Just the element, the module and the text vary between the rows.
void add(Kind kind, CProElement* element, int module, LPCTSTR text)
{
    switch (kind) {
    case Kind::Error:
        addOutputError(element, 3, module, text, 0, nullptr, -1, -1, 0);
        break;
    case Kind::Warning:
        addOutputWarning(element, 3, module, text, 0, nullptr, -1, -1, 0);
        break;
    case Kind::Hint:
        addOutputHint(element, 3, module, text, 0, nullptr, -1, -1, 0);
        break;
    }
}

TEST_F(OutputPaneTest, EntryTextsForEachSeverity)
{
    NumberedElement bad(u"1.2", u"Bad", 7);
    for (const auto& row : kTextCases) {
        SCOPED_TRACE(row.what);
        // Each row needs an empty pane, because onlyEntryText expects exactly one entry.
        pane.entries.clear();
        useItems(row.withItem ? std::vector<std::pair<int, CString>> { { kBase, u"Allgemein" } }
                              : std::vector<std::pair<int, CString>> {});
        add(row.kind, row.withElement ? &bad : nullptr, kBase, row.text);
        EXPECT_EQ(onlyEntryText(), row.expected);
    }
}

// Regression: a title or name substituted into the prefix is never read as a format again.
TEST_F(OutputPaneTest, PerCentInTitleAndNameStays)
{
    useItems({ { kBase, u"Heizung %s 100%" } });
    NumberedElement odd(u"1.%d", u"Bad %s\nOst");
    addOutputError(&odd, 0, kBase, u"zu %s", 0, nullptr, 0, 0, 0);
    // The number, the name and the title keep their "%d" and "%s" as plain characters, and the
    // line feed in the name turns into ", ".
    EXPECT_EQ(onlyEntryText(), u"FEHLER (Heizung %s 100%) in 1.%d Bad %s, Ost : zu %s");
    pane.entries.clear();
    addOutputHint(nullptr, 0, kBase, u"Text", 0, nullptr, 0, 0, 0);
    EXPECT_EQ(onlyEntryText(), u"HINWEIS (Heizung %s 100%): Text");
}

// Line feeds of the title and the element's name show as ", ".
TEST_F(OutputPaneTest, LineFeedsBecomeCommas)
{
    useItems({ { kBase, u"Heizung\nKühlung" } });
    // An empty number leaves no gap behind: the text reads "in Bad, Ost", not "in  Bad, Ost".
    NumberedElement room(u"", u"Bad\nOst");
    addOutputWarning(&room, 0, kBase, u"T", 0, nullptr, 0, 0, 0);
    EXPECT_EQ(onlyEntryText(), u"WARNUNG (Heizung, Kühlung) in Bad, Ost: T");
}

// Warnings take the title of the last item of the module, errors and hints the first.
TEST_F(OutputPaneTest, WarningsUseTheLastModuleItem)
{
    // Two items share the module id and differ in title, so the text shows which one was picked.
    // The one between them has another id and must not appear.
    useItems({ { kBase, u"Erstes" }, { 5, u"Anderes" }, { kBase, u"Letztes" } });
    setOutputShowAllModules(1);
    NumberedElement bad(u"1", u"Bad");
    addOutputWarning(&bad, 0, kBase, u"T", 0, nullptr, 0, 0, 0);
    addOutputError(&bad, 0, kBase, u"T", 0, nullptr, 0, 0, 0);
    ASSERT_EQ(pane.entries.size(), 2u);
    EXPECT_EQ(pane.entries[0]->text, u"WARNUNG (Letztes) in 1 Bad: T");
    EXPECT_EQ(pane.entries[1]->text, u"FEHLER (Erstes) in 1 Bad : T");
}

TEST_F(OutputPaneTest, EntryCarriesTargetValuesAndPayload)
{
    int deleted = 0;
    NumberedElement bad(u"1.2", u"Bad", 0x42);
    setOutputShowAllModules(1);
    // The first argument is the module that the filter looks at; kLibraryModule is the one stored
    // in the entry. The payload sits between the first and the second user value.
    addOutputWarningV(kBase, &bad, 9, kLibraryModule, u"T", 11, new CountedPayload(deleted), 22, 33, 44);
    ASSERT_EQ(pane.entries.size(), 1u);
    const CAusgabeEintrag& e = *pane.entries[0];
    EXPECT_EQ(e.moduleId, kLibraryModule);
    EXPECT_EQ(e.viewPage, 9);
    EXPECT_EQ(e.severity, kSeverityWarning);
    EXPECT_EQ(e.pageDetail, -1);
    EXPECT_EQ(e.elementId, 0x42u);
    EXPECT_EQ(e.userValue1, 11);
    EXPECT_EQ(e.userValue2, 22);
    EXPECT_EQ(e.userValue3, 33);
    EXPECT_EQ(e.userValue4, 44);
    EXPECT_EQ(e.fromBuilder, 1);
    EXPECT_EQ(e.hostValue, 0);
    ASSERT_NE(e.payload, nullptr);
    // The entry is still held by the pane, so nothing may have deleted its payload yet.
    EXPECT_EQ(deleted, 0);
    pane.entries.clear();
    EXPECT_EQ(deleted, 1); // the entry deletes its payload

    // The plain text functions name neither a module nor an element, so those fields of the entry
    // stay 0.
    addOutputErrorText(u"ohne");
    addOutputWarningText(CString(u"ohne"));
    ASSERT_EQ(pane.entries.size(), 2u);
    for (const auto& entry : pane.entries) {
        EXPECT_EQ(entry->moduleId, 0);
        EXPECT_EQ(entry->elementId, 0u);
        EXPECT_EQ(entry->userValue2, 0);
        EXPECT_EQ(entry->userValue3, 0);
    }
    EXPECT_EQ(pane.entries[0]->severity, kSeverityError);
    EXPECT_EQ(pane.entries[1]->severity, kSeverityWarning);
}

TEST_F(OutputPaneTest, EntriesOfInactiveModulesAreDropped)
{
    int deleted = 0;
    addOutputError(nullptr, 0, kLibraryModule, u"T", 0, new CountedPayload(deleted), 0, 0, 0);
    EXPECT_TRUE(pane.entries.empty());
    EXPECT_TRUE(pane.messages.empty());
    // The caller gives up the payload with the call, so a filtered entry must still delete it.
    EXPECT_EQ(deleted, 1);

    setOutputShowAllModules(1);
    EXPECT_TRUE(dzt::host::outputShowAllModules());
    addOutputError(nullptr, 0, kLibraryModule, u"T", 0, nullptr, 0, 0, 0);
    EXPECT_EQ(pane.entries.size(), 1u);

    // Only 1 sets the flag.
    setOutputShowAllModules(2);
    EXPECT_FALSE(dzt::host::outputShowAllModules());
    addOutputError(nullptr, 0, kLibraryModule, u"T", 0, nullptr, 0, 0, 0);
    // Value 2 has switched the flag off again, so this entry is dropped and the count stays at 1.
    EXPECT_EQ(pane.entries.size(), 1u);

    // The filter module decides, not the entry's module.
    addOutputErrorV(kBase, nullptr, 0, kLibraryModule, u"T", 0, nullptr, 0, 0, 0);
    // The flag is still off. The entry passes because its filter module kBase is active, although
    // it belongs to kLibraryModule.
    EXPECT_EQ(pane.entries.size(), 2u);
}

TEST_F(OutputPaneTest, NothingIsSentWithoutAPane)
{
    int deleted = 0;
    // Two ways to have no pane are covered: a handle whose window is gone, and no handle at all.
    // In both the payload is deleted, which takes the counter to 1 and then to 2.
    pane.destroy(); // the window is gone; its handle is stale
    addOutputError(nullptr, 0, kBase, u"T", 0, new CountedPayload(deleted), 0, 0, 0);
    EXPECT_EQ(deleted, 1);
    dzt::host::setOutputPaneWindow(nullptr);
    addOutputHint(nullptr, 0, kBase, u"T", 0, new CountedPayload(deleted), 0, 0, 0);
    EXPECT_EQ(deleted, 2);
    appendOutputText(u"log");
    resetOutputPane();
    // With nobody to ask, the query answers 0.
    EXPECT_EQ(queryOutputPane11(), 0);
    EXPECT_TRUE(pane.messages.empty());
    EXPECT_TRUE(pane.entries.empty());
}

// Regression: naming a pane object dropped the window the host had named, and
// every later entry was lost; an object without a window keeps the named one.
TEST_F(OutputPaneTest, PaneObjectWithoutWindowKeepsTheNamedWindow)
{
    CWnd paneObject;
    setOutputPane(&paneObject);
    // The object has no window yet, so the handle named in SetUp still counts.
    EXPECT_EQ(dzt::host::outputPaneWindow(), pane.window());
    addOutputHint(nullptr, 0, kBase, u"T", 0, nullptr, 0, 0, 0);
    EXPECT_EQ(pane.entries.size(), 1u);

    // Once the object has its window, that window takes the entries.
    RecordingPane own;
    // The object is given the window of a second pane. From here on it takes precedence over the
    // window named in SetUp, without another call of setOutputPane.
    ASSERT_TRUE(paneObject.Attach(own.window()));
    addOutputHint(nullptr, 0, kBase, u"T", 0, nullptr, 0, 0, 0);
    addOutputError(nullptr, 0, kBase, u"E", 0, nullptr, 0, 0, 0);
    EXPECT_EQ(own.entries.size(), 2u);
    // Still the one entry from before the attach.
    EXPECT_EQ(pane.entries.size(), 1u);
    EXPECT_EQ(dzt::host::outputPaneWindow(), own.window());
    // The window belongs to the RecordingPane named own. Detaching takes it away from paneObject
    // before either of them is destroyed.
    paneObject.Detach();
}

// A pane given as a window object made through the class library: its window
// takes the entries, and once it is destroyed nothing is sent to it.
TEST_F(OutputPaneTest, EntriesReachAPaneGivenAsAWindowObject)
{
    // Takes out the window named in SetUp, so entries can reach just the window object below.
    dzt::host::setOutputPaneWindow(nullptr);
    struct PaneWnd : CWnd {
        std::vector<CString> texts;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // Creation, destruction and other messages need the base class; this test handles
            // nothing but new entries.
            if (message != UM_OUTPUT_PANE_ADD_ENTRY)
                return CWnd::WindowProc(message, wParam, lParam);
            // The receiver owns the entry, so it is deleted at the end of this block, after its
            // text has been copied.
            std::unique_ptr<CAusgabeEintrag> entry(reinterpret_cast<CAusgabeEintrag*>(wParam));
            texts.push_back(entry->text);
            return 0;
        }
    } paneObject;
    ASSERT_TRUE(paneObject.CreateEx(0, AFX_WND, u"Ausgabe", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    setOutputPane(&paneObject);
    addOutputError(nullptr, 0, kBase, u"erster", 0, nullptr, 0, 0, 0);
    addOutputWarning(nullptr, 0, kBase, u"zweiter", 0, nullptr, 0, 0, 0);
    ASSERT_EQ(paneObject.texts.size(), 2u);
    EXPECT_NE(paneObject.texts[0].Find(u"erster"), -1);
    EXPECT_NE(paneObject.texts[1].Find(u"zweiter"), -1);
    paneObject.DestroyWindow();
    // No one has called setOutputPane again, yet the object without a window no longer counts as a
    // pane.
    EXPECT_EQ(dzt::host::outputPaneWindow(), nullptr);
    int deleted = 0;
    addOutputHint(nullptr, 0, kBase, u"T", 0, new CountedPayload(deleted), 0, 0, 0);
    // The payload is deleted as with any other entry that finds no pane.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(paneObject.texts.size(), 2u);
}

// An entry that no pane can take is reported on the debug output, not lost.
TEST_F(OutputPaneTest, EntryWithoutPaneGoesToTheDebugOutput)
{
    std::vector<std::u16string> lines;
    // Each line arrives as a view and is copied into a string, so it can be checked after the call
    // that wrote it.
    dzt::sys::setDebugSink([&](std::u16string_view line) { lines.emplace_back(line); });
    dzt::host::setOutputPaneWindow(nullptr);
    addOutputHint(nullptr, 0, kBase, u"Nichts zu sehen", 0, nullptr, 0, 0, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(u"Nichts zu sehen"), std::u16string::npos);
}

TEST_F(OutputPaneTest, CommandsReachThePane)
{
    CStringList lines;
    // The pane's answer to the three queries, chosen to differ from the 0 that a missing pane
    // gives.
    pane.queryAnswer = 77;
    resetOutputPane();
    setOutputPaneBatch(1);
    showInfoLines(&lines);
    sendOutputPaneCmd3(-5);
    // This single call sends two messages, a reset and then the status text, so the 13 calls here
    // make 14 messages.
    beginOutputStatus(u"Lade Projekt...");
    endOutputStatus(u"fertig");
    sendOutputPaneCmd7(3, 4);
    showOutputProtocol(u"Protokoll", 9);
    selectOutputPageSettings(nullptr);
    EXPECT_EQ(queryOutputPane11(), 77);
    EXPECT_EQ(queryOutputPane12(), 77);
    EXPECT_EQ(queryOutputPane13(), 77);
    appendOutputText(u"eine Zeile");

    // What the pane should have recorded for one message. The values are compared by position, so
    // the table follows the order of the calls above.
    struct Expected {
        UINT msg;
        WPARAM code;
        const char16_t* text;
        int a, b;
    };
    const Expected expected[] = {
        { UM_OUTPUT_PANE_CMD, OPC_RESET, u"", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_BATCH, u"", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_INFO_LINES, u"", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_CMD3, u"", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_RESET, u"", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_BEGIN_STATUS, u"Lade Projekt...", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_END_STATUS, u"fertig", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_CMD7, u"", 3, 4 },
        { UM_OUTPUT_PANE_CMD, OPC_PROTOCOL, u"Protokoll", 9, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_PAGE_SETTINGS, u"", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_QUERY11, u"", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_QUERY12, u"", 0, 0 },
        { UM_OUTPUT_PANE_CMD, OPC_QUERY13, u"", 0, 0 },
        { UM_OUTPUT_PANE_TEXT, kOutputPaneTextLog, u"eine Zeile", 0, 0 },
    };
    // A fatal check, because the loop reads pane.messages up to the length of the table.
    ASSERT_EQ(pane.messages.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pane.messages[i].msg, expected[i].msg);
        EXPECT_EQ(pane.messages[i].wParam, expected[i].code);
        EXPECT_EQ(pane.messages[i].text, expected[i].text);
        EXPECT_EQ(pane.messages[i].a, expected[i].a); // for queries: the preset 0
        EXPECT_EQ(pane.messages[i].b, expected[i].b);
    }
    // These four commands carry their value or pointer directly in lParam, which the table does
    // not cover: batch at index 1, info lines at 2, command 3 at 3 and page settings at 9.
    EXPECT_EQ(pane.messages[1].lParam, 1);
    EXPECT_EQ(pane.messages[2].lParam, reinterpret_cast<LPARAM>(&lines));
    EXPECT_EQ(pane.messages[3].lParam, -5);
    EXPECT_EQ(pane.messages[9].lParam, 0);
}

TEST_F(OutputPaneTest, TextIdComesFromTheResourceModule)
{
    dzt::test::TempDir dir;
    // Writes a library file to a temporary directory that holds one string, 4711. The text can
    // therefore come from nowhere but this file.
    dzt::module::ResourceFileWriter writer;
    writer.addString(4711, u"Berechnung läuft");
    const auto path = dir / "Texte.dll";
    dzt::test::writeFileBytes(path, writer.bytes());
    HMODULE module = LoadLibrary(reinterpret_cast<const char16_t*>(path.u16string().c_str()));
    ASSERT_TRUE(module);
    // The library's resource module is its language module; the class
    // library's current resource handle stays the program's own.
    auto& state = translationState();
    state.languageModule = module;
    state.languageModuleSet = true;
    appendOutputTextId(4711);
    appendOutputTextId(4712); // not there: nothing
    // Put back before the fatal check below, which would leave the function on failure, and before
    // FreeLibrary, so the translation state does not keep the handle of an unloaded module.
    state.languageModule = nullptr;
    state.languageModuleSet = false;
    // Two ids were asked for, but the unknown one sends no message, not even an empty text.
    ASSERT_EQ(pane.messages.size(), 1u);
    EXPECT_EQ(pane.messages[0].text, u"Berechnung läuft");
    FreeLibrary(module);
}

// Adds the registry side to the pane tests. The two helpers below read and write the registry
// directly, so stored values are checked without going through the code under test.
class OutputPageSettingsTest : public OutputPaneTest {
protected:
    void SetUp() override
    {
        OutputPaneTest::SetUp();
        setRegCompanyAndApplication(u"Kälte AG", u"Planer");
    }

    static void registerDefaults(LPCTSTR name, int height, double a, double b, double c, double d)
    {
        // The defaults are passed by address. They are this function's own parameters and end with
        // the call.
        registerOutputSettings(name, height, &a, &b, &c, &d);
    }

    // Returns a stored value as text, with separate marks for a missing key and a missing value.
    // For section "AusgabeSettings_global" it reads under software\Kälte
    // AG\Planer\AusgabeSettings_global.
    static CString profileText(LPCTSTR section, LPCTSTR value)
    {
        CString path = u"software\\Kälte AG\\Planer\\";
        path += section;
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return u"<no key>";
        // Zero filled, so a short text ends properly even if it was stored without its terminator.
        // The size passed along counts bytes, not characters.
        char16_t buffer[64] = {};
        DWORD type = 0, size = sizeof buffer;
        const LONG rc = RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            return u"<no value>";
        // The prefix makes the type part of the result: a height stored as a number gives
        // "dword:321", while a factor stored as text gives just "0.12".
        if (type == REG_DWORD) {
            int value = 0;
            std::memcpy(&value, buffer, sizeof value);
            return CString(dzt::formatW(u"dword:%d", value));
        }
        return CString(buffer);
    }

    // Plants a text value before a registration reads it. RegCreateKey opens the key if it exists
    // already.
    static void writeProfileText(LPCTSTR section, LPCTSTR value, LPCTSTR text)
    {
        CString path = u"software\\Kälte AG\\Planer\\";
        path += section;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
        const CString t(text);
        // The length is in bytes and includes the terminator: "kein Wert" has 9 characters, so (9
        // + 1) * 2 = 20.
        RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(t.GetString()),
            static_cast<DWORD>((t.GetLength() + 1) * 2));
        RegCloseKey(key);
    }
};

TEST_F(OutputPageSettingsTest, SecondRegistrationKeepsTheFirstRecord)
{
    registerDefaults(u"global", 200, 0.35, 0.5, 0.85, 1.0);
    registerDefaults(u"global", 999, 0.1, 0.1, 0.1, 0.1);
    registerDefaults(u"Global", 300, 0.1, 0.2, 0.3, 0.4); // names compare with case
    const auto& records = dzt::host::OutputPageSettingsList::instance().records();
    // Three calls but two records: the repeated name is ignored together with its values, and the
    // records keep the order of registration.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->name, u"global");
    EXPECT_EQ(records[0]->Height, 200);
    EXPECT_DOUBLE_EQ(records[0]->fac1A, 0.35);
    EXPECT_DOUBLE_EQ(records[0]->fac2B, 1.0);
    EXPECT_EQ(records[1]->Height, 300);
    // Registration alone writes nothing.
    EXPECT_EQ(profileText(u"AusgabeSettings_global", u"Height"), u"<no value>");
}

TEST_F(OutputPageSettingsTest, SavedValuesComeBackRoundedInAFreshProcess)
{
    registerDefaults(u"CRaumPropView", 200, 0.35, 0.5, 0.85, 1.0);
    CAusgabePageSettings* record = dzt::host::OutputPageSettingsList::instance().find(u"CRaumPropView");
    ASSERT_NE(record, nullptr);
    // The record is changed in place, and saving by name writes what it holds at that moment.
    record->Height = 321;
    record->fac1A = 0.123456;
    record->fac1B = 0.999;
    record->fac2A = 2.0 / 3.0;
    record->fac2B = 0.005;
    saveOutputPageSettings(u"CRaumPropView");
    saveOutputPageSettings(u"unbekannt"); // not registered: nothing

    EXPECT_EQ(profileText(u"AusgabeSettings_CRaumPropView", u"Height"), u"dword:321");
    EXPECT_EQ(profileText(u"AusgabeSettings_CRaumPropView", u"fac1A"), u"0.12");
    EXPECT_EQ(profileText(u"AusgabeSettings_CRaumPropView", u"fac1B"), u"1.00");
    EXPECT_EQ(profileText(u"AusgabeSettings_CRaumPropView", u"fac2A"), u"0.67");
    // A name that was never registered does not even get a key.
    EXPECT_EQ(profileText(u"AusgabeSettings_unbekannt", u"Height"), u"<no key>");

    dzt::host::OutputPageSettingsList::reset(); // a fresh process
    registerDefaults(u"CRaumPropView", 200, 0.35, 0.5, 0.85, 1.0);
    // The pointer fetched earlier belongs to the list before the reset, so the record has to be
    // looked up again.
    record = dzt::host::OutputPageSettingsList::instance().find(u"CRaumPropView");
    ASSERT_NE(record, nullptr);
    // The stored 321 wins over the default 200 given in the second registration. The factors
    // return as they were written, so 0.123456 is now 0.12.
    EXPECT_EQ(record->Height, 321);
    EXPECT_DOUBLE_EQ(record->fac1A, 0.12);
    EXPECT_DOUBLE_EQ(record->fac1B, 1.0);
    EXPECT_DOUBLE_EQ(record->fac2A, 0.67);
    // 0.005 lies right at the edge of rounding to two decimals. The test therefore does not fix
    // the text and just asks that the record matches whatever was stored.
    EXPECT_EQ(record->fac2B, dzt::host::parseOutputFactor(profileText(u"AusgabeSettings_CRaumPropView", u"fac2B")));
}

TEST_F(OutputPageSettingsTest, MissingAndBadProfileValues)
{
    // Planted before the registration, because that is when the stored values are read.
    writeProfileText(u"AusgabeSettings_global", u"fac1A", u"kein Wert");
    writeProfileText(u"AusgabeSettings_global", u"fac2A", u"0.7x");
    registerDefaults(u"global", 200, 0.35, 0.5, 0.85, 1.0);
    const CAusgabePageSettings* record = dzt::host::OutputPageSettingsList::instance().find(u"global");
    ASSERT_NE(record, nullptr);
    // The key exists by now, but it holds no height, so the default is used.
    EXPECT_EQ(record->Height, 200);
    EXPECT_DOUBLE_EQ(record->fac1A, 0.0); // not a number
    EXPECT_DOUBLE_EQ(record->fac1B, 0.5); // missing: the default
    EXPECT_DOUBLE_EQ(record->fac2A, 0.7); // a leading number counts
    EXPECT_DOUBLE_EQ(record->fac2B, 1.0);
}

// A default goes through its "%.2f" text like a stored value, with and
// without a profile to read from.
TEST_F(OutputPageSettingsTest, DefaultsComeBackAsTheirTwoDecimalText)
{
    // The run with a profile comes first, because freeRegNames drops the names that SetUp set and
    // nothing in the loop sets them again.
    for (const bool withProfile : { true, false }) {
        SCOPED_TRACE(withProfile ? "with profile" : "without profile");
        dzt::host::OutputPageSettingsList::reset();
        if (!withProfile)
            freeRegNames();
        // 0.126 becomes "0.13" and is read back as 0.13; 0.854 becomes "0.85". Nothing is stored,
        // so both runs must give the same values.
        registerDefaults(u"global", 200, 0.126, 0.5, 0.854, 1.0);
        const CAusgabePageSettings* record = dzt::host::OutputPageSettingsList::instance().find(u"global");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Height, 200);
        EXPECT_DOUBLE_EQ(record->fac1A, 0.13);
        EXPECT_DOUBLE_EQ(record->fac2A, 0.85);
    }
}

TEST_F(OutputPageSettingsTest, SelectSendsTheRecord)
{
    registerDefaults(u"global", 200, 0.35, 0.5, 0.85, 1.0);
    selectOutputPageSettings(u"nicht registriert");
    // An unknown name sends nothing. A null name is different: it sends the command with 0 in
    // place of a record, as the second message below shows.
    EXPECT_TRUE(pane.messages.empty());
    selectOutputPageSettings(u"global");
    selectOutputPageSettings(nullptr);
    ASSERT_EQ(pane.messages.size(), 2u);
    EXPECT_EQ(pane.messages[0].wParam, OPC_PAGE_SETTINGS);
    EXPECT_EQ(pane.messages[0].lParam,
        reinterpret_cast<LPARAM>(dzt::host::OutputPageSettingsList::instance().find(u"global")));
    EXPECT_EQ(pane.messages[1].lParam, 0);
}

// Regression: "nan" and "inf" were read as numbers; a text that is no finite number reads as 0.
TEST(OutputFactorTest, NonFiniteTextsReadAsZero)
{
    // The texts vary case, sign, leading blanks and trailing characters. "1e999" looks like an
    // ordinary number but is too large for a double and would become infinity.
    const char16_t* const texts[] = { u"nan", u"NaN", u"-nan", u"nan(1)", u"inf", u"-Inf", u"+INF", u"infinity",
        u"Infinity5", u" inf", u"1e999" };
    for (const char16_t* text : texts) {
        SCOPED_TRACE(dzt::toUtf8(text));
        // An exact comparison is enough here, and a NaN would fail it, since NaN equals nothing.
        EXPECT_EQ(dzt::host::parseOutputFactor(text), 0.0);
    }
}

TEST(OutputFactorTest, ParsesLeadingNumbers)
{
    struct Row {
        const char16_t* text;
        double value;
    };
    // Leading blanks, tabs and line ends are skipped, and reading stops at the first character
    // that does not fit. "3,5" gives 3 because the comma is not a decimal point, "1e2" gives 100,
    // and a text without a leading number gives 0.
    const Row rows[] = { { u"0.35", 0.35 }, { u" 1.5", 1.5 }, { u"\t\r\n 0.5", 0.5 }, { u"+2", 2.0 },
        { u"-0.25", -0.25 }, { u"3,5", 3.0 }, { u"", 0.0 }, { u"abc", 0.0 }, { u"1e2", 100.0 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        EXPECT_DOUBLE_EQ(dzt::host::parseOutputFactor(row.text), row.value);
    }
}

} // namespace
