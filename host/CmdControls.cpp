// dzthost controls: a gallery window with one standard control of each kind
// and state, all disabled with --disabled; with --common also a tree of three
// levels, a report list of three columns and five rows and a date picker
// (ids after the standard controls'); the script of user actions runs on
// it (platform/testing/ActionScript.h), then each control is printed as
// "ID CLASS KIND "TEXT" WORDS" (only "ID KIND" with --list) and --png writes
// the gallery as PNG. The clock stands still between the script's waits.
// --skin skins the standard controls before the gallery is made, and each
// line ends with "skinned" when a skin painter painted the control at its
// last paint, else with "system"; --style FILE makes FILE the visual
// manager's style file before the gallery is made.

#include "host/HostApp.h"
#include "host/HostArgs.h"
#include "host/HostSkin.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlReading.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/ScrollBars.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/WinGdi.h"
#include "platform/module/ModuleTable.h"
#include "platform/sys/Clock.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/ControlInspector.h"
#include "platform/testing/UserInput.h"
#include "platform/win/Cursors.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"
#include "ui/SubclassStandardControls.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace dzthost {

namespace {

// Builds a window from two fixed tables of controls, gives them fixed contents, plays a script of
// actions on them and reports the state they end in. runControls turns its arguments into a
// ControlsOptions, applies the host-wide settings and calls makeGallery, which creates the
// children in table order and so decides their ids. While messages are pumped, galleryProc answers
// for the owner-drawn controls with the help of drawItem. The settings have to come before
// makeGallery, and the report after the last pump, because it describes what the final paint left.
constexpr const char16_t* kGalleryClass = u"DztControlGallery";
// Client size in pixels; makeGallery adds the border. Table rows have to stay inside it: the tree
// and the list of --common end at 310 + 125 = 435 of 440.
constexpr int kGalleryWidth = 600, kGalleryHeight = 440;

// The defaults mean "not asked for": an empty style or png skips that step, and a negative advance
// leaves the text metrics alone.
struct ControlsOptions {
    bool list = false;
    bool disabled = false;
    bool common = false;
    bool skin = false;
    std::string style;
    std::string script;
    std::string png;
    int advance = -1;
};

// Fills o from left to right, so a repeated option keeps its last value. On false, error holds the
// message without the program's name, and o may be partly filled, so the caller must not go on
// with it.
bool parseControlsOptions(const std::vector<std::string>& args, ControlsOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--list" || a == "--disabled") {
            (a == "--list" ? o.list : o.disabled) = true;
            continue;
        }
        if (a == "--common" || a == "--skin") {
            (a == "--common" ? o.common : o.skin) = true;
            continue;
        }
        // Unknown names are refused before the check for a value, so a misspelt last option is
        // reported as unknown and not as lacking its value.
        if (a != "--script" && a != "--png" && a != "--fixed-metrics" && a != "--style") {
            error = "controls: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "controls: " + a + " needs a value";
            return false;
        }
        // Takes the next argument whatever it looks like and steps over it: "--png --list" writes
        // to a file named "--list" and does not switch the list on.
        const std::string& v = args[++i];
        if (a == "--script") {
            o.script = v;
        } else if (a == "--style") {
            o.style = v;
        } else if (a == "--png") {
            o.png = v;
        } else {
            // Only --fixed-metrics is left here, because the test above let just four names
            // through. A new option with a value needs both a place in that test and its own
            // branch before this one.
            if (!parseFixedMetrics("controls", v, o.advance, error))
                return false;
        }
    }
    return true;
}

// The owner-drawn items: the item's text on the window or highlight colour.
void drawItem(const DRAWITEMSTRUCT& d)
{
    // Selected also covers a pushed owner-drawn button, which is therefore filled with the
    // highlight colour while it is held down.
    const bool selected = d.itemState & ODS_SELECTED;
    FillRect(d.hDC, &d.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Statics and buttons have no items to ask for text, so they end here as a framed box.
    if (d.CtlType == ODT_STATIC || d.CtlType == ODT_BUTTON) {
        RECT r = d.rcItem;
        FrameRect(d.hDC, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        return;
    }
    // An itemID of -1 stands for no item, as in an empty list or a combo box without a selection.
    // The background is already filled, so nothing of an earlier item stays visible.
    if (static_cast<int>(d.itemID) < 0)
        return;
    const bool combo = d.CtlType == ODT_COMBOBOX;
    // List boxes and combo boxes answer to different message numbers for the same two questions,
    // so the pair is chosen once by control type.
    const UINT lenMsg = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, textMsg = combo ? CB_GETLBTEXT : LB_GETTEXT;
    // An error is returned as a negative number and an empty item as 0; both leave just the
    // background, and neither reaches the size calculation below.
    const LRESULT n = SendMessage(d.hwndItem, lenMsg, d.itemID, 0);
    if (n <= 0)
        return;
    // The control writes a terminating NUL after the n characters, so the buffer has one more; the
    // resize after the call drops it again.
    std::u16string text(static_cast<std::size_t>(n) + 1, u'\0');
    SendMessage(d.hwndItem, textMsg, d.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    RECT r = d.rcItem;
    r.left += 2;
    SetBkMode(d.hDC, TRANSPARENT);
    // Disabled is tested first, so a selected item of a disabled control has grey text on the
    // highlight colour.
    SetTextColor(d.hDC,
        GetSysColor((d.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                : selected                       ? COLOR_HIGHLIGHTTEXT
                                                 : COLOR_WINDOWTEXT));
    DrawText(d.hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Owner-drawn controls send their drawing and measuring messages to their parent, which is why the
// gallery needs a window procedure of its own. TRUE tells the control that the message was
// handled.
LRESULT galleryProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_DRAWITEM:
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
        return TRUE;
    case WM_MEASUREITEM: {
        // Variable items grow by two pixels each.
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        // The message does not carry the control's style, so it is read from the control found by
        // its id. Fixed-height controls keep the height proposed in the structure.
        const bool variable = (GetWindowLong(GetDlgItem(h, static_cast<int>(m->CtlID)), GWL_STYLE)
                                  & (m->CtlType == ODT_COMBOBOX ? CBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWVARIABLE))
            != 0;
        // Item 0 keeps the proposed height and item 4 gets 8 pixels more. The selection field of a
        // combo box is measured as item -1; without the test the unsigned product would wrap and
        // make it 2 pixels lower.
        if (variable && static_cast<int>(m->itemID) >= 0)
            m->itemHeight += 2 * m->itemID;
        return TRUE;
    }
    default:
        return DefWindowProc(h, msg, w, l);
    }
}

// One child to create. The style is added to WS_CHILD and WS_VISIBLE, and the position is in
// client pixels of the gallery. A row's place in its table matters: it gives the control's id and
// is the index makeGallery uses to set states.
struct GalleryControl {
    const char16_t* cls;
    const char16_t* text;
    DWORD style;
    int x, y, cx, cy;
};

// Column by column: statics, buttons, edits with the lists, the combo boxes and the common controls.
const GalleryControl kGallery[] = {
    { u"Static", u"Left", SS_LEFT, 10, 10, 130, 18 },
    { u"Static", u"Center", SS_CENTER, 10, 32, 130, 18 },
    { u"Static", u"Right", SS_RIGHT, 10, 54, 130, 18 },
    { u"Static", u"Simple", SS_SIMPLE, 10, 76, 130, 18 },
    { u"Static", u"No word wrap here", SS_LEFTNOWORDWRAP, 10, 98, 130, 18 },
    { u"Static", u"A long text that ends in an ellipsis", SS_LEFT | SS_ENDELLIPSIS, 10, 120, 130, 18 },
    { u"Static", u"Centred", SS_LEFT | SS_CENTERIMAGE | SS_NOTIFY, 10, 142, 130, 24 },
    { u"Static", u"", SS_BLACKRECT, 10, 170, 40, 16 },
    { u"Static", u"", SS_GRAYRECT, 55, 170, 40, 16 },
    { u"Static", u"", SS_WHITERECT, 100, 170, 40, 16 },
    { u"Static", u"", SS_BLACKFRAME, 10, 190, 40, 16 },
    { u"Static", u"", SS_GRAYFRAME, 55, 190, 40, 16 },
    { u"Static", u"", SS_WHITEFRAME, 100, 190, 40, 16 },
    { u"Static", u"", SS_ETCHEDHORZ, 10, 212, 130, 2 },
    { u"Static", u"", SS_ETCHEDVERT, 10, 218, 2, 30 },
    { u"Static", u"", SS_ETCHEDFRAME, 20, 218, 120, 30 },
    { u"Static", u"", SS_OWNERDRAW, 10, 254, 130, 20 },
    { u"Static", u"", SS_BITMAP, 10, 280, 130, 20 },
    { u"Button", u"Push", BS_PUSHBUTTON | WS_TABSTOP, 150, 10, 130, 24 },
    { u"Button", u"Default", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 38, 130, 24 },
    { u"Button", u"Check", BS_AUTOCHECKBOX | WS_TABSTOP, 150, 66, 130, 18 },
    { u"Button", u"Checked", BS_AUTOCHECKBOX | WS_TABSTOP, 150, 88, 130, 18 },
    { u"Button", u"Three-state", BS_AUTO3STATE | WS_TABSTOP, 150, 110, 130, 18 },
    { u"Button", u"Three-state on", BS_AUTO3STATE | WS_TABSTOP, 150, 132, 130, 18 },
    { u"Button", u"Indeterminate", BS_AUTO3STATE | WS_TABSTOP, 150, 154, 130, 18 },
    { u"Button", u"Group", BS_GROUPBOX, 150, 176, 130, 70 },
    { u"Button", u"Radio", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 158, 196, 110, 18 },
    { u"Button", u"Radio on", BS_AUTORADIOBUTTON, 158, 218, 110, 18 },
    { u"Button", u"Owner", BS_OWNERDRAW, 150, 252, 130, 24 },
    { u"Edit", u"Single line", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP, 290, 10, 140, 20 },
    { u"Edit", u"Line 1\r\nLine 2", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 290, 34, 140, 40 },
    { u"Edit", u"Read-only", WS_BORDER | ES_READONLY, 290, 78, 140, 20 },
    { u"ListBox", u"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 290, 102, 140, 60 },
    { u"ListBox", u"", WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 290, 166, 140, 60 },
    { u"ListBox", u"", WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 290, 230, 140, 60 },
    { u"ComboBox", u"", CBS_DROPDOWNLIST | WS_TABSTOP, 440, 10, 150, 120 },
    { u"ComboBox", u"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 440, 40, 150, 120 },
    { u"ComboBox", u"", CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 440, 70, 150, 120 },
    { u"msctls_progress32", u"", 0, 440, 100, 150, 16 },
    { u"SysTabControl32", u"", 0, 440, 122, 150, 60 },
    { u"msctls_trackbar32", u"", TBS_AUTOTICKS, 440, 188, 150, 30 },
    { u"ScrollBar", u"", SBS_HORZ, 440, 224, 150, 17 },
    { u"ScrollBar", u"", SBS_VERT, 440, 246, 17, 80 },
};

// A control's id is this plus its row: the 43 standard controls get 100 to 142, those of --common
// 143 to 145. A row inserted in the middle shifts the ids that scripts and printed lines use.
constexpr int kFirstId = 100;

// The common controls of --common, below the columns.
const GalleryControl kCommonGallery[] = {
    { WC_TREEVIEW, u"", WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
        10, 310, 270, 125 },
    { WC_LISTVIEW, u"", WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 290, 310, 140, 125 },
    { DATETIMEPICK_CLASS, u"", WS_BORDER | WS_TABSTOP | DTS_SHORTDATEFORMAT, 440, 340, 150, 22 },
};

// Appends an item below parent and returns its handle, which the caller needs to hang children on
// it. The cast only serves the structure's non-const field; inserting reads the text and does not
// write to it.
HTREEITEM addTreeItem(HWND tree, const char16_t* text, HTREEITEM parent)
{
    TVINSERTSTRUCT in {};
    in.hParent = parent;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT;
    in.item.pszText = const_cast<char16_t*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&in)));
}

// A tree of three levels with its first branch open, a report list of three columns and five rows with the second
// selected, a date picker on 15 March 2026.
void fillCommonControls(HWND tree, HWND list, HWND picker)
{
    // Children are inserted before any branch is expanded, since an item without children has
    // nothing to open. The second building stays closed, so its room exists but is not shown.
    HTREEITEM project = addTreeItem(tree, u"Projekt", TVI_ROOT);
    HTREEITEM building = addTreeItem(tree, u"Geb\u00e4ude", project);
    for (const char16_t* room : { u"1 - Bad", u"2 - K\u00fcche" })
        addTreeItem(tree, room, building);
    HTREEITEM other = addTreeItem(tree, u"Nebengeb\u00e4ude", project);
    addTreeItem(tree, u"3 - Lager", other);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(project));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(building));
    // The widths add up to 136 pixels, which fits into the 138 inside the border of the 140 pixel
    // wide list.
    const struct {
        const char16_t* text;
        int fmt;
        int width;
    } columns[] = { { u"Raum", LVCFMT_LEFT, 56 }, { u"W/m\u00b2", LVCFMT_RIGHT, 40 }, { u"Typ", LVCFMT_CENTER, 40 } };
    for (int c = 0; c < 3; ++c) {
        LVCOLUMN col {};
        col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        col.pszText = const_cast<char16_t*>(columns[c].text);
        col.fmt = columns[c].fmt;
        col.cx = columns[c].width;
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
    const char16_t* rows[][3] = { { u"Bad", u"80", u"A" }, { u"K\u00fcche", u"60", u"B" }, { u"Flur", u"40", u"A" },
        { u"Lager", u"20", u"C" }, { u"Wohnen", u"70", u"B" } };
    for (int r = 0; r < 5; ++r) {
        LVITEM item {};
        item.mask = LVIF_TEXT;
        item.iItem = r;
        item.pszText = const_cast<char16_t*>(rows[r][0]);
        // Inserting a row sets the text of column 0 only. The other columns are sub-items, set one
        // at a time with the row number in the message's first parameter.
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < 3; ++c) {
            item.iSubItem = c;
            item.pszText = const_cast<char16_t*>(rows[r][c]);
            SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
        }
    }
    LVITEM selected {};
    // The mask names the bits to change and the state gives their new values; with an empty mask
    // the call would change nothing. The 1 below is the zero-based row, "Küche".
    selected.state = selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    // A fixed day keeps the picker's printed text and picture from changing with the date of the
    // run.
    SYSTEMTIME day {};
    day.wYear = 2026;
    day.wMonth = 3;
    day.wDay = 15;
    SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
}

// Creates the gallery hidden, fills it, sets the states and shows it last, so its first paint
// already has the final contents. The caller owns both the returned window and the picture, which
// must stay valid while the bitmap static uses it.
HWND makeGallery(HWND owner, bool disabled, bool common, HBITMAP picture)
{
    const HINSTANCE instance = dzt::module::ModuleTable::instance().executable();
    WNDCLASS wc;
    wc.lpfnWndProc = galleryProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A window class takes a system colour as its index plus one in place of a brush handle, so
    // that index 0 is not mistaken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_3DFACE + 1));
    wc.lpszClassName = kGalleryClass;
    RegisterClass(&wc);
    // One pixel of border on each side takes up the added 2, which leaves a client area of exactly
    // 600 by 440.
    HWND gallery = CreateWindowEx(0, kGalleryClass, u"Controls", WS_POPUP | WS_BORDER, 40, 40, kGalleryWidth + 2,
        kGalleryHeight + 2, owner, nullptr, instance, nullptr);
    // Runs on through both tables, so afterwards id - kFirstId is the number of controls created.
    int id = kFirstId;
    for (const GalleryControl& s : kGallery) {
        HWND c = CreateWindowEx(0, s.cls, s.text, WS_CHILD | WS_VISIBLE | s.style, s.x, s.y, s.cx, s.cy, gallery,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id++)), instance, nullptr);
        const std::u16string_view cls = s.cls;
        if (cls == u"ListBox" || cls == u"ComboBox") {
            const UINT add = cls == u"ListBox" ? LB_ADDSTRING : CB_ADDSTRING;
            for (const char16_t* item : { u"Eins", u"Zwei", u"Drei", u"Vier", u"Fünf" })
                SendMessage(c, add, 0, reinterpret_cast<LPARAM>(item));
            // Selects the second entry, "Zwei". The styles in the table ask for no sorting, so
            // entries keep the order in which they were added.
            SendMessage(c, cls == u"ListBox" ? LB_SETCURSEL : CB_SETCURSEL, 1, 0);
        }
    }
    // Finds a control by its row in kGallery, counted from 0. The numbers below depend on the
    // table's order: 17 is the bitmap static, 21 "Checked", 29 the single-line edit, 38 the
    // progress bar. Reordering rows means renumbering these calls.
    auto item = [&](int index) { return GetDlgItem(gallery, kFirstId + index); };
    SendMessage(item(17), STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(picture));
    SendMessage(item(21), BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(item(23), BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(item(24), BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(item(27), BM_SETCHECK, BST_CHECKED, 0);
    // Selects characters 0 to 5, the word "Single".
    SendMessage(item(29), EM_SETSEL, 0, 6);
    SendMessage(item(38), PBM_SETPOS, 40, 0);
    TCITEM tab;
    tab.mask = TCIF_TEXT;
    for (const char16_t* name : { u"Eins", u"Zwei", u"Drei" }) {
        tab.pszText = const_cast<char16_t*>(name);
        // An index beyond the last tab appends, so the constant 9 keeps the three names in order.
        SendMessage(item(39), TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&tab));
    }
    SendMessage(item(40), TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessage(item(40), TBM_SETPOS, TRUE, 3);
    for (int bar : { 41, 42 }) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMax = 99;
        // With a page of 20 the thumb can reach at most 99 - 20 + 1 = 80, so position 30 leaves
        // room to scroll both ways.
        si.nPage = 20;
        si.nPos = 30;
        SetScrollInfo(item(bar), SB_CTL, &si, TRUE);
    }
    if (common) {
        for (const GalleryControl& s : kCommonGallery)
            CreateWindowEx(0, s.cls, s.text, WS_CHILD | WS_VISIBLE | s.style, s.x, s.y, s.cx, s.cy, gallery,
                reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id++)), instance, nullptr);
        // The common controls follow directly after the standard ones, so the first has index 43.
        // Their table must keep the order tree, list, picker that this call relies on.
        const int first = static_cast<int>(std::size(kGallery));
        fillCommonControls(item(first), item(first + 1), item(first + 2));
    }
    // Comes after both tables are created, so the common controls are disabled too when they
    // exist.
    if (disabled)
        for (int i = 0; i < id - kFirstId; ++i)
            EnableWindow(item(i), FALSE);
    ShowWindow(gallery, SW_SHOW);
    return gallery;
}

// A small checked picture for the bitmap static.
HBITMAP makePicture()
{
    // The screen's device context only serves as the model for the memory one and is released at
    // the end; the returned bitmap belongs to the caller.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 16; y += 4)
        for (int x = 0; x < 16; x += 4) {
            RECT r { x, y, x + 4, y + 4 };
            // Squares of 4 pixels alternate by the parity of column plus row: (0,0) gives 0, the
            // window colour, (4,0) gives 1, the highlight colour, and (4,4) gives 2, the window
            // colour again.
            FillRect(dc, &r, GetSysColorBrush(((x + y) / 4) % 2 ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        }
    // The bitmap has to be out of the memory context before it is handed on, because a bitmap can
    // be selected into only one context at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

} // namespace

// Returns 0 on success, 2 for bad arguments or a script that fails, and 1 when the host does not
// start or the PNG cannot be written.
int runControls(const std::vector<std::string>& args)
{
    ControlsOptions o;
    if (std::string error; !parseControlsOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    std::string script;
    // Done before the host starts, so an unusable script ends the run without any window being
    // made.
    if (!readScriptArgument(o.script, "controls", script))
        return 2;
    HostApp* app = startedHost();
    if (!app)
        return 1;
    if (o.advance >= 0)
        dzt::gdi::setFixedMetrics(o.advance);
    // Lives until the function returns, so creation, script, report and picture all run under it.
    StillClock clock;
    if (!o.style.empty())
        applyStyleFile(o.style);
    if (o.skin)
        SubclassStandardControls();
    HBITMAP picture = makePicture();
    HWND gallery = makeGallery(app->mainWindow(), o.disabled, o.common, picture);
    // Handles the messages left by creation before the script acts; the pump after the script does
    // the same for the repaints its actions caused.
    dzt::drive::pump();
    auto run = dzt::drive::runActionScript(script, o.script);
    dzt::drive::pump();
    std::map<HWND, bool> skinned;
    // Read after the last pump, because it tells who painted each control most recently.
    if (o.skin)
        skinned = paintedBySkin(gallery);
    // Visits direct children only; windows inside a control, such as the edit of a combo box, get
    // no line of their own.
    for (HWND c = GetWindow(gallery, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // A control that is missing from the map is added as false by the lookup and so printed as
        // "system".
        const char* skinWord = !o.skin ? "" : skinned[c] ? " skinned" : " system";
        if (o.list) {
            const std::string kind = dzt::controls::readControl(c).kind;
            std::printf("%d %s%s\n", GetDlgCtrlID(c), kind.empty() ? "-" : kind.c_str(), skinWord);
        } else {
            std::printf("%s%s\n", dzt::drive::formatControlLine(c).c_str(), skinWord);
        }
    }
    // Sends the control lines out before any error text, so the two streams keep their order when
    // they go to the same place.
    std::fflush(stdout);
    int status = 0;
    // The controls are printed even after a failed script, which shows how far it came, but no PNG
    // is written then.
    if (run.isError()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(run.error().toString().view()).c_str());
        status = 2;
    } else if (!o.png.empty()) {
        if (auto written = dzt::gdi::writeWindowPng(gallery, o.png); written.isError()) {
            std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
            status = 1;
        }
    }
    // The window goes first, because its bitmap static may use the picture until it is destroyed.
    DestroyWindow(gallery);
    DeleteObject(picture);
    return status;
}

} // namespace dzthost
