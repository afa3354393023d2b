#pragma once
// One application module as the library sees it: its key, its entry in the
// project's module list, its enabled state and messages. The project calls
// every registered module on a reset; the module's other operations (type
// registration, calculation, print topics) are added by its own layer.

#include "model/project/CZtModuleItem.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CZtExtensionModule {
public:
    CZtExtensionModule();
    virtual ~CZtExtensionModule();
    CZtExtensionModule(const CZtExtensionModule&) = delete;
    CZtExtensionModule& operator=(const CZtExtensionModule&) = delete;

    // The project was reset.
    virtual void onProjectReset() = 0;

    int moduleId = 0;
    DWORD reservedValue = 0;
    // The module's list object of the material library (owned); null until it makes one.
    void* materialList = nullptr;
    CZtModuleItem moduleItem;
    CString text;
    DWORD counter = 0;
    CString disabledMessage;
    BYTE enabled = 0;
    BYTE messageShown = 0;
    BYTE optionBytes[4] = { 1, 1, 1, 1 };
};
