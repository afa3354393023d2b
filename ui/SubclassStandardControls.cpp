/*
 * Puts window procedures in front of the system's control and dialog procedures and routes each
 * message either to a skin painter or on to the replaced procedure. SubclassStandardControls fills
 * one process-wide set of saved procedures, and the skinned procedures read that set at each
 * message, so it has to run before the windows to be skinned are created. Paint messages go
 * through paintThrough, which falls back to the saved procedure when no painter did the work.
 * Statics differ from the rest: their text is kept by CdorVisualManager, so they answer the text
 * messages from there.
 */
#include "ui/SubclassStandardControls.h"

#include "base/locale/CLangResourceGuard.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/Dialogs.h"
#include "platform/gdi/WinGdi.h"
#include "platform/module/ResourceChain.h"
#include "platform/win/Painting.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "ui/CdorVisualManager.h"

#include <algorithm>
#include <string>

namespace {

// A null member means that the class was not replaced or that the set was reset; callSaved then
// uses default processing.
struct SavedProcedures {
    WNDPROC staticProc = nullptr;
    WNDPROC buttonProc = nullptr;
    WNDPROC tabProc = nullptr;
    WNDPROC editProc = nullptr;
    WNDPROC trackBarProc = nullptr;
    WNDPROC dialogProc = nullptr;
    bool done = false;
};

// One set for the process; its members must be filled before a skinned procedure can get a
// message, as that procedure looks here for its successor.
SavedProcedures& saved()
{
    static SavedProcedures s;
    return s;
}

// Clears the done mark along with the procedures, so the next SubclassStandardControls runs in
// full.
void resetSkinning()
{
    saved() = SavedProcedures {};
}

// The procedure the class had before; default processing when there is none.
LRESULT callSaved(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? CallWindowProc(proc, h, msg, wParam, lParam) : DefWindowProc(h, msg, wParam, lParam);
}

// The painters belong to the current visual manager; another manager leaves the painting to the system.
CdorVisualManager* skin()
{
    return DYNAMIC_DOWNCAST(CdorVisualManager, CMFCVisualManager::GetInstance());
}

DWORD styleOf(HWND h)
{
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

// A null handle, when the font is not created, is a valid WM_GETFONT answer: it stands for the
// system font.
HFONT regularFont()
{
    return reinterpret_cast<HFONT>(afxGlobalData.fontRegular.GetSafeHandle());
}

void fillClient(HWND h, HDC dc, COLORREF color)
{
    RECT client;
    GetClientRect(h, &client);
    CDC cdc;
    cdc.Attach(dc);
    cdc.FillSolidRect(&client, color);
    // The device context belongs to the caller; without Detach the destructor of CDC would delete
    // it.
    cdc.Detach();
}

using Painter = BOOL (CdorVisualManager::*)(HWND, CDC*, CRect);

// Paints the client area through the painter; where it does not paint, the
// area is invalidated again without erasing and the saved procedure paints.
LRESULT paintThrough(Painter painter, WNDPROC proc, HWND h, WPARAM wParam, LPARAM lParam)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    BOOL painted = FALSE;
    if (dc) {
        if (CdorVisualManager* vm = skin()) {
            RECT client;
            GetClientRect(h, &client);
            CDC cdc;
            cdc.Attach(dc);
            painted = (vm->*painter)(h, &cdc, CRect(client));
            cdc.Detach();
        }
    }
    EndPaint(h, &ps);
    if (painted)
        return 1;
    // BeginPaint has already validated the update region. Without this the saved procedure's own
    // BeginPaint would get an empty region and its drawing would be clipped away.
    InvalidateRect(h, nullptr, FALSE);
    return callSaved(proc, h, WM_PAINT, wParam, lParam);
}

bool isReadOnlyEdit(HWND h)
{
    return (styleOf(h) & ES_READONLY) != 0;
}

// The member pointer tells the installing loop which field of SavedProcedures takes the replaced
// procedure.
struct ClassToSkin {
    const char16_t* name;
    WNDPROC proc;
    WNDPROC SavedProcedures::*saved;
};

// Procedure and field of a row belong together: skinnedEditProc hands on to editProc, so a row
// with another field would send its messages to the wrong control's code.
const ClassToSkin kClasses[] = {
    { u"Static", &dzt::ui::skinnedStaticProc, &SavedProcedures::staticProc },
    { u"Button", &dzt::ui::skinnedButtonProc, &SavedProcedures::buttonProc },
    { u"SysTabControl32", &dzt::ui::skinnedTabProc, &SavedProcedures::tabProc },
    { u"Edit", &dzt::ui::skinnedEditProc, &SavedProcedures::editProc },
    { u"msctls_trackbar32", &dzt::ui::skinnedTrackBarProc, &SavedProcedures::trackBarProc },
};

// FALSE leaves each message to the dialog class's own procedure; the dialog serves just as a
// handle to its class.
INT_PTR hiddenDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

void SubclassStandardControls()
{
    SavedProcedures& s = saved();
    // A second call would save the library's own procedures as the system's.
    if (s.done)
        return;
    // Set before the work, so a class or dialog that fails below is not tried again by a later
    // call.
    s.done = true;
    const HINSTANCE instance = AfxGetInstanceHandle();
    for (const ClassToSkin& c : kClasses) {
        WNDCLASS wc;
        // A class that is not registered, such as a common control whose library is not loaded, is
        // skipped and its saved procedure stays null.
        if (!GetClassInfo(instance, c.name, &wc))
            continue;
        // Saved before RegisterClass, since a new window calls the skinned procedure from its
        // first message on. The other fields of wc stay as read; the saved procedure needs the
        // same extra window bytes.
        s.*c.saved = wc.lpfnWndProc;
        wc.lpfnWndProc = c.proc;
        wc.hInstance = instance;
        wc.lpszClassName = c.name;
        // RegisterClass fails when the instance already has a class of this name, so that one is
        // removed first.
        UnregisterClass(c.name, instance);
        RegisterClass(&wc);
    }
    CLangResourceGuard guard;
    HWND dialog = CreateDialogParam(AfxGetResourceHandle(), MAKEINTRESOURCE(dzt::ui::kDialogClassTemplate), nullptr,
        &hiddenDialogProc, 0);
    if (!dialog)
        return;
    // A class procedure can be changed only through a window of the class, hence the short-lived
    // dialog. The old procedure is saved before the new one is set, and the change reaches only
    // windows created afterwards.
    s.dialogProc = reinterpret_cast<WNDPROC>(GetClassLongPtr(dialog, GCLP_WNDPROC));
    SetClassLongPtr(dialog, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&dzt::ui::skinnedDialogProc));
    DestroyWindow(dialog);
}

// The export answers to its plain name too.
void SubclassStandardControlsByName() __asm__("SubclassStandardControls")
    __attribute__((alias("_Z24SubclassStandardControlsv")));

namespace dzt::ui {

// WM_GETFONT answers with the regular font whatever font the dialog was given, so code that asks
// the dialog for its font gets that one.
LRESULT skinnedDialogProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        fillClient(h, reinterpret_cast<HDC>(wParam), afxGlobalData.clrBarFace);
        return 1;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(regularFont());
    default:
        return callSaved(saved().dialogProc, h, msg, wParam, lParam);
    }
}

LRESULT skinnedTabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ERASEBKGND) {
        fillClient(h, reinterpret_cast<HDC>(wParam), afxGlobalData.clrBarFace);
        return 1;
    }
    return callSaved(saved().tabProc, h, msg, wParam, lParam);
}

// Claims the background as erased without drawing, which leaves the old pixels until the saved
// procedure paints and avoids a flash between the two.
LRESULT skinnedTrackBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ERASEBKGND)
        return 1;
    return callSaved(saved().trackBarProc, h, msg, wParam, lParam);
}

LRESULT skinnedEditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC proc = saved().editProc;
    switch (msg) {
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(regularFont());
    case WM_ERASEBKGND:
        // The window colour marks an edit that takes input; a disabled or read-only one gets the
        // bar colour of the dialog around it.
        fillClient(h, reinterpret_cast<HDC>(wParam),
            IsWindowEnabled(h) && !isReadOnlyEdit(h) ? GetSysColor(COLOR_WINDOW) : afxGlobalData.clrBarFace);
        return 1;
    case WM_PAINT:
        return paintThrough(&CdorVisualManager::DrawEditText, proc, h, wParam, lParam);
    case WM_NCPAINT: {
        CdorVisualManager* vm = skin();
        // Scroll bars lie in the non-client area and are drawn by the saved procedure, so an edit
        // with either bar keeps the system frame.
        if (!vm || (styleOf(h) & (WS_VSCROLL | WS_HSCROLL)))
            return callSaved(proc, h, msg, wParam, lParam);
        RECT window;
        GetWindowRect(h, &window);
        // A window device context has its origin at the window's corner, not the screen's: a
        // window from (100,50) to (220,71) gives the rectangle (0,0,120,21).
        const CRect rect(0, 0, window.right - window.left, window.bottom - window.top);
        if (HDC dc = GetWindowDC(h)) {
            CDC cdc;
            cdc.Attach(dc);
            vm->DrawEditFrame(h, &cdc, rect);
            cdc.Detach();
            ReleaseDC(h, dc);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        // A read-only edit cannot be clicked into.
        if (isReadOnlyEdit(h))
            return 1;
        return callSaved(proc, h, msg, wParam, lParam);
    default:
        return callSaved(proc, h, msg, wParam, lParam);
    }
}

LRESULT skinnedStaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC proc = saved().staticProc;
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // Without a CREATESTRUCT the kind is taken as SS_ICON, so the message goes on unchanged
        // and cs is not dereferenced below.
        const DWORD kind = cs ? static_cast<DWORD>(cs->style) & SS_TYPEMASK : SS_ICON;
        // The name of an icon or bitmap static identifies a resource which the saved procedure has
        // to load, so it must not be taken away.
        if (kind == SS_ICON || kind == SS_BITMAP)
            return callSaved(proc, h, msg, wParam, lParam);
        // The text lives in the store, so the system procedure never paints it.
        CdorVisualManager::SetStoredText(h, IS_INTRESOURCE(cs->lpszName) ? nullptr : cs->lpszName);
        // A copy on the stack is enough, as it is used only during the call, and the creator's
        // structure stays unchanged.
        CREATESTRUCT withoutText = *cs;
        withoutText.lpszName = nullptr;
        return callSaved(proc, h, msg, wParam, reinterpret_cast<LPARAM>(&withoutText));
    }
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return callSaved(proc, h, msg, wParam, lParam);
    case WM_SETTEXT:
        if (CdorVisualManager::SetStoredText(h, reinterpret_cast<LPCTSTR>(lParam)))
            InvalidateRect(h, nullptr, TRUE);
        // The saved procedure is left out, so the system's own copy of the text stays empty.
        return 1;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPTSTR>(lParam);
        const auto size = static_cast<std::size_t>(wParam);
        if (!buffer || size == 0)
            return 0;
        const CString* text = CdorVisualManager::GetStoredText(h);
        // Takes the smallest of text length, 255 and the room before the terminator. A text of 300
        // characters gives 99 in a buffer of 100 and 255 in one of 400. The check above keeps size
        // - 1 from wrapping round.
        const std::size_t n
            = text ? std::min({ static_cast<std::size_t>(text->GetLength()), std::size_t { 255 }, size - 1 }) : 0;
        if (n > 0)
            std::copy_n(text->GetString(), n, buffer);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        const CString* text = CdorVisualManager::GetStoredText(h);
        return text ? text->GetLength() : 0;
    }
    case WM_PAINT:
        return paintThrough(&CdorVisualManager::DrawStatic, proc, h, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    // This is the last message of a window, and handles are reused: a later window could otherwise
    // start with this one's text.
    case WM_NCDESTROY:
        // A handle of a destroyed window finds no text.
        CdorVisualManager::RemoveStoredText(h);
        return callSaved(proc, h, msg, wParam, lParam);
    default:
        return callSaved(proc, h, msg, wParam, lParam);
    }
}

LRESULT skinnedButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC proc = saved().buttonProc;
    switch (msg) {
    // WM_UPDATEUISTATE is swallowed because the system button redraws its focus and shortcut cues
    // on it, over the skin.
    case WM_ERASEBKGND:
    case WM_UPDATEUISTATE:
        return 1;
    case WM_PAINT:
        return paintThrough(&CdorVisualManager::DrawButton, proc, h, wParam, lParam);
    case WM_ENABLE: {
        const DWORD style = styleOf(h);
        // The saved procedure does not see this message, so the style bit is matched to wParam
        // here and the new look comes with the next WM_PAINT.
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(wParam ? style & ~WS_DISABLED : style | WS_DISABLED));
        InvalidateRect(h, nullptr, TRUE);
        return 1;
    }
    case WM_SETTEXT: {
        char16_t current[1024] = {};
        GetWindowText(h, current, 1024);
        const auto* text = reinterpret_cast<LPCTSTR>(lParam);
        // The same text again ends here, so callers that set it repeatedly cause no flicker.
        if (std::u16string_view(current) == std::u16string_view(text ? text : u""))
            return 1;
        const LRESULT result = callSaved(proc, h, msg, wParam, lParam);
        InvalidateRect(h, nullptr, TRUE);
        BOOL painted = FALSE;
        // The system button draws itself while taking a new text. The skin is drawn over it at
        // once instead of waiting for the queued WM_PAINT.
        if (CdorVisualManager* vm = skin()) {
            if (HDC dc = GetDC(h)) {
                RECT client;
                GetClientRect(h, &client);
                CDC cdc;
                cdc.Attach(dc);
                painted = vm->DrawButton(h, &cdc, CRect(client));
                cdc.Detach();
                ReleaseDC(h, dc);
            }
        }
        return painted ? 1 : result;
    }
    default:
        return callSaved(proc, h, msg, wParam, lParam);
    }
}

} // namespace dzt::ui

// Gives the registration list access to the file-local reset; constinit has it ready before any
// dynamic initialisation.
constinit const dzt::StateRegistration kStandardControlSkinState { "standard control skinning", nullptr, nullptr,
    &resetSkinning };
