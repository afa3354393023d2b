/*
 * Runs the date and time picker as a row of fields cut from a format string. Painting, hit testing
 * and typing parse the current format anew, and the focused field is an index into those tokens,
 * so it must be reset when the format changes. Digits and arrow keys alter a copy of the time,
 * which userSet corrects, checks, stores and reports to the parent; DTM_SETSYSTEMTIME stores
 * without a report. The state is made at WM_NCCREATE with the local time and dropped through
 * commonMessage.
 */
#include "platform/controls/DateTimePicker.h"

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/WinGdi.h"
#include "platform/sys/Clock.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <ctime>

namespace dzt::controls {

namespace {

constexpr const char16_t* kShortFormat = u"dd.MM.yyyy";
// Commas, blanks and full stops are literals. The four-letter groups give names, the single d a
// day without a leading zero.
constexpr const char16_t* kLongFormat = u"dddd, d. MMMM yyyy";
constexpr const char16_t* kTimeFormat = u"HH:mm:ss";

// Indexed by month minus one, in both month tables.
constexpr const char16_t* kMonths[] = { u"Januar", u"Februar", u"M\u00e4rz", u"April", u"Mai", u"Juni", u"Juli",
    u"August", u"September", u"Oktober", u"November", u"Dezember" };
constexpr const char16_t* kMonthsShort[]
    = { u"Jan", u"Feb", u"M\u00e4r", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez" };
// Starts with Sunday to match wDayOfWeek, where Sunday is 0.
constexpr const char16_t* kDays[]
    = { u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag" };
constexpr const char16_t* kDaysShort[] = { u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa" };

// One piece of a format: a field ('d', 'M', 'y', 'h', 'H', 'm', 's', 't' with its letter count) or a literal text.
struct Token {
    // Zero marks a literal token.
    char16_t field = 0;
    int width = 0;
    std::u16string literal;
};

// Splits a format into tokens: "dd.MM.yyyy" becomes d2, ".", M2, ".", y4, with the fields at
// indices 0, 2 and 4. Literal characters that follow one another are joined into one token.
std::vector<Token> parseFormat(std::u16string_view f)
{
    std::vector<Token> tokens;
    auto literal = [&](std::u16string_view text) {
        // A new token is begun only at the start or after a field; otherwise the text is added to
        // the literal before it.
        if (tokens.empty() || tokens.back().field)
            tokens.push_back(Token {});
        tokens.back().literal += text;
    };
    for (std::size_t i = 0; i < f.size();) {
        const char16_t c = f[i];
        if (c == u'\'') {
            // A quoted text; two quotes stand for one.
            std::size_t j = i + 1;
            std::u16string text;
            while (j < f.size()) {
                if (f[j] == u'\'' && j + 1 < f.size() && f[j + 1] == u'\'') {
                    text += u'\'';
                    j += 2;
                } else if (f[j] == u'\'') {
                    break;
                } else {
                    text += f[j++];
                }
            }
            // Two quotes outside a quoted text stand for one.
            literal(j == i + 1 && j < f.size() ? std::u16string(u"'") : text);
            // Skips the closing quote. An unclosed quote leaves j at the end, and min keeps i from
            // passing it.
            i = std::min(f.size(), j + 1);
            continue;
        }
        if (c == u'd' || c == u'M' || c == u'y' || c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't') {
            std::size_t j = i;
            while (j < f.size() && f[j] == c)
                ++j;
            // A run of one letter is one field, and its length chooses the form: "dddd" is a
            // single token of width 4.
            tokens.push_back(Token { c, static_cast<int>(j - i), {} });
            i = j;
            continue;
        }
        literal(f.substr(i, 1));
        ++i;
    }
    return tokens;
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table unchecked.
int daysIn(int month, int year)
{
    static const int kDaysIn[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && isLeap(year) ? 29 : kDaysIn[month - 1];
}

// Sunday 0 (Zeller's congruence over the Gregorian calendar).
int dayOfWeek(int y, int m, int d)
{
    // January and February count as months 13 and 14 of the year before. For 1 January 2000 that
    // is m 13, k 99, j 19: 1 + 36 + 99 + 24 + 4 + 95 = 259, which leaves 0, a Saturday, and the
    // function returns 6.
    if (m < 3) {
        m += 12;
        --y;
    }
    const int k = y % 100, j = y / 100;
    const int h = (d + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7; // 0 Saturday
    return (h + 6) % 7;
}

void fixDayOfWeek(SYSTEMTIME& st)
{
    st.wDayOfWeek = static_cast<WORD>(dayOfWeek(st.wYear, st.wMonth, st.wDay));
}

// The time is kept while none is set, so switching none off brings the old value back. typed
// collects the digits of the number being entered and is emptied whenever the field is left.
struct PickerState : ControlState {
    SYSTEMTIME st {};
    bool none = false;
    std::u16string format; // empty: the style's
    int field = -1; // the token index of the focused field
    std::u16string typed;
    bool focus = false;
};

PickerState& state(HWND h)
{
    // The table holds pointers, so the reference stays good when other controls are added, but not
    // once this window is destroyed.
    return stateOf<PickerState>(h);
}

std::u16string formatOf(HWND h)
{
    const PickerState& s = state(h);
    if (!s.format.empty())
        return s.format;
    const DWORD style = styleOf(h);
    // These styles share bits, so whole values are compared and the order matters: the century
    // format contains the long format's bit and has to be ruled out before the last line tests for
    // that.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        return kTimeFormat;
    if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT)
        return kShortFormat;
    return (style & DTS_LONGDATEFORMAT) ? kLongFormat : kShortFormat;
}

std::u16string number(int v, int width)
{
    std::u16string s;
    for (char c : std::to_string(v))
        s += static_cast<char16_t>(c);
    // Pads on the left and does not cut: 7 in width 2 is "07", 123 stays "123".
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), u'0');
    return s;
}

std::u16string fieldText(const Token& t, const SYSTEMTIME& st)
{
    const int w = t.width;
    switch (t.field) {
    case u'd':
        return w >= 4 ? kDays[st.wDayOfWeek % 7] : w == 3 ? kDaysShort[st.wDayOfWeek % 7] : number(st.wDay, w);
    case u'M':
        // Adding 11 modulo 12 is the month minus one without going below zero: March, 3, gives
        // index 2, and a month of 0 gives 11.
        return w >= 4 ? kMonths[(st.wMonth + 11) % 12]
            : w == 3  ? kMonthsShort[(st.wMonth + 11) % 12]
                      : number(st.wMonth, w);
    case u'y':
        // One letter shows the last digit of the year, two the last two, three or more the full
        // year.
        return w == 1 ? number(st.wYear % 10, 1) : w == 2 ? number(st.wYear % 100, 2) : number(st.wYear, 4);
    case u'h':
        // On the 12-hour clock, hour 0 shows as 12 and 13 as 1. More than two letters pad no
        // further than two digits.
        return number(st.wHour % 12 == 0 ? 12 : st.wHour % 12, std::min(w, 2));
    case u'H':
        return number(st.wHour, std::min(w, 2));
    case u'm':
        return number(st.wMinute, std::min(w, 2));
    case u's':
        return number(st.wSecond, std::min(w, 2));
    case u't':
        return w == 1 ? std::u16string(st.wHour < 12 ? u"A" : u"P") : std::u16string(st.wHour < 12 ? u"AM" : u"PM");
    default:
        return {};
    }
}

// The fields a user types into: the numeric ones (day names and AM/PM are not).
bool editable(const Token& t)
{
    // A month written as a name can still be typed into: the digit 3 makes it show the third name.
    // A day name cannot, since it follows from the date.
    return (t.field == u'd' && t.width <= 2) || t.field == u'M' || t.field == u'y' || t.field == u'h' || t.field == u'H'
        || t.field == u'm' || t.field == u's';
}

int digitsOf(const Token& t)
{
    // The number of digits after which typing moves on, not the width shown: a field "d" still
    // accepts two.
    return t.field == u'y' && t.width >= 3 ? 4 : 2;
}

std::u16string displayText(HWND h)
{
    std::u16string text;
    const SYSTEMTIME& st = state(h).st;
    for (const Token& t : parseFormat(formatOf(h)))
        text += t.field ? fieldText(t, st) : t.literal;
    return text;
}

void notifyChange(HWND h)
{
    // The parent's handler runs inside this call and may destroy the picker, so callers do this
    // last or check IsWindow afterwards.
    NMDATETIMECHANGE nm {};
    nm.nmhdr.code = DTN_DATETIMECHANGE;
    nm.dwFlags = static_cast<DWORD>(state(h).none ? GDT_NONE : GDT_VALID);
    nm.st = state(h).st;
    notifyParent(h, nm.nmhdr);
}

// A user's new value: kept and told when valid and different.
void userSet(HWND h, SYSTEMTIME next)
{
    // A month or year change can leave a day that does not exist: 31 January with the month set to
    // 2 becomes the 28th, or the 29th in a leap year. This comes before the check, which would
    // refuse the date.
    if (next.wDay > daysIn(next.wMonth, next.wYear))
        next.wDay = static_cast<WORD>(daysIn(next.wMonth, next.wYear));
    fixDayOfWeek(next);
    if (!isValidPickerTime(next))
        return;
    PickerState& s = state(h);
    // Weekday and milliseconds are left out: the weekday follows from the date, and the fields
    // cannot show milliseconds.
    const bool same = next.wYear == s.st.wYear && next.wMonth == s.st.wMonth && next.wDay == s.st.wDay
        && next.wHour == s.st.wHour && next.wMinute == s.st.wMinute && next.wSecond == s.st.wSecond;
    s.st = next;
    InvalidateRect(h, nullptr, TRUE);
    if (!same)
        notifyChange(h);
}

// The value with the field set to v; false when v cannot stand there.
bool withField(SYSTEMTIME& st, const Token& t, int v, int digits)
{
    switch (t.field) {
    case u'd':
        if (v < 1 || v > 31)
            return false;
        st.wDay = static_cast<WORD>(v);
        return true;
    case u'M':
        if (v < 1 || v > 12)
            return false;
        st.wMonth = static_cast<WORD>(v);
        return true;
    case u'y':
        // Two digits name a year from 1930 to 2029.
        if (digits == 2)
            v += v < 30 ? 2000 : 1900;
        // The count of typed digits decides about the century: "29" has become 2029 above, while
        // "0029" stays 29 and is refused here.
        if (v < 1601 || v > 9999)
            return false;
        st.wYear = static_cast<WORD>(v);
        return true;
    case u'h':
        if (v < 1 || v > 12)
            return false;
        // Keeps the half of the day: at 15:00, typing 4 gives 4 + 12 = 16, and typing 12 gives 0 +
        // 12 = 12.
        st.wHour = static_cast<WORD>(v % 12 + (st.wHour >= 12 ? 12 : 0));
        return true;
    case u'H':
        if (v > 23)
            return false;
        st.wHour = static_cast<WORD>(v);
        return true;
    case u'm':
    case u's':
        if (v > 59)
            return false;
        (t.field == u'm' ? st.wMinute : st.wSecond) = static_cast<WORD>(v);
        return true;
    default:
        return false;
    }
}

// Walks in the direction of step to the next editable token, passing over literals and names.
// There is no wrap: at either end the field stays, though the typed digits are cleared even then.
void moveField(HWND h, int step)
{
    PickerState& s = state(h);
    s.typed.clear();
    const auto tokens = parseFormat(formatOf(h));
    for (int i = s.field + step; i >= 0 && i < static_cast<int>(tokens.size()); i += step)
        if (editable(tokens[static_cast<std::size_t>(i)])) {
            s.field = i;
            InvalidateRect(h, nullptr, TRUE);
            return;
        }
}

void focusFirstField(HWND h)
{
    const auto tokens = parseFormat(formatOf(h));
    PickerState& s = state(h);
    // A field that still fits is kept together with its typed digits, which typeDigit needs to
    // build a number over several keys.
    if (s.field >= 0 && s.field < static_cast<int>(tokens.size())
        && editable(tokens[static_cast<std::size_t>(s.field)]))
        return;
    // From -1 a step of 1 begins at token 0. If the format has no editable field, the index stays
    // -1, which callers must check.
    s.field = -1;
    moveField(h, 1);
}

void typeDigit(HWND h, char16_t c)
{
    focusFirstField(h);
    PickerState& s = state(h);
    const auto tokens = parseFormat(formatOf(h));
    if (s.field < 0)
        return;
    const Token& t = tokens[static_cast<std::size_t>(s.field)];
    s.typed += c;
    const int digits = digitsOf(t);
    int v = 0;
    for (char16_t d : s.typed)
        v = v * 10 + (d - u'0');
    const bool full = static_cast<int>(s.typed.size()) >= digits;
    // A year shows only when all its digits are in; the other fields as they are typed.
    if (full || t.field != u'y') {
        SYSTEMTIME next = s.st;
        // A refused value does not clear the typed digits, so a day can be entered as 0 and then
        // 5. For a month, 1 then 3 first sets January; 13 is refused and January stays.
        if (withField(next, t, v, static_cast<int>(s.typed.size())))
            userSet(h, next);
    }
    // userSet may have told the parent, which may have destroyed the window. On the last field
    // moveField does not move but clears the digits, so the next one starts a new number.
    if (full && IsWindow(h))
        moveField(h, 1);
}

void stepField(HWND h, int step)
{
    focusFirstField(h);
    PickerState& s = state(h);
    s.typed.clear();
    const auto tokens = parseFormat(formatOf(h));
    if (s.field < 0)
        return;
    const Token& t = tokens[static_cast<std::size_t>(s.field)];
    SYSTEMTIME next = s.st;
    // Rolls over inside the field with no carry: minute 59 plus 1 is 0 and the hour stays.
    auto wrap = [](int v, int lo, int hi) { return v < lo ? hi : v > hi ? lo : v; };
    switch (t.field) {
    case u'd':
        next.wDay = static_cast<WORD>(wrap(next.wDay + step, 1, daysIn(next.wMonth, next.wYear)));
        break;
    case u'M':
        next.wMonth = static_cast<WORD>(wrap(next.wMonth + step, 1, 12));
        break;
    case u'y':
        // The year stops at its limits instead of rolling over.
        next.wYear = static_cast<WORD>(std::clamp(next.wYear + step, 1601, 9999));
        break;
    case u'h':
    // Both hour forms step through 0 to 23, so the 12-hour field passes from morning to afternoon
    // by itself.
    case u'H':
        next.wHour = static_cast<WORD>(wrap(next.wHour + step, 0, 23));
        break;
    case u'm':
        next.wMinute = static_cast<WORD>(wrap(next.wMinute + step, 0, 59));
        break;
    case u's':
        next.wSecond = static_cast<WORD>(wrap(next.wSecond + step, 0, 59));
        break;
    default:
        return;
    }
    userSet(h, next);
}

void toggleNone(HWND h)
{
    if (!(styleOf(h) & DTS_SHOWNONE))
        return;
    // The value itself is untouched; the style check above keeps pickers without a check box from
    // getting into this state.
    state(h).none = !state(h).none;
    state(h).typed.clear();
    InvalidateRect(h, nullptr, TRUE);
    notifyChange(h);
}

int textLeft(HWND h)
{
    // The box starts one margin in and the text two margins after it. A click left of this
    // position counts as a click on the box.
    return kPickerMargin + ((styleOf(h) & DTS_SHOWNONE) ? kPickerCheckSize + 2 * kPickerMargin : 0);
}

int textWidth(HDC dc, const std::u16string& text)
{
    SIZE size {};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The token under a point of the text, or -1.
int tokenAt(HWND h, int x)
{
    // Measures the same texts in the same font as paint, from the same left edge; a change to one
    // needs the same change in the other, or clicks pick the wrong field.
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    int left = textLeft(h), found = -1;
    const auto tokens = parseFormat(formatOf(h));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::u16string text = tokens[i].field ? fieldText(tokens[i], state(h).st) : tokens[i].literal;
        const int right = left + textWidth(dc, text);
        // The right edge is excluded, so a pixel on the border belongs to the next token.
        if (x >= left && x < right) {
            found = static_cast<int>(i);
            break;
        }
        left = right;
    }
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return found;
}

void paint(HWND h, HDC dc)
{
    const PickerState& s = state(h);
    RECT client;
    GetClientRect(h, &client);
    const bool enabled = isEnabled(h);
    // Covers the whole client area, which WM_ERASEBKGND leaves to this function.
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    const int mid = client.bottom / 2;
    if (styleOf(h) & DTS_SHOWNONE) {
        RECT box { kPickerMargin, mid - kPickerCheckSize / 2, kPickerMargin + kPickerCheckSize,
            mid - kPickerCheckSize / 2 + kPickerCheckSize };
        FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWTEXT));
        if (!s.none) {
            RECT tick { box.left + 3, box.top + 3, box.right - 3, box.bottom - 3 };
            FillRect(dc, &tick, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    }
    // The drop button at the right end.
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    RECT drop { client.right - button, 0, client.right, client.bottom };
    FillRect(dc, &drop, GetSysColorBrush(COLOR_3DFACE));
    FrameRect(dc, &drop, GetSysColorBrush(COLOR_3DSHADOW));
    // Four rows of 7, 5, 3 and 1 pixels make the downward arrow: row 0 runs from cx - 3 to cx + 4,
    // row 3 from cx to cx + 1.
    for (int row = 0; row < 4; ++row) {
        const int cx = (drop.left + drop.right) / 2;
        RECT line { cx - 3 + row, mid - 1 + row, cx + 4 - row, mid + row };
        FillRect(dc, &line, GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    // Without this the text background would cover the highlight filled behind the field.
    SetBkMode(dc, TRANSPARENT);
    int x = textLeft(h);
    const auto tokens = parseFormat(formatOf(h));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::u16string text = tokens[i].field ? fieldText(tokens[i], s.st) : tokens[i].literal;
        const int w = textWidth(dc, text);
        RECT r { x, 0, x + w, client.bottom };
        // With none set, no field is highlighted and the text is grey, though the kept value
        // remains visible.
        const bool current = s.focus && !s.none && static_cast<int>(i) == s.field;
        if (current)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc,
            GetSysColor(!enabled || s.none ? COLOR_GRAYTEXT
                    : current              ? COLOR_HIGHLIGHTTEXT
                                           : COLOR_WINDOWTEXT));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        x += w;
    }
    SelectObject(dc, old);
}

} // namespace

bool isValidPickerTime(const SYSTEMTIME& st)
{
    // The month is checked before daysIn uses it as an index, so the order of the conditions
    // matters. The weekday is not checked; the callers here work it out again.
    return st.wYear >= 1601 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1
        && st.wDay <= daysIn(st.wMonth, st.wYear) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60
        && st.wMilliseconds < 1000;
}

SYSTEMTIME localSystemTime(std::time_t t)
{
    std::tm tm {};
    localtime_r(&t, &tm);
    SYSTEMTIME st {};
    // tm counts years from 1900 and months from 0, unlike SYSTEMTIME.
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    // A leap second may come as 60, which isValidPickerTime would refuse.
    st.wSecond = static_cast<WORD>(std::min(tm.tm_sec, 59));
    return st;
}

LRESULT dateTimePickerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Comes first so that WM_NCDESTROY ends here; reaching state() after it would make a new state
    // for a dead window.
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE:
        state(h).st = localSystemTime(dzt::sys::clock().now());
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paint(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is erased, which avoids a flash before paint fills it.
        return 1;
    case WM_GETDLGCODE:
        // Inside a dialog, arrows and characters would otherwise be used for moving between
        // controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        state(h).focus = true;
        focusFirstField(h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        state(h).focus = false;
        // A half-typed number is forgotten, but a value it has already set remains.
        state(h).typed.clear();
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(h);
        // Changing the focus sends messages to other windows, whose handlers may destroy this one.
        if (!IsWindow(h))
            return 0;
        const int x = GET_X_LPARAM(lParam);
        if ((styleOf(h) & DTS_SHOWNONE) && x < textLeft(h)) {
            toggleNone(h);
            return 0;
        }
        const int token = tokenAt(h, x);
        const auto tokens = parseFormat(formatOf(h));
        if (token >= 0 && editable(tokens[static_cast<std::size_t>(token)])) {
            state(h).field = token;
            state(h).typed.clear();
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    }
    case WM_KEYDOWN:
        // Handled before the none check, as the space bar must also be able to bring the value
        // back.
        if (wParam == VK_SPACE) {
            toggleNone(h);
            return 0;
        }
        if (state(h).none)
            return 0;
        if (wParam == VK_LEFT || wParam == VK_RIGHT)
            moveField(h, wParam == VK_LEFT ? -1 : 1);
        else if (wParam == VK_UP || wParam == VK_DOWN)
            stepField(h, wParam == VK_UP ? 1 : -1);
        return 0;
    case WM_CHAR: {
        const auto c = static_cast<char16_t>(wParam);
        // The blank was already dealt with as a key press; without this test it would also move to
        // the next field.
        if (state(h).none || c == u' ')
            return 0;
        if (c >= u'0' && c <= u'9')
            typeDigit(h, c);
        else if (c >= u' ')
            // A separator ends the field.
            moveField(h, 1);
        return 0;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(displayText(h).size());
    case WM_GETTEXT: {
        auto* to = reinterpret_cast<char16_t*>(lParam);
        const int max = static_cast<int>(wParam);
        if (!to || max <= 0)
            return 0;
        const std::u16string text = displayText(h);
        // One place is kept for the terminator: a buffer of 5 receives 4 characters, and 4 is
        // returned.
        const int n = std::min<int>(static_cast<int>(text.size()), max - 1);
        std::copy_n(text.data(), n, to);
        to[n] = 0;
        return n;
    }
    case DTM_GETSYSTEMTIME: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st)
            return GDT_ERROR;
        // With none set, the caller's record is left unwritten.
        if (state(h).none)
            return GDT_NONE;
        *st = state(h).st;
        return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
        // A program's change tells nothing.
        if (static_cast<LRESULT>(wParam) == GDT_NONE) {
            if (!(styleOf(h) & DTS_SHOWNONE))
                return FALSE;
            state(h).none = true;
            InvalidateRect(h, nullptr, TRUE);
            return TRUE;
        }
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        // Unlike a user's entry, an impossible day is refused here and not shortened to the
        // month's end.
        if (static_cast<LRESULT>(wParam) != GDT_VALID || !st || !isValidPickerTime(*st))
            return FALSE;
        PickerState& s = state(h);
        s.st = *st;
        // The caller's weekday is ignored and worked out from the date.
        fixDayOfWeek(s.st);
        s.none = false;
        s.typed.clear();
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case DTM_SETFORMATW: {
        auto* f = reinterpret_cast<LPCTSTR>(lParam);
        // A null or empty format goes back to the one the style implies.
        state(h).format = f ? f : u"";
        // The old index counted tokens of the old format. With the focus here a new field is
        // chosen at once, otherwise at the next focus or key.
        state(h).field = -1;
        state(h).typed.clear();
        if (state(h).focus)
            focusFirstField(h);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

std::optional<PickerReading> readPicker(HWND h)
{
    // Looks the state up without making one, so reading some other window changes nothing and
    // gives no value.
    auto* s = dynamic_cast<PickerState*>(findState(h));
    if (!s)
        return std::nullopt;
    PickerReading r;
    r.none = s->none;
    r.st = s->st;
    r.text = displayText(h);
    return r;
}

std::vector<PickerField> pickerFields(HWND h)
{
    std::vector<PickerField> fields;
    // Needed before formatOf, which would create a state for a window that is no picker.
    if (!dynamic_cast<PickerState*>(findState(h)))
        return fields;
    for (const Token& t : parseFormat(formatOf(h)))
        if (editable(t))
            fields.push_back(PickerField { static_cast<char>(t.field), digitsOf(t) });
    return fields;
}

} // namespace dzt::controls
