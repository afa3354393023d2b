#pragma once
// What the modules and the project need of the print subsystem.

#include "platform/core/WinTypes.h"

#include <memory>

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
};

class PrintServices {
public:
    virtual ~PrintServices();
    // The module's root topic, or null (the base).
    virtual std::unique_ptr<ModulePrintTopic> createRootPrintTopic(CZtExtensionModule& module);
};

} // namespace dzt
