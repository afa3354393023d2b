// The information message with kept answer: the hash and its collisions, the
// line split, the answers kept in the registry and forgotten by the reset,
// and the layout on showing, over a template 4503 of the tests' own module
// (tests/ui/data/info.rc) in fixed metrics (6 pixels per character, lines 11
// high; the first line 150 x 11 pixels).

#include "ui/CHinweisMsg.h"

#include "base/locale/CLangResourceGuard.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/TranslationState.h"
#include "platform/core/Utf.h"
#include "platform/gdi/TextLayout.h"
#include "platform/module/ModuleTable.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using dzt::drive::ModalScripts;

struct Child {
    int id = 0;
    std::u16string text;
    RECT rect {};
    bool visible = false;
};

struct Shown {
    int result = 0;
    bool ran = false;
    SIZE window {};
    std::u16string title;
    std::vector<Child> children;

    std::optional<Child> child(int id) const
    {
        for (const Child& c : children)
            if (c.id == id)
                return c;
        return std::nullopt;
    }
    std::vector<Child> lineStatics() const
    {
        std::vector<Child> out;
        for (const Child& c : children)
            if (c.id == 0xFFFF)
                out.push_back(c);
        return out;
    }
};

class CHinweisMsgTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::sys::setClock(&clock);
        dzt::gdi::setFixedMetrics(6);
        setRegCompanyAndApplication(u"Kälte AG", u"Planer");
        int status = -1;
        const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '"
                + (dzt::test::dataDir() / "info.rc").string() + "' '" + (dir / "info.res").string() + "' 2>&1",
            status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        module = LoadLibraryEx(dzt::fromUtf8((dir / "info.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module);
        auto& state = translationState();
        state.languageModule = module;
        state.languageModuleSet = true;
        // The library's global guard, as after its load: later guards point the resources at the language module.
        dzt::lang::createGlobalLangResourceGuard();
    }
    void TearDown() override
    {
        dzt::lang::destroyGlobalLangResourceGuard();
        auto& state = translationState();
        state.languageModule = nullptr;
        state.languageModuleSet = false;
        FreeLibrary(module);
        dzt::sys::setClock(nullptr);
    }

    // Shows the message with the script inside the dialog's run; `ran` tells whether it was shown.
    Shown show(const char* script, const char16_t* text, bool question)
    {
        auto& scripts = ModalScripts::instance();
        scripts.add(static_cast<int>(CHinweisMsg::IDD), dzt::drive::readActionScript(script, "test").value());
        Shown s;
        scripts.setBeforeEnd([&](HWND dialog) {
            s.ran = true;
            RECT w {};
            GetWindowRect(dialog, &w);
            s.window = SIZE { w.right - w.left, w.bottom - w.top };
            char16_t buffer[256] = {};
            GetWindowText(dialog, buffer, 256);
            s.title = buffer;
            for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                Child child;
                child.id = GetDlgCtrlID(c);
                GetWindowText(c, buffer, 256);
                child.text = buffer;
                GetWindowRect(c, &child.rect);
                POINT tl { child.rect.left, child.rect.top }, br { child.rect.right, child.rect.bottom };
                ScreenToClient(dialog, &tl);
                ScreenToClient(dialog, &br);
                child.rect = RECT { tl.x, tl.y, br.x, br.y };
                child.visible = IsWindowVisible(c);
                s.children.push_back(child);
            }
        });
        s.result = showInfoMessage(text, question);
        scripts.setBeforeEnd(nullptr);
        EXPECT_FALSE(scripts.error()) << scripts.error()->toString().toUtf8();
        // A script the dialog did not take stays for the next run; this test's ends here.
        ModalScripts::resetForTests();
        return s;
    }

    std::optional<DWORD> stored(const char16_t* text)
    {
        CString name;
        name.Format(u"%08X", static_cast<unsigned>(hashMessageText(text)));
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, u"software\\Kälte AG\\Planer\\InfoMessages", 0, KEY_READ, &key)
            != ERROR_SUCCESS)
            return std::nullopt;
        DWORD value = 0, type = 0, size = sizeof value;
        const LONG r = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        if (r != ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }

    dzt::sys::ManualClock clock;
    dzt::test::TempDir dir;
    HMODULE module = nullptr;
};

TEST_F(CHinweisMsgTest, HashExamplesAndACollision)
{
    EXPECT_EQ(hashMessageText(u"abc"), 0x616263u);
    EXPECT_EQ(hashMessageText(u"abcde"), 0x61626301u);
    EXPECT_EQ(hashMessageText(u""), 0u);
    EXPECT_EQ(hashMessageText(nullptr), 0u);
    // Only the low byte of each unit counts.
    EXPECT_EQ(hashMessageText(u"\u0161"), 0x61u);
    // Groups in another order collide: they share one stored answer.
    EXPECT_EQ(hashMessageText(u"abcdefgh"), hashMessageText(u"efghabcd"));
    EXPECT_EQ(show("click 1018\nclick 1\n", u"abcdefgh", false).result, IDOK);
    const Shown other = show("click 1\n", u"efghabcd", false);
    EXPECT_FALSE(other.ran);
    EXPECT_EQ(other.result, 2);
}

struct LineCase {
    const char16_t* text;
    std::vector<std::u16string> lines;
};

TEST_F(CHinweisMsgTest, LineSplit)
{
    const LineCase cases[] = {
        { u"a\nb\nc", { u"a", u"b", u"c" } },
        { u"a\n\nb", { u"a", u"b" } }, // LF LF ends one line
        { u"a\r\nb", { u"a", u"b" } },
        { u"a\n\rb", { u"a", u"b" } },
        { u"a\r\rb", { u"a", u"b" } },
        { u"a\r\n\r\nb", { u"a", u"", u"b" } },
        { u"a\n\n\nb", { u"a", u"", u"b" } },
        { u"a\n", { u"a" } }, // an end at the end adds no line
        { u"a\n\n", { u"a" } },
        { u"a\n\tb", { u"a", u"b" } }, // any control character after the end goes with it
        { u"a\n b", { u"a", u" b" } },
        { u"\nb", { u"", u"b" } },
        { u"", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.text));
        std::vector<std::u16string> lines;
        for (const CString& line : dzt::ui::infoMessageLines(c.text))
            lines.push_back(line.GetString());
        EXPECT_EQ(lines, c.lines);
    }
}

// An information kept once is not shown again and answers 2, until the reset.
TEST_F(CHinweisMsgTest, KeptInformationUntilTheReset)
{
    const char16_t* text = u"Die Vorlauftemperatur ändert die Massenströme aller Heizkörper.";
    const Shown first = show("click 1018\nclick 1\n", text, false);
    EXPECT_TRUE(first.ran);
    EXPECT_EQ(first.result, IDOK);
    EXPECT_EQ(stored(text), 1u);
    const Shown second = show("click 1\n", text, false);
    EXPECT_FALSE(second.ran);
    EXPECT_EQ(second.result, 2);

    EXPECT_FALSE(infoMessagesKeyAbsent());
    EXPECT_EQ(resetInfoMessages(), ERROR_SUCCESS);
    EXPECT_TRUE(infoMessagesKeyAbsent());
    EXPECT_EQ(resetInfoMessages(), ERROR_FILE_NOT_FOUND);
    const Shown third = show("click 1\n", text, false);
    EXPECT_TRUE(third.ran);
    EXPECT_EQ(third.result, IDOK);
    // Looking the answer up made the key again.
    EXPECT_FALSE(infoMessagesKeyAbsent());
    EXPECT_EQ(stored(text), std::nullopt);
}

struct AnswerCase {
    const char* what;
    bool question;
    const char* script;
    int result;
    std::optional<DWORD> stored;
};

TEST_F(CHinweisMsgTest, AnswersAndWhatIsStored)
{
    const AnswerCase cases[] = {
        { "OK without the keep box stores nothing", false, "click 1\n", IDOK, std::nullopt },
        { "OK with the keep box", false, "click 1018\nclick 1\n", IDOK, 1u },
        { "Yes kept", true, "click 1018\nclick 6\n", IDYES, 6u },
        { "No kept", true, "click 1018\nclick 7\n", IDNO, 7u },
        { "No not kept", true, "click 7\n", IDNO, std::nullopt },
        // Regression: Esc and the close box left the result without a value.
        { "Esc on an information answers OK", false, "click 1018\nkey ESCAPE\n", IDOK, std::nullopt },
        { "Esc on a question answers No", true, "click 1018\nkey ESCAPE\n", IDNO, std::nullopt },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string text = u"Meldung " + dzt::fromUtf8(std::to_string(n++));
        const Shown s = show(c.script, text.c_str(), c.question);
        EXPECT_TRUE(s.ran);
        EXPECT_EQ(s.result, c.result);
        EXPECT_EQ(stored(text.c_str()), c.stored);
        if (c.stored) {
            // Asked again: answered from the store without a dialog.
            const Shown again = show("key ESCAPE\n", text.c_str(), c.question);
            EXPECT_FALSE(again.ran);
            EXPECT_EQ(again.result, c.question ? static_cast<int>(*c.stored) : 2);
        }
    }
}

// Regression: a question answered itself with any stored value, such as the 1
// of a kept information with the same hash; only a kept Yes or No does.
TEST_F(CHinweisMsgTest, QuestionWithAStoredValueOtherThanYesOrNoIsAsked)
{
    const char16_t* text = u"Weiter?";
    CString name;
    name.Format(u"%08X", static_cast<unsigned>(hashMessageText(text)));
    for (DWORD value : { 1u, 0u, 2u, 8u }) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(setProfileDword(u"InfoMessages", name, value));
        const Shown s = show("click 6\n", text, true);
        EXPECT_TRUE(s.ran);
        EXPECT_EQ(s.result, IDYES);
        // An information with any stored answer stays unshown.
        const Shown info = show("click 1\n", text, false);
        EXPECT_FALSE(info.ran);
        EXPECT_EQ(info.result, 2);
    }
}

// The layout on showing: the dialog grows by the measured text less the
// first line's 150 x 11; further lines get statics of their own below.
TEST_F(CHinweisMsgTest, LayoutOfAnInformationAndAQuestion)
{
    // 25 characters: exactly the first line's width, the template's size.
    const Shown same = show("click 1\n", u"1234567890123456789012345", false);
    ASSERT_TRUE(same.ran);
    const SIZE base = same.window;
    EXPECT_EQ(same.title, u"Hinweis");
    ASSERT_TRUE(same.child(1021));
    EXPECT_EQ(same.child(1021)->text, u"1234567890123456789012345");
    EXPECT_EQ(same.child(1021)->rect.right - same.child(1021)->rect.left, 150);
    const RECT keep = same.child(1018)->rect;
    const RECT ok = same.child(IDOK)->rect;
    const RECT info = same.child(1175)->rect;
    EXPECT_TRUE(same.lineStatics().empty());
    EXPECT_EQ(ok.left, (base.cx - (ok.right - ok.left)) / 2);
    EXPECT_TRUE(same.child(IDOK)->visible);
    EXPECT_TRUE(same.child(1175)->visible);
    EXPECT_FALSE(same.child(1178)->visible);
    EXPECT_FALSE(same.child(IDYES)->visible);
    EXPECT_FALSE(same.child(IDNO)->visible);

    // Three lines, the widest 30 pixels: 120 narrower, 22 higher.
    const Shown three = show("click 1\n", u"Zeile\nZwei\r\nDrei", false);
    EXPECT_EQ(three.window.cx, base.cx - 120);
    EXPECT_EQ(three.window.cy, base.cy + 22);
    EXPECT_EQ(three.child(1021)->text, u"Zeile");
    EXPECT_EQ(three.child(1021)->rect.right - three.child(1021)->rect.left, 30);
    const auto lines = three.lineStatics();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"Zwei");
    EXPECT_EQ(lines[0].rect.top, three.child(1021)->rect.top + 11);
    EXPECT_EQ(lines[1].text, u"Drei");
    EXPECT_EQ(lines[1].rect.top, three.child(1021)->rect.top + 22);
    EXPECT_EQ(lines[1].rect.left, three.child(1021)->rect.left);
    EXPECT_EQ(lines[1].rect.right - lines[1].rect.left, 30);
    // The keep box 22 lower and 120 narrower; OK 22 lower, centred in the new width.
    EXPECT_EQ(three.child(1018)->rect.top, keep.top + 22);
    EXPECT_EQ(three.child(1018)->rect.right - three.child(1018)->rect.left, keep.right - keep.left - 120);
    const RECT ok3 = three.child(IDOK)->rect;
    EXPECT_EQ(ok3.top, ok.top + 22);
    EXPECT_EQ(ok3.left, (three.window.cx - (ok3.right - ok3.left)) / 2);
    // a LF LF b: two line controls.
    EXPECT_EQ(show("click 1\n", u"a\n\nb", false).lineStatics().size(), 1u);

    // A question: the question picture on the information's place, Yes and No at the right.
    const Shown q = show("click 7\n", u"1234567890123456789012345", true);
    EXPECT_EQ(q.title, u"Frage");
    EXPECT_EQ(q.child(1018)->text, u"Frage nicht mehr stellen");
    EXPECT_FALSE(q.child(IDOK)->visible);
    EXPECT_FALSE(q.child(1175)->visible);
    EXPECT_TRUE(q.child(1178)->visible);
    EXPECT_EQ(q.child(1178)->rect.left, info.left);
    EXPECT_EQ(q.child(1178)->rect.top, info.top);
    const RECT yes = q.child(IDYES)->rect, no = q.child(IDNO)->rect;
    const int w = yes.right - yes.left;
    EXPECT_EQ(yes.left, q.window.cx - (2 * w + 22));
    EXPECT_EQ(no.left, q.window.cx - w - 14);
    EXPECT_EQ(no.left - yes.right, 8);
    EXPECT_EQ(yes.top, ok.top);
}

} // namespace
