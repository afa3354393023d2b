#pragma once
// One table of project variables: a title, the prefix that heads every code
// of the table ("T05") and the highest number its views show. The variables
// themselves live in the project's variable store, so two tables of one
// prefix share them; the table writes them into its node and registers them
// again when it is read.

#include "base/services/FormulaServices.h"
#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"

class CVarTabelle : public CProElement, public dzt::FormulaVariableTable {
    DECLARE_DYNCREATE(CVarTabelle)
    DZT_ELEMENT_ROW(CVarTabelle)
    DZT_ELEMENT_FIELDS
public:
    // No new-element placeholder row in the tree.
    static constexpr DWORD kNoPlaceholderRow = 0x1;
    static constexpr int kDefaultHighestNumber = 99;

    CVarTabelle();
    ~CVarTabelle() override;

    const CString& prefix() const { return m_prefix; }
    void setPrefix(const CString& prefix) { m_prefix = prefix; }
    int highestNumber() const { return m_highestNumber; }
    void setHighestNumber(int number) { m_highestNumber = number; }

    // False (output untouched) when the store has no name or no value of variable n.
    bool getVariableName(CString& name, int n) const;
    bool getVariableValue(double& value, int n) override;
    // An empty name removes the name alone; the value stays.
    void setVariableName(const CString& name, int n);
    void setVariableValue(double value, int n);

    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    bool setProNode(CProNodeBase* node, bool loading) override;
    CProNodeBase* getProNode() override;
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    bool removeChild(CProElement* child, bool destroy) override;
    bool canDelete(CProElement* deleting) override;
    int getIconIndex() override;
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;

private:
    // The third field of "GD" is read and ignored; it is written empty.
    CString reservedField() const { return CString(); }
    void setReservedField(CString) { }
    // The key of variable n, or 0 when the table addresses nothing there.
    DWORD keyOf(int n) const;

    int m_highestNumber = kDefaultHighestNumber;
    CString m_prefix;
};
