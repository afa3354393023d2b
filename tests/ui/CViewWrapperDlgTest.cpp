// The view-hosting dialog: the dialog sized to a form view's template (300 x
// 200 pixels give a client area of 300 x 254 with OK at 195, 215), OK at 2
// for a narrow view, the other views' wanted sizes from their children, Esc
// without saving, a failed save keeping the dialog open, and classes that
// make no view (no factory, or an object that is no window).

#include "ui/CViewWrapperDlg.h"

#include "model/project/ModuleClassRecords.h"
#include "platform/afx/CFormView.h"
#include "platform/afx/DataExchange.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "tests/ui/LanguageModuleFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dzt::drive::ModalScripts;

// Counts the exchanges in the saving direction, failed ones included; SetUp puts it back to 0.
int g_saves = 0;
int g_notWindowsDeleted = 0;

class CWrappedFormView : public CFormView {
    DECLARE_DYNCREATE(CWrappedFormView)
public:
    CWrappedFormView()
        : CFormView(4600)
    {
    }
    ~CWrappedFormView() override;
};
IMPLEMENT_DYNCREATE(CWrappedFormView, CFormView)
CWrappedFormView::~CWrappedFormView() = default;

class CNarrowFormView : public CFormView {
    DECLARE_DYNCREATE(CNarrowFormView)
public:
    CNarrowFormView()
        : CFormView(4601)
    {
    }
    ~CNarrowFormView() override;
};
IMPLEMENT_DYNCREATE(CNarrowFormView, CFormView)
CNarrowFormView::~CNarrowFormView() = default;

// Binds control 1001 to a static number: the view is made from its runtime class inside the call
// and is gone afterwards, so a test reaches the value only through the class.
class CNumberFormView : public CFormView {
    DECLARE_DYNCREATE(CNumberFormView)
public:
    CNumberFormView()
        : CFormView(4602)
    {
    }
    ~CNumberFormView() override;
    static int s_value;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Counted before DDX_Text, because that call throws when the text is no integer; placed
        // after it, a failed save would go uncounted.
        if (pDX->m_bSaveAndValidate)
            ++g_saves;
        DDX_Text(pDX, 1001, s_value);
    }
};
IMPLEMENT_DYNCREATE(CNumberFormView, CFormView)
CNumberFormView::~CNumberFormView() = default;
int CNumberFormView::s_value = 0;

// A plain view whose size comes from its children.
class CChildrenView : public CView {
    DECLARE_DYNCREATE(CChildrenView)
public:
    ~CChildrenView() override;
    void OnDraw(CDC*) override { }
    // Static because a view made through its runtime class takes no constructor arguments.
    // OnCreate reads it, so it must be set before the dialog is shown.
    static bool s_withZero;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CView::OnCreate(cs) == -1)
            return -1;
        // Turns edges into a position and size: { 20, 50, 120, 70 } becomes a control of 100 x 20
        // at 20, 50. For a child window the menu argument carries the control id.
        auto child = [this](int id, RECT r) {
            ::CreateWindowEx(0, u"Static", u"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                r.bottom - r.top, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        };
        child(5, RECT { 10, 10, 60, 40 });
        child(6, RECT { 20, 50, 120, 70 });
        // Smaller than the 120 x 70 reached by the other children, so a result of 80 x 30 proves
        // that the child with id 0 decides alone and is not merely part of the maximum.
        if (s_withZero)
            child(0, RECT { 0, 0, 80, 30 });
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CChildrenView, CView)
CChildrenView::~CChildrenView() = default;
// OnCreate is reached through this map; without the entry the view would have no children to
// measure.
BEGIN_MESSAGE_MAP(CChildrenView, CView)
ON_WM_CREATE()
END_MESSAGE_MAP()
bool CChildrenView::s_withZero = false;

// Has a factory, so creating the object succeeds and the class is found unsuitable only
// afterwards.
class CNotAWindow : public CObject {
    DECLARE_DYNCREATE(CNotAWindow)
public:
    CNotAWindow() = default;
    ~CNotAWindow() override;
};
IMPLEMENT_DYNCREATE(CNotAWindow, CObject)
CNotAWindow::~CNotAWindow() { ++g_notWindowsDeleted; }

// Copies of the dialog's state just before it ended; its windows no longer exist when show
// returns.
struct Shown {
    INT_PTR result = 0;
    CSize client;
    CRect ok;
    std::u16string title;
    int children = 0;
    std::u16string okText;
};

class CViewWrapperDlgTest : public dzt::test::LanguageModuleFixture {
protected:
    void SetUp() override
    {
        useLanguageModule("views.rc");
        g_saves = 0;
        g_notWindowsDeleted = 0;
        dzt::win::MessageBoxScript::instance().clear();
    }

    Shown show(CRuntimeClass* cls, const char* script)
    {
        auto& scripts = ModalScripts::instance();
        auto actions = dzt::drive::readActionScript(script, "test");
        EXPECT_FALSE(actions.isError());
        scripts.add(ModalScripts::kAnyTemplate, actions.value());
        Shown s;
        // The hook holds a reference to the local s, which is why it is removed again before the
        // function returns.
        scripts.setBeforeEnd([&](HWND dialog) {
            RECT client {};
            ::GetClientRect(dialog, &client);
            s.client = CSize(client.right, client.bottom);
            HWND ok = ::GetDlgItem(dialog, IDOK);
            RECT r {};
            ::GetWindowRect(ok, &r);
            POINT tl { r.left, r.top }, br { r.right, r.bottom };
            ::ScreenToClient(dialog, &tl);
            ::ScreenToClient(dialog, &br);
            s.ok = CRect(tl, br);
            char16_t buffer[64] = {};
            ::GetWindowText(dialog, buffer, 64);
            s.title = buffer;
            ::GetWindowText(ok, buffer, 64);
            s.okText = buffer;
            // Walks direct children only, so a hosted view counts once whatever controls it
            // contains, and the OK button alone gives 1.
            for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
                ++s.children;
        });
        {
            // The views' templates come from the language module, as the library's views load them.
            CLangResourceGuard guard;
            s.result = showViewInDialog(cls, u"Raumdaten");
        }
        scripts.setBeforeEnd(nullptr);
        EXPECT_FALSE(scripts.error().has_value());
        ModalScripts::resetForTests();
        return s;
    }
};

TEST_F(CViewWrapperDlgTest, FormViewOfThreeHundredByTwoHundredPixels)
{
    const Shown s = show(RUNTIME_CLASS(CWrappedFormView), "click 1\n");
    EXPECT_EQ(s.result, IDOK);
    // The 54 extra pixels are 15 above the button, its height of 24 and 15 below: its top is 200 +
    // 15 = 215, and 239 + 15 = 254. Its left edge is 300 - 15 - 90 = 195.
    EXPECT_EQ(s.client, CSize(300, 254));
    EXPECT_EQ(s.ok, CRect(195, 215, 285, 239));
    EXPECT_EQ(s.title, u"Raumdaten");
    EXPECT_EQ(s.okText, u"OK");
    // OK destroyed the view before the dialog ended.
    EXPECT_EQ(s.children, 1);
}

TEST_F(CViewWrapperDlgTest, ViewsGiveTheirSizes)
{
    struct Row {
        const char* name;
        CRuntimeClass* cls;
        bool withZero;
        CSize client;
        CPoint ok;
    };
    // The left edge is the width less 105, but at least 2: 120 gives 15, while 60 and 80 would
    // give -45 and -25 and end at 2. The top is the view's height plus 15: 41 gives 56, 70 gives
    // 85 and 30 gives 45.
    const Row rows[] = {
        // 40 x 30 dialog units are 60 pixels wide: OK at the least left edge.
        { "narrow form", RUNTIME_CLASS(CNarrowFormView), false, { 60, 41 + 54 }, { 2, 41 + 54 - 39 } },
        { "largest child edges", RUNTIME_CLASS(CChildrenView), false, { 120, 70 + 54 }, { 15, 85 } },
        { "the child with id 0", RUNTIME_CLASS(CChildrenView), true, { 80, 30 + 54 }, { 2, 45 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CChildrenView::s_withZero = row.withZero;
        const Shown s = show(row.cls, "key RETURN\n");
        EXPECT_EQ(s.result, IDOK);
        EXPECT_EQ(s.client, row.client);
        EXPECT_EQ(s.ok.TopLeft(), row.ok);
    }
    CChildrenView::s_withZero = false;
}

TEST_F(CViewWrapperDlgTest, EscEndsWithoutSavingAndAFailedSaveKeepsTheDialogOpen)
{
    CNumberFormView::s_value = 7;
    Shown s = show(RUNTIME_CLASS(CNumberFormView), "set 1001 \"12\"\nkey ESCAPE\n");
    EXPECT_EQ(s.result, IDCANCEL);
    EXPECT_EQ(g_saves, 0);
    EXPECT_EQ(CNumberFormView::s_value, 7);

    // The first click fails on text that is no number and shows the one message box; the later
    // steps need the dialog to be still open. Both clicks count as saves, which makes 2.
    s = show(RUNTIME_CLASS(CNumberFormView), "set 1001 \"zwölf\"\nclick 1\nset 1001 \"12\"\nclick 1\n");
    EXPECT_EQ(s.result, IDOK);
    EXPECT_EQ(g_saves, 2);
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls().size(), 1u);
    EXPECT_EQ(CNumberFormView::s_value, 12);
}

// Regression: an object of the class that is no window is deleted and the dialog goes on without a view.
TEST_F(CViewWrapperDlgTest, ClassesThatMakeNoViewLeaveOnlyTheButton)
{
    dzt::RuntimeClassRecord abstract("CNoFactoryView", RUNTIME_CLASS(CView));
    struct Row {
        const char* name;
        CRuntimeClass* cls;
    };
    const Row rows[] = {
        { "view-page record without factory", dzt::model::moduleRuntimeClass("CRaumPropView") },
        { "record without factory", abstract.get() },
        { "object that is no window", RUNTIME_CLASS(CNotAWindow) },
        { "no class", nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Enter: the button lies outside a client area of no width.
        const Shown s = show(row.cls, "key RETURN\n");
        EXPECT_EQ(s.result, IDOK);
        EXPECT_EQ(s.children, 1);
        // Without a view the size counts as 0 x 0, which leaves the 54 pixels of the button strip
        // and the button at its least left edge.
        EXPECT_EQ(s.client, CSize(0, 54));
        EXPECT_EQ(s.ok.TopLeft(), CPoint(2, 15));
    }
    // Only one of the four rows makes an object; 0 would mean it was never deleted.
    EXPECT_EQ(g_notWindowsDeleted, 1);
}

} // namespace
