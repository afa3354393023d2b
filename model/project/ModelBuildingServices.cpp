/*
 * Makes elements through their registered classes, passes on extension registrations and searches
 * the variable tables below a given root. A building is created by its type, a master-data root by
 * the class name in its type-table row, and a variable table by a fixed class name; the last two
 * share one helper that answers null unless the class yields an element. Nothing is cached here,
 * so each answer follows what the registries, the project and the element tree hold at the time of
 * the call.
 */
#include "model/project/ModelBuildingServices.h"

#include "model/element/CProElement.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementTypeTable.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/pronode/CProNodeBase.h"

namespace dzt::model {

namespace {

CProElement* createElementOfClass(const char* className)
{
    CObject* object = CRuntimeClass::CreateObject(className);
    // The cast gives null both for a null object and for an object that is no element; the delete
    // below ignores the former and keeps the latter from leaking.
    if (auto* element = dynamic_cast<CProElement*>(object))
        return element;
    delete object;
    return nullptr;
}

} // namespace

ModelBuildingServices::~ModelBuildingServices() = default;

CProElement* ModelBuildingServices::createBuilding()
{
    return createElementByType(PT_GEBAEUDE);
}

CProElement* ModelBuildingServices::createMasterDataRoot(enProType type)
{
    for (const ElementTypeRow& row : elementTypeTable()) {
        // The first row matching both parent and type settles the answer, even when its class
        // cannot be created and the result is null.
        if (row.parent == PT_STAMMDATEN && row.type == type)
            return createElementOfClass(row.className);
    }
    return nullptr;
}

void ModelBuildingServices::registerElementExtension(enProType type, CRuntimeClass* runtimeClass)
{
    // A project being made or destroyed takes its extensions from the registry alone.
    if (projektExists() && !projektReady()) {
        ExtensionRegistry::instance().add(type, runtimeClass);
        return;
    }
    getCurrentProjekt()->registerElementExtension(type, runtimeClass);
}

CProElement* ModelBuildingServices::variableTableFolder(CProElement* variablesRoot)
{
    if (!variablesRoot)
        return nullptr;
    // The folder's class gives it the type of the room-template list; it is found by its class.
    if (CProElement* folder = variablesRoot->getChildOfClass(moduleRuntimeClass("CVarsTreeFolder")))
        return folder;
    // Reached when no child of the class is found; this scan looks at direct children only and
    // takes the first of the type.
    for (const auto& child : variablesRoot->children()) {
        if (child && child->getType() == PT_VARIABLEN)
            return child.get();
    }
    return nullptr;
}

bool ModelBuildingServices::hasVariableTable(CProElement* folder, LPCTSTR letter)
{
    if (!folder || !letter)
        return false;
    for (const auto& child : folder->children()) {
        if (child && child->getType() == PT_VARTABELLE && child->getNamePattern() == letter)
            return true;
    }
    return false;
}

CProElement* ModelBuildingServices::createVariableTable(CProNodeBase* node)
{
    CProElement* table = createElementOfClass("CVarTabelle");
    if (table && node) {
        // Reading takes the node apart and deletes it; the caller keeps its own.
        auto* copy = new CProNodeBase;
        // Made only when there are both a table and a node, so a missing class costs no copy and a
        // null node gives a table that has read nothing.
        copy->copyFrom(*node);
        table->setProNode(copy, false);
    }
    return table;
}

} // namespace dzt::model
