// The date picker object and CTime: the date through SYSTEMTIME and CTime, no date, the format, and the data
// exchange of a dialog's picker with a CTime.

#include "platform/afx/CDateTimeCtrl.h"

#include "CommonControlWrapperSupport.h"
#include "platform/afx/CDialog.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/core/CException.h"
#include "platform/sys/Clock.h"
#include "platform/win/GlobalMemory.h"

#include <string>

namespace {

using CDateTimeCtrlTest = afxtest::OwnerTest;

// Checks CTime by itself, then a date picker control, then the exchange between a dialog's picker
// and a CTime member. The picker tests compare two views of the same date: the value read back
// through the control and the text it displays. The dialog is built from a template written to
// memory, so it needs no resource module. Text is read through a buffer of 64 characters,
// terminator included.
std::u16string shown(HWND h)
{
    char16_t buffer[64] = {};
    GetWindowText(h, buffer, 64);
    return buffer;
}

// Whether making the time throws the class library's invalid-argument exception (which is then deleted).
template<class Make> bool throwsInvalidArg(Make make)
{
    try {
        // The time made is dropped; only the exception matters. An exception of another type is
        // not caught here and fails the test.
        make();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace

// A CTime made from parts reads them back, and the clock's time is the current one.
TEST(CTimeTest, PartsAndTheClock)
{
    struct Row {
        int y, m, d, hh, mm, ss, dayOfWeek;
    };
    // GetDayOfWeek counts from 1 for Sunday: 1 January 2026 is a Thursday and gives 5, 31 December
    // 1999 is a Friday and gives 6. The second row is a leap day.
    const Row rows[] = { { 2026, 1, 1, 12, 0, 0, 5 }, { 2024, 2, 29, 23, 59, 59, 5 }, { 1999, 12, 31, 8, 30, 1, 6 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y);
        const CTime t(row.y, row.m, row.d, row.hh, row.mm, row.ss);
        EXPECT_EQ(t.GetYear(), row.y);
        EXPECT_EQ(t.GetMonth(), row.m);
        EXPECT_EQ(t.GetDay(), row.d);
        EXPECT_EQ(t.GetHour(), row.hh);
        EXPECT_EQ(t.GetMinute(), row.mm);
        EXPECT_EQ(t.GetSecond(), row.ss);
        EXPECT_EQ(t.GetDayOfWeek(), row.dayOfWeek);
        SYSTEMTIME st {};
        ASSERT_TRUE(t.GetAsSystemTime(st));
        EXPECT_EQ(CTime(st), t);
        // SYSTEMTIME counts the days of the week from 0, so the same Thursday is 4 there.
        EXPECT_EQ(st.wDayOfWeek, row.dayOfWeek - 1);
    }
    EXPECT_LT(CTime(2026, 1, 1, 0, 0, 0), CTime(2026, 1, 1, 0, 0, 1));
    EXPECT_TRUE(throwsInvalidArg([] { return CTime(2026, 13, 1, 0, 0, 0); }));
    EXPECT_TRUE(throwsInvalidArg([] { return CTime(1800, 1, 1, 0, 0, 0); }));
    // A full day after the start of time_t, so no time zone offset can push it below zero.
    EXPECT_FALSE(throwsInvalidArg([] { return CTime(1970, 1, 2, 0, 0, 0); }));
    dzt::sys::ManualClock clock(5000, 1767268800);
    dzt::sys::setClock(&clock);
    // The clock's 5000 milliseconds are added to its start: 1767268800 + 5 = 1767268805.
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1767268805);
    // The clock is a local object; the global pointer to it has to be cleared before it goes out
    // of scope.
    dzt::sys::setClock(nullptr);
}

// The picker's date goes in and out as SYSTEMTIME and CTime; null is no date with DTS_SHOWNONE.
TEST_F(CDateTimeCtrlTest, TimeInAndOut)
{
    CDateTimeCtrl picker;
    // DTS_SHOWNONE is what lets the null times below be accepted.
    ASSERT_TRUE(picker.Create(WS_VISIBLE | DTS_SHOWNONE, RECT { 5, 5, 205, 27 }, &owner, 60));
    EXPECT_TRUE(picker.IsKindOf(RUNTIME_CLASS(CDateTimeCtrl)));
    const CTime noon(2026, 3, 5, 12, 0, 0);
    ASSERT_TRUE(picker.SetTime(noon));
    CTime back;
    EXPECT_EQ(picker.GetTime(back), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(back, noon);
    SYSTEMTIME st {};
    EXPECT_EQ(picker.GetTime(&st), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(st.wDay, 5);
    EXPECT_EQ(shown(picker.m_hWnd), u"05.03.2026");
    ASSERT_TRUE(picker.SetFormat(u"d. MMMM yyyy"));
    EXPECT_EQ(shown(picker.m_hWnd), u"5. M\u00e4rz 2026");
    // The cast picks the overload, since a bare nullptr fits both the CTime and the SYSTEMTIME
    // pointer.
    ASSERT_TRUE(picker.SetTime(static_cast<const CTime*>(nullptr)));
    CTime kept = noon;
    EXPECT_EQ(picker.GetTime(kept), static_cast<DWORD>(GDT_NONE));
    // With no date in the picker GetTime leaves its argument alone, so callers must look at the
    // result and not at the time.
    EXPECT_EQ(kept, noon);
    st.wMonth = 13;
    // Month 13 is refused, and the answer is the only sign of it.
    EXPECT_FALSE(picker.SetTime(&st));
    ASSERT_TRUE(picker.SetTime(static_cast<const SYSTEMTIME*>(nullptr)));
    EXPECT_EQ(picker.GetTime(&st), static_cast<DWORD>(GDT_NONE));
}

namespace {

constexpr int kPickerId = 21;

class CDateDialog : public CDialog {
public:
    ~CDateDialog() override;
    CTime m_date;

protected:
    // Runs in both directions: pDX tells whether m_date is loaded into the picker or saved from
    // it.
    void DoDataExchange(CDataExchange* pDX) override { DDX_DateTimeCtrl(pDX, kPickerId, m_date); }
};
CDateDialog::~CDateDialog() = default;

} // namespace

// Loading puts the CTime into the dialog's picker; saving reads the picker's date back.
TEST_F(CDateTimeCtrlTest, DataExchangeWithACTime)
{
    using dzt::controls::DialogItemTemplate;
    using dzt::controls::TemplateName;
    dzt::controls::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.cx = 120;
    t.cy = 40;
    DialogItemTemplate picker;
    picker.windowClass = TemplateName::ofText(u"SysDateTimePick32");
    picker.title = TemplateName::ofText(u"");
    picker.id = kPickerId;
    picker.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    picker.x = 5;
    picker.y = 5;
    picker.cx = 80;
    picker.cy = 12;
    t.items = { picker };
    const std::string bytes = dzt::controls::writeDialogTemplate(t);
    // The template is used in place from this block, so it is freed only after the dialog has been
    // created and destroyed.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
    auto* p = static_cast<char*>(GlobalLock(block));
    std::copy(bytes.begin(), bytes.end(), p);

    CDateDialog dlg;
    dlg.m_date = CTime(2027, 7, 15, 12, 0, 0);
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(p), &owner));
    HWND h = GetDlgItem(dlg.m_hWnd, kPickerId);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(shown(h), u"15.07.2027");
    SYSTEMTIME st {};
    // The picker is changed by messages, behind the dialog's back: m_date keeps the 15th until
    // UpdateData(TRUE) fetches the 16th.
    SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    st.wDay = 16;
    SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_date.GetDay(), 16);
    EXPECT_EQ(dlg.m_date.GetMonth(), 7);
    dlg.DestroyWindow();
    GlobalFree(block);
}
