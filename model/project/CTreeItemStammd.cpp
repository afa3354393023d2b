#include "model/project/CTreeItemStammd.h"

IMPLEMENT_DYNAMIC(CTreeItemStammd, CObject)

CTreeItemStammd::CTreeItemStammd()
    : CProElement(PT_STAMMDATEN)
{
    m_flags |= kUnnumbered | kSeparateId;
}

CTreeItemStammd::~CTreeItemStammd() = default;
