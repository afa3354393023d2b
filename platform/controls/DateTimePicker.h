#pragma once
// "SysDateTimePick32": a date (and time of day) shown as text in a format of
// German order, changed by typing digits into the focused field and by the
// arrow keys, with DTN_DATETIMECHANGE on a user's change; with DTS_SHOWNONE a
// check box leaves it without a date. It drops no calendar. A new picker shows
// the current local date of the platform clock.

#include "platform/controls/CommCtrl.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char16_t* DATETIMEPICK_CLASS = u"SysDateTimePick32";

constexpr DWORD DTS_UPDOWN = 0x0001, DTS_SHOWNONE = 0x0002, DTS_SHORTDATEFORMAT = 0x0000, DTS_LONGDATEFORMAT = 0x0004,
                DTS_SHORTDATECENTURYFORMAT = 0x000C, DTS_TIMEFORMAT = 0x0009, DTS_APPCANPARSE = 0x0010,
                DTS_RIGHTALIGN = 0x0020;

constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1, DTM_SETSYSTEMTIME = DTM_FIRST + 2, DTM_SETFORMATW = DTM_FIRST + 50;
constexpr UINT DTM_SETFORMAT = DTM_SETFORMATW;
constexpr LRESULT GDT_ERROR = -1, GDT_VALID = 0, GDT_NONE = 1;

constexpr UINT DTN_FIRST2 = 0u - 753u;
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;

namespace dzt::controls {

LRESULT dateTimePickerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// The dates a picker takes: 1 January 1601 to 31 December 9999, with a valid time of day.
bool isValidPickerTime(const SYSTEMTIME& st);
// The local date and time of a moment of the platform clock, with its day of the week.
SYSTEMTIME localSystemTime(std::time_t t);

// The plain look: a check box this big with DTS_SHOWNONE, texts this far in.
constexpr int kPickerCheckSize = 13, kPickerMargin = 2;

// Read without a message: the date shown, none without one; nullopt for another window.
struct PickerReading {
    bool none = false;
    SYSTEMTIME st {};
    std::u16string text;
};
std::optional<PickerReading> readPicker(HWND h);
// The fields a user types into, in the order of the format: 'd', 'M', 'y', 'H', 'm' or 's' with the digits
// that fill each; empty for another window.
struct PickerField {
    char kind;
    int digits;
};
std::vector<PickerField> pickerFields(HWND h);

} // namespace dzt::controls
