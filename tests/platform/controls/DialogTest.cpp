// Dialogs from templates: creation, dialog units in fixed metrics, the dialog
// manager's keys inside a modal run, default buttons, modal runs nested and
// ended early, and the dialog item helpers.

#include "platform/controls/Dialogs.h"

#include "ControlTestSupport.h"
#include "platform/core/Utf.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ModuleTable.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <functional>
#include <map>

#include <sys/wait.h>

namespace {

using dzt::controls::DialogItemTemplate;
using dzt::controls::DialogTemplate;
using dzt::controls::TemplateName;

// Builds one control of a template: the class goes in as an ordinal, the title as text. Child and
// visible styles are added here, so callers pass just what is special to the control. Position and
// size are in dialog units, not pixels.
DialogItemTemplate item(WORD cls, const char16_t* text, int id, DWORD style, short x, short y, short cx, short cy)
{
    DialogItemTemplate i;
    i.windowClass = TemplateName::ofOrdinal(cls);
    i.title = TemplateName::ofText(text);
    i.id = static_cast<DWORD>(id);
    i.style = WS_CHILD | WS_VISIBLE | style;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    return i;
}

// Class ordinals by which a dialog template names the predefined button, edit and static classes
// instead of spelling out a class name.
constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;

// The dialog of the key cases.
DialogTemplate keyDialog()
{
    DialogTemplate t;
    // DS_SETFONT is what makes pointSize and face count. WS_VISIBLE lets creation itself show the
    // dialog, without a call of ShowWindow.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    t.cx = 200;
    t.cy = 150;
    t.title = u"Keys";
    t.pointSize = 8;
    t.face = u"MS Shell Dlg";
    // The order here is the tab order, and WS_GROUP starts a new group. The radios 20 to 22 form a
    // group because 30 opens the next one; the static stands right before edit 11 so that its
    // mnemonic leads there; Apply is the last tab stop, from which Tab wraps to 11. Moving an item
    // or dropping a style changes the expected focus in the key cases.
    t.items = {
        item(kStatic, u"&Name:", 10, SS_LEFT, 5, 5, 30, 8),
        item(kEdit, u"hello", 11, WS_TABSTOP | WS_GROUP | WS_BORDER, 40, 5, 60, 12),
        item(kButton, u"&Red", 20, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 5, 20, 40, 10),
        item(kButton, u"Green", 21, BS_AUTORADIOBUTTON, 5, 30, 40, 10),
        item(kButton, u"Blue", 22, BS_AUTORADIOBUTTON, 5, 40, 40, 10),
        item(kButton, u"&Keep", 30, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 5, 55, 40, 10),
        item(kEdit, u"", 40, ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP | WS_GROUP, 5, 70, 80, 30),
        item(kButton, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 40, 120, 40, 14),
        item(kButton, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 90, 120, 40, 14),
        item(kButton, u"&Apply", 50, BS_PUSHBUTTON | WS_TABSTOP, 140, 120, 40, 14),
    };
    return t;
}

// The template's bytes in a global block, as in-memory templates are passed.
struct GlobalTemplate {
    // Serialises the template and copies the bytes into a block of exactly their size. A
    // GMEM_FIXED block does not move, so tmpl stays valid without holding a lock.
    explicit GlobalTemplate(const DialogTemplate& t)
    {
        const std::string bytes = dzt::controls::writeDialogTemplate(t);
        block = GlobalAlloc(GMEM_FIXED, bytes.size());
        auto* p = static_cast<char*>(GlobalLock(block));
        std::copy(bytes.begin(), bytes.end(), p);
        tmpl = reinterpret_cast<LPCDLGTEMPLATE>(p);
    }
    // Frees the memory tmpl points into, so the object has to outlive each creation or modal run
    // that reads the template.
    ~GlobalTemplate() { GlobalFree(block); }
    HGLOBAL block = nullptr;
    LPCDLGTEMPLATE tmpl = nullptr;
};

// What the dialog procedure saw.
struct ProcLog {
    // Ids in order of arrival. Clicks of check boxes and radios and the notifications of edits are
    // filtered out before they get here.
    std::vector<int> commands;
    int initCount = 0;
    // Makes WM_INITDIALOG call EndDialog with 77, a result no button of the dialog produces.
    bool endInInit = false;
    // TRUE lets the dialog manager place the focus on the first tab stop; FALSE keeps the focus
    // the procedure has set.
    INT_PTR initAnswer = TRUE;
    int focusInInit = 0; // a control the procedure gives the focus itself
    bool shown = false;
};
// Global because a dialog procedure gets no pointer to the fixture. SetUp resets it, and a test
// with several runs has to reset it between them, or counts and commands add up.
ProcLog g_log;

// The dialog procedure of these tests: it writes what it sees to g_log and takes its behaviour in
// WM_INITDIALOG from there. A return of FALSE leaves a message to the default handling of
// DefDlgProc. OK and Cancel end the dialog with their own id as the result.
INT_PTR testProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        ++g_log.initCount;
        if (g_log.endInInit)
            EndDialog(h, 77);
        // 0 means that the procedure leaves the focus alone. A control set here keeps it only
        // together with initAnswer FALSE.
        if (g_log.focusInInit)
            SetFocus(GetDlgItem(h, g_log.focusInInit));
        return g_log.initAnswer;
    case WM_SHOWWINDOW:
        if (wParam)
            g_log.shown = true;
        // Noted but not handled, so the default processing still takes place.
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Clicks of push buttons (and commands without a control); not the notifications of the others.
        HWND from = reinterpret_cast<HWND>(lParam);
        // A push button answers WM_GETDLGCODE with one of these two flags, a check box or radio
        // with neither. Space on check box 30 also sends BN_CLICKED, yet leaves the command list
        // empty for this reason.
        const bool push = !from || (SendMessage(from, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
        // BN_CLICKED is 0, so a command without a control passes when its high word is 0 too. An
        // edit's EN_CHANGE stops here.
        if (HIWORD(wParam) != BN_CLICKED || !push)
            return TRUE;
        g_log.commands.push_back(id);
        // Apply (50) is logged but does not end the dialog, so a run that just presses it goes on
        // until its steps are used up.
        if (id == IDOK || id == IDCANCEL)
            EndDialog(h, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Acts for the modal runs: each idle moment runs the next step of the
// innermost run; a run whose steps are used up ends.
class StepSink : public dzt::controls::ModalRunSink {
public:
    using Step = std::function<void(HWND)>;
    // One sink serves all nested runs, so the steps are kept by depth: a step under key 2 waits
    // until a second run is open inside the first.
    std::map<std::size_t, std::vector<Step>> steps; // by nesting depth, 1 = outermost
    std::function<void(HWND)> atStart;
    // Called while the dialog can still be asked for its focus and check marks, which is too late
    // once DialogBox has returned.
    std::function<void(HWND, INT_PTR, bool)> atEnd;
    // Template ids of the runs that really began; a dialog ended in WM_INITDIALOG adds nothing.
    std::vector<int> started;

    void runStarted(HWND dialog, int templateId) override
    {
        started.push_back(templateId);
        if (atStart)
            atStart(dialog);
    }
    // Takes the first step off the list of the current depth and carries it out. The answer true
    // means something was done and the run goes on; false means nothing is left, which ends the
    // run.
    bool runIdle(HWND dialog) override
    {
        // The number of open runs is the depth of the innermost. Indexing creates an empty list
        // for a depth without steps, so such a run ends at its first idle moment.
        auto& list = steps[dzt::controls::modalRuns().size()];
        if (list.empty())
            return false;
        // The step is taken out and erased before it is called, because it may open a nested run
        // that comes back into this method. Were it still in the list, it could be found and run a
        // second time.
        Step s = std::move(list.front());
        list.erase(list.begin());
        s(dialog);
        return true;
    }
    void runEnded(HWND dialog, INT_PTR result, bool ranOut) override
    {
        if (atEnd)
            atEnd(dialog, result, ranOut);
    }
};

// Injects a full key stroke with the modifiers around it: Shift and Alt go down before the key and
// up after it, in reverse order. The modifiers have to be released here, or they would still be
// held for the next key.
void key(WPARAM vk, bool shift = false, bool alt = false)
{
    if (shift)
        dzt::win::injectKey(VK_SHIFT, true);
    if (alt)
        dzt::win::injectKey(VK_MENU, true);
    dzt::win::injectKey(vk, true);
    dzt::win::injectKey(vk, false);
    if (alt)
        dzt::win::injectKey(VK_MENU, false);
    if (shift)
        dzt::win::injectKey(VK_SHIFT, false);
}

// Installs its own sink so that DialogBox calls are driven by the steps a test has queued. The
// sink is a member and goes away with the test, so TearDown has to put the previous one back.
class DialogTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        g_log = ProcLog {};
        previous = dzt::controls::modalRunSink();
        dzt::controls::setModalRunSink(&sink);
    }
    void TearDown() override { dzt::controls::setModalRunSink(previous); }
    dzt::controls::ModalRunSink* previous = nullptr;

    StepSink sink;
};

// The id of the focused control, or 0 when no window has the focus; no control of keyDialog has
// the id 0.
int focusId()
{
    return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
}

// A template's controls are made with the dialog's font, in dialog units,
// and the focus goes to the first tab stop after WM_INITDIALOG.
TEST_F(DialogTest, CreatesTheControlsInDialogUnitsWithTheTemplatesFont)
{
    GlobalTemplate t(keyDialog());
    HWND d = CreateDialogIndirectParam(nullptr, t.tmpl, parent, testProc, 0);
    ASSERT_TRUE(d);
    EXPECT_EQ(g_log.initCount, 1);
    char16_t cls[16] = {};
    GetClassName(d, cls, 16);
    EXPECT_EQ(std::u16string(cls), u"#32770");
    // DefDlgProc is the window procedure of the class itself; testProc is called from it as the
    // dialog procedure.
    EXPECT_EQ(GetClassLongPtr(d, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(&DefDlgProc));
    // 8 points at 96 dpi is an 11-pixel font: base units 8 x 11 with fixed advances of 8.
    RECT r { 40, 5, 100, 17 };
    // Horizontal units are multiplied by 8/4 and vertical ones by 11/8, rounded to the nearest
    // pixel: 5 gives 6.875, so 7, and 17 gives 23.375, so 23.
    ASSERT_TRUE(MapDialogRect(d, &r));
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 23);
    HWND edit = GetDlgItem(d, 11);
    RECT er;
    GetWindowRect(edit, &er);
    POINT origin { 0, 0 };
    // Controls are placed relative to the client area, so the client origin is subtracted from the
    // screen rectangle. Edit 11 has the same units as the rectangle above and must land on the
    // same pixels.
    ClientToScreen(d, &origin);
    EXPECT_EQ(er.left - origin.x, 80);
    EXPECT_EQ(er.top - origin.y, 7);
    EXPECT_EQ(er.right - er.left, 120);
    RECT client;
    GetClientRect(d, &client);
    // The template's size is that of the client area, without frame and caption: 200 units make
    // 400 pixels, and 150 * 11 / 8 = 206.25 makes 206.
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 206);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(d, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    // The same handle, not just an equal font: the dialog's font is shared by its controls.
    EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    LOGFONT lf;
    GetObject(font, sizeof lf, &lf);
    // A negative height asks for the character height without internal leading: 8 * 96 / 72 =
    // 10.67, rounded to 11.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Shell Dlg");
    EXPECT_EQ(focusId(), 11);
    // An edit reached this way has all its text selected.
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 5));
    // The low word holds the default button's id, the high word the mark that there is one. OK is
    // the default through its BS_DEFPUSHBUTTON style.
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_TRUE(IsWindowVisible(d));
    DestroyWindow(d);

    // Without DS_SETFONT no font is set and the system font's units apply.
    DialogTemplate plain = keyDialog();
    // The point size and face stay in the structure, so it is the style bit alone that decides.
    plain.style &= ~DS_SETFONT;
    GlobalTemplate p(plain);
    g_log.initAnswer = FALSE;
    // Check box 30 is not the first tab stop, so a focus moved by the dialog manager would show as
    // 11.
    g_log.focusInInit = 30;
    HWND q = CreateDialogIndirectParam(nullptr, p.tmpl, parent, testProc, 0);
    ASSERT_TRUE(q);
    EXPECT_EQ(SendMessage(q, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(SendMessage(GetDlgItem(q, 11), WM_GETFONT, 0, 0), 0);
    // 4 by 8 dialog units are by definition one base unit each way, so the mapped corner must
    // equal what GetDialogBaseUnits reports.
    RECT units { 0, 0, 4, 8 };
    MapDialogRect(q, &units);
    const LONG base = GetDialogBaseUnits();
    EXPECT_EQ(units.right, LOWORD(base));
    EXPECT_EQ(units.bottom, HIWORD(base));
    EXPECT_EQ(LOWORD(base), 8);
    // WM_INITDIALOG answered FALSE leaves the focus where the procedure put it.
    EXPECT_EQ(focusId(), 30);
    DestroyWindow(q);
}

// A template that runs past its memory fails the creation and tells the offset.
TEST_F(DialogTest, ADamagedTemplateFailsTheCreation)
{
    // Collects the debug output. The sink captures this local by reference and therefore has to be
    // replaced before the function ends.
    std::vector<std::u16string> lines;
    auto old = dzt::sys::setDebugSink([&](std::u16string_view line) { lines.emplace_back(line); });
    const std::string bytes = dzt::controls::writeDialogTemplate(keyDialog());
    // The ten items alone need far more than 40 bytes, so reading the template runs into the end
    // of the block.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 40);
    auto* p = static_cast<char*>(GlobalLock(block));
    std::copy_n(bytes.begin(), 40, p);
    EXPECT_EQ(CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(p), parent, testProc, 0), nullptr);
    // The modal call reports failure as -1, the modeless one as a null window.
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(p), parent, testProc, 0), -1);
    GlobalFree(block);
    dzt::sys::setDebugSink(old);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(dzt::toUtf8(lines[0]).find("offset"), std::string::npos) << dzt::toUtf8(lines[0]);
    // The failure comes before any WM_INITDIALOG, so the procedure never learns of the dialog.
    EXPECT_EQ(g_log.initCount, 0);
}

// A dialog from a resource module makes its controls with that module's
// instance, so an ordinal title gives a picture static its icon.
TEST_F(DialogTest, ResourceDialogsMakeTheirControlsWithTheirModule)
{
    dzt::test::TempDir dir;
    int status = 0;
    // Compiles the resource script on the spot. The error stream is merged into the output so that
    // a failed compilation shows its message in the assertion below.
    const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '"
            + (dzt::test::dataDir() / "dialogs" / "dialogs.rc").string() + "' '" + (dir / "out.res").string()
            + "' 2>&1",
        status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Opened as a data file: the module serves as a source of resources and none of its code is
    // run.
    HMODULE m = LoadLibraryEx(dzt::fromUtf8((dir / "out.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    HWND d = CreateDialogParam(m, MAKEINTRESOURCE(100), parent, testProc, 0);
    ASSERT_TRUE(d);
    // A non-null icon shows that the ordinal title was looked up in the right module; the instance
    // checked next is the one the control used for this.
    EXPECT_NE(SendDlgItemMessage(d, 1001, STM_GETICON, 0, 0), 0);
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(d, 1001), GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(m));
    char16_t text[32] = {};
    GetDlgItemText(d, IDOK, text, 32);
    EXPECT_EQ(std::u16string(text), u"OK");
    DestroyWindow(d);
    // An id the module does not have fails like a damaged template: null for the modeless call, -1
    // for the modal one.
    EXPECT_EQ(CreateDialogParam(m, MAKEINTRESOURCE(999), parent, testProc, 0), nullptr);
    EXPECT_EQ(DialogBoxParam(m, MAKEINTRESOURCE(999), parent, testProc, 0), -1);
    FreeLibrary(m);
}

// One modal run: where the focus starts, what is pressed and what must be found afterwards.
struct KeyCase {
    const char* what;
    int start; // control with the focus when the run begins
    // One entry is carried out per idle moment, so the dialog has worked off a key before the next
    // is injected.
    std::vector<std::function<void()>> keys;
    // IDCANCEL is also the result of a run that has used up its steps, so this value alone does
    // not tell a cancelled run from an exhausted one.
    INT_PTR result;
    int focus; // at the end (0: not checked)
    std::vector<int> commands;
    std::vector<int> checked; // ids checked at the end
};

TEST_F(DialogTest, TheDialogManagerTakesTheKeys)
{
    // Wraps the key stroke in a function, with the arguments copied, so that it is injected during
    // the run and not while the table is built.
    auto press = [](WPARAM vk, bool shift = false, bool alt = false) {
        return std::function<void()>([=] { key(vk, shift, alt); });
    };
    // VK_F1 + 3 is F4. The rows that press Apply expect command 50 together with IDCANCEL: Apply
    // does not end the dialog, so the run then ends for want of steps. Up from radio 20 arrives at
    // 22, as the group reaches from 20 to the control before 30.
    const KeyCase cases[] = {
        { "Tab to the next tab stop", 11, { press(VK_TAB) }, IDCANCEL, 20, {}, {} },
        { "Tab wraps", 50, { press(VK_TAB) }, IDCANCEL, 11, {}, {} },
        { "Shift+Tab wraps back", 11, { press(VK_TAB, true) }, IDCANCEL, 50, {}, {} },
        { "Tab leaves a multi-line edit", 40, { press(VK_TAB) }, IDCANCEL, IDOK, {}, {} },
        { "Down in a group checks the automatic radio", 20, { press(VK_DOWN) }, IDCANCEL, 21, {}, { 21 } },
        { "Up wraps within the group", 20, { press(VK_UP) }, IDCANCEL, 22, {}, { 22 } },
        { "Enter presses the default button", 11, { press(VK_RETURN) }, IDOK, 0, { IDOK }, {} },
        { "Enter on a push button presses it", IDCANCEL, { press(VK_RETURN) }, IDCANCEL, 0, { IDCANCEL }, {} },
        { "Enter stays in a multi-line edit with ES_WANTRETURN", 40, { press(VK_RETURN) }, IDCANCEL, 40, {}, {} },
        { "Esc cancels", 30, { press(VK_ESCAPE) }, IDCANCEL, 0, { IDCANCEL }, {} },
        { "Alt+F4 closes with IDCANCEL", 11, { press(VK_F1 + 3, false, true) }, IDCANCEL, 0, { IDCANCEL }, {} },
        { "Space on a check box checks it", 30, { press(VK_SPACE) }, IDCANCEL, 30, {}, { 30 } },
        { "Alt and a static's mnemonic go to the next control", 30, { press('N', false, true) }, IDCANCEL, 11, {},
            {} },
        { "Alt and a push button's mnemonic press it", 11, { press('A', false, true) }, IDCANCEL, 0, { 50 }, {} },
        { "Alt and a check box's mnemonic check it", 11, { press('K', false, true) }, IDCANCEL, 30, {}, { 30 } },
        { "A mnemonic letter on a button needs no Alt", 30, { press('A') }, IDCANCEL, 0, { 50 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_log = ProcLog {};
        GlobalTemplate t(keyDialog());
        int endFocus = -1;
        std::vector<int> checked;
        bool ranOut = false;
        // WM_NEXTDLGCTL with TRUE takes a control's handle. Unlike a bare SetFocus it goes through
        // the dialog manager, which keeps the default button in step with the focus.
        sink.atStart = [&](HWND d) { SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, c.start)), TRUE); };
        // Focus and check marks are collected here since the dialog is gone when
        // DialogBoxIndirectParam returns. The captured variables belong to this turn of the loop,
        // so both callbacks are set anew for each case.
        sink.atEnd = [&](HWND d, INT_PTR, bool out) {
            endFocus = focusId();
            ranOut = out;
            for (int id : { 20, 21, 22, 30 })
                if (IsDlgButtonChecked(d, id) == BST_CHECKED)
                    checked.push_back(id);
        };
        sink.steps.clear();
        for (const auto& k : c.keys)
            sink.steps[1].push_back([k](HWND) { k(); });
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.tmpl, parent, testProc, 0), c.result);
        if (c.focus) {
            EXPECT_EQ(endFocus, c.focus);
        }
        EXPECT_EQ(g_log.commands, c.commands);
        EXPECT_EQ(checked, c.checked);
        // A run whose keys did not end it ends for want of actions.
        const bool ended = std::count(c.commands.begin(), c.commands.end(), IDOK)
            + std::count(c.commands.begin(), c.commands.end(), IDCANCEL);
        // Tells the two sources of IDCANCEL apart: the Esc case logs the command and must not have
        // run out, while the Tab case logs nothing and must have.
        EXPECT_EQ(ranOut, !ended);
    }
}

// DM_SETDEFID moves the default style; a focused push button shows as the
// default while it has the focus.
TEST_F(DialogTest, TheDefaultButtonStyleMovesAsTheSystemMovesIt)
{
    GlobalTemplate t(keyDialog());
    HWND d = CreateDialogIndirectParam(nullptr, t.tmpl, parent, testProc, 0);
    ASSERT_TRUE(d);
    // Button types are numbers in the low bits, not separate flags, so they are compared whole
    // under the mask. BS_AUTORADIOBUTTON (9) contains the bit of BS_DEFPUSHBUTTON (1) and would
    // pass a plain bit test.
    auto isDefault = [&](int id) { return (GetWindowLong(GetDlgItem(d, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
    EXPECT_TRUE(isDefault(IDOK));
    SendMessage(d, DM_SETDEFID, 50, 0);
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(50, DC_HASDEFID));
    EXPECT_FALSE(isDefault(IDOK));
    EXPECT_TRUE(isDefault(50));
    // Cancel takes over the look of the default button with the focus; the default id set above
    // remains 50.
    SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDCANCEL)), TRUE);
    EXPECT_TRUE(isDefault(IDCANCEL));
    EXPECT_FALSE(isDefault(50));
    SendMessage(d, WM_NEXTDLGCTL, 0, FALSE); // the next tab stop: Apply
    EXPECT_EQ(focusId(), 50);
    EXPECT_TRUE(isDefault(50));
    EXPECT_FALSE(isDefault(IDCANCEL));
    SendMessage(d, WM_NEXTDLGCTL, 1, FALSE); // back to Cancel
    EXPECT_EQ(focusId(), IDCANCEL);
    // An edit is no push button, so the default look returns to the button of the default id, 50,
    // and not to OK from the template.
    SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, 11)), TRUE);
    EXPECT_TRUE(isDefault(50));
    EXPECT_FALSE(isDefault(IDCANCEL));
    DestroyWindow(d);
}

// EndDialog in WM_INITDIALOG ends the run before the dialog is shown; the
// owner is never disabled.
TEST_F(DialogTest, EndDialogDuringInitialisationEndsBeforeShowing)
{
    GlobalTemplate t(keyDialog());
    g_log.endInInit = true;
    std::vector<WPARAM> ownerEnables;
    // Starts the recording before the run, so that a WM_ENABLE sent to the owner at any point of
    // it would be found below.
    dzt::drive::MessageLog::instance().start();
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.tmpl, parent, testProc, 0), 77);
    EXPECT_FALSE(g_log.shown);
    // The sink is not told of a run that ended before it began.
    EXPECT_TRUE(sink.started.empty());
    for (const auto& e : dzt::drive::MessageLog::instance().entries())
        if (e.window == parent && e.message == WM_ENABLE)
            ownerEnables.push_back(e.wParam);
    EXPECT_TRUE(ownerEnables.empty());
    EXPECT_TRUE(IsWindowEnabled(parent));
}

// Nested runs disable each owner for their time and give it back; the owner
// hears WM_ENTERIDLE while the queue is empty; a run without actions ends at once.
TEST_F(DialogTest, NestedModalRunsDisableTheirOwners)
{
    GlobalTemplate t(keyDialog());
    std::vector<std::string> seen;
    HWND outer = nullptr;
    // The inner run is started from within a step of the outer one, so this step returns only when
    // the inner dialog has ended. The text added after the call thus shows the state at that
    // moment.
    sink.steps[1].push_back([&](HWND d) {
        outer = d;
        seen.push_back(std::string("outer: owner ") + (IsWindowEnabled(parent) ? "enabled" : "disabled"));
        const INT_PTR inner = DialogBoxIndirectParam(nullptr, t.tmpl, d, testProc, 0);
        seen.push_back("inner ended " + std::to_string(inner) + ", outer "
            + (IsWindowEnabled(d) ? "enabled" : "disabled"));
    });
    // Enter reaches the inner dialog, whose focus is in edit 11, and presses its default button:
    // IDOK is 1, hence the "inner ended 1" below.
    sink.steps[2].push_back([&](HWND d) {
        seen.push_back(std::string("inner: outer ") + (IsWindowEnabled(outer) ? "enabled" : "disabled")
            + ", owner " + (IsWindowEnabled(parent) ? "enabled" : "disabled") + ", "
            + std::to_string(dzt::controls::modalRuns().size()) + " runs");
        key(VK_RETURN);
        (void)d;
    });
    // The outer run had a single step, so after the inner one has ended it runs out and gives
    // IDCANCEL.
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.tmpl, parent, testProc, 0), IDCANCEL);
    EXPECT_EQ(seen,
        (std::vector<std::string> { "outer: owner disabled", "inner: outer disabled, owner disabled, 2 runs",
            "inner ended 1, outer enabled" }));
    EXPECT_TRUE(IsWindowEnabled(parent));
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_TRUE(dzt::controls::modalRuns().empty());
    // MSGF_DIALOGBOX separates the idling of a dialog from that of a menu. A lower bound is enough
    // here, as the test does not fix the number of idle moments.
    int idles = 0;
    for (const auto& e : dzt::drive::MessageLog::instance().entries())
        if (e.window == parent && e.message == WM_ENTERIDLE && e.wParam == MSGF_DIALOGBOX)
            ++idles;
    EXPECT_GE(idles, 1);

    // With no sink at all the dialog is still created and gets its WM_INITDIALOG, but the run ends
    // without a command.
    dzt::controls::setModalRunSink(nullptr);
    g_log = ProcLog {};
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.tmpl, parent, testProc, 0), IDCANCEL);
    EXPECT_EQ(g_log.initCount, 1);
    EXPECT_TRUE(g_log.commands.empty());
}

// The close box sends SC_CLOSE, which a dialog answers with IDCANCEL.
TEST_F(DialogTest, TheCloseBoxCancels)
{
    GlobalTemplate t(keyDialog());
    sink.steps[1].push_back([](HWND d) {
        RECT w;
        GetWindowRect(d, &w);
        const int frame = GetSystemMetrics(SM_CXDLGFRAME);
        // Screen coordinates five pixels inside the frame at the top right corner, which fall on
        // the close box.
        dzt::drive::click(POINT { w.right - frame - 5, w.top + frame + 5 });
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.tmpl, parent, testProc, 0), IDCANCEL);
    EXPECT_EQ(g_log.commands, std::vector<int> { IDCANCEL });

    // A dialog's system menu is the short form; without its Close (position 1) the close box does nothing.
    g_log = ProcLog {};
    // Starts as true so that the false expected below can come only from the step.
    bool closeEnabled = true;
    sink.steps[1].push_back([&](HWND d) {
        HMENU m = GetSystemMenu(d, FALSE);
        EXPECT_EQ(GetMenuItemCount(m), 2);
        RemoveMenu(m, 1, MF_BYPOSITION);
        closeEnabled = dzt::win::systemCloseEnabled(d);
        RECT w;
        GetWindowRect(d, &w);
        const int frame = GetSystemMetrics(SM_CXDLGFRAME);
        dzt::drive::click(POINT { w.right - frame - 5, w.top + frame + 5 });
        // Alt+F4, tried after the click, must be without effect as well.
        key(VK_F1 + 3, false, true);
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, t.tmpl, parent, testProc, 0), IDCANCEL);
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(g_log.commands.empty()); // ended for want of actions, not by the close box or Alt+F4
}

// The dialog class's procedure can be replaced for dialogs made afterwards.
LRESULT countingDialogProc(HWND h, UINT msg, WPARAM w, LPARAM l);
// Not reset by SetUp; the count of 1 expected below relies on the replacement procedure being
// installed in a single test.
int g_counted = 0;
// Counts and passes everything on. DefDlgProc is what calls the dialog procedure, so without this
// forwarding testProc would not see the second dialog.
LRESULT countingDialogProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG)
        ++g_counted;
    return DefDlgProc(h, msg, w, l);
}

TEST_F(DialogTest, TheDialogClassProcedureCanBeReplaced)
{
    GlobalTemplate t(keyDialog());
    HWND first = CreateDialogIndirectParam(nullptr, t.tmpl, parent, testProc, 0);
    ASSERT_TRUE(first);
    // The window just names the class: the change affects windows created later, while the first
    // dialog keeps the procedure it was made with.
    const ULONG_PTR old = SetClassLongPtr(first, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countingDialogProc));
    EXPECT_EQ(old, reinterpret_cast<ULONG_PTR>(&DefDlgProc));
    HWND second = CreateDialogIndirectParam(nullptr, t.tmpl, parent, testProc, 0);
    ASSERT_TRUE(second);
    // Both dialogs reached testProc, but the first had its WM_INITDIALOG before the replacement.
    EXPECT_EQ(g_counted, 1);
    EXPECT_EQ(g_log.initCount, 2);
    // The class is shared by all dialogs of the process, so the old procedure has to be restored
    // or later tests would run with the counting one.
    SetClassLongPtr(second, GCLP_WNDPROC, static_cast<LONG_PTR>(old));
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST_F(DialogTest, DialogItemHelpers)
{
    GlobalTemplate t(keyDialog());
    HWND d = CreateDialogIndirectParam(nullptr, t.tmpl, parent, testProc, 0);
    ASSERT_TRUE(d);
    struct IntCase {
        const char16_t* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // The numbers sit at the limits: 4294967295 is the largest unsigned value and 2147483648 one
    // more than the largest signed. Spaces around a number are accepted, while a letter after it
    // fails the whole text. A failure gives 0, so just the flag tells it from a real zero.
    const IntCase ints[] = {
        { u"42", FALSE, 42, TRUE },
        { u" -17 ", TRUE, static_cast<UINT>(-17), TRUE },
        { u"-17", FALSE, 0, FALSE },
        { u"12a", FALSE, 0, FALSE },
        { u"", FALSE, 0, FALSE },
        { u"4294967295", FALSE, 4294967295u, TRUE },
        { u"4294967296", FALSE, 0, FALSE },
        { u"2147483648", TRUE, 0, FALSE },
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(dzt::toUtf8(c.text));
        SetDlgItemText(d, 11, c.text);
        // Neither TRUE nor FALSE, so the comparison shows that the call writes the flag on success
        // and on failure.
        BOOL ok = 7;
        EXPECT_EQ(GetDlgItemInt(d, 11, &ok, c.isSigned), c.value);
        EXPECT_EQ(ok, c.translated);
    }
    SetDlgItemInt(d, 11, static_cast<UINT>(-5), TRUE);
    char16_t text[16] = {};
    EXPECT_EQ(GetDlgItemText(d, 11, text, 16), 2u);
    EXPECT_EQ(std::u16string(text), u"-5");
    // The same 32 bits read as unsigned: 4294967296 - 5 = 4294967291.
    SetDlgItemInt(d, 11, static_cast<UINT>(-5), FALSE);
    GetDlgItemText(d, 11, text, 16);
    EXPECT_EQ(std::u16string(text), u"4294967291");
    // The arguments are the first and last id of the group and then the one to check; the others
    // in that range are cleared.
    CheckRadioButton(d, 20, 22, 21);
    EXPECT_EQ(IsDlgButtonChecked(d, 20), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, 21), BST_CHECKED);
    CheckDlgButton(d, 30, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, 30), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessage(d, 999, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(GetDlgItemText(d, 999, text, 16), 0u);
    // The buffer still held the digits from above, so this shows that a missing control empties
    // it.
    EXPECT_EQ(text[0], 0);
    // A modeless dialog ended is hidden, not destroyed.
    EndDialog(d, 5);
    EXPECT_TRUE(IsWindow(d));
    EXPECT_FALSE(IsWindowVisible(d));
    DestroyWindow(d);
}

} // namespace
