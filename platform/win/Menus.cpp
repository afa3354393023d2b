/*
 * Keeps menus in one table keyed by handle and carries out the menu calls on it. Sub-menus are
 * linked by handle and looked up at each use, so a handle whose menu is gone is simply not found.
 * Most calls find their item with locate, and new or changed items are built by makeItem. Binary
 * templates are read into the same table through AppendMenu, and a window's system menu is built
 * when first asked for. The desktop window is likewise created on demand, and a reset for tests
 * clears it along with the table.
 */
#include "platform/win/Menus.h"

#include "platform/module/Resources.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowManager.h"

#include <cstring>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An item with none of these flags is a plain text item, since MF_STRING is 0.
constexpr UINT kKindFlags = MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW;
// What an item stores of the flags it is given; addressing flags such as MF_BYPOSITION are dropped
// by this mask.
constexpr UINT kKeptFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | kKindFlags;

struct Item {
    UINT flags = 0; // kKeptFlags
    // Stays 0 for separators and sub-menus, so searches by command must skip those kinds or a
    // search for 0 would hit them.
    UINT id = 0;
    std::u16string text;
    HMENU sub = nullptr;
    // Bitmap handles are only remembered: removing an item or destroying its menu does not delete
    // them.
    HBITMAP bitmap = nullptr;
    // The owner-draw value, which callers pass in place of the text pointer.
    ULONG_PTR data = 0;
    HBITMAP unchecked = nullptr;
    HBITMAP checked = nullptr;
};

struct Menu {
    std::vector<Item> items;
    // An index into items, or -1 for none. Inserting and removing items must shift it so that it
    // keeps naming the same item.
    int defaultPosition = -1;
};

struct Table {
    std::map<std::uintptr_t, std::unique_ptr<Menu>> menus;
    // An entry can outlive its menu when a program destroys the menu itself, so users check the
    // handle again.
    std::map<std::uintptr_t, HMENU> systemMenus; // by window
    std::uintptr_t nextKey = 0x6D010; // never given out twice
};

Table& table()
{
    static Table t;
    return t;
}

// Null for an unknown or destroyed handle. The pointer holds only until that menu is destroyed, so
// it shouldn't be kept across calls that may do so.
Menu* find(HMENU h)
{
    auto& t = table();
    auto it = t.menus.find(keyFromHandle(h));
    return it == t.menus.end() ? nullptr : it->second.get();
}

HMENU make()
{
    auto& t = table();
    const std::uintptr_t key = t.nextKey;
    t.nextKey += 2;
    t.menus.emplace(key, std::make_unique<Menu>());
    return handleFromKey<HMENU>(key);
}

// The item by position or by command (searched into sub-menus); its menu and position.
struct Found {
    // The menu that directly holds the item; in a search by command this may be a sub-menu of the
    // one asked about.
    Menu* menu = nullptr;
    int position = -1;
    // Null when nothing was found. The pointer goes stale as soon as items are added to or removed
    // from that menu.
    Item* item() const { return menu ? &menu->items[static_cast<std::size_t>(position)] : nullptr; }
};

Found locate(HMENU h, UINT item, UINT flags, int depth = 0)
{
    Menu* m = find(h);
    // The depth limit bounds the recursion; the template reader applies the same limit of 32 to
    // what it builds.
    if (!m || depth > 32)
        return {};
    if (flags & MF_BYPOSITION) {
        if (item < m->items.size())
            return { m, static_cast<int>(item) };
        return {};
    }
    // Depth first, in item order: a match inside an earlier sub-menu wins over a later item of
    // this level. Sub-menu items themselves can be reached only by position.
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == item)
            return { m, static_cast<int>(i) };
        if (it.flags & MF_POPUP)
            if (Found inner = locate(it.sub, item, flags, depth + 1); inner.menu)
                return inner;
    }
    return {};
}

void destroyTree(HMENU h, int depth = 0)
{
    auto& t = table();
    auto it = t.menus.find(keyFromHandle(h));
    if (it == t.menus.end() || depth > 32)
        return;
    // Taken out of the table before descending, so a sub-menu that is reached a second time is no
    // longer found and not destroyed twice.
    std::unique_ptr<Menu> m = std::move(it->second);
    t.menus.erase(it);
    for (const Item& i : m->items)
        if (i.flags & MF_POPUP)
            destroyTree(i.sub, depth + 1);
}

bool removeItem(HMENU menu, UINT item, UINT flags, bool destroy)
{
    Found f = locate(menu, item, flags);
    if (!f.menu)
        return false;
    // Copied now, because the erase below destroys the item that holds it.
    HMENU sub = f.item()->flags & MF_POPUP ? f.item()->sub : nullptr;
    // With the default at 3, removing item 3 leaves no default, and removing item 1 moves the
    // default to 2.
    if (f.menu->defaultPosition == f.position)
        f.menu->defaultPosition = -1;
    else if (f.menu->defaultPosition > f.position)
        --f.menu->defaultPosition;
    f.menu->items.erase(f.menu->items.begin() + f.position);
    // DeleteMenu destroys the sub-menu with its item; RemoveMenu leaves it alive, so its handle
    // can still be used or attached elsewhere.
    if (destroy && sub)
        destroyTree(sub);
    return true;
}

void append(HMENU m, UINT id, const char16_t* text, UINT flags = 0)
{
    AppendMenu(m, MF_STRING | flags, id, text);
}

// True when `inner` is `outer` or lies in its tree: such a sub-menu would make a cycle.
bool holds(HMENU outer, HMENU inner, int depth = 0)
{
    // Equality counts, so a menu cannot be made its own sub-menu.
    if (outer == inner)
        return true;
    Menu* m = find(outer);
    if (!m || depth > 32)
        return false;
    for (const Item& i : m->items)
        if ((i.flags & MF_POPUP) && holds(i.sub, inner, depth + 1))
            return true;
    return false;
}

// The item the flags and arguments of AppendMenu, InsertMenu and ModifyMenu describe; none when bad.
std::optional<Item> makeItem(HMENU menu, UINT flags, UINT_PTR item, LPCTSTR text)
{
    Item i;
    i.flags = flags & kKeptFlags;
    // A separator overrides the other kinds, so the returns and branches below need not deal with
    // mixtures.
    if (flags & MF_SEPARATOR)
        i.flags &= ~(MF_POPUP | MF_BITMAP | MF_OWNERDRAW);
    if (i.flags & MF_POPUP) {
        // For MF_POPUP the item argument carries the sub-menu's handle instead of a command.
        i.sub = reinterpret_cast<HMENU>(item);
        if (!find(i.sub) || holds(i.sub, menu))
            return std::nullopt;
    } else if (!(i.flags & MF_SEPARATOR)) {
        i.id = static_cast<UINT>(item);
    }
    if (i.flags & MF_SEPARATOR)
        return i;
    // The meaning of text depends on the kind: a bitmap handle, an owner-draw value or a real
    // string. Only in the last case is it read as characters; a null string leaves the text empty.
    if (i.flags & MF_BITMAP)
        i.bitmap = reinterpret_cast<HBITMAP>(const_cast<LPTSTR>(text));
    else if (i.flags & MF_OWNERDRAW)
        i.data = reinterpret_cast<ULONG_PTR>(text);
    else if (text)
        i.text = text;
    return i;
}

} // namespace

HMENU CreateMenu()
{
    return make();
}

// The same kind of entry as CreateMenu makes; nothing in the table tells a menu bar from a pop-up.
HMENU CreatePopupMenu()
{
    return make();
}

BOOL DestroyMenu(HMENU menu)
{
    if (!find(menu))
        return FALSE;
    // Takes the sub-menus along. An item of another menu that names this one keeps the old handle,
    // which find then answers with null.
    destroyTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return find(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCTSTR text)
{
    Menu* m = find(menu);
    if (!m)
        return FALSE;
    // Built before the menu is touched, so a rejected item leaves the menu as it was.
    std::optional<Item> i = makeItem(menu, flags, item, text);
    if (!i)
        return FALSE;
    m->items.push_back(std::move(*i));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCTSTR text)
{
    Menu* m = find(menu);
    if (!m)
        return FALSE;
    Found at;
    // Position -1 or one past the last item appends. By command there is no such fallback: an
    // unknown command fails.
    if ((flags & MF_BYPOSITION) && (position == static_cast<UINT>(-1) || position >= m->items.size()))
        at = { m, static_cast<int>(m->items.size()) };
    else
        at = locate(menu, position, flags & MF_BYPOSITION);
    if (!at.menu)
        return FALSE;
    std::optional<Item> i = makeItem(menu, flags & ~MF_BYPOSITION, item, text);
    if (!i)
        return FALSE;
    // An item inserted at or before the default pushes it along: with the default at 2, an insert
    // at 2 makes it 3. A default of -1 is below every position and stays.
    if (at.menu->defaultPosition >= at.position)
        ++at.menu->defaultPosition;
    at.menu->items.insert(at.menu->items.begin() + at.position, std::move(*i));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCTSTR text)
{
    Found f = locate(menu, position, flags & MF_BYPOSITION);
    if (!f.menu)
        return FALSE;
    std::optional<Item> i = makeItem(menu, flags & ~MF_BYPOSITION, item, text);
    if (!i)
        return FALSE;
    Item& old = *f.item();
    const HMENU oldSub = (old.flags & MF_POPUP) ? old.sub : nullptr;
    // makeItem leaves the check mark bitmaps empty, so they are carried over from the old item.
    // The default position is not touched either.
    i->unchecked = old.unchecked;
    i->checked = old.checked;
    old = std::move(*i);
    // The replaced sub-menu is destroyed, unless the new item names the same one again.
    if (oldSub && !((old.flags & MF_POPUP) && old.sub == oldSub))
        destroyTree(oldSub);
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked)
{
    Found f = locate(menu, position, flags & MF_BYPOSITION);
    if (!f.menu)
        return FALSE;
    f.item()->unchecked = unchecked;
    f.item()->checked = checked;
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    Menu* m = find(menu);
    // An empty menu gives 0, so -1 is left to mean an invalid handle.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    Menu* m = find(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return static_cast<UINT>(-1);
    const Item& i = m->items[static_cast<std::size_t>(position)];
    // A sub-menu answers -1, just as a bad position does, while a separator answers 0.
    if (i.flags & MF_POPUP)
        return static_cast<UINT>(-1);
    return (i.flags & MF_SEPARATOR) ? 0 : i.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Menu* m = find(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return nullptr;
    const Item& i = m->items[static_cast<std::size_t>(position)];
    return (i.flags & MF_POPUP) ? i.sub : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    Found f = locate(menu, item, flags);
    if (!f.menu)
        return static_cast<UINT>(-1);
    const Item& i = *f.item();
    UINT state = i.flags;
    if (f.menu->defaultPosition == f.position)
        state |= MF_DEFAULT;
    if (i.flags & MF_POPUP) {
        const int count = GetMenuItemCount(i.sub);
        // A sub-menu packs its item count into the high byte and keeps only the low byte of its
        // flags, which drops MF_DEFAULT. A plain sub-menu of 3 items gives 0x0310; a count of 256
        // wraps to 0.
        state = (state & 0xFF) | (static_cast<UINT>(count < 0 ? 0 : count & 0xFF) << 8);
    }
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags)
{
    Found f = locate(menu, item, flags);
    if (!f.menu)
        return 0;
    static const std::u16string kNone;
    const std::u16string& text = (f.item()->flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) ? kNone : f.item()->text;
    // Without a buffer the answer is the full length, not counting the terminator.
    if (!buffer || size <= 0)
        return static_cast<int>(text.size());
    // size includes the terminator: a size of 4 copies "Dat" from "Datei" and returns 3.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    // enable does double duty: its MF_BYPOSITION bit says how to find the item, and its grey bits
    // are the new state.
    Found f = locate(menu, item, enable);
    if (!f.menu)
        return static_cast<DWORD>(-1);
    Item& i = *f.item();
    const DWORD old = i.flags & (MF_GRAYED | MF_DISABLED);
    // MF_ENABLED is 0, so passing it clears both bits. The earlier bits are returned, and -1 means
    // the item was not found.
    i.flags = (i.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    Found f = locate(menu, item, check);
    if (!f.menu)
        return static_cast<DWORD>(-1);
    Item& i = *f.item();
    const DWORD old = i.flags & MF_CHECKED;
    // Only the check bit changes; MF_UNCHECKED is 0 and so clears it.
    i.flags = (i.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags)
{
    return removeItem(menu, item, flags, false) ? TRUE : FALSE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags)
{
    return removeItem(menu, item, flags, true) ? TRUE : FALSE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    Menu* m = find(menu);
    if (!m)
        return FALSE;
    if (item == static_cast<UINT>(-1)) {
        m->defaultPosition = -1;
        return TRUE;
    }
    if (byPosition) {
        if (item >= m->items.size())
            return FALSE;
        m->defaultPosition = static_cast<int>(item);
        return TRUE;
    }
    // Searches this level only, unlike locate, because defaultPosition can name only an item of
    // this very menu.
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (!(m->items[i].flags & (MF_POPUP | MF_SEPARATOR)) && m->items[i].id == item) {
            m->defaultPosition = static_cast<int>(i);
            return TRUE;
        }
    }
    return FALSE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags)
{
    Menu* m = find(menu);
    if (!m || m->defaultPosition < 0)
        return static_cast<UINT>(-1);
    const Item& i = m->items[static_cast<std::size_t>(m->defaultPosition)];
    // A greyed default counts as none unless the caller asks for disabled items too.
    if ((i.flags & (MF_GRAYED | MF_DISABLED)) && !(flags & GMDI_USEDISABLED))
        return static_cast<UINT>(-1);
    // Follows a default that opens a sub-menu down to that menu's own default. If there is none
    // below, the sub-menu item itself is the answer.
    if ((flags & GMDI_GOINTOPOPUPS) && (i.flags & MF_POPUP)) {
        const UINT inner = GetMenuDefaultItem(i.sub, byPosition, flags);
        if (inner != static_cast<UINT>(-1))
            return inner;
    }
    if (byPosition)
        return static_cast<UINT>(m->defaultPosition);
    // A sub-menu item has no command, so by command it gives -1; by position it is answered above.
    return (i.flags & MF_POPUP) ? static_cast<UINT>(-1) : i.id;
}

HMENU GetSystemMenu(HWND window, BOOL revert)
{
    if (!IsWindow(window))
        return nullptr;
    auto& t = table();
    const std::uintptr_t key = keyFromHandle(window);
    auto it = t.systemMenus.find(key);
    // Reverting only throws the stored menu away; the next plain call builds a fresh one from the
    // window's styles at that time.
    if (revert) {
        if (it != t.systemMenus.end()) {
            DestroyMenu(it->second);
            t.systemMenus.erase(it);
        }
        return nullptr;
    }
    // The program may have destroyed the menu through its handle; a new one is then built and
    // replaces the entry.
    if (it != t.systemMenus.end() && find(it->second))
        return it->second;
    const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE));
    HMENU m = CreatePopupMenu();
    if (exStyle & WS_EX_DLGMODALFRAME) {
        append(m, SC_MOVE, u"&Verschieben");
        append(m, SC_CLOSE, u"&Schlie\u00DFen\tAlt+F4");
    } else {
        // The styles are read only while the menu is being built, so later style changes don't
        // alter the greying of a stored menu.
        const bool minMax = (style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
        append(m, SC_RESTORE, u"&Wiederherstellen", minMax ? 0 : MF_GRAYED);
        append(m, SC_MOVE, u"&Verschieben", (style & WS_MAXIMIZE) ? MF_GRAYED : 0);
        append(m, SC_SIZE, u"&Gr\u00F6\u00DFe \u00E4ndern",
            (style & WS_THICKFRAME) && !(style & (WS_MAXIMIZE | WS_MINIMIZE)) ? 0 : MF_GRAYED);
        append(m, SC_MINIMIZE, u"Mi&nimieren", (style & WS_MINIMIZEBOX) && !(style & WS_MINIMIZE) ? 0 : MF_GRAYED);
        append(m, SC_MAXIMIZE, u"Ma&ximieren", (style & WS_MAXIMIZEBOX) && !(style & WS_MAXIMIZE) ? 0 : MF_GRAYED);
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        append(m, SC_CLOSE, u"&Schlie\u00DFen\tAlt+F4");
    }
    // Searched by command, so Close becomes the default whichever of the two layouts was built.
    SetMenuDefaultItem(m, SC_CLOSE, FALSE);
    t.systemMenus[key] = m;
    return m;
}

namespace {

using dzt::Error;
using dzt::ErrorOr;

// Reads the items of one level and those of the levels below with an explicit
// stack, so no template nests the reader deeper than its memory.
class TemplateReader {
public:
    // Only a view is kept, so the bytes must stay in place until read() returns.
    explicit TemplateReader(std::string_view bytes) : m_bytes(bytes) { }

    ErrorOr<HMENU> read()
    {
        const WORD version = DZT_TRY(word());
        const WORD headerSize = DZT_TRY(word());
        if (version != 0)
            return fail("menu template: version " + std::to_string(version) + " is not read");
        // m_at never passes the size, since word() checks before it advances; the subtraction
        // therefore cannot wrap.
        if (m_bytes.size() - m_at < headerSize)
            return fail("menu template: the header runs past the end");
        m_at += headerSize;
        HMENU root = CreateMenu();
        std::vector<Level> open { { root, 0 } };
        auto result = items(open);
        if (result.isError()) {
            // Sub-menus are attached to their parent as soon as they are made, so destroying the
            // root frees everything read so far.
            DestroyMenu(root);
            return result.releaseError();
        }
        return root;
    }

private:
    struct Level {
        HMENU menu;
        int depth;
    };

    // The menu code walks trees 32 levels deep; a template may not nest deeper.
    static constexpr int kMaxDepth = 32;

    ErrorOr<void> items(std::vector<Level>& open)
    {
        // Each level ends with the item that has MF_END. If that item is absent, reading runs on
        // to the end of the bytes and fails in word().
        while (!open.empty()) {
            const WORD flags = DZT_TRY(word());
            WORD id = 0;
            // Sub-menu items have no command word in the template; reading one would swallow the
            // first character of the text.
            if (!(flags & MF_POPUP))
                id = DZT_TRY(word());
            std::u16string text = DZT_TRY(string());
            // A copy, because popping and pushing below would leave a reference into the vector
            // dangling.
            const Level level = open.back();
            HMENU menu = level.menu;
            // Popped before the item is handled: when the last item of a level is a sub-menu, the
            // new level takes its parent's place and reading doesn't return to the parent.
            if (flags & MF_END)
                open.pop_back();
            const UINT kept = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
            if (flags & MF_POPUP) {
                if (level.depth >= kMaxDepth)
                    return fail("menu template: sub-menus nest deeper than 32 levels");
                HMENU sub = CreatePopupMenu();
                // Attached while still empty, before its items are read, so that a later failure
                // can free it through the root.
                AppendMenu(menu, MF_POPUP | kept, reinterpret_cast<UINT_PTR>(sub), text.c_str());
                open.push_back({ sub, level.depth + 1 });
            } else if (id == 0 && text.empty() && !(flags & ~MF_END)) {
                AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            } else {
                AppendMenu(menu, MF_STRING | kept | (flags & MF_SEPARATOR), id, text.c_str());
            }
        }
        return {};
    }

    ErrorOr<WORD> word()
    {
        if (m_bytes.size() - m_at < 2)
            return fail("menu template: an item runs past the end");
        WORD w;
        // Copied bytewise because the position in the template need not be aligned for a WORD.
        std::memcpy(&w, m_bytes.data() + m_at, 2);
        m_at += 2;
        return w;
    }

    ErrorOr<std::u16string> string()
    {
        std::u16string s;
        for (;;) {
            const WORD c = DZT_TRY(word());
            // The terminator is consumed but not stored. Text without one ends in the error from
            // word().
            if (c == 0)
                return s;
            s += static_cast<char16_t>(c);
        }
    }

    Error fail(const std::string& message) const
    {
        // The offset is where reading stopped: for a short item, the start of the word that did
        // not fit.
        return Error::atOffset(CString(message.c_str()), static_cast<std::int64_t>(m_at));
    }

    std::string_view m_bytes;
    std::size_t m_at = 0;
};

HMENU loadTemplate(std::string_view bytes)
{
    auto menu = dzt::win::readMenuTemplate(bytes);
    // The reason for a failure goes only to the debug output; callers of the load functions see
    // just a null handle.
    if (menu.isError()) {
        dzt::sys::debugOutput(menu.error().toString().toUtf8());
        return nullptr;
    }
    return menu.value();
}

// 0 until GetDesktopWindow has made the window, and again after a reset.
std::uintptr_t g_desktopKey = 0;

} // namespace

HMENU LoadMenu(HINSTANCE instance, LPCTSTR name)
{
    std::string_view bytes = dzt::module::resourceBytes(instance, name, RT_MENU);
    if (bytes.empty()) {
        dzt::sys::debugOutput(std::u16string_view(u"menu template not found"));
        return nullptr;
    }
    return loadTemplate(bytes);
}

HMENU LoadMenuIndirect(const void* menuTemplate)
{
    // The caller gives no length, so it is taken from the global block that holds the pointer;
    // memory outside such a block gives 0 and is refused.
    const std::size_t n = menuTemplate ? dzt::win::globalBytesFrom(menuTemplate) : 0;
    if (n == 0) {
        dzt::sys::debugOutput(std::u16string_view(u"menu template: its memory is not a global block"));
        return nullptr;
    }
    return loadTemplate(std::string_view(static_cast<const char*>(menuTemplate), n));
}

HWND GetDesktopWindow()
{
    static constexpr char16_t kClass[] = u"#32769";
    auto& manager = dzt::win::WindowManager::instance();
    const RECT screen = dzt::win::SystemSettings::instance().monitors().front().full;
    HWND desktop = handleFromKey<HWND>(g_desktopKey);
    // The window is reused while it exists, and moved only when the first monitor's rectangle
    // differs from its own.
    if (g_desktopKey && IsWindow(desktop)) {
        RECT now;
        GetWindowRect(desktop, &now);
        if (now.left != screen.left || now.top != screen.top || now.right != screen.right
            || now.bottom != screen.bottom)
            SetWindowPos(desktop, nullptr, screen.left, screen.top, screen.right - screen.left,
                screen.bottom - screen.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return desktop;
    }
    // The class outlives the window, so it is looked up first and not registered again when the
    // desktop has to be recreated.
    if (!manager.findClass(nullptr, kClass, true)) {
        WNDCLASSEX wc;
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = &DefWindowProc;
        wc.hInstance = nullptr;
        wc.lpszClassName = kClass;
        manager.registerClass(wc);
    }
    desktop = CreateWindowEx(0, kClass, u"", WS_POPUP | WS_CLIPCHILDREN, screen.left, screen.top,
        screen.right - screen.left, screen.bottom - screen.top, nullptr, nullptr, nullptr, nullptr);
    // If creation failed the key goes back to 0, and the next call tries again.
    g_desktopKey = desktop ? keyFromHandle(desktop) : 0;
    return desktop;
}

namespace dzt::win {

// Returns copies of one level; sub-menus come as handles to be asked for in turn. An unknown menu
// gives an empty list, just like an empty menu.
std::vector<MenuItemData> menuItems(HMENU menu)
{
    std::vector<MenuItemData> out;
    Menu* m = find(menu);
    if (!m)
        return out;
    for (const Item& i : m->items)
        out.push_back({ i.flags, i.id, i.text, i.sub, i.bitmap, i.data, i.unchecked, i.checked });
    return out;
}

ErrorOr<HMENU> readMenuTemplate(std::string_view bytes)
{
    return TemplateReader(bytes).read();
}

bool systemCloseEnabled(HWND window)
{
    auto& t = table();
    auto it = t.systemMenus.find(keyFromHandle(window));
    if (it == t.systemMenus.end())
        return true; // the menu as made has an enabled Close
    // A Close item that the program removed gives -1 here and counts as disabled, as does a stored
    // menu that was destroyed.
    const UINT state = GetMenuState(it->second, SC_CLOSE, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

} // namespace dzt::win

namespace {

// Keys go on counting, so a menu of an earlier test stays stale.
void resetMenus()
{
    // Saved first, because assigning a fresh Table would set the counter back to its starting
    // value.
    const std::uintptr_t next = table().nextKey;
    table() = Table {};
    table().nextKey = next;
    g_desktopKey = 0;
}

} // namespace

// Only the reset function is supplied; constinit fixes the record before any dynamic
// initialization runs.
constinit const dzt::StateRegistration kMenusState { "menus", nullptr, nullptr, &resetMenus };
