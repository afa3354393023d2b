// The property-page base: its runtime class creates it, a page with control
// 30199 shows the heading in bold Arial of height 21 and one without it
// initialises as well, and Create passes its arguments to the general window
// creation unchanged.

#include "ui/CZtPropertyPage.h"

#include "platform/gdi/FontFlags.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "tests/ui/LanguageModuleFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using dzt::drive::ModalScripts;

class CZtPropertyPageTest : public dzt::test::LanguageModuleFixture {
protected:
    void SetUp() override { useLanguageModule("views.rc"); }

    // The heading's font while the sheet with the page is shown; nullopt without control 30199.
    std::optional<LOGFONT> headingFont(CZtPropertyPage& page, INT_PTR& result)
    {
        std::optional<LOGFONT> font;
        auto& scripts = ModalScripts::instance();
        scripts.add(ModalScripts::kAnyTemplate, dzt::drive::readActionScript("click 1\n", "test").value());
        // Runs while the page still has its window. It refers to locals of this function, so it is
        // removed before returning.
        scripts.setBeforeEnd([&](HWND) {
            HWND heading = ::GetDlgItem(page.m_hWnd, CZtPropertyPage::kHeadingId);
            if (!heading)
                return;
            // WM_GETFONT returns the handle the control draws with; the description is copied out
            // here, while the control and its font still exist.
            LOGFONT lf {};
            ::GetObject(reinterpret_cast<HGDIOBJ>(::SendMessage(heading, WM_GETFONT, 0, 0)), sizeof lf, &lf);
            font = lf;
        });
        CPropertySheet sheet(u"Optionen");
        // The sheet keeps a pointer to the caller's page, so the page has to outlive DoModal.
        sheet.AddPage(&page);
        {
            CLangResourceGuard guard;
            result = sheet.DoModal();
        }
        scripts.setBeforeEnd(nullptr);
        ModalScripts::resetForTests();
        return font;
    }
};

TEST_F(CZtPropertyPageTest, RuntimeClassCreatesAPageWithoutTemplate)
{
    CObject* object = RUNTIME_CLASS(CZtPropertyPage)->CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CPropertyPage)));
    EXPECT_EQ(CRuntimeClass::FromName("CZtPropertyPage"), RUNTIME_CLASS(CZtPropertyPage));
    // The static and the virtual access must lead to the same map; if the class did not override
    // the virtual one, the object would answer with a base class's map.
    EXPECT_EQ(CZtPropertyPage::GetThisMessageMap(), static_cast<CZtPropertyPage*>(object)->GetMessageMap());
    delete object;
}

TEST_F(CZtPropertyPageTest, HeadingTakesTheLargeBoldFont)
{
    CZtPropertyPage page(4610);
    INT_PTR result = 0;
    const std::optional<LOGFONT> font = headingFont(page, result);
    EXPECT_EQ(result, IDOK);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(std::u16string(font->lfFaceName), u"Arial");
    // A positive height asks for a cell 21 high; -21 would set the character height instead, and
    // the letters would come out larger.
    EXPECT_EQ(font->lfHeight, 21);
    EXPECT_EQ(font->lfWidth, 0);
    EXPECT_EQ(font->lfWeight, FW_BOLD);
    EXPECT_EQ(font->lfItalic, 0);
    EXPECT_EQ(font->lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font->lfOutPrecision, OUT_STRING_PRECIS);
    EXPECT_EQ(font->lfClipPrecision, CLIP_CHARACTER_PRECIS);
    // These are the values stored when the font was made, not those of the face chosen for it, so
    // FF_ROMAN can stand beside Arial.
    EXPECT_EQ(font->lfPitchAndFamily, FF_ROMAN | DEFAULT_PITCH);
}

TEST_F(CZtPropertyPageTest, PageWithoutHeadingInitialisesNormally)
{
    CZtPropertyPage page(4611);
    INT_PTR result = 0;
    EXPECT_FALSE(headingFont(page, result).has_value());
    EXPECT_EQ(result, IDOK);
    // The font is made whether or not there is a heading to take it.
    EXPECT_NE(page.m_fontHeading.GetSafeHandle(), nullptr);
}

TEST_F(CZtPropertyPageTest, CreatePassesItsArgumentsUnchanged)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CZtPropertyPage page(4610);
    ASSERT_TRUE(page.Create(AFX_WND, u"Seite", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 6, 105, 56), &parent, 77));
    char16_t cls[64] = {};
    ::GetClassName(page.m_hWnd, cls, 64);
    EXPECT_EQ(std::u16string(cls), AFX_WND);
    CString text;
    page.GetWindowText(text);
    EXPECT_EQ(text, u"Seite");
    // Masked, because the window may carry further style bits; the three requested must all be
    // there.
    EXPECT_EQ(page.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_BORDER), WS_CHILD | WS_VISIBLE | WS_BORDER);
    EXPECT_EQ(page.GetDlgCtrlID(), 77);
    RECT r {};
    ::GetWindowRect(page.m_hWnd, &r);
    // The rectangle is in screen coordinates; converting its corner to the parent's client area
    // gives back the 5, 6 passed in. The width is 105 - 5 = 100.
    POINT tl { r.left, r.top };
    ::ScreenToClient(parent.m_hWnd, &tl);
    EXPECT_EQ(tl.x, 5);
    EXPECT_EQ(tl.y, 6);
    EXPECT_EQ(r.right - r.left, 100);
    // Not a dialog: the template's controls are not made.
    EXPECT_EQ(page.GetDlgItem(30199), nullptr);
    page.DestroyWindow();
    // An unregistered window class makes the creation fail, and Create has to hand that on as
    // FALSE.
    CZtPropertyPage unknown(4610);
    EXPECT_FALSE(unknown.Create(u"NoSuchClass", u"", WS_CHILD, CRect(), &parent, 1));
}

} // namespace
