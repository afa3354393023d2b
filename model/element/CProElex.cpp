/*
 * Gives element extensions their base behaviour: reading attributes from a node, passing
 * modification up to the owner and keeping a set of bits. Derived classes supply setAttribute,
 * which setProNode feeds with one attribute after another. The bits form a hierarchy over the
 * owner's subtree: setBit writes downwards into extensions with the same id, while getBit gathers
 * the answers of the rooms below. Both find their counterparts through getElexById, so
 * m_extensionId and m_owner must be set for this to work.
 */
#include "model/element/CProElex.h"

#include "model/element/CProElement.h"
#include "model/pronode/CProNodeBase.h"

#include <deque>

namespace {

// Every descendant of the element, children first, then their children, and so on.
std::vector<CProElement*> descendantsBreadthFirst(CProElement* root)
{
    // The root is left out. The list holds plain pointers, valid only while the tree is unchanged.
    std::vector<CProElement*> out;
    std::deque<CProElement*> queue;
    for (const auto& child : root->children())
        queue.push_back(child.get());
    while (!queue.empty()) {
        CProElement* element = queue.front();
        queue.pop_front();
        out.push_back(element);
        for (const auto& child : element->children())
            queue.push_back(child.get());
    }
    return out;
}

} // namespace

CProElex::CProElex() = default;

CProElex::~CProElex() = default;

bool CProElex::testOwner(CProElement*)
{
    return false;
}

bool CProElex::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return false;
    // An extension keeps nothing it does not know: consumed or not, each attribute goes.
    while (CProAttBase* attribute = node->getFirstAttribute()) {
        // The loop asks for the first attribute each time, so it ends only because each one is
        // taken out of the node.
        node->removeAttribute(attribute, true);
        setAttribute(attribute->getName().c_str(), attribute->getValue().c_str(), loading);
        delete attribute;
    }
    delete node;
    return false;
}

void CProElex::reserved8(DWORD_PTR) { }

bool CProElex::reserved16(DWORD, DWORD)
{
    return false;
}

bool CProElex::check(int level)
{
    if (level == 3 && m_owner && m_owner->getProblemCount() == 0)
        m_modified = false;
    return true;
}

bool CProElex::mergeProNode(CProNodeBase*, DWORD)
{
    return false;
}

void CProElex::reserved20(DWORD_PTR) { }

void CProElex::onModified()
{
    // The own flag is set even when the owner is marked already and hears nothing.
    m_modified = true;
    if (m_owner && !m_owner->isModified())
        m_owner->setModified(static_cast<int>(m_extensionId), true);
}

int CProElex::getBit(int bit)
{
    // Only the low four bits count, so bit 18 reads bit 2.
    const int b = bit & 15;
    if (!m_owner)
        return (m_bits >> b) & 1;
    if (m_owner->getType() == PT_RAUM)
        return (m_bits >> b) & 1;
    int set = 0;
    int clear = 0;
    for (CProElement* element : descendantsBreadthFirst(m_owner)) {
        if (element->getType() != PT_RAUM)
            continue;
        CProElex* extension = element->getElexById(m_extensionId);
        if (!extension)
            continue;
        const int answer = extension->getBit(bit);
        // Rooms answering 1, 1, 0 give set 2 and clear 1, hence 2 for mixed. Any other answer ends
        // the search at once.
        if (answer == 1)
            ++set;
        else if (answer == 0)
            ++clear;
        else
            return 2;
    }
    if (set > 0)
        return clear == 0 ? 1 : 2;
    if (clear > 0)
        return 0;
    return (m_bits >> b) & 1;
}

void CProElex::setBit(int bit, bool on)
{
    const DWORD mask = DWORD(1) << (bit & 15);
    if (m_owner && m_owner->getType() != PT_RAUM) {
        for (CProElement* element : descendantsBreadthFirst(m_owner)) {
            // Extensions below may pass the call further down themselves; repeating it is
            // harmless, since the result is the same.
            if (CProElex* extension = element->getElexById(m_extensionId))
                extension->setBit(bit, on);
        }
    }
    m_bits = on ? (m_bits | mask) : (m_bits & ~mask);
}

DWORD CProElex::reserved25()
{
    return 0;
}

DWORD CProElex::reserved26(DWORD_PTR)
{
    return 0;
}

DWORD CProElex::reserved27(DWORD& value)
{
    value = 0;
    return 7;
}

bool CProElex::reserved28(DWORD_PTR)
{
    return true;
}
