// The exchanges of unit-setting values: the display text and the label in
// the display unit, input read in the display unit into the base unit,
// variable names kept as names, the number prompt and the range messages
// (the number exchange failing silently without one), the label's place,
// least width, id cycle and drawing, and the record the edit and label share.

#include "ui/units/UnitEditExchange.h"

#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "base/units/UnitCatalog.h"
#include "base/units/dorUnitSetting.h"
#include "base/units/dorUnitValue.h"
#include "platform/afx/AfxExtensionModule.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/testing/ActionScript.h"
#include "platform/win/Menus.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowGeometry.h"
#include "tests/testkit/ExchangeDialog.h"
#include "ui/units/CUnitLableButton.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Runs the unit exchanges on a dialog with two edits and compares the edit text, the label window,
// the message boxes and the caller's variable with fixed expectations. A load writes the value
// into the edit and makes or updates the label; a save reads the edit back, and a failed save must
// leave the variable alone. The unit settings are shared objects, so changing a display unit
// affects both edits when they use the same setting. A label can be looked up only after a load
// has made it, and the popup tests first make the dialog the thread's main window.
constexpr int kEdit = 100, kSecond = 101;

// Answers variable lookups from a map by exact, case-sensitive match. A miss returns false and
// leaves the caller's value untouched.
struct Variables final : dzt::FormulaServices {
    std::map<std::u16string, double> values;
    bool getVariableByCode(double& value, LPCTSTR code) override
    {
        auto it = values.find(code);
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
};

class UnitEditExchangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running. The dialog is a member, so it
        // is constructed before SetUp and its window can only be checked here.
        ASSERT_TRUE(dzt::afx::startClassLibrary());
        ASSERT_TRUE(dlg.made());
        // Text now measures six pixels a character, "m" 6 and "mm" 12. The label widths checked
        // below depend on this.
        dzt::gdi::setFixedMetrics(6);
    }
    // Frees the temporary CWnd wrappers that handle lookups leave behind, so none is carried into
    // the next test.
    void TearDown() override { CWnd::DeleteTempMap(); }
    // Finds the label through the record attached to the edit and not by control id, because ids
    // can repeat. An edit without a record gives null.
    HWND label(int id) const
    {
        dorUnitCtrlData* record = dzt::units::unitCtrlDataOf(dlg.edit(id));
        return record ? record->label : nullptr;
    }
    CString labelText(int id) const { return dzt::afx::windowText(label(id)); }
    // A window's rectangle in the dialog's client coordinates.
    RECT placeOf(HWND h) const
    {
        RECT r {};
        GetWindowRect(h, &r);
        // The RECT is passed as two points, left-top and right-bottom. The null source window
        // means the input is in screen coordinates, as GetWindowRect delivers it.
        MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Switches the shared setting together with the format and precision that belong to the unit.
    // An edit shows the change at its next load, so callers load again afterwards.
    static void showIn(dorUnitSetting* setting, enUnit unit)
    {
        setting->displayUnit = unit;
        getDefaultUnitFormat(setting->displayFormat, setting->displayPrecision, unit);
    }

    dzt::test::ExchangeDialog dlg { kEdit, kSecond };
};

TEST_F(UnitEditExchangeTest, HeightShownInMetresThenInFeet)
{
    dorUnitValue height(2.5, usHoeheGebaeude());
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { height.ddx(p, kEdit, true); }));
    EXPECT_EQ(dlg.text(kEdit), u"2.50");
    ASSERT_NE(label(kEdit), nullptr);
    EXPECT_EQ(labelText(kEdit), u"m");
    // The edit and its label carry one record.
    dorUnitCtrlData* record = dzt::units::unitCtrlDataOf(dlg.edit(kEdit));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(dzt::units::unitCtrlDataOf(label(kEdit)), record);
    EXPECT_EQ(record->setting, usHoeheGebaeude());
    EXPECT_EQ(dzt::units::unitCtrlDataList().GetCount(), 1);

    // Feet: fractions in quarters.
    showIn(usHoeheGebaeude(), UNIT_FT);
    // Kept to show that the second load updates the existing label window and does not create
    // another one.
    HWND before = label(kEdit);
    // 2.5 m is about 8.202 ft, and the nearest quarter is 8 1/4.
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { height.ddx(p, kEdit, true); }));
    EXPECT_EQ(dlg.text(kEdit), u"8 1/4");
    EXPECT_EQ(labelText(kEdit), u"ft");
    EXPECT_EQ(label(kEdit), before);
    EXPECT_EQ(dzt::units::unitCtrlDataList().GetCount(), 1);
    // The save reads the rounded text and not the loaded value, so the height moves from 2.5 m to
    // 8.25 * 0.3048 = 2.5146 m.
    ASSERT_TRUE(dlg.save([&](CDataExchange* p) { height.ddx(p, kEdit, true); }));
    EXPECT_NEAR(height.getValue(), 8.25 * 0.3048, 1e-9);
}

TEST_F(UnitEditExchangeTest, VariableNamesStayNames)
{
    Variables variables;
    variables.values[u"H03"] = 3.1;
    dzt::services().formulas = &variables;
    dorUnitValue height(2.5, usHoeheGebaeude());
    // The map knows only "H03", so the typed "h3" has to be brought into that form before its
    // value can be found. The member then keeps the name as its text and 3.1 as its value.
    dlg.type(kEdit, u"h3");
    ASSERT_TRUE(dlg.save([&](CDataExchange* p) { height.ddx(p, kEdit, false); }));
    EXPECT_EQ(height.text, u"H03");
    EXPECT_DOUBLE_EQ(height.getValue(), 3.1);
    // Loading shows the stored name again and not the 3.1 behind it.
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { height.ddx(p, kEdit, false); }));
    EXPECT_EQ(dlg.text(kEdit), u"H03");
    // Without a label asked for, none is made.
    EXPECT_EQ(label(kEdit), nullptr);
}

TEST_F(UnitEditExchangeTest, InputThatIsNoNumberKeepsTheValue)
{
    CString stored = u"2.00000000";
    // Four ways of not being a number: a word, nothing at all, two numbers with a semicolon
    // between them, and a division by zero.
    for (const char16_t* typed : { u"abc", u"", u"2;3", u"4/0" }) {
        SCOPED_TRACE(dzt::toUtf8(typed));
        dlg.type(kEdit, typed);
        // The focus is moved away first, so that finding it on the first edit afterwards proves
        // that the failed save put it there.
        SetFocus(dlg.edit(kSecond));
        EXPECT_FALSE(
            dlg.save([&](CDataExchange* p) { ddxUnitEdit(p, kEdit, stored, usLaengeGebaeude(), true, nullptr); }));
        EXPECT_EQ(stored, u"2.00000000");
        ASSERT_EQ(dlg.boxes().size(), 1u);
        EXPECT_EQ(dlg.boxes()[0], u"Geben Sie eine Zahl ein");
        EXPECT_EQ(GetFocus(), dlg.edit(kEdit));
    }
    // The same rule for the two exchanges that hold a double: the failed save leaves the 1 in
    // place.
    dorUnitNumber number(1, usLaengeGebaeude());
    dlg.type(kEdit, u"abc");
    EXPECT_FALSE(dlg.save([&](CDataExchange* p) { number.ddx(p, kEdit, true); }));
    EXPECT_EQ(number.value, 1);
    double base = 1;
    EXPECT_FALSE(dlg.save([&](CDataExchange* p) { ddxUnitEditNumber(p, kEdit, base, usLaengeGebaeude(), true); }));
    EXPECT_EQ(base, 1);
    EXPECT_EQ(dlg.boxes().size(), 1u);
}

TEST_F(UnitEditExchangeTest, RangeMessagesInTheDisplayUnit)
{
    // The limits are passed in metres, the base unit, while input and messages are in centimetres:
    // the limits 0 and 10 appear as 0.0 and 1000.0.
    showIn(usLaengeGebaeude(), UNIT_CM);
    struct Row {
        const char* name;
        std::function<bool(CDataExchange*)> exchange; // true when the member took the value
        const char16_t* message; // null: no box
    };
    // The rows capture these four variables by reference, so the loop can reset them before a row
    // and inspect them after it.
    CString stored = u"1.00000000";
    double base = 1;
    dorUnitValue value(1, usLaengeGebaeude());
    dorUnitNumber number(1, usLaengeGebaeude());
    // A caller's message receives the lower limit, the upper limit and the unit symbol, in that
    // order. Each row uses its own separators, so a mix-up of the texts would show.
    const Row rows[] = {
        { "stored text, own text",
            [&](CDataExchange* p) {
                ddxUnitEdit(p, kEdit, stored, usLaengeGebaeude(), true, nullptr, 0, 10);
                return true;
            },
            u"Geben Sie bitte einen Wert zwischen 0.0 und 1000.0 cm an." },
        { "stored text, caller's",
            [&](CDataExchange* p) {
                ddxUnitEdit(p, kEdit, stored, usLaengeGebaeude(), true, nullptr, 0, 10, u"%s..%s [%s]");
                return true;
            },
            u"0.0..1000.0 [cm]" },
        { "number, caller's",
            [&](CDataExchange* p) {
                ddxUnitEditNumber(p, kEdit, base, usLaengeGebaeude(), true, 0, 10, u"%s-%s %s");
                return true;
            },
            u"0.0-1000.0 cm" },
        { "number, silent",
            [&](CDataExchange* p) {
                ddxUnitEditNumber(p, kEdit, base, usLaengeGebaeude(), true, 0, 10);
                return true;
            },
            nullptr },
        { "value",
            [&](CDataExchange* p) {
                value.ddx(p, kEdit, true, 0, 10, u"%s/%s/%s");
                return true;
            },
            u"0.0/1000.0/cm" },
        { "unit number",
            [&](CDataExchange* p) {
                number.ddx(p, kEdit, true, 0, 10);
                return true;
            },
            u"Geben Sie bitte einen Wert zwischen 0.0 und 1000.0 cm an." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All four variables go back to 1 because the rows share them and the checks below look at
        // all four, whichever one the row writes.
        stored = u"1.00000000";
        base = 1;
        value = 1;
        number = 1;
        // 1500 cm is 15 m, above the upper limit of 10 m.
        dlg.type(kEdit, u"1500");
        EXPECT_FALSE(dlg.save([&](CDataExchange* p) { row.exchange(p); }));
        EXPECT_EQ(stored, u"1.00000000");
        EXPECT_EQ(base, 1);
        EXPECT_EQ(value.getValue(), 1);
        EXPECT_EQ(number.value, 1);
        if (row.message) {
            ASSERT_EQ(dlg.boxes().size(), 1u);
            EXPECT_EQ(dlg.boxes()[0], row.message);
        } else {
            // Here the failed save is the only sign that the input was refused.
            EXPECT_TRUE(dlg.boxes().empty());
        }
        // Inside the range (the limits included) the value is taken.
        dlg.type(kEdit, u"1000");
        EXPECT_TRUE(dlg.save([&](CDataExchange* p) { row.exchange(p); }));
        // A row writes just one of the four variables and the others still hold 1, so this is true
        // only if the row's own variable received 1000 cm as 10 m.
        EXPECT_TRUE(stored == u"10.00000000" || base == 10 || value.getValue() == 10 || number.value == 10);
    }
    // The largest double as min turns the check off.
    dlg.type(kEdit, u"99999");
    // No limits are passed, so 99999 cm is accepted and becomes 999.99 m, far above the limit used
    // by the rows.
    EXPECT_TRUE(dlg.save([&](CDataExchange* p) { ddxUnitEditNumber(p, kEdit, base, usLaengeGebaeude(), true); }));
    EXPECT_DOUBLE_EQ(base, 999.99);
}

TEST_F(UnitEditExchangeTest, LabelPlaceWidthAndIds)
{
    double base = 1;
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxUnitEditNumber(p, kEdit, base, usLaengeGebaeude(), true); }));
    const RECT edit = placeOf(dlg.edit(kEdit));
    const RECT r = placeOf(label(kEdit));
    EXPECT_EQ(r.left, edit.right + 3);
    EXPECT_EQ(r.top, edit.top + 2);
    EXPECT_EQ(r.bottom, edit.bottom);
    // "m" is 6 pixels at the fixed metrics: the least width is 10.
    EXPECT_EQ(r.right - r.left, 10);
    // The first label made in this test is expected to take the first id of the cycle.
    EXPECT_EQ(GetDlgCtrlID(label(kEdit)), 64000);
    // The low four bits of a button's style hold its type, so the other style bits are masked out
    // before the comparison.
    EXPECT_EQ(GetWindowLongPtr(label(kEdit), GWL_STYLE) & 0xF, BS_OWNERDRAW);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(label(kEdit), WM_GETFONT, 0, 0)),
        reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // A wider symbol gets its measured width.
    showIn(usLaengeGebaeude(), UNIT_MM);
    // This load reuses the label and takes no new id, which is why the loop below expects 64001
    // first.
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxUnitEditNumber(p, kEdit, base, usLaengeGebaeude(), true); }));
    EXPECT_EQ(placeOf(label(kEdit)).right - placeOf(label(kEdit)).left, 12);
    EXPECT_EQ(labelText(kEdit), u"mm");
    // The ids cycle through 64000..64100: the one after 64100 is 64000 again.
    for (UINT expected = 64001; expected <= 64100; ++expected)
        ASSERT_EQ(dzt::units::nextUnitLabelId(), expected);
    // The loop used up 64001 to 64100, so this new label starts the cycle again. Both labels now
    // have the id 64000 and are still told apart, since label() goes through the edit's record.
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxUnitEditNumber(p, kSecond, base, usLaengeGebaeude(), true); }));
    EXPECT_EQ(GetDlgCtrlID(label(kSecond)), 64000);
    EXPECT_EQ(dzt::units::unitCtrlDataList().GetCount(), 2);
    // The labels go with the dialog (the button deletes its own object); the records stay listed.
    dlg.DestroyWindow();
    EXPECT_EQ(dzt::units::unitCtrlDataList().GetCount(), 2);
}

TEST_F(UnitEditExchangeTest, LabelDrawsItsSymbolOnTheButtonFace)
{
    double base = 1;
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxUnitEditNumber(p, kEdit, base, usLaengeGebaeude(), true); }));
    HWND h = label(kEdit);
    ASSERT_TRUE(dzt::gdi::setWindowRecording(h, true));
    // RDW_UPDATENOW makes the window paint before the call returns, so the recording is complete
    // when it is read below.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const auto calls = dzt::gdi::windowRecordedCalls(h);
    dzt::gdi::setWindowRecording(h, false);
    std::string all;
    for (const auto& c : calls)
        all += c + "\n";
    // The fill must use the button face colour and the text must be the symbol. On failure the
    // whole recording is printed.
    EXPECT_NE(all.find("240, 240, 240"), std::string::npos) << all;
    EXPECT_NE(all.find("\"m\""), std::string::npos) << all;
    // Hidden, it draws nothing.
    ShowWindow(h, SW_HIDE);
    DRAWITEMSTRUCT dis {};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = h;
    dis.hDC = GetDC(h);
    dzt::gdi::setRecording(dis.hDC, true);
    // A hidden window receives no painting of its own, so DrawItem is called directly with a
    // recording device context. FromHandlePermanent returns the button object attached to the
    // label, not a temporary wrapper, which the cast relies on.
    static_cast<CUnitLableButton*>(CWnd::FromHandlePermanent(h))->DrawItem(&dis);
    EXPECT_TRUE(dzt::gdi::recordedCalls(dis.hDC).empty());
    ReleaseDC(h, dis.hDC);
}

TEST_F(UnitEditExchangeTest, PopupSwitchesTheFocusedEditToFeet)
{
    dorUnitValue height(2.5, usHoeheGebaeude());
    double other = 1;
    // Both exchanges use the same setting, so a unit chosen at the first edit must also change the
    // second edit's label.
    const auto exchange = [&](CDataExchange* p) {
        height.ddx(p, kEdit, true);
        ddxUnitEditNumber(p, kSecond, other, usHoeheGebaeude(), true);
    };
    ASSERT_TRUE(dlg.load(exchange));
    // Popups are owned by the thread's main window.
    dzt::win::setThreadMainWindow(dlg.m_hWnd);
    auto& tracker = dzt::win::PopupTracker::instance();
    tracker.clearRecords();
    const std::string feet = dzt::toUtf8(getUnitName(UNIT_FT));
    // The two menu lines come first because they are the answers for menus still to open: the
    // first picks feet, the second closes the menu without a choice. The popup line then opens the
    // menu at the first edit.
    auto ran = dzt::drive::runActionScript("menu \"" + feet + "\"\nmenu none\npopup " + std::to_string(kEdit) + "\n");
    ASSERT_FALSE(ran.isError()) << ran.error().toString().toUtf8();
    // Every edit of the dialog shows its value in the new unit, its label the new symbol.
    EXPECT_EQ(dlg.text(kEdit), u"8 1/4");
    EXPECT_EQ(labelText(kEdit), u"ft");
    EXPECT_EQ(labelText(kSecond), u"ft");
    EXPECT_EQ(usHoeheGebaeude()->displayFormat, UF_FRACTION);
    EXPECT_EQ(usHoeheGebaeude()->displayPrecision, 2);
    // Shown twice: first at the edit's lower-left corner with m checked, then with ft checked.
    const auto& records = tracker.records();
    ASSERT_EQ(records.size(), 2u);
    RECT r {};
    GetWindowRect(dlg.edit(kEdit), &r);
    // The recorded point is in screen coordinates, like the rectangle from GetWindowRect.
    EXPECT_EQ(records[0].pt.x, r.left);
    EXPECT_EQ(records[0].pt.y, r.bottom);
    // Collects the texts of the checked items in menu order, which the index comparisons below
    // depend on.
    auto checked = [](const dzt::win::TrackRecord& record) {
        std::vector<std::u16string> texts;
        for (const auto& item : record.tree)
            if (item.flags & MF_CHECKED)
                texts.push_back(item.text);
        return texts;
    };
    // One item is checked in each of three groups: the unit, the number format and the precision.
    ASSERT_EQ(checked(records[0]).size(), 3u);
    EXPECT_EQ(checked(records[0])[0], getUnitName(UNIT_M));
    ASSERT_EQ(checked(records[1]).size(), 3u);
    EXPECT_EQ(checked(records[1])[0], getUnitName(UNIT_FT));
    EXPECT_EQ(checked(records[1])[1], getUnitFormatName(UF_FRACTION));
    EXPECT_EQ(checked(records[1])[2], getPrecisionSample(UF_FRACTION, 2));
    // Saving reads the input in feet.
    dlg.type(kEdit, u"8 1/4");
    // The setting still stands at feet after the menu has closed, so 8 1/4 is read as 8.25 *
    // 0.3048 = 2.5146 m.
    ASSERT_TRUE(dlg.save(exchange));
    EXPECT_NEAR(height.getValue(), 2.5146, 1e-12);
}

TEST_F(UnitEditExchangeTest, PopupDoesNothingWithoutAUnitEditOrWhenTheSaveFails)
{
    double base = 1;
    const auto exchange = [&](CDataExchange* p) { ddxUnitEditNumber(p, kEdit, base, usLaengeGebaeude(), true); };
    ASSERT_TRUE(dlg.load(exchange));
    dzt::win::setThreadMainWindow(dlg.m_hWnd);
    auto& tracker = dzt::win::PopupTracker::instance();
    tracker.clearRecords();
    // The second edit carries no record.
    ASSERT_FALSE(dzt::drive::runActionScript("popup " + std::to_string(kSecond) + "\n").isError());
    EXPECT_TRUE(tracker.records().empty());
    // The dialog refuses to save.
    dzt::win::MessageBoxScript::instance().clear();
    dlg.type(kEdit, u"abc");
    ASSERT_FALSE(dzt::drive::runActionScript("popup " + std::to_string(kEdit) + "\n").isError());
    EXPECT_TRUE(tracker.records().empty());
    EXPECT_EQ(dlg.boxes().size(), 1u);
    // As no menu opened, the setting keeps its unit.
    EXPECT_EQ(usLaengeGebaeude()->displayUnit, UNIT_M);
}

} // namespace
