/*
 * Shows an information or a question that the user can switch off, and remembers the answer in the
 * registry under a hash of the text. showInfoMessage looks for a kept answer first and opens the
 * dialog only if none applies. Once shown, the dialog fits itself to the text in layOut; its
 * buttons then go through answer, which stores the result if the box is checked and leaves it in
 * m_result. resetInfoMessages deletes the kept answers together with their key.
 */
#include "ui/CHinweisMsg.h"

#include "base/locale/CLangResourceGuard.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CGdiObject.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WindowGeometry.h"

#include <algorithm>

namespace {

// infoMessagesKeyAbsent spells this name out again in its path, so both have to change together.
constexpr const char16_t* kSubkey = u"InfoMessages";
constexpr int kFirstLine = 1021, kKeepBox = 1018, kInformationPicture = 1175, kQuestionPicture = 1178;

CString valueNameOf(LPCTSTR text)
{
    CString name;
    // Eight hex digits with leading zeros, so a null or empty text gives "00000000".
    name.Format(u"%08X", static_cast<unsigned>(hashMessageText(text)));
    return name;
}

// A child's rectangle in the dialog's client coordinates.
bool childRect(HWND dialog, int id, RECT& r)
{
    HWND child = ::GetDlgItem(dialog, id);
    if (!child)
        return false;
    ::GetWindowRect(child, &r);
    // The window rectangle is in screen coordinates; both corners are converted because moveChild
    // expects client coordinates.
    POINT tl { r.left, r.top }, br { r.right, r.bottom };
    ::ScreenToClient(dialog, &tl);
    ::ScreenToClient(dialog, &br);
    r = RECT { tl.x, tl.y, br.x, br.y };
    return true;
}

void moveChild(HWND dialog, int id, int x, int y, int width, int height)
{
    if (HWND child = ::GetDlgItem(dialog, id))
        ::MoveWindow(child, x, y, width, height, TRUE);
}

void hideChild(HWND dialog, int id)
{
    if (HWND child = ::GetDlgItem(dialog, id))
        ::ShowWindow(child, SW_HIDE);
}

} // namespace

namespace dzt::ui {

std::vector<CString> infoMessageLines(const CString& text)
{
    std::vector<CString> lines;
    const int n = text.GetLength();
    int start = 0, i = 0;
    while (i < n) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.push_back(text.Mid(start, i - start));
        ++i;
        // One more control character after the break is skipped, so CR LF counts as a single end.
        // "A\n\nB" therefore also gives just "A" and "B", without an empty line between.
        if (i < n && text[i] < 32)
            ++i;
        start = i;
    }
    // A text that ends in a break gets no empty last line, and an empty text gives no lines at
    // all.
    if (start < n)
        lines.push_back(text.Mid(start));
    return lines;
}

} // namespace dzt::ui

DWORD hashMessageText(LPCTSTR text)
{
    DWORD h = 0;
    if (!text)
        return h;
    for (const char16_t* p = text; *p;) {
        DWORD group = 0;
        // Packs the low bytes of up to four characters, the first one highest. "ABCDE" gives
        // 41424344 xor 00000045, that is 41424301. Kept answers are found by this value, so a
        // change here would lose them.
        for (int i = 0; i < 4 && *p; ++i, ++p)
            group = (group << 8) | (static_cast<DWORD>(*p) & 0xFF);
        h ^= group;
    }
    return h;
}

int showInfoMessage(LPCTSTR text, bool question)
{
    // Lives until the function returns and so spans the whole run of the dialog.
    CLangResourceGuard guard;
    CHinweisMsg dialog(nullptr);
    dialog.m_text = text ? text : u"";
    dialog.m_question = question;
    // Esc and the close box leave the result as it starts: OK for an information, No for a question.
    dialog.m_result = question ? IDNO : IDOK;
    const CString name = valueNameOf(text);
    // -1 stands for no kept answer, which is why the information branch tests for 0 or more.
    const int stored = static_cast<int>(getProfileDword(kSubkey, name, static_cast<DWORD>(-1)));
    if (question) {
        // Only a kept Yes or No answers a question; any other value (a kept information of the same hash) does not.
        if (stored == IDYES || stored == IDNO)
            return stored;
    } else if (stored >= 0) {
        // A suppressed information answers 2, which differs from the IDOK of one that was shown.
        return 2;
    }
    dialog.DoModal();
    // The result of DoModal is not used: the buttons all end the dialog through CDialog::OnOK, so
    // only m_result tells Yes from No.
    return dialog.m_result;
}

LONG resetInfoMessages()
{
    HKEY app = openAppRegKey();
    // The status is returned as it is, so a caller also gets an error code when no answer was ever
    // kept and the key does not exist.
    const LONG status = RegDeleteKey(app, kSubkey);
    if (app)
        RegCloseKey(app);
    return status;
}

bool infoMessagesKeyAbsent()
{
    LPCTSTR company = getRegCompany(), product = getRegApplication();
    if (!company || !product)
        return true;
    CString path;
    path.Format(u"software\\%s\\%s\\InfoMessages", company, product);
    HKEY key = nullptr;
    // Opened for reading and writing, so a key that exists but refuses either also counts as
    // absent.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return true;
    RegCloseKey(key);
    return false;
}

BEGIN_MESSAGE_MAP(CHinweisMsg, CDialog)
ON_COMMAND(IDYES, OnYes)
ON_COMMAND(IDNO, OnNo)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CHinweisMsg::CHinweisMsg(CWnd* pParent)
    : CDialog(IDD, pParent)
{
}

CHinweisMsg::~CHinweisMsg() = default;

void CHinweisMsg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Runs during the dialog's initialisation, before it is shown, so layOut and answer find both
    // controls attached.
    DDX_Control(pDX, kKeepBox, m_keepBox);
    DDX_Control(pDX, kFirstLine, m_firstLine);
}

// Common end of OK, Yes and No. The value name is built as in showInfoMessage; a null text became
// empty there, and both hash to 0. Esc does not come this way, so it stores nothing even with the
// box checked.
void CHinweisMsg::answer(int result)
{
    // An answer that cannot be written still ends the dialog; the message comes again next time.
    if (m_keepBox.m_hWnd && m_keepBox.GetCheck() == BST_CHECKED)
        setProfileDword(kSubkey, valueNameOf(m_text), static_cast<DWORD>(result));
    m_result = result;
    CDialog::OnOK();
}

void CHinweisMsg::OnOK() { answer(IDOK); }
void CHinweisMsg::OnYes() { answer(IDYES); }
void CHinweisMsg::OnNo() { answer(IDNO); }

void CHinweisMsg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // Laid out when shown, as the child windows and their fonts are in place by then.
    if (bShow)
        layOut();
}

void CHinweisMsg::layOut()
{
    HWND first = m_firstLine.m_hWnd;
    RECT r {};
    if (!first || !childRect(m_hWnd, kFirstLine, r))
        return;
    const std::vector<CString> lines = dzt::ui::infoMessageLines(m_text);
    // Measured in the first line's font, in a DC of that control.
    CFont* font = m_firstLine.GetFont();
    int width = 0, height = 0;
    {
        // The inner block releases the DC before the controls are moved, and the old font goes
        // back into it first.
        CClientDC dc(&m_firstLine);
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        for (const CString& line : lines) {
            SIZE size {};
            if (dc.GetSafeHdc() && ::GetTextExtentPoint32(dc, line.GetString(), line.GetLength(), &size)) {
                width = std::max<int>(width, size.cx);
                height += size.cy;
            }
        }
        if (old)
            dc.SelectObject(old);
    }
    const int lineHeight = r.bottom - r.top;
    // By how much the text outgrows the first line's control. With a control of 200 x 16 and three
    // lines of height 16, the longest 320 wide, dW is 120 and dH is 32; a short text gives a
    // negative dW and narrows the dialog.
    const int dW = width - (r.right - r.left);
    const int dH = height - lineHeight;

    // The first line in control 1021, every further one in a static of its own below it.
    ::MoveWindow(first, r.left, r.top, width, lineHeight, TRUE);
    ::SetWindowText(first, lines.empty() ? u"" : lines.front().GetString());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The place follows from the line's number, so a static that could not be created leaves a
        // gap and the others stay where they belong.
        const int top = r.top + static_cast<int>(i) * lineHeight;
        auto line = std::make_unique<CStatic>();
        if (line->Create(lines[i], WS_CHILD | WS_VISIBLE, RECT { r.left, top, r.left + width, top + lineHeight }, this,
                0xFFFF)) {
            line->SetFont(font, FALSE);
            // The object must live as long as the dialog, since destroying a CStatic also destroys
            // its window.
            m_lines.push_back(std::move(line));
        }
    }

    RECT window {};
    ::GetWindowRect(m_hWnd, &window);
    // The outer width, frame included; the buttons below are placed from it. The window keeps its
    // top left corner and grows to the right and downwards.
    const int W = window.right - window.left + dW;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, W, window.bottom - window.top + dH,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (RECT k {}; childRect(m_hWnd, kKeepBox, k))
        moveChild(m_hWnd, kKeepBox, k.left, k.top + dH, k.right - k.left + dW, k.bottom - k.top);
    // Both pictures share one place; the one that does not fit the kind of message is hidden
    // below.
    if (RECT p {}; childRect(m_hWnd, kInformationPicture, p))
        moveChild(m_hWnd, kQuestionPicture, p.left, p.top, p.right - p.left, p.bottom - p.top);

    if (m_question) {
        hideChild(m_hWnd, IDOK);
        hideChild(m_hWnd, kInformationPicture);
        SetWindowText(CString(translateText("Frage")));
        if (m_keepBox.m_hWnd)
            m_keepBox.SetWindowText(CString(translateText("Frage nicht mehr stellen")));
        if (RECT y {}; childRect(m_hWnd, IDYES, y)) {
            const int w = y.right - y.left;
            // With W 400 and buttons 75 wide, Yes covers 228 to 303 and No 311 to 386, which
            // leaves 8 pixels between them and 14 on the right.
            moveChild(m_hWnd, IDYES, W - (2 * w + 22), y.top + dH, w, y.bottom - y.top);
        }
        if (RECT n {}; childRect(m_hWnd, IDNO, n)) {
            const int w = n.right - n.left;
            moveChild(m_hWnd, IDNO, W - w - 14, n.top + dH, w, n.bottom - n.top);
        }
    } else {
        hideChild(m_hWnd, kQuestionPicture);
        hideChild(m_hWnd, IDYES);
        hideChild(m_hWnd, IDNO);
        if (RECT o {}; childRect(m_hWnd, IDOK, o)) {
            const int w = o.right - o.left;
            // Centred in the new width: 400 and a button of 75 give x = 162.
            moveChild(m_hWnd, IDOK, (W - w) / 2, o.top + dH, w, o.bottom - o.top);
        }
    }
}
