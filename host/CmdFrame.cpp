// dzthost frame: the host's main frame as the class library builds it: a
// CFrameWndEx (the application's main window and the thread's for the run)
// with a menu bar, a toolbar of N buttons (commands 40001 and up, icons from
// the strip of the host's resource module dzthost.res), a status bar, and on
// request a tab pane at the left and a tasks pane at the right of the client
// view. --open-menu opens a menu of the bar, --hover and --press put a toolbar
// button in that state, the script runs, --record prints each base operation
// of the visual manager that painting reached ("CLASS::OPERATION L, T, R, B ...
// on CLASS" of the bar or button, window by window) and --png writes the frame
// with an open menu over it. A command that reaches the frame is printed; the
// toolbar's buttons have tips (the script's "mouse move" and "wait" show them).
// --caption-bar puts the library's caption bar at the top in place of the
// system caption and prints its buttons, hit codes and saved state;
// --image-button puts an image button on the client view and prints its paint.
// --cool-toolbar makes the toolbar the library's, filled from the same strip;
// --modules and --subtabs add bars of module tab buttons; --combo puts a combo
// box on the toolbar. With any of them each button of these bars is printed
// after layout. --style applies a style file before the frame paints and
// prepares the frame background; --overlay draws an image into that background.
//
// Options are read in one place: a row of kFrameOptions per option, filling
// one FrameOptions.

#include "host/HostArgs.h"
#include "platform/registry/Registry.h"
#include "ui/CCoolButton.h"
#include "ui/CdorCaptionBar.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMFCBaseTabCtrl.h"
#include "platform/afx/CMFCMenuBar.h"
#include "platform/afx/CMFCStatusBar.h"
#include "platform/afx/CMFCTasksPane.h"
#include "platform/afx/CMFCToolBarComboBoxButton.h"
#include "platform/afx/CImageList.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ModuleTable.h"
#include "platform/testing/ActionScript.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowGeometry.h"
#include "ui/CCoolToolBar.h"
#include "ui/CModuleTabButton.h"
#include "ui/CdorVisualManager.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace dzthost {

namespace {

// Toolbar buttons take consecutive ids from here, so the default eight are 40001 to 40008.
constexpr UINT kFirstToolCommand = 40001;
// Caps the toolbar so that its ids end at 40064, just below the combo box's. Raising it moves
// kComboCommand too, and both must stay below the module tabs at 41001.
constexpr long kMaxToolButtons = 64;
constexpr UINT kFirstTaskCommand = 43001; // past the module tabs (41001) and their sub-tabs (42001)
// 40001 + 64 = 40065, the first id no toolbar button can have. The frame's first message map range
// ends on it, so the combo box is covered as well.
constexpr UINT kComboCommand = kFirstToolCommand + kMaxToolButtons;
constexpr UINT kFirstModuleCommand = 41001, kFirstSubTabCommand = 42001;
constexpr UINT kModuleBarId = 0xE810, kSubTabBarId = 0xE811;
// The two file ids are neighbours, which lets a single range entry of the frame's message map
// cover both.
constexpr UINT ID_FILE_NEW = 0xE100, ID_FILE_OPEN = 0xE101, ID_APP_EXIT = 0xE141;
constexpr UINT kTabsPaneId = 0xE901, kTasksPaneId = 0xE902;
constexpr UINT kCaptionBarId = 0xE805, kImageButtonId = 30010;
// The tips of the strip's images, in their order (the toolbar shows no text).
constexpr const char16_t* kToolTips[] = { u"Neu", u"Öffnen", u"Speichern", u"Löschen", u"Prüfen", u"Eigenschaften",
    u"Weiter", u"Tabelle" };

// The defaults describe the frame shown when no option is given. A value that can be judged alone
// is checked while it is read, combinations of options are checked at the end of
// parseFrameOptions, and limits that depend on the bars are checked in runFrame.
struct FrameOptions {
    int width = 900;
    int height = 600;
    std::vector<CString> menus { u"Datei", u"Bearbeiten", u"Ansicht" };
    long toolbar = 8;
    CString status = u"Bereit";
    long openMenu = 0; // 1 for the first menu; 0: none
    long hover = -1; // a toolbar command, -1: none
    long press = -1;
    std::vector<CString> tabs;
    std::vector<CString> tasks;
    // Filled by --bpp and --high-contrast, and applied in runFrame before the first window is
    // made.
    DisplayOptions display;
    std::string script;
    std::string png;
    bool record = false;
    bool captionBar = false;
    CString title = u"dzthost";
    bool maximized = false;
    bool inactive = false;
    long captionHeight = -1; // -1: the system caption's
    std::vector<POINT> hits; // in bar coordinates
    std::string saveState; // the profile; empty: none
    // Tells an empty --save-state value from a missing option. This flag, not the string, decides
    // whether the bar's state is saved and printed.
    bool saveStateGiven = false;
    std::string imageButton; // a bitmap id or a picture file; empty: none
    std::string buttonState = "normal";
    bool coolToolbar = false;
    // Command ids, not positions. They need --cool-toolbar, which runFrame checks.
    std::vector<long> hidden;
    std::vector<CString> modules;
    // Counted from 0 and compared with the number of modules in runFrame; without --modules it has
    // no effect.
    long checked = 0;
    std::vector<CString> subtabs;
    long checkedSub = 0;
    bool combo = false;
    double ribbonScale = 0; // 0: the scaling stays off
    std::string style; // applied before the frame paints
    std::string overlay; // drawn into the frame background
};

// "X,Y" with two integers.
bool parsePoint(const std::string& text, POINT& out)
{
    // For "12,5" the comma is at 2, so "12" and "5" go to parseLong. The test for a missing comma
    // has to come first, because the position is used to cut the text.
    const std::size_t comma = text.find(',');
    long x = 0, y = 0;
    if (comma == std::string::npos || !parseLong(text.substr(0, comma), x) || !parseLong(text.substr(comma + 1), y))
        return false;
    // Written only when both numbers were read, so a failed call leaves the caller's point as it
    // was.
    out = POINT { static_cast<LONG>(x), static_cast<LONG>(y) };
    return true;
}

// Splits at each comma and keeps empty pieces: "a,,b" gives three entries and "a," gives two. Only
// an entirely empty text gives an empty list, which is how an option such as --menus can ask for
// nothing.
std::vector<CString> splitList(const std::string& text)
{
    std::vector<CString> out;
    if (text.empty())
        return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last piece comma is npos, so the length is a huge number that substr cuts to the
        // end of the text. With "ab,cd" the passes take 2 characters from 0, then everything from
        // 3.
        out.emplace_back(dzt::fromUtf8(text.substr(start, comma - start)));
        if (comma == std::string::npos)
            return out;
        start = comma + 1;
    }
}

// Shared by --hover, --press and --hidden. It checks only the 16-bit range of a command id;
// whether a button has that id is found out in runFrame, once the toolbar is filled.
bool readCommand(const char* option, const std::string& v, long& out, std::string& error)
{
    // The number is stored in out before its range is tested, so out may hold a rejected value
    // after a false return. Callers must stop on false, as parseFrameOptions does.
    if (!parseLong(v, out) || out < 1 || out > 0xFFFF) {
        error = std::string("frame: ") + option + " takes a command id, not '" + v + "'";
        return false;
    }
    return true;
}

// The reader stores one option's value and returns true, or fills the error and returns false.
// With takesValue false it is handed an empty value and can ignore it.
struct FrameOption {
    const char* name;
    bool takesValue;
    std::function<bool(FrameOptions&, const std::string& value, std::string& error)> read;
};

// One row per option; a new option is a field above and a row here.
const std::vector<FrameOption>& frameOptions()
{
    // Built on the first call and kept until the program ends, so parseFrameOptions can hold
    // pointers to its rows. Names must stay unique, because the search there takes the last row
    // that matches.
    static const std::vector<FrameOption> table = {
        { "--size", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                if (parseSize(v, o.width, o.height))
                    return true;
                e = "frame: --size takes WxH, not '" + v + "'";
                return false;
            } },
        { "--menus", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                // Replaces the three default menus rather than adding to them. An empty value
                // leaves the bar without menus.
                o.menus = splitList(v);
                return true;
            } },
        { "--toolbar", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                // Zero is allowed: the toolbar is still created and docked, only without icon
                // buttons.
                if (parseLong(v, o.toolbar) && o.toolbar >= 0 && o.toolbar <= kMaxToolButtons)
                    return true;
                e = "frame: --toolbar takes a count from 0 to " + std::to_string(kMaxToolButtons) + ", not '" + v + "'";
                return false;
            } },
        { "--status", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.status = CString(dzt::fromUtf8(v));
                return true;
            } },
        { "--open-menu", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                // Only the lower limit can be tested here. The upper one is the number of menus,
                // which runFrame compares once the menu bar exists.
                if (parseLong(v, o.openMenu) && o.openMenu >= 1)
                    return true;
                e = "frame: --open-menu takes a menu's number from 1, not '" + v + "'";
                return false;
            } },
        { "--hover", true,
            [](FrameOptions& o, const std::string& v, std::string& e) { return readCommand("--hover", v, o.hover, e); } },
        { "--press", true,
            [](FrameOptions& o, const std::string& v, std::string& e) { return readCommand("--press", v, o.press, e); } },
        { "--tabs", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.tabs = splitList(v);
                return true;
            } },
        { "--tasks", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.tasks = splitList(v);
                return true;
            } },
        { "--bpp", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                // This option and --high-contrast share one parser, which is told the option's
                // name and fills the same DisplayOptions.
                return parseDisplayOption("frame", "--bpp", v, o.display, e);
            } },
        { "--high-contrast", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                return parseDisplayOption("frame", "--high-contrast", v, o.display, e);
            } },
        { "--script", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.script = v;
                return true;
            } },
        { "--png", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.png = v;
                return true;
            } },
        { "--record", false,
            [](FrameOptions& o, const std::string&, std::string&) {
                o.record = true;
                return true;
            } },
        { "--caption-bar", false,
            [](FrameOptions& o, const std::string&, std::string&) {
                o.captionBar = true;
                return true;
            } },
        { "--title", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.title = CString(dzt::fromUtf8(v));
                return true;
            } },
        { "--maximized", false,
            [](FrameOptions& o, const std::string&, std::string&) {
                o.maximized = true;
                return true;
            } },
        { "--inactive", false,
            [](FrameOptions& o, const std::string&, std::string&) {
                o.inactive = true;
                return true;
            } },
        { "--caption-height", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                // Zero is a height one can ask for, so absence is marked by -1 and presence is
                // tested with >= 0.
                if (parseLong(v, o.captionHeight) && o.captionHeight >= 0 && o.captionHeight <= 16000)
                    return true;
                e = "frame: --caption-height takes a height from 0 to 16000, not '" + v + "'";
                return false;
            } },
        { "--hit", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                POINT p;
                if (parsePoint(v, p)) {
                    // The option may be repeated; each use adds a point, and the hit codes are
                    // printed in the order given.
                    o.hits.push_back(p);
                    return true;
                }
                e = "frame: --hit takes X,Y, not '" + v + "'";
                return false;
            } },
        { "--save-state", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.saveState = v;
                o.saveStateGiven = true;
                return true;
            } },
        { "--image-button", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                // An empty value is refused because an empty imageButton is how the later steps
                // recognise that no image button was asked for.
                if (!v.empty()) {
                    o.imageButton = v;
                    return true;
                }
                e = "frame: --image-button takes a bitmap id or a picture file";
                return false;
            } },
        { "--button-state", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                // runFrame compares these same words to choose the messages it sends, so a new
                // state needs a branch there too.
                if (v == "normal" || v == "hover" || v == "pressed" || v == "disabled") {
                    o.buttonState = v;
                    return true;
                }
                e = "frame: --button-state takes normal, hover, pressed or disabled, not '" + v + "'";
                return false;
            } },
        { "--cool-toolbar", false,
            [](FrameOptions& o, const std::string&, std::string&) {
                o.coolToolbar = true;
                return true;
            } },
        { "--hidden", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                // Read into a local first, so that only an id within range joins the list. The
                // option may be repeated to hide several buttons.
                long command = 0;
                if (!readCommand("--hidden", v, command, e))
                    return false;
                o.hidden.push_back(command);
                return true;
            } },
        { "--modules", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.modules = splitList(v);
                return true;
            } },
        { "--checked", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                if (parseLong(v, o.checked) && o.checked >= 0)
                    return true;
                e = "frame: --checked takes a tab's number from 0, not '" + v + "'";
                return false;
            } },
        { "--subtabs", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.subtabs = splitList(v);
                return true;
            } },
        { "--checked-sub", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                if (parseLong(v, o.checkedSub) && o.checkedSub >= 0)
                    return true;
                e = "frame: --checked-sub takes a sub-tab's number from 0, not '" + v + "'";
                return false;
            } },
        { "--combo", false,
            [](FrameOptions& o, const std::string&, std::string&) {
                o.combo = true;
                return true;
            } },
        { "--style", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.style = v;
                return true;
            } },
        { "--ribbon-scale", true,
            [](FrameOptions& o, const std::string& v, std::string& e) {
                // Zero is refused because it stands for scaling switched off. A NaN fails the
                // comparisons and is refused too.
                if (parseDouble(v, o.ribbonScale) && o.ribbonScale > 0 && o.ribbonScale <= 10)
                    return true;
                e = "frame: --ribbon-scale takes a scale above 0 up to 10, not '" + v + "'";
                return false;
            } },
        { "--overlay", true,
            [](FrameOptions& o, const std::string& v, std::string&) {
                o.overlay = v;
                return true;
            } },
    };
    return table;
}

// Reads the arguments from left to right and stops at the first error. A repeated option
// overwrites its earlier value, except --hit and --hidden, which collect. Checks that involve two
// options wait until the loop has ended, so the order on the command line does not matter.
bool parseFrameOptions(const std::vector<std::string>& args, FrameOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const FrameOption* option = nullptr;
        // Looks through the whole table for an exact match; abbreviations and the "--name=value"
        // form are not recognised.
        for (const FrameOption& row : frameOptions())
            if (args[i] == row.name)
                option = &row;
        if (!option) {
            error = "frame: unknown option '" + args[i] + "'";
            return false;
        }
        std::string value;
        if (option->takesValue) {
            if (i + 1 >= args.size()) {
                error = std::string("frame: ") + option->name + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "--png --record" writes to a file
            // named "--record" and does not switch recording on.
            value = args[++i];
        }
        if (!option->read(o, value, error))
            return false;
    }
    // Use of these options is recognised by values that differ from the defaults, so a changed
    // default in FrameOptions has to be followed here. --title is not in the list: without the
    // caption bar it is accepted and the frame keeps the title "dzthost".
    if (!o.captionBar && (o.maximized || o.inactive || o.captionHeight >= 0 || !o.hits.empty() || o.saveStateGiven)) {
        error = "frame: --maximized, --inactive, --caption-height, --hit and --save-state need --caption-bar";
        return false;
    }
    // An explicit "--button-state normal" passes without an image button, since it equals the
    // default.
    if (o.imageButton.empty() && o.buttonState != "normal") {
        error = "frame: --button-state needs --image-button";
        return false;
    }
    return true;
}

// The frame prints the commands that reach it: toolbar buttons, tasks and menu items.
class CHostFrame : public CFrameWndEx {
public:
    ~CHostFrame() override;
    // Range entries hand the handler the id that arrived, so one method serves every range: the
    // third toolbar button prints "command 40003".
    void OnCommandReached(UINT id) { std::printf("command %u\n", id); }
    DECLARE_MESSAGE_MAP()
};
CHostFrame::~CHostFrame() = default;
// Both ends of a range are included. The sub-tabs' 1000 ids end at 43000, directly before the
// first task at 43001, so the ranges do not overlap. Ids outside them go on to CFrameWndEx.
BEGIN_MESSAGE_MAP(CHostFrame, CFrameWndEx)
ON_COMMAND_RANGE(kFirstToolCommand, kComboCommand, OnCommandReached)
ON_COMMAND_RANGE(kFirstTaskCommand, kFirstTaskCommand + 999, OnCommandReached)
ON_COMMAND_RANGE(kFirstSubTabCommand, kFirstSubTabCommand + 999, OnCommandReached)
ON_COMMAND_RANGE(ID_FILE_NEW, ID_FILE_OPEN, OnCommandReached)
ON_COMMAND_RANGE(ID_APP_EXIT, ID_APP_EXIT, OnCommandReached)
END_MESSAGE_MAP()

// The client view: the window colour.
class CHostView : public CWnd {
public:
    ~CHostView() override;
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, afxGlobalData.clrWindow);
        // TRUE reports the background as erased, so no default erasing follows with another brush.
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
CHostView::~CHostView() = default;
BEGIN_MESSAGE_MAP(CHostView, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// A dockable pane holding a tab control below its caption.
class CTabsPane : public CDockablePane {
public:
    ~CTabsPane() override;
    CMFCBaseTabCtrl m_tabs;
    void OnSize(UINT, int cx, int cy)
    {
        // The pane is created before its tab control, so a size message can arrive while there is
        // no control to move.
        if (m_tabs.m_hWnd) {
            // The tabs get what is left below the caption. A pane 15 high with a caption of 20
            // would give -5, so the height is held at zero.
            const int top = GetCaptionHeight();
            ::SetWindowPos(m_tabs.m_hWnd, nullptr, 0, top, cx, std::max(0, cy - top), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    DECLARE_MESSAGE_MAP()
};
CTabsPane::~CTabsPane() = default;
BEGIN_MESSAGE_MAP(CTabsPane, CDockablePane)
ON_WM_SIZE()
END_MESSAGE_MAP()

// The menu made at run time: each top item opens the same four entries.
HMENU makeMenu(const std::vector<CString>& names)
{
    // All submenus use the same three command ids, so the printed command tells which entry was
    // chosen but not from which menu. The ids print in decimal: 57600, 57601 and 57665.
    HMENU bar = ::CreateMenu();
    for (const CString& name : names) {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, ID_FILE_NEW, u"Neu");
        ::AppendMenu(sub, MF_STRING, ID_FILE_OPEN, u"Öffnen...");
        ::AppendMenu(sub, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(sub, MF_STRING, ID_APP_EXIT, u"Beenden");
        ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), name);
    }
    return bar;
}

// The icon strip of the host's resource module beside the host, handed to `use`
// (true when it took the strip); false with the message.
bool withToolbarStrip(const std::function<bool(HBITMAP)>& use, std::string& error)
{
    auto& modules = dzt::module::ModuleTable::instance();
    // The module is looked for in the executable's own directory, so the current directory has no
    // influence.
    const auto path = modules.path(modules.executable()).parent_path() / "dzthost.res";
    // Opened as a data file: its resources can be read, but none of its code is run.
    HMODULE module = LoadLibraryEx(dzt::fromUtf8(path.string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        error = "frame: cannot load the host's resource module '" + path.string() + "'";
        return false;
    }
    HBITMAP strip = LoadBitmap(module, u"IDB_TOOLBAR");
    // The bitmap lives only for this call, as it is deleted right after. A callback must take over
    // the pixels and may not keep the handle. It is not called at all when the bitmap was not
    // found.
    const bool taken = strip && use(strip);
    if (strip)
        DeleteObject(strip);
    FreeLibrary(module);
    // Tested only after bitmap and module are released, so success and failure clean up alike. The
    // one message covers both a missing bitmap and a strip that the callback refused.
    if (!taken) {
        error = "frame: the host's resource module '" + path.string() + "' has no toolbar strip IDB_TOOLBAR";
        return false;
    }
    return true;
}

// The strip into the toolbar class's images.
bool loadToolbarImages(std::string& error)
{
    // These images belong to the toolbar class, not to one bar, so what is set here holds for each
    // plain toolbar. The size and the transparent colour are set before the strip is added,
    // because they say how it is cut and which pixels are left out.
    CMFCToolBarImages& images = CMFCToolBar::GetImages();
    images.SetImageSize(CSize(16, 15));
    images.SetTransparentColor(RGB(255, 0, 255));
    return withToolbarStrip([&](HBITMAP strip) { return images.AddImage(strip) >= 0; }, error);
}

// The strip as an image list of icons (magenta left out), for the library's toolbar.
bool loadToolbarIcons(CImageList& icons, std::string& error)
{
    CMFCToolBar::GetImages().SetImageSize(CSize(16, 15));
    return withToolbarStrip(
        [&](HBITMAP strip) {
            // The strip is added only if the list could be created. The list cuts it into pieces
            // 16 wide, so a strip of 128 pixels yields 8 icons. ImageList_AddMasked returns the
            // first new index, or -1 on failure.
            return icons.Create(16, 15, ILC_COLOR32 | ILC_MASK, 0, 4)
                && ImageList_AddMasked(icons.GetSafeHandle(), strip, RGB(255, 0, 255)) >= 0;
        },
        error);
}

// A bar of module tab buttons (or sub-tabs), commands from `firstCommand`, tab `checked` checked.
template<class Button>
void fillTabBar(CMFCToolBar& bar, const std::vector<CString>& texts, UINT firstCommand, long checked)
{
    // With firstCommand 41001 and checked 1, the second tab gets 41002 and the check mark. The
    // button is a local that ends with each pass, so its style has to be complete before it is
    // inserted.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Button button(texts[i], firstCommand + static_cast<UINT>(i));
        if (static_cast<long>(i) == checked)
            button.m_nStyle |= TBBS_CHECKED;
        bar.InsertButton(button);
    }
}

// One line per button: BAR I CLASS ID "TEXT" L T R B, then checked and hidden where they apply.
void printButtons(const char* name, CMFCToolBar& bar)
{
    // Brings the button rectangles up to date before they are read; otherwise the lines could show
    // an earlier layout.
    bar.AdjustLocations();
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CMFCToolBarButton* b = bar.GetButton(i);
        const CRect& r = b->Rect();
        // The UTF-8 text is a temporary that lasts until printf returns, so its pointer may be
        // used here but not stored.
        std::printf("%s %d %s %u \"%s\" %ld %ld %ld %ld%s%s\n", name, i, b->GetRuntimeClass()->m_lpszClassName,
            b->m_nID, dzt::toUtf8(b->m_strText.view()).c_str(), static_cast<long>(r.left), static_cast<long>(r.top),
            static_cast<long>(r.right), static_cast<long>(r.bottom), (b->m_nStyle & TBBS_CHECKED) ? " checked" : "",
            b->IsVisible() ? "" : " hidden");
    }
}

// The frame's windows and its popups' in tree order.
void collectWindows(HWND window, std::vector<HWND>& out)
{
    // Depth first: a window comes before its children, and siblings follow in Z order from the
    // top. A popup menu is a top-level window and is not reached from the frame, so callers
    // collect it separately.
    out.push_back(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        collectWindows(child, out);
}

// A recorded line of a visual manager's base operation without the clip box the
// window's recording adds; empty for the drawing calls and other classes' notes.
std::string managerCall(const std::string& line)
{
    // The class name must stand at the start of the line, so a "::" after the first space does not
    // count. In "CMFCVisualManager::X 0, 0, 9, 9" the colons are at 17 and the first space at 20,
    // so the line goes on to the class test.
    const std::size_t colons = line.find("::");
    if (colons == std::string::npos || colons > line.find(' '))
        return {};
    // The name is looked up among the runtime classes. CMFCVisualManager itself and classes
    // derived from it pass; an unknown name or another class gives an empty result, which the
    // caller skips.
    const CRuntimeClass* cls = CRuntimeClass::FromName(line.substr(0, colons).c_str());
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CMFCVisualManager)))
        return {};
    // Searched from the end, so only the last " clip " and what follows it are cut off. A line
    // without it is returned whole.
    const std::size_t clip = line.rfind(" clip ");
    return clip == std::string::npos ? line : line.substr(0, clip);
}

// RDW_UPDATENOW makes the painting happen before RedrawWindow returns, so the recorded calls can
// be read straight afterwards. RDW_FRAME and RDW_ERASE bring in the non-client area and the
// background, RDW_ALLCHILDREN the bars.
const UINT kFullRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;

void printRecordedPaint(HWND frame, HWND popup)
{
    std::vector<HWND> windows;
    collectWindows(frame, windows);
    if (popup)
        collectWindows(popup, windows);
    // Recording is switched on for all windows before the first redraw, since painting the frame
    // also paints its children.
    for (HWND w : windows)
        dzt::gdi::setWindowRecording(w, true);
    RedrawWindow(frame, nullptr, nullptr, kFullRedraw);
    if (popup)
        RedrawWindow(popup, nullptr, nullptr, kFullRedraw);
    // Lines come out grouped by window in tree order, not in the order the painting happened.
    for (HWND w : windows) {
        for (const std::string& line : dzt::gdi::windowRecordedCalls(w))
            if (const std::string call = managerCall(line); !call.empty())
                std::printf("%s\n", call.c_str());
        dzt::gdi::setWindowRecording(w, false);
    }
}

dzt::ErrorOr<void> writeFramePng(HWND frame, HWND popup, const std::string& path)
{
    // Writes the picture of the frame alone and returns early on an error. With a popup open, the
    // same path is written a second time below, with the menu in the picture.
    DZT_TRY(dzt::gdi::writeWindowPng(frame, path));
    if (!popup)
        return {};
    // The open menu is a window of its own: painted, then copied over the frame's picture.
    RedrawWindow(popup, nullptr, nullptr, kFullRedraw);
    RECT outer, menu;
    GetWindowRect(frame, &outer);
    GetWindowRect(popup, &menu);
    // The window DC starts at the outer corner, borders and caption included, which matches the
    // rectangle from GetWindowRect. A client DC would shift the menu.
    HDC to = GetWindowDC(frame);
    HDC from = GetWindowDC(popup);
    // Both rectangles are in screen coordinates, so their difference is the menu's place in the
    // frame. A frame at 100, 20 and a menu at 110, 60 put the copy at 10, 40.
    BitBlt(to, menu.left - outer.left, menu.top - outer.top, menu.right - menu.left, menu.bottom - menu.top, from, 0,
        0, SRCCOPY);
    // Kept in a variable so that both DCs are released before the result is returned, whether or
    // not the writing worked.
    auto written = dzt::gdi::writePng(to, path);
    ReleaseDC(popup, from);
    ReleaseDC(frame, to);
    return written;
}

std::string rectText(const RECT& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " "
        + std::to_string(r.bottom);
}

// Gives the window's outer rectangle in the client coordinates of parent. The 2 makes
// MapWindowPoints treat the rectangle as two corner points. A window at screen 110, 60 under a
// client area starting at 100, 50 begins at 10, 10.
CRect rectIn(const CWnd& wnd, HWND parent)
{
    CRect r;
    wnd.GetWindowRect(&r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

// The bar, its buttons, the hit codes asked for and, with a profile, the values its state wrote.
void printCaptionBar(CdorCaptionBar& bar, CWnd& frame, const FrameOptions& o)
{
    std::printf("bar %s\n", rectText(rectIn(bar, frame.m_hWnd)).c_str());
    const std::pair<const char*, CdorCaptionBarButton*> buttons[] = { { "minimize", &bar.GetMinimizeButton() },
        { "maximize", &bar.GetMaximizeButton() }, { "close", &bar.GetCloseButton() } };
    for (auto [name, button] : buttons)
        std::printf("button %s %u %s \"%s\"\n", name, button->GetCommand(), rectText(rectIn(*button, bar.m_hWnd)).c_str(),
            button->GetTooltip().toUtf8().c_str());
    for (const POINT& p : o.hits) {
        // HitTest is given screen coordinates while --hit counts from the bar's client corner, so
        // a copy is converted and the original numbers are printed.
        POINT screen = p;
        ::ClientToScreen(bar.m_hWnd, &screen);
        std::printf("hit %ld %ld %ld\n", static_cast<long>(p.x), static_cast<long>(p.y),
            static_cast<long>(bar.HitTest(screen)));
    }
    if (!o.saveStateGiven)
        return;
    const CString profile(dzt::fromUtf8(o.saveState));
    // Built from the same profile that SaveState is given and from the bar's own id, because the
    // values below are read back from this section.
    const CString section = CPane::paneSectionName(profile, bar.GetDlgCtrlID(), static_cast<UINT>(-1));
    bar.SaveState(profile);
    std::printf("section %s\n", section.toUtf8().c_str());
    HKEY key = nullptr;
    // If the key cannot be opened, the output ends with the section line, and this is not treated
    // as an error of the command.
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, section, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    // The registry numbers a key's values from 0. The first result other than success ends the
    // loop, which is how the end of the list is noticed.
    for (DWORD i = 0;; ++i) {
        char16_t name[256];
        // RegEnumValue overwrites both sizes with the lengths it found, so they must start afresh
        // for each value. nameSize counts characters, size counts bytes.
        DWORD nameSize = 256, type = 0, size = 64;
        BYTE data[64] = {};
        if (::RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        std::string value;
        // Shown as a signed number, so a stored 0xFFFFFFFF prints as -1. A value that fits neither
        // of the two forms prints with nothing after the equals sign.
        if (type == REG_DWORD && size == 4) {
            std::int32_t v = 0;
            std::memcpy(&v, data, 4);
            value = std::to_string(v);
        } else if (type == REG_BINARY && size == 16) {
            // Sixteen bytes are shown as four signed 32-bit numbers, the layout of a RECT. The
            // copy avoids reading a byte array through an integer pointer.
            std::int32_t e[4];
            std::memcpy(e, data, 16);
            value = std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]) + " "
                + std::to_string(e[3]);
        }
        std::printf("%s = %s\n", CString(name).toUtf8().c_str(), value.c_str());
    }
    ::RegCloseKey(key);
}

// The image button's rectangle, state and the recorded calls of its paint.
void printImageButton(CCoolButton& button, CWnd& view, const std::string& state)
{
    std::printf("coolbutton %s %s\n", rectText(rectIn(button, view.m_hWnd)).c_str(), state.c_str());
    CRect client;
    button.GetClientRect(&client);
    CDC dc;
    CBitmap bitmap;
    // A new memory DC holds only a one-pixel bitmap, so one of the button's client size is made
    // for it. Nothing of this paint reaches the screen.
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
    CBitmap* before = dc.SelectObject(&bitmap);
    // Switched on only after the bitmap is selected, so that the list starts with the button's own
    // calls.
    dzt::gdi::setRecording(dc.GetSafeHdc(), true);
    button.paint(dc);
    for (const std::string& line : dzt::gdi::recordedCalls(dc.GetSafeHdc()))
        std::printf("%s\n", line.c_str());
    // The bitmap was declared after the DC and is therefore destroyed first. It must be selected
    // out by then, since a bitmap cannot be deleted while a DC holds it.
    dc.SelectObject(before);
}

// Returns the status it is given, so that callers can print and leave in one statement. In
// runFrame 2 stands for wrong arguments or a script error, 1 for something that could not be made,
// loaded or written.
int fail(const std::string& message, int status)
{
    std::fprintf(stderr, "dzthost: %s\n", message.c_str());
    return status;
}

// Puts the window back as the application's and the thread's main window.
class MainWindowScope {
public:
    // The frame's window must already exist, because its handle is passed on here. The frame must
    // also outlive this object, which runFrame ensures by declaring it first.
    MainWindowScope(HostApp& app, CWnd& frame) : m_app(app)
    {
        m_previous = app.m_pMainWnd;
        app.m_pMainWnd = &frame;
        dzt::win::setThreadMainWindow(frame.m_hWnd);
    }
    ~MainWindowScope()
    {
        // The application's pointer goes back first, because the next line asks the application
        // for its main window.
        m_app.m_pMainWnd = m_previous;
        dzt::win::setThreadMainWindow(m_app.mainWindow());
    }
    // A copy would restore the previous window a second time, possibly while the original scope is
    // still in use.
    MainWindowScope(const MainWindowScope&) = delete;
    MainWindowScope& operator=(const MainWindowScope&) = delete;

private:
    HostApp& m_app;
    CWnd* m_previous = nullptr;
};

} // namespace

// Runs in a fixed order: arguments and script are checked before the host starts, display and
// style are set before the frame exists, then the bars are made and docked, laid out and given
// their input. The script runs last, and only then is the state printed and the picture written.
// Locals are destroyed in reverse order, so the bars go before the frame on each return.
int runFrame(const std::vector<std::string>& args)
{
    FrameOptions o;
    if (std::string error; !parseFrameOptions(args, o, error))
        return fail(error, 2);
    std::string script;
    if (!readScriptArgument(o.script, "frame", script))
        return 2;
    // Parsed before the host is started, so a mistake in the script is reported without any window
    // being made.
    auto actions = dzt::drive::readActionScript(script, o.script);
    if (actions.isError())
        return fail(dzt::toUtf8(actions.error().toString().view()), 2);
    HostApp* app = startedHost();
    if (!app)
        return 1;
    StillClock clock;
    applyDisplayOptions(o.display);
    // Both values are touched only on request; otherwise the global settings stay as they are.
    if (o.ribbonScale > 0) {
        afxGlobalData.m_bIsRibbonImageScale = TRUE;
        afxGlobalData.m_dblRibbonImageScale = o.ribbonScale;
    }
    // Null when the current visual manager is of another class. Then --style is an error, while
    // the background step after the layout is simply left out.
    CdorVisualManager* manager = DYNAMIC_DOWNCAST(CdorVisualManager, CMFCVisualManager::GetInstance());
    if (!o.style.empty()) {
        if (!manager)
            return fail("frame: --style: the visual manager is not the library's", 1);
        manager->SetStyleFile(dzt::fromUtf8(o.style).c_str());
    }
    dzt::afx::updateSystemColors();

    CHostFrame frame;
    // The caption bar stands in for the system caption.
    const DWORD frameStyle = o.captionBar
        ? WS_POPUP | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE
        : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    if (!frame.Create(nullptr, o.captionBar ? o.title : CString(u"dzthost"), frameStyle, CRect(0, 0, o.width, o.height)))
        return fail("frame: the frame window was not made", 1);
    MainWindowScope mainWindow(*app, frame);
    CHostView view;
    // Created with an empty rectangle: AFX_IDW_PANE_FIRST marks it as the pane to which the
    // frame's layout gives the space the bars leave.
    view.Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE, CRect(), &frame, AFX_IDW_PANE_FIRST);

    CdorCaptionBar captionBar;
    if (o.captionBar) {
        if (!captionBar.Create(&frame, kCaptionBarId))
            return fail("frame: the caption bar was not made", 1);
        frame.DockPane(&captionBar);
        captionBar.setActive(!o.inactive);
        // Only when asked: setMaximized also gives the middle button its untranslated tooltip.
        if (o.maximized)
            captionBar.setMaximized(TRUE);
        // -1 leaves the bar its own height, while a requested 0 is passed on.
        if (o.captionHeight >= 0)
            captionBar.setCaptionHeight(static_cast<int>(o.captionHeight));
    }

    CMFCMenuBar menuBar;
    menuBar.Create(&frame);
    menuBar.CreateFromMenu(makeMenu(o.menus));
    frame.DockPane(&menuBar);

    // The class is chosen at run time, and all later steps use the base reference. The pointer
    // keeps the toolbar alive until runFrame returns.
    std::unique_ptr<CMFCToolBar> toolBarObject
        = o.coolToolbar ? std::make_unique<CCoolToolBar>() : std::make_unique<CMFCToolBar>();
    CMFCToolBar& toolBar = *toolBarObject;
    toolBar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY);
    if (o.toolbar > 0 && o.coolToolbar) {
        // Valid only because the same flag chose the class above; the two tests must stay in step.
        auto& cool = static_cast<CCoolToolBar&>(toolBar);
        CImageList icons;
        std::string error;
        if (!loadToolbarIcons(icons, error))
            return fail(error, 1);
        // Icons repeat when there are more buttons than images: with 8 images, the ninth button,
        // index 8, shows image 0 again.
        for (long i = 0; i < o.toolbar; ++i)
            cool.addIconButton(&icons, static_cast<int>(i % icons.GetImageCount()),
                kFirstToolCommand + static_cast<UINT>(i), TRUE);
        // Runs after the buttons are added, since a negative result means that none of them has
        // the command.
        for (long command : o.hidden)
            if (cool.setButtonHidden(static_cast<UINT>(command), TRUE) < 0)
                return fail("frame: --hidden: no toolbar button has the command " + std::to_string(command), 2);
    } else if (o.toolbar > 0) {
        std::string error;
        if (!loadToolbarImages(error))
            return fail(error, 1);
        const int images = CMFCToolBar::GetImages().GetCount();
        for (long i = 0; i < o.toolbar; ++i) {
            const UINT id = kFirstToolCommand + static_cast<UINT>(i);
            const int image = static_cast<int>(i % images);
            // Image and tip wrap separately, the image by the strip's count and the tip by the
            // table's eight entries. They match only while the strip has as many images, in the
            // same order.
            toolBar.InsertButton(
                CMFCToolBarButton(id, image, kToolTips[static_cast<std::size_t>(i) % std::size(kToolTips)]));
            CMFCToolBar::SetDefaultImage(id, image);
        }
    }
    if (!o.hidden.empty() && !o.coolToolbar)
        return fail("frame: --hidden needs --cool-toolbar", 2);
    if (o.combo) {
        CMFCToolBarComboBoxButton combo(kComboCommand, -1);
        combo.AddItem(u"Heizung");
        combo.AddItem(u"Lüftung");
        // FALSE keeps the selection from sending a notification, so no command is printed while
        // the frame is still being built.
        combo.SelectItem(0, FALSE);
        toolBar.InsertButton(combo);
    }
    frame.DockPane(&toolBar);

    // Three modules accept 0 to 2. The list is tested first, so the default 0 is no error when
    // there are no modules.
    if (!o.modules.empty() && o.checked >= static_cast<long>(o.modules.size()))
        return fail("frame: --checked " + std::to_string(o.checked) + ": there are "
                + std::to_string(o.modules.size()) + " modules",
            2);
    if (!o.subtabs.empty() && o.checkedSub >= static_cast<long>(o.subtabs.size()))
        return fail("frame: --checked-sub " + std::to_string(o.checkedSub) + ": there are "
                + std::to_string(o.subtabs.size()) + " sub-tabs",
            2);
    // Both objects exist on every run, but their windows only if their list has entries. The
    // printing at the end repeats the same tests.
    CMFCToolBar moduleBar, subTabBar;
    if (!o.modules.empty()) {
        moduleBar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kModuleBarId);
        fillTabBar<CModuleTabButton>(moduleBar, o.modules, kFirstModuleCommand, o.checked);
        frame.DockPane(&moduleBar);
    }
    if (!o.subtabs.empty()) {
        subTabBar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kSubTabBarId);
        fillTabBar<CModuleSubTabButton>(subTabBar, o.subtabs, kFirstSubTabCommand, o.checkedSub);
        frame.DockPane(&subTabBar);
    }

    CMFCStatusBar statusBar;
    statusBar.Create(&frame);
    const UINT indicators[] = { ID_SEPARATOR };
    // Creates the single pane that SetPaneText addresses as 0 on the next line, so the order
    // matters.
    statusBar.SetIndicators(indicators, 1);
    statusBar.SetPaneText(0, o.status);
    frame.DockPane(&statusBar);

    CTabsPane tabsPane;
    if (!o.tabs.empty()) {
        tabsPane.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, kTabsPaneId);
        tabsPane.SetWindowText(u"Register");
        // Starts with an empty rectangle; CTabsPane::OnSize places the control when the layout
        // sizes the pane.
        tabsPane.m_tabs.Create(
            CMFCBaseTabCtrl::STYLE_FLAT, CRect(), &tabsPane, 1, CMFCBaseTabCtrl::LOCATION_TOP);
        for (const CString& tab : o.tabs)
            tabsPane.m_tabs.AddTab(nullptr, tab);
        tabsPane.m_tabs.SetActiveTab(0);
        frame.DockPane(&tabsPane);
    }
    CMFCTasksPane tasksPane;
    if (!o.tasks.empty()) {
        tasksPane.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, kTasksPaneId);
        tasksPane.SetWindowText(u"Aufgaben");
        for (std::size_t i = 0; i < o.tasks.size(); ++i)
            tasksPane.AddTask(o.tasks[i], kFirstTaskCommand + static_cast<UINT>(i));
        frame.DockPane(&tasksPane);
    }
    // Comes after the last DockPane, so one pass places the bars and the view together. The
    // background, the mouse input and the printed rectangles below rely on this layout.
    frame.RecalcLayout();
    if (manager != nullptr && (!o.style.empty() || !o.overlay.empty())) {
        // The background the bars copy from, at the frame's client size.
        CRect client;
        frame.GetClientRect(&client);
        CClientDC dc(&frame);
        manager->PrepareFrameBackground(&dc, client.Width(), client.Height());
        // The image is drawn into the background that was just prepared, so it has to follow that
        // call.
        if (!o.overlay.empty())
            manager->LoadBackgroundImage(dzt::fromUtf8(o.overlay).c_str());
    }
    SetActiveWindow(frame.m_hWnd);
    // Normally the message loop does this when idle. No such loop runs here, so the state of the
    // buttons is refreshed by hand, and again after the script.
    frame.OnIdleUpdateCmdUI();
    dzt::win::pumpUntilIdle();

    if (o.openMenu > 0) {
        // Menu numbers count from 1 on the command line and from 0 in the bar, so with three menus
        // 3 is the last accepted and opens index 2.
        if (o.openMenu > menuBar.GetCount())
            return fail("frame: --open-menu " + std::to_string(o.openMenu) + ": the menu bar has "
                    + std::to_string(menuBar.GetCount()) + " menus",
                2);
        menuBar.ShowPopupMenu(static_cast<int>(o.openMenu - 1));
    }
    // Hover is handled before press, so with both given the toolbar sees the move first. A command
    // of -1 means the option was not used.
    for (auto [command, message, name] : { std::tuple { o.hover, WM_MOUSEMOVE, "--hover" },
             std::tuple { o.press, WM_LBUTTONDOWN, "--press" } }) {
        if (command < 0)
            continue;
        const int index = toolBar.CommandToIndex(static_cast<UINT>(command));
        if (index < 0)
            return fail(std::string("frame: ") + name + ": no toolbar button has the command "
                    + std::to_string(command),
                2);
        toolBar.AdjustLocations();
        // Button rectangles are in the bar's client coordinates, as mouse messages expect. A
        // button at 10, 4, 33, 26 is hit at 21, 15.
        const CPoint centre = toolBar.GetButton(index)->Rect().CenterPoint();
        // Sent straight to the toolbar, so the real pointer's position does not matter. No
        // button-up follows, which is what keeps a pressed button down for the picture.
        toolBar.SendMessage(message, 0, MAKELPARAM(centre.x, centre.y));
    }
    dzt::win::pumpUntilIdle();

    // The image button: a push button of the view taken over, 24 x 24.
    CCoolButton imageButton;
    std::unique_ptr<Gdiplus::Image> picture;
    if (!o.imageButton.empty()) {
        HWND control = ::CreateWindowEx(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8, 8, 24, 24,
            view.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kImageButtonId)), nullptr, nullptr);
        // Ties the existing button window to the object, so that its messages go through
        // CCoolButton.
        if (!control || !imageButton.SubclassWindow(control))
            return fail("frame: the image button was not made", 1);
        long id = 0;
        // Text that reads as a number is always taken as a bitmap id, so a picture file whose name
        // is only digits needs a path in front.
        if (parseLong(o.imageButton, id)) {
            if (id < 1 || id > 0xFFFF)
                return fail("frame: --image-button takes a bitmap id from 1 to 65535, not '" + o.imageButton + "'", 2);
            imageButton.loadBitmap(static_cast<WORD>(id), RGB(255, 0, 255));
        } else {
            picture = std::make_unique<Gdiplus::Image>(CString(dzt::fromUtf8(o.imageButton)));
            // The constructor reports a bad file through the status, not by an exception, so the
            // picture has to be tested before it is used.
            if (picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0)
                return fail("frame: --image-button: cannot read the picture '" + o.imageButton + "'", 1);
            // The button gets a plain pointer while the unique_ptr keeps ownership, so the picture
            // must stay alive for as long as the button paints.
            imageButton.m_pPicture = picture.get();
        }
        // Pressed needs the move as well, so the button is hovered before it goes down. 12, 12 is
        // the middle of the 24 x 24 button.
        if (o.buttonState == "hover" || o.buttonState == "pressed")
            imageButton.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(12, 12));
        if (o.buttonState == "pressed")
            imageButton.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
        if (o.buttonState == "disabled")
            imageButton.enable(FALSE);
        dzt::win::pumpUntilIdle();
    }

    // An error is kept, not returned at once, so that the state reached by then is still printed
    // and the picture written.
    auto ran = dzt::drive::runActions(actions.value(), o.script);
    frame.OnIdleUpdateCmdUI();
    dzt::win::pumpUntilIdle();
    // Looked up only now, because the script may have opened or closed a menu since --open-menu
    // was handled.
    CMFCPopupMenu* popup = menuBar.GetActivePopup();
    HWND popupWindow = popup ? popup->m_hWnd : nullptr;
    if (o.captionBar)
        printCaptionBar(captionBar, frame, o);
    if (!o.imageButton.empty())
        printImageButton(imageButton, view, o.buttonState);
    if (o.coolToolbar || o.combo)
        printButtons("toolbar", toolBar);
    if (!o.modules.empty())
        printButtons("modules", moduleBar);
    if (!o.subtabs.empty())
        printButtons("subtabs", subTabBar);
    if (o.record)
        printRecordedPaint(frame.m_hWnd, popupWindow);
    int status = 0;
    if (!o.png.empty())
        if (auto written = writeFramePng(frame.m_hWnd, popupWindow, o.png); written.isError())
            status = fail(dzt::toUtf8(written.error().toString().view()), 1);
    // Checked last, so a script error decides the status even if the picture failed too: both
    // messages appear and the result is 2, not 1.
    if (ran.isError())
        status = fail(dzt::toUtf8(ran.error().toString().view()), 2);
    std::fflush(stdout);
    menuBar.ClosePopupMenu();
    // A press without a release, from --press or the script, can leave the mouse captured by a
    // window that is about to be destroyed.
    if (::GetCapture())
        ::ReleaseCapture();
    return status;
}

} // namespace dzthost
