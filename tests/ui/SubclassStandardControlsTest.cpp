// The skinning of the standard controls: the classes registered again for the
// host's instance reach only windows made afterwards (also the controls of a
// language module's dialog), a second call changes nothing, the dialog class
// through template 30721 (unchanged without it), the static text store with
// its buffer cases and its entries dropped on destruction, and the edit,
// button and static procedures.

#include "tests/ui/SkinTestSupport.h"

#include "platform/controls/ButtonControl.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/StaticControl.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TrackBarControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Painting.h"
#include "platform/win/WindowState.h"
#include "ui/SubclassStandardControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace dzt::ui;

// A window copies the procedure of its class when it is made, so this tells which registration it
// was made from, whatever happened to the class later.
WNDPROC procOf(HWND h)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC));
}

// A null instance asks for the system's class. The result is null when no class of that name is
// found, which then fails a comparison instead of crashing.
WNDPROC classProc(HINSTANCE instance, const char16_t* name)
{
    WNDCLASS wc {};
    return GetClassInfo(instance, name, &wc) ? wc.lpfnWndProc : nullptr;
}

// The painting of a window, as its DCs recorded it, from an invalidation to the end of its update.
std::vector<std::string> paintOf(HWND h, UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW)
{
    // Recording is on only around the redraw, so painting done during creation does not count.
    // RDW_UPDATENOW makes the window paint inside the call, and RDW_FRAME brings in the non-client
    // part; the lines are fetched before recording ends.
    dzt::gdi::setWindowRecording(h, true);
    RedrawWindow(h, nullptr, nullptr, flags);
    auto lines = dzt::gdi::windowRecordedCalls(h);
    dzt::gdi::setWindowRecording(h, false);
    return lines;
}

// Compares only the start of each line. "Draw" therefore matches any painter whose name begins so,
// which suits the checks that nothing of the skin painted, while "DrawEditFrame 0, 0, 100, 60"
// also checks the arguments.
bool painted(const std::vector<std::string>& lines, const std::string& painter)
{
    return std::any_of(lines.begin(), lines.end(),
        [&](const std::string& l) { return l.rfind("CdorVisualManager::" + painter, 0) == 0; });
}

class SubclassTest : public dzt::test::SkinFixture { };

class SubclassBareModuleTest : public dzt::test::SkinFixture {
protected:
    // This script still has dialog 300 but lacks template 30721, the one through which the dialog
    // class is reached.
    const char* moduleScript() const override { return "skin-bare.rc"; }
};

// A control class with the procedure its windows get after the skinning and the one they had
// before.
struct SkinnedClass {
    const char16_t* name;
    WNDPROC skinned;
    WNDPROC system;
};

// The tests keep parallel vectors filled in this order and compare them by index.
const SkinnedClass kClasses[] = {
    { u"Static", &skinnedStaticProc, &dzt::controls::staticProc },
    { u"Button", &skinnedButtonProc, &dzt::controls::buttonProc },
    { u"SysTabControl32", &skinnedTabProc, &dzt::controls::tabControlProc },
    { u"Edit", &skinnedEditProc, &dzt::controls::editProc },
    { u"msctls_trackbar32", &skinnedTrackBarProc, &dzt::controls::trackBarProc },
};

TEST_F(SubclassTest, TheClassesReachOnlyWindowsMadeAfterwards)
{
    std::vector<HWND> before;
    for (const SkinnedClass& c : kClasses)
        before.push_back(control(c.name, 0));
    // Made without a dialog procedure or a parent, so its window procedure is the one of the
    // dialog class, and the test has to destroy it itself.
    HWND dialogBefore = CreateDialogParam(m_module, MAKEINTRESOURCE(300), nullptr, nullptr, 0);
    ASSERT_TRUE(dialogBefore);

    SubclassStandardControls();

    for (std::size_t i = 0; i < std::size(kClasses); ++i) {
        const SkinnedClass& c = kClasses[i];
        SCOPED_TRACE(dzt::toUtf8(c.name));
        // Nothing is changed on existing windows: the one made before the call keeps the system's
        // procedure, while a new one of the same class gets the skin's.
        EXPECT_EQ(procOf(before[i]), c.system);
        EXPECT_EQ(procOf(control(c.name, 0)), c.skinned);
        // Registered again for the host's instance, global; the system class is as it was.
        EXPECT_EQ(classProc(AfxGetInstanceHandle(), c.name), c.skinned);
        // The owner is checked because a lookup that falls back to the system class would also
        // succeed. CS_GLOBALCLASS is what lets windows made with another module's instance find
        // the class.
        WNDCLASS wc {};
        ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), c.name, &wc));
        EXPECT_EQ(wc.hInstance, AfxGetInstanceHandle());
        EXPECT_TRUE(wc.style & CS_GLOBALCLASS);
        EXPECT_EQ(dzt::win::WindowManager::instance().findClass(nullptr, c.name, true)->proc, c.system);
    }
    // The controls of a template of the language module are made with its instance and find the classes too.
    HWND dialogAfter = CreateDialogParam(m_module, MAKEINTRESOURCE(300), nullptr, nullptr, 0);
    ASSERT_TRUE(dialogAfter);
    EXPECT_EQ(procOf(GetDlgItem(dialogAfter, 301)), &skinnedStaticProc);
    EXPECT_EQ(procOf(GetDlgItem(dialogAfter, 302)), &skinnedButtonProc);
    EXPECT_EQ(procOf(GetDlgItem(dialogAfter, 303)), &skinnedEditProc);
    EXPECT_EQ(procOf(dialogAfter), &skinnedDialogProc);
    // The older dialog is checked after the newer one was made: neither it nor its controls change
    // over, even though the dialog class now has another procedure.
    EXPECT_EQ(procOf(GetDlgItem(dialogBefore, 301)), &dzt::controls::staticProc);
    EXPECT_EQ(procOf(dialogBefore), &DefDlgProc);
    DestroyWindow(dialogAfter);
    DestroyWindow(dialogBefore);
}

TEST_F(SubclassTest, ASecondCallChangesNothing)
{
    SubclassStandardControls();
    std::vector<WNDPROC> first;
    for (const SkinnedClass& c : kClasses)
        first.push_back(classProc(AfxGetInstanceHandle(), c.name));
    const WNDPROC dialogClass = classProc(nullptr, u"#32770");
    // If this call saved the procedures it finds now, it would save the skin's own, and a message
    // passed on to the "system" would come back to the skin without end. The messages sent below
    // prove that it does not.
    SubclassStandardControls();
    for (std::size_t i = 0; i < std::size(kClasses); ++i)
        EXPECT_EQ(classProc(AfxGetInstanceHandle(), kClasses[i].name), first[i]);
    EXPECT_EQ(classProc(nullptr, u"#32770"), dialogClass);
    // The saved procedures are still the system's: what the skin does not take reaches them.
    HWND st = control(u"Static", SS_LEFT);
    EXPECT_EQ(SendMessage(st, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    HWND dialog = CreateDialogParam(m_module, MAKEINTRESOURCE(300), nullptr, nullptr, 0);
    ASSERT_TRUE(dialog);
    // Setting and reading a dialog's title goes through the saved dialog procedure, so a correct
    // answer shows that the chain still ends at the system.
    SetWindowText(dialog, u"Titel");
    char16_t title[8] = {};
    GetWindowText(dialog, title, 8);
    EXPECT_EQ(std::u16string(title), u"Titel");
    DestroyWindow(dialog);
}

TEST_F(SubclassTest, TheDialogClassGetsTheDialogProcedureThroughTemplate30721)
{
    // Asserted, since the test means nothing if the dialog class is already skinned when it
    // starts.
    ASSERT_EQ(classProc(nullptr, u"#32770"), &DefDlgProc);
    // Counted before the call, so that a helper window left behind would show as a difference.
    const std::size_t windows = dzt::win::WindowManager::instance().windowCount();
    SubclassStandardControls();
    EXPECT_EQ(classProc(nullptr, u"#32770"), &skinnedDialogProc);
    // The hidden dialog is gone again, and with it its static's stored text.
    EXPECT_EQ(dzt::win::WindowManager::instance().windowCount(), windows);
    EXPECT_TRUE(CdorVisualManager::s_mapWindowTexts.IsEmpty());

    HWND dialog = CreateDialogParam(m_module, MAKEINTRESOURCE(300), nullptr, nullptr, 0);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendMessage(dialog, WM_GETFONT, 0, 0),
        reinterpret_cast<LRESULT>(afxGlobalData.fontRegular.GetSafeHandle()));
    // The background is the bar face.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(20, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(SendMessage(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(GetPixel(dc, 10, 10), afxGlobalData.clrBarFace);
    // The old bitmap goes back first, because a bitmap still selected into a DC must not be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyWindow(dialog);
}

TEST_F(SubclassBareModuleTest, WithoutTemplate30721TheDialogClassStaysAsItIs)
{
    SubclassStandardControls();
    EXPECT_EQ(classProc(nullptr, u"#32770"), &DefDlgProc);
    // The control classes are skinned all the same.
    EXPECT_EQ(classProc(AfxGetInstanceHandle(), u"Static"), &skinnedStaticProc);
    HWND dialog = CreateDialogParam(m_module, MAKEINTRESOURCE(300), nullptr, nullptr, 0);
    ASSERT_TRUE(dialog);
    // The two steps are independent: without the template the dialog keeps the system's procedure,
    // while the static inside it is skinned.
    EXPECT_EQ(procOf(dialog), &DefDlgProc);
    EXPECT_EQ(procOf(GetDlgItem(dialog, 301)), &skinnedStaticProc);
    DestroyWindow(dialog);
}

// ---------------------------------------------------------------- static text store

TEST_F(SubclassTest, AStaticKeepsItsTextInTheStore)
{
    SubclassStandardControls();
    HWND st = control(u"Static", SS_LEFT, u"Zwanzig Zeichen Text");
    // The creation text is already in the store, without any WM_SETTEXT from the test.
    const CString* stored = CdorVisualManager::GetStoredText(st);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, CString(u"Zwanzig Zeichen Text"));
    EXPECT_EQ(GetWindowTextLength(st), 20);

    // size counts characters including the terminator, so copied is the smaller of the text length
    // and size - 1. For the 20 characters here, a buffer of 10 gets 9 and a buffer of 21 is the
    // first to hold them all.
    struct Case {
        const char* name;
        int size;
        LRESULT copied;
        std::u16string text;
    };
    const Case cases[] = {
        { "buffer of 10", 10, 9, u"Zwanzig Z" },
        { "buffer of 21", 21, 20, u"Zwanzig Zeichen Text" },
        { "buffer of 100", 100, 20, u"Zwanzig Zeichen Text" },
        { "buffer of 1", 1, 0, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four extra characters are guards. The element at index c.size is the first one
        // outside the size told to the control and must keep its mark.
        std::vector<char16_t> buffer(static_cast<std::size_t>(c.size) + 4, u'#');
        EXPECT_EQ(SendMessage(st, WM_GETTEXT, static_cast<WPARAM>(c.size), reinterpret_cast<LPARAM>(buffer.data())),
            c.copied);
        EXPECT_EQ(std::u16string(buffer.data()), c.text);
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.size)], u'#') << "nothing written past the buffer";
    }
    // Nothing at all for a buffer of size 0.
    char16_t untouched[2] = { u'#', u'#' };
    // There is no room even for the terminator, so the buffer must stay as it was, unlike the
    // buffer of 1, which receives an empty string.
    EXPECT_EQ(SendMessage(st, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(untouched)), 0);
    EXPECT_EQ(untouched[0], u'#');

    // At most 255 characters.
    const std::u16string longText(300, u'x');
    SetWindowText(st, longText.c_str());
    // The length is that of the whole stored text; only the copying stops at 255. A caller sizing
    // its buffer by this answer gets 255 characters and a terminator. The 1000 characters below
    // rule out the buffer as the limit.
    EXPECT_EQ(GetWindowTextLength(st), 300);
    std::vector<char16_t> big(1000, u'#');
    EXPECT_EQ(SendMessage(st, WM_GETTEXT, 1000, reinterpret_cast<LPARAM>(big.data())), 255);
    EXPECT_EQ(std::u16string(big.data()), std::u16string(255, u'x'));

    // A null text is an empty one.
    EXPECT_EQ(SendMessage(st, WM_SETTEXT, 0, 0), 1);
    // The entry stays and becomes empty. That differs from having no entry, where GetStoredText
    // gives null.
    ASSERT_TRUE(CdorVisualManager::GetStoredText(st));
    EXPECT_TRUE(CdorVisualManager::GetStoredText(st)->IsEmpty());
}

TEST_F(SubclassTest, AStaticWithoutStoredTextAnswersNothingAndPicturesKeepTheirCreationText)
{
    SubclassStandardControls();
    for (DWORD kind : { SS_ICON, SS_BITMAP }) {
        HWND st = control(u"Static", kind, u"#7");
        // For these kinds the creation text is not put into the store, so there is no entry to
        // answer from.
        EXPECT_FALSE(CdorVisualManager::GetStoredText(st));
        char16_t buffer[8] = { u'#', u'#' };
        EXPECT_EQ(SendMessage(st, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(buffer)), 0);
        // The buffer began with a mark, so this shows that a terminator is written even though
        // nothing is copied.
        EXPECT_EQ(buffer[0], u'\0');
        EXPECT_EQ(GetWindowTextLength(st), 0);
    }
}

TEST_F(SubclassTest, AStaticsEntryIsDroppedWithItsWindow)
{
    SubclassStandardControls();
    HWND st = control(u"Static", SS_LEFT, u"Weg");
    ASSERT_TRUE(CdorVisualManager::GetStoredText(st));
    DestroyWindow(st);
    // The store is keyed by the window handle. An entry that outlived its window could be taken
    // for the text of a later window with the same handle.
    EXPECT_FALSE(CdorVisualManager::GetStoredText(st));
    EXPECT_TRUE(CdorVisualManager::s_mapWindowTexts.IsEmpty());
    // The parent takes its controls along.
    control(u"Static", SS_LEFT, u"Eins");
    control(u"Static", SS_CENTER, u"Zwei");
    EXPECT_EQ(CdorVisualManager::s_mapWindowTexts.GetCount(), 2);
    DestroyWindow(m_parent);
    // The window is gone, so the fixture must not go on holding its handle.
    m_parent = nullptr;
    EXPECT_TRUE(CdorVisualManager::s_mapWindowTexts.IsEmpty());
}

TEST_F(SubclassTest, AnEqualTextRepaintsNeitherAStaticNorAButton)
{
    SubclassStandardControls();
    for (const char16_t* cls : { u"Static", u"Button" }) {
        SCOPED_TRACE(dzt::toUtf8(cls));
        HWND h = control(cls, 0, u"Gleich");
        // Creation leaves the window waiting to be painted. That has to be cleared first, or the
        // checks below could not tell a new invalidation from the old one.
        UpdateWindow(h);
        RECT update {};
        ASSERT_FALSE(GetUpdateRect(h, &update, FALSE));
        EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Gleich")), 1);
        EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
        EXPECT_TRUE(SetWindowText(h, u"Anders"));
        // The different text leaves an area to be painted. This holds for the button too, although
        // its painter already runs while the text is being set.
        EXPECT_TRUE(GetUpdateRect(h, &update, FALSE));
        char16_t buffer[16] = {};
        GetWindowText(h, buffer, 16);
        EXPECT_EQ(std::u16string(buffer), u"Anders");
    }
    // A button with an empty text takes a null text as equal.
    HWND empty = control(u"Button", 0, u"");
    UpdateWindow(empty);
    EXPECT_EQ(SendMessage(empty, WM_SETTEXT, 0, 0), 1);
    RECT update {};
    EXPECT_FALSE(GetUpdateRect(empty, &update, FALSE));
}

TEST_F(SubclassTest, AButtonsNewTextIsPaintedAtOnceByThePainter)
{
    SubclassStandardControls();
    HWND b = control(u"Button", BS_PUSHBUTTON, u"Alt");
    UpdateWindow(b);
    // Recording begins after the first painting, and nothing forces an update afterwards, so a
    // recorded DrawButton can only come from WM_SETTEXT itself.
    dzt::gdi::setWindowRecording(b, true);
    EXPECT_EQ(SendMessage(b, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Neu")), 1);
    EXPECT_TRUE(painted(dzt::gdi::windowRecordedCalls(b), "DrawButton"));
    dzt::gdi::setWindowRecording(b, false);
    // A kind the painter leaves alone answers what the system answered.
    HWND three = control(u"Button", BS_AUTO3STATE, u"Alt");
    EXPECT_EQ(SendMessage(three, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Neu")), TRUE);
}

// ---------------------------------------------------------------- painting through the procedures

TEST_F(SubclassTest, ThePaintersPaintTheKindsTheyTakeAndTheSystemTheRest)
{
    SubclassStandardControls();
    struct Case {
        const char* name;
        const char16_t* cls;
        DWORD style, exStyle;
        const char* painter; // null: the system paints
    };
    const Case cases[] = {
        { "static text", u"Static", SS_LEFT, 0, "DrawStatic" },
        { "black rectangle", u"Static", SS_BLACKRECT, 0, nullptr },
        { "push button", u"Button", BS_PUSHBUTTON, 0, "DrawButton" },
        { "check box", u"Button", BS_AUTOCHECKBOX, 0, "DrawButton" },
        { "three-state box", u"Button", BS_AUTO3STATE, 0, nullptr },
        { "read-only edit", u"Edit", ES_READONLY, 0, "DrawEditText" },
        { "disabled edit", u"Edit", WS_DISABLED, 0, "DrawEditText" },
        { "writable edit", u"Edit", 0, 0, nullptr },
    };
    // The edits show the dividing line: the skin paints their text only when they are read-only or
    // disabled, and a writable one stays with the system.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = control(c.cls, c.style, u"Inhalt", 10, 10, 100, 20, c.exStyle);
        const auto lines = paintOf(h);
        if (c.painter)
            EXPECT_TRUE(painted(lines, c.painter));
        else
            EXPECT_FALSE(painted(lines, "Draw"));
        // Painted either way: nothing waits.
        RECT update {};
        // A procedure that paints without validating would leave the update area in place, and
        // Windows would go on sending WM_PAINT.
        EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
        DestroyWindow(h);
    }
}

TEST_F(SubclassTest, AnEditWithAScrollBarKeepsTheSystemFrame)
{
    SubclassStandardControls();
    struct Case {
        const char* name;
        DWORD style;
        bool skinFrame;
    };
    const Case cases[] = {
        { "plain", ES_MULTILINE, true },
        { "vertical bar", ES_MULTILINE | WS_VSCROLL, false },
        { "horizontal bar", ES_MULTILINE | WS_HSCROLL, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extended style gives the edit the border for which a frame is painted.
        HWND edit = control(u"Edit", c.style, u"", 10, 10, 100, 60, WS_EX_CLIENTEDGE);
        const auto lines = paintOf(edit);
        // The recorded numbers are the full window size, 100 by 60, counted from the window's own
        // corner and not from its place at 10, 10 in the parent.
        EXPECT_EQ(painted(lines, "DrawEditFrame 0, 0, 100, 60"), c.skinFrame);
        DestroyWindow(edit);
    }
    HWND edit = control(u"Edit", 0, u"", 10, 10, 100, 20, WS_EX_CLIENTEDGE);
    // A wParam of 1 stands for the whole window instead of a region handle. The answer 0 says that
    // the message was handled.
    EXPECT_EQ(SendMessage(edit, WM_NCPAINT, 1, 0), 0);
}

TEST_F(SubclassTest, AReadOnlyEditSwallowsClicks)
{
    SubclassStandardControls();
    HWND readOnly = control(u"Edit", ES_READONLY, u"Fest", 10, 10, 100, 20);
    HWND writable = control(u"Edit", 0, u"Frei", 10, 40, 100, 20);
    // The focus starts on the parent, so that a change to either edit can be seen.
    SetFocus(m_parent);
    // An edit normally takes the focus on the button press. The read-only one answers 1 to all
    // three messages and never gets that far; the writable one below shows the usual behaviour.
    for (UINT msg : { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK })
        EXPECT_EQ(SendMessage(readOnly, msg, MK_LBUTTON, MAKELPARAM(5, 5)), 1);
    EXPECT_NE(GetFocus(), readOnly);
    SendMessage(writable, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(writable, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetFocus(), writable);
}

TEST_F(SubclassTest, EditsAnswerTheRegularFontAndEraseByTheirState)
{
    SubclassStandardControls();
    struct Case {
        const char* name;
        DWORD style;
        COLORREF fill;
    };
    // The expected colours are read after the skinning call and not written as numbers, so the
    // test follows the colours in use.
    const Case cases[] = {
        { "writable", 0, GetSysColor(COLOR_WINDOW) },
        { "read-only", ES_READONLY, afxGlobalData.clrBarFace },
        { "disabled", WS_DISABLED, afxGlobalData.clrBarFace },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = control(u"Edit", c.style, u"", 10, 10, 50, 20);
        // The font is the same shared one in all three states; only the background depends on the
        // state.
        EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0),
            reinterpret_cast<LRESULT>(afxGlobalData.fontRegular.GetSafeHandle()));
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(50, 20, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(SendMessage(edit, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
        EXPECT_EQ(GetPixel(dc, 25, 10), c.fill);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DestroyWindow(edit);
    }
}

TEST_F(SubclassTest, ButtonsTakeTheirEnablingThemselves)
{
    SubclassStandardControls();
    HWND b = control(u"Button", BS_PUSHBUTTON, u"An");
    UpdateWindow(b);
    // WM_ENABLE normally just reports a change already made. Here it is sent directly, without
    // EnableWindow, so the style bit can only have been changed by the skin's procedure, which
    // also asks for a repaint.
    EXPECT_EQ(SendMessage(b, WM_ENABLE, FALSE, 0), 1);
    EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_DISABLED);
    RECT update {};
    EXPECT_TRUE(GetUpdateRect(b, &update, FALSE));
    // Clears the area left by the disabling, so that the next check sees only what the enabling
    // adds.
    UpdateWindow(b);
    EXPECT_EQ(SendMessage(b, WM_ENABLE, TRUE, 0), 1);
    EXPECT_FALSE(GetWindowLong(b, GWL_STYLE) & WS_DISABLED);
    EXPECT_TRUE(GetUpdateRect(b, &update, FALSE));
    // The erase message carries no DC here, so the answer 1 has to come without any drawing.
    for (UINT msg : { UINT { WM_ERASEBKGND }, UINT { WM_UPDATEUISTATE } })
        EXPECT_EQ(SendMessage(b, msg, 0, 0), 1);
}

TEST_F(SubclassTest, TabsAndTrackBarsEraseOnTheirOwnTerms)
{
    SubclassStandardControls();
    HWND tab = control(u"SysTabControl32", 0, u"", 10, 10, 50, 20);
    HWND track = control(u"msctls_trackbar32", 0, u"", 10, 40, 50, 20);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(50, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all { 0, 0, 50, 20 };
    // A colour used nowhere else in this test marks the bitmap, so an untouched background can be
    // told from a filled one.
    HBRUSH mark = CreateSolidBrush(RGB(7, 8, 9));
    FillRect(dc, &all, mark);
    // The track bar goes first because the tab control paints over the mark. It answers 1 but
    // draws nothing, so the mark remains; the tab control gives the same answer after filling with
    // the bar face.
    EXPECT_EQ(SendMessage(track, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(GetPixel(dc, 25, 10), RGB(7, 8, 9));
    EXPECT_EQ(SendMessage(tab, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(GetPixel(dc, 25, 10), afxGlobalData.clrBarFace);
    // The brush was only passed to FillRect and never selected, so it can go at once, while the
    // bitmap must first be replaced in the DC.
    DeleteObject(mark);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(SubclassTest, AnotherVisualManagerLeavesThePaintingToTheSystem)
{
    SubclassStandardControls();
    // The visual manager is taken away after the classes were registered. The windows below still
    // have the skin's procedures, which must look at the current manager when painting and hand
    // over to the system.
    CMFCVisualManager::SetDefaultManager(nullptr);
    HWND st = control(u"Static", SS_LEFT, u"Text");
    // Read-only with a client edge: under the skin both its text and its frame would be painted,
    // so the check covers the two paths at once.
    HWND edit = control(u"Edit", ES_READONLY, u"", 10, 40, 100, 20, WS_EX_CLIENTEDGE);
    EXPECT_FALSE(painted(paintOf(st), "Draw"));
    EXPECT_FALSE(painted(paintOf(edit), "Draw"));
}

} // namespace
