/*
 * Builds attributes from texts and passes word of each change to the owning node, if there is one.
 */
#include "model/pronode/CProAttBase.h"

#include "model/pronode/CProNodeBase.h"

CProAttBase::CProAttBase(LPCTSTR name)
{
    if (name)
        m_name.assign(name);
}

CProAttBase::CProAttBase(LPCTSTR name, LPCTSTR value)
{
    if (name)
        m_name.assign(name);
    if (value)
        m_value.assign(value);
}

CProAttBase::CProAttBase(std::u16string_view name, std::u16string_view value)
    : m_name(name)
    , m_value(value)
{
}

void CProAttBase::noteChange()
{
    if (m_owner)
        m_owner->noteChange();
}

// CProNodeBase::deleteContent clears m_owner before deleting, so this list walk is skipped there.
CProAttBase::~CProAttBase()
{
    // Deleted while still listed: leave no dangling entry behind.
    if (m_owner) {
        // Must come before unlinkAttribute, which sets m_owner to null.
        m_owner->noteChange();
        m_owner->unlinkAttribute(this);
    }
}
