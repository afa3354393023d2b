#pragma once
// An element extension: a record of a module's own data that every element of
// a registered type carries. It is saved as a child node of its element (or,
// when its node has no name, as attributes of the element's node), answers
// values by four-character code and follows its owner's modification and
// check cycle. Module classes derive from it.

#include "model/element/ElementExtension.h"
#include "platform/core/CString.h"

class CProNodeBase;

class CProElex : public dzt::model::ElementExtension {
public:
    // Tag and remark empty, no owner, modified, id 0, bits 0 to 3 set.
    CProElex();
    ~CProElex() override;

    // --- virtual interface, in slot order ---
    // Answers the owner's testChildren question for classes that ask their extensions.
    virtual bool testOwner(CProElement* element);
    // Reads one attribute of the extension's node; true when consumed.
    virtual bool setAttribute(LPCTSTR name, LPCTSTR value, bool loading) = 0;
    // Reads the node and deletes it: every attribute is offered to setAttribute and
    // deleted, consumed or not; child nodes go with the node. Answers false.
    virtual bool setProNode(CProNodeBase* node, bool loading);
    virtual void reserved8(DWORD_PTR argument);
    // A new node (owned by the caller) or null; a node without a name puts its
    // attributes into the owner's node.
    virtual CProNodeBase* getProNode() = 0;
    virtual bool reserved16(DWORD code, DWORD argument);
    // Level 3 with a problem-free owner clears the modified byte; always true.
    bool check(int level) override;
    // Merges a node tree into child elements the extension keeps; the base merges
    // nothing, answers false and leaves the node with the caller.
    virtual bool mergeProNode(CProNodeBase* node, DWORD argument);
    virtual void reserved20(DWORD_PTR argument);
    // Marks the extension and, when it is not marked yet, its owner (down, with the extension id).
    void onModified() override;
    // Bit (0 to 15) over the rooms below the owner: 1 all set, 0 all clear, 2 mixed;
    // the own bit when no room answers.
    virtual int getBit(int bit);
    // Sets the bit here and in the matching extension of every element below the owner.
    virtual void setBit(int bit, bool on);
    virtual DWORD reserved25();
    virtual DWORD reserved26(DWORD_PTR argument);
    // Sets the value to 0 and answers 7.
    virtual DWORD reserved27(DWORD& value);
    virtual bool reserved28(DWORD_PTR argument);

    // --- the element's view of it ---
    DWORD getExtensionId() const override { return m_extensionId; }
    CProElement* getOwner() const override { return m_owner; }
    void setOwner(CProElement* owner) override { m_owner = owner; }
    bool isModified() const override { return m_modified; }
    void setModifiedFlag(bool modified) override { m_modified = modified; }

    const CString& getTag() const { return m_tag; }
    const CString& getRemark() const { return m_remark; }
    void setRemark(const CString& remark) { m_remark = remark; }
    DWORD getBits() const { return m_bits; }

protected:
    CString m_tag;
    CProElement* m_owner = nullptr;
    bool m_modified = true;
    DWORD m_extensionId = 0;
    DWORD m_bits = 0xF;
    CString m_remark;
};
