#include "entry/StartupList.h"

#include "base/host/BaseHostState.h"
#include "base/locale/BaseLocaleState.h"
#include "base/region/BaseRegionState.h"
#include "base/text/BaseTextState.h"
#include "base/units/BaseUnitsState.h"
#include "base/treedoc/BaseTreedocState.h"
#include "cad/CadState.h"
#include "elements/ElementsState.h"
#include "entry/EntryState.h"
#include "model/convert/ModelConvertState.h"
#include "model/element/ModelElementState.h"
#include "model/convert/OldMaterialNumbers.h"
#include "model/formula/ModelFormulaState.h"
#include "model/project/ModelProjectState.h"
#include "model/pronode/ModelPronodeState.h"
#include "platform/afx/PlatformAfxState.h"
#include "platform/controls/PlatformControlsState.h"
#include "platform/core/PlatformCoreState.h"
#include "platform/module/PlatformModuleState.h"
#include "platform/registry/PlatformRegistryState.h"
#include "platform/sys/PlatformSysState.h"
#include "platform/testing/PlatformTestingState.h"
#include "platform/win/PlatformWinState.h"
#include "platform/gdi/PlatformGdiState.h"
#include "ui/UiState.h"
#include "ui/units/UiUnitsState.h"

#include <algorithm>
#include <string>

namespace dzt::entry {

namespace {

// Order of construction.
// - The platform's stores come first: no library global exists without them.
// - Then the run-time's construction order. The rows between the context menus'
//   lists and the shared record belong to the language guard and texts, the
//   language filter, the catalogue lists, the unit settings, the record
//   splitter, the unit-control list, the language tables, the exit releases,
//   the wordbook, the dynamic fonts, the codec and tree-document maps, the
//   spreadsheet variants and the project pointer of the export, in that order;
//   after the shared record come the print topics, the CAD variables and the
//   data model's globals. The module tab buttons' runtime classes follow them
//   through their records' own registration objects when the library loads,
//   so they take no row here.
// - The data model's globals, of which layers not built yet take their place
//   when they come: [the library's own module]; old material numbers; default
//   sill height; [element-id registry, template-user registry, released ids];
//   [extension types and classes]; [variable values and names]; [element users];
//   [the project, with its partner list]; [string table]; room list; node
//   handlers; [element callbacks]; [unique display names, default name
//   patterns, shift-number types, last name pattern]; [registrations by parent
//   type, first registration by type, hidden child classes]; trade-root list;
//   undo buffer; the CAD room import's lists; [output-pane settings]; [formula
//   text]; toolbar images; view text lists; chooser class lists; print topics;
//   exchange dialog values; room dimensioning values; style file. The bracketed
//   ones are rows here.
// - Stores no one orders follow the rows of their layer; ours (the services
//   record) comes last and so is reset first, before anything a test's double
//   could be asked.
constexpr std::string_view kOrder[] = {
    // platform
    "exception reporter",
    "region handles",
    "clock",
    "debug output",
    "atomic write faults",
    "system info",
    "registry",
    "module table",
    "resource chain",
    "registered messages",
    "atom table",
    "global memory",
    "clipboard",
    "message box script",
    "system settings",
    // Before the window manager, so its reset (the list runs backwards) comes after the one that forgets every class.
    "system control classes",
    "window manager",
    "timers",
    "message queue",
    "delivery observers",
    "cursors",
    "shell calls",
    "hooks",
    "menus",
    "popup tracker",
    "input state",
    "gdi objects",
    "text metrics mode",
    "window surfaces",
    "default painting",
    "image objects",
    "control states",
    "window scroll bars",
    "tooltip tools",
    "modal runs",
    "extension modules",
    "default visual manager",
    "window handle map",
    "dc handle map",
    "gdi object handle map",
    "image list handle map",
    "menu handle map",
    "afx global data",
    "menu images",
    "memory dc",
    "toolbar images",
    "message log",
    "modal scripts",
    "menu scripts",
    "visual style",
    "standard control skinning",
    // the run-time's order
    "context-menu hook lists",
    "language resource guard",
    "language filter",
    "unit settings",
    "unit-control list",
    "language tables",
    "product texts",
    "region maps",
    "tree-document names",
    "CHostState",
    "library module",
    "old material numbers",
    "default sill height",
    "element-id registry",
    "extension registry",
    "project variables",
    "element users",
    "project",
    "partner list",
    "string table",
    "node handlers",
    "element callbacks",
    "element naming",
    "element type registry",
    "trade-root list",
    "undo buffer",
    "output-pane settings",
    "formula text",
    // base
    "record buffers",
    "stopwatches",
    "registry names",
    "translation",
    "wordbook",
    "sibling libraries",
    "unit system",
    "unit text rings",
    "crash guard",
    "project modified",
    "output pane",
    // model
    "value codec",
    "old-project conversion",
    // elements
    "project-data images",
    "section layout",
    // ui
    "message box font and time",
    "combo drop-down placement",
    // cad
    "cad handle maps",
    "second conductivity",
    "riser defaults",
    "riser cursor",
    "fixture template users",
    // entry
    "services record",
};

StateRegistrations collect()
{
    StateRegistrations all;
    registerPlatformCoreState(all);
    registerPlatformSysState(all);
    registerPlatformRegistryState(all);
    registerPlatformModuleState(all);
    registerPlatformWinState(all);
    registerPlatformGdiState(all);
    registerPlatformControlsState(all);
    registerPlatformAfxState(all);
    registerPlatformTestingState(all);
    registerBaseTextState(all);
    registerBaseLocaleState(all);
    registerBaseUnitsState(all);
    registerBaseTreedocState(all);
    registerBaseRegionState(all);
    registerBaseHostState(all);
    registerModelPronodeState(all);
    registerModelElementState(all);
    registerModelConvertState(all);
    registerModelFormulaState(all);
    registerModelProjectState(all);
    registerElementsState(all);
    registerCadState(all);
    registerUiState(all);
    registerUiUnitsState(all);
    registerEntryState(all);
    return all;
}

struct Startup {
    StateRegistrations all = collect();
    std::vector<const StateRegistration*> ordered;

    Startup()
    {
        for (std::string_view name : kOrder) {
            if (const StateRegistration* row = all.find(name))
                ordered.push_back(row);
        }
        // A store the list forgot still lives and dies with the library, last.
        for (const StateRegistration* row : all.all()) {
            if (std::find(ordered.begin(), ordered.end(), row) == ordered.end())
                ordered.push_back(row);
        }
    }
};

const Startup& startup()
{
    static const Startup* s = new Startup;
    return *s;
}

std::function<void(const char*, bool)>& observer()
{
    static std::function<void(const char*, bool)> o;
    return o;
}

} // namespace

std::span<const StateRegistration* const> startupEntries()
{
    return startup().ordered;
}

std::vector<std::string_view> unorderedRegistrations()
{
    std::vector<std::string_view> names;
    for (const StateRegistration* row : startup().all.all()) {
        if (std::find(std::begin(kOrder), std::end(kOrder), std::string_view(row->name)) == std::end(kOrder))
            names.push_back(row->name);
    }
    return names;
}

std::vector<std::string_view> unregisteredNames()
{
    std::vector<std::string_view> names;
    for (std::string_view name : kOrder) {
        if (!startup().all.find(name))
            names.push_back(name);
    }
    return names;
}

void runStartup()
{
    for (const StateRegistration* row : startupEntries()) {
        if (!row->create)
            continue;
        if (observer())
            observer()(row->name, true);
        row->create();
    }
}

void runTeardown()
{
    const auto rows = startupEntries();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!(*it)->destroy)
            continue;
        if (observer())
            observer()((*it)->name, false);
        (*it)->destroy();
    }
}

void resetProcessState()
{
    const auto rows = startupEntries();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if ((*it)->reset)
            (*it)->reset();
    }
}

void setStartupObserver(std::function<void(const char* name, bool created)> o)
{
    observer() = std::move(o);
}

} // namespace dzt::entry
