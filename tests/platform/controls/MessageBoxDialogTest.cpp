// The message box as a modal dialog: its buttons, default button, icon and
// caption; answered by the queue (no dialog), by what happens in its run, and
// by its default button when nothing does.

#include "platform/controls/Dialogs.h"

#include "ControlTestSupport.h"
#include "platform/gdi/WinImages.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"

#include <functional>

namespace {

using dzt::win::MessageBoxScript;

struct BoxSeen {
    std::vector<int> ids;
    std::vector<std::u16string> labels;
    int focus = 0;
    bool icon = false;
    std::u16string caption;
};

// Looks at the box when its run starts, then does the one action given.
class BoxSink : public dzt::controls::ModalRunSink {
public:
    std::function<void(HWND)> action;
    BoxSeen seen;
    int runs = 0;

    void runStarted(HWND box, int templateId) override
    {
        ++runs;
        EXPECT_EQ(templateId, -1);
        seen = BoxSeen {};
        char16_t text[64] = {};
        GetWindowText(box, text, 64);
        seen.caption = text;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            GetClassName(c, text, 64);
            if (std::u16string(text) == u"Static" && (GetWindowLong(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                seen.icon = SendMessage(c, STM_GETICON, 0, 0) != 0;
            if (std::u16string(text) != u"Button")
                continue;
            seen.ids.push_back(GetDlgCtrlID(c));
            GetWindowText(c, text, 64);
            seen.labels.push_back(text);
        }
        seen.focus = GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
    }
    bool runIdle(HWND box) override
    {
        if (!action)
            return false;
        auto a = std::move(action);
        action = nullptr;
        a(box);
        return true;
    }
    void runEnded(HWND, INT_PTR, bool) override {}
};

void key(WPARAM vk)
{
    dzt::win::injectKey(vk, true);
    dzt::win::injectKey(vk, false);
}

class MessageBoxDialogTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        previous = dzt::controls::modalRunSink();
        dzt::controls::setModalRunSink(&sink);
    }
    void TearDown() override { dzt::controls::setModalRunSink(previous); }
    dzt::controls::ModalRunSink* previous = nullptr;
    BoxSink sink;
};

struct SetCase {
    UINT type;
    std::vector<int> ids;
    std::vector<std::u16string> labels;
    int defaultId;
};

// Each MB_ set with each default button: its buttons in order, the focus on
// the default, and Enter answering it.
TEST_F(MessageBoxDialogTest, EachSetShowsItsButtonsAndDefault)
{
    const SetCase cases[] = {
        { MB_OK, { IDOK }, { u"OK" }, IDOK },
        { MB_OKCANCEL | MB_DEFBUTTON2, { IDOK, IDCANCEL }, { u"OK", u"Abbrechen" }, IDCANCEL },
        { MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, { IDABORT, IDRETRY, IDIGNORE },
            { u"&Abbrechen", u"&Wiederholen", u"&Ignorieren" }, IDIGNORE },
        { MB_YESNOCANCEL | MB_DEFBUTTON2, { IDYES, IDNO, IDCANCEL }, { u"&Ja", u"&Nein", u"Abbrechen" }, IDNO },
        { MB_YESNO, { IDYES, IDNO }, { u"&Ja", u"&Nein" }, IDYES },
        { MB_RETRYCANCEL | MB_DEFBUTTON2, { IDRETRY, IDCANCEL }, { u"&Wiederholen", u"Abbrechen" }, IDCANCEL },
        { MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, { IDCANCEL, IDTRYAGAIN, IDCONTINUE },
            { u"Abbrechen", u"&Wiederholen", u"&Weiter" }, IDCONTINUE },
        { MB_YESNO | MB_DEFBUTTON4, { IDYES, IDNO }, { u"&Ja", u"&Nein" }, IDYES }, // beyond the set: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sink.action = [](HWND) { key(VK_RETURN); };
        EXPECT_EQ(MessageBox(parent, u"Text", u"Titel", c.type), c.defaultId);
        EXPECT_EQ(sink.seen.ids, c.ids);
        EXPECT_EQ(sink.seen.labels, c.labels);
        EXPECT_EQ(sink.seen.focus, c.defaultId);
        EXPECT_EQ(MessageBoxScript::instance().calls().back().answer, c.defaultId);
        EXPECT_EQ(dzt::win::messageBoxDefaultAnswer(c.type), c.defaultId);
    }
}

// A queued answer ends the box at once, without a dialog; a run that does
// nothing ends with the default button; the run's actions answer otherwise.
TEST_F(MessageBoxDialogTest, AnsweredByQueueByTheRunAndByDefault)
{
    auto& script = MessageBoxScript::instance();
    script.pushAnswer(IDNO);
    EXPECT_EQ(MessageBox(parent, u"q", u"c", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(sink.runs, 0);

    EXPECT_EQ(MessageBox(parent, u"q", u"c", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(sink.runs, 1);

    sink.action = [](HWND box) { dzt::drive::click(GetDlgItem(box, IDRETRY)); };
    EXPECT_EQ(MessageBox(parent, u"q", u"c", MB_RETRYCANCEL | MB_DEFBUTTON2), IDRETRY);
    sink.action = [](HWND) { key(VK_ESCAPE); };
    EXPECT_EQ(MessageBox(parent, u"q", u"c", MB_YESNOCANCEL), IDCANCEL);
    // Esc ends a box of one OK button with OK, and does nothing in a box without Cancel.
    sink.action = [](HWND) { key(VK_ESCAPE); };
    EXPECT_EQ(MessageBox(parent, u"q", u"c", MB_OK), IDOK);
    sink.action = [](HWND) { key(VK_ESCAPE); };
    EXPECT_EQ(MessageBox(parent, u"q", u"c", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // Without Cancel the close box is greyed and does nothing.
    sink.action = [](HWND box) {
        EXPECT_FALSE(dzt::win::systemCloseEnabled(box));
        SendMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    };
    EXPECT_EQ(MessageBox(parent, u"q", u"c", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2), IDRETRY);
    sink.action = [](HWND) { key(VK_TAB); };
    EXPECT_EQ(MessageBox(parent, u"q", u"c", MB_YESNO), IDYES); // the run's end takes the default, not the focus
    ASSERT_EQ(script.calls().size(), 8u);
    EXPECT_EQ(script.calls()[2].answer, IDRETRY);
    EXPECT_EQ(script.calls()[2].owner, parent);
    // The owner is given back.
    EXPECT_TRUE(IsWindowEnabled(parent));
}

// The icon of the MB_ICON bits; "Fehler" without a caption.
TEST_F(MessageBoxDialogTest, IconAndCaption)
{
    for (UINT icon : { MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK }) {
        MessageBox(parent, u"x", u"y", MB_OK | icon);
        EXPECT_TRUE(sink.seen.icon) << icon;
    }
    MessageBox(parent, u"x", nullptr, MB_OK);
    EXPECT_FALSE(sink.seen.icon);
    EXPECT_EQ(sink.seen.caption, u"Fehler");
    EXPECT_EQ(MessageBoxScript::instance().calls().back().caption, u"Fehler");
    MessageBoxEx(parent, u"x", u"Ex", MB_OKCANCEL, 0);
    EXPECT_EQ(sink.seen.caption, u"Ex");
    EXPECT_EQ(MessageBoxScript::instance().calls().back().type, MB_OKCANCEL);
}

} // namespace
