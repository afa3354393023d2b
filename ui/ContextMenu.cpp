/*
 * Turns a definition string into a two-level tree of entries, shows it as a popup and answers with
 * the chosen entry's keyword. loadDefinition clears the old content, splits off the title and has
 * parse fill the entry, key and keyword lists. showMenu and the message hook both end in
 * buildAndTrackContextMenu, which makes a fresh native menu from the entries for each showing and
 * maps the returned id back to an entry. States set between showings therefore live in the
 * entries, not in a menu handle. The default position, the default code and the current lists are
 * shared by the menu objects through contextMenuGlobals.
 */
#include "ui/ContextMenu.h"

#include "base/text/RecordFields.h"
#include "platform/core/NumberText.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/win/Menus.h"
#include "platform/win/PopupTracking.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr std::u16string_view kCommandMarker = u"|CMD|";
// TPM_RETURNCMD makes TrackPopupMenu return the chosen id, which the keyword lookup depends on.
// TPM_RECURSE lets the popup open while another menu is already up.
constexpr UINT kEveryPopup = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_RECURSE;

// Deleting an entry runs its destructor, which calls this again for the children, so the whole
// tree goes. The list object itself stays and can be filled again.
void deleteEntries(ContextMenuItemList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

void deleteKeys(KeyboardHookItemList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

bool isAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The second field as a keyword: every character that is neither a letter or
// digit nor one of "-äöüß,%" becomes "-".
CString secondFieldKeyword(const CString& field)
{
    // The umlauts and the sharp s are kept beside the ASCII letters; a blank is not, so "Open
    // file" becomes "Open-file" and stays one word in the blank-separated keyword line.
    static constexpr std::u16string_view kKept = u"-\u00E4\u00F6\u00FC\u00DF,%";
    std::u16string out = field.str();
    for (char16_t& c : out)
        if (!isAsciiLetterOrDigit(c) && kKept.find(c) == std::u16string_view::npos)
            c = u'-';
    return CString(std::move(out));
}

// Without a comma the whole text is the result: "open,2" gives "open", "open" stays "open".
CString upToComma(const CString& text)
{
    const int comma = text.Find(u',');
    return comma < 0 ? text : text.Left(comma);
}

// The first entry with the id or keyword: top-level entries in order, each followed by its children.
template<class Match> CContextMenuItem* findEntry(ContextMenuItemList* entries, Match match)
{
    if (!entries)
        return nullptr;
    for (POSITION p = entries->GetHeadPosition(); p;) {
        CContextMenuItem* top = entries->GetNext(p);
        if (match(*top))
            return top;
        for (POSITION q = top->children.GetHeadPosition(); q;) {
            CContextMenuItem* child = top->children.GetNext(q);
            if (match(*child))
                return child;
        }
    }
    return nullptr;
}

// Children are left out on purpose: parse looks up parents here, so an entry whose parent is
// itself a child finds none, which limits the tree to two levels.
CContextMenuItem* topLevelEntry(ContextMenuItemList* entries, UINT id)
{
    for (POSITION p = entries->GetHeadPosition(); p;) {
        CContextMenuItem* top = entries->GetNext(p);
        if (top->id == id)
            return top;
    }
    return nullptr;
}

HBITMAP loadEntryBitmap(UINT id)
{
    LPCTSTR name = MAKEINTRESOURCE(id);
    HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
    return module ? LoadBitmap(module, name) : nullptr;
}

// One menu level's items; states are applied to string items only.
void fillPopup(HMENU popup, ContextMenuItemList& entries, bool withSubMenus)
{
    for (POSITION p = entries.GetHeadPosition(); p;) {
        CContextMenuItem* e = entries.GetNext(p);
        // Tested before the children, so entries grouped below a separator do not appear in the
        // menu.
        if (e->text == u"SEPARATOR") {
            AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // A parent is appended with its submenu handle in place of its id, so it cannot be chosen
        // and its own states are not applied. The nested call passes false, as children are the
        // last level.
        if (withSubMenus && !e->children.IsEmpty()) {
            HMENU sub = CreatePopupMenu();
            fillPopup(sub, e->children, false);
            AppendMenu(popup, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), e->text);
            continue;
        }
        AppendMenu(popup, MF_STRING, e->id, e->text);
        // The item just appended is the last one, so its position is the count minus one.
        const UINT position = static_cast<UINT>(GetMenuItemCount(popup) - 1);
        if (e->checkState >= 0)
            CheckMenuItem(popup, position, MF_BYPOSITION | static_cast<UINT>(e->checkState));
        if (e->enableState >= 0)
            EnableMenuItem(popup, position, MF_BYPOSITION | static_cast<UINT>(e->enableState));
    }
}

} // namespace

CContextMenuItem::~CContextMenuItem()
{
    deleteEntries(children);
    if (bitmap)
        DeleteObject(bitmap);
}

CKeywordContextMenu::CKeywordContextMenu()
    : m_entries(new ContextMenuItemList(10))
    , m_keys(new KeyboardHookItemList(10))
{
    // The flag lives in the shared record, so later menus keep the position a showing has stored.
    // A desktop client area of 1920 by 1080 gives the point (960, 540), and code 8 centres the
    // menu on it in both directions.
    auto& g = dzt::ui::contextMenuGlobals();
    if (!g.positioned) {
        g.positioned = true;
        RECT client {};
        HWND desktop = GetDesktopWindow();
        GetClientRect(desktop, &client);
        POINT centre { (client.left + client.right) / 2, (client.top + client.bottom) / 2 };
        ClientToScreen(desktop, &centre);
        g.defaultPoint = centre;
        g.defaultCode = 8;
    }
}

CKeywordContextMenu::~CKeywordContextMenu()
{
    clear();
    delete m_entries;
    delete m_keys;
}

// The lists are unregistered before their content is freed, because the hooks reach them through
// plain pointers. This is also needed for a menu that was never registered, since showMenu makes
// its lists current without registering them. The two list objects survive for the next
// definition.
void CKeywordContextMenu::clear()
{
    dzt::ui::unregisterEntryList(m_entries);
    dzt::ui::unregisterKeyList(m_keys);
    deleteEntries(*m_entries);
    deleteKeys(*m_keys);
    m_title.Empty();
    m_keywordLine.Empty();
    m_secondKeywords.RemoveAll();
    m_firstKeywords.RemoveAll();
}

void CKeywordContextMenu::loadDefinition(LPCTSTR definition, bool installHooks)
{
    clear();
    // The definition is copied before it is searched. For "Edit|CMD|<cut>" the marker is at 4, the
    // title is "Edit" and the body starts at 4 + 5 = 9.
    const CString text(definition);
    const int marker = text.Find(kCommandMarker.data());
    if (marker < 0) {
        m_title = text;
    } else {
        m_title = text.Left(marker);
        parse(text.Mid(marker + static_cast<int>(kCommandMarker.size())));
    }
    // The line holds the second fields, then " _ ", then the first fields, each keyword followed
    // by a blank. The headers "open|Open file" and "save" give "Open-file save  _ open save ".
    for (POSITION p = m_secondKeywords.GetHeadPosition(); p;)
        m_keywordLine += m_secondKeywords.GetNext(p) + u' ';
    m_keywordLine += u" _ ";
    for (POSITION p = m_firstKeywords.GetHeadPosition(); p;)
        m_keywordLine += m_firstKeywords.GetNext(p) + u' ';
    if (installHooks) {
        dzt::ui::registerEntryList(m_entries);
        dzt::ui::registerKeyList(m_keys);
    }
}

// Bodies are taken from an explicit stack instead of recursing, so no
// definition nests the parser deeper than its memory. A body's groups are
// pushed last-first, so each is read, its own groups included, before the
// next: the ids, parents and dropped entries come out depth first, in
// definition order. A group is the text between a "<" and the ">" that
// matches it (or the end), so the brackets are matched once for the whole
// text and every body is a range of it.
void CKeywordContextMenu::parse(const CString& definitionBody)
{
    const std::u16string& text = definitionBody.str();
    const std::size_t n = text.size();
    // The ">" matching each "<" (n when it stays open), and the first "<" at or after each place.
    std::vector<std::size_t> match(n, n);
    // One element longer than the text, so that a search starting just past the last character
    // finds n, meaning no further group.
    std::vector<std::size_t> nextOpen(n + 1, n);
    {
        // Positions of the brackets still open; a ">" closes the innermost one. A ">" with nothing
        // open is ignored here and stays part of the text.
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < n; ++i) {
            if (text[i] == u'<') {
                open.push_back(i);
            } else if (text[i] == u'>' && !open.empty()) {
                match[open.back()] = i;
                open.pop_back();
            }
        }
        for (std::size_t i = n; i-- > 0;)
            nextOpen[i] = text[i] == u'<' ? i : nextOpen[i + 1];
    }
    struct Body {
        std::size_t begin;
        std::size_t end;
        long parent;
    };
    // The outermost body has parent -1; any parent below 1 means the top level, since ids start at
    // 1. Example: "<open><save<as>>" has an empty outer header, so "open" (id 1) and "save" (id 2)
    // come to the top level, and "as" (id 3) goes below "save" with parent 2.
    std::vector<Body> stack { { 0, n, -1 } };
    std::vector<Body> groups;
    UINT counter = 0;
    while (!stack.empty()) {
        const Body body = stack.back();
        stack.pop_back();
        if (body.begin >= body.end)
            continue;
        // The next "<" may lie beyond this body, as for "open" in "<open><save>", so the header is
        // cut at the body's end.
        const std::size_t open = std::min(nextOpen[body.begin], body.end);
        CString header(std::u16string_view(text).substr(body.begin, open - body.begin));
        header.Trim();
        if (!header.IsEmpty()) {
            // Empty fields fall back to the one before: the text to the second field, the second
            // field to the keyword field. A header of just "save" thus serves as all three.
            const CString keywordField = getNthToken(header, 1, u'|');
            CString second = getNthToken(header, 2, u'|');
            if (second.IsEmpty())
                second = keywordField;
            CString shown = getNthToken(header, 3, u'|');
            if (shown.IsEmpty())
                shown = second;
            const UINT bitmapId = static_cast<UINT>(dzt::leadingInt(getNthToken(header, 4, u'|').view()));
            const int key = dzt::leadingInt(getNthToken(header, 5, u'|').view());
            const CString keyword = u'_' + upToComma(keywordField);
            if (!keywordField.IsEmpty() && keywordField != u"SEPARATOR" && keywordField != u"-") {
                m_secondKeywords.AddTail(secondFieldKeyword(second));
                m_firstKeywords.AddTail(keywordField);
            }
            // Keys are collected whether or not the header makes an entry, so a "-" header or a
            // dropped entry can still supply one.
            if (key > 0) {
                auto* k = new CKeyboardHookItem;
                k->vk = static_cast<UINT>(key);
                k->keyword = keyword;
                m_keys->AddTail(k);
            }
            // The id is used up before the parent is looked up. In "a<b<c>><d>", c takes id 3 and
            // is dropped because b is a child, and d still gets 4.
            if (shown != u"-") {
                ++counter;
                CContextMenuItem* parentEntry
                    = body.parent < 1 ? nullptr : topLevelEntry(m_entries, static_cast<UINT>(body.parent));
                // An entry below a sub-entry is dropped; its id stays used.
                if (body.parent < 1 || parentEntry) {
                    auto* e = new CContextMenuItem;
                    e->id = counter;
                    e->text = shown;
                    e->keyword = keyword;
                    e->bitmapId = bitmapId;
                    if (bitmapId)
                        e->bitmap = loadEntryBitmap(bitmapId);
                    (parentEntry ? parentEntry->children : *m_entries).AddTail(e);
                }
            }
        }
        // The groups at depth 0 of the rest; text between them is skipped.
        const long groupParent = static_cast<long>(counter);
        groups.clear();
        // Going on from behind the matching ">" skips the nested groups, which are found when
        // their own body is read. An unclosed group has match n, is cut to the body's end and is
        // the last one.
        for (std::size_t g = open; g < body.end; g = nextOpen[std::min(match[g] + 1, n)]) {
            const std::size_t close = std::min(match[g], body.end);
            groups.push_back({ g + 1, close, groupParent });
            if (close >= body.end)
                break;
        }
        // Pushed in reverse so that the first group is popped first.
        for (auto g = groups.rbegin(); g != groups.rend(); ++g)
            stack.push_back(*g);
    }
}

CString CKeywordContextMenu::showMenu(int alignmentCode, const POINT* point)
{
    auto& g = dzt::ui::contextMenuGlobals();
    // Set even for a menu without hooks: if another menu has installed them, they work with the
    // lists shown last.
    g.currentEntries = m_entries;
    g.currentKeys = m_keys;
    POINT pt = g.defaultPoint;
    int code = g.defaultCode;
    if (alignmentCode != 0) {
        if (point)
            pt = *point;
        else
            GetCursorPos(&pt);
        code = alignmentCode;
        g.defaultPoint = pt;
        g.defaultCode = code;
    }
    // Only the message hook has a use for the record; here it is a local that is dropped.
    MSG record {};
    CString keyword = dzt::ui::buildAndTrackContextMenu(m_entries, code, pt, record);
    if (keyword.GetAt(0) == u'_')
        keyword = keyword.Mid(1);
    return keyword;
}

// Only stores the values; fillPopup applies them at the next showing. A negative value leaves the
// item as AppendMenu made it.
void CKeywordContextMenu::setItemState(LPCTSTR keyword, int checkState, int enableState)
{
    if (!m_entries)
        return;
    CString wanted = upToComma(CString(keyword));
    if (wanted.GetAt(0) != u'_')
        wanted = u'_' + wanted;
    if (CContextMenuItem* e = findEntry(m_entries, [&](const CContextMenuItem& i) { return i.keyword == wanted; })) {
        e->checkState = checkState;
        e->enableState = enableState;
    }
}

CString unescapeMenuText(LPCTSTR text)
{
    // The bracket escapes stand for characters that parse would take as group marks. As the passes
    // run one after another, a dash shared by two escapes goes to the earlier pass:
    // "-dot-underscore-" becomes "-dot_", not "._".
    static constexpr std::pair<const char16_t*, const char16_t*> kEscapes[] = {
        { u"-underscore-", u"_" },
        { u"-dollar-", u"$" },
        { u"-at-", u"@" },
        { u"-dot-", u"." },
        { u"-space-", u" " },
        { u"-Lbracket-", u"<" },
        { u"-Rbracket-", u">" },
    };
    CString out(text);
    for (const auto& [escape, character] : kEscapes)
        out.Replace(escape, character);
    return out;
}

namespace dzt::ui {

// The codes form three rows of left, centre and right alignment: 1 to 3 hang the menu below the
// point, 4 to 6 put it above, 7 to 9 centre it vertically. Left and top alignment are the zero
// flags, so code 1 needs no case.
UINT alignmentFlags(int code)
{
    switch (code) {
    case 2:
        return TPM_CENTERALIGN;
    case 3:
        return TPM_RIGHTALIGN;
    case 4:
        return TPM_BOTTOMALIGN;
    case 5:
        return TPM_CENTERALIGN | TPM_BOTTOMALIGN;
    case 6:
        return TPM_RIGHTALIGN | TPM_BOTTOMALIGN;
    case 7:
        return TPM_VCENTERALIGN;
    case 8:
        return TPM_CENTERALIGN | TPM_VCENTERALIGN;
    case 9:
        return TPM_RIGHTALIGN | TPM_VCENTERALIGN;
    default:
        return 0;
    }
}

CString buildAndTrackContextMenu(ContextMenuItemList* entries, int code, POINT pt, MSG& record)
{
    HMENU popup = CreatePopupMenu();
    if (entries)
        fillPopup(popup, *entries, true);
    const UINT id = static_cast<UINT>(TrackPopupMenu(
        popup, kEveryPopup | alignmentFlags(code), pt.x, pt.y, 0, dzt::win::threadMainWindow(), nullptr));
    CString keyword;
    // TrackPopupMenu returns 0 when the menu is dismissed, which no entry can be mistaken for
    // because parse numbers them from 1.
    if (id > 0) {
        if (CContextMenuItem* e = findEntry(entries, [&](const CContextMenuItem& i) { return i.id == id; })) {
            keyword = e->keyword;
            record.message = static_cast<UINT>(-1);
        }
    }
    // Destroys the attached submenus as well, so fillPopup's handles need no separate cleanup.
    DestroyMenu(popup);
    return keyword;
}

} // namespace dzt::ui

// The host finds the function by its plain name too.
CString unescapeMenuTextByName(LPCTSTR text) __asm__("unescapeMenuText")
    __attribute__((alias("_Z16unescapeMenuTextPKDs")));
