// The standard exchanges: numbers of every width written and read in the "C"
// form (also under a decimal-comma locale), their prompts from the platform's
// resource module, the range and length checks, check boxes, radio groups,
// combo and list boxes. Every failing save keeps the member, shows its prompt
// and leaves the focus on its control.

#include "platform/afx/DataExchange.h"

#include "platform/afx/AfxExtensionModule.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/core/Utf.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <functional>
#include <string>

namespace {

using dzt::controls::DialogItemTemplate;
using dzt::controls::DialogTemplate;
using dzt::controls::TemplateName;

// Drives dialog data exchange through a real dialog whose exchange code is swapped by each test.
// The fixture builds the dialog from a template in memory and fills its boxes; save and load then
// install a function and run UpdateData in one direction or the other. A save first empties the
// record of message boxes and moves the focus to the list, so shownPrompt, called after a failed
// save, sees just that save's box and where the focus went. The tests compare the member, the
// control's own state and the recorded prompt.
constexpr WORD kButton = 0x80, kEdit = 0x81, kListBox = 0x83, kComboBox = 0x85;
// The three radio buttons use 30, 31 and 32, counted up from kRadio0; 33 belongs to the group
// after them.
constexpr int kEditId = 10, kCheckId = 20, kRadio0 = 30, kAfterRadios = 33, kDropDown = 40, kDropList = 41, kList = 50;

// The controls share column and size and differ in y alone, measured in dialog units. The style
// given is added to the common child, visible and tab-stop bits.
DialogItemTemplate item(WORD cls, int id, DWORD style, short y)
{
    DialogItemTemplate i;
    i.windowClass = TemplateName::ofOrdinal(cls);
    i.title = TemplateName::ofText(u"");
    i.id = static_cast<DWORD>(id);
    i.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    i.x = 5;
    i.y = y;
    i.cx = 80;
    i.cy = 12;
    return i;
}

// Owns a dialog template in global memory for as long as the object lives. tmpl points into block
// and must not be used after the destructor has freed it.
struct GlobalTemplate {
    GlobalTemplate()
    {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        t.cx = 200;
        t.cy = 200;
        short y = 2;
        // Elements of a braced list are evaluated from left to right, so y grows in the order
        // written: 16 for the edit, 30 for the check box and 128 for the list box. WS_GROUP on the
        // first radio button and on kAfterRadios marks where the tested group begins and ends.
        t.items = { item(kEdit, kEditId, WS_BORDER | ES_AUTOHSCROLL, y += 14),
            item(kButton, kCheckId, BS_AUTO3STATE, y += 14),
            item(kButton, kRadio0, BS_AUTORADIOBUTTON | WS_GROUP, y += 14),
            item(kButton, kRadio0 + 1, BS_AUTORADIOBUTTON, y += 14),
            item(kButton, kRadio0 + 2, BS_AUTORADIOBUTTON, y += 14),
            item(kButton, kAfterRadios, BS_AUTORADIOBUTTON | WS_GROUP, y += 14),
            item(kComboBox, kDropDown, CBS_DROPDOWN, y += 14), item(kComboBox, kDropList, CBS_DROPDOWNLIST, y += 14),
            item(kListBox, kList, LBS_NOTIFY, y += 14) };
        const std::string bytes = dzt::controls::writeDialogTemplate(t);
        // A fixed block does not move and its handle is its address, so the pointer from
        // GlobalLock stays valid without being held locked.
        block = GlobalAlloc(GMEM_FIXED, bytes.size());
        auto* p = static_cast<char*>(GlobalLock(block));
        std::copy(bytes.begin(), bytes.end(), p);
        tmpl = reinterpret_cast<LPCDLGTEMPLATE>(p);
    }
    ~GlobalTemplate() { GlobalFree(block); }
    HGLOBAL block = nullptr;
    LPCDLGTEMPLATE tmpl = nullptr;
};

class CExchangeDialog : public CDialog {
public:
    // The exchange to run, replaced by each save or load of the fixture.
    std::function<void(CDataExchange*)> exchange;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Calling an empty std::function throws, so an exchange that runs before a test has set
        // one, for instance during creation, has to pass by.
        if (exchange)
            exchange(pDX);
    }
};

class DataExchangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dzt::afx::startClassLibrary());
        ASSERT_TRUE(dlg.CreateIndirect(t.tmpl));
        // The boxes have no sorting style, so in all three Alpha, Beta and Gamma get the indexes
        // 0, 1 and 2. The combo and list test relies on this.
        for (const char16_t* s : { u"Alpha", u"Beta", u"Gamma" }) {
            SendDlgItemMessage(dlg.m_hWnd, kDropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            SendDlgItemMessage(dlg.m_hWnd, kDropList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            SendDlgItemMessage(dlg.m_hWnd, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        // Comes after the window is destroyed, so that temporary wrappers for its handles do not
        // carry over into the next test.
        CWnd::DeleteTempMap();
    }
    HWND control(int id) { return GetDlgItem(dlg.m_hWnd, id); }
    CString text(int id) { return dzt::afx::windowText(control(id)); }
    void type(const char16_t* s) { SetWindowText(control(kEditId), s); }
    // Saves with the exchange; true when it succeeded.
    template<typename F> bool save(F f)
    {
        // Forgets earlier boxes, so that exactly one recorded call after a failed save means that
        // this save showed it.
        dzt::win::MessageBoxScript::instance().clear();
        dlg.exchange = [&](CDataExchange* pDX) { f(pDX); };
        // Away from the edit, so a failure is seen putting the focus back.
        SetFocus(control(kList));
        // UpdateData answers FALSE when a routine in the exchange has failed; the comparison turns
        // the BOOL into a bool.
        return dlg.UpdateData(TRUE) != FALSE;
    }
    template<typename F> void load(F f)
    {
        dlg.exchange = [&](CDataExchange* pDX) { f(pDX); };
        // ASSERT_TRUE needs a function returning void, and on failure it leaves only load, not the
        // calling test.
        ASSERT_TRUE(dlg.UpdateData(FALSE));
    }
    // The one box shown, and the focus on the edit.
    std::u16string shownPrompt(int focusId = kEditId)
    {
        const auto& calls = dzt::win::MessageBoxScript::instance().calls();
        // A non-fatal check, since this function returns a value. With no box recorded the result
        // is an empty string, which matches none of the expected prompts.
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(GetFocus(), control(focusId));
        return calls.empty() ? std::u16string() : calls.back().text;
    }

    // Declared before the dialog, so the template memory is released only after the dialog object
    // is gone.
    GlobalTemplate t;
    CExchangeDialog dlg;
};

// Loads the expected text from the resources by ID. The number tests thereby check which prompt
// appears, while the wording itself is fixed once in the test that follows.
CString prompt(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

TEST_F(DataExchangeTest, PromptsAreStringResourcesOfThePlatformModule)
{
    struct Row {
        UINT id;
        const char16_t* text;
    };
    const Row rows[] = { { AFX_IDP_PARSE_INT, u"Bitte geben Sie eine ganze Zahl ein." },
        { AFX_IDP_PARSE_REAL, u"Bitte geben Sie eine Zahl ein." },
        { AFX_IDP_PARSE_INT_RANGE, u"Bitte geben Sie eine ganze Zahl zwischen %1 und %2 ein." },
        { AFX_IDP_PARSE_REAL_RANGE, u"Bitte geben Sie eine Zahl zwischen %1 und %2 ein." },
        { AFX_IDP_PARSE_STRING_SIZE, u"Bitte geben Sie höchstens %1 Zeichen ein." },
        { AFX_IDP_PARSE_RADIO_BUTTON, u"Bitte wählen Sie eine der Schaltflächen." },
        { AFX_IDP_PARSE_BYTE, u"Bitte geben Sie eine ganze Zahl zwischen 0 und 255 ein." },
        { AFX_IDP_PARSE_UINT, u"Bitte geben Sie eine positive ganze Zahl ein." } };
    // Fixes the numeric value of the ID as well, since the table above would also pass with
    // different numbers.
    EXPECT_EQ(AFX_IDP_PARSE_REAL, 0xF111u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(prompt(row.id), row.text);
    }
    CString s;
    // Puts the two strings in place of %1 and %2, the same markers that the range prompts carry.
    AfxFormatString2(s, AFX_IDP_PARSE_INT_RANGE, u"1", u"9");
    EXPECT_EQ(s, u"Bitte geben Sie eine ganze Zahl zwischen 1 und 9 ein.");
    dzt::win::MessageBoxScript::instance().clear();
    // Given an ID instead of a text, AfxMessageBox has to load the string itself. The script
    // records the box, so the text can be read back afterwards.
    AfxMessageBox(AFX_IDP_PARSE_REAL, MB_OK);
    ASSERT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 1u);
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls()[0].text, u"Bitte geben Sie eine Zahl ein.");
}

// One text typed into the edit and the outcome expected of a save. For a text that is refused,
// value is not looked at and stands at 0.
struct NumberRow {
    const char16_t* text;
    bool valid;
    double value; // the member afterwards (7 when the save failed: it keeps its value)
};

// Runs the rows against the DDX_Text overload chosen by T. The fixture's helpers are protected and
// out of reach for a free function, so the tests hand them in as callbacks.
template<typename T>
void checkNumbers(DataExchangeTest& test, const NumberRow* rows, std::size_t n, UINT promptId,
    const std::function<bool(std::function<void(CDataExchange*)>)>& save,
    const std::function<void(const char16_t*)>& type, const std::function<std::u16string()>& shown)
{
    (void)test;
    for (std::size_t i = 0; i < n; ++i) {
        const NumberRow& row = rows[i];
        SCOPED_TRACE(dzt::toUtf8(row.text));
        // Starts each row at 7, so a refused text can be seen to leave the member alone. An
        // accepted row should not expect 7 itself, as an untouched member would then pass.
        T member = static_cast<T>(7);
        type(row.text);
        const bool ok = save([&](CDataExchange* pDX) { DDX_Text(pDX, kEditId, member); });
        EXPECT_EQ(ok, row.valid);
        if (ok) {
            EXPECT_EQ(member, static_cast<T>(row.value));
            // Must skip the prompt check: shown expects exactly one box and would report a failure
            // after a successful save.
            continue;
        }
        EXPECT_EQ(member, static_cast<T>(7));
        EXPECT_EQ(shown(), prompt(promptId).GetString());
    }
}

TEST_F(DataExchangeTest, NumbersSaveOnlyWholeNumberTexts)
{
    // Wraps the member template save, which cannot be passed as a function object itself.
    auto saver = [&](std::function<void(CDataExchange*)> f) { return save(f); };
    auto typer = [&](const char16_t* s) { type(s); };
    auto shown = [&] { return shownPrompt(); };
    // Blanks around the number and a single sign are accepted. An empty text, a fraction with
    // either separator, two signs or a second number are refused, so the whole text has to be one
    // integer.
    const NumberRow whole[] = { { u"12", true, 12 }, { u" -7\t", true, -7 }, { u"+4", true, 4 }, { u"abc", false, 0 },
        { u"", false, 0 }, { u"1.5", false, 0 }, { u"1,5", false, 0 }, { u"+-3", false, 0 }, { u"3 4", false, 0 } };
    checkNumbers<int>(*this, whole, std::size(whole), AFX_IDP_PARSE_INT, saver, typer, shown);
    checkNumbers<long>(*this, whole, std::size(whole), AFX_IDP_PARSE_INT, saver, typer, shown);
    checkNumbers<short>(*this, whole, std::size(whole), AFX_IDP_PARSE_INT, saver, typer, shown);
    // One past the limit must be refused and not wrapped: 32768 cut to 16 bits would come out as
    // -32768.
    const NumberRow shorts[] = { { u"32767", true, 32767 }, { u"32768", false, 0 }, { u"-32769", false, 0 } };
    checkNumbers<short>(*this, shorts, std::size(shorts), AFX_IDP_PARSE_INT, saver, typer, shown);
    // The second text has 20 digits and exceeds even a signed 64-bit number, so it must fail
    // whatever the width of long.
    const NumberRow longs[] = { { u"-2147483648", true, -2147483648.0 }, { u"99999999999999999999", false, 0 } };
    checkNumbers<long>(*this, longs, std::size(longs), AFX_IDP_PARSE_INT, saver, typer, shown);
    // 4294967295 is the largest 32-bit value, and a double holds it exactly, so the table can
    // carry it. "-1" must be refused and not turn into that same value.
    const NumberRow unsignedRows[] = { { u"4294967295", true, 4294967295.0 }, { u"4294967296", false, 0 },
        { u"-1", false, 0 }, { u" 8 ", true, 8 } };
    checkNumbers<UINT>(*this, unsignedRows, std::size(unsignedRows), AFX_IDP_PARSE_UINT, saver, typer, shown);
    // The byte prompt names the range 0 to 255 and is expected for 256 and -1 as well as for a
    // text that is no number.
    const NumberRow bytes[]
        = { { u"255", true, 255 }, { u"0", true, 0 }, { u"256", false, 0 }, { u"-1", false, 0 }, { u"x", false, 0 } };
    checkNumbers<BYTE>(*this, bytes, std::size(bytes), AFX_IDP_PARSE_BYTE, saver, typer, shown);
}

TEST_F(DataExchangeTest, RealsSaveDecimalPointNumbersOnly)
{
    auto saver = [&](std::function<void(CDataExchange*)> f) { return save(f); };
    auto typer = [&](const char16_t* s) { type(s); };
    auto shown = [&] { return shownPrompt(); };
    // C's strtod would take "inf", "nan" and "0x10", yet the exchange has to refuse them, and
    // "1e999" is beyond a double. The accepted values are exact in binary, so the float run can
    // compare them for equality too.
    const NumberRow reals[] = { { u"2.5", true, 2.5 }, { u" -0.125 ", true, -0.125 }, { u"1e3", true, 1000 },
        { u"+.5", true, 0.5 }, { u"2,5", false, 0 }, { u"abc", false, 0 }, { u"", false, 0 }, { u"inf", false, 0 },
        { u"nan", false, 0 }, { u"1e999", false, 0 }, { u"0x10", false, 0 }, { u"5x", false, 0 } };
    checkNumbers<double>(*this, reals, std::size(reals), AFX_IDP_PARSE_REAL, saver, typer, shown);
    checkNumbers<float>(*this, reals, std::size(reals), AFX_IDP_PARSE_REAL, saver, typer, shown);
    // Beyond the float's range is no float.
    const NumberRow big[] = { { u"1e300", false, 0 } };
    checkNumbers<float>(*this, big, std::size(big), AFX_IDP_PARSE_REAL, saver, typer, shown);
}

// The user's numeric locale writes a decimal comma; the exchanges never follow it.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
        : m_saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        // setlocale returns null for a locale that is not installed and leaves the current one in
        // force, so active tells whether the comma really applies.
        active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // The locale belongs to the whole process, so tests that run later would inherit the comma if
    // it were not put back.
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    bool active = false;

private:
    std::string m_saved;
};

TEST_F(DataExchangeTest, NumbersLoadInTheCFormUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    // Without the comma locale the test would pass without proving anything, so it is skipped.
    if (!locale.active)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    struct Row {
        std::function<void(CDataExchange*)> exchange;
        const char16_t* shown;
    };
    // Doubles show 15 significant digits and floats 6. So 1234567 becomes 1.23457e+06, and 0.1f
    // reads 0.1, where 15 digits would show 0.100000001490116.
    double third = 1.0 / 3, d = 2.5;
    float f = 1234567.0f, g = 0.1f;
    long l = -5;
    short s = -32768;
    BYTE b = 200;
    // Above the largest signed value; formatted as a signed int it would read -294967296.
    UINT u = 4000000000u;
    const Row rows[] = { { [&](CDataExchange* p) { DDX_Text(p, kEditId, third); }, u"0.333333333333333" },
        { [&](CDataExchange* p) { DDX_Text(p, kEditId, d); }, u"2.5" },
        { [&](CDataExchange* p) { DDX_Text(p, kEditId, f); }, u"1.23457e+06" },
        { [&](CDataExchange* p) { DDX_Text(p, kEditId, g); }, u"0.1" },
        { [&](CDataExchange* p) { DDX_Text(p, kEditId, l); }, u"-5" },
        { [&](CDataExchange* p) { DDX_Text(p, kEditId, s); }, u"-32768" },
        { [&](CDataExchange* p) { DDX_Text(p, kEditId, b); }, u"200" },
        { [&](CDataExchange* p) { DDX_Text(p, kEditId, u); }, u"4000000000" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.shown));
        load(row.exchange);
        EXPECT_EQ(text(kEditId), row.shown);
    }
    // And they read back as they were written.
    type(u"2.75");
    // The comma locale is still in force here, so this also covers reading a point under it.
    EXPECT_TRUE(save([&](CDataExchange* p) { DDX_Text(p, kEditId, d); }));
    EXPECT_EQ(d, 2.75);
}

TEST_F(DataExchangeTest, RangeChecksFailOnSaveOnlyWithTheirPrompt)
{
    struct Row {
        const char* name;
        std::function<void(CDataExchange*)> check;
        bool valid;
        const char16_t* shown;
    };
    // The limits belong to the range: 5 passes in 1 to 5, and 7 in 7 to 7. NaN must fail although
    // every ordering comparison with it is false, so asking only whether it is below or above the
    // limits would let it through. The limits in the prompts use the same digits as loading, 6 for
    // float and 15 for double.
    const Row rows[] = {
        { "int inside", [](CDataExchange* p) { DDV_MinMaxInt(p, 5, 1, 5); }, true, nullptr },
        { "int below", [](CDataExchange* p) { DDV_MinMaxInt(p, 0, 1, 5); }, false,
            u"Bitte geben Sie eine ganze Zahl zwischen 1 und 5 ein." },
        { "uint above", [](CDataExchange* p) { DDV_MinMaxUInt(p, 4000000000u, 0, 3000000000u); }, false,
            u"Bitte geben Sie eine ganze Zahl zwischen 0 und 3000000000 ein." },
        { "long below", [](CDataExchange* p) { DDV_MinMaxLong(p, -10, -9, 9); }, false,
            u"Bitte geben Sie eine ganze Zahl zwischen -9 und 9 ein." },
        { "dword inside", [](CDataExchange* p) { DDV_MinMaxDWord(p, 7, 7, 7); }, true, nullptr },
        { "byte above", [](CDataExchange* p) { DDV_MinMaxByte(p, 200, 10, 100); }, false,
            u"Bitte geben Sie eine ganze Zahl zwischen 10 und 100 ein." },
        { "float above", [](CDataExchange* p) { DDV_MinMaxFloat(p, 2.5f, 0.5f, 1.25f); }, false,
            u"Bitte geben Sie eine Zahl zwischen 0.5 und 1.25 ein." },
        { "double below", [](CDataExchange* p) { DDV_MinMaxDouble(p, -1, 0.1, 1.0 / 3); }, false,
            u"Bitte geben Sie eine Zahl zwischen 0.1 und 0.333333333333333 ein." },
        { "double nan", [](CDataExchange* p) { DDV_MinMaxDouble(p, std::nan(""), 0, 1); }, false,
            u"Bitte geben Sie eine Zahl zwischen 0 und 1 ein." },
        { "text too long", [](CDataExchange* p) { DDV_MaxChars(p, u"abcd", 3); }, false,
            u"Bitte geben Sie höchstens 3 Zeichen ein." },
        { "text fits", [](CDataExchange* p) { DDV_MaxChars(p, u"abc", 3); }, true, nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CString member = u"x";
        // DDX_Text has to come first. The check receives only a value and no control ID, so the
        // edit last exchanged is where the focus goes on failure. The checks use fixed values, so
        // the text in the edit does not matter.
        const bool ok = save([&](CDataExchange* p) {
            DDX_Text(p, kEditId, member);
            row.check(p);
        });
        EXPECT_EQ(ok, row.valid);
        if (!row.valid) {
            // Asked only after a failure, since shownPrompt expects one box.
            EXPECT_EQ(shownPrompt(), row.shown);
        }
        // Loading checks nothing.
        dzt::win::MessageBoxScript::instance().clear();
        // Runs the failing rows too: values out of range must load without a box, and load itself
        // asserts that UpdateData succeeded.
        load([&](CDataExchange* p) {
            DDX_Text(p, kEditId, member);
            row.check(p);
        });
        EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
    }
    // On load the length check limits the edit.
    CString member = u"x";
    // The check limits the edit exchanged just before it, so the order of the two calls matters
    // here as well.
    load([&](CDataExchange* p) {
        DDX_Text(p, kEditId, member);
        DDV_MaxChars(p, member, 12);
    });
    // The loads in the loop left a limit of 3 on this edit, so 12 shows that the last check
    // replaced it.
    EXPECT_EQ(SendMessage(control(kEditId), EM_GETLIMITTEXT, 0, 0), 12);
}

TEST_F(DataExchangeTest, CheckBoxesAndRadioGroups)
{
    // 5 is no check state; it must load as unchecked and so read back as BST_UNCHECKED. The
    // indeterminate state can be shown because the template makes this a three-state box.
    for (int state : { int(BST_CHECKED), int(BST_INDETERMINATE), int(BST_UNCHECKED), 5 }) {
        SCOPED_TRACE(state);
        int v = state;
        load([&](CDataExchange* p) { DDX_Check(p, kCheckId, v); });
        // No valid state, so the save must have written the member for the comparison to hold.
        int back = -3;
        EXPECT_TRUE(save([&](CDataExchange* p) { DDX_Check(p, kCheckId, back); }));
        EXPECT_EQ(back, state == 5 ? BST_UNCHECKED : state);
    }
    // The group ends before the next control with WS_GROUP.
    SendMessage(control(kAfterRadios), BM_SETCHECK, BST_CHECKED, 0);
    // -1 and 7 name no button of the group and must clear the marks. Coming after 1, the -1 finds
    // a button checked that has to be released.
    for (int index : { 0, 2, 1, -1, 7 }) {
        SCOPED_TRACE(index);
        int v = index;
        load([&](CDataExchange* p) { DDX_Radio(p, kRadio0, v); });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(SendMessage(control(kRadio0 + i), BM_GETCHECK, 0, 0), i == index ? BST_CHECKED : BST_UNCHECKED);
        // Neither an index nor the -1 for no selection, so a save that wrote nothing would be
        // noticed.
        int back = 99;
        EXPECT_TRUE(save([&](CDataExchange* p) { DDX_Radio(p, kRadio0, back); }));
        // With no button checked the member becomes -1, so 7 does not come back as 7.
        EXPECT_EQ(back, index >= 0 && index < 3 ? index : -1);
    }
    // Checked before the loop and still checked after five loads, so the exchange did not reach
    // past the end of the group.
    EXPECT_EQ(SendMessage(control(kAfterRadios), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Not the first button of a group: the exchange fails.
    int v = 0;
    // The second radio button lacks WS_GROUP, and so it cannot stand for the start of a group.
    EXPECT_FALSE(save([&](CDataExchange* p) { DDX_Radio(p, kRadio0 + 1, v); }));
}

TEST_F(DataExchangeTest, ComboAndListBoxes)
{
    struct Row {
        const char16_t* loaded;
        int exactIndex; // DDX_CBStringExact's selection
        int prefixIndex; // DDX_CBString's and DDX_LBString's
    };
    // The rows cover an exact text, one differing only in case, a mere beginning and a text that
    // is not there. "Ga" follows "gamma", so the exact search must also clear the selection of
    // index 2 left by the row before.
    const Row rows[] = { { u"Beta", 1, 1 }, { u"gamma", 2, 2 }, { u"Ga", -1, 2 }, { u"Delta", -1, -1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.loaded));
        CString value = row.loaded;
        load([&](CDataExchange* p) {
            DDX_CBStringExact(p, kDropList, value);
            DDX_CBString(p, kDropDown, value);
            DDX_LBString(p, kList, value);
        });
        EXPECT_EQ(SendMessage(control(kDropList), CB_GETCURSEL, 0, 0), row.exactIndex);
        EXPECT_EQ(SendMessage(control(kDropDown), CB_GETCURSEL, 0, 0), row.prefixIndex);
        EXPECT_EQ(SendMessage(control(kList), LB_GETCURSEL, 0, 0), row.prefixIndex);
        CString list, drop, box;
        // 9 is no index of these boxes, so both the found index and the -1 for none must have been
        // written by the save.
        int comboIndex = 9, listIndex = 9;
        EXPECT_TRUE(save([&](CDataExchange* p) {
            DDX_CBString(p, kDropList, list);
            DDX_CBString(p, kDropDown, drop);
            DDX_LBString(p, kList, box);
            DDX_CBIndex(p, kDropList, comboIndex);
            DDX_LBIndex(p, kList, listIndex);
        }));
        // Must list the same texts in the same order as SetUp, because the expected indexes look
        // up the strings here.
        const char16_t* items[] = { u"Alpha", u"Beta", u"Gamma" };
        // A drop-down list has no edit to keep a foreign text, so without a selection it saves an
        // empty string.
        EXPECT_EQ(list, row.exactIndex < 0 ? u"" : items[row.exactIndex]);
        // The drop-down's edit shows the item, or the text when none begins with it.
        EXPECT_EQ(drop, row.prefixIndex < 0 ? row.loaded : items[row.prefixIndex]);
        EXPECT_EQ(box, row.prefixIndex < 0 ? u"" : items[row.prefixIndex]);
        // Having nothing selected is no failure: the save above succeeds and the index becomes -1.
        EXPECT_EQ(comboIndex, row.exactIndex);
        EXPECT_EQ(listIndex, row.prefixIndex);
    }
    // Loads by index instead of text. The last row left both boxes without a selection, so the 2
    // found below comes from this load.
    int index = 2;
    load([&](CDataExchange* p) {
        DDX_CBIndex(p, kDropDown, index);
        DDX_LBIndex(p, kList, index);
    });
    EXPECT_EQ(SendMessage(control(kDropDown), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(control(kList), LB_GETCURSEL, 0, 0), 2);
}

} // namespace
