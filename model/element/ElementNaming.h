#pragma once
// The process-wide state of element naming: the default name pattern
// remembered per element type, the unique display-name map of the catalogue
// components, the types whose numbers shift on a conflict, and the pattern
// the user entered last.

#include "platform/core/StateRegistration.h"
#include "model/element/ProType.h"
#include "platform/core/CString.h"

#include <string>
#include <unordered_map>
#include <vector>

class CProElement;

// Numbers of elements of the type shift on a conflict instead of being refused.
void addShiftNumberType(enProType type);
bool isShiftNumberType(enProType type);

namespace dzt::model {

class ElementNaming {
public:
    static ElementNaming& instance();
    static void reset();

    // Default name patterns per type; null when none is remembered.
    const CString* getDefaultPattern(enProType type) const;
    void setDefaultPattern(enProType type, const CString& pattern);
    void clearDefaultPatterns() { m_defaultPatterns.clear(); }

    // Unique display names: number text -> element (non-owning).
    bool containsDisplayName(const CString& text) const;
    CProElement* findDisplayName(const CString& text) const;
    // Enters the element under the text (an entry under the text now maps to it).
    void addDisplayName(const CString& text, CProElement* element);
    // Removes the entry under the text when it maps to the element.
    void removeDisplayName(const CString& text, const CProElement* element);
    // Removes every entry that maps to the element (it is being destroyed).
    void forgetElement(const CProElement* element);
    void clearDisplayNames();
    std::size_t displayNameCount() const { return m_displayNames.size(); }
    // Calls visit(text, element) for every entry, in the map's order.
    template<class Visit> void forEachDisplayName(Visit visit) const
    {
        for (const auto& [text, element] : m_displayNames)
            visit(CString(text), element);
    }

    void addShiftType(enProType type);
    bool isShiftType(enProType type) const;

    // The pattern the user entered last; the creation dialogs offer it.
    CString& lastPattern() { return m_lastPattern; }

private:
    std::unordered_map<int, CString> m_defaultPatterns;
    std::unordered_map<std::u16string, CProElement*> m_displayNames;
    // Element -> texts it was entered under, so destruction leaves no entry behind.
    std::unordered_map<const CProElement*, std::vector<std::u16string>> m_namesOfElement;
    std::vector<enProType> m_shiftTypes;
    CString m_lastPattern = u"$NR2";
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kElementNamingState;
