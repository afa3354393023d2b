// Scripts of modal runs: dialog blocks read with their nesting, msgbox and
// end; scripts taken per template or by the next run, run inside the run's
// loop, nested for nested runs, and the run's report.

#include "platform/testing/ModalScripts.h"

#include "platform/core/Utf.h"
#include "platform/gdi/TextLayout.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/UserInput.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <gtest/gtest.h>

namespace {

using dzt::controls::DialogItemTemplate;
using dzt::controls::DialogTemplate;
using dzt::controls::TemplateName;
using dzt::drive::Action;
using dzt::drive::ModalScripts;

TEST(ModalScriptsTest, DialogBlocksReadWithTheirNesting)
{
    const char* script = "dialog 100\n"
                         "  key TAB\n"
                         "  dialog *\n"
                         "    msgbox yes\n"
                         "\n"
                         "    # a comment\n"
                         "    end 5\n"
                         "  click 1\n"
                         "msgbox 3\n"
                         "end -1\n";
    auto read = dzt::drive::readActionScript(script, "s");
    ASSERT_FALSE(read.isError()) << read.error().toString().toUtf8();
    const auto& a = read.value();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].kind, Action::Kind::Dialog);
    EXPECT_EQ(a[0].id, 100);
    ASSERT_EQ(a[0].block.size(), 3u);
    EXPECT_EQ(a[0].block[0].kind, Action::Kind::Key);
    EXPECT_TRUE(a[0].block[1].anyTemplate);
    ASSERT_EQ(a[0].block[1].block.size(), 2u);
    EXPECT_EQ(a[0].block[1].block[0].kind, Action::Kind::MsgBox);
    EXPECT_EQ(a[0].block[1].block[0].id, IDYES);
    EXPECT_EQ(a[0].block[1].block[1].kind, Action::Kind::End);
    EXPECT_EQ(a[0].block[1].block[1].line, 7);
    EXPECT_EQ(a[0].block[2].kind, Action::Kind::Click);
    EXPECT_EQ(a[1].id, 3);
    EXPECT_EQ(a[2].id, -1);
    const std::string again = dzt::drive::formatActionScript(a);
    // The blank line and the comment are gone, and the answer given as 3, which is IDABORT, comes
    // back by its name.
    EXPECT_EQ(again, "dialog 100\n  key TAB\n  dialog *\n    msgbox yes\n    end 5\n  click 1\nmsgbox abort\nend -1\n");
    auto reread = dzt::drive::readActionScript(again);
    ASSERT_FALSE(reread.isError());
    EXPECT_TRUE(reread.value() == a);

    struct Bad {
        const char* line;
        const char* message;
    };
    const Bad bad[] = {
        { "dialog", "dialog takes one template id or *" },
        { "dialog x-y", "'x-y' is not a template id or a class name" },
        { "dialog 1x", "'1x' is not a template id" },
        { "dialog 70000", "'70000' is not a template id" },
        { "msgbox maybe", "'maybe' is not an answer" },
        { "end", "end takes one end code" },
        { "end ok", "'ok' is not an end code" },
    };
    for (const auto& b : bad) {
        auto r = dzt::drive::readActionScript(std::string("key TAB\n") + b.line, "bad");
        ASSERT_TRUE(r.isError()) << b.line;
        EXPECT_EQ(r.error().line(), 2);
        EXPECT_EQ(r.error().message().toUtf8(), b.message);
    }
}

// Position and size are in dialog units, not pixels; the size is the same for each item.
DialogItemTemplate item(WORD cls, const char16_t* text, int id, DWORD style, short x, short y)
{
    DialogItemTemplate i;
    i.windowClass = TemplateName::ofOrdinal(cls);
    i.title = TemplateName::ofText(text);
    i.id = static_cast<DWORD>(id);
    i.style = WS_CHILD | WS_VISIBLE | style;
    i.x = x;
    i.y = y;
    i.cx = 40;
    i.cy = 12;
    return i;
}

// The order of the items is both the Tab order and the order of the controls in the report. The
// scripts count their Tab keys by it and the tests index the controls by it, so a new item belongs
// at the end.
std::string smallDialog()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 120;
    t.cy = 60;
    t.title = u"Small";
    t.pointSize = 8;
    t.face = u"MS Shell Dlg";
    t.items = {
        item(0x81, u"", 11, WS_TABSTOP | WS_BORDER, 5, 5),
        item(0x80, u"&Keep", 12, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20),
        item(0x80, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 40),
        item(0x80, u"Ask", 13, BS_PUSHBUTTON | WS_TABSTOP, 50, 40),
    };
    return dzt::controls::writeDialogTemplate(t);
}

int g_boxAnswer = 0;

// TRUE for WM_INITDIALOG leaves the first focus to the dialog, which gives it to the edit, so
// typed text lands there. Button 13 opens a message box from inside the dialog's own run;
// MessageBox returns only when the box has ended, and its answer is kept for the test.
INT_PTR smallProc(HWND h, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(h, LOWORD(wParam));
        if (LOWORD(wParam) == 13)
            g_boxAnswer = MessageBox(h, u"Sure?", u"Ask", MB_YESNO | MB_DEFBUTTON2);
        return TRUE;
    }
    return FALSE;
}

class ModalScriptsRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fixed text metrics make the pixel positions independent of the fonts installed, as
        // dialog units are scaled by the size of the font.
        dzt::gdi::setFixedMetrics(8);
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"ScriptOwner";
        RegisterClass(&wc);
        owner = CreateWindowEx(
            0, u"ScriptOwner", u"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
        dzt::win::pumpUntilIdle();
        // The answer is a global and would otherwise carry over from the test before.
        g_boxAnswer = 0;
    }
    // The template's bytes are the same for each id; the id only decides which script the run
    // takes. With -1, the tests here rely on a "dialog *" block.
    INT_PTR run(int templateId)
    {
        const std::string bytes = smallDialog();
        return dzt::controls::runModal(nullptr, bytes, owner, &smallProc, 0, templateId);
    }
    HWND owner = nullptr;
};

TEST_F(ModalScriptsRunTest, AScriptRunsInsideTheRunAndIsReported)
{
    // This call only registers the block; its lines run later, inside the run for template 300.
    // They type into the edit, check the box with Space, move on to OK and press it with Return.
    ASSERT_FALSE(dzt::drive::runActionScript("dialog 300\n  type \"abc\"\n  key SPACE\n  key TAB\n  key SPACE\n"
                                             "  key TAB\n  key RETURN\n")
                     .isError());
    // This run must leave the script for 300 in place, as the next line still needs it.
    EXPECT_EQ(run(299), IDCANCEL); // another template: no script, ends at once
    EXPECT_EQ(run(300), IDOK);
    const auto& reports = ModalScripts::instance().reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].ranOut);
    EXPECT_EQ(reports[0].templateId, 299);
    const auto& r = reports[1];
    EXPECT_EQ(r.templateId, 300);
    EXPECT_EQ(r.result, IDOK);
    EXPECT_FALSE(r.ranOut);
    ASSERT_EQ(r.controls.size(), 4u);
    EXPECT_EQ(r.controls[0].windowClass, u"Edit");
    EXPECT_EQ(r.controls[0].id, 11);
    // A space typed in the edit, Tab to the check box, Space checks it.
    EXPECT_EQ(r.controls[0].text, u"abc ");
    // A horizontal dialog unit is a quarter of the base width: 5 units at a width of 8 pixels give
    // 5 * 8 / 4 = 10.
    EXPECT_EQ(r.controls[0].rect.left, 10);
    EXPECT_EQ(r.controls[0].rect.top, 7);
    EXPECT_EQ(r.controls[1].words.front(), "checked");
    EXPECT_EQ(r.controls[2].text, u"OK");
    EXPECT_TRUE(ModalScripts::instance().error() == std::nullopt);
}

TEST_F(ModalScriptsRunTest, NestedRunsTakeTheirOwnScripts)
{
    // The box opened by "Ask" takes the script registered inside the outer run.
    ASSERT_FALSE(dzt::drive::runActionScript("dialog *\n  dialog *\n    key LEFT\n    key RETURN\n  click 13\n"
                                             "  end 42\n")
                     .isError());
    // The inner block has to come before "click 13", since the click does not return until the box
    // has ended. The box starts on No, its second button; LEFT moves to Yes and RETURN presses it.
    // Only then does the outer script go on to "end 42".
    EXPECT_EQ(run(-1), 42);
    EXPECT_EQ(g_boxAnswer, IDYES);
    const auto& reports = ModalScripts::instance().reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].result, IDYES); // the box ends first
    EXPECT_EQ(reports[1].result, 42);
    // The box is listed among the message box calls even though keys chose its answer and not a
    // queued "msgbox" line.
    ASSERT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 1u);
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls()[0].answer, IDYES);

    // A queued answer ends the box without a run; a script that runs out ends with IDCANCEL.
    ASSERT_FALSE(dzt::drive::runActionScript("msgbox yes\ndialog *\n  click 13\n").isError());
    EXPECT_EQ(run(-1), IDCANCEL);
    EXPECT_EQ(g_boxAnswer, IDYES);
    // Two reports from the first part and one for this dialog: the box answered from the queue
    // adds none.
    ASSERT_EQ(ModalScripts::instance().reports().size(), 3u);
    EXPECT_TRUE(ModalScripts::instance().reports()[2].ranOut);
    // A modal run disables its owner while it lasts; the owner must be usable again after it, also
    // when the script ran out.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalScriptsRunTest, EndOutsideARunAndFailingActionsAreErrors)
{
    auto ended = dzt::drive::runActionScript("key TAB\nend 3\n", "s");
    ASSERT_TRUE(ended.isError());
    EXPECT_EQ(ended.error().line(), 2);
    EXPECT_EQ(ended.error().message().toUtf8(), "no modal dialog runs");
    // A failing action inside a run ends it for want of actions and is kept.
    ASSERT_FALSE(dzt::drive::runActionScript("dialog *\n  click 99\n  end 5\n", "s").isError());
    EXPECT_EQ(run(-1), IDCANCEL);
    ASSERT_TRUE(ModalScripts::instance().error().has_value());
    EXPECT_EQ(ModalScripts::instance().error()->line(), 2);
}

} // namespace
