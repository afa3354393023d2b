/*
 * Pairs two elements by pointing each one's partner field at the other and lists the first of
 * them, so one pass can undo the links. An index from element to list iterator finds and removes
 * an entry without a scan, and it has to change together with the list. Since clearLinks
 * dereferences the listed elements, a destroyed element has to go through forgetElement first.
 */
#include "model/element/PartnerList.h"

#include "model/element/CProElement.h"

namespace dzt::model {

PartnerList& PartnerList::instance()
{
    static PartnerList list;
    return list;
}

void PartnerList::reset()
{
    // Drops the entries without touching the elements, unlike clearLinks, so the partner fields
    // stay as they are.
    PartnerList& list = instance();
    list.m_list.clear();
    list.m_index.clear();
}

void PartnerList::link(CProElement* a, CProElement* b)
{
    if (!a || !b)
        return;
    if (!m_index.contains(a))
        m_index.emplace(a, m_list.insert(m_list.end(), a));
    // A previous partner of either side must not keep pointing back: no later pass would clear it.
    for (CProElement* side : { a, b }) {
        CProElement* previous = side->getPartner();
        // Clears the previous partner only while it still points at this side, so a link it has
        // since made elsewhere survives. If a was paired with c, linking a to b clears c's field.
        if (previous && previous != a && previous != b && previous->getPartner() == side)
            previous->setPartner(nullptr);
    }
    a->setPartner(b);
    b->setPartner(a);
}

void PartnerList::clearLinks()
{
    for (CProElement* element : m_list) {
        // The partner is reachable only through this field, so it is handled before the field is
        // cleared.
        if (CProElement* partner = element->getPartner())
            partner->setPartner(nullptr);
        element->setPartner(nullptr);
    }
    m_list.clear();
    m_index.clear();
}

void PartnerList::unlist(const CProElement* element)
{
    auto it = m_index.find(element);
    if (it == m_index.end())
        return;
    m_list.erase(it->second);
    m_index.erase(it);
}

void PartnerList::forgetElement(CProElement* element)
{
    if (CProElement* partner = element->getPartner()) {
        unlist(partner);
        // The partner must not keep pointing at an element that is gone.
        if (partner->getPartner() == element)
            partner->setPartner(nullptr);
    }
    if (isListed(element)) {
        if (CProElement* partner = element->getPartner())
            partner->setPartner(nullptr);
        unlist(element);
    }
    element->setPartner(nullptr);
}

} // namespace dzt::model

void linkPartners(CProElement* a, CProElement* b)
{
    dzt::model::PartnerList::instance().link(a, b);
}

bool isPartnerListed(CProElement* element)
{
    return dzt::model::PartnerList::instance().isListed(element);
}

constinit const dzt::StateRegistration kPartnerListState { "partner list", +[] { (void)dzt::model::PartnerList::instance(); }, &dzt::model::PartnerList::reset, &dzt::model::PartnerList::reset };
