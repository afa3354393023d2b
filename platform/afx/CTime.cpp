/*
 * Turns a count of seconds into calendar parts and back, in local time. The constructors go
 * through mktime and the getters through localtime_r. The object holds the count alone, so each
 * getter converts afresh and answers for the time zone in force at the call.
 */
#include "platform/afx/CTime.h"

#include "platform/core/CException.h"
#include "platform/sys/Clock.h"

#include <ctime>

namespace {

std::tm localParts(__time64_t t)
{
    std::tm tm {};
    const std::time_t v = static_cast<std::time_t>(t);
    if (!localtime_r(&v, &tm))
        tm = std::tm {};
    return tm;
}

} // namespace

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // The class library's bounds: years from 1900, every part in its calendar range.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0
        || nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    // The tm structure counts years from 1900 and months from 0: March 2024 goes in as 124 and 2.
    std::tm tm {};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    tm.tm_isdst = nDST;
    // mktime carries a day past the month's end forward: 31 April passes the bounds above and
    // becomes 1 May.
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        AfxThrowInvalidArgException();
    m_time = static_cast<__time64_t>(t);
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime CTime::GetCurrentTime()
{
    return CTime(static_cast<__time64_t>(dzt::sys::clock().now()));
}

int CTime::GetYear() const
{
    return localParts(m_time).tm_year + 1900;
}
int CTime::GetMonth() const
{
    return localParts(m_time).tm_mon + 1;
}
int CTime::GetDay() const
{
    return localParts(m_time).tm_mday;
}
int CTime::GetHour() const
{
    return localParts(m_time).tm_hour;
}
int CTime::GetMinute() const
{
    return localParts(m_time).tm_min;
}
int CTime::GetSecond() const
{
    return localParts(m_time).tm_sec;
}
int CTime::GetDayOfWeek() const
{
    return localParts(m_time).tm_wday + 1;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    const std::tm tm = localParts(m_time);
    const int year = tm.tm_year + 1900;
    // SYSTEMTIME covers the years 1601 to 9999; outside them st is left untouched.
    if (year < 1601 || year > 9999)
        return false;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    // Both sides count the weekday from 0 for Sunday, unlike GetDayOfWeek, so nothing is added
    // here.
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    // A leap second may come as 60, which SYSTEMTIME has no room for.
    st.wSecond = static_cast<WORD>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    st.wMilliseconds = 0;
    return true;
}
