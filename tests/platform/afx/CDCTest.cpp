// Device-context objects: the class library's fills and frames, text measured
// and drawn from strings, selection answering the wrapper of the object before
// (temporary wrappers for handles without one, deleted at idle), the printing
// state, and the painting handlers of message maps with CPaintDC, erase and
// control-colour messages (a control's own colours first).

#include "platform/afx/CDC.h"

#include "platform/afx/CImageList.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/TextLayout.h"
#include "platform/win/Painting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A memory DC on a white 32-bit bitmap, both owned by class-library objects.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
    Canvas(int width, int height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~Canvas() { dc.SelectObject(previous); }
    // One character per pixel: 'r' red, 'b' blue, '.' white, '?' otherwise.
    std::string row(int y, int width)
    {
        std::string s;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            s += c == kRed ? 'r' : c == kBlue ? 'b' : c == RGB(255, 255, 255) ? '.' : '?';
        }
        return s;
    }
};

TEST(CDCTest, FillSolidRectAndDraw3dRect)
{
    Canvas c(8, 6);
    // The top and left edges stop short of their far ends; the right and bottom edges are whole.
    c.dc.Draw3dRect(CRect(1, 1, 6, 5), kRed, kBlue);
    const std::vector<std::string> expected { "........", ".rrrrb..", ".r...b..", ".r...b..", ".bbbbb..", "........" };
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(c.row(y, 8), expected[static_cast<std::size_t>(y)]) << "row " << y;
    // The fill's colour stays the background colour, as the class library leaves it.
    EXPECT_EQ(c.dc.GetBkColor(), kBlue);
    c.dc.FillSolidRect(CRect(2, 2, 4, 3), kRed);
    EXPECT_EQ(c.row(2, 8), ".rrr.b..");
    EXPECT_EQ(c.dc.GetBkColor(), kRed);
}

TEST(CDCTest, TextOfStringsIsMeasuredAndDrawn)
{
    dzt::gdi::setFixedMetrics(5);
    Canvas c(60, 20);
    CFont font;
    ASSERT_TRUE(font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial"));
    CFont* before = c.dc.SelectObject(&font);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(c.dc.GetTextExtent(CString(u"abc")), CSize(15, 10));
    EXPECT_EQ(c.dc.GetTextExtent(u"abcdef", 2), CSize(10, 10));
    CRect r(0, 0, 100, 100);
    EXPECT_EQ(c.dc.DrawText(CString(u"ab"), &r, DT_CALCRECT | DT_SINGLELINE), 10);
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
    c.dc.SetTextColor(kRed);
    c.dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(c.dc.DrawText(CString(u"a"), CRect(0, 0, 60, 20), DT_SINGLELINE), 10);
    // A character is a block up to the baseline: red below the top of its cell.
    EXPECT_EQ(c.dc.GetPixel(1, 7), kRed);
    EXPECT_TRUE(c.dc.TextOut(20, 0, CString(u"b")));
    EXPECT_EQ(c.dc.GetPixel(21, 7), kRed);
    EXPECT_EQ(c.dc.SelectObject(before), &font);
}

TEST(CDCTest, SelectionAnswersTheWrapperOfThePreviousObject)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    ASSERT_TRUE(pen.GetSafeHandle() && brush.GetSafeHandle());

    CPen* oldPen = dc.SelectObject(&pen);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_TRUE(oldPen->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(oldPen->m_hObject, GetStockObject(BLACK_PEN));
    // The permanent object comes back for a handle that has one.
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    EXPECT_EQ(dc.SelectObject(oldPen), &pen);

    CBrush* oldBrush = dc.SelectObject(&brush);
    ASSERT_NE(oldBrush, nullptr);
    CGdiObject* mine = dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(mine, &brush);
    CGdiObject* hollow = dc.SelectStockObject(WHITE_BRUSH);
    ASSERT_NE(hollow, nullptr);
    EXPECT_TRUE(hollow->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(hollow->m_hObject, GetStockObject(NULL_BRUSH));
    dc.SelectObject(oldBrush);

    // A new memory DC holds a 1 x 1 bitmap until another is selected.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 32, nullptr));
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(oldBitmap, nullptr);
    BITMAP info {};
    oldBitmap->GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(dc.GetCurrentBitmap(), &bitmap);
    // A region becomes the clip and answers its kind.
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 2, 2));
    EXPECT_EQ(dc.SelectObject(&region), SIMPLEREGION);
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 2, 2));
    dc.SelectObject(oldBitmap);

    // Null objects and a DC without a handle select nothing.
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    CDC none;
    EXPECT_EQ(none.SelectObject(&pen), nullptr);
    EXPECT_EQ(none.SelectStockObject(BLACK_PEN), nullptr);
}

TEST(CDCTest, TemporaryWrappersGoAtIdleAndLeaveTheirHandles)
{
    HDC raw = CreateCompatibleDC(nullptr);
    HPEN rawPen = CreatePen(PS_SOLID, 1, kRed);
    HIMAGELIST rawList = ImageList_Create(4, 4, ILC_COLOR32, 1, 1);
    CDC* temp = CDC::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CDC::FromHandle(raw), temp);
    EXPECT_EQ(temp->m_hDC, raw);
    CPen* tempPen = CPen::FromHandle(rawPen);
    ASSERT_NE(tempPen, nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(rawPen)), tempPen);
    // A handle of another kind gets no wrapper of the wrong class.
    EXPECT_EQ(CBrush::FromHandle(reinterpret_cast<HBRUSH>(rawPen)), nullptr);
    EXPECT_NE(CImageList::FromHandle(rawList), nullptr);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CDC::FromHandle(handleFromKey<HDC>(0x7777000)), nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(handleFromKey<HGDIOBJ>(0x7777000)), nullptr);

    CWinApp app(u"Idle");
    app.OnIdle(0);
    EXPECT_EQ(CDC::DeleteTempMap(), 0u);
    EXPECT_EQ(CGdiObject::DeleteTempMap(), 0u);
    EXPECT_EQ(CImageList::DeleteTempMap(), 0u);
    // The handles stay: a temporary wrapper never deletes them.
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(raw)), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(rawPen), OBJ_PEN);
    EXPECT_EQ(ImageList_GetImageCount(rawList), 0);

    // A permanent object replaces the temporary one and owns the handle.
    CDC::FromHandle(raw);
    {
        CDC owner;
        ASSERT_TRUE(owner.Attach(raw));
        EXPECT_EQ(CDC::FromHandle(raw), &owner);
        CDC second;
        EXPECT_FALSE(second.Attach(raw));
    }
    CDC stale;
    EXPECT_FALSE(stale.Attach(raw)); // deleted with its owner
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(raw)), 0u);
    EXPECT_EQ(CDC::DeleteTempMap(), 0u);
    {
        CPen owner;
        ASSERT_TRUE(owner.Attach(reinterpret_cast<HGDIOBJ>(rawPen)));
        EXPECT_EQ(CPen::FromHandle(rawPen), &owner);
        EXPECT_EQ(owner.Detach(), reinterpret_cast<HGDIOBJ>(rawPen));
    }
    EXPECT_EQ(GetObjectType(rawPen), OBJ_PEN);
    DeleteObject(rawPen);
    ImageList_Destroy(rawList);
}

TEST(CDCTest, PrintingStateIsTheCallersFlag)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_FALSE(dc.IsPrinting());
    dc.m_bPrinting = TRUE;
    EXPECT_TRUE(dc.IsPrinting());
}

std::vector<std::string> g_calls;

class CPaintingWnd : public CWnd {
public:
    ~CPaintingWnd() override;

protected:
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        g_calls.push_back(std::string("erase ") + (pDC && pDC->GetSafeHdc() ? "dc" : "none"));
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, kBlue);
        return TRUE;
    }
    void OnPaint()
    {
        CPaintDC dc(this);
        g_calls.push_back("paint " + std::to_string(dc.m_ps.rcPaint.right) + "x"
            + std::to_string(dc.m_ps.rcPaint.bottom) + (dc.m_ps.fErase ? " erase" : ""));
        dc.FillSolidRect(CRect(0, 0, 4, 4), kRed);
    }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        g_calls.push_back(
            "parent colour " + std::to_string(nCtlColor) + (pWnd ? " of window" : "") + (pDC ? " with dc" : ""));
        return reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};
CPaintingWnd::~CPaintingWnd() = default;

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class CColouredControl : public CWnd {
public:
    ~CColouredControl() override;
    bool giveBrush = true;
    std::vector<std::string> seen;
    CBrush brush { kRed };

protected:
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        seen.push_back("colour " + std::to_string(nCtlColor));
        pDC->SetTextColor(kBlue);
        return giveBrush ? static_cast<HBRUSH>(brush) : nullptr;
    }
    DECLARE_MESSAGE_MAP()
};
CColouredControl::~CColouredControl() = default;

BEGIN_MESSAGE_MAP(CColouredControl, CWnd)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CDCMessageMapTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(CDCMessageMapTest, PaintHandlersDrawThroughCPaintDCAndTheErasersDC)
{
    CPaintingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 10, nullptr, nullptr));
    g_calls.clear();
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(g_calls, (std::vector<std::string> { "erase dc", "paint 20x10" }));
    CClientDC dc(&wnd);
    ASSERT_NE(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.GetPixel(1, 1), kRed);
    EXPECT_EQ(dc.GetPixel(10, 5), kBlue);
    CWindowDC whole(&wnd);
    EXPECT_EQ(whole.GetPixel(1, 1), kRed); // a popup without frame: window and client agree
    // The erase's and the paint's wrappers were temporary or gone with their scope.
    EXPECT_GE(CDC::DeleteTempMap(), 1u);
}

struct CtlColorCase {
    UINT message;
    UINT kind;
};

const CtlColorCase kCtlColorCases[] = {
    { WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX },
    { WM_CTLCOLOREDIT, CTLCOLOR_EDIT },
    { WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX },
    { WM_CTLCOLORBTN, CTLCOLOR_BTN },
    { WM_CTLCOLORDLG, CTLCOLOR_DLG },
    { WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR },
    { WM_CTLCOLORSTATIC, CTLCOLOR_STATIC },
};

TEST_F(CDCMessageMapTest, ControlColoursReachTheControlFirstThenTheParent)
{
    CPaintingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AFX_WND, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    HWND label = CreateWindowEx(0, u"Static", u"x", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr, nullptr);
    CColouredControl control;
    ASSERT_TRUE(control.SubclassWindow(label));
    HDC dc = GetDC(label);
    for (const CtlColorCase& row : kCtlColorCases) {
        SCOPED_TRACE(row.message);
        g_calls.clear();
        control.seen.clear();
        control.giveBrush = true;
        EXPECT_EQ(parent.SendMessage(row.message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)),
            reinterpret_cast<LRESULT>(static_cast<HBRUSH>(control.brush)));
        EXPECT_EQ(control.seen, std::vector<std::string> { "colour " + std::to_string(row.kind) });
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(GetTextColor(dc), kBlue);

        // No brush from the control: the parent chooses.
        control.giveBrush = false;
        EXPECT_EQ(parent.SendMessage(row.message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)),
            reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH)));
        EXPECT_EQ(
            g_calls, std::vector<std::string> { "parent colour " + std::to_string(row.kind) + " of window with dc" });
    }
    ReleaseDC(label, dc);
}

} // namespace
