#include "model/project/CStrangTreeItem.h"

#include "base/services/BuildingServices.h"
#include "base/services/ServiceRecord.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/CList.h"

IMPLEMENT_DYNAMIC(CStrangTreeItem, CObject)

namespace {

constexpr int kTradeRootCount = 4;

// Shared by all enumerations: a second one restarts it for both. Its positions are checked,
// so a position kept from before the restart answers none instead of a freed entry.
CPtrList* g_tradeRoots = nullptr;

CPtrList& tradeRootList()
{
    if (!g_tradeRoots)
        g_tradeRoots = new CPtrList;
    return *g_tradeRoots;
}

void destroyTradeRootList()
{
    delete g_tradeRoots;
    g_tradeRoots = nullptr;
}

void resetTradeRootList()
{
    if (g_tradeRoots)
        g_tradeRoots->RemoveAll();
}

} // namespace

constinit const dzt::StateRegistration kTradeRootListState { "trade-root list", +[] { (void)tradeRootList(); }, &destroyTradeRootList,
    &resetTradeRootList };

CStrangTreeItem::CStrangTreeItem()
    : CProElement(PT_STRANGROOT)
{
    m_flags |= 0x1 | kUnnumbered | kExpandByDefault | kSeparateId | kExpanded;
}

CStrangTreeItem::~CStrangTreeItem() = default;

void CStrangTreeItem::afterLoad() { }

bool CStrangTreeItem::setProNodeAttribut(LPCTSTR, LPCTSTR, bool)
{
    return true;
}

bool CStrangTreeItem::setProNode(CProNodeBase* node, bool)
{
    // Consumed as every reader consumes its node.
    delete node;
    return true;
}

CProNodeBase* CStrangTreeItem::getProNode()
{
    return nullptr;
}

CProElement* CStrangTreeItem::addChild(CProElement* child, int mode, int position)
{
    (void)position;
    if (!child || mode != kInsert)
        return nullptr;
    // A building's root has the folder as its parent without being in its list: the building
    // owns it, so the list must not take it a second time.
    if (child->getParent() == this)
        return child;
    return CProElement::addChild(child, kInsert, getChildCount());
}

bool CStrangTreeItem::removeChild(CProElement* child, bool destroy)
{
    CProElement::removeChild(child, destroy);
    return true;
}

int CStrangTreeItem::getIconIndex()
{
    return getParent() ? 4 : 2;
}

POSITION CStrangTreeItem::getFirstChildPosition(enProType filter)
{
    CPtrList& list = tradeRootList();
    list.RemoveAll();
    // Never makes a building: an enumeration of an empty project stays empty.
    CProjekt* project = getCurrentProjekt();
    if (!project || project->buildings().empty())
        return nullptr;
    CProElement* building = project->buildings().front();
    dzt::BuildingServices& services = dzt::buildingServices();
    if (!services.tradeRoot(building, 0))
        return nullptr;
    for (int i = 0; i < kTradeRootCount; ++i) {
        CProElement* root = services.tradeRoot(building, i);
        if (root && (filter == 0 || filter == root->getType()))
            list.AddTail(root);
    }
    return list.GetHeadPosition();
}

CProElement* CStrangTreeItem::getNextChild(POSITION& position, enProType)
{
    CPtrList& list = tradeRootList();
    if (!position)
        return nullptr;
    return static_cast<CProElement*>(list.GetNext(position));
}

std::vector<CProElement*> CStrangTreeItem::enumerateRoots(enProType filter)
{
    std::vector<CProElement*> roots;
    POSITION position = getFirstChildPosition(filter);
    while (position) {
        if (CProElement* root = getNextChild(position, filter))
            roots.push_back(root);
    }
    return roots;
}

bool CStrangTreeItem::checkElement(int level)
{
    // Taken before the pass: a root's check may enumerate again and restart the shared list.
    return checkElementWith(level, enumerateRoots());
}
