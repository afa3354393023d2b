// The library's message box, driven by action scripts through the queue and
// the modal run's pump: the button sets, the labels, the layout in fixed
// metrics (advance 6, the default GUI font 11 pixels high), the default
// button after 10 ms, the 300 ms key-release guard, the check state and the
// font record.

#include "ui/CAdvMsgBox.h"

#include "platform/core/Utf.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinImages.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using dzt::drive::ModalScripts;

// A child of the box as it stood just before the box ended.
struct Child {
    std::u16string cls;
    int id = 0;
    std::u16string text;
    RECT rect {};
    DWORD style = 0;
    bool visible = false;
    bool focus = false;
    HFONT font = nullptr;
    HICON icon = nullptr;
};

struct BoxRun {
    int result = 0;
    SIZE window {};
    std::vector<Child> children;
    int systemMenuItems = -1;

    // The children of a class, in creation order.
    std::vector<Child> of(const char16_t* cls) const
    {
        std::vector<Child> out;
        for (const Child& c : children)
            if (c.cls == cls)
                out.push_back(c);
        return out;
    }
    std::vector<Child> buttons() const
    {
        std::vector<Child> out;
        for (const Child& c : of(u"Button"))
            if (c.id != 0xFFFF)
                out.push_back(c);
        return out;
    }
    std::optional<Child> checkBox() const
    {
        for (const Child& c : of(u"Button"))
            if (c.id == 0xFFFF)
                return c;
        return std::nullopt;
    }
};

std::string rectText(const RECT& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " "
        + std::to_string(r.bottom);
}

class CAdvMsgBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::sys::setClock(&clock);
        dzt::gdi::setFixedMetrics(6);
    }
    void TearDown() override { dzt::sys::setClock(nullptr); }

    // Runs one box with the script inside its modal run.
    BoxRun run(const char* script, const char16_t* text, const char16_t* labels, UINT type,
        const char16_t* checkText = nullptr, BOOL* check = nullptr)
    {
        auto actions = dzt::drive::readActionScript(script, "test");
        EXPECT_FALSE(actions.isError());
        auto& scripts = ModalScripts::instance();
        scripts.add(ModalScripts::kAnyTemplate, actions.isError() ? std::vector<dzt::drive::Action> {} : actions.value());
        BoxRun r;
        scripts.setBeforeEnd([&](HWND box) {
            RECT w {};
            GetWindowRect(box, &w);
            r.window = SIZE { w.right - w.left, w.bottom - w.top };
            r.systemMenuItems = GetMenuItemCount(GetSystemMenu(box, FALSE));
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                Child child;
                char16_t buffer[256] = {};
                GetClassName(c, buffer, 256);
                child.cls = buffer;
                child.id = GetDlgCtrlID(c);
                GetWindowText(c, buffer, 256);
                child.text = buffer;
                GetWindowRect(c, &child.rect);
                POINT tl { child.rect.left, child.rect.top }, br { child.rect.right, child.rect.bottom };
                ScreenToClient(box, &tl);
                ScreenToClient(box, &br);
                child.rect = RECT { tl.x, tl.y, br.x, br.y };
                child.style = static_cast<DWORD>(GetWindowLongPtr(c, GWL_STYLE));
                child.visible = IsWindowVisible(c);
                child.focus = GetFocus() == c;
                child.font = reinterpret_cast<HFONT>(SendMessage(c, WM_GETFONT, 0, 0));
                if (child.cls == u"Static")
                    child.icon = reinterpret_cast<HICON>(SendMessage(c, STM_GETICON, 0, 0));
                r.children.push_back(child);
            }
        });
        r.result = AdvMsgBox(text, labels, type, nullptr, checkText, check);
        scripts.setBeforeEnd(nullptr);
        EXPECT_FALSE(scripts.error()) << scripts.error()->toString().toUtf8();
        return r;
    }

    dzt::sys::ManualClock clock;
};

// What a box offers for the labels and type word: the labels translated
// (without translation their context is cut off), the ids, set 100 for own labels.
struct ButtonSetCase {
    const char16_t* labels;
    UINT type;
    int buttonSet;
    std::vector<std::u16string> texts;
    std::vector<UINT> ids;
};

TEST_F(CAdvMsgBoxTest, ButtonSetsAndLabels)
{
    const ButtonSetCase cases[] = {
        { nullptr, 0, 0, { u"OK" }, { 1 } },
        { nullptr, 1, 1, { u"OK", u"Abbrechen" }, { 1, 2 } },
        { nullptr, 2, 2, { u"Abbrechen", u"Wiederholen", u"Ignorieren" }, { 3, 4, 5 } },
        { nullptr, 3, 3, { u"Ja", u"Nein", u"Abbrechen" }, { 6, 7, 2 } },
        { nullptr, 0x124, 4, { u"Ja", u"Nein" }, { 6, 7 } },
        { nullptr, 5, 5, { u"Wiederholen", u"Abbrechen" }, { 4, 2 } },
        { nullptr, 6, 6, { u"OK" }, { 1 } },
        { nullptr, 15, 15, { u"OK" }, { 1 } },
        { u"", 4, 4, { u"Ja", u"Nein" }, { 6, 7 } }, // empty labels are none
        { u"Speichern;Verwerfen;Abbrechen", 0x31, 100, { u"Speichern", u"Verwerfen", u"Abbrechen" }, { 100, 101, 102 } },
        { u"A;;B", 0, 100, { u"A", u"", u"B" }, { 100, 101, 102 } },
        { u"A;", 0, 100, { u"A" }, { 100 } },
        { u";", 0, 100, { u"" }, { 100 } },
        { u"@Button@OK", 0, 100, { u"@Button@OK" }, { 100 } }, // own labels are not translated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.labels ? c.labels : u"(null)") + " " + std::to_string(c.type));
        const dzt::ui::AdvMsgBoxButtons b = dzt::ui::advMsgBoxButtons(c.labels, c.type);
        EXPECT_EQ(b.buttonSet, c.buttonSet);
        std::vector<std::u16string> texts;
        for (const CString& label : b.labels)
            texts.push_back(label.GetString());
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(b.ids, c.ids);
    }
}

// Per set: the buttons shown, what Esc and the close command do, and the
// system menu's Close removed where they do nothing.
struct CancelCase {
    UINT type;
    const char16_t* labels;
    bool cancels;
};

TEST_F(CAdvMsgBoxTest, EscAndTheCloseCommandPerSet)
{
    const CancelCase cases[] = {
        { 0, nullptr, true },
        { 1, nullptr, true },
        { 2, nullptr, false },
        { 3, nullptr, true },
        { 4, nullptr, false },
        { 5, nullptr, true },
        { 6, nullptr, false },
        { 15, nullptr, false },
        { 0x31, u"Speichern;Verwerfen;Abbrechen", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const dzt::ui::AdvMsgBoxButtons expected = dzt::ui::advMsgBoxButtons(c.labels, c.type);
        BoxRun esc = run("wait 10\nkey ESCAPE\nend 99\n", u"Text", c.labels, c.type);
        EXPECT_EQ(esc.result, c.cancels ? IDCANCEL : 99);
        const auto buttons = esc.buttons();
        ASSERT_EQ(buttons.size(), expected.ids.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(static_cast<UINT>(buttons[i].id), expected.ids[i]);
            EXPECT_EQ(buttons[i].text, expected.labels[i].GetString());
        }
        // A modal frame's system menu is Move and Close; Close goes where Esc does nothing.
        EXPECT_EQ(esc.systemMenuItems, c.cancels ? 2 : 1);
        BoxRun close = run("wait 10\nkey MENU down\nkey F4\nkey MENU up\nend 99\n", u"Text", c.labels, c.type);
        EXPECT_EQ(close.result, c.cancels ? IDCANCEL : 99);
        // A box that closed took the rest of its script with it: Alt is still down.
        EXPECT_FALSE(dzt::drive::runActionScript("key MENU up\n").isError());
    }
}

// Own labels answer the pressed label's index; the set bits of the type word are ignored.
TEST_F(CAdvMsgBoxTest, OwnLabelsAnswerTheLabelsIndex)
{
    BoxRun r = run("wait 10\nclick 101\n", u"Änderungen speichern?", u"Speichern;Verwerfen;Abbrechen", 0x31);
    EXPECT_EQ(r.result, 1);
    ASSERT_EQ(r.of(u"Static").size(), 1u);
    EXPECT_NE(r.of(u"Static")[0].icon, nullptr);
    EXPECT_EQ(run("wait 10\nclick 100\n", u"x", u"A;;B", 0).result, 0);
    BoxRun middle = run("wait 10\nclick 101\n", u"x", u"A;;B", 0);
    EXPECT_EQ(middle.result, 1);
    ASSERT_EQ(middle.buttons().size(), 3u);
    EXPECT_EQ(middle.buttons()[1].text, u"");
    EXPECT_EQ(run("wait 10\nkey RETURN\n", u"x", u"A;", 0).buttons().size(), 1u);
}

// Type 0x124: Yes and No, a question mark, the second button the default.
TEST_F(CAdvMsgBoxTest, DefaultButtonAfterTenMilliseconds)
{
    // Before the timer the focus is on the message field, the first of the tab order.
    BoxRun before = run("wait 9\nend 42\n", u"Weiter?", nullptr, 0x124);
    EXPECT_EQ(before.result, 42);
    ASSERT_EQ(before.of(u"Edit").size(), 1u);
    EXPECT_TRUE(before.of(u"Edit")[0].focus);
    EXPECT_NE(before.of(u"Static")[0].icon, nullptr);

    BoxRun after = run("wait 10\nend 42\n", u"Weiter?", nullptr, 0x124);
    ASSERT_EQ(after.buttons().size(), 2u);
    EXPECT_FALSE(after.buttons()[0].focus);
    EXPECT_TRUE(after.buttons()[1].focus);
    EXPECT_EQ(after.buttons()[0].style & 0xF, BS_PUSHBUTTON);
    EXPECT_EQ(after.buttons()[1].style & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_EQ(dzt::ui::advMsgBoxDefaultButtonTime(), GetTickCount());
    EXPECT_EQ(run("wait 10\nkey RETURN\n", u"Weiter?", nullptr, 0x124).result, IDNO);

    // A default index beyond the buttons means the first.
    BoxRun beyond = run("wait 10\nend 42\n", u"x", nullptr, 0x301);
    EXPECT_TRUE(beyond.buttons()[0].focus);
}

struct GuardCase {
    const char* what;
    const char* script;
    int result;
};

// A key released within 300 ms after the default button was placed is
// dropped; an Enter pressed is not.
TEST_F(CAdvMsgBoxTest, KeyReleaseGuard)
{
    const GuardCase cases[] = {
        { "an Enter released at once is ignored", "wait 10\nkey RETURN up\nend 42\n", 42 },
        { "an Enter released after 299 ms is ignored", "wait 10\nwait 299\nkey RETURN up\nend 42\n", 42 },
        { "an Enter released after 300 ms presses", "wait 10\nwait 300\nkey RETURN up\nend 42\n", IDOK },
        { "an Enter pressed at once presses", "wait 10\nkey RETURN down\nend 42\n", IDOK },
        { "a Space released within the guard is ignored", "wait 10\nkey SPACE\nend 42\n", 42 },
        { "a Space released after the guard presses the button", "wait 10\nwait 300\nkey SPACE\nend 42\n", IDOK },
        // Before the timer the focus is in the message field: Enter does nothing there.
        { "Enter in the message field", "key RETURN\nend 42\n", 42 },
        { "Tab reaches the button", "wait 10\nwait 300\nkey TAB\nkey TAB\nkey RETURN\n", IDOK },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.script, u"Text", nullptr, MB_OK).result, c.result);
    }
}

// The guard is shared: a second box's key release within 300 ms of the first
// box's default button is dropped too.
TEST_F(CAdvMsgBoxTest, TheGuardIsSharedByAllBoxes)
{
    EXPECT_EQ(run("wait 10\nend 1\n", u"a", nullptr, MB_OK).result, 1);
    EXPECT_EQ(run("key RETURN up\nend 42\n", u"b", nullptr, MB_OK).result, 42);
    clock.advance(300);
    EXPECT_EQ(run("key RETURN up\nend 42\n", u"b", nullptr, MB_OK).result, 42); // the focus is not on a button yet
    EXPECT_EQ(run("wait 10\nwait 300\nkey RETURN up\nend 42\n", u"b", nullptr, MB_OK).result, IDOK);
}

// Space on the check box toggles it without ending the box; the caller's
// variable learns the state only through a push button.
TEST_F(CAdvMsgBoxTest, CheckStateWrittenOnlyThroughAPushButton)
{
    // Tab order: message field, OK, check box.
    BOOL check = FALSE;
    BoxRun esc = run("wait 310\nkey TAB\nwait 300\nkey SPACE\nkey ESCAPE\n", u"Text", nullptr, MB_OK, u"Nicht mehr", &check);
    EXPECT_EQ(esc.result, IDCANCEL);
    EXPECT_EQ(check, FALSE);
    ASSERT_TRUE(esc.checkBox());
    EXPECT_EQ(esc.checkBox()->text, u"Nicht mehr");

    check = FALSE;
    BoxRun ok = run("wait 310\nkey TAB\nwait 300\nkey SPACE\nkey TAB\nkey TAB\nkey RETURN\n", u"Text", nullptr, MB_OK,
        u"Nicht mehr", &check);
    EXPECT_EQ(ok.result, IDOK);
    EXPECT_EQ(check, TRUE);

    // The initial state comes from the variable; without a variable nothing is written.
    check = TRUE;
    EXPECT_EQ(run("wait 10\nkey RETURN\n", u"Text", nullptr, MB_OK, u"Nicht mehr", &check).result, IDOK);
    EXPECT_EQ(check, TRUE);
    EXPECT_EQ(run("wait 10\nkey RETURN\n", u"Text", nullptr, MB_OK, u"Nicht mehr", nullptr).result, IDOK);
}

struct LayoutCase {
    const char* what;
    const char16_t* text;
    const char16_t* labels;
    UINT type;
    const char16_t* checkText;
    const char* textRect;
    const char* iconRect; // empty: no icon field
    const char* checkRect; // empty: no check box
    std::vector<std::string> buttonRects;
    SIZE window;
};

// The layout numbers in pixels: line height 11 and 6 pixels per character;
// the caption 23 high, the screen 1920 wide.
TEST_F(CAdvMsgBoxTest, LayoutInFixedMetrics)
{
    const LayoutCase cases[] = {
        { "one line, no icon: the button at the left margin", u"Hallo", nullptr, MB_OK, nullptr, "15 14 45 25", "", "",
            { "15 42 89 65" }, { 104, 105 } },
        { "an icon: the text at 62, the button centred", u"Hallo", nullptr, MB_OK | MB_ICONINFORMATION, nullptr,
            "62 14 92 25", "12 11 44 43", "", { "10 42 84 65" }, { 107, 105 } },
        { "icon bits 0x50: the area without an icon", u"Hallo", nullptr, 0x50, nullptr, "62 14 92 25", "12 11 44 43",
            "", { "10 42 84 65" }, { 107, 105 } },
        { "lines at CR LF, an empty one measured as a blank", u"Zeile eins\r\n\nZwei\n\n", nullptr, MB_OKCANCEL,
            nullptr, "15 14 75 47", "", "", { "15 64 89 87", "95 64 169 87" }, { 184, 127 } },
        { "a check box widens the text", u"Hallo", nullptr, MB_YESNO, u"Nicht mehr fragen", "15 14 137 25", "",
            "15 36 137 49", { "15 66 89 89", "95 66 169 89" }, { 184, 129 } },
        { "a wide text centres the buttons", u"Eine Zeile mit vierzig Zeichen darin ...", nullptr, MB_OKCANCEL,
            nullptr, "15 14 255 25", "", "", { "52 42 126 65", "132 42 206 65" }, { 270, 105 } },
        { "an empty text: no message field", u"", nullptr, MB_OK, nullptr, "0 0 0 0", "", "", { "15 31 89 54" },
            { 104, 94 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxRun r = run("end 0\n", c.text, c.labels, c.type, c.checkText, nullptr);
        ASSERT_EQ(r.of(u"Edit").size(), 1u);
        EXPECT_EQ(rectText(r.of(u"Edit")[0].rect), c.textRect);
        EXPECT_EQ(r.of(u"Edit")[0].visible, std::string(c.textRect) != "0 0 0 0");
        const auto statics = r.of(u"Static");
        EXPECT_EQ(statics.empty() ? "" : rectText(statics[0].rect), c.iconRect);
        EXPECT_EQ(r.checkBox() ? rectText(r.checkBox()->rect) : "", c.checkRect);
        std::vector<std::string> rects;
        for (const Child& b : r.buttons())
            rects.push_back(rectText(b.rect));
        EXPECT_EQ(rects, c.buttonRects);
        EXPECT_EQ(r.window.cx, c.window.cx);
        EXPECT_EQ(r.window.cy, c.window.cy);
    }
    // The 0x50 area shows no icon; the message field holds the text with CR LF line ends.
    BoxRun none = run("end 0\n", u"Hallo", nullptr, 0x50);
    EXPECT_EQ(none.of(u"Static")[0].icon, nullptr);
    BoxRun lines = run("end 0\n", u"a\r\nb\n", nullptr, MB_OK);
    EXPECT_EQ(lines.of(u"Edit")[0].text, u"a\r\nb");
}

// A row wider than the full-screen width is laid out once more without the
// 74-pixel minimum: 26 one-letter labels of 74 + 6 pixels need 2086.
TEST_F(CAdvMsgBoxTest, RowWiderThanTheScreenIsLaidOutWithoutTheMinimum)
{
    BoxRun r = run("end 0\n", u"Hallo", u"A;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S;T;U;V;W;X;Y;Z", MB_OK);
    const auto buttons = r.buttons();
    ASSERT_EQ(buttons.size(), 26u);
    // 16 wide (6 + 10), 6 apart, then moved to the left margin.
    EXPECT_EQ(rectText(buttons[0].rect), "15 42 31 65");
    EXPECT_EQ(rectText(buttons[1].rect), "37 42 53 65");
    EXPECT_EQ(rectText(buttons[25].rect), "565 42 581 65");
    EXPECT_EQ(r.window.cx, 596);
    // 23 labels fit with the minimum (23 * 80 + 6 = 1846): 74 wide.
    BoxRun fits = run("end 0\n", u"Hallo", u"A;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S;T;U;V;W", MB_OK);
    EXPECT_EQ(rectText(fits.buttons()[0].rect), "15 42 89 65");
}

// With a face name in the font record every size is measured in that font
// and 6 x 4 pixels larger; the controls keep the default GUI font.
TEST_F(CAdvMsgBoxTest, FaceNameMeasuresLarger)
{
    LOGFONTW* record = getAdvMsgBoxFont();
    ASSERT_EQ(record->lfFaceName[0], 0);
    const std::u16string face = u"Arial";
    std::copy(face.begin(), face.end(), record->lfFaceName);
    // The record's height 0 is 16 pixels here: "Hallo" 30 + 6 by 16 + 4.
    BoxRun r = run("end 0\n", u"Hallo", nullptr, MB_OK, u"Merken", nullptr);
    // The check box: "Merken" 36 + 6 wide, + 20; the text widened to it.
    EXPECT_EQ(rectText(r.of(u"Edit")[0].rect), "15 14 77 34");
    EXPECT_EQ(rectText(r.checkBox()->rect), "15 45 77 58");
    // "OK" 12 + 6 + 10 is below the minimum; the row of 86 centred in 92.
    EXPECT_EQ(rectText(r.buttons()[0].rect), "3 75 77 98");
    EXPECT_EQ(r.window.cx, 92);
    EXPECT_EQ(r.window.cy, 23 + 98 + 17);
    HFONT gui = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(r.of(u"Edit")[0].font, gui);
    EXPECT_EQ(r.buttons()[0].font, gui);
    EXPECT_EQ(r.checkBox()->font, gui);
}

// The caption: the given one, else the application's name (none without an application).
TEST_F(CAdvMsgBoxTest, AdvMsgBoxSimpleAnswersLikeTheFullForm)
{
    dzt::drive::ModalScripts::instance().add(ModalScripts::kAnyTemplate,
        dzt::drive::readActionScript("wait 10\nkey RETURN\n").value());
    EXPECT_EQ(AdvMsgBoxSimple(u"Text", MB_YESNO | MB_DEFBUTTON2, u"Titel"), IDNO);
    EXPECT_EQ(AdvMsgBoxSimple(nullptr, MB_OK, nullptr), IDCANCEL); // no script: the run ends for want of actions
}

// The box is a client of the one action script: a "dialog CAdvMsgBox" block
// is its run's script; "msgbox" answers stay with the system's message box.
TEST_F(CAdvMsgBoxTest, ScriptBlocksByClassAndSystemBoxAnswers)
{
    ASSERT_FALSE(dzt::drive::runActionScript("msgbox no\ndialog CAdvMsgBox\n  wait 10\n  key RETURN\n").isError());
    EXPECT_EQ(AdvMsgBox(u"Weiter?", nullptr, MB_YESNO, u"Titel", nullptr, nullptr), IDYES);
    EXPECT_EQ(MessageBox(nullptr, u"Weiter?", u"Titel", MB_YESNO), IDNO);
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 1u);
}

} // namespace
