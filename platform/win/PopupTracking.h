#pragma once
// Tracking of popup menus: a modal loop over the one pump, as the dialogs'
// runs are. A queued choice ends it at once; otherwise whoever drives the
// session (platform/testing) acts while the loop runs, until a choice is
// queued or nothing is left to do, which ends it without a choice. While
// tracked, each menu is a top-level window of class "#32768" (when that
// class is registered) placed as the alignment flags say and kept on the
// point's monitor. Every tracking is recorded with its point, flags, place
// and the menu tree with its states as shown.

#include "platform/core/Geometry.h"
#include "platform/core/Handles.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"
#include "platform/win/Menus.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr UINT TPM_LEFTBUTTON = 0x0000, TPM_RIGHTBUTTON = 0x0002, TPM_LEFTALIGN = 0x0000, TPM_CENTERALIGN = 0x0004,
               TPM_RIGHTALIGN = 0x0008, TPM_TOPALIGN = 0x0000, TPM_VCENTERALIGN = 0x0010, TPM_BOTTOMALIGN = 0x0020,
               TPM_HORIZONTAL = 0x0000, TPM_VERTICAL = 0x0040, TPM_NONOTIFY = 0x0080, TPM_RETURNCMD = 0x0100,
               TPM_RECURSE = 0x0001;
constexpr UINT MN_GETHMENU = 0x01E1;

struct TPMPARAMS {
    UINT cbSize = sizeof(TPMPARAMS);
    RECT rcExclude {};
};
using LPTPMPARAMS = TPMPARAMS*;

// With TPM_RETURNCMD the chosen id (0 for none); otherwise nonzero when
// tracking ran and a WM_COMMAND with the choice is posted to the owner
// unless TPM_NONOTIFY. FALSE for a stale menu or owner, and while another
// menu is tracked unless TPM_RECURSE. WM_INITMENUPOPUP goes to the owner before showing.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// The same; the excluded rectangle is not covered when the popup can be moved off it.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);

namespace dzt::win {

// A menu item with its states as the tracking showed it.
struct TrackedItem {
    UINT flags = 0; // the MF_ flags of the item
    UINT id = 0;
    std::u16string text;
    std::vector<TrackedItem> children; // of a sub-menu
};

struct TrackRecord {
    POINT pt {};
    UINT flags = 0;
    HWND owner = nullptr;
    RECT placed {}; // the popup's screen rectangle
    std::vector<TrackedItem> tree;
    int depth = 0; // 1 for an outer tracking, 2 inside it ...
    UINT chosen = 0; // 0: none
    std::u16string refused; // a queued choice that named no enabled item
};

// What a script queues for the next tracked popup.
struct MenuChoice {
    enum class Kind { Id, Text, None };
    Kind kind = Kind::None;
    UINT id = 0;
    std::u16string text; // compared with the item text, with and without its "&" marks
};

// The names of the flags set, joined by "|" ("TPM_LEFTALIGN|TPM_TOPALIGN" for 0).
std::string trackFlagNames(UINT flags);
// Where a popup of that size goes for the point and the flags, kept on the point's monitor.
RECT placePopup(POINT pt, SIZE size, UINT flags, const RECT* exclude = nullptr);
// The size a popup of that menu has when no popup window class measures it.
SIZE estimatePopupSize(HMENU menu);

class PopupTracker {
public:
    static PopupTracker& instance();
    static void resetForTests();

    void pushChoice(MenuChoice choice) { m_choices.push_back(std::move(choice)); }
    bool hasChoice() const { return !m_choices.empty(); }
    void clearChoices() { m_choices.clear(); }
    // Called while a tracking waits with nothing queued: acts and answers
    // true, or answers false when nothing is left to do (the tracking ends
    // without a choice). Empty: every tracking without a choice ends at once.
    void setIdle(std::function<bool()> idle) { m_idle = std::move(idle); }
    // Sees each tracking as it starts (the host prints them); may be empty.
    void setObserver(std::function<void(const TrackRecord&)> observer) { m_observer = std::move(observer); }
    const std::vector<TrackRecord>& records() const { return m_records; }
    void clearRecords() { m_records.clear(); }
    // The popup windows now open, outermost first.
    const std::vector<HWND>& openPopups() const { return m_open; }
    // The trackings now running, nested ones counted.
    int depth() const { return m_tracking; }

    UINT track(HMENU menu, UINT flags, POINT pt, HWND owner, const RECT* exclude, bool& ok);
    // Makes the popup window of a tracking at the point (it sizes itself; the
    // tracking places it); null shows none.
    using PopupMaker = std::function<HWND(HMENU menu, POINT pt, HWND owner)>;
    // The same with a popup window of the caller's (the class library's popup menus).
    UINT track(HMENU menu, UINT flags, POINT pt, HWND owner, const RECT* exclude, bool& ok, const PopupMaker& makePopup);
    // Opens the sub-menu of the open popup's item beside the item's screen
    // rectangle (the popups after it close first); nothing when it already shows.
    void openSubMenu(HWND from, HMENU sub, int position, const RECT& item);
    // Closes the popups opened after this one.
    void closeAfter(HWND from);

private:
    UINT resolve(const MenuChoice& choice, HMENU menu, TrackRecord& record) const;

    std::vector<MenuChoice> m_choices;
    std::vector<TrackRecord> m_records;
    std::vector<HWND> m_open;
    int m_tracking = 0;
    std::function<bool()> m_idle;
    std::function<void(const TrackRecord&)> m_observer;
};

// The tree of a menu with its states, sub-menus below their items.
std::vector<TrackedItem> menuTree(HMENU menu);

} // namespace dzt::win

extern const dzt::StateRegistration kPopupTrackerState;
