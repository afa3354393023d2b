// Reading and writing of the element base: the base attributes, the dispatch
// of attributes and child nodes to the class, its extensions and new child
// elements, the keeping of what nothing claims, the node writer, merging a
// node tree into the children, and the extensions' creation and lookup.

#include "model/element/CProElement.h"

#include "model/element/CProElex.h"
#include "base/host/IHostProject.h"
#include "base/services/BuildingServices.h"
#include "base/services/CadServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementTypeTable.h"
#include "model/element/ExtensionRegistry.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/PartnerList.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"

#include <string_view>

using dzt::CadHandleKind;
using dzt::cadServices;
using dzt::CadView;

namespace {

// Far beyond the deepest real project (building, section, floor, apartment, room, components).
constexpr int kMaxReadDepth = 200;

bool nameIs(LPCTSTR name, const char16_t* expected)
{
    // Most names differ from the one asked for in more than the case of their
    // first letter: those are told apart here, without the call.
    if (!name || ((name[0] ^ expected[0]) & ~0x20) != 0)
        return false;
    return dzt::model::tagEqualsNoCase(name, expected);
}

// True when "Bemerkung" occurs in the name after its first character.
bool namesExtensionRemark(std::u16string_view name)
{
    return name.size() > 1 && name.find(u"Bemerkung", 1) != std::u16string_view::npos;
}

CProElex* asElex(dzt::model::ElementExtension* extension)
{
    return dynamic_cast<CProElex*>(extension);
}

// One text field, as the codec writes it.
void setTextValue(CProAttBase& attribute, LPCTSTR text)
{
    dzt::AttValueWriter writer;
    writer.addText(text);
    writer.takeInto(attribute);
}

CString readTextValue(LPCTSTR value)
{
    CString text;
    dzt::AttValueReader(value).getText(text, true);
    return text;
}

// A node kept to be written back lives on after the file's tree: it gives the tree's texts back.
void keepNode(std::vector<CProNodeBase*>& kept, CProNodeBase* node)
{
    node->ownTexts();
    kept.push_back(node);
}

bool isEmptyNode(const CProNodeBase& node)
{
    return node.getAttributeCount() == 0 && node.getChildCount() == 0;
}

// The handles of a "Cad2D"/"Cad3D" value: entity handle, drawing id, label handle.
struct CadFields {
    CString entity;
    CString drawing;
    CString label;
};

CadFields readCadFields(LPCTSTR value)
{
    CadFields fields;
    dzt::AttValueReader reader(value);
    reader.getText(fields.entity);
    reader.getText(fields.drawing);
    reader.getText(fields.label);
    return fields;
}

} // namespace

// --- extensions ---

void CProElement::createExtensions()
{
    const auto& registry = dzt::model::ExtensionRegistry::instance();
    // The entries there now, each looked up anew: an extension's constructor may
    // register further entries (which this element does not take) or clear them.
    const std::size_t count = registry.size();
    for (std::size_t i = 0; i < count && i < registry.size(); ++i) {
        if (registry.types()[i] != m_type)
            continue;
        CObject* object = registry.classes()[i]->CreateObject();
        auto* extension = dynamic_cast<dzt::model::ElementExtension*>(object);
        if (!extension) {
            delete object; // a class that is no extension was registered: nothing to attach
            continue;
        }
        addExtension(std::unique_ptr<dzt::model::ElementExtension>(extension));
    }
    // A module may attach further extensions (tests install doubles this way).
    dzt::buildingServices().createExtensions(*this);
}

CProElex* CProElement::getElex(LPCTSTR tag) const
{
    const std::u16string_view wanted(tag ? tag : u"");
    for (const auto& extension : m_extensions) {
        CProElex* elex = asElex(extension.get());
        if (elex && elex->getTag().view() == wanted)
            return elex;
    }
    return nullptr;
}

CProElex* CProElement::getElexById(DWORD id) const
{
    if (id == 0)
        return nullptr;
    auto find = [this](DWORD wanted) -> CProElex* {
        for (const auto& extension : m_extensions) {
            CProElex* elex = asElex(extension.get());
            if (elex && elex->getExtensionId() == wanted)
                return elex;
        }
        return nullptr;
    };
    if (CProElex* exact = find(id))
        return exact;
    if ((id & 0xF) != 0)
        return find(id & ~DWORD(0xF));
    return nullptr;
}

// --- reading ---

bool CProElement::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (!name)
        return false;
    if (!value)
        value = u"";
    if (nameIs(name, u"ProEl")) {
        dzt::AttValueReader reader(value);
        reader.getInt(m_number, true);
        int readId = 0;
        reader.getInt(readId);
        reader.getText(m_namePattern);
        reader.getText(m_name);
        int templateId = static_cast<int>(m_templateId);
        reader.getInt(templateId);
        m_templateId = static_cast<DWORD>(templateId);
        bool expanded = hasFlag(kExpandByDefault);
        reader.getBool(expanded);
        setFlag(kExpanded, expanded);

        if (m_treeItem)
            updateTreeItem();
        // Older files wrote the "$" of a pattern as "&D".
        m_namePattern.Replace(u"&D", u"$");

        const DWORD fileId = static_cast<DWORD>(readId);
        if (loading) {
            if (m_id != kUnregisteredId) {
                if (m_id != kNoId)
                    unregisterElementId(this);
                if (fileId != kUnregisteredId)
                    m_id = fileId;
            }
        } else {
            if (hasFlag(kRenumberOnPaste) && m_parent)
                m_parent->assignNumber(this);
            if (fileId != kNoId && fileId != kUnregisteredId && s_cloneReads == 0) {
                CProElement* source = getElementById(fileId);
                if (source && source != this)
                    linkPartners(this, source);
            }
        }
        if (m_id != kUnregisteredId)
            registerElementId(this);
        return true;
    }
    const bool twoD = nameIs(name, u"Cad2D");
    if (twoD || nameIs(name, u"Cad3D")) {
        const CadFields fields = readCadFields(value);
        const CadView view = twoD ? CadView::TwoD : CadView::ThreeD;
        LPCTSTR drawing = fields.drawing.IsEmpty() ? nullptr : static_cast<LPCTSTR>(fields.drawing);
        bool recorded = true;
        if (!fields.entity.IsEmpty())
            recorded = cadServices().setElementHandle(view, this, fields.entity, drawing, CadHandleKind::Entity);
        if (!fields.label.IsEmpty())
            recorded = cadServices().setElementHandle(view, this, fields.label, drawing, CadHandleKind::Label)
                && recorded;
        // Handles no map took stay with the element and are written back.
        return recorded;
    }
    if (nameIs(name, u"Exp"))
        return true;
    if (nameIs(name, u"AllgBemerkung")) {
        dzt::AttValueReader(value).getText(m_remark, true);
        return true;
    }
    if (dzt::model::readFieldAttribute(fieldTable(), *this, name, value))
        return true;
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        CProElex* elex = asElex(m_extensions[i].get());
        if (elex && elex->setAttribute(name, value, loading))
            return true;
    }
    return false;
}

bool CProElement::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;

    // Attributes and child nodes are taken from the head of their lists and moved,
    // not copied; what is consumed goes at once. An attribute is read where it
    // stands (its texts may be the parsed tree's) and taken out only when kept.
    auto keep = [this, node](CProAttBase* attribute) {
        node->removeAttribute(attribute, true);
        m_keptAttributes.push_back(attribute);
    };
    while (CProAttBase* attribute = node->getFirstAttribute()) {
        LPCTSTR name = attribute->getName().c_str();
        LPCTSTR value = attribute->getValue().c_str();
        if (nameIs(name, u"ProEl") || nameIs(name, u"Cad2D") || nameIs(name, u"Cad3D") || nameIs(name, u"Exp")
            || nameIs(name, u"EBT") || nameIs(name, u"AllgBemerkung")) {
            const bool taken = CProElement::setProNodeAttribut(name, value, loading);
            // CAD handles that no map took stay with the element.
            if (!taken && (nameIs(name, u"Cad2D") || nameIs(name, u"Cad3D")))
                keep(attribute);
            else
                node->removeAttribute(attribute);
            continue;
        }
        if (nameIs(name, u"UseTemplate")) {
            keep(attribute);
            continue;
        }
        if (setProNodeAttribut(name, value, loading)) {
            node->removeAttribute(attribute);
            continue;
        }
        const std::u16string_view nameView = attribute->getName().view();
        if (!namesExtensionRemark(nameView)) {
            // A value that is only the separator carries nothing; "REFELS" is rebuilt elsewhere.
            if (attribute->getValue() == u":" || nameView == u"REFELS")
                node->removeAttribute(attribute);
            else
                keep(attribute);
            continue;
        }
        // The remark of an extension, named after its tag; without the extension it has no owner.
        for (const auto& extension : m_extensions) {
            CProElex* elex = asElex(extension.get());
            if (elex && !elex->getTag().IsEmpty()
                && nameView.find(elex->getTag().view()) != std::u16string_view::npos) {
                elex->setRemark(readTextValue(value));
                break;
            }
        }
        node->removeAttribute(attribute);
    }

    // Most child nodes become children: their list grows once.
    m_children.reserve(m_children.size() + node->getChildCount());
    while (CProNodeBase* child = node->getFirstChild()) {
        node->takeChild(child);
        CProElex* owner = nullptr;
        for (const auto& extension : m_extensions) {
            CProElex* elex = asElex(extension.get());
            if (elex && elex->getTag() == child->getName()) {
                owner = elex;
                break;
            }
        }
        if (owner) {
            if (CProAttBase* remark = child->findAttribute(u"Bemerkung")) {
                owner->setRemark(readTextValue(remark->getValue().c_str()));
                child->removeAttribute(remark);
            }
            owner->setProNode(child, loading);
            owner->setModifiedFlag(true);
            continue;
        }
        // A copy brings only what may move between parents.
        if (!loading && !getMovableFlagByTag(child->getName().c_str())) {
            delete child;
            continue;
        }
        createChildFromNode(child, loading);
    }
    delete node;
    return true;
}

CProElement* CProElement::createChildFromNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return nullptr;
    // Element trees are walked recursively; a damaged file nested deeper than any project
    // is kept as it stands below this level instead of becoming elements.
    int depth = 0;
    for (const CProElement* e = this; e && depth <= kMaxReadDepth; e = e->m_parent)
        ++depth;
    if (depth > kMaxReadDepth) {
        keepNode(m_keptNodes, node);
        return nullptr;
    }
    CRuntimeClass* runtimeClass = getClassByTag(m_type, node->getName().c_str());
    CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
    auto* child = dynamic_cast<CProElement*>(object);
    if (!child) {
        // No class, or one that makes no element: the node is kept and written back.
        delete object;
        keepNode(m_keptNodes, node);
        return nullptr;
    }
    child->m_parent = this;
    if (CProAttBase* proEl = node->findAttribute(u"ProEl")) {
        if (child->setProNodeAttribut(proEl->getName().c_str(), proEl->getValue().c_str(), loading))
            node->removeAttribute(proEl);
    } else {
        registerElementId(child);
    }
    // A file's children keep the file's order: sorting them while their templates are
    // still being read would give another order on every reopen.
    int position = -1;
    if (loading) {
        position = 0;
        for (const auto& sibling : m_children)
            position += sibling->m_type == child->m_type ? 1 : 0;
    }
    if (addChild(child, kInsert, position) != child) {
        // Refused: the child belongs to no one, and its node must not be lost.
        child->m_parent = nullptr;
        delete child;
        keepNode(m_keptNodes, node);
        return nullptr;
    }
    const int inserted = child->m_number;
    child->setProNode(node, loading);
    // A second "ProEl" in the node can leave a 0 behind that the insertion would have
    // numbered; number it now, so the next load of what this one writes changes nothing.
    if (!child->hasFlag(kUnnumbered) && child->m_number == 0 && inserted != 0) {
        child->m_number = -1;
        assignNumber(child);
    }
    return child;
}

// --- writing ---

void CProElement::writeProElAttribut(CProNodeBase* node)
{
    if (!node)
        return;
    const bool noId = m_id == kNoId || m_id == kUnregisteredId;
    if (!(m_number == 0 && noId && m_namePattern.IsEmpty() && m_name.IsEmpty())) {
        dzt::AttValueWriter writer;
        writer.addInt(m_number);
        writer.addInt(static_cast<int>(m_id));
        writer.addText(m_namePattern);
        writer.addTextIfSet(m_name);
        writer.addInt(static_cast<int>(m_templateId));
        writer.addInt(hasFlag(kExpanded) ? 1 : 0);
        writer.takeInto(*node->addAttribute(u"ProEl", u""));
    }
    if (!m_remark.IsEmpty())
        setTextValue(*node->addAttribute(u"AllgBemerkung", u""), m_remark);
}

CProNodeBase* CProElement::getProNode()
{
    LPCTSTR tag = getNodeName();
    if (!tag)
        return nullptr;
    auto* node = new CProNodeBase(tag);
    writeProElAttribut(node);

    for (const CProNodeBase* kept : m_keptNodes) {
        auto* copy = new CProNodeBase();
        copy->copyFrom(*kept);
        node->addChild(copy);
    }
    for (const CProAttBase* kept : m_keptAttributes)
        node->addAttribute(kept->getName().view(), kept->getValue().view());

    IHostProject* project = dzt::host::currentHostProject();
    const bool keepRemarkOut = project && project->keepRemarkOut();
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        CProElex* elex = asElex(m_extensions[i].get());
        if (!elex)
            continue;
        CProNodeBase* own = elex->getProNode();
        const bool nameless = !own || own->getName().empty();
        if (!elex->getRemark().IsEmpty() && !keepRemarkOut) {
            CString remarkName = nameless ? elex->getTag() + u"_Bemerkung" : CString(u"Bemerkung");
            CProNodeBase* holder = own ? own : node;
            setTextValue(*holder->addAttribute(remarkName, u""), elex->getRemark());
        }
        if (!own)
            continue;
        if (isEmptyNode(*own)) {
            delete own;
        } else if (own->getName().empty()) {
            while (CProAttBase* attribute = own->getFirstAttribute())
                node->addAttribute(attribute); // moves it over
            delete own;
        } else {
            node->addChild(own);
        }
    }

    for (std::size_t i = 0; i < m_children.size(); ++i) {
        CProNodeBase* childNode = m_children[i]->getProNode();
        if (!childNode)
            continue;
        if (isEmptyNode(*childNode))
            delete childNode;
        else
            node->addChild(childNode);
    }
    // The class's own attributes follow the base's, as an override would append them.
    dzt::model::writeFieldAttributes(fieldTable(), *this, *node);
    return node;
}

// --- merging ---

bool CProElement::mergeProNode(CProNodeBase* node, DWORD argument)
{
    if (!node)
        return true;
    // This level keeps its own data.
    while (CProAttBase* attribute = node->getFirstAttribute())
        node->removeAttribute(attribute);

    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        if (!getClassByTag(m_type, child->getName().c_str())) {
            delete child;
            continue;
        }
        CProElement* match = nullptr;
        CProAttBase* cad = child->findAttribute(u"Cad3D");
        CadView view = CadView::ThreeD;
        if (!cad) {
            cad = child->findAttribute(u"Cad2D");
            view = CadView::TwoD;
        }
        if (cad) {
            const CadFields fields = readCadFields(cad->getValue().c_str());
            auto ours = [this](CProElement* e) { return e && e->m_parent == this ? e : nullptr; };
            if (!fields.entity.IsEmpty()) {
                if (CProElement* e
                    = ours(cadServices().findElementByHandle(view, nullptr, fields.entity, CadHandleKind::Entity)))
                    match = e;
            }
            if (!fields.label.IsEmpty()) {
                if (CProElement* e
                    = ours(cadServices().findElementByHandle(view, nullptr, fields.label, CadHandleKind::Label)))
                    match = e;
            }
        }
        if (!match) {
            if (CProAttBase* proEl = child->findAttribute(u"ProEl")) {
                int number = 0;
                int id = 0;
                CString pattern;
                CString name;
                dzt::AttValueReader reader(proEl->getValue().c_str());
                reader.getInt(number, true);
                reader.getInt(id);
                reader.getText(pattern);
                reader.getText(name);
                if (!name.IsEmpty()) {
                    for (const auto& existing : m_children) {
                        if (existing->m_name == name && existing->m_number == number) {
                            match = existing.get();
                            break;
                        }
                    }
                }
            }
        }
        if (match)
            match->mergeProNode(child, argument);
        else
            createChildFromNode(child, false);
    }

    // Elements that the drawing shows but the import no longer brings are gone in the drawing.
    std::vector<CProElement*> stale;
    for (const auto& child : m_children) {
        const enProType type = child->m_type;
        if (type < PT_BAUABSCHNITT || type > PT_RAUMBAUTEIL)
            continue;
        if (cadServices().isTouchedByImport(child.get()))
            continue;
        if (cadServices().hasElementHandle(CadView::TwoD, nullptr, child.get(), CadHandleKind::Entity)
            || cadServices().hasElementHandle(CadView::ThreeD, nullptr, child.get(), CadHandleKind::Entity))
            stale.push_back(child.get());
    }
    for (CProElement* element : stale) {
        if (!removeChild(element, true)) {
            if (auto owned = detachChild(element))
                owned.reset();
        }
    }
    delete node;
    cadServices().recordMerged(this);
    return true;
}
