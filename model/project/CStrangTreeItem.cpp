#include "model/project/CStrangTreeItem.h"

IMPLEMENT_DYNAMIC(CStrangTreeItem, CObject)

CStrangTreeItem::CStrangTreeItem()
    : CProElement(PT_STRANGROOT)
{
    m_flags |= kUnnumbered | kSeparateId;
}

CStrangTreeItem::~CStrangTreeItem() = default;
