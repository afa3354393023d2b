// dzthost menu DEFINITION: loads a keyword context menu from its definition,
// applies the states, shows it over the main window with the given choice
// (default: none) and prints the menu, the tracking and the result; a script
// without --hooks runs inside the tracking (a --choose/--choose-id ends it at
// once). With --hooks and --script the menu is not shown by the command: the
// script's right-button releases and keys reach the main window through the
// input, and each menu the hook opened and each release or key the hooks
// consumed is printed. --png writes the open popup over the main window,
// which is shown at (0, 0) in 640 x 480.
// dzthost menu --unescape TEXT prints unescapeMenuText of TEXT.

#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "platform/core/Utf.h"
#include "platform/gdi/TextLayout.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/MenuScripts.h"
#include "platform/win/Hooks.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowGeometry.h"
#include "ui/ContextMenu.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace dzthost {

namespace {

// One --state option: the keyword of an item with the two numbers to set for it.
struct MenuState {
    std::u16string keyword;
    int check = 0;
    int enable = 0;
};

struct MenuOptions {
    std::string definition;
    bool unescape = false;
    bool hooks = false;
    long align = 0;
    // Without --at this stays empty and showMenu gets a null point.
    std::optional<POINT> at;
    std::vector<MenuState> states;
    dzt::win::MenuChoice choice; // none unless chosen
    std::string script;
    std::string png;
    // -1 leaves the text metrics as they are; from 0 on the value goes to setFixedMetrics.
    int advance = -1;
};

// Reads "12,-5" as x 12 and y -5. On failure pt is left untouched.
bool parsePoint(const std::string& text, POINT& pt)
{
    const std::size_t comma = text.find(',');
    long x = 0, y = 0;
    if (comma == std::string::npos || !parseLong(text.substr(0, comma), x) || !parseLong(text.substr(comma + 1), y))
        return false;
    pt = POINT { static_cast<LONG>(x), static_cast<LONG>(y) };
    return true;
}

bool parseState(const std::string& text, MenuState& s)
{
    // The last '=' splits, so a keyword may contain one: "A=B=1,0" sets check 1 and enable 0 for
    // "A=B". An '=' in first place would leave no keyword and is refused.
    const std::size_t eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    const std::string values = text.substr(eq + 1);
    const std::size_t comma = values.find(',');
    long check = 0, enable = 0;
    if (comma == std::string::npos || !parseLong(values.substr(0, comma), check)
        || !parseLong(values.substr(comma + 1), enable))
        return false;
    s.keyword = dzt::fromUtf8(text.substr(0, eq));
    s.check = static_cast<int>(check);
    s.enable = static_cast<int>(enable);
    return true;
}

// Fills o as it goes and stops at the first bad word with the reason in error, which the caller
// prints. The number of positional words is checked last.
bool parseMenuOptions(const std::vector<std::string>& args, MenuOptions& o, std::string& error)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            positional.push_back(a);
            continue;
        }
        if (a == "--hooks" || a == "--cancel") {
            // --cancel goes back to the empty choice, so of --cancel, --choose and --choose-id the
            // last one given counts.
            if (a == "--hooks")
                o.hooks = true;
            else
                o.choice = {};
            continue;
        }
        if (a == "--unescape") {
            o.unescape = true;
            continue;
        }
        // Keep this list in step with the chain below: its final else takes what is left as --png,
        // so a name added here without a branch would be stored as the picture path.
        static const char* const kValued[]
            = { "--align", "--at", "--state", "--choose", "--choose-id", "--script", "--png", "--fixed-metrics" };
        bool known = false;
        for (const char* k : kValued)
            known = known || a == k;
        if (!known) {
            error = "menu: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "menu: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--align") {
            if (!parseLong(v, o.align)) {
                error = "menu: '" + v + "' is not an alignment code";
                return false;
            }
        } else if (a == "--at") {
            POINT pt;
            if (!parsePoint(v, pt)) {
                error = "menu: '" + v + "' is not a point X,Y";
                return false;
            }
            o.at = pt;
        } else if (a == "--state") {
            MenuState s;
            if (!parseState(v, s)) {
                error = "menu: '" + v + "' is not KEYWORD=CHECK,ENABLE";
                return false;
            }
            o.states.push_back(std::move(s));
        } else if (a == "--choose") {
            o.choice = { dzt::win::MenuChoice::Kind::Text, 0, dzt::fromUtf8(v) };
        } else if (a == "--choose-id") {
            long id = 0;
            if (!parseLong(v, id) || id < 0 || id > 0xFFFF) {
                error = "menu: '" + v + "' is not an item id";
                return false;
            }
            o.choice = { dzt::win::MenuChoice::Kind::Id, static_cast<UINT>(id), {} };
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--fixed-metrics") {
            // parseFixedMetrics writes the message into error itself.
            if (!parseFixedMetrics("menu", v, o.advance, error))
                return false;
        } else {
            o.png = v;
        }
    }
    // The single positional word serves both uses: as DEFINITION, or as TEXT with --unescape.
    if (positional.size() != 1) {
        error = o.unescape ? "menu: --unescape needs one TEXT" : "menu: needs one DEFINITION";
        return false;
    }
    o.definition = positional[0];
    return true;
}

// Puts a text into quotes on one output line: a quote or backslash gets a backslash before it, and
// a line end becomes \n. Going byte by byte is enough, since in UTF-8 these characters do not
// occur inside a longer sequence.
std::string quoted(const CString& text)
{
    std::string out = "\"";
    for (char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The indent is the field width of an empty string, so 2 prints two blanks. Top-level entries show
// parent 0, their children the id of the entry above them.
void printEntry(const CContextMenuItem& e, UINT parent, int indent)
{
    std::printf("%*s%u %u %s %s check=%d enable=%d bitmap=%u\n", indent, "", e.id, parent, quoted(e.text).c_str(),
        e.keyword.toUtf8().c_str(), e.checkState, e.enableState, e.bitmapId);
}

void printTracking(const dzt::win::TrackRecord& r)
{
    std::printf("track %ld %ld 0x%X %s\n", static_cast<long>(r.pt.x), static_cast<long>(r.pt.y), r.flags,
        dzt::win::trackFlagNames(r.flags).c_str());
}

// The host's own hooks, installed after the menu's, so they are called first
// and see what the menu's hooks made of each release and key.
HHOOK g_message = nullptr;
// The handles are kept at namespace level because a hook procedure gets no context of its own, yet
// passes its handle on to CallNextHookEx.
HHOOK g_keyboard = nullptr;

LRESULT watchMessages(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // The message and its point are noted before the other hooks run, because these may change the
    // message in place.
    const bool release = msg && msg->message == WM_RBUTTONUP;
    const POINT pt = msg ? msg->pt : POINT {};
    const LRESULT r = CallNextHookEx(g_message, code, wParam, lParam);
    // A release counts as consumed when a later hook has replaced its message number by -1. The
    // point printed is the one noted before.
    if (release && msg->message == static_cast<UINT>(-1))
        std::printf("consumed WM_RBUTTONUP %ld %ld\n", static_cast<long>(pt.x), static_cast<long>(pt.y));
    return r;
}

// A result other than 0 from the rest of the chain means that a hook has swallowed the key. It is
// returned unchanged, so watching does not alter what happens to the key.
LRESULT watchKeys(int code, WPARAM wParam, LPARAM lParam)
{
    const LRESULT r = CallNextHookEx(g_keyboard, code, wParam, lParam);
    if (r != 0)
        std::printf("consumed key %u\n", static_cast<unsigned>(wParam));
    return r;
}

} // namespace

// Returns 2 for bad arguments, a script that cannot be read or one that fails, 1 when the host
// does not start or the picture cannot be written, and 0 otherwise.
int runMenu(const std::vector<std::string>& args)
{
    MenuOptions o;
    if (std::string error; !parseMenuOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    // Answered before the host is started, as it only converts text.
    if (o.unescape) {
        std::printf("%s\n", unescapeMenuText(dzt::fromUtf8(o.definition).c_str()).toUtf8().c_str());
        return 0;
    }
    std::vector<dzt::drive::Action> actions;
    // The script is read before the host starts, so a bad one ends the command without a window.
    if (!readScriptActions(o.script, "menu", actions))
        return 2;
    HostApp* app = startedHost();
    if (!app)
        return 1;
    if (o.advance >= 0)
        dzt::gdi::setFixedMetrics(o.advance);
    StillClock clock;
    // The main window is shown at (0, 0) in 640 x 480, so script points land on it.
    HWND main = app->mainWindow();
    SetWindowPos(main, nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_SHOWWINDOW);
    SetActiveWindow(main);
    dzt::win::setThreadMainWindow(main);
    auto& tracker = dzt::win::PopupTracker::instance();
    std::optional<dzt::Error> shotError;
    // Called for each tracked menu. With hooks and a script several menus may open, so each record
    // is printed here; otherwise the last one is printed after showMenu. A picture error is
    // stored, as the callback cannot end the command, and each new tracking writes the same file
    // again.
    tracker.setObserver([&](const dzt::win::TrackRecord& r) {
        if (o.hooks && !o.script.empty())
            printTracking(r);
        if (!o.png.empty())
            if (auto written = dzt::drive::writeWindowPngWithPopups(app->mainWindow(), o.png); written.isError())
                shotError = written.error();
    });

    CKeywordContextMenu menu;
    // Loaded before the two SetWindowsHookEx calls below. The hook set last is called first, so
    // the watching hooks depend on this order.
    menu.loadDefinition(dzt::fromUtf8(o.definition).c_str(), o.hooks);
    // States go in after the load, since they look for items by keyword, and before the entries
    // are printed, so the output shows them.
    for (const MenuState& s : o.states)
        menu.setItemState(s.keyword.c_str(), s.check, s.enable);
    std::printf("title %s\n", quoted(menu.title()).c_str());
    std::printf("keywords %s\n", quoted(menu.keywordLine()).c_str());
    for (POSITION p = menu.entries()->GetHeadPosition(); p;) {
        const CContextMenuItem* top = menu.entries()->GetNext(p);
        printEntry(*top, 0, 0);
        // Two levels are printed: the entries and their direct children.
        for (POSITION q = top->children.GetHeadPosition(); q;)
            printEntry(*top->children.GetNext(q), top->id, 2);
    }
    for (POSITION p = menu.keys()->GetHeadPosition(); p;) {
        const CKeyboardHookItem* k = menu.keys()->GetNext(p);
        std::printf("key %u %s\n", k->vk, k->keyword.toUtf8().c_str());
    }

    int status = 0;
    // --hooks without a script also comes here and shows the menu, since there would be no input
    // to open it.
    if (!o.hooks || o.script.empty()) {
        // Without hooks the script's lines run inside the tracking, up to a menu line.
        dzt::drive::ScriptScope scope(actions, o.script);
        // Without a script even the empty choice is queued, so the tracking ends with no item
        // chosen. With a script and no choice nothing is queued, and the script's own lines drive
        // the menu.
        if (o.script.empty() || o.choice.kind != dzt::win::MenuChoice::Kind::None)
            tracker.pushChoice(o.choice);
        const CString result = menu.showMenu(static_cast<int>(o.align), o.at ? &*o.at : nullptr);
        if (!tracker.records().empty())
            printTracking(tracker.records().back());
        std::printf("result %s\n", quoted(result).c_str());
        if (auto failed = scope.error()) {
            printError(*failed);
            status = 2;
        }
    } else {
        // Both hooks are set for this thread alone, and for no longer than the script runs.
        g_message = SetWindowsHookEx(WH_GETMESSAGE, &watchMessages, nullptr, GetCurrentThreadId());
        g_keyboard = SetWindowsHookEx(WH_KEYBOARD, &watchKeys, nullptr, GetCurrentThreadId());
        auto ran = dzt::drive::runActions(actions, o.script);
        // Taken off before the outcome is looked at, so a failed script leaves no hook behind.
        UnhookWindowsHookEx(g_message);
        UnhookWindowsHookEx(g_keyboard);
        if (ran.isError()) {
            printError(ran.error());
            status = 2;
        }
    }
    // The observer refers to locals of this function and the tracker outlives them, so it has to
    // be removed before the return. Choices that no menu used are dropped for the same reason:
    // they would reach the next tracking.
    tracker.setObserver(nullptr);
    tracker.clearChoices();
    std::fflush(stdout);
    // A picture that could not be written decides the result: it gives 1 even when the script has
    // failed and status is 2.
    if (shotError) {
        printError(*shotError);
        return 1;
    }
    return status;
}

} // namespace dzthost
