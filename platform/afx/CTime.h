#pragma once
// The class library's time value: seconds since 1970 in 64 bits, read and
// made in local time, the current time from the platform clock.

#include "platform/core/WinTypes.h"

#include <compare>
#include <cstdint>

using __time64_t = std::int64_t;

class CTime {
public:
    CTime() = default;
    CTime(__time64_t time)
        : m_time(time)
    {
    }
    // Local time; nDST < 0 lets the time zone decide. Out of range parts throw CInvalidArgException.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);

    static CTime GetCurrentTime();

    __time64_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 for Sunday.
    int GetDayOfWeek() const;
    // False for a time the calendar cannot show.
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    friend bool operator==(const CTime& a, const CTime& b) { return a.m_time == b.m_time; }
    friend auto operator<=>(const CTime& a, const CTime& b) { return a.m_time <=> b.m_time; }

private:
    __time64_t m_time = 0;
};
