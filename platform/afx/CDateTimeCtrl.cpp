/*
 * Wraps the system's date and time picker, exchanging its value as SYSTEMTIME or CTime. The CTime
 * conversion sits in two helpers that take a plain window handle, so the class's methods and the
 * dialog data exchange share it.
 */
#include "platform/afx/CDateTimeCtrl.h"

#include "platform/afx/CDialog.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

CDateTimeCtrl::CDateTimeCtrl() = default;
CDateTimeCtrl::~CDateTimeCtrl() = default;

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

namespace {

// A null time asks for the "no date" state, which the control accepts only with the DTS_SHOWNONE
// style. A time that cannot be converted answers FALSE and leaves the picker alone.
BOOL setPickerTime(HWND h, const CTime* time)
{
    if (!time)
        return static_cast<BOOL>(::SendMessage(h, DTM_SETSYSTEMTIME, static_cast<WPARAM>(GDT_NONE), 0));
    SYSTEMTIME st {};
    if (!time->GetAsSystemTime(st))
        return FALSE;
    return static_cast<BOOL>(
        ::SendMessage(h, DTM_SETSYSTEMTIME, static_cast<WPARAM>(GDT_VALID), reinterpret_cast<LPARAM>(&st)));
}

// Writes time only for GDT_VALID; otherwise the caller's value stays, and only the result tells.
DWORD getPickerTime(HWND h, CTime& time)
{
    SYSTEMTIME st {};
    const auto result = ::SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    if (result == GDT_VALID)
        time = CTime(st);
    return static_cast<DWORD>(result);
}

} // namespace

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTimeNew)
{
    return static_cast<BOOL>(SendMessage(
        DTM_SETSYSTEMTIME, static_cast<WPARAM>(pTimeNew ? GDT_VALID : GDT_NONE), reinterpret_cast<LPARAM>(pTimeNew)));
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew)
{
    return setPickerTime(m_hWnd, pTimeNew);
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTimeDest) const
{
    return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const
{
    return getPickerTime(m_hWnd, timeDest);
}

// A null format brings back the default one for the control's style.
BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat)
{
    return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(pstrFormat)));
}

// The helpers' results are ignored, so saving from a picker without a date keeps the old value.
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        getPickerTime(h, value);
    else
        setPickerTime(h, &value);
}
