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

class PrintServices {
public:
    virtual ~PrintServices();
    // The module's root topic, or null (the base).
    virtual std::unique_ptr<ModulePrintTopic> createRootPrintTopic(CZtExtensionModule& module);
};

} // namespace dzt
