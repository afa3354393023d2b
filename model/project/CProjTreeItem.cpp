#include "model/project/CProjTreeItem.h"

#include "base/locale/Translate.h"
#include "model/project/CProjekt.h"
#include "model/element/ElementIdRegistry.h"
#include "base/services/BuildingServices.h"
#include "base/services/ServiceRecord.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CProjTreeItem, CObject)

CProjTreeItem::CProjTreeItem()
    : CProElement(PT_PROJEKT)
{
    m_name = translateTextW(u"Unbenannt");
    m_flags |= kSortedChildren | kUnnumbered | kExpandByDefault | kSeparateId | kExpanded;
}

CProjTreeItem::~CProjTreeItem() = default;

bool CProjTreeItem::removeChild(CProElement* child, bool destroy)
{
    auto& buildings = getCurrentProjekt()->buildings();
    auto it = std::find(buildings.begin(), buildings.end(), child);
    if (it == buildings.end())
        return CProElement::removeChild(child, destroy);
    buildings.erase(it);
    child->setParentField(nullptr);
    if (destroy)
        delete child;
    return true;
}

POSITION CProjTreeItem::getFirstChildPosition(enProType)
{
    // Any non-null position will do: the one child is answered whatever the position holds.
    return getCurrentProjekt()->buildings().empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(1));
}

CProElement* CProjTreeItem::getNextChild(POSITION& position, enProType)
{
    position = nullptr;
    CProjekt* project = getCurrentProjekt();
    if (!project->buildings().empty())
        return project->buildings().front();
    CProElement* building = dzt::buildingServices().createBuilding();
    if (!building)
        return nullptr;
    registerElementId(this);
    building->setParentField(this);
    project->buildings().push_back(building);
    registerElementId(building);
    return building;
}

bool CProjTreeItem::isComplete()
{
    return getCurrentProjekt()->isComplete();
}
