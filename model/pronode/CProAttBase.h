#pragma once
// One attribute of a ProNode: a name and a one-line value, both texts.

#include "model/pronode/ProNodePool.h"
#include "model/pronode/ProString.h"
#include "platform/core/WinTypes.h"

#include <string_view>

class CProNodeBase;
namespace dzt {
struct MaterialValueRecord;
struct MaterialRefRecord;
struct MaterialListRecord;
} // namespace dzt

class CProAttBase {
public:
    CProAttBase() = default;
    // A null text is taken as empty.
    explicit CProAttBase(LPCTSTR name);
    CProAttBase(LPCTSTR name, LPCTSTR value);
    CProAttBase(std::u16string_view name, std::u16string_view value);
    // Encodes a record into the value (see AttValueCodec.h for the fields).
    CProAttBase(LPCTSTR name, const dzt::MaterialValueRecord& record);
    CProAttBase(LPCTSTR name, const dzt::MaterialRefRecord& record);
    CProAttBase(LPCTSTR name, const dzt::MaterialListRecord& record);
    ~CProAttBase();
    CProAttBase(const CProAttBase&) = delete;
    DZT_PRONODE_POOLED(CProAttBase)
    CProAttBase& operator=(const CProAttBase&) = delete;

    dzt::ProText getName() const { return m_name.text(); }
    dzt::ProText getValue() const { return m_value.text(); }
    void setName(LPCTSTR name)
    {
        noteChange();
        m_name.assign(name ? name : u"");
    }
    void setName(std::u16string_view name)
    {
        noteChange();
        m_name.assign(name);
    }
    void setValue(LPCTSTR value)
    {
        noteChange();
        m_value.assign(value ? value : u"");
    }
    void setValue(std::u16string_view value)
    {
        noteChange();
        m_value.assign(value);
    }

    // Moves the value composed by the codec into this attribute and empties
    // the codec's write buffer.
    void takeValue();

    // The node that owns this attribute, if any.
    CProNodeBase* getOwner() const { return m_owner; }
    // The owner's next attribute in list order, or none.
    CProAttBase* getNext() const { return m_next; }

    // Shared storage of the texts, for the tree's own copies.
    const dzt::ProString& nameStorage() const { return m_name; }
    const dzt::ProString& valueStorage() const { return m_value; }
    void setNameStorage(const dzt::ProString& s)
    {
        noteChange();
        m_name = s;
    }
    void setValueStorage(const dzt::ProString& s)
    {
        noteChange();
        m_value = s;
    }

private:
    friend class CProNodeBase;
    void noteChange();
    // The attribute leaves its tree: its texts become its own.
    void ownTexts()
    {
        m_name.own();
        m_value.own();
    }

    dzt::ProString m_name;
    dzt::ProString m_value;
    CProNodeBase* m_owner = nullptr;
    CProAttBase* m_next = nullptr;
};
