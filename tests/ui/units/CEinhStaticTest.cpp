// The CEinheiten exchange: decimal commas and formulas read into the display
// value and shown formatted, the empty edit as the empty value, the invalid
// number prompt, the unit-name label following the edit's visibility and the
// unit system, and the range validation with min above max and the empty value.

#include "ui/units/CEinhStatic.h"

#include "base/units/CEinheiten.h"
#include "platform/afx/AfxExtensionModule.h"
#include "platform/core/Utf.h"
#include "platform/gdi/TextLayout.h"
#include "platform/win/WindowGeometry.h"
#include "tests/testkit/ExchangeDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kEdit = 100;

class CEinhStaticTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dzt::afx::startClassLibrary());
        ASSERT_TRUE(dlg.made());
        dzt::gdi::setFixedMetrics(6);
    }
    void TearDown() override { CWnd::DeleteTempMap(); }
    HWND label() const { return reinterpret_cast<HWND>(GetWindowLongPtr(dlg.edit(kEdit), GWLP_USERDATA)); }

    dzt::test::ExchangeDialog dlg { kEdit };
};

TEST_F(CEinhStaticTest, LengthsReadCommasAndFormulas)
{
    struct Row {
        const char16_t* typed;
        bool valid;
        double stored;
        const char16_t* shown;
    };
    const Row rows[] = { { u"2,5", true, 2.5, u"2.50" }, { u"2+0,5", true, 2.5, u"2.50" }, { u"3", true, 3, u"3.00" },
        { u"abc", false, 7, u"abc" }, { u"2+", true, 3, u"3.00" }, { u"(2", false, 7, u"(2" },
        { u"1,5,5", true, 1.5, u"1.50" }, { u"h1", false, 7, u"h1" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.typed));
        CMFtFt length(7);
        dlg.type(kEdit, row.typed);
        EXPECT_EQ(dlg.save([&](CDataExchange* p) { ddxEinheiten(p, kEdit, length); }), row.valid);
        EXPECT_DOUBLE_EQ(static_cast<double>(length), row.stored);
        EXPECT_EQ(dlg.text(kEdit), row.shown);
        if (row.valid)
            continue;
        ASSERT_EQ(dlg.boxes().size(), 1u);
        EXPECT_EQ(dlg.boxes()[0], u"Bitte geben Sie eine Zahl ein.");
        EXPECT_EQ(GetFocus(), dlg.edit(kEdit));
    }
    CMFtFt length(7);
    dlg.type(kEdit, u"");
    ASSERT_TRUE(dlg.save([&](CDataExchange* p) { ddxEinheiten(p, kEdit, length); }));
    EXPECT_FALSE(length.isValid());
    EXPECT_EQ(length.getNumber(), -std::numeric_limits<double>::infinity());
    // An invalid value loads as an empty text, a valid one formatted.
    dlg.type(kEdit, u"x");
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxEinheiten(p, kEdit, length); }));
    EXPECT_EQ(dlg.text(kEdit), u"");
    length = 1.25;
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxEinheiten(p, kEdit, length); }));
    EXPECT_EQ(dlg.text(kEdit), u"1.25");
}

TEST_F(CEinhStaticTest, TheLabelFollowsTheEditAndTheUnitSystem)
{
    CMFtFt length(2.5);
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxEinheiten(p, kEdit, length); }));
    HWND h = label();
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(dzt::afx::windowText(h), u"m");
    EXPECT_EQ(GetDlgCtrlID(h), 0xFFFF);
    RECT edit {}, r {};
    GetWindowRect(dlg.edit(kEdit), &edit);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, edit.right + 3);
    EXPECT_EQ(r.top, edit.top + 2);
    EXPECT_EQ(r.bottom - r.top, edit.bottom - edit.top);
    EXPECT_EQ(r.right - r.left, 6); // exactly the name's width
    // Hidden with the edit, shown with it again; named after the unit system.
    ShowWindow(dlg.edit(kEdit), SW_HIDE);
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxEinheiten(p, kEdit, length); }));
    EXPECT_FALSE(IsWindowVisible(h));
    ShowWindow(dlg.edit(kEdit), SW_SHOW);
    setUnitSystem(1);
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddxEinheiten(p, kEdit, length); }));
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(dzt::afx::windowText(h), u"ft");
    EXPECT_EQ(dlg.text(kEdit), u"8.20");
    EXPECT_EQ(label(), h);
    setUnitSystem(0);
}

TEST_F(CEinhStaticTest, RangeValidation)
{
    struct Row {
        const char* name;
        double value; // NaN: no number; -inf: the empty value
        double min, max;
        const char16_t* shown; // null: passes
    };
    const double nan = std::nan(""), empty = -std::numeric_limits<double>::infinity();
    const Row rows[] = { { "inside", 4, 3, 5, nullptr }, { "the upper limit", 5, 3, 5, nullptr },
        { "above", 6, 3, 5, u"3.00 bis 5.00 m" }, { "min above max checks max..max", 4, 5, 3, u"3.00 bis 3.00 m" },
        { "min above max, at max", 3, 5, 3, nullptr }, { "no number passes", nan, 3, 5, nullptr },
        { "the empty value is below everything", empty, -1000, 5, u"-1000.00 bis 5.00 m" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMFtFt length;
        if (!std::isinf(row.value))
            length = row.value;
        dlg.type(kEdit, u"");
        const bool ok = dlg.save([&](CDataExchange* p) {
            ddxEinheiten(p, kEdit, length);
            if (!std::isinf(row.value))
                length = row.value;
            ddvEinheitenMinMax(p, length, row.min, row.max, u"%s bis %s %s");
        });
        EXPECT_EQ(ok, row.shown == nullptr);
        if (row.shown) {
            ASSERT_EQ(dlg.boxes().size(), 1u);
            EXPECT_EQ(dlg.boxes()[0], row.shown);
            EXPECT_EQ(GetFocus(), dlg.edit(kEdit));
        }
        // The value is what it was before the limits were formatted in it.
        if (std::isnan(row.value))
            EXPECT_TRUE(std::isnan(length.getNumber()));
        else
            EXPECT_EQ(length.getNumber(), row.value);
    }
    // On load nothing is checked.
    CMFtFt length(9);
    dzt::win::MessageBoxScript::instance().clear();
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { ddvEinheitenMinMax(p, length, 0, 1, u"%s %s %s"); }));
    EXPECT_TRUE(dlg.boxes().empty());
}

} // namespace
