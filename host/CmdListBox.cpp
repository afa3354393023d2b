// dzthost listbox: fills a multi-line list box, or with --combo a multi-line
// combo box lying at the bottom of the main window, with the items ("\n" in
// an item ends a line); prints each item's height and background and, for an
// opened drop-down, where its list went.

#include "host/HostArgs.h"
#include "ui/CDblComboBox.h"
#include "ui/CDblListBox.h"

#include "platform/afx/CDC.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/testing/MenuScripts.h"

#include <climits>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace dzthost {

namespace {

constexpr const char* kUsage = "usage: dzthost listbox ITEM... [--combo [--open]] [--lines N] [--picture I=FILE]... "
                               "[--disabled] [--select I] [--png OUT]\n";
// Limits the number of items and also the indices that --select and --picture accept, which run
// from 0 to 9999.
constexpr int kMaxItems = 10000;

struct Options {
    std::vector<std::string> items;
    std::vector<std::pair<int, std::string>> pictures;
    bool combo = false;
    bool open = false;
    bool disabled = false;
    // LONG_MIN stands for "not given", since -1 is itself a value that --lines accepts. The box
    // then keeps its own line count.
    long lines = LONG_MIN;
    // -1 means that no item is to be selected; readOptions refuses negative values from the
    // command line.
    long select = -1;
    std::string png;
};

// "\n" (backslash, n) ends a line.
std::u16string itemText(const std::string& argument)
{
    std::string text;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        // Just the pair is replaced; a backslash before another character or at the end stays.
        // There is no escape for the backslash itself: two backslashes and an n give one backslash
        // and a line end.
        if (argument[i] == '\\' && i + 1 < argument.size() && argument[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += argument[i];
        }
    }
    return dzt::fromUtf8(text);
}

// Prints the reason itself when it answers false, so the caller only has to return 2.
bool readOptions(const std::vector<std::string>& args, Options& o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Without a following word the value options below do not match and fall through to the
        // branch for unexpected arguments.
        const bool hasValue = i + 1 < args.size();
        if (a == "--combo") {
            o.combo = true;
        } else if (a == "--open") {
            o.open = true;
        } else if (a == "--disabled") {
            o.disabled = true;
        } else if (a == "--png" && hasValue) {
            o.png = args[++i];
        } else if (a == "--lines" && hasValue) {
            const std::string& v = args[++i];
            if (!parseLong(v, o.lines) || o.lines < -1 || o.lines > 100) {
                std::fprintf(stderr, "dzthost listbox: --lines: '%s' is not a line count from -1 to 100\n", v.c_str());
                return false;
            }
        } else if (a == "--select" && hasValue) {
            const std::string& v = args[++i];
            // Items may still follow on the command line, so the index is held to the general
            // limit here and not to the number of items.
            if (!parseLong(v, o.select) || o.select < 0 || o.select >= kMaxItems) {
                std::fprintf(stderr, "dzthost listbox: --select: '%s' is not an item index\n", v.c_str());
                return false;
            }
        } else if (a == "--picture" && hasValue) {
            const std::string& v = args[++i];
            const std::size_t eq = v.find('=');
            long index = -1;
            // Splits at the first '=', so "3=a=b.png" means index 3 and file "a=b.png". The last
            // condition refuses an empty file name.
            if (eq == std::string::npos || !parseLong(v.substr(0, eq), index) || index < 0 || index >= kMaxItems
                || eq + 1 == v.size()) {
                std::fprintf(stderr, "dzthost listbox: --picture: '%s' is not I=FILE\n", v.c_str());
                return false;
            }
            o.pictures.emplace_back(static_cast<int>(index), v.substr(eq + 1));
        } else if (!a.empty() && a[0] == '-') {
            // A word with a leading dash is taken as an option, so no item can begin with one. An
            // empty word does count as an item.
            std::fprintf(stderr, "dzthost listbox: unexpected argument '%s'\n", a.c_str());
            return false;
        } else {
            o.items.push_back(a);
        }
    }
    if (o.items.empty() || o.items.size() > kMaxItems) {
        std::fputs(kUsage, stderr);
        return false;
    }
    // Checked after the loop, so that --open may stand before --combo.
    if (o.open && !o.combo) {
        std::fprintf(stderr, "dzthost listbox: --open needs --combo\n");
        return false;
    }
    if (o.combo && !o.pictures.empty()) {
        std::fprintf(stderr, "dzthost listbox: the combo box takes no pictures\n");
        return false;
    }
    return true;
}

// The background an item is drawn on: the control draws it into a picture of its own.
template<class Box> COLORREF itemBackground(Box& box, int index, int width, int height, bool selected)
{
    CDC dc;
    CBitmap bitmap;
    // The pixel read below lies in row 1, between a top and a bottom frame line, which takes a
    // height of at least 3. A lower item, or a failure to make the context or the bitmap, gives
    // CLR_INVALID.
    if (height < 3 || !dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr))
        return CLR_INVALID;
    // The bitmap that was selected before is kept, because ours has to be out of the context again
    // before it is deleted at the end of the function.
    CBitmap* before = dc.SelectObject(&bitmap);
    DRAWITEMSTRUCT d {};
    d.CtlType = std::is_same_v<Box, CDblComboBox> ? ODT_COMBOBOX : ODT_LISTBOX;
    d.itemID = static_cast<UINT>(index);
    d.itemAction = ODA_DRAWENTIRE;
    // Selection and enabled state are passed as the control would report them, so the colour is
    // the one for the item's present state.
    d.itemState = (selected ? ODS_SELECTED : 0) | (box.IsWindowEnabled() ? 0 : ODS_DISABLED);
    d.hwndItem = box.m_hWnd;
    d.hDC = dc.GetSafeHdc();
    // The item fills the whole bitmap from its origin. With a width of 300 the pixel sampled is
    // (297, 1).
    d.rcItem = RECT { 0, 0, width, height };
    box.DrawItem(&d);
    // Inside the frame and above the text.
    const COLORREF color = dc.GetPixel(width - 3, 1);
    dc.SelectObject(before);
    return color;
}

// Splits the colour into red, green and blue. CLR_INVALID has all bits set and so prints as 255,
// 255, 255, the same as white.
void printItem(int index, int height, COLORREF back)
{
    std::printf("item %d height %d back %d, %d, %d\n", index, height, GetRValue(back), GetGValue(back),
        GetBValue(back));
}

} // namespace

// Returns 2 for bad arguments, 1 when a window cannot be made or the picture not written, and 0
// otherwise. The combo box and the list box have a branch each, with its own cleanup and return.
int runListBox(const std::vector<std::string>& args)
{
    Options o;
    if (!readOptions(args, o))
        return 2;
    HostApp* app = startedHost();
    if (!app)
        return 1;
    HWND main = app->mainWindow();
    // A fixed place and size make the positions printed below comparable between runs. The client
    // area is read only afterwards, as it depends on this size.
    SetWindowPos(main, nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_SHOWWINDOW);
    CRect client;
    ::GetClientRect(main, &client);
    // The boxes' owner is a window object, which reflects their owner-draw messages to them.
    CWnd owner;
    if (!owner.CreateEx(0, AFX_WND, u"", WS_CHILD | WS_VISIBLE, 0, 0, client.Width(), client.Height(), main,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(99)))) {
        std::fprintf(stderr, "dzthost listbox: the owner window cannot be made\n");
        return 1;
    }
    const HWND parent = owner.m_hWnd;
    constexpr int kWidth = 300;
    std::printf("%s\n", o.combo ? "combo" : "list");
    // A picture that cannot be written sets this to 1 instead of returning at once, so the box is
    // still destroyed in order.
    int status = 0;
    if (o.combo) {
        CDblComboBox combo;
        // Set before the box is made and filled: an owner-draw box with variable heights asks for
        // the height of an item when the item is added.
        if (o.lines != LONG_MIN)
            combo.m_lineCount = static_cast<int>(o.lines);
        // At the bottom of the main window, so that the list may open upwards.
        const int top = client.bottom - 40;
        // For a drop-down box the height includes the list, so 300 is room for the list and not
        // the size of the closed box, of which the top lies 40 pixels above the bottom edge.
        if (!combo.CreateEx(0, u"ComboBox", u"",
                WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 10, top,
                kWidth, 300, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100)))) {
            std::fprintf(stderr, "dzthost listbox: the combo box cannot be made\n");
            return 1;
        }
        for (const std::string& item : o.items)
            combo.AddString(itemText(item).c_str());
        // Selected after the items are added, since the index has to exist by then.
        if (o.select >= 0)
            combo.SetCurSel(static_cast<int>(o.select));
        if (o.disabled)
            combo.EnableWindow(FALSE);
        // The state of the box is complete here, so the heights and colours already reflect the
        // selection and --disabled. The list is opened only after these lines are printed.
        for (int i = 0; i < combo.GetCount(); ++i) {
            const int h = combo.GetItemHeight(i);
            printItem(i, h, itemBackground(combo, i, kWidth, h, i == combo.GetCurSel()));
        }
        if (o.open) {
            combo.ShowDropDown(TRUE);
            CRect box, list;
            combo.GetWindowRect(&box);
            ::GetWindowRect(dzt::controls::comboList(combo.m_hWnd), &list);
            // The list counts as above when it ends at or over the top edge of the box: with the
            // box at 400, a list bottom of 400 is "above" and 401 is "below".
            std::printf("list %ld %ld %ld %ld %s\n", static_cast<long>(list.left), static_cast<long>(list.top),
                static_cast<long>(list.right), static_cast<long>(list.bottom),
                list.bottom <= box.top ? "above" : "below");
        }
        std::fflush(stdout);
        // The opened list is a popup window of its own, hence the variant that also draws popups.
        // The list box branch does without it.
        if (!o.png.empty())
            if (auto written = dzt::drive::writeWindowPngWithPopups(main, o.png); written.isError()) {
                std::fprintf(stderr, "dzthost listbox: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
                status = 1;
            }
        // The box goes while its owner window still exists; owner itself is closed when it leaves
        // scope.
        combo.DestroyWindow();
        return status;
    }

    CDblListBox list;
    if (o.lines != LONG_MIN)
        list.m_lineCount = static_cast<int>(o.lines);
    // The pictures are in place before the box is made, so they are there when the items are
    // measured and drawn.
    for (const auto& [index, path] : o.pictures) {
        auto* picture = new Gdiplus::Image(dzt::fromUtf8(path).c_str());
        // A picture that fails to load is reported with its status but still put into the array,
        // so the run goes on and shows how the box deals with it.
        if (picture->GetLastStatus() != Gdiplus::Ok)
            std::printf("picture %d %s\n", index, Gdiplus::statusName(picture->GetLastStatus()));
        // When an index is given twice the last file wins, and the earlier picture is freed here.
        // SetAtGrow fills skipped places with null, on which delete does nothing: index 3 as the
        // first picture leaves 0 to 2 empty.
        if (index < list.m_pictures.GetSize())
            delete list.m_pictures[index];
        list.m_pictures.SetAtGrow(index, picture);
    }
    // LBS_NOINTEGRALHEIGHT keeps the height asked for instead of shortening the box to whole
    // items. The 20 pixels taken off leave a margin of 10 above and below.
    if (!list.CreateEx(0, u"ListBox", u"",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY
                | LBS_NOINTEGRALHEIGHT,
            10, 10, kWidth, client.bottom - 20, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(100)))) {
        std::fprintf(stderr, "dzthost listbox: the list box cannot be made\n");
        return 1;
    }
    for (const std::string& item : o.items)
        list.AddString(itemText(item).c_str());
    if (o.select >= 0)
        list.SetCurSel(static_cast<int>(o.select));
    if (o.disabled)
        list.EnableWindow(FALSE);
    // Heights come from the box after it was filled, and the selected item is drawn as selected,
    // as in the combo box branch.
    for (int i = 0; i < list.GetCount(); ++i) {
        const int h = list.GetItemHeight(i);
        printItem(i, h, itemBackground(list, i, kWidth, h, i == list.GetCurSel()));
    }
    std::fflush(stdout);
    if (!o.png.empty())
        if (auto written = dzt::gdi::writeWindowPng(main, o.png); written.isError()) {
            std::fprintf(stderr, "dzthost listbox: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
            status = 1;
        }
    list.DestroyWindow();
    return status;
}

} // namespace dzthost
