/*
 * Measures, paints and handles the mouse for a popup menu window, reading the items afresh from
 * the menu whose handle is in the window's user data. layout works out the item rectangles for
 * sizing, painting and hit testing alike, so the three agree while the menu, its font and the
 * owner's measurements stay the same. The window is sized once, on WM_CREATE. Opened sub-menus and
 * chosen commands go to PopupTracker, and the highlight is read back from its list of open popups,
 * so no selection is stored here.
 */
#include "platform/controls/PopupMenuWindow.h"

#include "platform/gdi/WinGdi.h"
#include "platform/win/Menus.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace dzt::controls {

namespace {

// Gives null until WM_CREATE has stored the handle. For a window of another class the user data
// can be anything, so the public functions check before they rely on it.
HMENU menuOf(HWND h)
{
    return reinterpret_cast<HMENU>(GetWindowLongPtr(h, GWLP_USERDATA));
}

// Holds one client rectangle for each menu item, separators included, so an index here is also the
// index into menuItems.
struct Layout {
    int check = 0; // the check-mark column
    int arrow = 0; // the sub-menu arrow column
    int width = 0; // client width
    std::vector<RECT> rects;
};

// The text before a tab and the part after it (shown right-aligned).
std::pair<std::u16string, std::u16string> splitTab(const std::u16string& text)
{
    // The first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O", and any later tab stays in
    // the second part. Without a tab the second part is empty.
    const std::size_t tab = text.find(u'\t');
    if (tab == std::u16string::npos)
        return { text, {} };
    return { text.substr(0, tab), text.substr(tab + 1) };
}

// The caller owns the font and has to deselect it from its DC before deleting it.
HFONT menuFont()
{
    return CreateFontIndirect(&dzt::win::SystemSettings::instance().font(dzt::win::SystemFont::Menu));
}

SIZE textSize(HDC dc, const std::u16string& text)
{
    SIZE s { 0, 0 };
    std::u16string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Leaves out the mnemonic mark so that the width matches what DrawText shows: "&Datei" is
        // measured as "Datei" and "&&" as one ampersand. A single ampersand at the very end is
        // kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    if (!shown.empty())
        GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &s);
    return s;
}

// The menu font has to be selected in dc already, since the text is measured with it. Each call
// sends WM_MEASUREITEM to the owner again for owner-drawn items.
Layout layout(HWND h, HDC dc)
{
    Layout l;
    // The menu line height also serves as the width of the check and arrow columns; the lower
    // bound of 1 keeps them from vanishing.
    const int line = std::max(GetSystemMetrics(SM_CYMENU), 1);
    l.check = line;
    l.arrow = line;
    HWND owner = GetWindow(h, GW_OWNER);
    int textWidth = 0;
    int tabWidth = 0;
    const auto items = dzt::win::menuItems(menuOf(h));
    std::vector<int> heights;
    for (const auto& i : items) {
        int height = line;
        if (i.flags & MF_SEPARATOR) {
            height = line / 2;
        } else if (i.flags & MF_OWNERDRAW) {
            MEASUREITEMSTRUCT mi;
            mi.CtlType = ODT_MENU;
            mi.itemID = i.id;
            mi.itemData = i.data;
            if (owner)
                SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
            textWidth = std::max(textWidth, static_cast<int>(mi.itemWidth));
            // The owner's width counts as text width, so the check and arrow columns are added to
            // it. A height of 0 is raised to 1.
            height = std::max(1, static_cast<int>(mi.itemHeight));
        } else if (i.flags & MF_BITMAP) {
            BITMAP bm {};
            if (i.bitmap && GetObject(i.bitmap, sizeof bm, &bm)) {
                textWidth = std::max(textWidth, static_cast<int>(bm.bmWidth));
                // The two extra pixels leave one above and one below, as paint draws the bitmap
                // one pixel under the row's top.
                height = std::max(height, static_cast<int>(bm.bmHeight) + 2);
            }
        } else {
            const auto [main, right] = splitTab(i.text);
            const SIZE s = textSize(dc, main);
            textWidth = std::max(textWidth, static_cast<int>(s.cx));
            // The shortcut column is measured apart from the main text, with one line height as
            // the gap between them.
            if (!right.empty())
                tabWidth = std::max(tabWidth, static_cast<int>(textSize(dc, right).cx) + line);
            height = std::max(height, static_cast<int>(s.cy) + 4);
        }
        heights.push_back(height);
    }
    // The 4 is a border of 2 on either side. With a line of 20, main text of 80 and shortcuts of
    // 40 the width is 20 + 80 + 60 + 20 + 4 = 184.
    l.width = l.check + textWidth + tabWidth + l.arrow + 4;
    // Rows follow each other without gaps below the top border: heights 20, 10 and 20 start at 2,
    // 22 and 32.
    int y = 2;
    for (int height : heights) {
        l.rects.push_back(RECT { 2, y, l.width - 2, y + height });
        y += height;
    }
    return l;
}

bool subMenuOpen(HMENU sub)
{
    for (HWND p : dzt::win::PopupTracker::instance().openPopups())
        if (menuOf(p) == sub)
            return true;
    return false;
}

void drawCheck(HDC dc, const RECT& box, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 2, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    MoveToEx(dc, cx - 4, cy, nullptr);
    LineTo(dc, cx - 1, cy + 3);
    LineTo(dc, cx + 4, cy - 3);
    // A pen must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void drawArrow(HDC dc, const RECT& box, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // Draws four columns, each shorter than the one before. LineTo leaves out its end point, so
    // their heights are 7, 5, 3 and 1, which makes a triangle pointing right.
    for (int k = 0; k < 4; ++k) {
        MoveToEx(dc, cx - 2 + k, cy - 3 + k, nullptr);
        LineTo(dc, cx - 2 + k, cy + 4 - k);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Copies the bitmap unscaled through a temporary memory DC; a null or unreadable bitmap draws
// nothing.
void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y)
{
    BITMAP bm {};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm))
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void paint(HWND h, HDC dc)
{
    HFONT font = menuFont();
    // The font has to be selected before layout, or the rows would differ from those the window
    // was sized for.
    HGDIOBJ oldFont = SelectObject(dc, font);
    const Layout l = layout(h, dc);
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    SetBkMode(dc, TRANSPARENT);
    HWND owner = GetWindow(h, GW_OWNER);
    const auto items = dzt::win::menuItems(menuOf(h));
    // The items are read a second time after layout, and the owner's WM_MEASUREITEM handler may
    // have changed the menu in between, so both lengths bound the loop.
    for (std::size_t k = 0; k < items.size() && k < l.rects.size(); ++k) {
        const auto& i = items[k];
        const RECT& r = l.rects[k];
        if (i.flags & MF_SEPARATOR) {
            const int mid = (r.top + r.bottom) / 2;
            RECT dark { r.left + 1, mid - 1, r.right - 1, mid };
            RECT light { r.left + 1, mid, r.right - 1, mid + 1 };
            FillRect(dc, &dark, GetSysColorBrush(COLOR_3DSHADOW));
            FillRect(dc, &light, GetSysColorBrush(COLOR_3DHILIGHT));
            continue;
        }
        const bool grey = (i.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        // Only an item whose sub-menu is open is highlighted; a command under the mouse stays
        // plain. On a greyed item the grey text colour wins over the highlight's.
        const bool hot = (i.flags & MF_POPUP) && subMenuOpen(i.sub);
        if (hot)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        const COLORREF ink = grey ? GetSysColor(COLOR_GRAYTEXT)
            : hot                 ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                  : GetSysColor(COLOR_MENUTEXT);
        SetTextColor(dc, ink);
        RECT checkBox { r.left, r.top, r.left + l.check, r.bottom };
        if (i.flags & MF_OWNERDRAW) {
            DRAWITEMSTRUCT di;
            di.CtlType = ODT_MENU;
            di.itemID = i.id;
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = (grey ? ODS_GRAYED : 0) | ((i.flags & MF_CHECKED) ? ODS_CHECKED : 0);
            // For a menu item this field carries the menu handle instead of a window.
            di.hwndItem = reinterpret_cast<HWND>(menuOf(h));
            di.hDC = dc;
            di.rcItem = r;
            di.itemData = i.data;
            if (owner)
                SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di));
            // The owner draws the whole row, so neither check mark nor arrow is added.
            continue;
        }
        // The item's own bitmap comes before the drawn tick. An unchecked item can show a mark
        // too, if it has a bitmap for that state.
        HBITMAP mark = (i.flags & MF_CHECKED) ? i.checked : i.unchecked;
        if (mark)
            drawBitmap(dc, mark, checkBox.left + 2, checkBox.top + 2);
        else if (i.flags & MF_CHECKED)
            drawCheck(dc, checkBox, ink);
        if (i.flags & MF_BITMAP) {
            drawBitmap(dc, i.bitmap, r.left + l.check, r.top + 1);
        } else {
            const auto [main, right] = splitTab(i.text);
            // Both parts share this rectangle, one aligned left and the other right; the width
            // reserved by layout keeps them apart.
            RECT text { r.left + l.check, r.top, r.right - l.arrow, r.bottom };
            DrawText(dc, main.c_str(), static_cast<int>(main.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (!right.empty())
                DrawText(
                    dc, right.c_str(), static_cast<int>(right.size()), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        if (i.flags & MF_POPUP)
            drawArrow(dc, RECT { r.right - l.arrow, r.top, r.right, r.bottom }, ink);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void sizeToMenu(HWND h)
{
    HDC dc = GetDC(h);
    HFONT font = menuFont();
    HGDIOBJ old = SelectObject(dc, font);
    const Layout l = layout(h, dc);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(h, dc);
    // Adds the lower border of 2 below the last row. A menu without items still gets a client
    // height of 4.
    RECT r { 0, 0, l.width, (l.rects.empty() ? 2 : l.rects.back().bottom) + 2 };
    AdjustWindowRectEx(
        &r, static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)), FALSE, static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)));
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

LRESULT popupMenuProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Has to come before sizeToMenu, which reads the menu from the user data.
        SetWindowLongPtr(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        sizeToMenu(h);
        return 0;
    }
    case MN_GETHMENU:
        return reinterpret_cast<LRESULT>(menuOf(h));
    case WM_ERASEBKGND:
        // Claims the background as erased, because paint fills the whole client area itself;
        // erasing first would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paint(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A click must not activate the popup, so the window that was active stays so.
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        // Over a sub-menu's item its popup opens; a release on a command item chooses it.
        const POINT pt { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        const std::vector<RECT> rects = popupItemRects(h);
        const auto items = dzt::win::menuItems(menuOf(h));
        auto& tracker = dzt::win::PopupTracker::instance();
        for (std::size_t k = 0; k < rects.size() && k < items.size(); ++k) {
            if (!PtInRect(&rects[k], pt))
                continue;
            const auto& i = items[k];
            // These items swallow the message, and a sub-menu that is already open stays open
            // while the mouse passes over them.
            if (i.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))
                return 0;
            if (i.flags & MF_POPUP) {
                RECT screen = rects[k];
                // The rectangle is mapped as its two corner points, hence the 2; the null target
                // stands for the screen.
                MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&screen), 2);
                tracker.openSubMenu(h, i.sub, static_cast<int>(k), screen);
            } else if (msg != WM_MOUSEMOVE) {
                tracker.pushChoice({ dzt::win::MenuChoice::Kind::Id, i.id, {} });
            } else {
                tracker.closeAfter(h);
            }
            return 0;
        }
        return 0;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

void paintPopupMenu(HWND popup, HDC dc)
{
    // Asks by message because another class's user data could look like a handle, while default
    // processing answers this message with 0.
    if (!IsWindow(popup) || SendMessage(popup, MN_GETHMENU, 0, 0) == 0)
        return;
    paint(popup, dc);
}

std::vector<RECT> popupItemRects(HWND popup)
{
    // Returns no rectangles when the user data is not a live menu, as for a window of another
    // class.
    if (!IsWindow(popup) || !IsMenu(menuOf(popup)))
        return {};
    HDC dc = GetDC(popup);
    HFONT font = menuFont();
    HGDIOBJ old = SelectObject(dc, font);
    Layout l = layout(popup, dc);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(popup, dc);
    return l.rects;
}

} // namespace dzt::controls
