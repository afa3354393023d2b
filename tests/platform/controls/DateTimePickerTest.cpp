// "SysDateTimePick32": formats, the range of valid dates, the default date on the clock, no date with
// DTS_SHOWNONE, and the user's changes with DTN_DATETIMECHANGE.
#include "platform/controls/DateTimePicker.h"

#include "ControlTestSupport.h"
#include "platform/sys/Clock.h"

#include <cstddef>

// The records keep their Win32 layouts (64-bit).
static_assert(sizeof(SYSTEMTIME) == 16 && offsetof(SYSTEMTIME, wDay) == 6);
static_assert(sizeof(NMDATETIMECHANGE) == 48 && offsetof(NMDATETIMECHANGE, dwFlags) == 24
    && offsetof(NMDATETIMECHANGE, st) == 28);
static_assert(DTN_DATETIMECHANGE == 0u - 759u && DTM_GETSYSTEMTIME == 0x1001 && DTM_SETSYSTEMTIME == 0x1002
    && DTM_SETFORMATW == 0x1032);

namespace {

std::vector<NMDATETIMECHANGE> g_changes;

LRESULT pickerParent(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(l)->code == DTN_DATETIMECHANGE)
        g_changes.push_back(*reinterpret_cast<const NMDATETIMECHANGE*>(l));
    return ctltest::parentProc(h, msg, w, l);
}

SYSTEMTIME date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    SYSTEMTIME st {};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(hh);
    st.wMinute = static_cast<WORD>(mm);
    st.wSecond = static_cast<WORD>(ss);
    return st;
}

std::string ymd(const SYSTEMTIME& st)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", st.wYear, st.wMonth, st.wDay);
    return text;
}

class DateTimePickerTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        g_changes.clear();
        SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&pickerParent));
    }
    HWND makePicker(DWORD style) { return make(DATETIMEPICK_CLASS, u"", style, 800, { 10, 10, 250, 32 }); }
    std::u16string shown(HWND picker)
    {
        char16_t buffer[64] = {};
        GetWindowText(picker, buffer, 64);
        return buffer;
    }
    SYSTEMTIME value(HWND picker, LRESULT expected = GDT_VALID)
    {
        SYSTEMTIME st {};
        EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), expected);
        return st;
    }
    BOOL set(HWND picker, const SYSTEMTIME& st)
    {
        return static_cast<BOOL>(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
    }
};

} // namespace

// The styles' formats in German order, and formats set by DTM_SETFORMAT with quoted texts.
TEST_F(DateTimePickerTest, Formats)
{
    struct Row {
        DWORD style;
        const char16_t* format;
        SYSTEMTIME st;
        const char16_t* text;
    };
    const Row rows[] = {
        { DTS_SHORTDATEFORMAT, nullptr, date(2026, 3, 5), u"05.03.2026" },
        { DTS_SHORTDATECENTURYFORMAT, nullptr, date(2026, 3, 5), u"05.03.2026" },
        { DTS_LONGDATEFORMAT, nullptr, date(2026, 3, 5), u"Donnerstag, 5. M\u00e4rz 2026" },
        { DTS_LONGDATEFORMAT, nullptr, date(1999, 12, 31), u"Freitag, 31. Dezember 1999" },
        { DTS_TIMEFORMAT, nullptr, date(2026, 3, 5, 14, 7, 9), u"14:07:09" },
        { 0, u"d.M.yy", date(2026, 3, 5), u"5.3.26" },
        { 0, u"ddd, dd. MMM yyyy", date(2026, 3, 5), u"Do, 05. M\u00e4r 2026" },
        { 0, u"'Tag' d", date(2026, 3, 5), u"Tag 5" },
        { 0, u"dd''MM", date(2026, 3, 5), u"05'03" },
        { 0, u"hh:mm tt", date(2026, 3, 5, 14, 7), u"02:07 PM" },
        { 0, u"h t", date(2026, 3, 5, 0, 7), u"12 A" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        HWND picker = makePicker(row.style);
        ASSERT_TRUE(set(picker, row.st));
        if (row.format) {
            EXPECT_TRUE(SendMessage(picker, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(row.format)));
        }
        EXPECT_EQ(dzt::toUtf8(shown(picker)), dzt::toUtf8(row.text));
        const auto reading = dzt::controls::readPicker(picker);
        ASSERT_TRUE(reading);
        EXPECT_EQ(dzt::toUtf8(reading->text), dzt::toUtf8(row.text));
        // A null format goes back to the style's.
        SendMessage(picker, DTM_SETFORMAT, 0, 0);
        if (!row.format) {
            EXPECT_EQ(dzt::toUtf8(shown(picker)), dzt::toUtf8(row.text));
        }
        DestroyWindow(picker);
    }
    EXPECT_FALSE(dzt::controls::readPicker(parent));
}

// A picker takes the dates from 1601 to 9999 that exist, with a valid time of day; anything else keeps the
// value it had. The day of the week is its own.
TEST_F(DateTimePickerTest, RangeOfValidDates)
{
    HWND picker = makePicker(0);
    struct Row {
        const char* name;
        SYSTEMTIME st;
        bool taken;
    };
    SYSTEMTIME late = date(2026, 6, 1, 23, 59, 59);
    late.wMilliseconds = 999;
    SYSTEMTIME badMs = date(2026, 6, 1);
    badMs.wMilliseconds = 1000;
    const Row rows[] = {
        { "first day", date(1601, 1, 1), true },
        { "before it", date(1600, 12, 31), false },
        { "last day", date(9999, 12, 31), true },
        { "after it", date(10000, 1, 1), false },
        { "leap day", date(2024, 2, 29), true },
        { "no leap day", date(2023, 2, 29), false },
        { "leap day of a century of 400", date(2000, 2, 29), true },
        { "no leap day of a century", date(1900, 2, 29), false },
        { "April 31", date(2026, 4, 31), false },
        { "month 13", date(2026, 13, 1), false },
        { "month 0", date(2026, 0, 1), false },
        { "day 0", date(2026, 1, 0), false },
        { "the last moment of a day", late, true },
        { "hour 24", date(2026, 6, 1, 24), false },
        { "minute 60", date(2026, 6, 1, 0, 60), false },
        { "millisecond 1000", badMs, false },
    };
    ASSERT_TRUE(set(picker, date(2026, 5, 17)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SYSTEMTIME in = row.st;
        in.wDayOfWeek = 6;
        const std::string before = ymd(value(picker));
        EXPECT_EQ(set(picker, in) != FALSE, row.taken);
        EXPECT_EQ(dzt::controls::isValidPickerTime(row.st), row.taken);
        EXPECT_EQ(ymd(value(picker)), row.taken ? ymd(row.st) : before);
    }
    const SYSTEMTIME thursday = (set(picker, date(2026, 1, 1)), value(picker));
    EXPECT_EQ(thursday.wDayOfWeek, 4);
    EXPECT_FALSE(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, 0));
    EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);
    // A program's change tells nothing.
    EXPECT_TRUE(g_changes.empty());
}

// A new picker shows the local date and time of the platform clock.
TEST_F(DateTimePickerTest, DefaultDateOnAManualClock)
{
    struct Row {
        std::time_t noonUtc;
        const char* date;
        WORD dayOfWeek;
    };
    // Noon UTC is the same date in every time zone this runs in.
    const Row rows[] = { { 1767268800, "2026-01-01", 4 }, { 1815652800, "2027-07-15", 4 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.date);
        dzt::sys::ManualClock clock(1000, row.noonUtc);
        dzt::sys::setClock(&clock);
        HWND picker = makePicker(0);
        const SYSTEMTIME st = value(picker);
        EXPECT_EQ(ymd(st), row.date);
        EXPECT_EQ(st.wDayOfWeek, row.dayOfWeek);
        const SYSTEMTIME local = dzt::controls::localSystemTime(clock.now());
        EXPECT_EQ(st.wHour, local.wHour);
        EXPECT_EQ(st.wMinute, local.wMinute);
        DestroyWindow(picker);
        dzt::sys::setClock(nullptr);
    }
}

// With DTS_SHOWNONE a picker can hold no date: set by GDT_NONE or by the user's space key or click on the check
// box, told with GDT_NONE; without the style GDT_NONE is refused.
TEST_F(DateTimePickerTest, NoDateWithShowNone)
{
    HWND plain = makePicker(0);
    EXPECT_FALSE(SendMessage(plain, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    value(plain, GDT_VALID);
    DestroyWindow(plain);
    HWND picker = makePicker(DTS_SHOWNONE);
    ASSERT_TRUE(set(picker, date(2026, 2, 3)));
    ASSERT_TRUE(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    value(picker, GDT_NONE);
    EXPECT_TRUE(dzt::controls::readPicker(picker)->none);
    EXPECT_TRUE(g_changes.empty());
    // Typing into a picker without a date changes nothing.
    SetFocus(picker);
    dzt::drive::typeText(u"11");
    EXPECT_TRUE(g_changes.empty());
    dzt::drive::pressKey(VK_SPACE);
    ASSERT_EQ(g_changes.size(), 1u);
    EXPECT_EQ(g_changes[0].dwFlags, static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(ymd(g_changes[0].st), "2026-02-03");
    EXPECT_EQ(ymd(value(picker)), "2026-02-03");
    POINT box { dzt::controls::kPickerMargin + 3, 11 };
    ClientToScreen(picker, &box);
    dzt::drive::click(box);
    ASSERT_EQ(g_changes.size(), 2u);
    EXPECT_EQ(g_changes[1].dwFlags, static_cast<DWORD>(GDT_NONE));
    value(picker, GDT_NONE);
    EXPECT_TRUE(set(picker, date(2026, 2, 4)));
    value(picker, GDT_VALID);
}

// Digits typed into the focused field and the arrow keys change the date as a user's change, each told by
// DTN_DATETIMECHANGE with the new date; a day past the month's end comes back to its last day.
TEST_F(DateTimePickerTest, TypingAndArrowKeysTellTheChange)
{
    HWND picker = makePicker(0);
    ASSERT_TRUE(set(picker, date(2026, 1, 31)));
    SetFocus(picker);
    EXPECT_EQ(dzt::controls::pickerFields(picker).size(), 3u);
    EXPECT_EQ(dzt::controls::pickerFields(picker)[0].kind, 'd');
    EXPECT_EQ(dzt::controls::pickerFields(picker)[2].digits, 4);
    struct Row {
        const char* name;
        const char16_t* typed; // or null for a key
        WPARAM vk;
        std::vector<std::string> told;
        const char* shown;
    };
    const Row rows[] = {
        { "day digits", u"15", 0, { "2026-01-01", "2026-01-15" }, "15.01.2026" },
        { "a month of two digits", u"03", 0, { "2026-03-15" }, "15.03.2026" },
        { "a year when all its digits are in", u"2027", 0, { "2027-03-15" }, "15.03.2027" },
        { "up on the year", nullptr, VK_UP, { "2028-03-15" }, "15.03.2028" },
        { "left to the month", nullptr, VK_LEFT, {}, "15.03.2028" },
        { "down on the month", nullptr, VK_DOWN, { "2028-02-15" }, "15.02.2028" },
        { "left to the day", nullptr, VK_LEFT, {}, "15.02.2028" },
        { "left stops at the first field", nullptr, VK_LEFT, {}, "15.02.2028" },
        { "day 31 comes back to the month's end", u"31", 0, { "2028-02-03", "2028-02-29" }, "29.02.2028" },
        { "a separator moves on", u".", 0, {}, "29.02.2028" },
        { "left back to the month", nullptr, VK_LEFT, {}, "29.02.2028" },
        { "an impossible month is left out", u"13", 0, { "2028-01-29" }, "29.01.2028" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_changes.clear();
        if (row.typed)
            dzt::drive::typeText(row.typed);
        else
            dzt::drive::pressKey(row.vk, {}, dzt::drive::Extended::Yes);
        std::vector<std::string> told;
        for (const NMDATETIMECHANGE& c : g_changes) {
            told.push_back(ymd(c.st));
            EXPECT_EQ(c.dwFlags, static_cast<DWORD>(GDT_VALID));
            EXPECT_EQ(c.nmhdr.hwndFrom, picker);
            EXPECT_EQ(c.nmhdr.idFrom, 800u);
        }
        EXPECT_EQ(told, row.told);
        EXPECT_EQ(dzt::toUtf8(shown(picker)), row.shown);
    }
    // The day wraps within its month.
    ASSERT_TRUE(set(picker, date(2028, 2, 1)));
    dzt::drive::pressKey(VK_LEFT, {}, dzt::drive::Extended::Yes);
    dzt::drive::pressKey(VK_LEFT, {}, dzt::drive::Extended::Yes);
    dzt::drive::pressKey(VK_DOWN, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(ymd(value(picker)), "2028-02-29");
    // A click on the year field focuses it.
    POINT year { dzt::controls::kPickerMargin + 6 * 8 + 4, 11 };
    ClientToScreen(picker, &year);
    dzt::drive::click(year);
    g_changes.clear();
    dzt::drive::pressKey(VK_UP, {}, dzt::drive::Extended::Yes);
    EXPECT_EQ(ymd(value(picker)), "2029-02-28");
}
