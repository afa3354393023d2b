/*
 * Runs popup menus as a modal loop and places their windows. Both TrackPopupMenu calls go to
 * track, which records the menu's tree and position and then pumps messages until a queued choice
 * is taken, WM_QUIT arrives, the menu or owner is gone, or nothing is left to do. m_open lists the
 * open popups in order of opening: openSubMenu appends to it and closeAfter cuts off its tail.
 * Messages sent on the way can destroy menus and windows, so handles are tested again after them.
 */
#include "platform/win/PopupTracking.h"

#include "platform/core/Geometry.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <optional>

namespace dzt::win {

namespace {

// Ends the recursion for a menu that contains itself. The top menu has depth 0, so 33 levels are
// still walked.
constexpr int kMaxDepth = 32;

void treeInto(std::vector<TrackedItem>& out, HMENU menu, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (const MenuItemData& i : menuItems(menu)) {
        TrackedItem t;
        t.flags = i.flags;
        // Sub-menus and separators are no commands, so their id is recorded as 0.
        t.id = (i.flags & (MF_POPUP | MF_SEPARATOR)) ? 0 : i.id;
        t.text = i.text;
        if (i.flags & MF_POPUP)
            treeInto(t.children, i.sub, depth + 1);
        out.push_back(std::move(t));
    }
}

// Drops the mnemonic marks: a '&' is skipped and the character after it copied as it is, so "&Save
// && E&xit" gives "Save & Exit". A '&' at the very end stays.
std::u16string withoutMarks(const std::u16string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The first item of the tree the choice names, depth first; none when no item has it.
std::optional<MenuItemData> findChoice(const MenuChoice& choice, HMENU menu, int depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    for (const MenuItemData& i : menuItems(menu)) {
        if (i.flags & MF_SEPARATOR)
            continue;
        // A sub-menu item cannot be chosen itself; only the items inside it count.
        if (i.flags & MF_POPUP) {
            if (auto inner = findChoice(choice, i.sub, depth + 1))
                return inner;
            continue;
        }
        // Grayed items match too, and the first match ends the search, so a grayed item hides a
        // later one with the same id; resolve then refuses it.
        if (choice.kind == MenuChoice::Kind::Id && i.id == choice.id)
            return i;
        // A text choice may be written with or without marks: both "&Open" and "Open" find the
        // item "&Open". Bitmap and owner-drawn items can be found by id only.
        if (choice.kind == MenuChoice::Kind::Text && !(i.flags & (MF_BITMAP | MF_OWNERDRAW))
            && (i.text == choice.text || withoutMarks(i.text) == choice.text))
            return i;
    }
    return std::nullopt;
}

// Keeps [low, low + size) inside [min, max): flips to the other side of the point first.
LONG keepInside(LONG low, LONG size, LONG point, bool flippable, LONG min, LONG max)
{
    // In [0, 1000) a popup of 100 at point 950 would end at 1050, so it flips to 850.
    if (low + size > max && flippable && point - size >= min)
        low = point - size;
    // What could not flip is pushed back: a centred popup starting at 920 with size 100 moves to
    // 900.
    if (low + size > max)
        low = max - size;
    // Comes last so that a popup larger than the monitor keeps its left or top edge in view: size
    // 1200 gives -200 above and 0 here.
    if (low < min)
        low = min;
    return low;
}

} // namespace

std::vector<TrackedItem> menuTree(HMENU menu)
{
    std::vector<TrackedItem> out;
    treeInto(out, menu, 0);
    return out;
}

// Left and top alignment are the absence of the other flags, so one name for each direction is
// always written: TPM_RETURNCMD alone gives "TPM_LEFTALIGN|TPM_TOPALIGN|TPM_RETURNCMD". Flags
// without a branch here are left out.
std::string trackFlagNames(UINT flags)
{
    std::string out;
    auto add = [&](const char* name) {
        if (!out.empty())
            out += '|';
        out += name;
    };
    add((flags & TPM_CENTERALIGN) ? "TPM_CENTERALIGN" : (flags & TPM_RIGHTALIGN) ? "TPM_RIGHTALIGN" : "TPM_LEFTALIGN");
    add((flags & TPM_VCENTERALIGN)      ? "TPM_VCENTERALIGN"
            : (flags & TPM_BOTTOMALIGN) ? "TPM_BOTTOMALIGN"
                                        : "TPM_TOPALIGN");
    if (flags & TPM_RIGHTBUTTON)
        add("TPM_RIGHTBUTTON");
    if (flags & TPM_VERTICAL)
        add("TPM_VERTICAL");
    if (flags & TPM_NONOTIFY)
        add("TPM_NONOTIFY");
    if (flags & TPM_RETURNCMD)
        add("TPM_RETURNCMD");
    if (flags & TPM_RECURSE)
        add("TPM_RECURSE");
    return out;
}

RECT placePopup(POINT pt, SIZE size, UINT flags, const RECT* exclude)
{
    LONG left = pt.x;
    if (flags & TPM_CENTERALIGN)
        left = pt.x - size.cx / 2;
    else if (flags & TPM_RIGHTALIGN)
        left = pt.x - size.cx;
    LONG top = pt.y;
    if (flags & TPM_VCENTERALIGN)
        top = pt.y - size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN)
        top = pt.y - size.cy;
    // The first monitor serves when the lookup fails; the monitor list must therefore not be
    // empty.
    RECT area = SystemSettings::instance().monitors().front().full;
    MONITORINFO info;
    if (GetMonitorInfo(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info))
        area = info.rcMonitor;
    // A popup that runs off an edge opens to the other side of the point
    // when it fits there, else it is pushed back onto the monitor.
    const bool leftAligned = !(flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN));
    const bool topAligned = !(flags & (TPM_VCENTERALIGN | TPM_BOTTOMALIGN));
    left = keepInside(left, size.cx, pt.x, leftAligned, area.left, area.right);
    top = keepInside(top, size.cy, pt.y, topAligned, area.top, area.bottom);
    RECT r { left, top, left + size.cx, top + size.cy };
    if (exclude) {
        RECT overlap;
        // With TPM_VERTICAL, an excluded {100, 100, 200, 120} and a popup 60 high, the top becomes
        // 120 if the monitor reaches down to 180, else 40 if that is still on it. When neither
        // side fits, the popup stays over the rectangle.
        if (IntersectRect(&overlap, &r, exclude)) {
            // Off the excluded rectangle: below or above it with TPM_VERTICAL, beside it otherwise.
            if (flags & TPM_VERTICAL) {
                if (exclude->bottom + size.cy <= area.bottom)
                    top = exclude->bottom;
                else if (exclude->top - size.cy >= area.top)
                    top = exclude->top - size.cy;
            } else {
                if (exclude->right + size.cx <= area.right)
                    left = exclude->right;
                else if (exclude->left - size.cx >= area.left)
                    left = exclude->left - size.cx;
            }
            r = { left, top, left + size.cx, top + size.cy };
        }
    }
    return r;
}

// With a line of 20, the items "Open" and "Save as" and a separator give a height of 20 + 20 + 10
// + 6 = 56 and a width of 7 * 7 + 40 + 6 = 95. Marks count as characters.
SIZE estimatePopupSize(HMENU menu)
{
    const int line = std::max(GetSystemMetrics(SM_CYMENU), 1);
    LONG width = 0;
    LONG height = 0;
    for (const MenuItemData& i : menuItems(menu)) {
        height += (i.flags & MF_SEPARATOR) ? line / 2 : line;
        width = std::max<LONG>(width, static_cast<LONG>(i.text.size()) * 7);
    }
    return { width + 2 * line + 6, height + 6 };
}

PopupTracker& PopupTracker::instance()
{
    static PopupTracker t;
    return t;
}

void PopupTracker::resetForTests()
{
    // The idle action is the driver's installation and stays.
    PopupTracker& t = instance();
    t.m_choices.clear();
    t.m_records.clear();
    t.m_open.clear();
    t.m_tracking = 0;
    t.m_observer = nullptr;
}

// Answers the id of the chosen item, or 0 for no choice. A choice that names no item and one that
// names a disabled item are treated alike: the record keeps what was asked for, such as "id 57" or
// the text.
UINT PopupTracker::resolve(const MenuChoice& choice, HMENU menu, TrackRecord& record) const
{
    if (choice.kind == MenuChoice::Kind::None)
        return 0;
    const std::optional<MenuItemData> item = findChoice(choice, menu, 0);
    if (!item || (item->flags & (MF_GRAYED | MF_DISABLED))) {
        record.refused = choice.kind == MenuChoice::Kind::Id ? std::u16string(u"id ") +
                [&] {
                    std::u16string n;
                    for (char c : std::to_string(choice.id))
                        n += static_cast<char16_t>(c);
                    return n;
                }()
                                                             : choice.text;
        return 0;
    }
    return item->id;
}

UINT PopupTracker::track(HMENU menu, UINT flags, POINT pt, HWND owner, const RECT* exclude, bool& ok)
{
    return track(menu, flags, pt, owner, exclude, ok, [](HMENU m, POINT at, HWND o) -> HWND {
        // Without a registered menu window class, tracking goes on with no window at all.
        if (!WindowManager::instance().findClass(nullptr, u"#32768", true))
            return nullptr;
        const SIZE estimate = estimatePopupSize(m);
        return CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, u"#32768", u"", WS_POPUP | WS_BORDER, at.x, at.y,
            estimate.cx, estimate.cy, o, nullptr, nullptr, reinterpret_cast<LPVOID>(m));
    });
}

UINT PopupTracker::track(
    HMENU menu, UINT flags, POINT pt, HWND owner, const RECT* exclude, bool& ok, const PopupMaker& makePopup)
{
    // Tells a refused call from a menu closed without a choice, since both answer 0.
    ok = false;
    if (!IsMenu(menu) || !IsWindow(owner))
        return 0;
    if (m_tracking > 0 && !(flags & TPM_RECURSE))
        return 0;
    ok = true;
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    // The owner may fill the menu while it handles the message, which is why the tree is recorded
    // only afterwards; it may also destroy it.
    if (!IsMenu(menu))
        return 0;

    // From here on there must be no early return, or the count would stay raised and later calls
    // without TPM_RECURSE would be refused.
    ++m_tracking;
    TrackRecord record;
    record.pt = pt;
    record.flags = flags;
    record.owner = owner;
    record.tree = menuTree(menu);
    record.depth = m_tracking;

    // The popup measures itself when it is made; the estimate stands when it does not.
    const SIZE estimate = estimatePopupSize(menu);
    HWND popup = makePopup ? makePopup(menu, pt, owner) : nullptr;
    SIZE size = estimate;
    if (popup) {
        RECT r;
        GetWindowRect(popup, &r);
        size = { r.right - r.left, r.bottom - r.top };
    }
    record.placed = placePopup(pt, size, flags, exclude);
    if (popup) {
        SetWindowPos(popup, nullptr, record.placed.left, record.placed.top, size.cx, size.cy,
            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_open.push_back(popup);
    }
    m_records.push_back(record);
    // An index and not a reference, because a nested track call appends to m_records and may move
    // its elements.
    const std::size_t index = m_records.size() - 1;
    if (m_observer)
        m_observer(m_records[index]);

    UINT chosen = 0;
    MSG msg;
    for (;;) {
        // Choices come before messages, so one that is already waiting ends the loop without
        // pumping. A nested call takes from the same queue.
        if (!m_choices.empty()) {
            const MenuChoice choice = m_choices.front();
            m_choices.erase(m_choices.begin());
            chosen = resolve(choice, menu, m_records[index]);
            break;
        }
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // PM_REMOVE took the quit request out of the queue; it is posted again for the
                // loop outside.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        if (!IsMenu(menu) || !IsWindow(owner))
            break;
        // The idle action may queue a choice and still answer false, hence the second look at
        // m_choices. Without an idle action the menu closes unchosen once the messages run out.
        if (m_choices.empty() && !(m_idle && m_idle()) && m_choices.empty())
            break;
    }
    m_records[index].chosen = chosen;

    if (popup) {
        // Sub-menus go first, and while the popup is still in m_open, since closeAfter looks it up
        // there.
        closeAfter(popup);
        m_open.erase(std::remove(m_open.begin(), m_open.end(), popup), m_open.end());
        if (IsWindow(popup))
            DestroyWindow(popup);
    }
    --m_tracking;
    // TPM_RETURNCMD gives the id itself and posts nothing. Otherwise the answer is just 1 or 0,
    // and WM_COMMAND is posted, not sent, so the owner handles it after the tracking has ended.
    if (flags & TPM_RETURNCMD)
        return chosen;
    if (chosen && !(flags & TPM_NONOTIFY) && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, chosen, 0);
    return chosen ? 1 : 0;
}

void PopupTracker::closeAfter(HWND from)
{
    auto at = std::find(m_open.begin(), m_open.end(), from);
    if (at == m_open.end())
        return;
    // The list is copied and cut before any window is destroyed, so handlers running meanwhile no
    // longer find the closing popups in m_open. With A, B and C open, closing after A destroys C,
    // then B.
    std::vector<HWND> closing(at + 1, m_open.end());
    if (closing.empty())
        return;
    m_open.erase(at + 1, m_open.end());
    for (auto h = closing.rbegin(); h != closing.rend(); ++h)
        if (IsWindow(*h))
            DestroyWindow(*h);
    // Its item of the closed sub-menu is no longer shown open.
    InvalidateRect(from, nullptr, TRUE);
}

void PopupTracker::openSubMenu(HWND from, HMENU sub, int position, const RECT& item)
{
    auto at = std::find(m_open.begin(), m_open.end(), from);
    if (at == m_open.end() || !IsMenu(sub))
        return;
    // The sub-menu is already open next to this popup and stays as it is.
    if (at + 1 != m_open.end() && reinterpret_cast<HMENU>(SendMessage(*(at + 1), MN_GETHMENU, 0, 0)) == sub)
        return;
    closeAfter(from);
    HWND owner = GetWindow(from, GW_OWNER);
    if (owner)
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(position, FALSE));
    // The owner's handler may have destroyed the sub-menu or the popup it opens from.
    if (!IsMenu(sub) || !IsWindow(from))
        return;
    // 10 by 10 is only a starting size; the size read back below is used for placing, and
    // SWP_NOSIZE keeps it.
    HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, u"#32768", u"", WS_POPUP | WS_BORDER, item.right,
        item.top, 10, 10, owner, nullptr, nullptr, reinterpret_cast<LPVOID>(sub));
    if (!popup)
        return;
    RECT r;
    GetWindowRect(popup, &r);
    const RECT placed = placePopup(POINT { item.right, item.top }, SIZE { r.right - r.left, r.bottom - r.top }, 0);
    SetWindowPos(
        popup, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_open.push_back(popup);
    InvalidateRect(from, nullptr, TRUE);
}

} // namespace dzt::win

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    bool ok = false;
    const UINT r = dzt::win::PopupTracker::instance().track(menu, flags, POINT { x, y }, owner, nullptr, ok);
    return ok ? static_cast<BOOL>(r) : FALSE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    bool ok = false;
    // A structure whose cbSize does not match is ignored, and the popup is placed without an
    // excluded rectangle.
    const RECT* exclude = params && params->cbSize == sizeof(TPMPARAMS) ? &params->rcExclude : nullptr;
    const UINT r = dzt::win::PopupTracker::instance().track(menu, flags, POINT { x, y }, owner, exclude, ok);
    return ok ? static_cast<BOOL>(r) : FALSE;
}

// constinit has the record ready before any dynamic initialisation, so static initialisers
// elsewhere may read it.
constinit const dzt::StateRegistration kPopupTrackerState { "popup tracker", nullptr, nullptr,
    &dzt::win::PopupTracker::resetForTests };
