#pragma once
// The base of every project element: a node of an owned tree (parent and
// ordered children) with an identity (type, number, name, unique id,
// template link), its extensions, the file items it keeps for writing back,
// and the virtual interface through which the rest of the system treats
// every element alike.

#include "model/element/ProType.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/Position.h"

#include <list>
#include <memory>
#include <vector>

class CProNodeBase;
class CProAttBase;
class CProElex;
class CKeywordContextMenu;

namespace dzt::model {
class ElementExtension;
class ElementIdRegistry;
class PartnerList;
struct FieldTable;
} // namespace dzt::model

class CProElement : public CObject {
public:
    // Flag bits; element classes set those that describe them in their constructors.
    static constexpr DWORD kSortedChildren = 0x4;
    static constexpr DWORD kHidden = 0x10;
    static constexpr DWORD kUnnumbered = 0x20;
    static constexpr DWORD kExpandByDefault = 0x40;
    static constexpr DWORD kRenumberOnPaste = 0x100;
    static constexpr DWORD kSeparateId = 0x400;
    static constexpr DWORD kExpanded = 0x800;

    // Reserved ids: none yet, and never in the id registry.
    static constexpr DWORD kNoId = 0;
    static constexpr DWORD kUnregisteredId = 0xFFFFFFFF;

    // addChild modes.
    static constexpr int kInsert = 0;
    static constexpr int kClone = 1;

    explicit CProElement(enProType type);
    ~CProElement() override;

    // --- virtual interface, in slot order ---
    // Sets the modified byte and passes the mark up to the parent and the template.
    virtual void setModified(int code, bool down);
    virtual void setModifiedDown(int code);
    virtual CProElement* getElementByCadHandle(LPCTSTR handle);
    virtual int updateCadLabels();
    virtual int syncCadObjects();
    // The node tag; the empty text for the base.
    virtual LPCTSTR getNodeName();
    virtual CProElement* moveTo(CProElement* newParent);
    virtual void updateElement();
    virtual void afterLoad();
    virtual bool testChildren();
    // Reads one attribute (the base: "ProEl", "Cad2D", "Cad3D", "Exp", "AllgBemerkung",
    // then the extensions); true when consumed.
    virtual bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading);
    // Reads the element from a node and deletes the node (null is ignored); what nothing
    // consumes is kept for writing back. Always true.
    virtual bool setProNode(CProNodeBase* node, bool loading);
    // A new node of the element (owned by the caller); null for a null tag.
    virtual CProNodeBase* getProNode();
    virtual void clearChildren();
    virtual int compareTo(CProElement* other);
    virtual bool canBeChildOf(CProElement* parent);
    virtual bool canMoveTo(CProElement* target);
    // Adds a child (null or a mode other than 0 and 1: through the chooser); answers it or null.
    virtual CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1);
    // False when the element is not a child; otherwise unlinks it and deletes it when asked.
    virtual bool removeChild(CProElement* child, bool destroy);
    virtual LPCTSTR getName();
    virtual CString getNumberText();
    virtual CProElement* getParent();
    virtual CString getFullNumber();
    virtual bool getProperty(DWORD code, DWORD_PTR& value);
    virtual bool setProperty(DWORD code, DWORD_PTR value);
    virtual double getDoubleValue(DWORD code, double defaultValue);
    virtual bool setDoubleValue(DWORD code, double value);
    virtual int getIntValue(DWORD code, int defaultValue);
    virtual bool valueReserved(DWORD code, DWORD argument);
    // Points into one shared text, valid until the next call; null when neither the field
    // table nor an extension answers. The library itself asks through copyStringValue.
    virtual LPCTSTR getStringValue(DWORD code);
    virtual bool setStringValue(DWORD code, const CString& value);
    virtual bool canDelete(CProElement* deleting);
    virtual int getIconIndex();
    virtual void copyFrom(CProElement* source);
    // False refuses a new element (a class may ask the user for data here).
    virtual bool initNewElement();
    // Child iteration; filter 0 matches any child. The position is empty at the end.
    virtual POSITION getFirstChildPosition(enProType filter);
    virtual CProElement* getNextChild(POSITION& position, enProType filter);
    virtual bool onTreeNotify(int code, DWORD_PTR a, DWORD_PTR b);
    // Merges a node tree into the existing children and deletes the node. Always true.
    virtual bool mergeProNode(CProNodeBase* node, DWORD argument);
    virtual bool isComplete();
    virtual bool checkElement(int level);
    // Numbers a new child and answers the number.
    virtual int assignNumber(CProElement* child);
    virtual void broadcast(DWORD code, DWORD value);
    virtual void addContextMenuItems(CKeywordContextMenu* menu);
    virtual void onContextMenuCommand(UINT id);
    // The class's field table (ElementFields.h), which the base reads, writes and
    // answers codes from; null for a class without fields of its own.
    virtual const dzt::model::FieldTable* fieldTable() const;

    // --- identity and fields ---
    enProType getType() const { return m_type; }
    // Sets the type alone (a room that becomes a room template).
    void setTypeField(enProType type) { m_type = type; }
    int getNumber() const { return m_number; }
    // Sets the number field alone (no conflict check, no reordering).
    void setNumberField(int number) { m_number = number; }
    const CString& getOwnName() const { return m_name; }
    const CString& getNamePattern() const { return m_namePattern; }
    void setNamePattern(const CString& pattern) { m_namePattern = pattern; }
    DWORD getFlags() const { return m_flags; }
    bool hasFlag(DWORD bit) const { return (m_flags & bit) != 0; }
    void setFlag(DWORD bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    int getProblemCount() const { return m_problemCount; }
    void setProblemCount(int count) { m_problemCount = count; }
    DWORD getId() const { return m_id; }
    // Sets the id field without touching the registry (readers and the registry use it).
    void setIdField(DWORD id) { m_id = id; }
    DWORD getTemplateId() const { return m_templateId; }
    void setTemplateId(DWORD id) { m_templateId = id; }
    // The template this element uses, when it uses one and it exists.
    CProElement* getTemplate() const;
    HTREEITEM getTreeItem() const { return m_treeItem; }
    void setTreeItem(HTREEITEM item) { m_treeItem = item; }
    CProElement* getPartner() const { return m_partner; }
    void setPartner(CProElement* partner) { m_partner = partner; }
    bool isModified() const { return m_modified; }
    void setModifiedFlag(bool modified) { m_modified = modified; }
    const CString& getRemark() const { return m_remark; }
    void setRemark(const CString& remark) { m_remark = remark; }
    bool isPrintSelected() const { return m_printSelected; }
    // Sets the flag on the element and all its descendants.
    void setPrintSelected(bool selected);
    CProElement* assign(CProElement* source);
    // getStringValue's answer as a copy of its own; false when nothing answers.
    bool copyStringValue(DWORD code, CString& value);
    // True while the destructor runs.
    bool isBeingDestroyed() const { return m_destroying; }

    // --- extensions and kept file items (owned) ---
    const std::vector<std::unique_ptr<dzt::model::ElementExtension>>& extensions() const { return m_extensions; }
    // Takes the extension over and inserts it after the extensions with a lower or equal id.
    dzt::model::ElementExtension* addExtension(std::unique_ptr<dzt::model::ElementExtension> extension);
    // Deletes every extension.
    void deleteExtensions();
    std::vector<CProNodeBase*>& keptNodes() { return m_keptNodes; }
    std::vector<CProAttBase*>& keptAttributes() { return m_keptAttributes; }
    // Deletes the kept nodes and attributes.
    void deleteKeptItems();
    // Creates the extensions registered for the element's type, in registry order.
    void createExtensions();
    // The first extension with the tag (case-sensitive), or null.
    CProElex* getElex(LPCTSTR tag) const;
    // Null for 0; the extension with the id, else one with the id's low four bits cleared.
    CProElex* getElexById(DWORD id) const;

    // --- reading and writing ---
    // Creates, attaches and reads a child for a node whose tag is registered under the
    // element's type; keeps any other node (and any node more than 200 levels deep) for
    // writing back and answers null.
    CProElement* createChildFromNode(CProNodeBase* node, bool loading);
    // Appends "ProEl" (unless the element has nothing to say in it) and "AllgBemerkung".
    void writeProElAttribut(CProNodeBase* node);
    // Puts the element's node text on the clipboard; false when nothing was put.
    bool copyToClipboard();

    // --- templates ---
    // The template, or for a template its first user of the type; null when none.
    CProElement* getTemplateLinked(enProType type);
    DWORD getTemplateLinkedId(enProType type);
    // Makes this element the template of the user (both get ids when they have none).
    void linkTemplateUser(CProElement* user);
    // Sets or clears the hidden flag and hides or shows the tree item.
    void hideInTree(bool hidden);

    // --- tree navigation and changes ---
    const std::vector<std::unique_ptr<CProElement>>& children() const { return m_children; }
    int getChildCount() const { return static_cast<int>(m_children.size()); }
    CProElement* getChildAt(int index) const;
    // Sets the parent link alone (the element is not added to the parent's list).
    void setParentField(CProElement* parent) { m_parent = parent; }
    CProElement* getAncestorOfType(enProType type);
    CProElement* getAncestorOfClass(const CRuntimeClass* runtimeClass);
    CProElement* getChildOfType(enProType type, CProElement* after = nullptr);
    CProElement* getChildOfClass(const CRuntimeClass* runtimeClass, CProElement* after = nullptr);
    POSITION getNthChild(int n, enProType type);
    CProElement* getChildByName(LPCTSTR name);
    int getChildIndex(const CProElement* child) const;
    bool isAncestorOf(const CProElement* element) const;
    CProElement* findDescendantById(DWORD id);
    CProElement* getNthDescendantOfType(enProType type, int& counter);
    CProElement* getNextInSubtreeOfType(enProType type, CProElement* after);
    CProElement* getNextInSubtreeOfClass(const CRuntimeClass* runtimeClass, CProElement* after);
    void collectDescendantsOfType(enProType type, std::vector<CProElement*>& list);
    POSITION getFirstChildInRangePosition(enProType low, enProType high);
    CProElement* getNextChildInRange(POSITION& position, enProType low, enProType high);
    POSITION getFirstChildOfClassPosition(const CRuntimeClass* runtimeClass);
    CProElement* getNextChildOfClass(POSITION& position, const CRuntimeClass* runtimeClass);
    // setProperty on every child of the type; false at the first refusal.
    bool setChildrenProperty(DWORD code, DWORD_PTR value, enProType type);
    // Makes count - 1 copies of the child right after it.
    void duplicateChild(CProElement* child, int count);
    void sortChildrenByNumber();

    // --- numbering and naming ---
    int getFreeNumber(enProType type, int start);
    CProElement* getChildByNumber(int number, enProType type);
    // Changes the number; a taken number (of another sibling) is refused with a message.
    bool setNumber(int number, LPCTSTR message = nullptr);
    void setName(LPCTSTR name);
    void setDefaultNamePattern(LPCTSTR pattern);
    void copyNaming();
    void registerDisplayName();
    void unregisterDisplayName();
    void makeDisplayNameUnique();
    void updateTreeItem();
    void updateTreeIcon(bool problem);

protected:
    // The base check, walking the children and then the given elements that hang
    // under this one without being in its child list.
    bool checkElementWith(int level, const std::vector<CProElement*>& moreChildren);

    enProType m_type;
    int m_number = 0;
    CString m_name;
    CString m_namePattern;
    HTREEITEM m_treeItem = nullptr;
    DWORD m_flags = 0;
    int m_problemCount = 0;
    DWORD m_id = kNoId;
    DWORD m_templateId = 0;
    std::vector<std::unique_ptr<CProElement>> m_children;
    std::vector<CProNodeBase*> m_keptNodes;
    std::vector<CProAttBase*> m_keptAttributes;
    CProElement* m_parent = nullptr;
    CProElement* m_partner = nullptr;
    std::vector<std::unique_ptr<dzt::model::ElementExtension>> m_extensions;
    bool m_modified = false;
    bool m_printSelected = true;
    CString m_remark;

private:
    // Inserts an owned child before the index (clamped) and sets its parent.
    void insertChildAt(std::size_t index, std::unique_ptr<CProElement> child);
    // Unlinks a child and hands it to the caller; null when it is not a child.
    std::unique_ptr<CProElement> detachChild(CProElement* child);
    void refreshTreeItemText();
    CString buildTreeText();
    void deleteTemplateUsers();

    bool m_destroying = false;
    // Above 0 while a clone reads its copy: the copy links no partners, so the
    // original stays as it was.
    static int s_cloneReads;
};
