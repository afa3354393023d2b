#include "model/project/DataModelGlobals.h"

#include "base/host/CAusgabePageSettings.h"
#include "model/element/ElementCallbacks.h"
#include "model/element/ElementNaming.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/element/PartnerList.h"
#include "model/project/ProjectStringTable.h"
#include "model/project/VariableRegistry.h"
#include "model/project/myExtensionModule.h"

namespace dzt::model {

namespace {

template<class T> void makeInstance()
{
    (void)T::instance();
}

void dropStringTable()
{
    ProjectStringTable::instance().clear();
}

// Construction order. Objects of layers not built yet take their place when they come:
//   [the library's own module]; old material numbers; default sill height;
//   [element-id registry, template-user registry, released ids]; [extension types and
//   classes]; [variable values and names]; [element users]; [the project, with its
//   partner list]; [string table]; room list; node handlers; [element callbacks];
//   [unique display names, default name patterns, shift-number types, last name
//   pattern]; [registrations by parent type, first registration by type, hidden child
//   classes]; trade-root list; undo buffer; the CAD room import's lists; [output-pane
//   settings]; formula text; toolbar images; view text lists; chooser class lists;
//   print topics; exchange dialog values; room dimensioning values; style file.
// The bracketed ones are the rows below.
constexpr DataModelGlobal kGlobals[] = {
    { "library module", &constructBaseModule, &destroyBaseModule },
    { "element-id registry", &makeInstance<ElementIdRegistry>, &ElementIdRegistry::resetForTests },
    { "extension registry", &makeInstance<ExtensionRegistry>, &ExtensionRegistry::resetForTests },
    { "project variables", &makeInstance<VariableRegistry>, &VariableRegistry::resetForTests },
    { "element users", &makeInstance<ElementUsersMap>, &ElementUsersMap::resetForTests },
    { "project", &constructProjekt, &destroyProjekt },
    { "partner list", &makeInstance<PartnerList>, &PartnerList::resetForTests },
    { "string table", &makeInstance<ProjectStringTable>, &dropStringTable },
    { "element callbacks", &makeInstance<ElementCallbacks>, &ElementCallbacks::resetForTests },
    { "element naming", &makeInstance<ElementNaming>, &ElementNaming::resetForTests },
    { "element type registry", &makeInstance<ElementTypeRegistry>, &ElementTypeRegistry::resetForTests },
    { "output-pane settings", &makeInstance<dzt::host::OutputPageSettingsList>,
        &dzt::host::OutputPageSettingsList::resetForTests },
};

} // namespace

std::span<const DataModelGlobal> dataModelGlobals()
{
    return kGlobals;
}

void createDataModelGlobals()
{
    for (const DataModelGlobal& global : kGlobals)
        global.create();
}

void destroyDataModelGlobals()
{
    for (auto it = std::rbegin(kGlobals); it != std::rend(kGlobals); ++it)
        it->destroy();
}

} // namespace dzt::model
