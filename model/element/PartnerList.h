#pragma once
// Partner links: while elements are copied each copy is paired with its
// source through the elements' partner fields, and the element that was
// linked is listed, so the links can be dissolved in one pass.

#include "platform/core/StateRegistration.h"
#include <list>
#include <unordered_map>

class CProElement;

// With b non-null: a is listed and a and b become each other's partners.
void linkPartners(CProElement* a, CProElement* b);
bool isPartnerListed(CProElement* element);

namespace dzt::model {

class PartnerList {
public:
    static PartnerList& instance();
    static void reset();

    void link(CProElement* a, CProElement* b);
    bool isListed(const CProElement* element) const { return m_index.contains(element); }
    // Clears the partner fields of every listed element and of its partner; empties the list.
    void clearLinks();
    // An element that is destroyed: its partner leaves the list, and when it is
    // listed itself its partner's field is cleared and it leaves the list.
    void forgetElement(CProElement* element);
    std::size_t size() const { return m_list.size(); }

private:
    void unlist(const CProElement* element);

    std::list<CProElement*> m_list;
    std::unordered_map<const CProElement*, std::list<CProElement*>::iterator> m_index;
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kPartnerListState;
