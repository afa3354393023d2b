// Dialog objects: modal runs from templates in memory and their failure, the
// centring over the owner, OnOK keeping a dialog open when the exchange fails
// (focus and selection on the failing edit), and the exchange of text and numbers.

#include "platform/afx/CDialog.h"

#include "platform/afx/AfxExtensionModule.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/core/Utf.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Hooks.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "tests/platform/afx/AfxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using dzt::controls::DialogItemTemplate;
using dzt::controls::DialogTemplate;
using dzt::controls::TemplateName;

// Runs dialogs built from one small in-memory template and checks their results, the data exchange
// and the routing of messages and commands. Modal tests cannot act while DoModal blocks, so they
// either post an OK from OnInitDialog or register an action script that runs inside the modal
// loop. Modeless tests create the dialog and drive it directly. Global lists log who saw a message
// or command, and their order is the expected result. The last test takes its template from a
// compiled resource module instead.
constexpr WORD kButton = 0x80, kEdit = 0x81;
// The scripts and the compiled dialog below repeat these ids as plain 11 and 12, so a change here
// must be made there too.
constexpr int kNameEdit = 11, kCountEdit = 12;

// Leaves y at its default; the caller places the rows. The class is given as one of the predefined
// ordinals, not by name.
DialogItemTemplate item(WORD cls, const char16_t* text, int id, DWORD style)
{
    DialogItemTemplate i;
    i.windowClass = TemplateName::ofOrdinal(cls);
    i.title = TemplateName::ofText(text);
    i.id = static_cast<DWORD>(id);
    i.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    i.x = 5;
    i.cx = 60;
    i.cy = 12;
    return i;
}

// Two edits for the exchange plus OK and Cancel. OK is the default button, which is what lets the
// Return key in a script end the dialog.
DialogTemplate exchangeTemplate()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 120;
    t.cy = 80;
    t.title = u"Exchange";
    t.items = { item(kEdit, u"", kNameEdit, WS_BORDER), item(kEdit, u"", kCountEdit, WS_BORDER),
        item(kButton, u"OK", IDOK, BS_DEFPUSHBUTTON), item(kButton, u"Cancel", IDCANCEL, BS_PUSHBUTTON) };
    // One row each, so a click at a control's centre hits that control.
    for (std::size_t i = 0; i < t.items.size(); ++i)
        t.items[i].y = static_cast<short>(5 + 15 * i);
    return t;
}

// Owns a template in global memory. The dialog works from the pointer and not from a copy of this
// object, so declare it before the dialog and keep it alive until the run is over.
struct GlobalTemplate {
    explicit GlobalTemplate(const DialogTemplate& t)
    {
        const std::string bytes = dzt::controls::writeDialogTemplate(t);
        // For a fixed block the address does not move, so tmpl stays valid until the block is
        // freed.
        block = GlobalAlloc(GMEM_FIXED, bytes.size());
        auto* p = static_cast<char*>(GlobalLock(block));
        std::copy(bytes.begin(), bytes.end(), p);
        tmpl = reinterpret_cast<LPCDLGTEMPLATE>(p);
    }
    ~GlobalTemplate() { GlobalFree(block); }
    HGLOBAL block = nullptr;
    LPCDLGTEMPLATE tmpl = nullptr;
};

class CExchangeDialog : public CDialog {
    DECLARE_DYNAMIC(CExchangeDialog)
public:
    ~CExchangeDialog() override;
    CString m_name = u"start";
    int m_count = 3;
    bool okInInit = false;
    bool moveInInit = false;
    // The window's place when OK is pressed; DoModal has destroyed the window by the time it
    // returns, so a test could not ask for it then.
    RECT shownAt {};

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The order matters for failures: the name is exchanged first, then the number, and a bad
        // number stops the exchange with the focus on its edit.
        DDX_Text(pDX, kNameEdit, m_name);
        DDX_Text(pDX, kCountEdit, m_count);
    }
    BOOL OnInitDialog() override
    {
        // The base call comes first because it loads the members into the edits; text set before
        // it would be overwritten by "start".
        CDialog::OnInitDialog();
        if (moveInInit)
            SetWindowPos(m_hWnd, nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (okInInit) {
            // The edits are loaded now; change one before the user presses OK.
            SetDlgItemText(m_hWnd, kNameEdit, u"typed");
            // Posted, not sent: the OK is handled only after this method has returned and the
            // modal loop is running, so the dialog is fully set up and placed by then.
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        return TRUE;
    }
    void OnOK() override
    {
        CDialog::OnOK();
        // The window still exists here, because ending a modal dialog only makes its loop stop; it
        // is destroyed afterwards.
        GetWindowRect(&shownAt);
    }
};
IMPLEMENT_DYNAMIC(CExchangeDialog, CDialog)
CExchangeDialog::~CExchangeDialog() = default;

TEST(CDialogTest, ModalRunExchangesAndIsCentredOverItsOwner)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"Owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
    GlobalTemplate t(exchangeTemplate());
    CExchangeDialog dlg;
    dlg.okInInit = true;
    ASSERT_TRUE(dlg.InitModalIndirect(t.tmpl, &owner));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, u"typed");
    // The number was never edited, so 3 has gone into the edit as text and come back unchanged.
    EXPECT_EQ(dlg.m_count, 3);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    const int w = dlg.shownAt.right - dlg.shownAt.left, h = dlg.shownAt.bottom - dlg.shownAt.top;
    // The owner spans 100 to 500 across and 100 to 400 down, so its centre is (300, 250) and the
    // dialog starts half its own size before that.
    EXPECT_EQ(dlg.shownAt.left, 300 - w / 2);
    EXPECT_EQ(dlg.shownAt.top, 250 - h / 2);
    // The owner is disabled during a modal run and must be usable again afterwards.
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
}

TEST(CDialogTest, DialogPlacedInInitDialogIsNotCentred)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"Owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
    GlobalTemplate t(exchangeTemplate());
    CExchangeDialog dlg;
    dlg.okInInit = true;
    // Moving the window in OnInitDialog is taken as the dialog's own choice of place, so (3, 4)
    // must survive the run.
    dlg.moveInInit = true;
    dlg.InitModalIndirect(t.tmpl, &owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.shownAt.left, 3);
    EXPECT_EQ(dlg.shownAt.top, 4);
}

TEST(CDialogTest, DialogThatCannotBeMadeAnswersMinusOne)
{
    CDialog missing(4242);
    // No template 4242 can be found, which gives -1, a value distinct from IDOK and IDCANCEL.
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(4242));
    CDialog none;
    EXPECT_FALSE(none.InitModalIndirect(nullptr));
}

TEST(CDialogTest, OkStaysOpenWhenTheExchangeFails)
{
    GlobalTemplate t(exchangeTemplate());
    CExchangeDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.tmpl));
    // Loaded by OnInitDialog.
    CString text;
    dlg.GetDlgItem(kNameEdit)->GetWindowText(text);
    EXPECT_EQ(text, u"start");
    dlg.GetDlgItem(kCountEdit)->GetWindowText(text);
    EXPECT_EQ(text, u"3");

    struct Row {
        const char16_t* text;
        bool valid;
        int value;
    };
    // Blanks around a number and a leading sign are accepted. Text, an empty edit and a fraction
    // are not, and 99999999999 is beyond the largest int, 2147483647.
    const Row rows[] = { { u"12", true, 12 }, { u" -7 ", true, -7 }, { u"+4", true, 4 }, { u"abc", false, 0 },
        { u"", false, 0 }, { u"1.5", false, 0 }, { u"99999999999", false, 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        // Emptied for every row, so the one message box counted below belongs to this row's
        // failure.
        dzt::win::MessageBoxScript::instance().clear();
        // A value that no row produces, so a member overwritten by a failed exchange is noticed.
        dlg.m_count = 1000;
        SetDlgItemText(dlg.m_hWnd, kCountEdit, row.text);
        // Puts the focus on the other edit first; otherwise finding it on the failing edit would
        // prove nothing.
        SetFocus(dlg.GetDlgItem(kNameEdit)->m_hWnd);
        EXPECT_EQ(dlg.UpdateData(TRUE), row.valid);
        if (row.valid) {
            EXPECT_EQ(dlg.m_count, row.value);
            EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
            continue;
        }
        EXPECT_EQ(dlg.m_count, 1000); // the member keeps its value
        ASSERT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 1u);
        EXPECT_EQ(GetFocus(), dlg.GetDlgItem(kCountEdit)->m_hWnd);
        DWORD start = 0, end = 0;
        SendMessage(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        // The whole text is selected, ready to be typed over: 0 to 3 for "abc", 0 to 0 for the
        // empty edit.
        EXPECT_EQ(end, static_cast<DWORD>(CString(row.text).GetLength()));
    }
    // OK with a bad number leaves the dialog open.
    SetDlgItemText(dlg.m_hWnd, kCountEdit, u"x");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(kCountEdit)->m_hWnd);
    // GetDlgItem made temporary wrappers for the edits, since no permanent object is attached to
    // them.
    CWnd::DeleteTempMap();
}

class CMissingControlDialog : public CDialog {
public:
    ~CMissingControlDialog() override;
    CString m_text;

protected:
    // The template has no control 999, so the exchange cannot find its window in either direction.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 999, m_text); }
};
CMissingControlDialog::~CMissingControlDialog() = default;

TEST(CDialogTest, ExchangeWithAControlTheDialogLacksFails)
{
    GlobalTemplate t(exchangeTemplate());
    CMissingControlDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.tmpl));
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_FALSE(dlg.UpdateData(FALSE));
}

class CControlDialog : public CDialog {
public:
    ~CControlDialog() override;
    CWnd m_edit;

protected:
    // The first exchange attaches m_edit to the edit's window. Later ones find it attached and
    // must leave it so.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kNameEdit, m_edit); }
};
CControlDialog::~CControlDialog() = default;

TEST(CDialogTest, ControlIsSubclassedOnce)
{
    GlobalTemplate t(exchangeTemplate());
    CControlDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.tmpl));
    HWND edit = GetDlgItem(dlg.m_hWnd, kNameEdit);
    EXPECT_EQ(dlg.m_edit.m_hWnd, edit);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &dlg.m_edit);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    // A second exchange must not subclass again or replace the object that owns the handle.
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), &dlg.m_edit);
    dlg.DestroyWindow();
    // Destroying the dialog destroys its edit too, and the member has to let go of the dead
    // handle.
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);
}

// Commands a dialog has no handler for go on to its owner's object.
class COwnerWnd : public CWnd {
public:
    ~COwnerWnd() override;
    int applied = 0;

protected:
    void OnApply() { ++applied; }
    DECLARE_MESSAGE_MAP()
};
COwnerWnd::~COwnerWnd() = default;
BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_COMMAND(500, OnApply)
END_MESSAGE_MAP()

TEST(CDialogTest, UnhandledCommandsGoToTheOwner)
{
    COwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    GlobalTemplate t(exchangeTemplate());
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.tmpl, &owner));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(500, 0), 0);
    EXPECT_EQ(owner.applied, 1);
    // Neither the dialog nor the owner has an entry for 501, so the route ends without a taker.
    EXPECT_FALSE(dlg.OnCmdMsg(501, CN_COMMAND, nullptr, nullptr));
    dlg.SetDefID(IDCANCEL);
    // The answer carries a flag in its high word, so only the low word is compared with the id.
    EXPECT_EQ(LOWORD(dlg.GetDefID()), IDCANCEL);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// A script registered for the dialog's runtime class runs inside its modal run.
TEST(CDialogTest, ScriptNamedByClassRunsInTheDialogsModalRun)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    // The script for CDialog stands first although CExchangeDialog runs first: the blocks are
    // matched by class, not by position. In the second block 12 is the number edit and 1 is IDOK.
    auto script = dzt::drive::readActionScript("dialog CDialog\n  end 7\ndialog CExchangeDialog\n  set 12 \"41\"\n  click 1\n");
    ASSERT_FALSE(script.isError());
    EXPECT_EQ(dzt::drive::formatActionScript(script.value()),
        "dialog CDialog\n  end 7\ndialog CExchangeDialog\n  set 12 \"41\"\n  click 1\n");
    ASSERT_FALSE(dzt::drive::runActions(script.value()).isError());
    GlobalTemplate t(exchangeTemplate());
    CExchangeDialog dlg;
    dlg.InitModalIndirect(t.tmpl, &owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The typed 41 reaches the member only because the click on OK saves the edits.
    EXPECT_EQ(dlg.m_count, 41);
    // The plain dialog's script waits for a dialog of exactly its class.
    CDialog plain;
    plain.InitModalIndirect(t.tmpl, &owner);
    EXPECT_EQ(plain.DoModal(), 7);
    // A script that failed inside a modal run leaves its error here, where the test can still see
    // it.
    EXPECT_FALSE(dzt::drive::ModalScripts::instance().error().has_value());
}

std::vector<std::string> g_preTranslated;

// A posted WM_APP and the characters are logged by who pre-translated them.
void logPreTranslated(const char* who, const MSG* pMsg)
{
    if (pMsg->message == WM_APP)
        g_preTranslated.push_back(std::string(who) + " app");
    else if (pMsg->message == WM_CHAR)
        g_preTranslated.push_back(std::string(who) + " " + static_cast<char>(pMsg->wParam));
}

// Logs the characters it is asked to pre-translate; takes 'x' and the Tab key.
class CEatingEdit : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Logged before the decision, so the character the edit takes still appears in the list as
        // "edit x".
        logPreTranslated("edit", pMsg);
        return (pMsg->message == WM_CHAR && pMsg->wParam == 'x')
            || (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB);
    }
};

class CWatchedDialog : public CDialog {
public:
    CEatingEdit m_edit;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Only after the base OnInitDialog, and before the post, so that the posted message
        // already finds m_edit as the object of its window.
        m_edit.SubclassDlgItem(kNameEdit, this);
        m_edit.PostMessage(WM_APP);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        logPreTranslated("dialog", pMsg);
        // The base call hands the message to the dialog manager; true means it was taken and the
        // main window is not asked.
        return CDialog::PreTranslateMessage(pMsg);
    }
    void OnOK() override
    {
        // Text and focus are read before the base call, while the edit still exists and the dialog
        // has not begun to close.
        CString text;
        m_edit.GetWindowText(text);
        typed = text;
        focusOnEdit = ::GetFocus() == m_edit.m_hWnd;
        CDialog::OnOK();
    }
    CString typed;
    bool focusOnEdit = false;
};

class CNamedMain : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        logPreTranslated("main", pMsg);
        // Takes nothing, so it only shows which messages got this far.
        return FALSE;
    }
};

// Inside a modal run each message is pre-translated from its window up to the
// dialog, then by the application's main window, before the loop's dialog manager.
TEST(CDialogTest, ModalRunPreTranslatesAheadOfTheDialogManager)
{
    CWinApp app(u"Modal");
    CNamedMain owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    app.m_pMainWnd = &owner;
    g_preTranslated.clear();
    // The 'x' is taken by the edit, which leaves "ab". Tab is taken as well, so Return is pressed
    // with the focus still on the edit and the default button answers it.
    auto script = dzt::drive::readActionScript("dialog *\n  focus 11\n  type \"axb\"\n  key TAB\n  key RETURN\n");
    ASSERT_FALSE(script.isError());
    ASSERT_FALSE(dzt::drive::runActions(script.value()).isError());
    GlobalTemplate t(exchangeTemplate());
    CWatchedDialog dlg;
    dlg.InitModalIndirect(t.tmpl, &owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.typed, CString(u"ab"));
    // The edit took the Tab key before the dialog manager could move the focus.
    EXPECT_TRUE(dlg.focusOnEdit);
    // A message the dialog does not take goes on to the main window; the dialog's
    // own pre-translation (the dialog manager) takes the characters.
    EXPECT_EQ(g_preTranslated, (std::vector<std::string> { "edit app", "dialog app", "main app", "edit a", "dialog a",
                                   "edit x", "edit b", "dialog b" }));
    // Without a run the thread's modal loops pre-translate nothing.
    EXPECT_FALSE(dzt::win::HookTable::instance().hasHooks(WH_MSGFILTER));
    // The owner is destroyed before the application object, being declared after it, so the
    // pointer to it must not be left behind.
    app.m_pMainWnd = nullptr;
}

std::vector<std::string> g_routed;

class CRoutingApp : public CWinApp {
public:
    CRoutingApp() : CWinApp(u"Router") { }
    void OnAppCommand() { g_routed.push_back("app command"); }
    void OnUpdateAppCommand(CCmdUI* pCmdUI)
    {
        g_routed.push_back("app update");
        // Setting a check is enough to show that a handler dealt with the item; the log tells
        // which one.
        pCmdUI->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingApp, CWinApp)
ON_COMMAND(500, OnAppCommand)
ON_UPDATE_COMMAND_UI(500, OnUpdateAppCommand)
END_MESSAGE_MAP()

// A command neither the dialog nor its owner takes goes on to the application.
TEST(CDialogTest, CommandsTheDialogAndItsOwnerDoNotTakeReachTheApplication)
{
    g_routed.clear();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    GlobalTemplate t(exchangeTemplate());
    CExchangeDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.tmpl, &owner));
    // No CRoutingApp exists yet, so nobody takes the command. The same id is taken once the
    // application object is made in the block below.
    EXPECT_FALSE(dlg.OnCmdMsg(500, CN_COMMAND, nullptr, nullptr));
    {
        CRoutingApp app;
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(500, 0), 0);
        CCmdUI state;
        state.m_nID = 500;
        // Update requests take the same route as commands: dialog, owner, application.
        EXPECT_TRUE(state.DoUpdate(&dlg, TRUE));
        EXPECT_EQ(g_routed, (std::vector<std::string> { "app command", "app update" }));
        // A command nobody takes is still disabled.
        state.m_nID = 501;
        EXPECT_FALSE(state.DoUpdate(&dlg, TRUE));
    }
    dlg.DestroyWindow();
}

// A dialog of a resource module that joined the chain: the template is found
// there, its edits are loaded and saved, and the run is centred over the owner.
class CModuleDialog : public CDialog {
public:
    CModuleDialog(UINT id, CWnd* parent) : CDialog(id, parent) { }
    ~CModuleDialog() override;
    CString m_name = u"loaded";
    CString caption;
    CString shownName;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kNameEdit, m_name); }
    BOOL OnInitDialog() override
    {
        // The base call loads m_name, so the text read next shows what the exchange put there,
        // before "saved" replaces it.
        CDialog::OnInitDialog();
        GetWindowText(caption);
        char16_t text[32] = {};
        ::GetDlgItemText(m_hWnd, kNameEdit, text, 32);
        shownName = text;
        SetDlgItemText(m_hWnd, kNameEdit, u"saved");
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return TRUE;
    }
};
CModuleDialog::~CModuleDialog() = default;

TEST(CDialogTest, ModalRunFromATemplateOfTheResourceChain)
{
    dzt::test::TempDir dir;
    std::string output;
    // The ids match the code: 500 is the dialog, 11 is kNameEdit and 1 is IDOK.
    HMODULE m = dzt::test::compileResourceModule(dir,
        "DIALOG 500 0 0 120 60 STYLE WS_POPUP|WS_CAPTION|DS_MODALFRAME|WS_VISIBLE CAPTION \"From module\" {\n"
        "    CONTROL \"\" 11 Edit WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER 5 5 60 12\n"
        "    CONTROL \"OK\" 1 Button BS_DEFPUSHBUTTON|WS_CHILD|WS_VISIBLE|WS_TABSTOP 5 30 50 14\n"
        "}\n",
        &output);
    ASSERT_TRUE(m) << output;
    AFX_EXTENSION_MODULE state;
    ASSERT_TRUE(AfxInitExtensionModule(state, m));
    // Made only for its effect: constructing it puts the module into the chain that is searched
    // for templates. AfxTermExtensionModule takes it out again.
    new CDynLinkLibrary(state);

    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"Owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
    CModuleDialog dlg(500, &owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.caption, u"From module");
    EXPECT_EQ(dlg.shownName, u"loaded");
    // Shows both directions of the exchange in one run: "loaded" went into the edit and "saved"
    // came back on OK.
    EXPECT_EQ(dlg.m_name, u"saved");
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));

    // Once the module has left the chain its template is not found.
    AfxTermExtensionModule(state);
    CModuleDialog gone(500, &owner);
    // The same id worked a moment ago, so -1 here can only come from the module having left the
    // chain.
    EXPECT_EQ(gone.DoModal(), -1);
}

} // namespace
