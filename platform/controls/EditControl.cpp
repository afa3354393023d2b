/*
 * Runs an edit box from window messages: editProc hands keys, mouse points, clipboard commands and
 * EM_ queries to helpers that share one EditState per window, while the text stays in the window
 * manager's record. Positions are offsets in UTF-16 units, and linesOf works out the line layout
 * afresh when it is needed. Apart from WM_SETTEXT, text edits meet in replaceSelection, which
 * applies the limit, moves the caret, scrolls and then tells the parent. A notification can run
 * parent code that destroys the window, so it comes last or is followed by an IsWindow test.
 */
#include "platform/controls/EditControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/ShellCalls.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dzt::controls {

namespace {

// The selection runs between anchor, the end that stays, and caret, the end that moves; either may
// be the larger, and equal values mean no selection. Both can fall outside the text after it
// changes elsewhere, so clampSelection comes before they are used to cut it.
struct EditState : ControlState {
    int anchor = 0;
    int caret = 0;
    int limit = kEditDefaultLimit;
    // Set by replaceSelection; WM_SETTEXT clears it, and EM_SETMODIFY puts it either way.
    bool modified = false;
    bool focus = false;
    // True while a drag that began in this edit is under way; WM_MOUSEMOVE extends the selection
    // only then.
    bool mouseDown = false;
    int firstLine = 0; // the first line shown
    int scrollX = 0; // pixels scrolled to the left
};

EditState& state(HWND h)
{
    return stateOf<EditState>(h);
}

// Gives the window's own string, so an edit through this reference changes the window text in
// place. An unknown handle gets one empty string shared by such calls, which lets readers go on
// without a null test.
std::u16string& textRef(HWND h)
{
    static std::u16string none;
    auto* w = dzt::win::WindowManager::instance().find(h);
    return w ? w->text : none;
}

bool multiLine(HWND h)
{
    return hasStyle(h, ES_MULTILINE);
}

int lo(const EditState& s)
{
    return std::min(s.anchor, s.caret);
}

int hi(const EditState& s)
{
    return std::max(s.anchor, s.caret);
}

// Where each line starts, and the length of each (without its line end).
struct Lines {
    std::vector<int> start;
    std::vector<int> length;
};

// Splits at CR LF or LF; a CR with no LF after it is ordinary text. "ab\r\ncd" gives starts 0 and
// 4 with lengths 2 and 2, and "ab\n" gives starts 0 and 3 with lengths 2 and 0. A single-line edit
// is one line whatever it holds.
Lines linesOf(const std::u16string& text, bool multi)
{
    Lines l;
    int begin = 0;
    const int n = static_cast<int>(text.size());
    if (multi) {
        for (int i = 0; i < n; ++i) {
            if (text[i] == u'\n' || (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')) {
                l.start.push_back(begin);
                l.length.push_back(i - begin);
                // Steps over the LF of the pair, so that it is not taken as a second, empty line.
                if (text[i] == u'\r')
                    ++i;
                begin = i + 1;
            }
        }
    }
    l.start.push_back(begin);
    l.length.push_back(n - begin);
    return l;
}

int lineOfChar(const Lines& l, int index)
{
    int line = 0;
    for (std::size_t i = 0; i < l.start.size(); ++i)
        if (l.start[i] <= index)
            line = static_cast<int>(i);
    return line;
}

void clampSelection(HWND h, EditState& s)
{
    const int n = static_cast<int>(textRef(h).size());
    s.anchor = std::clamp(s.anchor, 0, n);
    s.caret = std::clamp(s.caret, 0, n);
}

// Text as shown: a password edit shows '*' for each character.
std::u16string shown(HWND h, std::u16string_view part)
{
    if (hasStyle(h, ES_PASSWORD))
        return std::u16string(part.size(), u'*');
    return std::u16string(part);
}

// Holds a device context with the edit's font selected for as long as it lives, so widths measured
// for scrolling and hit tests agree with what paintEdit draws. The old font goes back before the
// context is released.
struct Measure {
    HDC dc;
    HGDIOBJ old;
    int lineHeight;
    explicit Measure(HWND h)
    {
        dc = GetDC(h);
        old = SelectObject(dc, fontOf(h));
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        // At least 1, because callers divide by it.
        lineHeight = std::max<int>(1, tm.tmHeight);
    }
    ~Measure()
    {
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    int width(const std::u16string& s) const
    {
        SIZE size {};
        GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    }
};

// The x of a line's first character in the client area, by the alignment.
int lineLeft(HWND h, int lineWidth, const EditState& s)
{
    RECT client;
    GetClientRect(h, &client);
    const int room = client.right - client.left - 2 * kEditMargin;
    // With both bits set neither comparison below matches, and the line is drawn from the left.
    const DWORD align = styleOf(h) & (ES_CENTER | ES_RIGHT);
    int x = kEditMargin;
    if (align == ES_CENTER)
        x += std::max(0, (room - lineWidth) / 2);
    else if (align == ES_RIGHT)
        x += std::max(0, room - lineWidth);
    return x - s.scrollX;
}

// The character boundary nearest to a client point.
int charFromPoint(HWND h, POINT p)
{
    const EditState& s = state(h);
    const std::u16string& text = textRef(h);
    const Lines l = linesOf(text, multiLine(h));
    Measure m(h);
    // A point above the client area means the line before the first one shown, so a drag up there
    // scrolls back a line through moveCaret. Plain division would not do: it rounds towards zero,
    // and -5 / 16 would still be the first line.
    int line = s.firstLine + (p.y >= 0 ? p.y / m.lineHeight : -1);
    line = std::clamp(line, 0, static_cast<int>(l.start.size()) - 1);
    // Measures the text as shown, since the asterisks of a password differ in width from the
    // characters they hide.
    const std::u16string whole = shown(h, std::u16string_view(text).substr(l.start[line], l.length[line]));
    const int left = lineLeft(h, m.width(whole), s);
    // Boundary 0 is the line's left edge, and boundary i lies after i characters. The strict
    // comparison below keeps the earlier boundary on a tie, and a point beyond either end lands on
    // that end.
    int best = 0, bestDistance = std::abs(p.x - left);
    for (int i = 1; i <= l.length[line]; ++i) {
        const int distance = std::abs(p.x - (left + m.width(whole.substr(0, i))));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return l.start[line] + best;
}

// Scrolls so that the caret shows (EM_SCROLLCARET, and after each change).
void scrollToCaret(HWND h)
{
    EditState& s = state(h);
    const std::u16string& text = textRef(h);
    const Lines l = linesOf(text, multiLine(h));
    RECT client;
    GetClientRect(h, &client);
    Measure m(h);
    const int line = lineOfChar(l, s.caret);
    // Whole lines that fit; a part line at the bottom does not count, so the caret's line is never
    // left half hidden there unless the area is lower than one line.
    const int visibleLines = std::max(1, (client.bottom - client.top) / m.lineHeight);
    const int oldFirst = s.firstLine, oldX = s.scrollX;
    if (multiLine(h)) {
        if (line < s.firstLine)
            s.firstLine = line;
        else if (line >= s.firstLine + visibleLines)
            s.firstLine = line - visibleLines + 1;
    }
    const std::u16string before = shown(h, std::u16string_view(text).substr(l.start[line], s.caret - l.start[line]));
    const int room = client.right - client.left - 2 * kEditMargin;
    // The caret's distance from the line's start before scrolling. With room 100 and scrollX 0, a
    // caret at 150 sets scrollX to 50 and stands at the right edge; going back to 20 sets it to
    // 20.
    const int x = m.width(before);
    if (x < s.scrollX)
        s.scrollX = x;
    else if (x > s.scrollX + room)
        s.scrollX = x - room;
    if (oldFirst != s.firstLine || oldX != s.scrollX)
        InvalidateRect(h, nullptr, TRUE);
}

// Repaints and sends EN_UPDATE, then EN_CHANGE. The parent may destroy the window while it handles
// the first, hence the test before the second. Callers should hold no reference into the state or
// the text across this call.
void changed(HWND h)
{
    InvalidateRect(h, nullptr, TRUE);
    notifyParent(h, EN_UPDATE);
    if (IsWindow(h))
        notifyParent(h, EN_CHANGE);
}

// Replaces the selection; the limit cuts what is inserted (EN_MAXTEXT when it does).
void replaceSelection(HWND h, std::u16string insert)
{
    EditState& s = state(h);
    clampSelection(h, s);
    if (!multiLine(h)) {
        // A single line takes the text up to its first line end.
        const auto end = insert.find_first_of(u"\r\n");
        if (end != std::u16string::npos)
            insert.resize(end);
    }
    std::u16string& text = textRef(h);
    const int a = lo(s), b = hi(s);
    // The selected characters are about to go, so they count as free room: limit 10, text 8 and a
    // selection of 3 leave 5. The sum is signed because a text may already be over a limit that
    // was lowered later, and then the room is negative.
    const long long room = static_cast<long long>(s.limit) - (static_cast<long long>(text.size()) - (b - a));
    bool cut = false;
    if (static_cast<long long>(insert.size()) > room) {
        insert.resize(static_cast<std::size_t>(std::max(0LL, room)));
        cut = true;
    }
    // Nothing fits and nothing is selected, so the text stays as it is: modified is not set and no
    // change is reported. With a selection the code goes on, because the selection still has to be
    // removed.
    if (cut && insert.empty() && a == b) {
        notifyParent(h, EN_MAXTEXT);
        return;
    }
    text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), insert);
    // Collapses the selection behind the inserted text. This must precede scrollToCaret, which
    // measures the text up to the caret.
    s.anchor = s.caret = a + static_cast<int>(insert.size());
    s.modified = true;
    scrollToCaret(h);
    changed(h);
    // The state is not touched after changed, only the local flag, since the window may be gone by
    // now.
    if (cut && IsWindow(h))
        notifyParent(h, EN_MAXTEXT);
}

bool readOnly(HWND h)
{
    return hasStyle(h, ES_READONLY);
}

// Puts the selection on the clipboard with a closing zero. An empty selection leaves the clipboard
// alone, and so does a password edit, whose text must not be readable that way.
void copySelection(HWND h)
{
    const EditState& s = state(h);
    if (lo(s) == hi(s) || hasStyle(h, ES_PASSWORD))
        return;
    const std::u16string part
        = textRef(h).substr(static_cast<std::size_t>(lo(s)), static_cast<std::size_t>(hi(s) - lo(s)));
    // The memory first: a copy that cannot get it leaves the clipboard as it was.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (part.size() + 1) * sizeof(char16_t));
    if (!mem)
        return;
    auto* p = static_cast<char16_t*>(GlobalLock(mem));
    std::copy(part.begin(), part.end(), p);
    p[part.size()] = 0;
    GlobalUnlock(mem);
    if (!OpenClipboard(h)) {
        GlobalFree(mem);
        return;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
    // failure.
    if (!SetClipboardData(CF_UNICODETEXT, mem))
        GlobalFree(mem);
    CloseClipboard();
}

void paste(HWND h)
{
    if (readOnly(h) || !OpenClipboard(h))
        return;
    std::u16string text;
    if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const char16_t*>(GlobalLock(mem))) {
            const std::size_t units = GlobalSize(mem) / sizeof(char16_t);
            std::size_t n = 0;
            // Stops at the zero or at the end of the block, whichever comes first, because the
            // block comes from another program and may lack the zero.
            while (n < units && p[n])
                ++n;
            text.assign(p, n);
            GlobalUnlock(mem);
        }
    }
    // Closed before the text goes in, since replaceSelection notifies the parent, which may want
    // the clipboard itself. The text was copied out above, so the block is no longer needed.
    CloseClipboard();
    if (!text.empty())
        replaceSelection(h, std::move(text));
}

void clearSelection(HWND h)
{
    const EditState& s = state(h);
    if (!readOnly(h) && lo(s) != hi(s))
        replaceSelection(h, u"");
}

// One step left or right; a CR LF pair counts as one.
int stepLeft(const std::u16string& text, int i)
{
    if (i >= 2 && text[i - 1] == u'\n' && text[i - 2] == u'\r')
        return i - 2;
    return std::max(0, i - 1);
}

int stepRight(const std::u16string& text, int i)
{
    const int n = static_cast<int>(text.size());
    if (i + 1 < n && text[i] == u'\r' && text[i + 1] == u'\n')
        return i + 2;
    return std::min(n, i + 1);
}

// With extend the anchor stays and the selection grows or shrinks; without it both ends meet at
// the new place. The clamp goes before the scroll, which uses the caret to cut the text.
void moveCaret(HWND h, int to, bool extend)
{
    EditState& s = state(h);
    s.caret = to;
    if (!extend)
        s.anchor = to;
    clampSelection(h, s);
    scrollToCaret(h);
    // Needed even when scrollToCaret has invalidated nothing, because caret and highlight are
    // drawn by paintEdit and have moved.
    InvalidateRect(h, nullptr, TRUE);
}

void keyDown(HWND h, WPARAM vk)
{
    EditState& s = state(h);
    const std::u16string& text = textRef(h);
    // GetKeyState sets the high bit for a key that is down, which makes the value negative.
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    const bool control = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
    const Lines l = linesOf(text, multiLine(h));
    const int line = lineOfChar(l, s.caret);
    switch (vk) {
    case VK_LEFT:
        // Without Shift a selection collapses to its near end and no step is taken: with 1 to 4
        // selected, Left goes to 1 and Right to 4.
        if (!shift && s.anchor != s.caret)
            moveCaret(h, lo(s), false);
        else
            moveCaret(h, stepLeft(text, s.caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && s.anchor != s.caret)
            moveCaret(h, hi(s), false);
        else
            moveCaret(h, stepRight(text, s.caret), shift);
        break;
    case VK_HOME:
        moveCaret(h, control ? 0 : l.start[line], shift);
        break;
    case VK_END:
        moveCaret(h, control ? static_cast<int>(text.size()) : l.start[line] + l.length[line], shift);
        break;
    case VK_UP:
    case VK_DOWN: {
        // A single line has nothing above or below, so Up and Down act as one step left and right.
        if (!multiLine(h)) {
            moveCaret(h, vk == VK_UP ? stepLeft(text, s.caret) : stepRight(text, s.caret), shift);
            break;
        }
        const int target = vk == VK_UP ? line - 1 : line + 1;
        if (target < 0 || target >= static_cast<int>(l.start.size()))
            break;
        // Keeps the column, cut to the target's length: a caret at 7 on a line starting at 4 has
        // column 3, and on a target of length 2 it lands on 2.
        const int column = std::min(s.caret - l.start[line], l.length[target]);
        moveCaret(h, l.start[target] + column, shift);
        break;
    }
    case VK_DELETE:
        if (readOnly(h))
            break;
        if (shift) {
            copySelection(h);
            clearSelection(h);
        } else if (s.anchor == s.caret) {
            // Selects the next character, or the whole line end, and deletes it as a selection. At
            // the end of the text there is no step, so no change is reported.
            const int next = stepRight(text, s.caret);
            if (next != s.caret) {
                s.anchor = next;
                replaceSelection(h, u"");
            }
        } else {
            replaceSelection(h, u"");
        }
        break;
    default:
        break;
    }
}

// Handles the control codes that arrive as characters first, then typed text. Select all and copy
// work on a read-only edit; the cases that change text test for it.
void character(HWND h, char16_t ch)
{
    EditState& s = state(h);
    switch (ch) {
    case 0x01: // Ctrl+A
        s.anchor = 0;
        s.caret = static_cast<int>(textRef(h).size());
        InvalidateRect(h, nullptr, TRUE);
        return;
    case 0x03: // Ctrl+C
        copySelection(h);
        return;
    case 0x16: // Ctrl+V
        paste(h);
        return;
    case 0x18: // Ctrl+X
        if (!readOnly(h)) {
            copySelection(h);
            clearSelection(h);
        }
        return;
    case 0x08: // Backspace
        if (readOnly(h))
            return;
        if (s.anchor == s.caret) {
            const int previous = stepLeft(textRef(h), s.caret);
            if (previous == s.caret)
                return;
            s.anchor = previous;
        }
        replaceSelection(h, u"");
        return;
    case u'\r':
        // Enter arrives as a lone CR, which linesOf would not take as a line end, so the pair is
        // inserted.
        if (multiLine(h) && !readOnly(h))
            replaceSelection(h, u"\r\n");
        return;
    case u'\t':
        if (multiLine(h) && !readOnly(h))
            replaceSelection(h, u"\t");
        return;
    default:
        break;
    }
    // Drops the control codes not handled above, a lone LF among them.
    if (ch < 0x20 || readOnly(h))
        return;
    if (hasStyle(h, ES_NUMBER) && (ch < u'0' || ch > u'9')) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    // The case styles change the letters A to Z only; other characters go in as typed.
    char16_t c = ch;
    if (hasStyle(h, ES_UPPERCASE) && c >= u'a' && c <= u'z')
        c = static_cast<char16_t>(c - u'a' + u'A');
    else if (hasStyle(h, ES_LOWERCASE) && c >= u'A' && c <= u'Z')
        c = static_cast<char16_t>(c - u'A' + u'a');
    replaceSelection(h, std::u16string(1, c));
}

// Draws the background, then the lines from firstLine down, with highlight and caret on top. It
// fills the whole client area, which is why WM_ERASEBKGND has nothing to do.
void paintEdit(HWND h, HDC dc)
{
    const EditState& s = state(h);
    const bool enabled = isEnabled(h);
    // A read-only or disabled edit asks for the colours of a static.
    HBRUSH brush = askColors(h, dc, (readOnly(h) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, brush);
    HGDIOBJ oldFont = SelectObject(dc, fontOf(h));
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Read after the grey of a disabled edit is set, so that the colour put back after a
    // highlighted part is the right one for the following lines.
    const COLORREF textColor = GetTextColor(dc);
    SetBkMode(dc, TRANSPARENT);
    const std::u16string& text = textRef(h);
    const Lines l = linesOf(text, multiLine(h));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int lineHeight = std::max<int>(1, tm.tmHeight);
    // The highlight goes with the focus unless the style keeps it; the selection itself remains in
    // the state.
    const bool showSelection = s.focus || hasStyle(h, ES_NOHIDESEL);
    const int a = lo(s), b = hi(s);
    auto width = [&](const std::u16string& part) {
        SIZE size {};
        GetTextExtentPoint32(dc, part.c_str(), static_cast<int>(part.size()), &size);
        return static_cast<int>(size.cx);
    };
    for (int line = s.firstLine; line < static_cast<int>(l.start.size()); ++line) {
        const int y = (line - s.firstLine) * lineHeight;
        if (y >= client.bottom)
            break;
        const int start = l.start[line], length = l.length[line];
        const std::u16string whole = shown(h, std::u16string_view(text).substr(start, length));
        const int x = lineLeft(h, width(whole), s);
        TextOut(dc, x, y, whole.c_str(), static_cast<int>(whole.size()));
        // Draws the selected part again over the plain line. For a line starting at 4 with length
        // 5 and a selection of 2 to 7, from is 0 and to is 3. A line where only the line end is
        // selected gets no mark.
        if (showSelection && a != b && a < start + length && b > start) {
            const int from = std::max(a, start) - start, to = std::min(b, start + length) - start;
            RECT mark { x + width(whole.substr(0, from)), y, x + width(whole.substr(0, to)), y + lineHeight };
            FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            const std::u16string part = whole.substr(from, to - from);
            TextOut(dc, mark.left, y, part.c_str(), static_cast<int>(part.size()));
            SetTextColor(dc, textColor);
        }
        // Both ends of the line count, so the caret shows after the last character and on an empty
        // line. The next line starts behind the line end, so no position matches two lines.
        if (s.focus && a == b && s.caret >= start && s.caret <= start + length) {
            const int cx = x + width(whole.substr(0, s.caret - start));
            RECT caret { cx, y, cx + 1, y + lineHeight };
            FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    }
    SelectObject(dc, oldFont);
}

LRESULT lineIndex(HWND h, WPARAM wParam)
{
    const Lines l = linesOf(textRef(h), multiLine(h));
    int line = static_cast<int>(wParam);
    if (line == -1)
        line = lineOfChar(l, state(h).caret);
    if (line < 0 || line >= static_cast<int>(l.start.size()))
        return -1;
    return l.start[line];
}

LRESULT lineLength(HWND h, WPARAM wParam)
{
    const Lines l = linesOf(textRef(h), multiLine(h));
    const EditState& s = state(h);
    const int index = static_cast<int>(wParam);
    // For "hello" with 1 to 3 selected this is 1 before and 2 after, so 3. When the selection
    // spans lines, the head of the first and the tail of the last are counted.
    if (index == -1) {
        // The characters of the selection's lines that are not selected.
        const int first = lineOfChar(l, lo(s)), last = lineOfChar(l, hi(s));
        return (lo(s) - l.start[first]) + (l.start[last] + l.length[last] - hi(s));
    }
    if (index < 0 || index > static_cast<int>(textRef(h).size()))
        return 0;
    return l.length[lineOfChar(l, index)];
}

LRESULT getLine(HWND h, WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char16_t*>(lParam);
    if (!buffer)
        return 0;
    // The caller passes the buffer's size in its first character, so it must be read before the
    // copy overwrites it. No closing zero is added; the returned count tells how much is valid.
    const WORD size = static_cast<WORD>(buffer[0]);
    const Lines l = linesOf(textRef(h), multiLine(h));
    const int line = multiLine(h) ? static_cast<int>(wParam) : 0;
    if (line < 0 || line >= static_cast<int>(l.start.size()))
        return 0;
    const int n = std::min<int>(size, l.length[line]);
    std::copy_n(textRef(h).data() + l.start[line], n, buffer);
    return n;
}

// Tells the dialog manager which keys the edit wants. A single line leaves Enter and Tab to the
// dialog; a multi-line edit asks for all keys, less the exceptions below, which need the message
// in lParam and are skipped when it is null.
LRESULT dialogCode(HWND h, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!multiLine(h))
        return code;
    code |= DLGC_WANTALLKEYS;
    // Enter and Esc stay with the dialog unless the edit wants Enter.
    if (const auto* msg = reinterpret_cast<const MSG*>(lParam)) {
        if (msg->message == WM_KEYDOWN
            && ((msg->wParam == VK_RETURN && !hasStyle(h, ES_WANTRETURN)) || msg->wParam == VK_ESCAPE))
            code &= ~DLGC_WANTALLKEYS;
    }
    return code;
}

} // namespace

std::pair<int, int> editSelection(HWND h)
{
    // A window with no state, or with the state of another control, fails the cast and gives the
    // zeros.
    if (auto* s = dynamic_cast<EditState*>(findState(h)))
        return { s->anchor, s->caret };
    return { 0, 0 };
}

LRESULT editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The shared handling goes first; a message it takes does not reach the switch.
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE:
        state(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paintEdit(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    // The default procedure stores the text first. Old positions mean nothing in the new text, so
    // caret and scrolling return to the start, and the parent is told last.
    case WM_SETTEXT: {
        result = DefWindowProc(h, msg, wParam, lParam);
        EditState& s = state(h);
        s.anchor = s.caret = 0;
        s.firstLine = s.scrollX = 0;
        s.modified = false;
        changed(h);
        return result;
    }
    case WM_GETDLGCODE:
        return dialogCode(h, lParam);
    case WM_SETFOCUS:
        state(h).focus = true;
        InvalidateRect(h, nullptr, TRUE);
        notifyParent(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state(h).focus = false;
        InvalidateRect(h, nullptr, TRUE);
        notifyParent(h, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        keyDown(h, wParam);
        return 0;
    case WM_CHAR:
        character(h, static_cast<char16_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(h);
        // Moving the focus runs other handlers, and one of them may have destroyed this window.
        if (!IsWindow(h))
            return 0;
        const int at = charFromPoint(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        moveCaret(h, at, (wParam & MK_SHIFT) != 0);
        // Capture keeps the mouse messages coming when the drag leaves the window. The flag is set
        // afterwards because WM_CAPTURECHANGED clears it.
        SetCapture(h);
        state(h).mouseDown = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state(h).mouseDown)
            moveCaret(h, charFromPoint(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }), true);
        return 0;
    case WM_LBUTTONUP:
        if (state(h).mouseDown) {
            state(h).mouseDown = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        state(h).mouseDown = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        // The word under the point.
        const std::u16string& text = textRef(h);
        const int at = charFromPoint(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        auto isWord = [](char16_t c) { return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n'; };
        // Grows both ways from the point to the nearest blank or line end; punctuation counts as
        // part of the word. In "ab cd" a click at 4 selects 3 to 5. Between two blanks nothing
        // grows and the selection is empty.
        int a = at, b = at;
        while (a > 0 && isWord(text[a - 1]))
            --a;
        while (b < static_cast<int>(text.size()) && isWord(text[b]))
            ++b;
        EditState& s = state(h);
        s.anchor = a;
        s.caret = b;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_COPY:
        copySelection(h);
        return 0;
    case WM_CUT:
        if (!readOnly(h)) {
            copySelection(h);
            clearSelection(h);
        }
        return 0;
    case WM_PASTE:
        paste(h);
        return 0;
    case WM_CLEAR:
        clearSelection(h);
        return 0;
    case EM_GETSEL: {
        const EditState& s = state(h);
        // Either pointer may be null. The full values go through the pointers; the return value
        // packs them into 16 bits apiece, and -1 says that the end does not fit.
        if (auto* start = reinterpret_cast<DWORD*>(wParam))
            *start = static_cast<DWORD>(lo(s));
        if (auto* end = reinterpret_cast<DWORD*>(lParam))
            *end = static_cast<DWORD>(hi(s));
        if (hi(s) > 0xFFFF)
            return -1;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(lo(s)), static_cast<WORD>(hi(s))));
    }
    case EM_SETSEL: {
        EditState& s = state(h);
        const int n = static_cast<int>(textRef(h).size());
        const int start = static_cast<int>(static_cast<LONG>(wParam));
        const int end = static_cast<int>(static_cast<LONG>(lParam));
        if (start == -1) {
            // -1 removes the selection and leaves the caret where it is.
            s.anchor = s.caret;
        } else {
            // A negative end means the end of the text, so 0 and -1 select everything. A start
            // beyond the end is kept as given, which puts the caret at the front of the selection.
            s.anchor = start < 0 ? n : start;
            s.caret = end < 0 ? n : end;
        }
        clampSelection(h, s);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case EM_REPLACESEL:
        replaceSelection(h, lParam ? std::u16string(reinterpret_cast<LPCTSTR>(lParam)) : std::u16string());
        return 0;
    case EM_SCROLLCARET:
        scrollToCaret(h);
        return TRUE;
    case EM_SETREADONLY: {
        // The style bit is the only record of read-only, and readOnly reads it on each call, so
        // nothing in the state needs updating.
        const DWORD style = wParam ? styleOf(h) | ES_READONLY : styleOf(h) & ~ES_READONLY;
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(style));
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETMODIFY:
        return state(h).modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        state(h).modified = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        // Zero or a value too large for the int gives the maximum. Text already longer is not cut;
        // the limit acts on later insertions.
        state(h).limit
            = wParam == 0 || wParam > static_cast<WPARAM>(kEditMaxLimit) ? kEditMaxLimit : static_cast<int>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return state(h).limit;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(linesOf(textRef(h), multiLine(h)).start.size());
    case EM_LINEINDEX:
        return lineIndex(h, wParam);
    case EM_LINELENGTH:
        return lineLength(h, wParam);
    case EM_GETLINE:
        return getLine(h, wParam, lParam);
    case EM_LINEFROMCHAR: {
        const Lines l = linesOf(textRef(h), multiLine(h));
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        // A negative index asks for the line where the selection starts.
        return lineOfChar(l, index < 0 ? lo(state(h)) : index);
    }
    case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            GetClientRect(h, r);
            r->left += kEditMargin;
            r->right -= kEditMargin;
        }
        return 0;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace dzt::controls
