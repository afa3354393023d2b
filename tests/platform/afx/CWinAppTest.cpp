// The application object: the pre-translation walk from the message's window
// up to its top-level window and then the main window, temporary objects
// deleted at idle, the end of the pump, message-box captions and the visual
// manager destroyed at exit.

#include "platform/afx/CWinApp.h"
#include "platform/afx/CMFCVisualManager.h"
#include "platform/afx/CWinAppEx.h"

#include "platform/win/MessageBox.h"
#include "platform/win/ThreadState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sends messages and profile calls through the application classes and checks what comes back,
// using two file-level records: g_walk, to which each CNamedWnd adds its name when asked to
// pre-translate, and g_managersDestroyed, raised by the destructor of CCountedManager. Each test
// builds its application on the stack, so the application's lifetime is a scope, and one test
// closes an inner scope to see the state afterwards. Both records outlive a test, so each check
// resets its record just before the step it measures.
std::vector<std::string> g_walk;

class CNamedWnd : public CWnd {
public:
    explicit CNamedWnd(std::string name, bool takes = false) : m_name(std::move(name)), m_takes(takes) { }
    ~CNamedWnd() override;
    BOOL PreTranslateMessage(MSG*) override
    {
        g_walk.push_back(m_name);
        return m_takes;
    }
    std::string m_name;
    bool m_takes;
};
CNamedWnd::~CNamedWnd() = default;

// Four windows, created from the outside in because each needs the handle or object of the one
// before it. Members are destroyed in reverse order, so the leaf goes first and main last.
struct Tree {
    CNamedWnd main { "main" }, top { "top" }, middle { "middle" }, leaf { "leaf" };
    Tree()
    {
        main.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        // A popup given a parent handle is owned by it, not its child. The walk from leaf
        // therefore ends its climb here, and main is reached only as the application's main
        // window.
        top.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, main.m_hWnd, nullptr);
        middle.Create(nullptr, u"", WS_VISIBLE, RECT { 0, 0, 100, 50 }, &top, 1);
        leaf.Create(nullptr, u"", WS_VISIBLE, RECT { 0, 0, 50, 20 }, &middle, 2);
    }
};

TEST(CWinAppTest, PreTranslationWalksUpToTheTopLevelWindowThenTheMainWindow)
{
    CWinApp app(u"Walker");
    Tree tree;
    app.m_pMainWnd = &tree.main;
    g_walk.clear();
    MSG msg {};
    msg.hwnd = tree.leaf.m_hWnd;
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(app.PreTranslateMessage(&msg));
    EXPECT_EQ(g_walk, (std::vector<std::string> { "leaf", "middle", "top", "main" }));

    // The walk ends at the first window that takes the message.
    tree.middle.m_takes = true;
    g_walk.clear();
    EXPECT_TRUE(app.PreTranslateMessage(&msg));
    EXPECT_EQ(g_walk, (std::vector<std::string> { "leaf", "middle" }));

    // The main window is asked once, also when the message is its own.
    g_walk.clear();
    // Here the starting window and m_pMainWnd are the same object, so an unconditional second step
    // would record "main" twice.
    msg.hwnd = tree.main.m_hWnd;
    EXPECT_FALSE(app.PreTranslateMessage(&msg));
    EXPECT_EQ(g_walk, std::vector<std::string> { "main" });

    // The pump asks the walk before dispatch.
    g_walk.clear();
    tree.middle.m_takes = false;
    // Posting puts the message in the queue, where PumpMessage has to fetch it. SendMessage would
    // call the window procedure directly and bypass the walk.
    tree.leaf.PostMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(app.PumpMessage());
    EXPECT_EQ(g_walk, (std::vector<std::string> { "leaf", "middle", "top", "main" }));
}

// A count, not a flag, so that a second ExitInstance can be shown to destroy nothing more.
int g_managersDestroyed = 0;

// The dynamic-creation macros supply the runtime class, which lets the test hand over a class and
// leave the making of the object to the manager code.
class CCountedManager : public CMFCVisualManager {
    DECLARE_DYNCREATE(CCountedManager)
public:
    ~CCountedManager() override;
};
IMPLEMENT_DYNCREATE(CCountedManager, CMFCVisualManager)
CCountedManager::~CCountedManager()
{
    ++g_managersDestroyed;
}

TEST(CWinAppTest, ExitInstanceDestroysTheVisualManager)
{
    CWinApp app;
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CCountedManager));
    // Asking for the instance makes sure there is a manager to destroy. The counter is zeroed only
    // afterwards, so just the work of ExitInstance is counted.
    CMFCVisualManager::GetInstance();
    g_managersDestroyed = 0;
    app.ExitInstance();
    EXPECT_EQ(g_managersDestroyed, 1);
    app.ExitInstance();
    EXPECT_EQ(g_managersDestroyed, 1) << "nothing left to destroy";
}

TEST(CWinAppTest, RunDeletesTemporaryObjectsAtIdleAndEndsOnQuit)
{
    CWinApp app;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Windows made by the bare API call have no CWnd of their own, so FromHandle must supply a
    // temporary one.
    auto plain = [] {
        return CreateWindowEx(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    };
    HWND first = plain(), second = plain();
    ASSERT_NE(CWnd::FromHandle(first), nullptr);
    ASSERT_NE(CWnd::FromHandle(second), nullptr);
    // An empty queue gives idle time, then ends the run (nothing else can arrive).
    EXPECT_EQ(app.Run(), 0);
    // Had the run kept the two earlier temporary objects, this call would find the old one for
    // first and the count below would be 2.
    CWnd::FromHandle(first);
    EXPECT_EQ(CWnd::DeleteTempMap(), 1u); // only the object made since
    // The owner created its window itself and is in the permanent map, which clearing the
    // temporary one leaves alone.
    EXPECT_EQ(CWnd::FromHandle(owner.m_hWnd), &owner);
    PostQuitMessage(3);
    EXPECT_EQ(app.Run(), 3);
}

TEST(CWinAppTest, MessageBoxesAreCaptionedWithTheApplicationsName)
{
    auto& boxes = dzt::win::MessageBoxScript::instance();
    boxes.clear();
    AfxMessageBox(u"without");
    {
        // The inner scope ends both applications before the checks that no application is left.
        CWinApp app(u"DZT Test");
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(CString(AfxGetAppName()), u"DZT Test");
        // A second application does not displace a living first one, so the box shown next still
        // carries the first one's name.
        CWinApp second(u"Second");
        EXPECT_EQ(AfxGetApp(), &app);
        AfxMessageBox(u"with", MB_YESNO);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(CString(AfxGetAppName()), u"");
    // Stops the test here if a box is missing, since the lines below index both entries.
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].caption, u"Fehler");
    EXPECT_EQ(boxes.calls()[1].caption, u"DZT Test");
    EXPECT_EQ(boxes.calls()[1].text, u"with");
    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandle(nullptr));
}

TEST(CWinAppTest, MainWindowFollowsTheThreadsUntilTheApplicationSetsOne)
{
    CWinApp app;
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    CWnd hostMain;
    ASSERT_TRUE(hostMain.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    dzt::win::setThreadMainWindow(hostMain.m_hWnd);
    EXPECT_EQ(AfxGetMainWnd(), &hostMain);
    // This object never gets a window: the pointer the application has set wins over the thread's
    // window even without a handle.
    CWnd own;
    app.m_pMainWnd = &own;
    EXPECT_EQ(AfxGetMainWnd(), &own);
    // The thread's state outlives the test, so the handle is taken back before hostMain goes away.
    dzt::win::setThreadMainWindow(nullptr);
}

} // namespace

namespace {

// The application's profile calls reach the profile store under the application's name.
TEST(CWinAppTest, ProfileIsForwardedUnderTheApplicationsName)
{
    CWinApp app(u"Planer");
    EXPECT_FALSE(app.WriteProfileInt(u"S", u"n", 1)); // no registry key yet
    app.SetRegistryKey(u"Kälte AG");
    EXPECT_EQ(CString(app.profile().GetProfileName()), u"Planer");
    EXPECT_TRUE(app.WriteProfileInt(u"S", u"n", 12));
    EXPECT_TRUE(app.WriteProfileString(u"S", u"t", u"x"));
    // The default of -1 could not be mistaken for the stored 12.
    EXPECT_EQ(app.GetProfileInt(u"S", u"n", -1), 12u);
    EXPECT_EQ(app.GetProfileString(u"S", u"t"), u"x");
    HKEY key = nullptr;
    // Reads past the application object, straight from the registry, to prove the order of the
    // path: registry key, application name, section.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Kälte AG\\Planer\\S", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

} // namespace

namespace {

// The feature pack's application: section paths below the profile key.
TEST(CWinAppTest, RegSectionPathsLieBelowTheProfileKey)
{
    CWinAppEx app(u"Planer");
    // Without a registry key its level is simply left out of the path. The result ends in a
    // backslash, so a section or value name can be appended directly.
    EXPECT_EQ(app.GetRegSectionPath(), CString(u"Software\\Planer\\Workspace\\"));
    app.SetRegistryKey(u"Kälte AG");
    EXPECT_EQ(app.GetRegSectionPath(u"Printer"), CString(u"Software\\Kälte AG\\Planer\\Workspace\\Printer\\"));
    app.SetRegistryBase(u"Einstellungen");
    EXPECT_EQ(app.GetRegistryBase(), CString(u"Einstellungen"));
    EXPECT_EQ(app.GetRegSectionPath(u"Plotter"), CString(u"Software\\Kälte AG\\Planer\\Einstellungen\\Plotter\\"));
    // Called without an argument, this brings back the default base, and a null section below adds
    // no level, just like an omitted one.
    app.SetRegistryBase();
    EXPECT_EQ(app.GetRegSectionPath(nullptr), CString(u"Software\\Kälte AG\\Planer\\Workspace\\"));
    EXPECT_EQ(AfxGetApp(), &app);
}

} // namespace
