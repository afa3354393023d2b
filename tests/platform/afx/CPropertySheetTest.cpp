// Property sheets: pages from templates of the resource chain in a tab
// control with OK, Cancel and Apply; a page whose exchange fails keeps the
// sheet open on Apply and OK; Apply follows the modified pages; changing tabs
// saves the page left and loads the page shown.

#include "platform/afx/CPropertyPage.h"

#include "platform/core/Utf.h"
#include "platform/module/ResourceChain.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"
#include "tests/platform/afx/AfxTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The two templates differ in size and style on purpose of the layout test: 310 is the smaller one
// and a child, 311 is larger and a popup. Their captions become the tab labels, and their numbers
// are the ones the page constructors pass on.
const char* const kPagesScript = R"(
DIALOG 310 0 0 120 60 STYLE WS_CHILD|WS_CAPTION CAPTION "Zahlen" FONT 8 "MS Shell Dlg" {
    CONTROL "" 1000 Edit WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER 5 5 60 12
}
DIALOG 311 0 0 160 90 STYLE WS_POPUP|WS_CAPTION CAPTION "Texte" FONT 8 "MS Shell Dlg" {
    CONTROL "" 1001 Edit WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER 5 5 60 12
}
)";

// Shared log of both page classes, in call order. SetUp empties it, so each test sees only its own
// entries.
std::vector<std::string> g_calls;

class CNumberPage : public CPropertyPage {
public:
    CNumberPage()
        : CPropertyPage(310)
    {
    }
    ~CNumberPage() override;
    int m_value = 4;
    int m_applied = 0;
    // Logs the value as it stands when the page applies, which shows that the exchange has already
    // filled m_value.
    BOOL OnApply() override
    {
        ++m_applied;
        g_calls.push_back("apply " + std::to_string(m_value));
        return CPropertyPage::OnApply();
    }
    BOOL OnSetActive() override
    {
        g_calls.push_back("number active");
        return CPropertyPage::OnSetActive();
    }
    // Runs on each change of the edit control through the message map and marks the page as
    // modified, the state the Apply button follows.
    void OnChanged() { SetModified(); }

protected:
    // One line serves both directions: it fills the control from m_value and reads it back. Text
    // that is not a number fails the exchange on the way back.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1000, m_value); }
    DECLARE_MESSAGE_MAP()
};
CNumberPage::~CNumberPage() = default;
BEGIN_MESSAGE_MAP(CNumberPage, CPropertyPage)
ON_EN_CHANGE(1000, OnChanged)
END_MESSAGE_MAP()

class CTextPage : public CPropertyPage {
public:
    CTextPage()
        : CPropertyPage(311)
    {
    }
    ~CTextPage() override;
    CString m_text = u"abc";
    BOOL OnSetActive() override
    {
        g_calls.push_back("text active");
        return CPropertyPage::OnSetActive();
    }
    // Logged before the base is asked, so the entry would appear even if the base refused to leave
    // the page.
    BOOL OnKillActive() override
    {
        g_calls.push_back("text left");
        return CPropertyPage::OnKillActive();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_text); }
};
CTextPage::~CTextPage() = default;

// Gives each test a resource module compiled from kPagesScript and makes it the place where page
// templates are looked up.
class PropertySheet : public testing::Test {
protected:
    void SetUp() override
    {
        module = dzt::test::compileResourceModule(dir, kPagesScript);
        ASSERT_NE(module, nullptr);
        // Kept so that TearDown can put the former resource module back.
        saved = AfxGetResourceHandle();
        AfxSetResourceHandle(module);
        g_calls.clear();
        dzt::win::MessageBoxScript::instance().clear();
    }
    void TearDown() override
    {
        // The former handle is restored before the module is freed, so the resource handle does
        // not point to an unloaded module.
        AfxSetResourceHandle(saved);
        FreeLibrary(module);
    }
    // Has to be called before DoModal, which blocks until the prepared actions have ended the
    // dialog. An action text that cannot be read or run fails the test here.
    void script(const std::string& text)
    {
        auto actions = dzt::drive::readActionScript(text);
        ASSERT_FALSE(actions.isError());
        ASSERT_FALSE(dzt::drive::runActions(actions.value()).isError());
    }
    dzt::test::TempDir dir;
    HMODULE module = nullptr;
    HINSTANCE saved = nullptr;
};

TEST_F(PropertySheet, ApplyAndOkKeepTheSheetOpenWhileThePageDoesNotSave)
{
    CNumberPage number;
    CTextPage text;
    CPropertySheet sheet(u"Optionen");
    sheet.AddPage(&number);
    sheet.AddPage(&text);
    HWND applyWindow = nullptr;
    std::vector<bool> applyEnabled;
    // A bad number: Apply and OK both fail the exchange (one prompt each) and the sheet stays.
    script("dialog *\n  set 1000 \"x\"\n  click 12321\n  click 1\n  set 1000 \"8\"\n  click 12321\n  click 1\n");
    // Called just before a modal dialog ends, while its windows still exist. The prompts for the
    // bad number come through here as well, but they have no Apply button, so GetDlgItem gives
    // null and they are not counted.
    dzt::drive::ModalScripts::instance().setBeforeEnd([&](HWND dialog) {
        // Only the sheet's end, not that of a prompt inside it.
        applyWindow = ::GetDlgItem(dialog, static_cast<int>(ID_APPLY_NOW));
        if (applyWindow)
            applyEnabled.push_back(::IsWindowEnabled(applyWindow) != FALSE);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The hook captures locals of this test by reference, so it must be removed before they go out
    // of scope.
    dzt::drive::ModalScripts::instance().setBeforeEnd(nullptr);
    EXPECT_FALSE(dzt::drive::ModalScripts::instance().error().has_value());
    // Both prompts come from "x", one for Apply and one for OK. The value "8" passes the exchange
    // and adds none.
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 2u);
    EXPECT_EQ(number.m_value, 8);
    // Apply once with 8, OK applies again; the text page was made, so it applies too (through the base).
    EXPECT_EQ(number.m_applied, 2);
    // No "text active" appears because the second page was never shown, and no "apply" entry for
    // "x" because the failed exchange stops before OnApply.
    EXPECT_EQ(g_calls, (std::vector<std::string> { "number active", "apply 8", "apply 8" }));
    // Applied: unchanged again.
    EXPECT_EQ(applyEnabled, (std::vector<bool> { false }));
    EXPECT_FALSE(number.IsModified());
}

TEST_F(PropertySheet, LayoutTabsAndPagesFromTheirTemplates)
{
    CNumberPage number;
    CTextPage text;
    // The last argument is the index of the page to show first, so GetActivePage already answers
    // the second page before a window exists.
    CPropertySheet sheet(u"Optionen", nullptr, 1);
    sheet.AddPage(&number);
    sheet.AddPage(&text);
    EXPECT_EQ(sheet.GetActivePage(), &text);
    std::vector<std::string> seen;
    dzt::drive::ModalScripts::instance().setBeforeEnd([&](HWND dialog) {
        CString caption;
        sheet.GetWindowText(caption);
        seen.push_back(dzt::toUtf8(caption.GetString()));
        CTabCtrl* tab = sheet.GetTabControl();
        seen.push_back(std::to_string(tab->GetItemCount()) + " tabs, current " + std::to_string(tab->GetCurSel()));
        TCITEM item {};
        char16_t buffer[32] = {};
        // The mask asks for the text only; the control writes it into buffer, whose size has to be
        // given in cchTextMax.
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 32;
        tab->GetItem(0, &item);
        seen.push_back(dzt::toUtf8(buffer));
        seen.push_back(::IsWindowVisible(number.m_hWnd) ? "number shown" : "number hidden");
        seen.push_back(::IsWindowVisible(text.m_hWnd) ? "text shown" : "text hidden");
        // Both pages in the tab's display area, which holds the larger one.
        CRect n, t, tabRect;
        number.GetWindowRect(&n);
        text.GetWindowRect(&t);
        tab->GetWindowRect(&tabRect);
        // The pages' templates differ in size, yet both windows get the same rectangle, and the
        // tab control is wider than it.
        seen.push_back(n == t && tabRect.Width() > t.Width() ? "pages placed alike" : "pages apart");
        CRect ok;
        ::GetWindowRect(::GetDlgItem(dialog, IDOK), &ok);
        seen.push_back(ok.top > tabRect.bottom ? "buttons below" : "buttons over");
        EXPECT_EQ(number.GetParent(), &sheet);
    });
    // The text page is shown first; the user goes to the number page and cancels.
    script("dialog *\n  end 2\n");
    // The value 2 that ends the dialog is IDCANCEL and becomes the result of DoModal. By then the
    // hook has filled seen.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    dzt::drive::ModalScripts::instance().setBeforeEnd(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string> { "Optionen", "2 tabs, current 1", "Zahlen", "number hidden",
                        "text shown", "pages placed alike", "buttons below" }));
    // The number page has a window too, but it was never activated, so making a page does not call
    // its OnSetActive.
    EXPECT_EQ(g_calls, (std::vector<std::string> { "text active" }));
}

TEST_F(PropertySheet, ChangingPagesSavesTheOneLeftAndARefusalKeepsIt)
{
    CNumberPage number;
    CTextPage text;
    CPropertySheet sheet(u"Optionen");
    sheet.AddPage(&number);
    sheet.AddPage(&text);
    std::vector<std::string> seen;
    bool once = false;
    dzt::drive::ModalScripts::instance().setBeforeEnd([&](HWND) {
        // The prompt's own end comes here too.
        if (std::exchange(once, true))
            return;
        // From the number page with a bad number the sheet stays on it.
        ::SetDlgItemText(number.m_hWnd, 1000, u"y");
        // "y" is not a number, so the exchange fails and SetActivePage answers FALSE; with "9" the
        // same call goes through.
        seen.push_back(sheet.SetActivePage(1) ? "moved" : "stayed");
        ::SetDlgItemText(number.m_hWnd, 1000, u"9");
        seen.push_back(sheet.SetActivePage(1) ? "moved" : "stayed");
        seen.push_back(std::to_string(sheet.GetActiveIndex()));
        ::SetDlgItemText(text.m_hWnd, 1001, u"neu");
        seen.push_back(sheet.SetActivePage(&number) ? "back" : "not back");
    });
    script("dialog *\n  end 2\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    dzt::drive::ModalScripts::instance().setBeforeEnd(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string> { "stayed", "moved", "1", "back" }));
    // The sheet was cancelled, yet both values are kept, because each was saved when its page was
    // left and not when the sheet ended.
    EXPECT_EQ(number.m_value, 9);
    EXPECT_EQ(text.m_text, u"neu");
    // The refused change leaves no entry. Leaving the number page is not logged either, as
    // CNumberPage does not override OnKillActive.
    EXPECT_EQ(g_calls, (std::vector<std::string> { "number active", "text active", "text left", "number active" }));
}

TEST_F(PropertySheet, SheetWithoutPagesOrWithAMissingTemplateAnswersMinusOne)
{
    CPropertySheet empty(u"Leer");
    EXPECT_EQ(empty.DoModal(), -1);
    // The test module has templates 310 and 311 only, so this page cannot be made and the whole
    // sheet fails with -1.
    CPropertyPage missing(4242);
    CPropertySheet sheet(u"Fehlt");
    sheet.AddPage(&missing);
    EXPECT_EQ(sheet.DoModal(), -1);
    // The failed DoModal leaves the page list as it was. An index past its end gives null, or
    // FALSE when it is to be activated.
    EXPECT_EQ(sheet.GetPage(0), &missing);
    EXPECT_EQ(sheet.GetPage(1), nullptr);
    EXPECT_FALSE(sheet.SetActivePage(3));
}

TEST_F(PropertySheet, PageMadeThroughTheGeneralCreationIsAPlainChild)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CNumberPage page;
    // This creation takes a window class and a rectangle in place of the template, so the edit
    // control 1000 does not exist and the page belongs to no sheet.
    ASSERT_TRUE(page.Create(AFX_WND, u"Seite", WS_CHILD | WS_VISIBLE, CRect(1, 2, 101, 52), &parent, 9));
    EXPECT_EQ(page.GetDlgCtrlID(), 9);
    EXPECT_EQ(page.GetDlgItem(1000), nullptr);
    EXPECT_EQ(page.GetSheet(), nullptr);
    page.DestroyWindow();
}

} // namespace
