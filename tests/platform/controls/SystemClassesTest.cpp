#include "platform/controls/SystemClasses.h"

#include "ControlTestSupport.h"

namespace {

struct ClassRow {
    const char16_t* name;
    UINT style;
};

constexpr ClassRow kClasses[] = {
    { u"Static", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"Button", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"Edit", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"ListBox", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"ComboBox", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"ComboLBox", CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS },
    { u"ScrollBar", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"msctls_progress32", CS_GLOBALCLASS },
    { u"SysTabControl32", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"msctls_trackbar32", CS_GLOBALCLASS },
    { u"tooltips_class32", CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS },
    { u"SysTreeView32", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"SysListView32", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"SysHeader32", CS_GLOBALCLASS | CS_DBLCLKS },
    { u"SysDateTimePick32", CS_GLOBALCLASS | CS_DBLCLKS },
};

WNDPROC g_savedButton = nullptr;
int g_wrapped = 0;

LRESULT wrappedButton(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == BM_SETCHECK)
        ++g_wrapped;
    return CallWindowProc(g_savedButton, h, msg, w, l);
}

HINSTANCE instance(std::uintptr_t key)
{
    return handleFromKey<HINSTANCE>(key);
}

} // namespace

using SystemClassesTest = ctltest::ControlTest;

// The controls are system classes (null instance) with their class styles, found from any instance;
// the fixture's reset has registered them again for this test.
TEST_F(SystemClassesTest, AnswerForAnyInstanceWithTheirStyles)
{
    for (const ClassRow& row : kClasses) {
        SCOPED_TRACE(dzt::toUtf8(row.name));
        for (HINSTANCE from : { instance(0), instance(0x5000), instance(0x6000) }) {
            WNDCLASS wc;
            ASSERT_NE(GetClassInfo(from, row.name, &wc), 0);
            EXPECT_EQ(wc.hInstance, nullptr);
            EXPECT_EQ(wc.style, row.style);
            EXPECT_NE(wc.lpfnWndProc, nullptr);
        }
        EXPECT_NE(dzt::win::WindowManager::instance().findClass(nullptr, row.name, true), nullptr);
    }
}

// A class registered again from the system class's attributes, under a program's instance, stays
// global: windows of any instance get its procedure, which calls the saved one.
TEST_F(SystemClassesTest, AGlobalClassRegisteredAgainIsFoundFirst)
{
    g_wrapped = 0;
    WNDCLASS wc;
    ASSERT_NE(GetClassInfo(instance(0x5000), u"Button", &wc), 0);
    g_savedButton = wc.lpfnWndProc;
    wc.lpfnWndProc = wrappedButton;
    wc.hInstance = instance(0x5000);
    ASSERT_NE(RegisterClass(&wc), 0);
    for (HINSTANCE from : { instance(0x5000), instance(0x6000), instance(0x7000) }) {
        HWND b = CreateWindowEx(
            0, u"Button", u"x", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 50, 20, parent, nullptr, from, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(GetClassLongPtr(b, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(&wrappedButton));
        SendMessage(b, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
    EXPECT_EQ(g_wrapped, 3);
    // The system class is still there behind it.
    EXPECT_EQ(dzt::win::WindowManager::instance().findClass(nullptr, u"Button", true)->proc, g_savedButton);
    EXPECT_EQ(dzt::win::WindowManager::instance().findClass(instance(0x7000), u"Button")->proc, &wrappedButton);
}

// Registering again keeps the classes that are there: a class a test or program replaced stays.
TEST_F(SystemClassesTest, RegisteringAgainAddsOnlyWhatIsMissing)
{
    ASSERT_TRUE(UnregisterClass(u"Edit", nullptr));
    EXPECT_EQ(CreateWindowEx(0, u"Edit", u"", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr), nullptr);
    auto staticClass = dzt::win::WindowManager::instance().findClass(nullptr, u"Static", true);
    dzt::controls::registerSystemClasses();
    EXPECT_NE(CreateWindowEx(0, u"Edit", u"", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(dzt::win::WindowManager::instance().findClass(nullptr, u"Static", true), staticClass);
}

// Controls keep the font of WM_SETFONT each for itself (none until one is set), and drop their state with the window.
TEST_F(SystemClassesTest, FontsArePerControl)
{
    HWND a = make(u"Static", u"a", SS_LEFT, 1);
    HWND b = make(u"Button", u"b", BS_PUSHBUTTON, 2);
    HWND c = make(u"Edit", u"c", 0, 3);
    for (HWND h : { a, b, c })
        EXPECT_EQ(SendMessage(h, WM_GETFONT, 0, 0), 0);
    LOGFONT lf;
    lf.lfHeight = -20;
    HFONT big = CreateFontIndirect(&lf);
    SendMessage(b, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(b, WM_GETFONT, 0, 0)), big);
    EXPECT_EQ(SendMessage(a, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(SendMessage(c, WM_GETFONT, 0, 0), 0);
    // The redraw asked for is pending; the painting uses the font.
    EXPECT_FALSE(dzt::win::updateRegion(b)->isEmpty());
    const auto calls = paintCalls(b);
    EXPECT_NE(joined(calls).find("\"b\" format"), std::string::npos) << joined(calls);
    EXPECT_NE(joined(calls).find(" -20 "), std::string::npos) << joined(calls);
    DestroyWindow(b);
    DeleteObject(big);
}
