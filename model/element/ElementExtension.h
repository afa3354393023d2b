#pragma once
// What an element asks of its extensions. The extension class of the data
// model derives from this; the element owns its extensions and calls them
// for values, modification notices, checks and the update, after-load and
// broadcast passes.

#include "model/element/ElementFields.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CProElement;

namespace dzt::model {

class ElementExtension : public CObject {
public:
    ~ElementExtension() override;

    // The module key that selects the extension in modification codes.
    virtual DWORD getExtensionId() const = 0;
    virtual CProElement* getOwner() const = 0;
    virtual void setOwner(CProElement* owner) = 0;
    // The modified byte.
    virtual bool isModified() const = 0;
    virtual void setModifiedFlag(bool modified) = 0;

    // The modification notice: marks the extension (and its owner) modified.
    virtual void onModified() = 0;
    virtual bool check(int level) = 0;
    virtual void afterLoad() { }
    virtual void update() { }
    virtual void broadcast(DWORD code, DWORD value) { (void)code, (void)value; }

    // Value access by four-character code: true when the extension knows the code.
    // The defaults answer from the field table.
    virtual bool getInt(DWORD code, int& value) { return getFieldInt(fieldTable(), *this, code, value); }
    virtual bool getDouble(DWORD code, double& value) { return getFieldDouble(fieldTable(), *this, code, value); }
    virtual bool setDouble(DWORD code, double value) { return setFieldDouble(fieldTable(), *this, code, value); }
    virtual bool getString(DWORD code, CString& value) { return getFieldText(fieldTable(), *this, code, value); }
    virtual bool setString(DWORD code, const CString& value) { return (void)code, (void)value, false; }

    // The extension's field table (ElementFields.h); null for one without. Its class
    // reads and writes the table's attributes with readFieldAttribute and
    // writeFieldAttributes.
    virtual const FieldTable* fieldTable() const { return nullptr; }

protected:
    ElementExtension() = default;
};

} // namespace dzt::model
