#pragma once
// The class library's date picker over "SysDateTimePick32", with the date as
// a SYSTEMTIME or a CTime.

#include "platform/afx/CTime.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/DateTimePicker.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl();
    ~CDateTimeCtrl() override;

    // False (and no window) when the control cannot be made.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Null sets no date (DTS_SHOWNONE only); FALSE for a date the picker does not take.
    BOOL SetTime(const SYSTEMTIME* pTimeNew = nullptr);
    BOOL SetTime(const CTime* pTimeNew);
    BOOL SetTime(const CTime& timeNew) { return SetTime(&timeNew); }
    // GDT_VALID with the date, GDT_NONE (the value kept) or GDT_ERROR.
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const;
    DWORD GetTime(CTime& timeDest) const;
    // Null goes back to the style's format.
    BOOL SetFormat(LPCTSTR pstrFormat);
};

class CDataExchange;
// The picker's date for a CTime: loading sets it, saving reads it (a picker without a date leaves the value).
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
