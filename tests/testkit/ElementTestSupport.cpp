/*
 * Gives the element tests small elements, extensions and service doubles to run against. An
 * element turns itself and its children into a node tree through its field table, and rebuilds
 * itself from such a tree by consuming it node by node. Constructing a TestServices enters its
 * doubles in the record behind dzt::services(), and destroying it empties those entries again.
 * Those doubles work through the owner's public members, which a test presets or inspects, while
 * the tree double keeps its items in a map ordered by creation.
 */
#include "tests/testkit/ElementTestSupport.h"

#include "base/services/ServiceRecord.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <string>

namespace dzt::test {

TestElement::~TestElement() = default;
PlainElement::~PlainElement() = default;

#define DZT_TEST_ELEMENT_IMPL(Name)                                                                                    \
    Name::~Name() = default;                                                                                           \
    IMPLEMENT_DYNCREATE(Name, CObject)

// Every class declared with DZT_TEST_ELEMENT in the header needs its line here, or its destructor
// and runtime class stay undefined at link time.
DZT_TEST_ELEMENT_IMPL(TBuilding)
DZT_TEST_ELEMENT_IMPL(TSection)
DZT_TEST_ELEMENT_IMPL(TFloor)
DZT_TEST_ELEMENT_IMPL(TApartment)
DZT_TEST_ELEMENT_IMPL(TRoom)
DZT_TEST_ELEMENT_IMPL(TRoomComponent)
DZT_TEST_ELEMENT_IMPL(TComponentGroup)
DZT_TEST_ELEMENT_IMPL(TComponent)
DZT_TEST_ELEMENT_IMPL(TWindow)
DZT_TEST_ELEMENT_IMPL(TRiser)
DZT_TEST_ELEMENT_IMPL(TDistributor)
DZT_TEST_ELEMENT_IMPL(TTreeFilter)

using dzt::model::ElementField;
using dzt::model::field;
using dzt::model::FieldKind;
using dzt::model::makeValueCode;

// constinit rules out start-up code for the table, so static objects in other files can use it at
// any time.
constinit const ElementField TestElement::kFields[] = {
    field<&TestElement::m_name>(u"Name", makeValueCode("BEZ_"), FieldKind::Text),
    field<&TestElement::getNumber, &TestElement::setNumberField>(u"Nr", makeValueCode("NR__"), FieldKind::Int),
    field<&TestElement::getNamePattern, &TestElement::setNamePattern>(
        u"Pattern", makeValueCode("MUST"), FieldKind::Text),
};
constinit const dzt::model::FieldTable TestElement::kFieldTable { TestElement::kFields };

// The caller owns the returned node. A child that gives no node is left out.
CProNodeBase* TestElement::getProNode()
{
    auto* node = new CProNodeBase(getNodeName());
    dzt::model::writeFieldAttributes(fieldTable(), *this, *node);
    for (const auto& child : m_children) {
        if (CProNodeBase* childNode = child->getProNode()) {
            // The parent writes the type on the child's node, so the topmost node gets none here.
            // Type 5 becomes "5", which setProNode turns back into 5 to choose the class.
            CString type;
            type.Format(u"%d", static_cast<int>(child->getType()));
            childNode->addAttribute(u"Type", type);
            node->addChild(childNode);
        }
    }
    return node;
}

// Takes ownership of the node and deletes it, so the caller must not use it afterwards. A null
// node counts as success and changes nothing.
bool TestElement::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    for (CProAttBase* a = node->getFirstAttribute(); a; a = a->getNext())
        setProNodeAttribut(a->getName().c_str(), a->getValue().c_str(), loading);
    // Detaching the first child is what moves the loop on, and it keeps that child out of the
    // parent's deletion below.
    while (CProNodeBase* childNode = node->getFirstChild()) {
        node->removeChild(childNode, true);
        CProAttBase* type = childNode->findAttribute(u"Type");
        CProElement* child = createElementByType(
            type ? static_cast<enProType>(std::stoi(dzt::toUtf8(type->getValue().view()))) : PT_NONE);
        if (child) {
            // The call consumes childNode, so only the branch without an element deletes it.
            child->setProNode(childNode, loading);
            addChild(child, kInsert, -1);
        } else {
            delete childNode;
        }
    }
    delete node;
    return true;
}

TestExtension::~TestExtension() = default;

void TestExtension::onModified()
{
    ++notices;
    m_modified = true;
    // An owner that is already modified is not told again.
    if (m_owner && !m_owner->isModified())
        m_owner->setModified(static_cast<int>(m_id), true);
}

bool TestExtension::check(int level)
{
    // Only level 3 with a problem-free owner clears the flag; the answer is the preset one either
    // way.
    if (level == 3 && m_owner && m_owner->getProblemCount() == 0)
        m_modified = false;
    return checkAnswer;
}

// Like the other getters, leaves value untouched when the test has stored nothing under the code.
bool TestExtension::getInt(DWORD code, int& value)
{
    auto it = ints.find(code);
    if (it == ints.end())
        return false;
    value = it->second;
    return true;
}

bool TestExtension::getDouble(DWORD code, double& value)
{
    auto it = doubles.find(code);
    if (it == doubles.end())
        return false;
    value = it->second;
    return true;
}

// Replaces existing entries only, as setString does: a test must put the code in the map first to
// have it accepted.
bool TestExtension::setDouble(DWORD code, double value)
{
    auto it = doubles.find(code);
    if (it == doubles.end())
        return false;
    it->second = value;
    return true;
}

bool TestExtension::getString(DWORD code, CString& value)
{
    auto it = strings.find(code);
    if (it == strings.end())
        return false;
    value = it->second;
    return true;
}

bool TestExtension::setString(DWORD code, const CString& value)
{
    auto it = strings.find(code);
    if (it == strings.end())
        return false;
    it->second = value;
    return true;
}

FakeTree::~FakeTree() = default;

HTREEITEM FakeTree::addItem(CProElement* element, HTREEITEM parent)
{
    // Keys count up from 1, so null stays free to mean "no item", and map order is creation order.
    HTREEITEM h = handleFromKey<HTREEITEM>(m_next++);
    Item& it = m_items[key(h)];
    it.parent = parent;
    it.element = element;
    if (element)
        element->setTreeItem(h);
    return h;
}

void FakeTree::setItem(HTREEITEM h, const CString& text, int image, int selectedImage)
{
    Item& it = item(h);
    it.text = text;
    it.image = image;
    it.selectedImage = selectedImage;
}

void FakeTree::setItemImage(HTREEITEM h, int image, int selectedImage)
{
    item(h).image = image;
    item(h).selectedImage = selectedImage;
}

int FakeTree::getItemImage(HTREEITEM h)
{
    return item(h).image;
}

void FakeTree::setItemText(HTREEITEM h, const CString& text)
{
    item(h).text = text;
}

HTREEITEM FakeTree::getParentItem(HTREEITEM h)
{
    return item(h).parent;
}

// Finds the child created first; null as the parent finds the first top-level item.
HTREEITEM FakeTree::getChildItem(HTREEITEM h)
{
    for (auto& [k, it] : m_items) {
        if (it.parent == h)
            return handleFromKey<HTREEITEM>(k);
    }
    return nullptr;
}

HTREEITEM FakeTree::getNextSiblingItem(HTREEITEM h)
{
    HTREEITEM parent = item(h).parent;
    // Starts behind h itself. If items 2 and 4 lie under 1 and item 3 under 2, the search from 2
    // passes over 3 and returns 4.
    for (auto it = m_items.upper_bound(key(h)); it != m_items.end(); ++it) {
        if (it->second.parent == parent)
            return handleFromKey<HTREEITEM>(it->first);
    }
    return nullptr;
}

CProElement* FakeTree::getItemData(HTREEITEM h)
{
    // An unknown handle gives null here, whereas the methods that go through item() throw
    // std::out_of_range.
    auto it = m_items.find(key(h));
    return it == m_items.end() ? nullptr : it->second.element;
}

void FakeTree::showItem(HTREEITEM h, bool hide)
{
    Item& it = item(h);
    // Equal values mean the state is wrong: visible and hide both true turns visible off, both
    // false turns it on.
    if (it.visible == hide)
        it.visible = !it.visible;
}

TestServices::TestServices()
{
    // The doubles reach the test's data through owner, so it is set before they are entered in the
    // record.
    m_tree.owner = m_building.owner = m_cad.owner = m_formulas.owner = m_dialogs.owner = this;
    auto& record = dzt::services();
    record.treeUi = &m_tree;
    record.elements = &m_building;
    record.cad = &m_cad;
    record.formulas = &m_formulas;
    record.dialogs = &m_dialogs;
}

// Entries become null instead of returning to earlier values, so lifetimes of two instances should
// not overlap.
TestServices::~TestServices()
{
    auto& record = dzt::services();
    record.treeUi = nullptr;
    record.elements = nullptr;
    record.cad = nullptr;
    record.formulas = nullptr;
    record.dialogs = nullptr;
}

void TestServices::Building::createExtensions(CProElement& element)
{
    auto it = owner->extensionsByType.find(element.getType());
    if (it == owner->extensionsByType.end())
        return;
    for (DWORD id : it->second)
        element.addExtension(std::make_unique<TestExtension>(id));
}

int TestServices::Formulas::takeFormulaErrorCount()
{
    // Reading resets the count: with 3 preset, the first call returns 3 and the next 0.
    int n = owner->formulaErrors;
    owner->formulaErrors = 0;
    return n;
}

CProElement* TestServices::Dialogs::chooseChild(CProElement& parent)
{
    // Calling an empty std::function would throw, so an unset chooser means that nothing is
    // chosen.
    return owner->chooser ? owner->chooser(parent) : nullptr;
}

} // namespace dzt::test
