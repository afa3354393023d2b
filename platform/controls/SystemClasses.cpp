/*
 * Registers a fixed table of control classes under a null instance, passing over names that the
 * window manager already finds. The table ties each class name to its window procedure, style bits
 * and cursor, and the dialog class is registered after it. The state registration at the end
 * refers to the same function, so a later run fills in whatever is missing.
 */
#include "platform/controls/SystemClasses.h"

#include "platform/controls/ButtonControl.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/Header.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ListView.h"
#include "platform/controls/PopupMenuWindow.h"
#include "platform/controls/ProgressControl.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/StaticControl.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolTipControl.h"
#include "platform/controls/TrackBarControl.h"
#include "platform/controls/TreeView.h"
#include "platform/win/Cursors.h"
#include "platform/win/WindowManager.h"

namespace dzt::controls {

namespace {

// The cursor is an IDC_ identifier, turned into a handle only when the class is registered.
struct SystemClass {
    const char16_t* name;
    WNDPROC proc;
    UINT style;
    LPCTSTR cursor;
};

constexpr UINT kGlobal = CS_GLOBALCLASS;

// The progress and track bars lack CS_DBLCLKS, so a quick second press reaches them as another
// WM_LBUTTONDOWN. CS_SAVEBITS is set for the windows that pop up briefly over others: the combo
// list, tooltips and menus.
const SystemClass kClasses[] = {
    { u"Static", &staticProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"Button", &buttonProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"Edit", &editProc, kGlobal | CS_DBLCLKS, IDC_IBEAM },
    { u"ListBox", &listBoxProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"ComboBox", &comboBoxProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"ComboLBox", &comboListProc, kGlobal | CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW },
    { u"ScrollBar", &scrollBarProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"msctls_progress32", &progressProc, kGlobal, IDC_ARROW },
    { u"SysTabControl32", &tabControlProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"msctls_trackbar32", &trackBarProc, kGlobal, IDC_ARROW },
    { u"tooltips_class32", &toolTipProc, kGlobal | CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW },
    { u"SysTreeView32", &treeViewProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"SysListView32", &listViewProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"SysHeader32", &headerProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"SysDateTimePick32", &dateTimePickerProc, kGlobal | CS_DBLCLKS, IDC_ARROW },
    { u"#32768", &popupMenuProc, kGlobal | CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW },
};

} // namespace

void registerSystemClasses()
{
    auto& manager = dzt::win::WindowManager::instance();
    for (const SystemClass& c : kClasses) {
        // A class found under this name is left as it stands, so repeated calls do not register it
        // twice.
        if (manager.findClass(nullptr, c.name, true))
            continue;
        WNDCLASSEX wc;
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.hInstance = nullptr;
        wc.hCursor = LoadCursor(nullptr, c.cursor);
        wc.lpszClassName = c.name;
        manager.registerClass(wc);
    }
    // This call is outside the loop and its check, so it runs on every call.
    registerDialogClass();
}

} // namespace dzt::controls

// constinit makes the compiler reject an initializer that would need to run at startup.
constinit const dzt::StateRegistration kSystemControlClassesState { "system control classes", nullptr, nullptr,
    &dzt::controls::registerSystemClasses };
