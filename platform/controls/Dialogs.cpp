/*
 * Turns dialog templates into windows, handles their keyboard and focus rules, and runs modal
 * loops. The creation functions fetch template bytes, have them parsed, and pass the result to
 * makeDialog, which builds the window and its controls and sends WM_INITDIALOG. After that
 * DefDlgProc offers messages to the dialog procedure before applying defaults, while
 * IsDialogMessage turns keys into focus moves and commands. The two sides meet in the per-window
 * DialogState: EndDialog only marks it, and runModal's loop notices the mark and destroys the
 * window. Code that sends messages can destroy the dialog, so handles and state are looked up
 * again afterwards.
 */
#include "platform/controls/Dialogs.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/MessageBoxDialog.h"
#include "platform/core/Utf.h"
#include "platform/gdi/WinGdi.h"
#include "platform/module/Resources.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/Cursors.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Hooks.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Painting.h"
#include "platform/win/ShellCalls.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace dzt::controls {

namespace {

// One per dialog window: made in WM_NCCREATE and dropped in WM_NCDESTROY, so a pointer to it must
// not be used after the window has gone.
struct DialogState : ControlState {
    HFONT font = nullptr; // made from the template; deleted with the dialog
    // Pixels in 4 horizontal dialog units; baseY is pixels in 8 vertical ones. mapUnits divides by
    // 4 and 8 accordingly.
    int baseX = 0;
    int baseY = 0;
    bool modal = false;
    // Set by EndDialog. The modal loop polls it, and makeDialog reads it to skip focusing and
    // showing a dialog that ended during WM_INITDIALOG.
    bool ended = false;
    INT_PTR result = 0;
    // Kept apart from defId so that an id of 0 can still be a real default.
    bool hasDefId = false;
    UINT defId = 0;
    // The control that had the focus when the dialog was deactivated. It may have been destroyed
    // since, so it is tested with IsWindow and IsChild before use.
    HWND savedFocus = nullptr;
};

// The procedure and parameter of the dialog being made, for WM_NCCREATE.
thread_local DLGPROC t_creatingProc = nullptr;

// Not owned; null when nobody drives the modal runs.
ModalRunSink* g_sink = nullptr;
std::vector<HWND> g_runs;

// Gives null both for a window without state and for one whose state is of another control type.
DialogState* dialogState(HWND h)
{
    return dynamic_cast<DialogState*>(findState(h));
}

// a * b / c rounded to nearest, halves away from zero; c must be positive. For 7 * 6 / 4 the
// product 42 becomes (42 + 2) / 4 = 11, and -42 becomes -11. The product is 64-bit so that it
// cannot overflow before the division.
int mulDiv(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

// Base units of a font: the average width of the 52 letters and the cell height.
SIZE baseUnits(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A null font measures the system font, which is what GetDialogBaseUnits relies on.
    HGDIOBJ old = SelectObject(dc, font ? reinterpret_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    const char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent {};
    GetTextExtentPoint32(dc, letters, 52, &extent);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // The font must be out of the DC before the DC goes, since a font still selected cannot be
    // deleted properly later.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Adding 26, half of 52, rounds the average: an extent of 340 gives 366 / 52 = 7. The floor of
    // 1 keeps dialog units from collapsing to zero pixels if measuring yields nothing.
    return SIZE { std::max<LONG>(1, (extent.cx + 26) / 52), std::max<LONG>(1, tm.tmHeight) };
}

// Messages whose answer is the dialog procedure's own return value. For the others that value only
// says "handled", and the answer is taken from DWLP_MSGRESULT.
bool returnsDirectly(UINT msg)
{
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM
        || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

// With a message, the control can answer for that particular key; without one it describes itself
// in general.
LRESULT codeOf(HWND control, const MSG* msg = nullptr)
{
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// True for default and plain push buttons alike; check boxes and radio buttons report neither
// flag.
bool isPushButton(HWND control)
{
    return (codeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// By the control's own style: a dialog still hidden (WM_INITDIALOG of a modal
// run) gives the focus to its first tab stop all the same.
bool canTakeFocus(HWND h)
{
    return (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(h);
}

// Direct children in z-order, which serves as the tab order. Being a copy, the list can be walked
// while messages are sent, even if the siblings change meanwhile.
std::vector<HWND> childrenOf(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

// The default look follows the focus: a focused push button shows as the
// default, otherwise the button of the default id does.
void updateDefaultLook(HWND dialog, HWND focus)
{
    DialogState* s = dialogState(dialog);
    HWND target = focus && IsChild(dialog, focus) && isPushButton(focus) ? focus : nullptr;
    // With neither a focused push button nor a default id, target stays null and the loop below
    // removes the default look wherever it finds it.
    if (!target && s && s->hasDefId)
        target = GetDlgItem(dialog, static_cast<int>(s->defId));
    for (HWND c : childrenOf(dialog)) {
        const LRESULT code = codeOf(c);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        const bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
        // Sent just to buttons whose look differs from the wanted one, which avoids needless
        // repaints.
        if ((c == target) != isDefault)
            SendMessage(c, BM_SETSTYLE, c == target ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void focusControl(HWND dialog, HWND control)
{
    // Callers pass lookup results straight in, so null is an accepted input and does nothing.
    if (!control || !IsWindow(control))
        return;
    // The focus has not moved yet, so the new control is passed explicitly instead of being read
    // from GetFocus.
    updateDefaultLook(dialog, control);
    SetFocus(control);
    // Controls with a text selection, such as edit fields, get all their text selected, so typing
    // replaces it.
    if (codeOf(control) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

// A null start makes the search begin at the first child; the result is null when no child
// qualifies.
HWND firstTabItem(HWND dialog)
{
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

// Sends the command straight to the dialog without pressing or focusing the button. An id with no
// control is still sent, with a null handle, so Enter and Escape work in dialogs lacking those
// buttons.
void clickCommand(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// The mnemonic "&c" of a text (not "&&"), lower-cased; 0 for none.
char16_t mnemonicOf(const std::u16string& text)
{
    // In "A && &B" the doubled ampersand is skipped as a pair and the result is 'b'. The first
    // mnemonic wins, and a lone ampersand at the end is ignored.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return static_cast<char16_t>(std::towlower(static_cast<wint_t>(text[i + 1])));
    }
    return 0;
}

std::u16string windowText(HWND h)
{
    // One extra character leaves room for the terminator; the string is then cut to the length
    // really copied.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLength(h)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowText(h, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Alt with a letter, or a letter the focus does not want: the control marked
// with it. A static hands over to the next control that takes the focus.
bool mnemonic(HWND dialog, char16_t c)
{
    const char16_t wanted = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
    const auto children = childrenOf(dialog);
    for (std::size_t i = 0; i < children.size(); ++i) {
        HWND h = children[i];
        // A disabled label stays in the search, because it does not take the focus itself but
        // hands it on.
        if (!canTakeFocus(h) && !(codeOf(h) & DLGC_STATIC))
            continue;
        const LRESULT code = codeOf(h);
        // A static with SS_NOPREFIX shows its ampersands literally, so it has no mnemonic. Style
        // bits mean different things per class, hence the exclusion of buttons.
        if ((code & DLGC_STATIC) && (GetWindowLong(h, GWL_STYLE) & SS_NOPREFIX) && !(code & DLGC_BUTTON))
            continue;
        // Unlike canTakeFocus, IsWindowVisible also considers the parents, so nothing matches in a
        // dialog that is still hidden.
        if (!IsWindowVisible(h) || mnemonicOf(windowText(h)) != wanted)
            continue;
        if (code & DLGC_STATIC) {
            for (std::size_t j = i + 1; j < children.size(); ++j) {
                if (canTakeFocus(children[j]) && !(codeOf(children[j]) & DLGC_STATIC)) {
                    focusControl(dialog, children[j]);
                    return true;
                }
            }
            // A matching label with nothing after it to focus still consumes the key.
            return true;
        }
        if (code & DLGC_BUTTON) {
            // Push buttons fire without receiving the focus; other buttons are focused first and
            // then clicked, so that their check state changes.
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
                clickCommand(dialog, GetDlgCtrlID(h));
            } else {
                focusControl(dialog, h);
                SendMessage(h, BM_CLICK, 0, 0);
            }
            return true;
        }
        focusControl(dialog, h);
        return true;
    }
    return false;
}

void reportTemplateError(const dzt::Error& e)
{
    dzt::sys::debugOutput(std::u16string_view(e.toString().GetString()));
}

// Dialog-unit rectangle to pixels with the base units.
RECT mapUnits(const DialogState& s, short x, short y, short cx, short cy)
{
    // Maps both edges instead of the size, so controls that touch in dialog units touch in pixels.
    // With baseX 7, x = 1 and cx = 1 give 2 to 4, and a neighbour at x = 2 starts at exactly 4.
    return RECT { mulDiv(x, s.baseX, 4), mulDiv(y, s.baseY, 8), mulDiv(x + cx, s.baseX, 4),
        mulDiv(y + cy, s.baseY, 8) };
}

// Works in a fixed order: font, window, controls, default id, centring, WM_INITDIALOG, focus,
// showing. Returns null if creation fails or if the dialog is destroyed along the way, so null
// does not prove that the procedure never ran.
HWND makeDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // Such a dialog is meant to sit inside another window: it loses its top-level styles and
    // becomes a child.
    if (style & DS_CONTROL) {
        style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    // The window is created hidden and shown at the end, so the user does not see controls appear
    // or WM_INITDIALOG rearrange them.
    const bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;
    // The font first: the window's size is in its units.
    HFONT font = nullptr;
    if (t.style & DS_SETFONT) {
        // A negative height asks for character height rather than cell height. At 96 dots per
        // inch, 8 points become 8 * 96 / 72 = 10.67, rounded to -11.
        font = CreateFont(-mulDiv(t.pointSize, 96, 72), 0, 0, 0, t.weight, t.italic, 0, 0, t.charSet, 0, 0, 0, 0,
            t.face.c_str());
    }
    const SIZE units = baseUnits(font);
    // The real state exists only once the window does, so a temporary one carries the units to
    // mapUnits.
    DialogState probe;
    probe.baseX = units.cx;
    probe.baseY = units.cy;
    RECT r = mapUnits(probe, t.x, t.y, t.cx, t.cy);
    // The template gives the client area; this grows it to the outer size that CreateWindowEx
    // expects.
    AdjustWindowRectEx(&r, style, !t.menu.empty(), exStyle);
    // Positions of non-child dialogs count from the owner's client corner unless DS_ABSALIGN makes
    // them screen coordinates.
    if (!(style & WS_CHILD) && owner && !(t.style & DS_ABSALIGN)) {
        POINT origin { 0, 0 };
        ClientToScreen(owner, &origin);
        OffsetRect(&r, origin.x, origin.y);
    }
    std::u16string className = u"#32770";
    if (t.windowClass.isOrdinal)
        className = systemClassName(t.windowClass.ordinal);
    else if (!t.windowClass.empty())
        className = t.windowClass.text;
    // Lets DefDlgProc store the procedure during WM_NCCREATE, so it already receives the creation
    // messages that follow. It is cleared straight after, so that a dialog-class window created
    // some other way does not pick it up.
    t_creatingProc = proc;
    HWND h = CreateWindowEx(exStyle, className.c_str(), t.title.c_str(), style, r.left, r.top, r.right - r.left,
        r.bottom - r.top, owner, nullptr, instance, reinterpret_cast<LPVOID>(param));
    t_creatingProc = nullptr;
    if (!h) {
        if (font)
            DeleteObject(font);
        return nullptr;
    }
    // Covers a template whose own window class did not store the procedure during WM_NCCREATE.
    if (GetWindowLongPtr(h, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(proc))
        SetWindowLongPtr(h, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    DialogState& s = stateOf<DialogState>(h);
    // From here the state owns the font, so the failure paths below destroy just the window and
    // leave the font to WM_NCDESTROY.
    s.font = font;
    s.baseX = units.cx;
    s.baseY = units.cy;
    s.modal = modal;
    if (font)
        SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const auto& item : t.items) {
        std::u16string cls = item.windowClass.isOrdinal ? systemClassName(item.windowClass.ordinal)
                                                          : item.windowClass.text;
        // An ordinal title reaches the control as the system passes it: 0xFFFF, N.
        std::u16string title;
        if (item.title.isOrdinal)
            title = { char16_t(0xFFFF), char16_t(item.title.ordinal) };
        else
            title = item.title.text;
        const RECT ir = mapUnits(s, item.x, item.y, item.cx, item.cy);
        // Points into the template's own storage, so a control can count on it only during its
        // creation.
        LPVOID data = item.creationData.empty() ? nullptr : const_cast<char*>(item.creationData.data());
        // An empty class name counts as a failed control. WS_EX_NOPARENTNOTIFY keeps the dialog
        // from getting WM_PARENTNOTIFY for each control.
        HWND c = cls.empty() ? nullptr
                             : CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, cls.c_str(), title.c_str(),
                                 item.style | WS_CHILD, ir.left, ir.top, ir.right - ir.left, ir.bottom - ir.top, h,
                                 reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id & 0xFFFF)), instance,
                                 data);
        // A control's creation can run code that destroys the dialog. This must come before the
        // next use of h or s, and before the null test, which would destroy h again.
        if (!IsWindow(h))
            return nullptr;
        if (!c) {
            // With DS_NOFAILCREATE a missing control is skipped; otherwise one failure abandons
            // the whole dialog.
            if (t.style & DS_NOFAILCREATE)
                continue;
            dzt::sys::debugOutput(u"dialog control of class \"" + cls + u"\" could not be made");
            DestroyWindow(h);
            return nullptr;
        }
        if (font)
            SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first control that reports itself as a default push button supplies the default id;
        // later ones do not replace it.
        if (!s.hasDefId && (codeOf(c) & DLGC_DEFPUSHBUTTON)) {
            s.hasDefId = true;
            s.defId = static_cast<UINT>(item.id & 0xFFFF);
        }
    }
    // Centres over a visible owner, else in the work area: 300 pixels in a width of 1000 starts
    // 350 from the left. Done before WM_INITDIALOG so that the procedure can still move the
    // window.
    if (t.style & DS_CENTER) {
        RECT wr;
        GetWindowRect(h, &wr);
        RECT area;
        if (owner && IsWindowVisible(owner) && !(style & WS_CHILD))
            GetWindowRect(owner, &area);
        else
            SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        const int w = wr.right - wr.left, hh = wr.bottom - wr.top;
        SetWindowPos(h, nullptr, area.left + (area.right - area.left - w) / 2,
            area.top + (area.bottom - area.top - hh) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND first = firstTabItem(h);
    // A nonzero answer asks for the focus to be set here; zero means the procedure has placed it
    // itself.
    const LRESULT setFocus = SendMessage(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(h))
        return nullptr;
    // Looked up afresh because the procedure has run since s was bound.
    DialogState* after = dialogState(h);
    if (setFocus && !(after && after->ended)) {
        // The first tab stop is searched again, as the procedure may have enabled, hidden or added
        // controls.
        if (HWND f = firstTabItem(h))
            focusControl(h, f);
    }
    if (visible && !(after && after->ended))
        ShowWindow(h, SW_SHOWNORMAL);
    return h;
}

dzt::ErrorOr<DialogTemplate> readTemplate(std::string_view bytes)
{
    auto read = tryReadDialogTemplate(bytes, "dialog template");
    if (read.isError())
        reportTemplateError(read.error());
    return read;
}

std::string_view indirectBytes(LPCDLGTEMPLATE tmpl)
{
    // A raw template pointer has no length, so the bound comes from the global block around it. A
    // pointer outside any such block gives 0 and thus an empty view. The view borrows the memory,
    // which must outlive the parsing.
    const std::size_t n = tmpl ? dzt::win::globalBytesFrom(tmpl) : 0;
    if (tmpl && n == 0)
        dzt::sys::debugOutput(std::u16string_view(u"dialog template: its memory is not a global block"));
    return std::string_view(reinterpret_cast<const char*>(tmpl), n);
}

std::string_view namedBytes(HINSTANCE instance, LPCTSTR name)
{
    std::string_view bytes = dzt::module::resourceBytes(instance, name, RT_DIALOG);
    if (bytes.empty())
        dzt::sys::debugOutput(std::u16string_view(u"dialog template not found"));
    return bytes;
}

// A numeric resource name such as MAKEINTRESOURCE(102) gives 102; a string name gives -1.
int templateIdOf(LPCTSTR name)
{
    return IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<std::uintptr_t>(name)) : -1;
}

} // namespace

void registerDialogClass()
{
    installMessageBoxDialog();
    auto& manager = dzt::win::WindowManager::instance();
    // Makes repeated calls harmless: an existing registration is kept.
    if (manager.findClass(nullptr, u"#32770", true))
        return;
    WNDCLASSEX wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &DefDlgProc;
    // These extra bytes hold the DWLP_ slots for message result, procedure and user data; without
    // them those window words would have no storage.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = nullptr;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour serves as a class brush when given as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1));
    wc.lpszClassName = u"#32770";
    manager.registerClass(wc);
}

HWND createDialog(HINSTANCE instance, std::string_view bytes, HWND owner, DLGPROC proc, LPARAM param)
{
    auto t = readTemplate(bytes);
    if (t.isError())
        return nullptr;
    return makeDialog(instance, t.value(), owner, proc, param, false);
}

// The sink must outlive its installation; null removes it. A run picks up the sink when it starts,
// so a change does not reach runs already under way.
void setModalRunSink(ModalRunSink* sink)
{
    g_sink = sink;
}

ModalRunSink* modalRunSink()
{
    return g_sink;
}

// A live reference, not a snapshot: it changes as runs start and end.
const std::vector<HWND>& modalRuns()
{
    return g_runs;
}

// Returns the code given to EndDialog, -1 if the dialog could not be made, or idleEnd if the run
// finishes without a code. Calls may nest, each with its own loop.
INT_PTR runModal(HINSTANCE instance, std::string_view bytes, HWND owner, DLGPROC proc, LPARAM param, int templateId,
    INT_PTR idleEnd)
{
    auto t = readTemplate(bytes);
    if (t.isError())
        return -1;
    // Disabling a mere child would leave the rest of its window usable, so the top-level ancestor
    // becomes the owner.
    if (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD))
        owner = GetAncestor(owner, GA_ROOT);
    DialogTemplate shown = t.value();
    const bool visible = (shown.style & WS_VISIBLE) != 0;
    // Keeps makeDialog from showing the window, so showing happens here once it is known that
    // WM_INITDIALOG did not end the dialog.
    shown.style &= ~WS_VISIBLE;
    HWND h = makeDialog(instance, shown, owner, proc, param, true);
    if (!h)
        return -1;
    DialogState* s = dialogState(h);
    if (!s)
        return -1;
    if (s->ended) {
        // Ended in WM_INITDIALOG: never shown, the owner never disabled.
        const INT_PTR result = s->result;
        DestroyWindow(h);
        return result;
    }
    // Remembers whether this run did the disabling. An owner already disabled, for example by an
    // outer run, must stay so afterwards.
    const bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner)
        EnableWindow(owner, FALSE);
    (void)visible;
    ShowWindow(h, SW_SHOWNORMAL);
    g_runs.push_back(h);
    ModalRunSink* sink = g_sink;
    if (sink)
        sink->runStarted(h, templateId);
    bool ranOut = false;
    MSG msg;
    // The state is fetched anew each turn because any dispatched message can destroy the window.
    while (IsWindow(h) && (s = dialogState(h)) && !s->ended) {
        // No window filter: messages for all windows of the thread are taken, so others keep
        // painting during the run.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (owner && !(GetWindowLong(h, GWL_STYLE) & DS_NOIDLEMSG))
                SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(h));
            // The owner's WM_ENTERIDLE handler may have ended or destroyed the dialog.
            if (!IsWindow(h) || dialogState(h)->ended)
                break;
            // That handler may also have posted messages; these are handled before the sink is
            // asked to act.
            if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
                continue;
            if (sink && sink->runIdle(h))
                continue;
            // With the queue empty and no sink able to add input, the run ends instead of waiting.
            ranOut = true;
            EndDialog(h, idleEnd);
            break;
        }
        if (msg.message == WM_QUIT) {
            // Left for the outer loop, as the system does.
            PostQuitMessage(static_cast<int>(msg.wParam));
            EndDialog(h, idleEnd);
            break;
        }
        // The message filters (the class library's pre-translation) come before the dialog manager.
        if (CallMsgFilter(&msg, static_cast<int>(MSGF_DIALOGBOX)))
            continue;
        // False means the message belongs to a window outside this dialog, which still needs its
        // normal dispatch.
        if (!IsDialogMessage(h, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Stays the answer when the window was destroyed without EndDialog, since its state and result
    // are then gone.
    INT_PTR result = idleEnd;
    if (DialogState* end = IsWindow(h) ? dialogState(h) : nullptr)
        result = end->result;
    // A sink replaced or removed during the run gets no end notice.
    if (sink && g_sink == sink)
        sink->runEnded(h, result, ranOut);
    // Removal by value also copes with a list that resetDialogs emptied in the meantime.
    g_runs.erase(std::remove(g_runs.begin(), g_runs.end(), h), g_runs.end());
    // Must precede DestroyWindow: while the owner is disabled, the system would hand activation to
    // some other window.
    if (disabledOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(h))
        DestroyWindow(h);
    // Steps in only if nothing became active, so an activation chosen by other code is left alone.
    if (disabledOwner && IsWindow(owner) && !GetActiveWindow())
        SetActiveWindow(owner);
    return result;
}

} // namespace dzt::controls

using dzt::controls::DialogState;
using dzt::controls::dialogState;

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    return dzt::controls::createDialog(instance, dzt::controls::namedBytes(instance, name), owner, proc, param);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param)
{
    return dzt::controls::createDialog(instance, dzt::controls::indirectBytes(tmpl), owner, proc, param);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    return dzt::controls::runModal(instance, dzt::controls::namedBytes(instance, name), owner, proc, param,
        dzt::controls::templateIdOf(name));
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND owner, DLGPROC proc, LPARAM param)
{
    return dzt::controls::runModal(instance, dzt::controls::indirectBytes(tmpl), owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    // A dead handle or a window without dialog state gives FALSE. A second call on a live dialog
    // replaces the earlier result.
    DialogState* s = IsWindow(dialog) ? dialogState(dialog) : nullptr;
    if (!s)
        return FALSE;
    s->ended = true;
    s->result = result;
    // A modal run destroys the dialog when its loop sees the end; a modeless one is only hidden.
    if (!s->modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// The window procedure of the dialog class. The dialog procedure sees a message first, and the
// switch below runs only for what it leaves unhandled.
LRESULT DefDlgProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace dzt::controls;
    if (msg == WM_NCCREATE) {
        // Called for its effect: it creates the state that everything else here looks up.
        stateOf<DialogState>(h);
        if (t_creatingProc)
            SetWindowLongPtr(h, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(t_creatingProc));
        return DefWindowProc(h, msg, wParam, lParam);
    }
    if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(h, DWLP_DLGPROC))) {
        const INT_PTR r = proc(h, msg, wParam, lParam);
        // If the procedure destroyed the window, its window words can no longer be read, so the
        // raw value is returned.
        if (!IsWindow(h))
            return r;
        // WM_INITDIALOG passes even with 0, because there zero is an answer and makeDialog needs
        // to see it.
        if (r || msg == WM_INITDIALOG)
            return returnsDirectly(msg) ? r : GetWindowLongPtr(h, DWLP_MSGRESULT);
    }
    switch (msg) {
    case WM_INITDIALOG:
        return 0;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(h, IDCANCEL);
        // Closing becomes a Cancel command, posted so that it runs after the current message. A
        // disabled Cancel button therefore blocks closing, while a missing one does not.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        if (DialogState* s = dialogState(h)) {
            // If the focus lies outside the dialog, the earlier saved control is kept. A nonzero
            // high word on activation means minimized, and then the focus is left alone.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND f = GetFocus();
                if (f && IsChild(h, f))
                    s->savedFocus = f;
            } else if (!HIWORD(wParam)) {
                // The focus saved when the dialog went inactive; else the first tab stop,
                // unless the focus is already inside (set by the procedure).
                HWND f = GetFocus();
                if (s->savedFocus && IsWindow(s->savedFocus) && IsChild(h, s->savedFocus))
                    focusControl(h, s->savedFocus);
                else if (!f || !IsChild(h, f)) {
                    if (HWND to = firstTabItem(h))
                        focusControl(h, to);
                    else
                        SetFocus(h);
                }
            }
        }
        return 0;
    case WM_SETFOCUS: {
        DialogState* s = dialogState(h);
        // The dialog window itself received the focus, for instance by a click on its background,
        // and passes it on to a control.
        HWND to = s && s->savedFocus && IsWindow(s->savedFocus) && IsChild(h, s->savedFocus) ? s->savedFocus
                                                                                             : firstTabItem(h);
        if (to)
            focusControl(h, to);
        return 0;
    }
    case DM_GETDEFID:
        if (DialogState* s = dialogState(h); s && s->hasDefId)
            return MAKELONG(s->defId, DC_HASDEFID);
        return 0;
    case DM_SETDEFID:
        if (DialogState* s = dialogState(h)) {
            s->hasDefId = true;
            s->defId = static_cast<UINT>(wParam);
            HWND f = GetFocus();
            // Applied at once, though a focused push button keeps the default look until the focus
            // moves on.
            updateDefaultLook(h, f && IsChild(h, f) ? f : nullptr);
        }
        return TRUE;
    case DM_REPOSITION:
        return 0;
    case WM_NEXTDLGCTL: {
        // A nonzero low word makes wParam a control handle; otherwise wParam is a direction,
        // nonzero for backwards.
        HWND to = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(h, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (to && IsChild(h, to))
            focusControl(h, to);
        return 0;
    }
    case WM_NCDESTROY: {
        if (DialogState* s = dialogState(h); s && s->font) {
            // The child controls are already gone at this stage, so nothing in the dialog still
            // uses the font.
            HFONT font = s->font;
            s->font = nullptr;
            DeleteObject(font);
        }
        dropState(h);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

// TRUE means the message is finished, including any dispatch, and the caller must not dispatch it
// again. FALSE means it was not for this dialog.
BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    using namespace dzt::controls;
    if (!msg || !IsWindow(dialog) || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    HWND focus = msg->hwnd;
    switch (msg->message) {
    case WM_KEYDOWN: {
        const LRESULT code = codeOf(focus, msg);
        // A control that wants every key gets it, except Tab, which is decided by DLGC_WANTTAB
        // below.
        if (code & DLGC_WANTMESSAGE && msg->wParam != VK_TAB)
            break;
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                break;
            // GetKeyState is negative while Shift is down, which reverses the direction.
            focusControl(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(static_cast<int>(VK_SHIFT)) < 0));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS)
                break;
            HWND next = GetNextDlgGroupItem(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            if (next && next != focus) {
                focusControl(dialog, next);
                // Automatic radio buttons follow the focus.
                if ((codeOf(next) & DLGC_RADIOBUTTON)
                    && (GetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessage(next, BM_CLICK, 0, 0);
            }
            // The arrow key is consumed even if the group has no other control to move to.
            return TRUE;
        }
        case VK_RETURN: {
            // A focused push button wins over the default id, and IDOK is used when the dialog has
            // no default.
            int id = IDOK;
            if (IsChild(dialog, focus) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                id = GetDlgCtrlID(focus);
            else if (const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0); HIWORD(def) == DC_HASDEFID)
                id = LOWORD(def);
            clickCommand(dialog, id);
            return TRUE;
        }
        case VK_ESCAPE:
            clickCommand(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        const LRESULT code = codeOf(focus, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            break;
        // Leaves out space and control characters, so these always reach the focused control.
        if (msg->wParam > u' ' && mnemonic(dialog, static_cast<char16_t>(msg->wParam)))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        // With Alt held the control's wish for characters is not asked, so mnemonics work even
        // from an edit field.
        if (mnemonic(dialog, static_cast<char16_t>(msg->wParam)))
            return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

// Wraps around at the ends. If no child qualifies, control comes back unchanged, so a null start
// can yield null.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    using namespace dzt::controls;
    auto children = childrenOf(dialog);
    if (children.empty())
        return nullptr;
    if (previous)
        std::reverse(children.begin(), children.end());
    auto eligible = [](HWND h) { return canTakeFocus(h) && (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP); };
    auto at = std::find(children.begin(), children.end(), control);
    // An unknown or null control counts as the last entry, so the search starts at the first. With
    // A, B, C and a start at B the order is C, A, B: the start itself is tried last.
    const std::size_t start = at == children.end() ? children.size() - 1 : static_cast<std::size_t>(at - children.begin());
    for (std::size_t k = 1; k <= children.size(); ++k) {
        HWND h = children[(start + k) % children.size()];
        if (eligible(h))
            return h;
    }
    return control;
}

// Moves within one group, which runs from a WS_GROUP child up to the one before the next. With
// that style on children 1 and 4, child 2 has the group 1 to 3, so next is 3 and previous is 1.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    using namespace dzt::controls;
    const auto children = childrenOf(dialog);
    auto at = std::find(children.begin(), children.end(), control);
    // A start that is not a direct child has no group, so the first or last tab stop is used
    // instead.
    if (at == children.end())
        return GetNextDlgTabItem(dialog, nullptr, previous);
    std::size_t first = static_cast<std::size_t>(at - children.begin());
    while (first > 0 && !(GetWindowLong(children[first], GWL_STYLE) & WS_GROUP))
        --first;
    std::size_t last = static_cast<std::size_t>(at - children.begin());
    while (last + 1 < children.size() && !(GetWindowLong(children[last + 1], GWL_STYLE) & WS_GROUP))
        ++last;
    const std::size_t n = last - first + 1;
    const std::size_t pos = static_cast<std::size_t>(at - children.begin()) - first;
    for (std::size_t k = 1; k < n; ++k) {
        // Adding n before subtracting keeps the unsigned index from going below zero.
        const std::size_t i = previous ? (pos + n - k) % n : (pos + k) % n;
        if (canTakeFocus(children[first + i]))
            return children[first + i];
    }
    return control;
}

// Uses the base units of this dialog's own font, so results differ between dialogs. FALSE leaves
// the rectangle untouched.
BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* s = IsWindow(dialog) ? dialogState(dialog) : nullptr;
    if (!s || !rect)
        return FALSE;
    *rect = dzt::controls::mapUnits(*s, static_cast<short>(rect->left), static_cast<short>(rect->top),
        static_cast<short>(rect->right - rect->left), static_cast<short>(rect->bottom - rect->top));
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    const SIZE units = dzt::controls::baseUnits(nullptr);
    return MAKELONG(units.cx, units.cy);
}

UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // A missing control still leaves the caller an empty string instead of old buffer
        // contents.
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(c, buffer, size));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}

// The whole text must be one number, with blanks allowed around it. Failure returns 0, so
// translated is the way to tell it from a real 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return 0;
    const std::u16string text = dzt::controls::windowText(c);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    // Without isSigned a sign is not skipped, so "-5" has no leading digits and fails.
    if (isSigned && i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const std::size_t digits = i;
    unsigned long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i] - u'0');
        // Checked after each digit, so long input stops before the 64-bit value can overflow.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i == digits || i != text.size())
        return 0;
    // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not.
    if (isSigned && (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative value comes back as its 32-bit pattern: -5 is 0xFFFFFFFB, which the caller casts
    // to int.
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
    // otherwise.
    const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, dzt::fromUtf8(text).c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Walks the numeric id range and skips gaps. A check outside the range clears every button in it.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dialog, id))
            SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dialog, id);
    // A missing control also gives 0, which cannot be told from a control's own answer of 0.
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

namespace {

// The sink stays: its owner (the driver) installs it in its own reset.
void resetDialogs()
{
    // Forgets the handles only; the windows are not destroyed here.
    dzt::controls::g_runs.clear();
}

} // namespace

constinit const dzt::StateRegistration kModalRunsState { "modal runs", nullptr, nullptr, &resetDialogs };
