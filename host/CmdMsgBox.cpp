// dzthost msgbox TEXT: the library's message box (AdvMsgBox) over the main
// window. "\n" in TEXT is a line feed; --type takes decimal or 0x hexadecimal;
// --font writes the face into the box's font record. With --script the
// script's top-level lines run inside the box's modal run; without one the
// host waits 400 ms (the default button is placed after 10 ms), takes the
// --png picture and clicks button --press (default: the default button).
// Prints "result N", "check 0|1" when a check box was asked for, and the
// layout as the box stood just before it ended: "window W H", "text L T R B",
// "icon L T R B" when the icon area exists, "checkbox L T R B" and
// "button I ID "LABEL" L T R B" per button.

#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "platform/controls/Dialogs.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "ui/CAdvMsgBox.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace dzthost {

namespace {

// Collects the arguments into one MsgBoxOptions, prepares the list of actions that will drive the
// box, runs the box and prints what the run reported. Arguments, script and button index are
// checked before the host is started, so a bad command line ends with status 2 and no window. The
// actions must be registered with ModalScripts before AdvMsgBox is called, because that call
// returns only when the box has ended. The layout is then read from the last run report, not from
// the window, which is gone by that time.
struct MsgBoxOptions {
    std::u16string text;
    // An optional keeps "not given" apart from "given but empty": the first reaches the box as a
    // null pointer, the second as an empty string.
    std::optional<std::u16string> labels;
    UINT type = 0;
    std::optional<std::u16string> caption;
    std::optional<std::u16string> check;
    bool checked = false;
    std::optional<std::u16string> font;
    std::string script;
    // -1 stands for no --press. The parser refuses negative values, so a user cannot produce it.
    long press = -1;
    std::string png;
    int advance = -1;
};

// Decimal or 0x hexadecimal, 0 to 0xFFFFFFFF.
bool parseTypeWord(const std::string& text, UINT& out)
{
    // "0x" alone is too short to count as hexadecimal. It is read as decimal, stops at the x and
    // is refused below.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    unsigned long long value = 0;
    auto r = std::from_chars(first, end, value, hex ? 16 : 10);
    // The whole text must be used up, so "12a" fails although 12 was read. The 64-bit value lets
    // 0x100000000 be seen as too large instead of wrapping to 0.
    if (first == end || r.ec != std::errc() || r.ptr != end || value > 0xFFFFFFFFull)
        return false;
    out = static_cast<UINT>(value);
    return true;
}

// Works on the UTF-8 bytes before conversion, where a backslash byte is never part of a longer
// character. There is no escape for the backslash itself: two backslashes and an n give one
// backslash and a line feed. A backslash at the end stays as it is.
std::u16string withLineFeeds(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return dzt::fromUtf8(out);
}

bool parseMsgBoxOptions(const std::vector<std::string>& args, MsgBoxOptions& o, std::string& error)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only two dashes mark an option, so "-5" is a TEXT. Values are taken by the ++i below and
        // do not come through this test, so they may start with dashes.
        if (a.rfind("--", 0) != 0) {
            positional.push_back(a);
            continue;
        }
        if (a == "--checked") {
            o.checked = true;
            continue;
        }
        // Names are checked before the value is asked for, so an unknown option in last place is
        // reported as unknown. It also leaves --fixed-metrics as the only case for the final else
        // below.
        if (a != "--labels" && a != "--type" && a != "--caption" && a != "--check" && a != "--font" && a != "--script"
            && a != "--press" && a != "--png" && a != "--fixed-metrics") {
            error = "msgbox: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "msgbox: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--labels") {
            o.labels = dzt::fromUtf8(v);
        } else if (a == "--type") {
            if (!parseTypeWord(v, o.type)) {
                error = "msgbox: --type: '" + v + "' is not a type word";
                return false;
            }
        } else if (a == "--caption") {
            o.caption = withLineFeeds(v);
        } else if (a == "--check") {
            o.check = dzt::fromUtf8(v);
        } else if (a == "--font") {
            o.font = dzt::fromUtf8(v);
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--press") {
            if (!parseLong(v, o.press) || o.press < 0) {
                error = "msgbox: --press: '" + v + "' is not a button index";
                return false;
            }
        } else if (a == "--png") {
            o.png = v;
        } else if (!parseFixedMetrics("msgbox", v, o.advance, error)) {
            return false;
        }
    }
    if (positional.size() != 1) {
        error = "msgbox: needs one TEXT";
        return false;
    }
    // Tested after the loop so that --checked may stand before --check.
    if (o.checked && !o.check) {
        error = "msgbox: --checked needs --check";
        return false;
    }
    o.text = withLineFeeds(positional[0]);
    return true;
}

// A quote or backslash in the label gets a backslash in front, so the closing quote of the printed
// label can be told from one inside it.
std::string quoted(const std::u16string& text)
{
    std::string out = "\"";
    for (char c : dzt::toUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string rectText(const RECT& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " "
        + std::to_string(r.bottom);
}

dzt::drive::Action action(dzt::drive::Action::Kind kind)
{
    dzt::drive::Action a;
    a.kind = kind;
    return a;
}

} // namespace

int runMsgBox(const std::vector<std::string>& args)
{
    MsgBoxOptions o;
    if (std::string error; !parseMsgBoxOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    const LPCTSTR labels = o.labels ? o.labels->c_str() : nullptr;
    std::vector<dzt::drive::Action> actions;
    if (!o.script.empty()) {
        if (!readScriptActions(o.script, "msgbox", actions))
            return 2;
    } else {
        const dzt::ui::AdvMsgBoxButtons buttons = dzt::ui::advMsgBoxButtons(labels, o.type);
        // Bits 8 to 11 of the type word hold the index of the default button: 0x124 gives 1, the
        // second button.
        std::size_t index = o.press >= 0 ? static_cast<std::size_t>(o.press) : (o.type & 0x0F00) >> 8;
        // A default index past the last button falls back to the first: type 0x300 with two
        // buttons gives 3, then 0. An index from --press is not corrected but refused.
        if (o.press < 0 && index >= buttons.ids.size())
            index = 0;
        if (index >= buttons.ids.size()) {
            std::fprintf(stderr, "dzthost: msgbox: --press: the box has no button %ld\n", o.press);
            return 2;
        }
        auto wait = action(dzt::drive::Action::Kind::Wait);
        wait.ms = 400;
        actions.push_back(wait);
        // The picture has to be queued between the wait and the click, since the click ends the
        // box.
        if (!o.png.empty()) {
            auto shot = action(dzt::drive::Action::Kind::Shot);
            shot.text = dzt::fromUtf8(o.png);
            actions.push_back(shot);
        }
        auto click = action(dzt::drive::Action::Kind::Click);
        click.id = static_cast<int>(buttons.ids[index]);
        actions.push_back(click);
    }
    if (!startedHost())
        return 1;
    if (o.advance >= 0)
        dzt::gdi::setFixedMetrics(o.advance);
    StillClock clock;
    if (o.font) {
        LOGFONTW* record = getAdvMsgBoxFont();
        // The face name field holds LF_FACESIZE (32) units with the terminator, so a name of 40
        // units is cut to 31.
        const std::size_t n = std::min<std::size_t>(o.font->size(), LF_FACESIZE - 1);
        std::copy_n(o.font->begin(), n, record->lfFaceName);
        record->lfFaceName[n] = 0;
    }
    auto& scripts = dzt::drive::ModalScripts::instance();
    scripts.add(dzt::drive::ModalScripts::kAnyTemplate, std::move(actions), o.script);
    std::optional<dzt::Error> shotError;
    if (!o.script.empty() && !o.png.empty()) {
        // With a script the picture is the box as it stood just before it ended.
        scripts.setBeforeEnd([&](HWND dialog) {
            // The hook also runs for dialogs nested in the box. Without this test their pictures
            // would go to the same file.
            if (!isOutermostRun(dialog))
                return;
            // The error is only kept here and goes into the exit status after the results have
            // been printed.
            if (auto written = dzt::gdi::writeWindowPng(dialog, o.png); written.isError())
                shotError = written.error();
        });
    }
    // The reports live in a shared instance, so the count before the run shows whether this run
    // added one.
    const std::size_t reportsBefore = scripts.reports().size();
    BOOL checked = o.checked;
    const int result = AdvMsgBox(o.text.c_str(), labels, o.type, o.caption ? o.caption->c_str() : nullptr,
        o.check ? o.check->c_str() : nullptr, o.check ? &checked : nullptr);
    // The hook holds references to locals of this function and must be removed before they go out
    // of scope.
    scripts.setBeforeEnd(nullptr);
    std::printf("result %d\n", result);
    if (o.check)
        std::printf("check %d\n", checked ? 1 : 0);
    // The box's run ends last: runs nested in it have reported before.
    if (scripts.reports().size() > reportsBefore) {
        const dzt::drive::RunReport& report = scripts.reports().back();
        std::printf("window %ld %ld\n", static_cast<long>(report.window.right - report.window.left),
            static_cast<long>(report.window.bottom - report.window.top));
        // Lines are gathered first and printed in a fixed order, whatever order the controls were
        // reported in. An empty string means the control was not there.
        std::string text, icon, checkbox;
        std::vector<std::string> buttons;
        for (const auto& c : report.controls) {
            const CString cls(c.windowClass.c_str());
            // The check box is a Button too, so its id 0xFFFF is tested before the general Button
            // case. Otherwise it would be listed among the buttons and shift their numbers.
            if (cls.CompareNoCase(u"Edit") == 0)
                text = "text " + rectText(c.rect);
            else if (cls.CompareNoCase(u"Static") == 0)
                icon = "icon " + rectText(c.rect);
            else if (cls.CompareNoCase(u"Button") == 0 && c.id == 0xFFFF)
                checkbox = "checkbox " + rectText(c.rect);
            else if (cls.CompareNoCase(u"Button") == 0)
                buttons.push_back("button " + std::to_string(buttons.size()) + " " + std::to_string(c.id) + " "
                    + quoted(c.text) + " " + rectText(c.rect));
        }
        for (const std::string& line : { text, icon, checkbox })
            if (!line.empty())
                std::printf("%s\n", line.c_str());
        for (const std::string& line : buttons)
            std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    // A failed script or picture decides the exit status before the box's own result does. Of the
    // results only -1 counts as a failure.
    if (const int status = runStatus(scripts.error(), shotError))
        return status;
    return result == -1 ? 1 : 0;
}

} // namespace dzthost
