/*
 * Holds the room templates of the master data as a folder that converts rooms on their way in,
 * both from project nodes and from the user interface. Loading consumes the child nodes first,
 * building a room from each "RAUM" node and setting the rest aside, and then lets the base class
 * read the folder node. Adding goes through the base insert and converts the result. With filtered
 * master data the loaded rooms are hidden and the folder has no placeholder row.
 */
#include "elements/CVarsRaumliste.h"

#include "base/locale/Translate.h"
#include "elements/CVarsTreeItem.h"
#include "elements/Raum.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"

#include <memory>

IMPLEMENT_DYNCREATE(CVarsRaumliste, CObject)

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;

// A room as a template: shown without number, of the template type.
void makeTemplate(CProElement& room, bool filtered)
{
    // The object stays a Raum and just its type field changes, so code that tests the type sees a
    // template while the room's data and methods remain available.
    room.setFlag(CProElement::kUnnumbered, true);
    room.setTypeField(PT_RAUMVORLAGE);
    if (filtered)
        room.setFlag(CProElement::kHidden, true);
}

} // namespace

CVarsRaumliste::CVarsRaumliste()
    : CProElement(PT_VARSRAUMLISTE)
{
    m_flags |= kSortedChildren | kUnnumbered;
    if (dzt::elements::filteredMasterData())
        m_flags |= kNoPlaceholderRow;
    m_name = translateTextW(u"Raumvorlagen");
}

CVarsRaumliste::~CVarsRaumliste() = default;

bool CVarsRaumliste::setProNodeAttribut(LPCTSTR, LPCTSTR, bool)
{
    // Every attribute is reported as handled and none is stored, so the folder keeps the name
    // given in its constructor.
    return true;
}

bool CVarsRaumliste::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    // "RAUM" nodes become template rooms; any other node is kept and written back.
    const bool filtered = dzt::elements::filteredMasterData();
    // Taking the first child off the node in each round is what ends the loop. It also leaves no
    // child nodes for the base class to read afterwards.
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        if (!dzt::model::tagEqualsNoCase(child->getName().c_str(), u"RAUM")) {
            m_keptNodes.push_back(child);
            continue;
        }
        auto owned = std::make_unique<Raum>();
        Raum* room = owned.get();
        makeTemplate(*room, filtered);
        // The parent is set before the room reads its node, so the room is already attached to the
        // folder while loading.
        room->setParentField(this);
        room->setProNode(child, loading);
        // Reading may bring in a number, so it is cleared afterwards; templates are shown without
        // one.
        room->setNumberField(0);
        m_children.push_back(std::move(owned));
        // The room is in the child list by now, and room still points to it because moving the
        // owning pointer does not move the object.
        if (room->getId() == kUnregisteredId) {
            room->setIdField(kNoId);
            registerElementId(room);
        }
    }
    const bool read = CProElement::setProNode(node, loading);
    if (m_id == kUnregisteredId) {
        m_id = kNoId;
        registerElementId(this);
    }
    return read;
}

CProElement* CVarsRaumliste::addChild(CProElement* child, int mode, int position)
{
    const bool filtered = dzt::elements::filteredMasterData();
    // A call without a child makes the room here and overrides the caller's mode with a plain
    // insert. If the type registry yields nothing, the folder stays unchanged.
    if (!child) {
        child = createElementByType(PT_RAUM);
        if (!child)
            return nullptr;
        child->setFlag(kUnnumbered, true);
        child->setTypeField(PT_RAUMVORLAGE);
        mode = kInsert;
    }
    CProElement* added = CProElement::addChild(child, mode, position);
    // The element returned by the base insert is tested, not the one passed in, as the two may
    // differ. Elements of other types are left as they are.
    if (added && added->getType() == PT_RAUM) {
        makeTemplate(*added, filtered);
        updateTreeItem();
    }
    return added;
}

bool CVarsRaumliste::canDelete(CProElement*)
{
    return false;
}

int CVarsRaumliste::getIconIndex()
{
    return dzt::elements::filteredMasterData() ? 4 : varsFolderTreeImage;
}
