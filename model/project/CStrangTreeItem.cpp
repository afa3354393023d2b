#include "model/project/CStrangTreeItem.h"

IMPLEMENT_DYNAMIC(CStrangTreeItem, CObject)

CStrangTreeItem::CStrangTreeItem()
    : CProElement(PT_STRANGROOT)
{
    m_flags |= kUnnumbered | kSeparateId;
}

CStrangTreeItem::~CStrangTreeItem() = default;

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
