/*
 * Carries a project element through its life: it enters and leaves the registries, passes marks of
 * change up and down the tree, runs checks and updates, answers values by code and ties users to
 * templates. An element owns its children and extensions, whereas templates and their users know
 * each other by id and are looked up anew each time. Checks, updates, load passes and broadcasts
 * go through the children first and then the extensions. Loading must have restored the ids before
 * afterLoad can register the template links.
 */
#include "model/element/CProElement.h"

#include "base/locale/Translate.h"
#include "base/services/CadServices.h"
#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "model/element/ElementCallbacks.h"
#include "model/element/ElementExtension.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementNaming.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/TemplateDepth.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/element/PartnerList.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <utility>

using dzt::model::ElementExtension;

ElementExtension::~ElementExtension() = default;

CProElement::CProElement(enProType type)
    : m_type(type)
{
    createExtensions();
    if (const CString* pattern = dzt::model::ElementNaming::instance().getDefaultPattern(type))
        m_namePattern = *pattern;
    // Derived constructors have not run yet, so a callback that calls a virtual method gets the
    // base version and finds no derived fields set. The extensions and the name pattern are in
    // place.
    fireElementCallbacks(dzt::model::kElementCreated, this, 0);
}

CProElement::~CProElement()
{
    m_destroying = true;
    fireElementCallbacks(dzt::model::kElementDeleted, this, 0);
    // Every display name that maps to the element goes, the one of its number text
    // among them, without making that text for each element of a project.
    dzt::model::ElementNaming::instance().forgetElement(this);
    // An element deleted while still listed by its parent leaves the list, so the
    // parent never deletes it a second time.
    if (m_parent) {
        // The returned pointer owns this element, whose destructor is already running, so it is
        // released instead of being allowed to delete it again.
        if (auto owned = m_parent->detachChild(this))
            owned.release();
        m_parent = nullptr;
    }

    // Each child leaves the list before it is deleted: a child that deletes a later
    // sibling (a template deleting its users) removes it from the list, so no child
    // is deleted twice.
    while (!m_children.empty()) {
        // The pointer lives for one round, so the child is deleted at its end, and with no parent
        // link its destructor does not search this list.
        std::unique_ptr<CProElement> child = std::move(m_children.back());
        m_children.pop_back();
        if (child)
            child->m_parent = nullptr;
    }
    deleteExtensions();

    dzt::cadServices().forgetElementHandles(this);
    // An element that follows a template itself takes no users along. Users are found by this
    // element's id, so the step comes before the id is unregistered.
    if (m_templateId == 0)
        deleteTemplateUsers();
    unregisterElementId(this);
    dzt::model::PartnerList::instance().forgetElement(this);
    if (m_treeItem) {
        dzt::treeUiServices().deleteTreeItem(m_treeItem);
        m_treeItem = nullptr;
    }
    deleteKeptItems();
    dzt::model::ElementUsersMap::instance().forgetElement(this);
}

void CProElement::deleteTemplateUsers()
{
    if (m_id == kNoId || m_id == kUnregisteredId)
        return;
    // Looked up one by one: deleting one user may delete another.
    for (DWORD userId : dzt::model::ElementIdRegistry::instance().templateUserIds(m_id)) {
        CProElement* user = getElementById(userId);
        // Skips a user that an earlier round has already deleted, one that is just being destroyed
        // and one that has since moved to another template.
        if (!user || user == this || user->m_destroying || user->m_templateId != m_id)
            continue;
        if (CProElement* parent = user->m_parent) {
            if (!parent->removeChild(user, true)) {
                if (auto owned = parent->detachChild(user))
                    owned.reset();
            }
        } else {
            delete user;
        }
    }
}

CProElement* CProElement::getTemplate() const
{
    if (m_templateId == 0)
        return nullptr;
    CProElement* templateElement = getElementById(m_templateId);
    // An element naming itself as template counts as having none, or the value and icon questions
    // would call themselves.
    return templateElement == this ? nullptr : templateElement;
}

// --- modification and checking ---

void CProElement::setModified(int code, bool down)
{
    // Set before the mark travels on: parent and template are called only while unmarked, so links
    // that lead back here end the recursion. The parent is called without down, which keeps the
    // siblings unmarked.
    m_modified = true;
    if (CProElement* templateElement = getTemplate(); templateElement && !templateElement->m_modified)
        templateElement->setModified(code, down);
    if (m_parent && !m_parent->m_modified)
        m_parent->setModified(code, false);
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        ElementExtension* extension = m_extensions[i].get();
        if (code == 0 || extension->getExtensionId() == static_cast<DWORD>(code))
            extension->onModified();
    }
    if (down)
        setModifiedDown(code);
}

void CProElement::setModifiedDown(int code)
{
    // Goes through setModified so that the parent and the template are marked as well; down is
    // false there, so it does not come back into this method.
    if (!m_modified)
        setModified(code, false);
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->setModifiedDown(code);
    if (CProElement* templateElement = getTemplate(); templateElement && !templateElement->m_modified)
        templateElement->setModifiedDown(code);
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        ElementExtension* extension = m_extensions[i].get();
        // Here one shared bit is enough, while setModified wants the whole id: code 0x30 reaches
        // an extension with id 0x10 here but not there.
        if (code == 0 || (extension->getExtensionId() & static_cast<DWORD>(code)) != 0)
            extension->onModified();
    }
}

bool CProElement::checkElement(int level)
{
    return checkElementWith(level, {});
}

// Runs one level of a check. Level 0 clears the count and later levels add to it, so it tells none
// from some, not how many: a child with 2 after level 0 and still 2 after level 1 brings its
// parent to 4.
bool CProElement::checkElementWith(int level, const std::vector<CProElement*>& moreChildren)
{
    bool answer = true;
    if (level == 0)
        m_problemCount = 0;
    auto checkChild = [&](CProElement* child) {
        // An unmarked child is skipped with its whole subtree. This relies on setModified passing
        // the mark up through the parents, or a change deep down would go unchecked.
        if (!child || !child->isModified())
            return;
        if (!child->checkElement(level))
            answer = false;
        m_problemCount += child->getProblemCount();
    };
    for (std::size_t i = 0; i < m_children.size(); ++i)
        checkChild(m_children[i].get());
    for (CProElement* child : moreChildren)
        checkChild(child);
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        if (m_extensions[i]->isModified() && !m_extensions[i]->check(level))
            answer = false;
    }
    m_problemCount += dzt::formulaServices().takeFormulaErrorCount();
    // Level 3 closes the check. With no problems the marks go, so the next check skips this
    // element; otherwise they stay and it is checked again.
    if (level == 3) {
        if (m_problemCount == 0) {
            m_modified = false;
            for (auto& extension : m_extensions)
                extension->setModifiedFlag(false);
        }
        updateTreeIcon(m_problemCount != 0);
    }
    return answer;
}

// --- passes over the tree ---

CProElement* CProElement::getElementByCadHandle(LPCTSTR handle)
{
    using dzt::CadHandleKind;
    using dzt::CadView;
    if (!handle || !*handle)
        return nullptr;
    // The active drawing: the 3D entity, the 3D label, the 2D entity, the 2D label.
    static constexpr std::pair<CadView, CadHandleKind> kOrder[] = {
        { CadView::ThreeD, CadHandleKind::Entity },
        { CadView::ThreeD, CadHandleKind::Label },
        { CadView::TwoD, CadHandleKind::Entity },
        { CadView::TwoD, CadHandleKind::Label },
    };
    for (const auto& [view, kind] : kOrder) {
        if (CProElement* element = dzt::cadServices().findElementByHandle(view, nullptr, handle, kind))
            return element;
    }
    return nullptr;
}

int CProElement::updateCadLabels()
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->updateCadLabels();
    return 1;
}

int CProElement::syncCadObjects()
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->syncCadObjects();
    return 1;
}

LPCTSTR CProElement::getNodeName()
{
    return u"";
}

void CProElement::updateElement()
{
    // The child pointers are copied first because an update may add or delete siblings. Each is
    // looked up in the list before it is used, and a child added meanwhile is not updated in this
    // pass.
    std::vector<CProElement*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children)
        children.push_back(child.get());
    for (CProElement* child : children) {
        if (getChildIndex(child) >= 0)
            child->updateElement();
    }
    for (std::size_t i = 0; i < m_extensions.size(); ++i)
        m_extensions[i]->update();
    // After a template was copied together with its users, the copied users follow the copied template.
    if (m_templateId != 0 && m_partner) {
        // A copied user U2 still names the old template T, whose partner is the copy T2. If T2 has
        // no user of this type yet, U2 is linked to T2 and leaves T.
        CProElement* templateElement = getTemplate();
        if (templateElement && templateElement->m_partner
            && templateElement->m_partner->getTemplateLinkedId(m_type) == 0)
            templateElement->m_partner->linkTemplateUser(this);
    }
}

void CProElement::afterLoad()
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->afterLoad();
    for (std::size_t i = 0; i < m_extensions.size(); ++i)
        m_extensions[i]->afterLoad();
    // A template id that was only set as a field is unknown to the registry; linking here enters
    // the pair, without which the template would not find its user. The template must already be
    // loaded.
    if (CProElement* templateElement = getTemplate())
        templateElement->linkTemplateUser(this);
}

bool CProElement::testChildren()
{
    bool any = false;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->testChildren())
            any = true;
    }
    return any;
}

void CProElement::broadcast(DWORD code, DWORD value)
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->broadcast(code, value);
    for (std::size_t i = 0; i < m_extensions.size(); ++i)
        m_extensions[i]->broadcast(code, value);
}

// --- copying (reading and writing are in CProElementIO.cpp) ---

void CProElement::copyFrom(CProElement* source)
{
    if (!source || source == this)
        return;
    // The copy goes through the written form: getProNode makes a new node of the source, and
    // setProNode reads it and deletes it, so nothing is left to free here.
    setProNode(source->getProNode(), false);
    updateElement();
}

CProElement* CProElement::assign(CProElement* source)
{
    copyFrom(source);
    return this;
}

void CProElement::deleteKeptItems()
{
    for (CProNodeBase* node : m_keptNodes)
        delete node;
    m_keptNodes.clear();
    for (CProAttBase* attribute : m_keptAttributes)
        delete attribute;
    m_keptAttributes.clear();
}

// --- extensions ---

ElementExtension* CProElement::addExtension(std::unique_ptr<ElementExtension> extension)
{
    if (!extension)
        return nullptr;
    extension->setOwner(this);
    DWORD id = extension->getExtensionId();
    // Finds the first higher id, so equal ids keep the order in which they were added: a new 20
    // among 10, 20 and 30 goes between 20 and 30.
    auto at = std::find_if(m_extensions.begin(), m_extensions.end(),
        [id](const auto& existing) { return existing->getExtensionId() > id; });
    return m_extensions.insert(at, std::move(extension))->get();
}

void CProElement::deleteExtensions()
{
    while (!m_extensions.empty()) {
        std::unique_ptr<ElementExtension> extension = std::move(m_extensions.front());
        m_extensions.erase(m_extensions.begin());
    }
}

// --- value access by four-character code ---
// The class's own codes (its field table) answer first; then the template, for
// numbers, and the extensions.

const dzt::model::FieldTable* CProElement::fieldTable() const
{
    return nullptr;
}

bool CProElement::getProperty(DWORD code, DWORD_PTR& value)
{
    return dzt::model::getFieldProperty(fieldTable(), *this, code, value);
}

bool CProElement::setProperty(DWORD, DWORD_PTR)
{
    return false;
}

bool CProElement::valueReserved(DWORD, DWORD)
{
    return false;
}

double CProElement::getDoubleValue(DWORD code, double defaultValue)
{
    if (double own = 0; dzt::model::getFieldDouble(fieldTable(), *this, code, own))
        return own;
    // With a template, the question goes there whole, default included, and this element's own
    // extensions are not asked. They answer only without a template or when the depth guard
    // declines.
    if (CProElement* templateElement = getTemplate()) {
        // getTemplate stops just a link to itself; two templates naming each other would go on
        // without end. The guard lives until the nested call returns.
        dzt::model::TemplateDepth depth;
        if (depth.ok())
            return templateElement->getDoubleValue(code, defaultValue);
    }
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        double value = 0;
        if (m_extensions[i]->getDouble(code, value))
            return value;
    }
    return defaultValue;
}

bool CProElement::setDoubleValue(DWORD code, double value)
{
    if (dzt::model::setFieldDouble(fieldTable(), *this, code, value))
        return true;
    // A value that is no field of the element's own is set in the template, and so its other users
    // see the change too.
    if (CProElement* templateElement = getTemplate()) {
        dzt::model::TemplateDepth depth;
        if (depth.ok())
            return templateElement->setDoubleValue(code, value);
    }
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        if (m_extensions[i]->setDouble(code, value))
            return true;
    }
    return false;
}

int CProElement::getIntValue(DWORD code, int defaultValue)
{
    if (int own = 0; dzt::model::getFieldInt(fieldTable(), *this, code, own))
        return own;
    if (CProElement* templateElement = getTemplate()) {
        dzt::model::TemplateDepth depth;
        if (depth.ok())
            return templateElement->getIntValue(code, defaultValue);
    }
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        int value = 0;
        if (m_extensions[i]->getInt(code, value))
            return value;
    }
    return defaultValue;
}

LPCTSTR CProElement::getStringValue(DWORD code)
{
    static CString shared;
    CString value;
    bool answered = dzt::model::getFieldText(fieldTable(), *this, code, value);
    for (std::size_t i = 0; !answered && i < m_extensions.size(); ++i)
        answered = m_extensions[i]->getString(code, value);
    if (!answered)
        return nullptr;
    // Assigned only now: an extension's answer may itself have asked for a string value.
    shared = value;
    return shared;
}

bool CProElement::copyStringValue(DWORD code, CString& value)
{
    LPCTSTR shared = getStringValue(code);
    if (!shared)
        return false;
    value = shared;
    return true;
}

bool CProElement::setStringValue(DWORD code, const CString& value)
{
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        if (m_extensions[i]->setString(code, value))
            return true;
    }
    return false;
}

// --- questions and hooks ---

bool CProElement::canBeChildOf(CProElement* parent)
{
    if (!parent || parent == this)
        return false;
    auto* registration = dzt::model::ElementTypeRegistry::instance().firstRegistrationOf(m_type);
    if (registration && !registration->movable)
        return false;
    return getAllowedChildClass(parent->getType(), m_type) != nullptr;
}

bool CProElement::canMoveTo(CProElement*)
{
    return false;
}

bool CProElement::canDelete(CProElement* deleting)
{
    CProElement* user = getElementUser(this);
    // A user that goes in the same deletion is no obstacle: with user and template both under the
    // deleted element, neither blocks the other. When deleting is null, a user found here blocks.
    if (user && !(user == deleting || (deleting && deleting->isAncestorOf(user)))) {
        CString name = user->getName();
        CString fullNumber = user->getFullNumber();
        // A nameless user is reported by its nearest named holder, with number and name taken from
        // the same element.
        for (CProElement* holder = user->getParent(); name.IsEmpty() && holder; holder = holder->getParent()) {
            name = holder->getName();
            fullNumber = holder->getFullNumber();
        }
        CString text;
        if (name.IsEmpty())
            text = translateTextW(u"Element wird benutzt und kann nicht gelöscht werden");
        else
            text.Format(
                translateTextW(u"Element wird in '%s %s' benutzt und kann nicht gelöscht werden"), fullNumber, name);
        MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->canDelete(deleting))
            return false;
    }
    return true;
}

int CProElement::getIconIndex()
{
    if (CProElement* templateElement = getTemplate()) {
        dzt::model::TemplateDepth depth;
        if (depth.ok())
            return templateElement->getIconIndex();
    }
    // Types lie two indexes apart: type 5 gives 16 and type 6 gives 18.
    return static_cast<int>(m_type) * 2 + 6;
}

bool CProElement::initNewElement()
{
    return true;
}

bool CProElement::onTreeNotify(int, DWORD_PTR, DWORD_PTR)
{
    return true;
}

bool CProElement::isComplete()
{
    return true;
}

void CProElement::addContextMenuItems(CKeywordContextMenu*) { }

void CProElement::onContextMenuCommand(UINT) { }

void CProElement::setPrintSelected(bool selected)
{
    m_printSelected = selected;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->setPrintSelected(selected);
}

// --- templates ---

CProElement* CProElement::getTemplateLinked(enProType type)
{
    // A user gets its template whatever type was asked for; the type counts only when this is a
    // template looking for a user.
    if (m_templateId != 0)
        return getElementById(m_templateId);
    return m_id == kNoId ? nullptr : getTemplateUserOfType(m_id, type);
}

DWORD CProElement::getTemplateLinkedId(enProType type)
{
    if (m_id == kNoId)
        return 0;
    CProElement* user = getTemplateUserOfType(m_id, type);
    return user ? user->getId() : 0;
}

void CProElement::linkTemplateUser(CProElement* user)
{
    if (!user || user == this)
        return;
    if (m_id == kNoId)
        registerElementId(this);
    if (user->m_id == kNoId)
        registerElementId(user);
    auto& registry = dzt::model::ElementIdRegistry::instance();
    // A user follows one template: the pair with a previous template goes, or that
    // template's destruction would take this user along.
    if (user->m_templateId != 0 && user->m_templateId != m_id)
        registry.removeTemplateUser(user->m_id, user->m_templateId);
    registry.addTemplateUser(user->m_id, m_id);
    // Changed last: the removal above needs the old id.
    user->m_templateId = m_id;
}

void CProElement::hideInTree(bool hidden)
{
    // Kept even when there is no tree item yet, so the state is not lost.
    setFlag(kHidden, hidden);
    if (!m_treeItem)
        return;
    if (dzt::ElementTree* tree = dzt::treeUiServices().getTreeCtrl(*this))
        tree->showItem(m_treeItem, hidden);
}
