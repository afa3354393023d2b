/*
 * Reads, formats and runs line-based scripts that drive the user interface. readActionScript turns
 * text into a tree of Action values, in which a dialog line owns the deeper indented lines below
 * it, and formatActionScript writes such a tree back in the same notation. runAction carries out
 * one action, either directly through input and window calls or by leaving an answer for a dialog,
 * message box or menu to pick up. Running scripts share a stack of frames, so that code inside one
 * action can take the following lines from the innermost frame through runNextScriptAction. The
 * first error of a frame is kept there and ends that script.
 */
#include "platform/testing/ActionScript.h"

#include "platform/testing/ControlActions.h"
#include "platform/testing/MenuScripts.h"
#include "platform/testing/ModalScripts.h"

#include "platform/afx/CWinApp.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/testing/KeyNames.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WindowInspector.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/WindowManager.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

namespace dzt::drive {

namespace {

struct Token {
    std::string text; // UTF-8; a quoted text with its escapes resolved
    // Kept apart from the text because it changes the meaning: choose 5 3 picks by index, choose 5
    // "3" picks by text.
    bool quoted = false;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Builds the error for both reading and running. The message is UTF-8, so script words can be put
// into it unchanged before it is converted.
Error lineError(std::string message, int line, const std::string& name)
{
    return Error(CString(dzt::fromUtf8(message)), name, line);
}

// Splits a line at spaces and tabs into words and quoted texts. A quoted text may be empty and
// still makes a token, while an unquoted token has at least one character. For example, set 5 "a
// b" gives three tokens, the last being a b with quoted set.
ErrorOr<std::vector<Token>> tokenize(std::string_view s, int line, const std::string& name)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        if (isBlank(s[i])) {
            ++i;
            continue;
        }
        Token t;
        if (s[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                const char c = s[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                // A backslash as the last character has nothing to escape. Leaving the loop with
                // closed still false reports it as an unclosed text.
                if (i >= s.size())
                    break;
                const char e = s[i++];
                if (e == '"' || e == '\\')
                    t.text += e;
                else if (e == 'n')
                    t.text += '\n';
                else
                    return lineError(std::string("unknown escape '\\") + e + "' in a text", line, name);
            }
            if (!closed)
                return lineError("a text is not closed by a double quote", line, name);
            // Without this check "a"b would silently become two tokens, although the line has no
            // blank between them.
            if (i < s.size() && !isBlank(s[i]))
                return lineError("a text must be followed by a blank or the end of the line", line, name);
        } else {
            while (i < s.size() && !isBlank(s[i])) {
                if (s[i] == '"')
                    return lineError("a double quote inside a word", line, name);
                t.text += s[i++];
            }
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Parses a whole word as a decimal or 0x hexadecimal number within min and max. Parsing goes
// through long long, so a value too large for T is refused by the range test instead of wrapping
// in the cast: for int, 0xFFFFFFFF is 4294967295 and gives nullopt.
template<class T> std::optional<T> number(std::string_view s, T min, T max)
{
    int base = 10;
    // The length must exceed 2, so a bare 0x keeps base 10, stops at the x and is refused.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // Comparing end with the end of the word refuses trailing characters: 12ms parses as 12 but
    // leaves ms over.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < static_cast<long long>(min)
        || v > static_cast<long long>(max))
        return std::nullopt;
    return static_cast<T>(v);
}

// The counterpart of the escapes tokenize resolves: quotes, backslashes and newlines are escaped,
// so the result stays on one line and reads back as the same text. Working on UTF-8 bytes is fine
// here, since bytes of multi-byte characters are never equal to these ASCII characters.
std::string quote(const std::u16string& text)
{
    std::string out = "\"";
    for (char c : dzt::toUtf8(text)) {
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

} // namespace

// Compares only the fields that count for the kind, and leaves out the line number, so a script
// that was formatted and read again can equal the first one even if its comments and blank lines
// are gone. A new kind or field has to be added here as well, since an unlisted kind falls through
// to false.
bool Action::operator==(const Action& o) const
{
    if (kind != o.kind)
        return false;
    switch (kind) {
    case Kind::Wait:
        return ms == o.ms;
    case Kind::Key:
        return vk == o.vk && keyPhase == o.keyPhase && extended == o.extended;
    case Kind::Type:
    case Kind::Shot:
        return text == o.text;
    case Kind::Mouse:
        return mousePhase == o.mousePhase && pt.x == o.pt.x && pt.y == o.pt.y && right == o.right && shift == o.shift
            && ctrl == o.ctrl;
    case Kind::Focus:
    case Kind::Popup:
        return id == o.id;
    case Kind::Click:
    case Kind::Hover:
        return id == o.id;
    case Kind::Set:
        return id == o.id && text == o.text;
    case Kind::Choose:
        // An index of 0 or more decides the choice alone; the text counts only when the index is
        // negative.
        return id == o.id && index == o.index && (index >= 0 || text == o.text);
    case Kind::Dialog:
        // With anyTemplate set the id has no meaning and is skipped. The blocks are compared
        // action by action, which comes back to this operator for nested dialogs.
        return anyTemplate == o.anyTemplate && className == o.className && (anyTemplate || id == o.id)
            && block == o.block;
    case Kind::MsgBox:
    case Kind::End:
    case Kind::Command:
    case Kind::CmdUi:
        return id == o.id;
    case Kind::Date:
        return id == o.id && text == o.text;
    case Kind::Menu:
        return menuChoice == o.menuChoice && (menuChoice != MenuChoice::Id || id == o.id)
            && (menuChoice != MenuChoice::Text || text == o.text);
    }
    return false;
}

namespace {

// A runtime class's name as a dialog block names it: a letter or '_', then letters, digits and '_'.
bool isClassName(const std::string& s)
{
    // The cast to unsigned char is required: the character functions are undefined for negative
    // values, which bytes above 127 have where char is signed.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}


// Names for the standard message box results (IDOK is 1, IDNO is 7). Reading and formatting share
// the table, so a name added here works both ways.
const std::pair<const char*, int> kAnswers[]
    = { { "ok", 1 }, { "cancel", 2 }, { "abort", 3 }, { "retry", 4 }, { "ignore", 5 }, { "yes", 6 }, { "no", 7 } };

} // namespace

// Reads one line on its own. A blank line or a comment gives an empty optional, which is not an
// error. Indentation is ignored here and a dialog's block stays empty; readActionScript deals with
// both.
ErrorOr<std::optional<Action>> readActionLine(std::string_view line, int lineNumber, const std::string& name)
{
    // Lines are split at the newline alone, so text with CRLF ends still carries the carriage
    // return, which would otherwise stick to the last word.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (!dzt::isValidUtf8(line))
        return lineError("the line is not UTF-8", lineNumber, name);
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first]))
        ++first;
    // A # starts a comment only as the first non-blank character; later in a line it is an
    // ordinary character. Past this point the line holds a non-blank character, so tokenize yields
    // at least one token and tokens[0] exists.
    if (first == line.size() || line[first] == '#')
        return std::optional<Action> {};
    auto tokens = DZT_TRY(tokenize(line, lineNumber, name));
    auto fail = [&](const std::string& message) { return lineError(message, lineNumber, name); };
    // Quotes are accepted only as the first argument of type, shot and menu and the second of set
    // and choose. Everything else is refused here, a quoted verb included, so the branches below
    // need not check for it.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].quoted && (i != 1 || (tokens[0].text != "type" && tokens[0].text != "shot" && tokens[0].text != "menu"))
            && (i != 2 || (tokens[0].text != "set" && tokens[0].text != "choose")))
            return fail("a text in quotes is not allowed here");

    Action a;
    a.line = lineNumber;
    const std::string& verb = tokens[0].text;
    const std::size_t args = tokens.size() - 1;
    if (verb == "wait") {
        a.kind = Action::Kind::Wait;
        if (args != 1)
            return fail("wait takes one number of milliseconds");
        // The upper bound is that of a signed 32-bit value, 2147483647, although the field is
        // unsigned.
        auto ms = number<std::uint32_t>(tokens[1].text, 0, std::numeric_limits<std::int32_t>::max());
        if (!ms)
            return fail("'" + tokens[1].text + "' is not a number of milliseconds");
        a.ms = *ms;
    } else if (verb == "key") {
        a.kind = Action::Kind::Key;
        if (args < 1 || args > 3)
            return fail("key takes a key and then down or up and ext");
        // Names win over numbers, so a word that is both is taken as the key's name. A code that
        // would collide with a name can be written in hexadecimal, as formatAction does.
        if (auto named = keyByName(tokens[1].text))
            a.vk = *named;
        else if (auto code = number<WPARAM>(tokens[1].text, 1, 254))
            a.vk = *code;
        else
            return fail("unknown key '" + tokens[1].text + "'");
        // Phase and ext may come in either order, but each only once: key a ext down is accepted,
        // key a down up is not.
        bool phaseGiven = false;
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            const std::string& w = tokens[i].text;
            if ((w == "down" || w == "up") && !phaseGiven) {
                a.keyPhase = w == "down" ? Action::KeyPhase::Down : Action::KeyPhase::Up;
                phaseGiven = true;
            } else if (w == "ext" && !a.extended) {
                a.extended = true;
            } else {
                return fail("'" + w + "' is not down, up or ext, or comes twice");
            }
        }
    } else if (verb == "type") {
        a.kind = Action::Kind::Type;
        if (args != 1 || !tokens[1].quoted)
            return fail("type takes one text in double quotes");
        a.text = dzt::fromUtf8(tokens[1].text);
    } else if (verb == "mouse") {
        a.kind = Action::Kind::Mouse;
        if (args < 3)
            return fail("mouse takes down, up, move or dbl and a point X Y");
        const std::string& phase = tokens[1].text;
        if (phase == "down")
            a.mousePhase = Action::MousePhase::Down;
        else if (phase == "up")
            a.mousePhase = Action::MousePhase::Up;
        else if (phase == "move")
            a.mousePhase = Action::MousePhase::Move;
        else if (phase == "dbl")
            a.mousePhase = Action::MousePhase::Double;
        else
            return fail("'" + phase + "' is not down, up, move or dbl");
        auto x = number<LONG>(tokens[2].text, -32768, 32767);
        auto y = number<LONG>(tokens[3].text, -32768, 32767);
        // When x was read the fault is in y, so the message quotes token 3; otherwise it quotes
        // token 2, even if both are wrong.
        if (!x || !y)
            return fail("'" + tokens[x ? 3 : 2].text + "' is not a screen coordinate");
        a.pt = POINT { *x, *y };
        for (std::size_t i = 4; i < tokens.size(); ++i) {
            const std::string& w = tokens[i].text;
            // Points at the flag the word stands for. A null pointer means an unknown word, and a
            // flag already true means the word was repeated, so one test covers both.
            bool* flag = w == "right" ? &a.right : w == "shift" ? &a.shift : w == "ctrl" ? &a.ctrl : nullptr;
            if (!flag || *flag)
                return fail("'" + w + "' is not right, shift or ctrl, or comes twice");
            if (flag == &a.right && a.mousePhase == Action::MousePhase::Move)
                return fail("a move has no button");
            *flag = true;
        }
    } else if (verb == "focus" || verb == "popup") {
        a.kind = verb == "focus" ? Action::Kind::Focus : Action::Kind::Popup;
        if (args != 1)
            return fail(verb + " takes one control id");
        // Control ids use the full int range, so negative ids such as -1 are accepted, unlike the
        // 0 to 0xFFFF of command and menu ids.
        auto id = number<int>(tokens[1].text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!id)
            return fail("'" + tokens[1].text + "' is not a control id");
        a.id = *id;
    } else if (verb == "shot") {
        a.kind = Action::Kind::Shot;
        if (args != 1 || tokens[1].text.empty())
            return fail("shot takes one file name");
        a.text = dzt::fromUtf8(tokens[1].text);
    } else if (verb == "click" || verb == "hover" || verb == "set" || verb == "choose") {
        a.kind = verb == "click" ? Action::Kind::Click
            : verb == "hover"    ? Action::Kind::Hover
            : verb == "set"      ? Action::Kind::Set
                                 : Action::Kind::Choose;
        const bool withText = a.kind == Action::Kind::Set || a.kind == Action::Kind::Choose;
        if (args != (withText ? 2u : 1u))
            return fail(verb
                + (withText
                        ? (a.kind == Action::Kind::Set ? " takes a control id and a text in double quotes"
                                                       : " takes a control id and an index or a text in double quotes")
                        : " takes one control id"));
        auto id = number<int>(tokens[1].text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!id)
            return fail("'" + tokens[1].text + "' is not a control id");
        a.id = *id;
        if (a.kind == Action::Kind::Set) {
            if (!tokens[2].quoted)
                return fail("set takes its text in double quotes");
            a.text = dzt::fromUtf8(tokens[2].text);
        } else if (a.kind == Action::Kind::Choose) {
            // The quoting decides: a quoted text is matched as text even if it consists of digits,
            // an unquoted word has to be an index from 0.
            if (tokens[2].quoted) {
                a.text = dzt::fromUtf8(tokens[2].text);
            } else if (auto index = number<int>(tokens[2].text, 0, std::numeric_limits<int>::max())) {
                a.index = *index;
            } else {
                return fail("'" + tokens[2].text + "' is not an item index");
            }
        }
    } else if (verb == "dialog") {
        a.kind = Action::Kind::Dialog;
        if (args != 1)
            return fail("dialog takes one template id or *");
        // The order of these tests matters: * first, then a number, then a class name. A class
        // name cannot start with a digit, so 70000, which is above 0xFFFF, gets the message about
        // template ids alone.
        if (tokens[1].text == "*") {
            a.anyTemplate = true;
        } else if (auto id = number<int>(tokens[1].text, 0, 0xFFFF)) {
            a.id = *id;
        } else if (isClassName(tokens[1].text) && !tokens[1].quoted) {
            a.className = tokens[1].text;
        } else if (!tokens[1].text.empty() && std::isdigit(static_cast<unsigned char>(tokens[1].text[0]))) {
            return fail("'" + tokens[1].text + "' is not a template id");
        } else {
            return fail("'" + tokens[1].text + "' is not a template id or a class name");
        }
    } else if (verb == "msgbox" || verb == "end") {
        a.kind = verb == "msgbox" ? Action::Kind::MsgBox : Action::Kind::End;
        if (args != 1)
            return fail(verb + (verb == "msgbox" ? " takes one answer" : " takes one end code"));
        bool named = false;
        if (a.kind == Action::Kind::MsgBox) {
            for (const auto& [n, v] : kAnswers) {
                if (tokens[1].text == n) {
                    a.id = v;
                    named = true;
                }
            }
        }
        // An answer without a name may be given as any int, so msgbox 6 equals msgbox yes. For end
        // this is the only form.
        if (!named) {
            auto v = number<int>(tokens[1].text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            if (!v)
                return fail("'" + tokens[1].text + "' is not "
                    + (a.kind == Action::Kind::MsgBox ? "an answer" : "an end code"));
            a.id = *v;
        }
    } else if (verb == "command" || verb == "cmdui") {
        a.kind = verb == "command" ? Action::Kind::Command : Action::Kind::CmdUi;
        if (args != 1)
            return fail(verb + " takes one command id");
        auto id = number<int>(tokens[1].text, 0, 0xFFFF);
        if (!id)
            return fail("'" + tokens[1].text + "' is not a command id");
        a.id = *id;
    } else if (verb == "date") {
        a.kind = Action::Kind::Date;
        if (args != 2)
            return fail("date takes a control id and a date YYYY-MM-DD");
        auto id = number<int>(tokens[1].text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!id)
            return fail("'" + tokens[1].text + "' is not a control id");
        a.id = *id;
        const std::string& d = tokens[2].text;
        // Each part is read only if the one before it was, so day has a value only when the
        // length, both dashes, the year and the month were all good. The length is tested first,
        // which keeps the fixed positions within the string.
        const auto year
            = d.size() == 10 && d[4] == '-' && d[7] == '-' ? number<int>(d.substr(0, 4), 0, 9999) : std::nullopt;
        const auto month = year ? number<int>(d.substr(5, 2), 1, 12) : std::nullopt;
        const auto day = month ? number<int>(d.substr(8, 2), 1, 31) : std::nullopt;
        SYSTEMTIME st {};
        if (day) {
            st.wYear = static_cast<WORD>(*year);
            st.wMonth = static_cast<WORD>(*month);
            st.wDay = static_cast<WORD>(*day);
        }
        // The ranges above only bound each part by itself; isValidPickerTime has the last word on
        // the date as a whole. The day must be tested first, because st is still all zero without
        // it.
        if (!day || !dzt::controls::isValidPickerTime(st))
            return fail("'" + d + "' is not a date YYYY-MM-DD from 1601 to 9999");
        // The date is kept as the text that was checked, so formatting writes it back unchanged.
        a.text = dzt::fromUtf8(d);
    } else if (verb == "menu") {
        a.kind = Action::Kind::Menu;
        if (args != 1)
            return fail("menu takes one item id, an item text in double quotes or none");
        // Quoted "none" is an item with that text, while the bare word none chooses no item. A
        // bare number leaves menuChoice at its default.
        if (tokens[1].quoted) {
            a.menuChoice = Action::MenuChoice::Text;
            a.text = dzt::fromUtf8(tokens[1].text);
        } else if (tokens[1].text == "none") {
            a.menuChoice = Action::MenuChoice::None;
        } else if (auto v = number<int>(tokens[1].text, 0, 0xFFFF)) {
            a.id = *v;
        } else {
            return fail("'" + tokens[1].text + "' is not an item id, a text in double quotes or none");
        }
    } else {
        return fail("unknown action '" + verb + "'");
    }
    return std::optional<Action>(std::move(a));
}

// Nests the lines by indentation. For dialog 100 followed by an indented click 1 and an unindented
// wait 5, the click goes into the dialog's block and the wait goes to the top level. The first
// unreadable line ends the reading with its error, and no actions are returned.
ErrorOr<std::vector<Action>> readActionScript(std::string_view text, const std::string& name)
{
    // A UTF-8 byte order mark would otherwise become part of the first verb.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<Action> actions;
    // The open blocks: the indentation of the line that opened each, and where its lines go.
    struct Open {
        std::size_t indent;
        // Points into an action held by the enclosing vector, so it is valid only while that
        // vector does not grow. This holds because lines go only to the innermost block, and the
        // enclosing vector gets its next line after this entry has been popped.
        std::vector<Action>* into;
    };
    std::vector<Open> open { { 0, &actions } };
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Counted before the line is read, so numbers start at 1 and blank and comment lines count
        // too.
        ++line;
        const std::string_view raw = text.substr(0, end);
        auto action = DZT_TRY(readActionLine(raw, line, name));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Skipped before the indentation is looked at, so an unindented comment or blank line does
        // not close a block.
        if (!action)
            continue;
        std::size_t indent = 0;
        // A tab counts as one column, the same as a space.
        while (indent < raw.size() && isBlank(raw[indent]))
            ++indent;
        // A line belongs to a block only if it is indented deeper than the dialog line that opened
        // it; at the same depth or less the block closes. The bottom entry is never popped, so an
        // indented first line still goes to the top level.
        while (open.size() > 1 && indent <= open.back().indent)
            open.pop_back();
        open.back().into->push_back(std::move(*action));
        Action& added = open.back().into->back();
        if (added.kind == Action::Kind::Dialog)
            open.push_back({ indent, &added.block });
    }
    return actions;
}

namespace {

void formatInto(std::string& out, const std::vector<Action>& actions, int depth)
{
    for (const Action& a : actions) {
        // Two blanks for each level are enough for readActionScript to see the block as deeper
        // than its dialog line.
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + formatAction(a) + "\n";
        if (a.kind == Action::Kind::Dialog)
            formatInto(out, a.block, depth + 1);
    }
}

} // namespace

std::string formatActionScript(const std::vector<Action>& actions)
{
    std::string out;
    formatInto(out, actions, 0);
    return out;
}

// Writes one action as the line readActionLine accepts for it. The block of a dialog is left out
// here; formatInto adds it.
std::string formatAction(const Action& a)
{
    switch (a.kind) {
    case Action::Kind::Wait:
        return "wait " + std::to_string(a.ms);
    case Action::Kind::Key: {
        // A key without a name is written in hexadecimal: a decimal 2 would read as the digit key.
        std::string name = keyName(a.vk);
        if (name.empty()) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(a.vk));
            name = hex;
        }
        std::string line = "key " + name;
        if (a.keyPhase != Action::KeyPhase::Press)
            line += a.keyPhase == Action::KeyPhase::Down ? " down" : " up";
        if (a.extended)
            line += " ext";
        return line;
    }
    case Action::Kind::Type:
        return "type " + quote(a.text);
    case Action::Kind::Mouse: {
        // Indexed by the value of the phase, so the order of these words has to follow the order
        // of MousePhase.
        static const char* const kPhases[] = { "down", "up", "move", "dbl" };
        std::string line = std::string("mouse ") + kPhases[static_cast<int>(a.mousePhase)] + " "
            + std::to_string(a.pt.x) + " " + std::to_string(a.pt.y);
        if (a.right)
            line += " right";
        if (a.shift)
            line += " shift";
        if (a.ctrl)
            line += " ctrl";
        return line;
    }
    case Action::Kind::Focus:
        return "focus " + std::to_string(a.id);
    case Action::Kind::Popup:
        return "popup " + std::to_string(a.id);
    case Action::Kind::Shot:
        // Quoted even if the name was read as a bare word, since it may contain blanks.
        return "shot " + quote(a.text);
    case Action::Kind::Click:
        return "click " + std::to_string(a.id);
    case Action::Kind::Hover:
        return "hover " + std::to_string(a.id);
    case Action::Kind::Set:
        return "set " + std::to_string(a.id) + " " + quote(a.text);
    case Action::Kind::Choose:
        return "choose " + std::to_string(a.id) + " " + (a.index >= 0 ? std::to_string(a.index) : quote(a.text));
    case Action::Kind::Dialog:
        return "dialog "
            + (a.anyTemplate ? std::string("*") : !a.className.empty() ? a.className : std::to_string(a.id));
    case Action::Kind::MsgBox:
        // A value with a name is written by name, so msgbox 6 comes back as msgbox yes; the two
        // compare equal because only the id is kept.
        for (const auto& [n, v] : kAnswers)
            if (v == a.id)
                return std::string("msgbox ") + n;
        return "msgbox " + std::to_string(a.id);
    case Action::Kind::End:
        return "end " + std::to_string(a.id);
    case Action::Kind::Command:
        return "command " + std::to_string(a.id);
    case Action::Kind::CmdUi:
        return "cmdui " + std::to_string(a.id);
    case Action::Kind::Date:
        return "date " + std::to_string(a.id) + " " + dzt::toUtf8(a.text);
    case Action::Kind::Menu:
        if (a.menuChoice == Action::MenuChoice::None)
            return "menu none";
        return "menu " + (a.menuChoice == Action::MenuChoice::Text ? quote(a.text) : std::to_string(a.id));
    }
    return {};
}

namespace {

// What a command's update handlers set.
class RecordingCmdUI : public CCmdUI {
public:
    // The base class is called as well because in MFC its Enable records that a handler has set
    // the state, which DoUpdate looks at when it decides whether to disable a command without a
    // handler.
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn != FALSE;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetRadio(BOOL bOn) override { checked = bOn ? 1 : 0; }
    void SetText(LPCTSTR lpszText) override { text = lpszText ? lpszText : u""; }
    bool enabled = true;
    // Empty until a handler sets it, which keeps "never set" apart from "set to 0"; SetRadio is
    // recorded in the same field as 1 or 0. The text below works the same way.
    std::optional<int> checked;
    std::optional<std::u16string> text;
};

// The active window's object, else the application: where a command's route starts.
CCmdTarget* commandTarget(HWND active)
{
    // Finds only windows that already have a permanent CWnd object; for others, and when no window
    // is active, the application is asked. The result can be null when there is no application
    // object either.
    if (CWnd* wnd = CWnd::FromHandlePermanent(active))
        return wnd;
    return AfxGetApp();
}

} // namespace

namespace {

// Holds the one installed command in a function's static variable, created on first use and null
// until setPopupCommand is called.
PopupCommand& popupCommand()
{
    static PopupCommand command = nullptr;
    return command;
}

} // namespace

// Replaces the command that popup lines run. Passing null removes it, after which popup lines
// fail.
void setPopupCommand(PopupCommand command)
{
    popupCommand() = command;
}

// Carries out one action and reports a failure with the line the action was read from. Actions
// that inject input, post messages or move the focus also pump, directly or in the helper they
// call where that does so, and may run further script lines before they return.
ErrorOr<void> runAction(const Action& a, const std::string& name)
{
    switch (a.kind) {
    case Action::Kind::Wait:
        if (!advanceTime(a.ms))
            return lineError("the clock in force cannot be moved on", a.line, name);
        return {};
    case Action::Kind::Key: {
        const Extended ext = a.extended ? Extended::Yes : Extended::No;
        if (a.keyPhase == Action::KeyPhase::Down)
            keyDown(a.vk, ext);
        else if (a.keyPhase == Action::KeyPhase::Up)
            keyUp(a.vk, ext);
        else
            pressKey(a.vk, {}, ext);
        return {};
    }
    case Action::Kind::Type:
        typeText(a.text);
        return {};
    case Action::Kind::Mouse: {
        const MouseButton button = a.right ? MouseButton::Right : MouseButton::Left;
        Modifiers m;
        m.shift = a.shift;
        // The script's ctrl word maps to the control modifier. For a move these are held by hand
        // below, as injectMouseMove takes only the point.
        m.control = a.ctrl;
        switch (a.mousePhase) {
        case Action::MousePhase::Down:
            mouseDown(a.pt, button, m);
            break;
        case Action::MousePhase::Up:
            mouseUp(a.pt, button, m);
            break;
        case Action::MousePhase::Double:
            doubleClick(a.pt, button, m);
            break;
        case Action::MousePhase::Move: {
            // The modifiers are held around the move, so its MK_ flags carry them.
            if (m.shift)
                dzt::win::injectKey(VK_SHIFT, true);
            if (m.control)
                dzt::win::injectKey(VK_CONTROL, true);
            dzt::win::injectMouseMove(a.pt);
            if (m.control)
                dzt::win::injectKey(VK_CONTROL, false);
            if (m.shift)
                dzt::win::injectKey(VK_SHIFT, false);
            pump();
            break;
        }
        }
        return {};
    }
    case Action::Kind::Popup:
    case Action::Kind::Focus: {
        // Both kinds look for the control below the active window and give it the focus; popup
        // then runs the installed command with that control focused.
        HWND active = GetActiveWindow();
        if (!active)
            return lineError("there is no active window", a.line, name);
        HWND target = findDescendant(active, a.id);
        if (!target)
            return lineError("the active window has no child with the id " + std::to_string(a.id), a.line, name);
        SetFocus(target);
        // Messages caused by the focus change are handled before the popup command runs.
        pump();
        if (a.kind == Action::Kind::Popup) {
            if (!popupCommand())
                return lineError("no popup is installed", a.line, name);
            popupCommand()(nullptr);
            pump();
        }
        return {};
    }
    case Action::Kind::Shot: {
        HWND active = GetActiveWindow();
        if (!active)
            return lineError("there is no active window", a.line, name);
        // GetAncestor with GA_ROOT climbs to the top-level window, so the picture does not depend
        // on which child is active.
        auto written = writeWindowPngWithPopups(GetAncestor(active, GA_ROOT), dzt::toUtf8(a.text));
        if (written.isError())
            return lineError(written.error().toString().toUtf8(), a.line, name);
        return {};
    }
    case Action::Kind::Click:
    case Action::Kind::Set:
    case Action::Kind::Choose:
    case Action::Kind::Hover:
    case Action::Kind::Date:
        return runControlAction(a, name);
    case Action::Kind::Dialog:
        // Only hands the block over to ModalScripts, under the class name if there is one, else
        // under the template id or the wildcard. No dialog is opened here and none of the block's
        // lines run yet.
        if (!a.className.empty())
            ModalScripts::instance().addForClass(a.className, a.block, name);
        else
            ModalScripts::instance().add(a.anyTemplate ? ModalScripts::kAnyTemplate : a.id, a.block, name);
        return {};
    case Action::Kind::MsgBox:
        dzt::win::MessageBoxScript::instance().pushAnswer(a.id);
        return {};
    case Action::Kind::Command: {
        HWND active = GetActiveWindow();
        if (!active)
            return lineError("there is no active window", a.line, name);
        // Posted rather than sent, so the command is handled inside the pump below. The zero high
        // word is what Windows uses for a command that comes from a menu.
        PostMessage(active, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(a.id), 0), 0);
        pump();
        return {};
    }
    case Action::Kind::CmdUi: {
        CCmdTarget* target = commandTarget(GetActiveWindow());
        if (!target)
            return lineError("there is no active window object or application to ask", a.line, name);
        RecordingCmdUI state;
        state.m_nID = static_cast<UINT>(a.id);
        // TRUE asks for a command without a handler to be disabled, so such a command is reported
        // as disabled.
        state.DoUpdate(target, TRUE);
        std::string line = "cmdui " + std::to_string(a.id) + (state.enabled ? " enabled" : " disabled");
        if (state.checked)
            line += " checked " + std::to_string(*state.checked);
        if (state.text)
            line += " " + quote(*state.text);
        std::printf("%s\n", line.c_str());
        // Flushed at once so the line does not wait in a buffer when the output goes to a pipe or
        // file. A checked command 100 prints as cmdui 100 enabled checked 1.
        std::fflush(stdout);
        return {};
    }
    case Action::Kind::End: {
        const auto& runs = dzt::controls::modalRuns();
        if (runs.empty())
            return lineError("no modal dialog runs", a.line, name);
        // The last entry of the list of running modal dialogs is ended with the code; the ones
        // before it keep running.
        EndDialog(runs.back(), a.id);
        return {};
    }
    case Action::Kind::Menu: {
        dzt::win::MenuChoice choice;
        choice.kind = a.menuChoice == Action::MenuChoice::Id ? dzt::win::MenuChoice::Kind::Id
            : a.menuChoice == Action::MenuChoice::Text       ? dzt::win::MenuChoice::Kind::Text
                                                             : dzt::win::MenuChoice::Kind::None;
        // Id and text are both passed along, whatever the kind; the kind says which one counts.
        choice.id = static_cast<UINT>(a.id);
        choice.text = a.text;
        dzt::win::PopupTracker::instance().pushChoice(std::move(choice));
        return {};
    }
    }
    return {};
}

namespace {

// The scripts being run, innermost last: a tracked popup takes its next lines from the innermost.
struct RunningScript {
    // Not owned: the caller's vector must outlive the frame and stay unchanged while the frame is
    // on the stack.
    const std::vector<Action>* actions;
    // Index of the next action to run, not of the one running now.
    std::size_t next = 0;
    std::string name;
    // The first failure in this frame. Once it is set, no further action of the frame is run.
    std::optional<Error> error;
};

std::vector<RunningScript>& runningScripts()
{
    static std::vector<RunningScript> s;
    return s;
}

ErrorOr<void> runFramed(const std::vector<Action>& actions, const std::string& name)
{
    runningScripts().push_back({ &actions, 0, name, std::nullopt });
    // The frame is remembered by index, because a nested script pushes onto the vector and may
    // move its elements. References into it are fetched anew after each action.
    const std::size_t frame = runningScripts().size() - 1;
    std::optional<Error> failed;
    for (;;) {
        RunningScript& s = runningScripts()[frame];
        if (s.error || s.next >= s.actions->size()) {
            failed = s.error;
            break;
        }
        // Advanced before the action runs; otherwise a nested runNextScriptAction would start the
        // same line again. The action itself lives in the caller's vector, so this reference
        // survives a move of the frames.
        const Action& a = (*s.actions)[s.next++];
        auto done = runAction(a, name);
        // A nested line may already have stored its error in this frame. That one came first and
        // is kept, even if the outer action fails too.
        if (done.isError() && !runningScripts()[frame].error)
            runningScripts()[frame].error = done.error();
    }
    runningScripts().pop_back();
    if (failed)
        return *failed;
    return {};
}

} // namespace

// Pushes a frame without running anything; its lines run when runNextScriptAction is called. The
// actions are not copied and must outlive the scope.
ScriptScope::ScriptScope(const std::vector<Action>& actions, std::string name)
{
    runningScripts().push_back({ &actions, 0, std::move(name), std::nullopt });
}

// Removes the top frame, so scopes have to end in the reverse order of their creation.
ScriptScope::~ScriptScope()
{
    runningScripts().pop_back();
}

// Reads the top frame, which is this scope's own only while no other script is running above it.
std::optional<Error> ScriptScope::error() const
{
    return runningScripts().back().error;
}

// Runs one line of the innermost script. True means that a line ran and the frame has no error, so
// the caller may ask for another; false means that no script is running, its lines are used up, or
// it has failed. The error itself stays in the frame for runFramed or ScriptScope::error to
// report.
bool runNextScriptAction()
{
    if (runningScripts().empty())
        return false;
    const std::size_t frame = runningScripts().size() - 1;
    RunningScript& s = runningScripts()[frame];
    if (s.error || s.next >= s.actions->size())
        return false;
    const Action& a = (*s.actions)[s.next++];
    // The action may run scripts of its own, which move the frames: the name is copied.
    const std::string name = s.name;
    auto done = runAction(a, name);
    // s may no longer be valid after runAction, so the frame is reached by its index again. Nested
    // frames have been popped by now, which makes the index point to the same script.
    if (done.isError() && !runningScripts()[frame].error)
        runningScripts()[frame].error = done.error();
    return !runningScripts()[frame].error;
}

ErrorOr<void> runActionScript(std::string_view text, const std::string& name)
{
    // The lines before one that cannot be read still run, as far as they go.
    auto read = readActionScript(text, name);
    std::optional<Error> readError;
    if (read.isError()) {
        readError = read.error();
        std::string_view prefix = text;
        std::size_t at = 0;
        for (int line = 1; line < readError->line() && at != std::string_view::npos; ++line) {
            at = prefix.find('\n', at);
            if (at != std::string_view::npos)
                ++at;
        }
        // Reading the part again rebuilds the nesting too, so a dialog block cut in the middle
        // keeps the lines before the unreadable one.
        read = readActionScript(prefix.substr(0, at == std::string_view::npos ? prefix.size() : at), name);
        if (read.isError())
            return readError.value();
    }
    // A failure while running comes back first, as it lies on an earlier line than the one that
    // could not be read. The read error is returned only if all lines before it succeeded.
    DZT_TRY(runFramed(read.value(), name));
    if (readError)
        return readError.value();
    return {};
}

// For actions that have already been read; name serves only to label errors. It can be called from
// within a running action, as it gets its own frame on the stack.
ErrorOr<void> runActions(const std::vector<Action>& actions, const std::string& name)
{
    return runFramed(actions, name);
}

} // namespace dzt::drive
