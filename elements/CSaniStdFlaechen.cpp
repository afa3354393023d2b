/*
 * Builds the standard-fixture table from a parsed node tree and looks fixtures up in it by kind
 * and number. Reading runs top down: the table attaches a new group before that group reads its
 * own node and fixtures, and child nodes are taken off their parent on the way. A group gets its
 * kind from its fixtures or, failing that, from the code in its name pattern. ensureFixtureGroups
 * belongs after reading, because it appends a group for each kind it does not find. The functions
 * at the end parse a file or bytes and hand on only a top node of the expected name.
 */
#include "elements/CSaniStdFlaechen.h"

#include "base/locale/Translate.h"
#include "elements/CSaniElem.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/formula/FormulaText.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"

#include <memory>

IMPLEMENT_DYNCREATE(CSaniStdFlaechen, CObject)
IMPLEMENT_DYNCREATE(CSaniStdFlGruppe, CObject)

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;

// Takes the node's children off it; those of the tag go to the reader, the others are deleted.
template<class Read> void readChildrenNamed(CProNodeBase& node, const char16_t* tag, Read read)
{
    // The child is detached before it is handed on, so the loop ends when the node has none left.
    // The reader owns the node it gets and must delete it or pass it on.
    while (CProNodeBase* child = node.getFirstChild()) {
        node.removeChild(child, true);
        if (child->getName() == tag)
            read(child);
        else
            delete child;
    }
}

} // namespace

// --- the table ---

CSaniStdFlaechen::CSaniStdFlaechen()
    : CProElement(PT_SANITEMPL)
{
    m_flags |= kNoPlaceholderRow | kUnnumbered;
}

CSaniStdFlaechen::~CSaniStdFlaechen() = default;

bool CSaniStdFlaechen::setProNodeAttribut(LPCTSTR, LPCTSTR, bool)
{
    return true;
}

bool CSaniStdFlaechen::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    // The group nodes leave the node before the base pass below, which then sees a node without
    // children.
    readChildrenNamed(*node, u"SaniFlGruppe", [&](CProNodeBase* child) {
        auto* group = new CSaniStdFlGruppe;
        // A result other than the group means it was refused. Nobody else holds the group or its
        // node then, so both are deleted here.
        if (addChild(group, kInsert, -1) != group) {
            delete group;
            delete child;
            return;
        }
        group->setProNode(child, loading);
        // The kind is still 0 when the group has no fixture or its last one has kind 0. The name
        // pattern is then looked up in the code list, where a token's index is its kind: "AV" is
        // token 2 in the untranslated list and gives kind 2. A result outside 1 to 19 leaves the
        // kind at 0.
        if (group->kind == 0) {
            const int kind = findOptionToken(dzt::elements::fixtureCodeList(), group->getNamePattern());
            if (kind >= 1 && kind <= dzt::elements::kFixtureKindCount)
                group->kind = kind;
        }
    });
    return CProElement::setProNode(node, loading);
}

void CSaniStdFlaechen::clearChildren() { }

LPCTSTR CSaniStdFlaechen::getName()
{
    // The caller gets a bare pointer, so the text is kept in a member; the next call replaces it.
    m_displayName = translateTextW(u"Sanitäreinrichtungen");
    return m_displayName;
}

int CSaniStdFlaechen::getIconIndex()
{
    if (CProElement* parent = getParent())
        return parent->getIconIndex();
    return CProElement::getIconIndex();
}

void CSaniStdFlaechen::ensureFixtureGroups()
{
    // Existing groups are neither moved nor changed, so a second call adds nothing. With groups of
    // kinds 1 and 3 present, kind 2 is appended behind them, followed by 4 to 19.
    for (int kind = 1; kind <= dzt::elements::kFixtureKindCount; ++kind) {
        if (findFixtureGroup(kind))
            continue;
        auto group = std::make_unique<CSaniStdFlGruppe>();
        group->kind = kind;
        // Named before it has a parent, which has nothing to re-sort then.
        group->setName(dzt::elements::fixtureKindName(kind));
        group->setNamePattern(dzt::elements::fixtureCode(kind));
        // The group goes straight into the child list, past addChild, so its parent has to be set
        // by hand.
        group->setParentField(this);
        m_children.push_back(std::move(group));
    }
}

CSaniStdFlGruppe* CSaniStdFlaechen::findFixtureGroup(int kind)
{
    for (const auto& child : m_children) {
        auto* group = dynamic_cast<CSaniStdFlGruppe*>(child.get());
        if (group && group->kind == kind)
            return group;
    }
    return nullptr;
}

CSaniElem* CSaniStdFlaechen::findStandardFixture(int kind, int number)
{
    // The search goes on through further groups of the same kind, since a table node may bring
    // several. The code "WC03" stands for kind 15, number 3.
    for (const auto& child : m_children) {
        auto* group = dynamic_cast<CSaniStdFlGruppe*>(child.get());
        if (!group || group->kind != kind)
            continue;
        for (const auto& entry : group->children()) {
            auto* fixture = dynamic_cast<CSaniElem*>(entry.get());
            if (fixture && fixture->getNumber() == number)
                return fixture;
        }
    }
    return nullptr;
}

// --- a group ---

CSaniStdFlGruppe::CSaniStdFlGruppe()
    : CProElement(PT_SANIFLGRUPPE)
{
    m_flags |= kNoPlaceholderRow | kUnnumbered;
    m_id = kUnregisteredId;
}

CSaniStdFlGruppe::~CSaniStdFlGruppe()
{
    // Its fixtures go while it is still a group, so their users are cleared first.
    clearChildren();
}

bool CSaniStdFlGruppe::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    readChildrenNamed(*node, u"SaniElem", [&](CProNodeBase* child) {
        CProElement* element = createElementByType(PT_SANIELEM);
        // Without a registered class the fixture is still read, so nothing of the node is lost.
        if (!element)
            element = new CSaniElem;
        element->setFlag(kHidden, true);
        if (addChild(element, kInsert, -1) != element) {
            delete element;
            delete child;
            return;
        }
        element->setProNode(child, loading);
        // The kind is known only once the fixture has read its node. An element that is not a
        // CSaniElem stays a child but has no say in the kind.
        if (auto* fixture = dynamic_cast<CSaniElem*>(element))
            kind = fixture->kind;
    });
    return CProElement::setProNode(node, loading);
}

bool CSaniStdFlGruppe::canDelete(CProElement*)
{
    return false;
}

int CSaniStdFlGruppe::getIconIndex()
{
    return getParent() ? 4 : 2;
}

namespace dzt::elements {

namespace {

ErrorOr<std::unique_ptr<CProNodeBase>> tableNode(ErrorOr<std::unique_ptr<CProNodeBase>> read, std::string file)
{
    // A parser error is passed on as it is. The file name is used only for the error about a wrong
    // or absent top node, which frees the node it rejects.
    if (read.isError())
        return read.releaseError();
    std::unique_ptr<CProNodeBase> node = read.releaseValue();
    if (!node || !(node->getName() == u"SaniTempl")) {
        const CString found = node ? CString(node->getName().view()) : CString();
        return Error(CString(u"the top node is \"") + found + u"\", not \"SaniTempl\"", std::move(file), 0);
    }
    return node;
}

} // namespace

ErrorOr<std::unique_ptr<CProNodeBase>> tryReadFixtureTableFile(LPCTSTR path)
{
    return tableNode(tryReadProNodeFile(path), path ? dzt::toUtf8(path) : std::string());
}

ErrorOr<std::unique_ptr<CProNodeBase>> tryReadFixtureTableBytes(std::string_view bytes)
{
    return tableNode(tryReadProNodeBytes(bytes), {});
}

} // namespace dzt::elements
