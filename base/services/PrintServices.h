#pragma once
// What the modules and the project need of the print subsystem.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <utility>
#include <vector>

class CZtExtensionModule;

namespace dzt {

// A module's root print topic, made and destroyed with the module.
class ModulePrintTopic {
public:
    virtual ~ModulePrintTopic();
};

// Where a report's header values go (the report's data tree).
class IPrintHeaderTarget {
public:
    virtual ~IPrintHeaderTarget();
    // Sets or replaces the named value.
    virtual void setValue(LPCTSTR name, LPCTSTR value) = 0;
};

// A report's data tree: named values and child rows.
class IPrintDataTree : public IPrintHeaderTarget {
public:
    // A new child row, appended and owned by this tree.
    virtual IPrintDataTree* addChild() = 0;
    // Removes (deletes) the last child row; nothing when there is none.
    virtual void removeLastChild() = 0;
    // Deletes every child row and value.
    virtual void clear() = 0;
};

// The print engine a report hands its data trees to; it does not own them.
class IPrintEngine {
public:
    virtual ~IPrintEngine();
    virtual void addDataTree(IPrintDataTree* tree) = 0;
    // The print selection's option to print only the catalogue components in use (the base: off).
    virtual bool onlyComponentsInUse();
};

// A data tree that keeps its values and rows in memory (what the base makes).
class MemoryDataTree : public IPrintDataTree {
public:
    MemoryDataTree();
    ~MemoryDataTree() override;
    void setValue(LPCTSTR name, LPCTSTR value) override;
    IPrintDataTree* addChild() override;
    void removeLastChild() override;
    void clear() override;

    // The value of the first variable of the name (without regard to case), or null.
    const CString* value(LPCTSTR name) const;
    const std::vector<std::pair<CString, CString>>& values() const { return m_values; }
    const std::vector<std::unique_ptr<MemoryDataTree>>& rows() const { return m_rows; }

private:
    std::vector<std::pair<CString, CString>> m_values;
    std::vector<std::unique_ptr<MemoryDataTree>> m_rows;
};

class PrintServices {
public:
    virtual ~PrintServices();
    // A new, empty data tree for a report; the base keeps it in memory.
    virtual std::unique_ptr<IPrintDataTree> createDataTree();
    // The module's root topic, or null (the base).
    virtual std::unique_ptr<ModulePrintTopic> createRootPrintTopic(CZtExtensionModule& module);
};

} // namespace dzt
