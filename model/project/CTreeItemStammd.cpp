/*
 * Sets up a tree folder that counts as a top-level entry and hides newly added children when the
 * host reports a certain product flag.
 */
#include "model/project/CTreeItemStammd.h"

#include "base/host/HostRequests.h"

IMPLEMENT_DYNAMIC(CTreeItemStammd, CObject)

namespace {

// No new-element placeholder row in the tree.
constexpr DWORD kNoPlaceholderRow = 0x1;

} // namespace

CTreeItemStammd::CTreeItemStammd()
    : CProElement(PT_STAMMDATEN)
{
    m_flags |= kNoPlaceholderRow | kSortedChildren | kUnnumbered | kExpandByDefault | kSeparateId | kExpanded;
}

CTreeItemStammd::~CTreeItemStammd() = default;

bool CTreeItemStammd::setProNodeAttribut(LPCTSTR, LPCTSTR, bool)
{
    return true;
}

CProElement* CTreeItemStammd::addChild(CProElement* child, int mode, int position)
{
    CProElement* added = CProElement::addChild(child, mode, position);
    // A null answer from the base passes through unchanged, so only a child the base returned is
    // hidden.
    if (added && hostHasProductFlags(0x8000000, 0))
        added->setFlag(kHidden, true);
    return added;
}

CProElement* CTreeItemStammd::getParent()
{
    // Whatever parent the base may hold, a walk up the tree through this method ends here.
    return nullptr;
}

int CTreeItemStammd::getIconIndex()
{
    return 2;
}
