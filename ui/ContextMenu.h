#pragma once
// A popup menu of up to two levels built from one definition string, which
// answers with the keyword of the chosen entry instead of a command id:
//
//     title "|CMD|" body;  body = [header] { "<" body ">" }
//     header = keyword field | second field | text | bitmap id | key
//
// A header's text "SEPARATOR" makes a separator line, "-" makes no entry. A
// group's entries go below the entry its body's header made; an entry below
// a sub-entry is dropped (its id is used up all the same). A menu can be tied
// to the thread hooks of ui/ContextMenuHooks.h: every right-button release
// then opens it, and the extended keys of its definition are swallowed.

#include "ui/ContextMenuHooks.h"

#include "platform/core/CList.h"
#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Handles.h"

struct MSG;

// One entry; owns its children and its bitmap.
class CContextMenuItem {
public:
    CContextMenuItem() = default;
    CContextMenuItem(const CContextMenuItem&) = delete;
    CContextMenuItem& operator=(const CContextMenuItem&) = delete;
    ~CContextMenuItem();

    CString text;
    CString keyword; // "_" and the keyword field up to its first ","
    UINT id = 0;
    int checkState = 0; // CheckMenuItem flags; negative: not applied
    int enableState = 0; // EnableMenuItem flags; negative: not applied
    UINT bitmapId = 0;
    HBITMAP bitmap = nullptr; // loaded from the resource chain; null when it could not be
    ContextMenuItemList children;
};

// One key of the definitions' fifth field.
class CKeyboardHookItem {
public:
    UINT vk = 0;
    CString keyword;
};

class CKeywordContextMenu {
public:
    // The first object of the process sets the default position to the centre
    // of the desktop window's client area and the default code to 8.
    CKeywordContextMenu();
    CKeywordContextMenu(const CKeywordContextMenu&) = delete;
    CKeywordContextMenu& operator=(const CKeywordContextMenu&) = delete;
    // Unregisters from both registries and frees every entry and key.
    ~CKeywordContextMenu();

    // Clears the menu and reads the definition; any text is a definition
    // (without "|CMD|" it is all title and no entry is made). With installHooks
    // the entry and key lists are registered and made current.
    void loadDefinition(LPCTSTR definition, bool installHooks);
    // The chosen entry's keyword without its "_", or empty. A code 1 to 9 (any
    // nonzero code, others placing as 1) places at the point (the cursor when
    // null) and becomes the default; 0 takes the default position and code.
    CString showMenu(int alignmentCode, const POINT* point);
    // Both states of the first entry with the keyword (cut at its first ",",
    // "_" put in front when missing); nothing when no entry has it.
    void setItemState(LPCTSTR keyword, int checkState, int enableState);

    const CString& title() const { return m_title; }
    const CString& keywordLine() const { return m_keywordLine; }
    const CStringList& secondFieldKeywords() const { return m_secondKeywords; }
    const CStringList& firstFieldKeywords() const { return m_firstKeywords; }
    ContextMenuItemList* entries() const { return m_entries; }
    KeyboardHookItemList* keys() const { return m_keys; }

private:
    void clear();
    void parse(const CString& body);

    CString m_title;
    CString m_keywordLine;
    CStringList m_secondKeywords;
    CStringList m_firstKeywords;
    ContextMenuItemList* m_entries = nullptr;
    KeyboardHookItemList* m_keys = nullptr;
};

// The text with "-underscore-", "-dollar-", "-at-", "-dot-", "-space-",
// "-Lbracket-" and "-Rbracket-" replaced, in that order, each over the whole text.
CString unescapeMenuText(LPCTSTR text);

namespace dzt::ui {

// The TrackPopupMenu flags of an alignment code (other codes: as 1), without the four every popup gets.
UINT alignmentFlags(int code);
// Builds the popup of the entry list, tracks it at the point with the code's
// flags, owned by the thread's main window, and destroys it. The chosen
// entry's keyword (with its "_"), and the record then gets the message number
// -1; empty when nothing was chosen.
CString buildAndTrackContextMenu(ContextMenuItemList* entries, int code, POINT pt, MSG& record);

} // namespace dzt::ui
