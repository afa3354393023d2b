// Numbering and naming of the element base: number texts from name
// patterns, full numbers, number assignment and changes, copy names, unique
// display names and the tree item's text.

#include "model/element/CProElement.h"

#include "base/locale/Translate.h"
#include "model/element/ElementNaming.h"
#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "model/element/TemplateDepth.h"
#include "model/element/ElementIdRegistry.h"
#include "platform/win/MessageBox.h"

#include <climits>
#include <unordered_set>

using dzt::model::ElementNaming;
using dzt::treeUiServices;

namespace {

// Threshold for the number codes of a pattern: a number at or below this value puts nothing into
// the text. The plain two-digit form without a pattern does not test it.
constexpr int kNoNumberText = -99999;

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// A code of a naming pattern: "$" and two letters for a number, or for an ancestor's whole number text.
struct PatternCode {
    char16_t first, second;
    bool numberText; // the ancestor's number text instead of a number
    int type; // the ancestor's type; 0 for the element itself
};

// Letters are compared exactly, so "$nr" is no code and stays as text. The N codes print the
// ancestor's number and accept a width digit; the K codes insert the ancestor's complete number
// text, which may itself come from a pattern.
constexpr PatternCode kPatternCodes[] = {
    { u'N', u'R', false, 0 },
    { u'B', u'N', false, PT_BAUABSCHNITT },
    { u'G', u'N', false, PT_GESCHOSS },
    { u'W', u'N', false, PT_WOHNUNG },
    { u'B', u'K', true, PT_BAUABSCHNITT },
    { u'G', u'K', true, PT_GESCHOSS },
    { u'W', u'K', true, PT_WOHNUNG },
};

const PatternCode* findPatternCode(char16_t first, char16_t second)
{
    for (const auto& code : kPatternCodes)
        if (code.first == first && code.second == second)
            return &code;
    return nullptr;
}

} // namespace

// An element with a template shows the template's name and ignores its own m_name, even when the
// template cannot be found: the result is then empty. Templates may have templates, so the call
// recurses, and the depth object ends a chain that gets too long. The returned pointer refers to a
// CString buffer of an element, so it must not be used after that name changes.
LPCTSTR CProElement::getName()
{
    if (m_templateId != 0) {
        CProElement* templateElement = getTemplate();
        dzt::model::TemplateDepth depth;
        if (!templateElement || !depth.ok())
            return u"";
        return templateElement->getName();
    }
    return m_name;
}

// The template's text comes first, then the element's own pattern, then the plain two-digit
// number. Unlike getName, a template that is missing or too deep is not final: the element's own
// data is used instead. The unnumbered flag counts only for the last form, so a pattern still
// yields text for an unnumbered element.
CString CProElement::getNumberText()
{
    if (CProElement* templateElement = getTemplate()) {
        dzt::model::TemplateDepth depth;
        if (depth.ok())
            return templateElement->getNumberText();
    }
    if (!m_namePattern.IsEmpty()) {
        // The text grows as needed: patterns come from files and have no length limit here.
        const CString& p = m_namePattern;
        const int length = p.GetLength();
        CString out;
        for (int i = 0; i < length;) {
            // A code needs two characters after the "$"; one standing in the last two positions is
            // copied as ordinary text, which also keeps the lookup below inside the string.
            if (p[i] != u'$' || i + 2 >= length) {
                out += p[i++];
                continue;
            }
            const PatternCode* code = findPatternCode(p[i + 1], p[i + 2]);
            if (!code) {
                // No code: the "$" stands, the two characters follow as text.
                out += p[i++];
                continue;
            }
            // With storey number 1 and own number 7, "$GN2.$NR3" gives "01.007": each code takes
            // three characters, and the digit after it selects the width.
            i += 3;
            if (code->numberText) {
                if (CProElement* ancestor = getAncestorOfType(static_cast<enProType>(code->type)))
                    out += ancestor->getNumberText();
                continue;
            }
            LPCTSTR format = u"%d";
            // Only 1 to 3 are read as a width. Another digit remains text, so "$NR4" with number 7
            // gives "74". The digit is consumed even if no number can be printed.
            if (i < length && p[i] >= u'1' && p[i] <= u'3') {
                format = p[i] == u'1' ? u"%1d" : (p[i] == u'2' ? u"%02d" : u"%03d");
                ++i;
            }
            CProElement* source = code->type == 0 ? this : getAncestorOfType(static_cast<enProType>(code->type));
            if (source && source->m_number > kNoNumberText) {
                CString number;
                number.Format(format, source->m_number);
                out += number;
            }
        }
        return out;
    }
    if (!hasFlag(kUnnumbered)) {
        CString number;
        number.Format(u"%02d", m_number);
        return number;
    }
    return CString();
}

// Recurses to the root first, so the numbers come out from top to bottom, joined by "/".
// Unnumbered levels add neither text nor separator: 1, an unnumbered level, then 7 gives "01/07"
// when no patterns or templates are involved.
CString CProElement::getFullNumber()
{
    CString full = m_parent ? m_parent->getFullNumber() : CString();
    if (hasFlag(kUnnumbered))
        return full;
    if (!full.IsEmpty())
        full += u'/';
    full += getNumberText();
    return full;
}

// Gaps are not filled: siblings 1, 2 and 5 lead to 6. A child already in the list counts with its
// old number too, which is why createChildFromNode sets it to -1 before asking for a new one; a
// storey left at 0 would otherwise push itself to 1.
int CProElement::assignNumber(CProElement* child)
{
    if (!child)
        return 0;
    const int start = child->m_type == PT_GESCHOSS ? 0 : 1;
    // Rooms are numbered within the apartment that getChildOfType finds, not among the storey's
    // direct children. Without an apartment the start value is only returned and the child's own
    // number is left as it was.
    if (m_type == PT_GESCHOSS && child->m_type == PT_RAUM) {
        if (CProElement* apartment = getChildOfType(PT_WOHNUNG))
            return apartment->assignNumber(child);
        return start;
    }
    // One more than the greatest number of the same type, at least the start; past the
    // greatest int (a damaged file), the smallest free number instead of a wrapped one.
    long long n = start;
    for (const auto& sibling : m_children) {
        if (sibling->m_type == child->m_type && sibling->m_number >= n)
            n = static_cast<long long>(sibling->m_number) + 1;
    }
    child->m_number = n > INT_MAX ? getFreeNumber(child->m_type, start) : static_cast<int>(n);
    return child->m_number;
}

// Fills the first gap from the start upwards: with 1, 2 and 4 taken and start 1 the result is 3.
// Unnumbered children occupy nothing here, although assignNumber does count their numbers.
int CProElement::getFreeNumber(enProType type, int start)
{
    std::unordered_set<int> taken;
    for (const auto& child : m_children) {
        if (child->m_type == type && !child->hasFlag(kUnnumbered))
            taken.insert(child->m_number);
    }
    int n = start;
    while (taken.contains(n))
        ++n;
    return n;
}

// Follows the same detour from storey to apartment as assignNumber, so a room's number is looked
// up where it was given out. With duplicates the first child in list order wins.
CProElement* CProElement::getChildByNumber(int number, enProType type)
{
    if (m_type == PT_GESCHOSS && type == PT_RAUM) {
        CProElement* apartment = getChildOfType(PT_WOHNUNG);
        return apartment ? apartment->getChildByNumber(number, type) : nullptr;
    }
    for (const auto& child : m_children) {
        if (child->m_type == type && child->m_number == number)
            return child.get();
    }
    return nullptr;
}

// A taken number is refused with a message for types that do not shift; for shifting types the
// siblings between the old and new number make room. False means that nothing was changed.
bool CProElement::setNumber(int number, LPCTSTR message)
{
    CProElement* parent = m_parent;
    CProElement* holder = parent ? parent->getChildByNumber(number, m_type) : nullptr;
    // The element's own number is no conflict.
    if (holder == this)
        holder = nullptr;
    const bool shifting = isShiftNumberType(m_type);
    if (holder && !shifting) {
        CString text
            = (message && *message) ? CString(message) : CString(translateTextW(u"Dieser Nummer ist schon vergeben."));
        MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const int old = m_number;
    // Moving 5 to 2 raises 2, 3 and 4 by one; moving 2 to 5 lowers 3, 4 and 5 by one. The range
    // leaves out the old number, and the element itself is skipped, so its own number can be set
    // afterwards. If the wanted number is free, no sibling moves.
    if (holder && shifting && old != number) {
        const bool up = old >= number;
        const int low = up ? number : old + 1;
        const int high = up ? old - 1 : number;
        for (const auto& sibling : parent->m_children) {
            if (sibling.get() == this || sibling->m_type != m_type)
                continue;
            if (sibling->m_number >= low && sibling->m_number <= high) {
                sibling->m_number += up ? 1 : -1;
                sibling->updateTreeItem();
            }
        }
    }
    m_number = number;
    if (parent) {
        // The element leaves the list before its place is sought, so the index fits the list it is
        // inserted into. The local pointer owns it in between. It goes before the first child with
        // a greater number, whatever that child's type, or at the end.
        std::unique_ptr<CProElement> owned = parent->detachChild(this);
        std::size_t index = parent->m_children.size();
        for (std::size_t i = 0; i < parent->m_children.size(); ++i) {
            if (parent->m_children[i]->m_number > number) {
                index = i;
                break;
            }
        }
        if (owned)
            parent->insertChildAt(index, std::move(owned));
    }
    updateTreeItem();
    return true;
}

void CProElement::setName(LPCTSTR name)
{
    if (m_name == name)
        return;
    m_name = name;
    if (!m_treeItem)
        return;
    refreshTreeItemText();
}

void CProElement::setDefaultNamePattern(LPCTSTR pattern)
{
    m_namePattern = pattern;
    ElementNaming::instance().setDefaultPattern(m_type, m_namePattern);
}

// "Bad" becomes "Kopie von Bad", then "Kopie (2) von Bad" and so on. A name that is already a copy
// is first reduced to its base, so prefixes do not pile up. An empty name stays empty.
void CProElement::copyNaming()
{
    if (m_name.IsEmpty())
        return;
    const CString prefix = translateTextW(u"Kopie ");
    int counter = 0;
    CString base = m_name;
    if (!prefix.IsEmpty() && m_name.Left(prefix.GetLength()) == prefix) {
        counter = 2;
        const CString& s = m_name;
        const int length = s.GetLength();
        int i = 0;
        auto skipWord = [&] {
            while (i < length && !isBlank(s[i]))
                ++i;
        };
        auto skipBlanks = [&] {
            while (i < length && isBlank(s[i]))
                ++i;
        };
        // For "Kopie (3) von Bad" this passes "Kopie", the bracketed number and "von", leaving
        // "Bad". It counts words instead of comparing them, so translations must keep this layout
        // for the base to come out whole.
        skipWord();
        skipBlanks();
        if (i < length && s[i] == u'(') {
            // Without a closing bracket the rest of the name is passed over and the base is empty.
            int close = s.Find(u')', i);
            i = close < 0 ? length : close + 1;
            skipBlanks();
        }
        skipWord();
        skipBlanks();
        base = s.Mid(i);
    }
    for (;;) {
        CString candidate;
        if (counter == 0)
            candidate.Format(translateTextW(u"Kopie von %s"), base);
        else
            candidate.Format(translateTextW(u"Kopie (%d) von %s"), counter, base);
        bool taken = false;
        if (m_parent) {
            // The element itself is among the siblings, so its present name counts as taken as
            // well. Without a parent the first candidate is accepted.
            for (const auto& sibling : m_parent->m_children) {
                if (sibling->m_type == m_type && sibling->m_name == candidate) {
                    taken = true;
                    break;
                }
            }
        }
        if (!taken) {
            m_name = candidate;
            return;
        }
        counter = counter == 0 ? 2 : counter + 1;
    }
}

void CProElement::registerDisplayName()
{
    ElementNaming::instance().addDisplayName(getNumberText(), this);
}

// The entry is sought under the number text of this moment. Call it before a change to the number,
// pattern or template, or the text will no longer be the one that was registered.
void CProElement::unregisterDisplayName()
{
    ElementNaming::instance().removeDisplayName(getNumberText(), this);
}

// Raises the number until its text is free: with "01" and "02" held by others, 1 becomes 3. A
// number of 0 starts at 1. The final text is registered even if the search had to give up.
void CProElement::makeDisplayNameUnique()
{
    auto& naming = ElementNaming::instance();
    const int old = m_number;
    if (m_number == 0)
        m_number = 1;
    CString text = getNumberText();
    for (;;) {
        CProElement* holder = naming.findDisplayName(text);
        // The element's own entry is no conflict.
        if (!holder || holder == this)
            break;
        ++m_number;
        CString next = getNumberText();
        // A pattern that does not show the number can never become unique.
        if (next == text)
            break;
        text = next;
    }
    registerDisplayName();
    // A changed number can change the element's place, so it is taken out and added again, with -1
    // leaving the position to addChild.
    if (m_number != old && m_parent) {
        CProElement* parent = m_parent;
        if (parent->removeChild(this, false))
            parent->addChild(this, kInsert, -1);
    }
}

CString CProElement::buildTreeText()
{
    CString text;
    if (!hasFlag(kUnnumbered)) {
        text = getNumberText();
        if (!text.IsEmpty())
            text += u' ';
    }
    text += getName();
    return text;
}

// Needs an existing tree item, which setName checks beforehand. Only this item's text and icon are
// renewed; template users and descendants are reached through updateTreeItem.
void CProElement::refreshTreeItemText()
{
    dzt::ElementTree* tree = treeUiServices().getTreeCtrl(*this);
    if (!tree)
        return;
    CString text = getNumberText();
    if (!text.IsEmpty())
        text += u' ';
    text += getName();
    // The icon for an element with problems directly follows its normal one in the image list.
    const int image = getIconIndex() + (m_problemCount != 0 ? 1 : 0);
    tree->setItem(m_treeItem, text, image, image);
    // The new text can change the sort order, so a parent that sorts its children is sorted again.
    // A parent item may carry no element.
    if (HTREEITEM parentItem = tree->getParentItem(m_treeItem)) {
        CProElement* parentElement = tree->getItemData(parentItem);
        if (parentElement && parentElement->hasFlag(kSortedChildren))
            tree->sortChildren(parentItem);
    }
}

// Works outwards in three steps: the element's own item, the elements using it as a template, then
// the items below it. Elements without an item go to the tree filter instead.
void CProElement::updateTreeItem()
{
    const CString text = buildTreeText();
    dzt::ElementTree* tree = m_treeItem ? treeUiServices().getTreeCtrl(*this) : nullptr;
    if (!m_treeItem) {
        treeUiServices().updateTreeFilter(*this);
    } else if (tree) {
        const int image = getIconIndex() + (m_problemCount != 0 ? 1 : 0);
        tree->setItem(m_treeItem, text, image, image);
        if (HTREEITEM parentItem = tree->getParentItem(m_treeItem)) {
            CProElement* parentElement = tree->getItemData(parentItem);
            if (parentElement && parentElement->hasFlag(kSortedChildren))
                tree->sortChildren(parentItem);
        }
    }
    // Users of this template show its number.
    if (m_id != kNoId && m_id != kUnregisteredId) {
        for (DWORD userId : dzt::model::ElementIdRegistry::instance().templateUserIds(m_id)) {
            CProElement* user = getElementById(userId);
            if (!user || user == this)
                continue;
            // The number is copied as well as shown, because searches such as getChildByNumber
            // compare m_number directly and do not ask the template.
            user->m_number = m_number;
            if (!user->m_treeItem) {
                if (user->m_parent)
                    treeUiServices().updateTreeFilter(*user->m_parent);
                continue;
            }
            if (dzt::ElementTree* userTree = treeUiServices().getTreeCtrl(*user)) {
                CString userText;
                if (!hasFlag(kUnnumbered))
                    userText.Format(u"%02d ", m_number);
                userText += user->getName();
                userTree->setItemText(user->m_treeItem, userText);
            }
        }
    }
    if (tree && m_treeItem) {
        // Patterns below may contain this element's number through codes such as "$GN" or "$GK",
        // so the descendants' texts are rebuilt too.
        for (HTREEITEM item = tree->getChildItem(m_treeItem); item; item = tree->getNextSiblingItem(item)) {
            if (CProElement* element = tree->getItemData(item))
                element->updateTreeItem();
        }
    }
}

// The caller passes the problem state; m_problemCount is not consulted. The image is set only when
// it differs from the one shown.
void CProElement::updateTreeIcon(bool problem)
{
    if (!m_treeItem)
        return;
    dzt::ElementTree* tree = treeUiServices().getTreeCtrl(*this);
    if (!tree)
        return;
    const int image = getIconIndex() + (problem ? 1 : 0);
    if (image != tree->getItemImage(m_treeItem))
        tree->setItemImage(m_treeItem, image, image);
}
