/*
 * Checks the line-based script language that drives windows: reading lines into actions, writing
 * actions back as text, and running them. The table tests stop at reading and compare actions or
 * error texts. The run tests create real windows, install a manual clock and let the script's
 * input pass through the message queue, while the window procedure notes selected messages in
 * g_seen for comparison afterwards. The clock and g_seen are global, so the fixture sets them up
 * before a test and takes the clock away after it. The last test sends commands through a message
 * map instead.
 */
#include "platform/testing/ActionScript.h"
#include "platform/afx/CWnd.h"

#include "platform/core/Utf.h"
#include "platform/sys/Clock.h"
#include "platform/testing/KeyNames.h"
#include "platform/testing/MessageLog.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"
#include "tests/testkit/ErrorOrMatchers.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using dzt::drive::Action;

// Three outcomes share one field: null means the line must fail, an empty string means it reads
// without giving an action, and other text is the form the action is written back in.
struct ReadRow {
    const char* line;
    const char* formatted; // empty: skipped
};

// Each line reads as an action that formats back to its plain form.
const ReadRow kReadRows[] = {
    { "wait 250", "wait 250" },
    { "  wait\t0  ", "wait 0" },
    { "key RETURN", "key RETURN" },
    { "key return down", "key RETURN down" },
    { "key F12 up ext", "key F12 up ext" },
    { "key ext DELETE", nullptr },
    { "key 0x41", "key A" },
    { "key 7", "key 7" },
    { "key 255", nullptr },
    { "key 250", "key 0xFA" },
    { "key 2", "key 2" },
    { "key 0x2", "key 0x02" },
    { "type \"a \\\"b\\\" \\\\ c\\n\"", "type \"a \\\"b\\\" \\\\ c\\n\"" },
    { "type \"Grüße\"", "type \"Grüße\"" },
    { "mouse down 10 -20 right shift ctrl", "mouse down 10 -20 right shift ctrl" },
    { "mouse dbl 5 6 ctrl", "mouse dbl 5 6 ctrl" },
    { "mouse move 1 2 shift", "mouse move 1 2 shift" },
    { "focus 1000", "focus 1000" },
    { "popup  1000", "popup 1000" },
    { "shot out.png", "shot \"out.png\"" },
    { "shot \"a b.png\"", "shot \"a b.png\"" },
    { "", "" },
    { "   ", "" },
    { "# a comment", "" },
    { "  # indented comment", "" },
    { "wait 5\r", "wait 5" },
    { "date 20 2026-03-05", "date 20 2026-03-05" },
    { "date -4  1601-01-01", "date -4 1601-01-01" },
};

// Key numbers are the delicate part. A single digit names the digit's key, so "key 2" stays as it
// is, while the number 2 has to be written 0x02. Numbers that have a name come back as the name,
// as 0x41 becomes A, and others as two hex digits, as 250 becomes 0xFA.
TEST(ActionScriptTest, LinesReadAsActions)
{
    for (const auto& row : kReadRows) {
        SCOPED_TRACE(row.line);
        auto read = dzt::drive::readActionLine(row.line, 1);
        if (!row.formatted) {
            EXPECT_TRUE(read.isError());
            continue;
        }
        ASSERT_FALSE(read.isError()) << dzt::toUtf8(read.error().toString().view());
        // Blank lines and comments are read without error, but the optional inside the result
        // stays empty.
        if (!*row.formatted) {
            EXPECT_FALSE(read.value().has_value());
            continue;
        }
        ASSERT_TRUE(read.value().has_value());
        EXPECT_EQ(dzt::drive::formatAction(*read.value()), row.formatted);
        // The written form is read once more and the actions themselves are compared, so
        // formatting and reading must agree on the fields and not just on the text.
        auto again = dzt::drive::readActionLine(dzt::drive::formatAction(*read.value()), 1);
        ASSERT_FALSE(again.isError());
        EXPECT_TRUE(*again.value() == *read.value());
    }
}

// The line counts from 1, and the message is the bare text without the file and line that toString
// puts in front.
struct ErrorRow {
    const char* script;
    int line;
    const char* message;
};

const ErrorRow kErrorRows[] = {
    { "jump 1", 1, "unknown action 'jump'" },
    { "wait", 1, "wait takes one number of milliseconds" },
    { "wait 1 2", 1, "wait takes one number of milliseconds" },
    { "wait -1", 1, "'-1' is not a number of milliseconds" },
    { "wait 10ms", 1, "'10ms' is not a number of milliseconds" },
    { "key NOSUCH", 1, "unknown key 'NOSUCH'" },
    { "key F25", 1, "unknown key 'F25'" },
    { "key A down up", 1, "'up' is not down, up or ext, or comes twice" },
    { "key A sideways", 1, "'sideways' is not down, up or ext, or comes twice" },
    { "type abc", 1, "type takes one text in double quotes" },
    { "type \"abc", 1, "a text is not closed by a double quote" },
    { "type \"a\\tb\"", 1, "unknown escape '\\t' in a text" },
    { "type \"a\"b", 1, "a text must be followed by a blank or the end of the line" },
    { "type \"a\" \"b\"", 1, "a text in quotes is not allowed here" },
    { "key \"A\"", 1, "a text in quotes is not allowed here" },
    { "mouse down 1", 1, "mouse takes down, up, move or dbl and a point X Y" },
    { "mouse press 1 2", 1, "'press' is not down, up, move or dbl" },
    { "mouse down 1 40000", 1, "'40000' is not a screen coordinate" },
    { "mouse move 1 2 right", 1, "a move has no button" },
    { "mouse up 1 2 shift shift", 1, "'shift' is not right, shift or ctrl, or comes twice" },
    { "focus", 1, "focus takes one control id" },
    { "focus x", 1, "'x' is not a control id" },
    { "popup", 1, "popup takes one control id" },
    { "shot", 1, "shot takes one file name" },
    { "wait 1\n\n# ok\nkey A\nwa\"it", 5, "a double quote inside a word" },
    { "type \"\xC3\x28\"", 1, "the line is not UTF-8" },
    { "date 20", 1, "date takes a control id and a date YYYY-MM-DD" },
    { "date x 2026-01-01", 1, "'x' is not a control id" },
    { "date 20 5.3.2026", 1, "'5.3.2026' is not a date YYYY-MM-DD from 1601 to 9999" },
    { "date 20 2026-02-30", 1, "'2026-02-30' is not a date YYYY-MM-DD from 1601 to 9999" },
    { "date 20 1600-12-31", 1, "'1600-12-31' is not a date YYYY-MM-DD from 1601 to 9999" },
    { "date 20 2026-1-01", 1, "'2026-1-01' is not a date YYYY-MM-DD from 1601 to 9999" },
    { "date 20 \"2026-01-01\"", 1, "a text in quotes is not allowed here" },
};

// A line that cannot be read stops the script with its line number.
TEST(ActionScriptTest, LinesThatCannotBeReadNameTheirLine)
{
    for (const auto& row : kErrorRows) {
        SCOPED_TRACE(row.script);
        // This call reads without carrying anything out, so no window is needed; the name passed
        // along serves the error.
        auto read = dzt::drive::readActionScript(row.script, "test.script");
        ASSERT_TRUE(read.isError());
        EXPECT_EQ(read.error().line(), row.line);
        EXPECT_EQ(read.error().file(), "test.script");
        EXPECT_EQ(dzt::toUtf8(read.error().message().view()), row.message);
    }
}

// Regression: a key given by a number below 10 was written back as that digit, which reads as the digit's key.
TEST(ActionScriptTest, FuzzFoundKeyNumbersReadBack)
{
    const std::string text = dzt::test::readFileBytes(
        dzt::test::dataDir().parent_path() / "testing" / "data" / "fuzz-key-number-reads-as-digit.script");
    auto read = dzt::drive::readActionScript(text);
    ASSERT_FALSE(read.isError());
    ASSERT_EQ(read.value().size(), 1u);
    // This is the key number 2; the key of the digit 2 would be 0x32. Writing it as "key 2" would
    // therefore read back as a different key.
    EXPECT_EQ(read.value()[0].vk, 2u);
    auto again = dzt::drive::readActionLine(dzt::drive::formatAction(read.value()[0]), 1);
    ASSERT_FALSE(again.isError());
    EXPECT_TRUE(*again.value() == read.value()[0]);
}

// Every prefix of a small valid script reads, or fails naming a line it has.
TEST(ActionScriptTest, EveryPrefixReadsOrFailsCleanly)
{
    const std::string script = "wait 10\nkey F4 down ext\ntype \"a \\\"b\\\"\"\nmouse dbl 1 -2 right\nfocus 7\n";
    // The loop includes both ends, so the empty script and the complete one are tried too. Many
    // cuts fall inside a word or a quoted text.
    for (std::size_t n = 0; n <= script.size(); ++n) {
        const std::string prefix = script.substr(0, n);
        SCOPED_TRACE(prefix);
        auto read = dzt::drive::readActionScript(prefix);
        if (read.isError()) {
            EXPECT_GE(read.error().line(), 1);
            EXPECT_LE(read.error().line(), 1 + std::count(prefix.begin(), prefix.end(), '\n'));
        }
    }
    // The newline at the end does not add a sixth action.
    EXPECT_EQ(dzt::drive::readActionScript(script).value().size(), 5u);
}

// Names are the Windows key constants without their VK_ prefix, which is refused if given. Lookup
// ignores case, while keyName answers in capitals.
TEST(ActionScriptTest, KeyNamesBothWays)
{
    for (const char* name : { "RETURN", "ESCAPE", "TAB", "SPACE", "SHIFT", "CONTROL", "MENU", "F1", "F24", "A", "Z",
             "0", "9", "LEFT", "UP", "RIGHT", "DOWN", "HOME", "END", "DELETE", "BACK", "PRIOR", "NEXT" }) {
        SCOPED_TRACE(name);
        auto vk = dzt::drive::keyByName(name);
        ASSERT_TRUE(vk);
        EXPECT_EQ(dzt::drive::keyName(*vk), name);
    }
    EXPECT_EQ(*dzt::drive::keyByName("f10"), VK_F10);
    EXPECT_FALSE(dzt::drive::keyByName("VK_RETURN"));
    EXPECT_FALSE(dzt::drive::keyByName("F0"));
    // The whole name has to match, so F1X must not pass as F1.
    EXPECT_FALSE(dzt::drive::keyByName("F1X"));
}

struct Seen {
    HWND h;
    UINT msg;
    WPARAM w;
};
// A window procedure is a plain function without access to the fixture, so what it sees goes into
// a global. The fixture empties it before each test.
std::vector<Seen> g_seen;

// Notes the messages the tests compare and hands every message on to the default handling.
// WM_LBUTTONUP and WM_RBUTTONDOWN are not noted, so expected sequences do not contain them.
LRESULT scriptProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CHAR || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONUP || msg == WM_SETFOCUS
        || msg == WM_KEYDOWN || msg == WM_TIMER)
        g_seen.push_back({ h, msg, w });
    return DefWindowProc(h, msg, w, l);
}

// A borderless frame of 200 by 100 at the screen's origin is split into two children, id 1000 on
// the left and 1001 on the right. Screen coordinates therefore equal the frame's own: x below 100
// hits the left child, x from 100 on the right one.
class ActionScriptRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        dzt::sys::setClock(&clock);
        WNDCLASS wc;
        wc.lpfnWndProc = scriptProc;
        // Without this style Windows delivers the second press of a double click as another
        // WM_LBUTTONDOWN.
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = u"ScriptWnd";
        RegisterClass(&wc);
        frame = CreateWindowEx(
            0, u"ScriptWnd", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        // For a child window the menu argument carries the control id, which is what the focus
        // action looks up.
        left = CreateWindowEx(0, u"ScriptWnd", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame,
            reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        right = CreateWindowEx(0, u"ScriptWnd", u"", WS_CHILD | WS_VISIBLE, 100, 0, 100, 100, frame,
            reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        dzt::win::pumpUntilIdle();
        // Creating and activating the windows can already bring focus messages, which would
        // otherwise stand before those of the script.
        g_seen.clear();
    }
    // The installed clock is a member of the fixture, so the global pointer has to go before the
    // fixture does.
    void TearDown() override { dzt::sys::setClock(nullptr); }
    dzt::sys::ManualClock clock { 1000 };
    HWND frame = nullptr, left = nullptr, right = nullptr;
};

// Every action goes through the queue and the pump.
TEST_F(ActionScriptRunTest, ActionsReachTheWindows)
{
    // Set at tick 1000, the timer is due at 1100. The script's wait ends at 1150, before a second
    // expiry at 1200, so exactly one WM_TIMER is expected.
    SetTimer(right, 9, 100, nullptr);
    const char* script = "focus 1001\n"
                         "type \"ok\"\n"
                         "key A\n"
                         "mouse dbl 50 50\n"
                         "mouse down 150 50 right\n"
                         "mouse up 150 50 right\n"
                         "wait 150\n";
    auto run = dzt::drive::runActionScript(script);
    ASSERT_FALSE(run.isError()) << dzt::toUtf8(run.error().toString().view());
    std::vector<std::pair<HWND, UINT>> order;
    // Key presses are left out, so that the comparison covers the characters they turn into.
    for (const auto& s : g_seen)
        if (s.msg != WM_KEYDOWN)
            order.emplace_back(s.h, s.msg);
    // Typing "ok" gives two characters and key A the third. The double click at x 50 reaches the
    // left child as a press and then WM_LBUTTONDBLCLK; x 150 lies in the right child.
    EXPECT_EQ(order,
        (std::vector<std::pair<HWND, UINT>> { { right, WM_SETFOCUS }, { right, WM_CHAR }, { right, WM_CHAR },
            { right, WM_CHAR }, { left, WM_LBUTTONDOWN }, { left, WM_LBUTTONDBLCLK }, { right, WM_RBUTTONUP },
            { right, WM_TIMER } }));
    // The wait moves the manual clock by its own length, from 1000 to 1150, without real time
    // having to pass.
    EXPECT_EQ(clock.tickCount64(), 1150u);
}

// The actions before a bad line are carried out; the bad line stops the script.
TEST_F(ActionScriptRunTest, ABadLineStopsTheScript)
{
    auto run = dzt::drive::runActionScript("focus 1000\ntype \"x\"\nfocus 77\ntype \"y\"\n", "s.txt");
    ASSERT_TRUE(run.isError());
    EXPECT_EQ(run.error().line(), 3);
    EXPECT_EQ(dzt::toUtf8(run.error().toString().view()), "s.txt:3: the active window has no child with the id 77");
    std::u16string typed;
    for (const auto& s : g_seen)
        if (s.msg == WM_CHAR)
            typed += static_cast<char16_t>(s.w);
    EXPECT_EQ(typed, u"x");
    // A wait needs a manual clock to move forward. Without one it ends in an error.
    dzt::sys::setClock(nullptr);
    auto wait = dzt::drive::runActionScript("wait 5");
    ASSERT_TRUE(wait.isError());
    EXPECT_EQ(wait.error().line(), 1);
}

// A shot writes the active top-level window; a file that cannot be written names the line.
TEST_F(ActionScriptRunTest, ShotWritesTheActiveWindow)
{
    // A folder of its own: parallel runs of the suite must not share the file.
    const dzt::test::TempDir dir;
    const std::string path = (dir / "dzt-action-shot.png").string();
    auto run = dzt::drive::runActionScript("shot \"" + path + "\"\n");
    ASSERT_FALSE(run.isError()) << dzt::toUtf8(run.error().toString().view());
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    auto bad = dzt::drive::runActionScript("wait 0\nshot /no/such/folder/x.png\n", "s.txt");
    ASSERT_TRUE(bad.isError());
    EXPECT_EQ(bad.error().line(), 2);
}

} // namespace

namespace {

class CCommandWindow : public CWnd {
public:
    std::vector<UINT> commands;
    void OnSave() { commands.push_back(100); }
    // Sets enabling, check mark and text in one go, so that a single cmdui line shows them
    // together. The quotes in the text make the printed form escape them.
    void OnUpdateSave(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(2);
        pCmdUI->SetText(u"Speichern \"alles\"");
    }
    void OnPrint() { commands.push_back(101); }
    DECLARE_MESSAGE_MAP()
};

// The three ids used below differ by their entries here: 100 has a command and an update handler,
// 101 has just a command handler, and 102 has none. Without an update handler, MFC enables a
// command that has a handler and disables one that has not.
BEGIN_MESSAGE_MAP(CCommandWindow, CWnd)
ON_COMMAND(100, OnSave)
ON_UPDATE_COMMAND_UI(100, OnUpdateSave)
ON_COMMAND(101, OnPrint)
END_MESSAGE_MAP()

// command sends the id to the active window's route; cmdui prints its update state.
TEST(ActionScriptCommandTest, CommandsAndTheirUpdateStates)
{
    CCommandWindow wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    // Commands go to the active window, so the window has to be active before the script runs.
    SetActiveWindow(wnd.m_hWnd);
    testing::internal::CaptureStdout();
    auto run = dzt::drive::runActionScript("command 100\ncommand 101\ncommand 102\ncmdui 100\ncmdui 101\ncmdui 102\n");
    // The output is fetched before the first check that can leave the test, so a failed script
    // does not leave the capture running.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(run.isError()) << run.error().toString().toUtf8();
    // Command 102 finds no handler, yet the script goes on and reports no error.
    EXPECT_EQ(wnd.commands, (std::vector<UINT> { 100, 101 }));
    EXPECT_EQ(out, "cmdui 100 disabled checked 2 \"Speichern \\\"alles\\\"\"\ncmdui 101 enabled\ncmdui 102 disabled\n");

    // Command ids have 16 bits, so 65536 is the first number too large.
    const struct {
        const char* line;
        const char* error;
    } bad[] = { { "command", "command takes one command id" }, { "cmdui 1 2", "cmdui takes one command id" },
        { "command 65536", "'65536' is not a command id" }, { "cmdui -1", "'-1' is not a command id" } };
    for (const auto& row : bad) {
        auto read = dzt::drive::readActionLine(row.line, 3);
        ASSERT_TRUE(read.isError()) << row.line;
        EXPECT_EQ(read.error().message().toUtf8(), row.error);
    }
    DestroyWindow(wnd.m_hWnd);
    // With the window destroyed there is no active window to receive the command, and the script
    // must fail.
    auto none = dzt::drive::runActionScript("command 100\n");
    EXPECT_TRUE(none.isError());
}

} // namespace
