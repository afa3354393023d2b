/*
 * Shows a modal message box with translated or caller-given buttons, an optional icon and an
 * optional check box, and returns the button chosen. AdvMsgBox hands its arguments to setUp before
 * DoModal, because OnInitDialog builds the controls from the stored values and layOut then
 * measures and places them. A one-shot timer picks the default button once the dialog is running.
 * From then on PreTranslateMessage sees keys and mouse first and lets activate end the box. The
 * font record and the default-button time are shared by all boxes, not kept per box.
 */
#include "ui/CAdvMsgBox.h"

#include "base/locale/Translate.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CGdiObject.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/ChildTemplate.h"
#include "platform/core/Geometry.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinImages.h"
#include "platform/sys/Clock.h"
#include "platform/win/Menus.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT kDefaultButtonTimer = 1024;
constexpr UINT kNoControlId = 0xFFFF;
constexpr DWORD kKeyReleaseGuardMs = 300;
// Serves twice: as the set number that marks caller-given labels, and as the id of the first such
// button. Both uses must stay in step, since activate subtracts it again.
constexpr int kOwnLabels = 100;

// An empty face name means that no font was chosen, and measure then takes the control's own font.
LOGFONTW g_font {};
// Tick count at which the default button was last set; PreTranslateMessage counts its key guard
// from here.
DWORD g_defaultButtonTime = 0;

void resetAdvMsgBoxState()
{
    g_font = LOGFONTW {};
    g_defaultButtonTime = 0;
}

// Labels and ids pair up by index, so both lists of a row need the same length and order.
struct ButtonSetRow {
    std::vector<const char*> labels;
    std::vector<UINT> ids;
};

// Sets 1 to 5 of the type word; every other set shows set 0's button.
const ButtonSetRow kButtonSets[] = {
    { { "@Button@OK" }, { IDOK } },
    { { "@Button@OK", "@Cancel@Abbrechen" }, { IDOK, IDCANCEL } },
    { { "@Abort@Abbrechen", "Wiederholen", "Ignorieren" }, { IDABORT, IDRETRY, IDIGNORE } },
    { { "Ja", "Nein", "@Cancel@Abbrechen" }, { IDYES, IDNO, IDCANCEL } },
    { { "Ja", "Nein" }, { IDYES, IDNO } },
    { { "Wiederholen", "@Cancel@Abbrechen" }, { IDRETRY, IDCANCEL } },
};

// Esc and the close command end only these sets (with 2); the others keep the system menu's Close away.
bool setCancels(int buttonSet)
{
    return buttonSet == 0 || buttonSet == 1 || buttonSet == 3 || buttonSet == 5;
}

// Segments up to each ";" or the end; a separator at the very end opens no segment.
void splitLabels(const CString& text, std::vector<CString>& into)
{
    // "Ja;Nein" gives "Ja" from 0 to 2, then "Nein" from 3 to 7. "A;;B" keeps an empty middle
    // label, and empty text gives no label at all.
    int pos = 0;
    const int n = text.GetLength();
    while (pos < n) {
        int end = text.Find(u';', pos);
        if (end < 0)
            end = n;
        into.push_back(text.Mid(pos, end - pos));
        pos = end + 1;
    }
}

// The message's lines at CR LF, split as the labels are.
std::vector<CString> splitLines(const CString& text)
{
    std::vector<CString> lines;
    int pos = 0;
    const int n = text.GetLength();
    while (pos < n) {
        int end = text.Find(u"\r\n", pos);
        if (end < 0)
            end = n;
        lines.push_back(text.Mid(pos, end - pos));
        // Steps over both characters of CR LF. Two line ends in a row yield an empty line, which
        // layOut still gives its height.
        pos = end + 2;
    }
    return lines;
}

// The text's extent in a client DC of the control that shows it: in the
// control's font, or in the record's font 6 x 4 pixels larger when the
// record names a face. False when it cannot be measured.
bool measure(CWnd& control, const CString& text, SIZE& size)
{
    if (!control.m_hWnd)
        return false;
    CClientDC dc(&control);
    if (!dc.GetSafeHdc())
        return false;
    if (g_font.lfFaceName[0] == 0) {
        CFont* old = dc.SelectObject(control.GetFont());
        const bool measured = ::GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &size) != FALSE;
        // The old font goes back in before the device context is released; in the branch below
        // this also frees the temporary font for deletion, which must not happen while it is
        // selected.
        if (old)
            dc.SelectObject(old);
        return measured;
    }
    CFont font;
    if (!font.CreateFontIndirect(&g_font))
        return false;
    CFont* old = dc.SelectObject(&font);
    const bool measured = ::GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &size) != FALSE;
    if (old)
        dc.SelectObject(old);
    if (!measured)
        return false;
    size.cx += 6;
    size.cy += 4;
    return true;
}

bool isButtonWindow(HWND h)
{
    if (!h)
        return false;
    // A longer class name is cut to 15 characters and cannot match. Check boxes share the class
    // "Button", so a true result does not yet mean a push button.
    char16_t name[16] = {};
    ::GetClassName(h, name, 16);
    return CString(name).CompareNoCase(u"Button") == 0;
}

} // namespace

namespace dzt::ui {

// Caller labels win over the set in the low four bits of the type. A type of 0x34 without labels
// selects set 4, so "Ja" and "Nein" with IDYES and IDNO.
AdvMsgBoxButtons advMsgBoxButtons(LPCTSTR labels, UINT type)
{
    AdvMsgBoxButtons out;
    const bool own = labels && *labels;
    out.buttonSet = own ? 0 : static_cast<int>(type & 0x000F);
    CString labelText;
    std::vector<UINT> ids;
    if (out.buttonSet >= 1 && out.buttonSet <= 5) {
        const ButtonSetRow& row = kButtonSets[out.buttonSet];
        for (std::size_t i = 0; i < row.labels.size(); ++i) {
            // The labels are joined here only to be split again below, so a translation must not
            // contain a semicolon, or labels and ids no longer pair up.
            if (i > 0)
                labelText += u';';
            labelText += translateText(row.labels[i]);
        }
        ids = row.ids;
    } else if (own) {
        out.buttonSet = kOwnLabels;
        labelText = labels;
    } else {
        labelText = translateText(kButtonSets[0].labels[0]);
        ids = kButtonSets[0].ids;
    }
    splitLabels(labelText, out.labels);
    // Only caller labels arrive without ids; three of them get 100, 101 and 102.
    if (ids.empty())
        for (std::size_t i = 0; i < out.labels.size(); ++i)
            ids.push_back(static_cast<UINT>(kOwnLabels + i));
    out.ids = std::move(ids);
    return out;
}

DWORD advMsgBoxDefaultButtonTime()
{
    return g_defaultButtonTime;
}

} // namespace dzt::ui

// Hands out the shared record itself, so what a caller writes there affects the measuring of every
// later box until the state is reset.
LOGFONTW* getAdvMsgBoxFont()
{
    return &g_font;
}

// Returns the id of the chosen button, or its zero-based position when the caller gave labels:
// "Speichern;Verwerfen" returns 1 for the second. The result is -1 when the template or the dialog
// setup fails.
int AdvMsgBox(LPCTSTR text, LPCTSTR labels, UINT type, LPCTSTR caption, LPCTSTR checkText, BOOL* checkState)
{
    if (labels && *labels)
        type &= ~0x000Fu;
    // The box's template: a popup with caption and system menu; the box sizes itself in pixels.
    const dzt::afx::TemplateBlock block(dzt::afx::popupTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
    if (!block.get())
        return -1;
    CWnd* main = AfxGetMainWnd();
    // A disabled main window is not used as owner; the box then runs without one.
    CWnd* owner = main && main->GetSafeHwnd() && main->IsWindowEnabled() ? main : nullptr;
    INT_PTR result = -1;
    {
        CAdvMsgBox box(owner);
        if (box.InitModalIndirect(block.get(), owner)) {
            box.setUp(text, caption, type, labels, checkText, checkState);
            result = box.DoModal();
        }
    }
    return static_cast<int>(result);
}

int AdvMsgBoxSimple(LPCTSTR text, UINT type, LPCTSTR caption)
{
    return AdvMsgBox(text, nullptr, type, caption, nullptr, nullptr);
}

IMPLEMENT_DYNAMIC(CAdvMsgBox, CDialog)

BEGIN_MESSAGE_MAP(CAdvMsgBox, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CAdvMsgBox::CAdvMsgBox(CWnd* pParent)
{
    m_pParentWnd = pParent;
}

CAdvMsgBox::~CAdvMsgBox() = default;

void CAdvMsgBox::setUp(LPCTSTR text, LPCTSTR caption, UINT type, LPCTSTR labels, LPCTSTR checkText, BOOL* checkState)
{
    // Line ends all CR LF, none at the end.
    m_text = text ? text : u"";
    // Going through bare LF first keeps an existing CR LF from becoming CR CR LF: "a\r\nb\nc"
    // becomes "a\r\nb\r\nc". Trimming the end avoids blank lines that would add height.
    m_text.Replace(u"\r\n", u"\n");
    m_text.Replace(u"\n", u"\r\n");
    m_text.TrimRight(u"\r\n");
    m_caption = caption ? caption : u"";
    if (m_caption.IsEmpty())
        m_caption = AfxGetAppName();
    m_defaultBits = static_cast<int>(type & 0x0F00);
    m_iconBits = static_cast<int>(type & 0x00F0);
    dzt::ui::AdvMsgBoxButtons buttons = dzt::ui::advMsgBoxButtons(labels, type);
    m_buttonSet = buttons.buttonSet;
    m_labels.RemoveAll();
    for (const CString& label : buttons.labels)
        m_labels.Add(label);
    m_buttonIds = std::move(buttons.ids);
    m_checkText = checkText ? checkText : u"";
    // Only the pointer is kept, so the variable must outlive the modal run. With null the check
    // box starts unchecked and its state is not reported.
    m_pCheckState = checkState;
}

// Controls are created invisible and with empty rectangles. They must exist and have their fonts
// before layOut, which measures text through them.
BOOL CAdvMsgBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    const RECT none {};
    CFont* guiFont = CFont::FromHandle(reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (m_iconBits != 0) {
        m_icon.Create(nullptr, WS_CHILD | SS_ICON, none, this, kNoControlId);
        // Other non-zero icon bits, such as 80, load no picture, yet layOut still reserves the
        // icon's space.
        LPCTSTR icon = m_iconBits == 16 ? IDI_HAND
            : m_iconBits == 32          ? IDI_QUESTION
            : m_iconBits == 48          ? IDI_EXCLAMATION
            : m_iconBits == 64          ? IDI_ASTERISK
                                        : nullptr;
        if (icon)
            m_icon.SetIcon(::LoadIcon(nullptr, icon));
    }
    m_message.Create(WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_WANTRETURN, none, this, kNoControlId);
    m_message.SetFont(guiFont);
    m_buttons.clear();
    for (INT_PTR i = 0; i < m_labels.GetSize(); ++i) {
        auto button = std::make_unique<CButton>();
        // Creation reads one id per label, so the id list must be at least as long as the label
        // list.
        button->Create(
            m_labels[i], WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, none, this, m_buttonIds[static_cast<std::size_t>(i)]);
        button->SetFont(guiFont);
        m_buttons.push_back(std::move(button));
    }
    if (!m_checkText.IsEmpty()) {
        m_check.Create(u"", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, none, this, kNoControlId);
        m_check.SetFont(guiFont);
        if (m_pCheckState)
            m_check.SetCheck(*m_pCheckState ? BST_CHECKED : BST_UNCHECKED);
    }
    layOut();
    ::SetTimer(m_hWnd, kDefaultButtonTimer, 10, nullptr);
    // TRUE leaves the first focus to the dialog manager; the timer moves it to the default button
    // about 10 ms later.
    return TRUE;
}

// Works from top to bottom in client pixels, since each block's position depends on the one above.
// The window size follows from the last rectangles, and only then are the controls moved and
// shown.
void CAdvMsgBox::layOut()
{
    // The icon, then the text beside it.
    m_iconRect = m_iconBits != 0 ? CRect(12, 11, 44, 43) : CRect(15, 14, 15, 14);
    int width = 0, height = 0;
    for (const CString& line : splitLines(m_text)) {
        SIZE size {};
        // A blank line is measured as one space, because empty text has no extent and the line
        // would lose its height.
        if (!measure(m_message, line.IsEmpty() ? CString(u" ") : line, size))
            continue;
        width = std::max<int>(width, size.cx);
        height += size.cy;
    }
    const int left = m_iconBits != 0 ? m_iconRect.right + 18 : 15;
    m_textRect = CRect(left, 14, left + width, 14 + height);

    // The check box below the text and the icon.
    m_checkRect.SetRectEmpty();
    if (m_check.m_hWnd) {
        m_checkRect.left = m_textRect.left;
        // Starts below whichever reaches lower: with text ending at 40 and the icon at 43, the
        // check box runs from 54 to 67.
        m_checkRect.top = std::max(m_textRect.bottom, m_iconRect.bottom) + 11;
        m_checkRect.bottom = m_checkRect.top + 13;
        SIZE size {};
        m_checkRect.right = measure(m_check, m_checkText, size) ? m_checkRect.left + size.cx + 20 : m_textRect.right;
        // Widening the text rectangle makes the centring and the window width below allow for a
        // long check text too.
        m_textRect.right = std::max(m_textRect.right, m_checkRect.right);
    }

    // The button row: 6 pixels apart, at least 74 wide, unless the row is wider than the screen.
    const int top = (m_check.m_hWnd ? m_checkRect.bottom : m_textRect.bottom) + 17;
    m_buttonRects.assign(m_buttons.size(), CRect());
    // Two short labels give 6 to 80 and 86 to 160. Without the minimum each button shrinks to its
    // text plus 10 pixels; one that cannot be measured stays at 74.
    auto layRow = [&](bool minimum) {
        int x = 0;
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            SIZE size {};
            int w = 74;
            if (measure(*m_buttons[i], m_labels[static_cast<INT_PTR>(i)], size))
                w = minimum ? std::max<int>(size.cx + 10, 74) : size.cx + 10;
            m_buttonRects[i] = CRect(x + 6, top, x + 6 + w, top + 23);
            x = m_buttonRects[i].right;
        }
    };
    layRow(true);
    if (!m_buttonRects.empty()
        && m_buttonRects.back().right + m_buttonRects.front().left > GetSystemMetrics(SM_CXFULLSCREEN))
        layRow(false);

    // Centred below the text, else from the left margin.
    int lastRight = 0, firstBottom = m_textRect.bottom;
    if (!m_buttonRects.empty()) {
        // The total counts the first button's left gap on both sides, here 160 + 6 = 166. With
        // text ending at 215, 230 is available, so the row starts at 32 and shifts by 26.
        const int available = m_textRect.right + 15;
        const int total = m_buttonRects.back().right + m_buttonRects.front().left;
        const int firstLeft = total < available ? (available - total) / 2 : 15;
        const int shift = firstLeft - m_buttonRects.front().left;
        for (CRect& r : m_buttonRects)
            r.OffsetRect(shift, 0);
        lastRight = m_buttonRects.back().right;
        firstBottom = m_buttonRects.front().bottom;
    }
    m_windowWidth = std::max<int>(lastRight, m_textRect.right) + 15;
    m_windowHeight = GetSystemMetrics(SM_CYCAPTION) + firstBottom + 17;

    SetWindowText(m_caption);
    // The FALSE in the next call asks for this window's own copy of the system menu, so the
    // removal affects no other window.
    if (!setCancels(m_buttonSet))
        ::RemoveMenu(::GetSystemMenu(m_hWnd, FALSE), 1, MF_BYPOSITION);
    ::SetForegroundWindow(m_hWnd);
    // The top-left stays, so the class library still centres the box over its owner.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_windowWidth, m_windowHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // An empty rectangle leaves the control hidden. A box without text therefore never shows its
    // message field or fills it.
    auto place = [](CWnd& control, const CRect& r) {
        if (r.IsRectEmpty())
            return false;
        ::MoveWindow(control.m_hWnd, r.left, r.top, r.Width(), r.Height(), TRUE);
        control.ShowWindow(SW_SHOW);
        return true;
    };
    if (m_icon.m_hWnd)
        place(m_icon, m_iconRect);
    if (place(m_message, m_textRect))
        m_message.SetWindowText(m_text);
    if (m_check.m_hWnd && place(m_check, m_checkRect))
        m_check.SetWindowText(m_checkText);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        place(*m_buttons[i], m_buttonRects[i]);
}

void CAdvMsgBox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDefaultButtonTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    ::KillTimer(m_hWnd, kDefaultButtonTimer);
    // The default bits count buttons from zero: 0x0100 gives 1, the second button. A position past
    // the last falls back to the first, and the later check covers a box with no buttons.
    std::size_t index = static_cast<std::size_t>(m_defaultBits >> 8);
    if (index >= m_buttons.size())
        index = 0;
    const DWORD current = GetDefID();
    // The previous default button must lose its style first, or two buttons would be drawn as
    // default.
    if (HIWORD(current) == DC_HASDEFID)
        if (HWND old = ::GetDlgItem(m_hWnd, LOWORD(current)))
            ::SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (index < m_buttons.size()) {
        CButton& button = *m_buttons[index];
        GotoDlgCtrl(&button);
        SetDefID(m_buttonIds[index]);
        button.SetButtonStyle(BS_DEFPUSHBUTTON);
    }
    g_defaultButtonTime = GetTickCount();
}

bool CAdvMsgBox::focusOnButton() const
{
    return isButtonWindow(::GetFocus());
}

// Ends the box if a push button has the focus and returns true. Otherwise it changes nothing and
// the caller must pass the message on.
bool CAdvMsgBox::activate()
{
    HWND focus = ::GetFocus();
    if (!isButtonWindow(focus))
        return false;
    // The low word holds the button style, which tells push buttons from the check box that shares
    // their window class.
    const DWORD kind = static_cast<DWORD>(::GetWindowLongPtr(focus, GWL_STYLE)) & 0xFFFF;
    if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON)
        return false;
    // The caller's variable learns the check state only through a push button.
    if (m_check.m_hWnd && m_pCheckState)
        *m_pCheckState = m_check.GetCheck() == BST_CHECKED;
    const int id = ::GetDlgCtrlID(focus);
    // Caller labels return their position, so id 101 gives 1; the standard sets return the id
    // itself.
    EndDialog(m_buttonSet == kOwnLabels ? id - kOwnLabels : id);
    return true;
}

BOOL CAdvMsgBox::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg)
        return FALSE;
    bool activates = false;
    switch (pMsg->message) {
    // Every key release is swallowed during the guard: with the default set at tick 1000, one at
    // 1250 is dropped and one at 1300 counts. Unsigned subtraction stays right when the tick count
    // wraps.
    case WM_KEYUP:
        // The release of the key that opened the box (or any other) within the guard.
        if (GetTickCount() - g_defaultButtonTime < kKeyReleaseGuardMs)
            return TRUE;
        activates = pMsg->wParam == VK_RETURN || (pMsg->wParam == VK_SPACE && focusOnButton());
        break;
    // Enter acts on the focused button alone. With the focus in the message field, activate
    // refuses and the key goes straight to that field instead of pressing the default button.
    case WM_KEYDOWN:
        activates = pMsg->wParam == VK_RETURN;
        break;
    case WM_LBUTTONDOWN:
        m_lastButtonDown = pMsg->pt;
        break;
    case WM_LBUTTONUP:
        // Press and release must both lie on the focused button, so dragging onto or off it does
        // not choose it. The message points and the window rectangle are both in screen
        // coordinates.
        if (HWND focus = ::GetFocus(); isButtonWindow(focus)) {
            CRect r;
            ::GetWindowRect(focus, &r);
            activates = r.PtInRect(pMsg->pt) && r.PtInRect(m_lastButtonDown);
        }
        break;
    default:
        break;
    }
    if (activates) {
        // What the activation leaves goes to its window, past the dialog's own key handling.
        if (!activate())
            ::DispatchMessage(pMsg);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CAdvMsgBox::OnCancel()
{
    // Other sets ignore the command and the box stays open. With caller labels this matters for
    // the result, because an IDCANCEL of 2 would read as the third label.
    if (setCancels(m_buttonSet))
        CDialog::OnCancel();
}

// Registers the reset function, which clears the font record and the time together.
constinit const dzt::StateRegistration kAdvMsgBoxState { "message box font and time", nullptr, nullptr,
    &resetAdvMsgBoxState };
