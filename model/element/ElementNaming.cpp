/*
 * Keeps the naming state in one process-wide object: patterns and shifting types by element type,
 * and display names in two maps that mirror each other. One map leads from a text to its single
 * element, the other from an element to its texts, so an element can be forgotten without
 * searching all names. Adding, removing and clearing must therefore change both.
 */
#include "model/element/ElementNaming.h"

#include <algorithm>

namespace dzt::model {

ElementNaming& ElementNaming::instance()
{
    static ElementNaming naming;
    return naming;
}

void ElementNaming::reset()
{
    instance() = ElementNaming();
}

// The pointer leads into the map: a later setDefaultPattern for the type changes the text it
// shows, and it dangles once the patterns are cleared or reset.
const CString* ElementNaming::getDefaultPattern(enProType type) const
{
    auto it = m_defaultPatterns.find(type);
    return it == m_defaultPatterns.end() ? nullptr : &it->second;
}

void ElementNaming::setDefaultPattern(enProType type, const CString& pattern)
{
    m_defaultPatterns[type] = pattern;
}

bool ElementNaming::containsDisplayName(const CString& text) const
{
    return m_displayNames.contains(text.str());
}

CProElement* ElementNaming::findDisplayName(const CString& text) const
{
    auto it = m_displayNames.find(text.str());
    return it == m_displayNames.end() ? nullptr : it->second;
}

void ElementNaming::addDisplayName(const CString& text, CProElement* element)
{
    if (text.IsEmpty() || !element)
        return;
    auto [it, inserted] = m_displayNames.try_emplace(text.str(), element);
    // The element entered last wins the text. If A holds the text 5 and B is entered under it, 5
    // leads to B and also leaves A's list, so both maps agree.
    if (!inserted) {
        if (it->second == element)
            return;
        auto& previous = m_namesOfElement[it->second];
        std::erase(previous, text.str());
        it->second = element;
    }
    m_namesOfElement[element].push_back(text.str());
}

void ElementNaming::removeDisplayName(const CString& text, const CProElement* element)
{
    auto it = m_displayNames.find(text.str());
    // An element that has lost the text to another must not remove the new holder's entry.
    if (it == m_displayNames.end() || it->second != element)
        return;
    m_displayNames.erase(it);
    auto names = m_namesOfElement.find(element);
    if (names != m_namesOfElement.end()) {
        std::erase(names->second, text.str());
        if (names->second.empty())
            m_namesOfElement.erase(names);
    }
}

// The pointer serves only as a key and the element is not read, so this works while the element is
// being destroyed.
void ElementNaming::forgetElement(const CProElement* element)
{
    auto names = m_namesOfElement.find(element);
    if (names == m_namesOfElement.end())
        return;
    for (const auto& text : names->second) {
        auto it = m_displayNames.find(text);
        if (it != m_displayNames.end() && it->second == element)
            m_displayNames.erase(it);
    }
    m_namesOfElement.erase(names);
}

void ElementNaming::clearDisplayNames()
{
    m_displayNames.clear();
    m_namesOfElement.clear();
}

void ElementNaming::addShiftType(enProType type)
{
    if (!isShiftType(type))
        m_shiftTypes.push_back(type);
}

bool ElementNaming::isShiftType(enProType type) const
{
    return std::find(m_shiftTypes.begin(), m_shiftTypes.end(), type) != m_shiftTypes.end();
}

} // namespace dzt::model

void addShiftNumberType(enProType type)
{
    dzt::model::ElementNaming::instance().addShiftType(type);
}

bool isShiftNumberType(enProType type)
{
    return dzt::model::ElementNaming::instance().isShiftType(type);
}

constinit const dzt::StateRegistration kElementNamingState { "element naming", +[] { (void)dzt::model::ElementNaming::instance(); }, &dzt::model::ElementNaming::reset, &dzt::model::ElementNaming::reset };
