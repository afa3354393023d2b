#include "entry/StartupList.h"

#include "entry/LibraryServices.h"

#include "base/host/CHostState.h"
#include "base/locale/CLangResourceGuard.h"
#include "model/project/DataModelGlobals.h"
#include "ui/ContextMenuHooks.h"

namespace dzt::entry {

namespace {

// Order of construction. The rows between the context menus' lists and the
// shared record belong to the language guard and texts, the language filter,
// the catalogue lists, the unit settings, the record splitter, the unit-control
// list, the language tables, the exit releases, the wordbook, the dynamic
// fonts, the codec and tree-document maps, the spreadsheet variants and the
// project pointer of the export, in that order; after the shared record come
// the print topics, the CAD variables, the data model's globals and the
// module-button class registration.
constexpr StartupEntry kStartupEntries[] = {
    { "context-menu hook lists", &dzt::ui::createContextMenuHooks, &dzt::ui::destroyContextMenuHooks },
    { "language resource guard", &dzt::lang::createGlobalLangResourceGuard,
        &dzt::lang::destroyGlobalLangResourceGuard },
    { "CHostState", &dzt::host::constructHostState, &dzt::host::destroyHostState },
    { "data model globals", &dzt::model::createDataModelGlobals, &dzt::model::destroyDataModelGlobals },
    // Ours, after the globals the others order; removed first at unload.
    { "services record", &installLibraryServices, &removeLibraryServices },
};

std::function<void(const char*, bool)>& observer()
{
    static std::function<void(const char*, bool)> o;
    return o;
}

} // namespace

std::span<const StartupEntry> startupEntries()
{
    return kStartupEntries;
}

void runStartup()
{
    for (const auto& e : kStartupEntries) {
        if (observer())
            observer()(e.name, true);
        e.create();
    }
}

void runTeardown()
{
    for (auto it = std::rbegin(kStartupEntries); it != std::rend(kStartupEntries); ++it) {
        if (observer())
            observer()(it->name, false);
        it->destroy();
    }
}

void setStartupObserver(std::function<void(const char* name, bool created)> o)
{
    observer() = std::move(o);
}

} // namespace dzt::entry
