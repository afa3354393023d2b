/*
 * Presents the project's building list as a single tree node whose one child is the first
 * building. Walks and removal work on CProjekt's list before the node's own children, and addChild
 * passes new elements down to the building or to a section in it. Asking for the child creates the
 * building when there is none, through CProjekt::getFirstGebaeude.
 */
#include "model/project/CProjTreeItem.h"

#include "base/locale/Translate.h"
#include "model/project/CProjekt.h"
#include "model/element/ElementIdRegistry.h"
#include "base/services/BuildingServices.h"
#include "base/services/DialogServices.h"
#include "model/element/ElementTypeRegistry.h"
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
    // Out of the list before the delete, so code run by the destructor no longer finds it there.
    // Without destroy, the building then belongs to the caller.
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
    // Cleared right away, which ends a caller's loop after this one child.
    position = nullptr;
    return getCurrentProjekt()->getFirstGebaeude();
}

void CProjTreeItem::setModifiedDown(int code)
{
    CProElement::setModifiedDown(code);
    // Works on a copy, because a building's own handling may change the project's list.
    for (CProElement* building : std::vector<CProElement*>(getCurrentProjekt()->buildings())) {
        if (building)
            building->setModifiedDown(code);
    }
}

bool CProjTreeItem::checkElement(int level)
{
    return checkElementWith(level, std::vector<CProElement*>(getCurrentProjekt()->buildings()));
}

// The section is neither registered nor in the tree yet; the caller owns it until an addChild
// takes it.
CProElement* dzt::model::newSection(LPCTSTR name, int number)
{
    CProElement* section = createElementByType(PT_BAUABSCHNITT);
    if (!section)
        return nullptr;
    section->setName(name);
    section->setNumberField(number);
    return section;
}

namespace {

using dzt::model::newSection;

// Adds the section to the building; a refused one is deleted.
CProElement* addSection(CProElement* building, CProElement* section)
{
    if (building->addChild(section, CProElement::kInsert, -1) == section)
        return section;
    delete section;
    return nullptr;
}

} // namespace

CProElement* CProjTreeItem::addChild(CProElement* child, int mode, int position)
{
    (void)position;
    // Children go to the end or where the building puts them; the caller's position is not used.
    CProjekt* project = getCurrentProjekt();
    CProElement* building = project->getFirstGebaeude();
    if (!building)
        return nullptr;
    if (!child) {
        if (project->sectionFlags != 0) {
            CString name;
            int number = 0;
            if (!dzt::dialogServices().runNewBauabschnittDialog(name, number))
                return nullptr;
            CProElement* section = newSection(name.IsEmpty() ? CString(translateTextW(u"Unbenannt")) : name, number);
            if (!section)
                return nullptr;
            registerElementId(section);
            return addSection(building, section);
        }
        // Sections are switched off, but the new element still needs one above it: the first is
        // used, or made with number 1, and it then makes the new element itself.
        CProElement* section = building->getChildOfType(PT_BAUABSCHNITT);
        if (!section) {
            section = newSection(translateTextW(u"Unbenannt"), 1);
            if (!section || !addSection(building, section))
                return nullptr;
            registerElementId(section);
        }
        return section->addChild(nullptr, kInsert, -1);
    }
    if (child->getType() == PT_GESCHOSS)
        return building->addChild(child, mode, -1);
    if (mode == kInsert)
        // Behind every child, past the building's own rules.
        return building->CProElement::addChild(child, kInsert, building->getChildCount());
    // A copy of any other element becomes a new section.
    CProElement* section = createElementByType(PT_BAUABSCHNITT);
    if (!section)
        return nullptr;
    // The given element stays with its caller; the new section takes over its node and naming. The
    // free number is asked for before the insertion, so the section's own number does not count.
    section->setProNode(child->getProNode(), false);
    section->copyNaming();
    section->setNumberField(project->getFreeBauabschnittNumber());
    registerElementId(section);
    if (building->CProElement::addChild(section, kInsert, building->getChildCount()) != section) {
        delete section;
        return nullptr;
    }
    return section;
}

bool CProjTreeItem::isComplete()
{
    return getCurrentProjekt()->isComplete();
}
