/*
 * Supplies the fallback behaviour of the module services and the slot through which a layer
 * replaces it. Callers go through moduleServices() on each use, which picks the installed object
 * or else a shared default one. The defaults answer null, zero or nothing, except that extensions
 * are registered and variable tables are searched for and created.
 */
#include "model/project/ModuleServices.h"

#include "model/element/CProElement.h"
#include "model/element/ExtensionRegistry.h"
#include "model/pronode/CProNodeBase.h"

namespace dzt::model {

ModulePrintTopic::~ModulePrintTopic() = default;

ModuleServices::~ModuleServices() = default;

void ModuleServices::deleteMaterialList(void*) { }

std::unique_ptr<ModulePrintTopic> ModuleServices::createRootPrintTopic(CZtExtensionModule&)
{
    return nullptr;
}

void ModuleServices::registerElementExtension(enProType type, CRuntimeClass* runtimeClass)
{
    ExtensionRegistry::instance().add(type, runtimeClass);
}

int ModuleServices::addHostTreeBitmap(UINT)
{
    return 0;
}

BYTE ModuleServices::projectOptionByte()
{
    return 0;
}

CProElement* ModuleServices::variableTableFolder(CProElement* variablesRoot)
{
    if (!variablesRoot)
        return nullptr;
    for (const auto& child : variablesRoot->children()) {
        if (child && child->getType() == PT_VARIABLEN)
            return child.get();
    }
    return nullptr;
}

bool ModuleServices::hasVariableTable(CProElement* folder, LPCTSTR letter)
{
    if (!folder || !letter)
        return false;
    for (const auto& child : folder->children()) {
        if (child && child->getType() == PT_VARTABELLE && child->getNamePattern() == letter)
            return true;
    }
    return false;
}

CProElement* ModuleServices::createVariableTable(CProNodeBase* node)
{
    CObject* object = CRuntimeClass::CreateObject("CVarTabelle");
    auto* table = dynamic_cast<CProElement*>(object);
    // A null object and one of another class both end here. The node is deleted too, because the
    // caller gives it up whether or not a table results.
    if (!table) {
        delete object;
        delete node;
        return nullptr;
    }
    table->setProNode(node, false);
    return table;
}

namespace {

ModuleServices*& installed()
{
    // Returned by reference, so the setter writes the same pointer that the getter reads; it stays
    // null until something is installed.
    static ModuleServices* services = nullptr;
    return services;
}

} // namespace

ModuleServices& moduleServices()
{
    static ModuleServices defaults;
    // Read afresh on each call, so a later installation takes effect at once, but a reference kept
    // from before still names the old object.
    ModuleServices* services = installed();
    return services ? *services : defaults;
}

void setModuleServices(ModuleServices* services)
{
    installed() = services;
}

} // namespace dzt::model
