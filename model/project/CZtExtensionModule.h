#pragma once
// One application module as the library sees it: its key, its entry in the
// project's module list, its enabled state and messages, and the operations
// through which it registers what it brings (element types, extensions, view
// and option pages, print topics), calculates and names tree icons. The
// project keeps every registered module, the library's own first.

#include "model/element/ProType.h"
#include "model/project/CZtModuleItem.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>

namespace dzt {
class ModulePrintTopic;
} // namespace dzt

class CZtExtensionModule {
public:
    // No material list, disabled, message not shown, the four option bytes set.
    CZtExtensionModule();
    // Deletes the material list through the material library, frees the
    // translation key cache and tells the host the module goes.
    virtual ~CZtExtensionModule();
    CZtExtensionModule(const CZtExtensionModule&) = delete;
    CZtExtensionModule& operator=(const CZtExtensionModule&) = delete;

    // --- virtual interface, in slot order ---
    // The project was reset.
    virtual void onProjectReset() = 0;
    // The project's recalculation; true.
    virtual bool calculate();
    // After the base print topics are registered.
    virtual void registerPrintTopics() = 0;
    // Registers the module's types, extensions, view pages and option pages.
    virtual void registerTypes() = 0;
    virtual void reserved4(DWORD_PTR a, DWORD_PTR b) = 0;
    // True while enabled; a disabled module that is the host's active one shows
    // its message once per disabled period.
    virtual bool isEnabled(DWORD_PTR unused);
    // Completes a new or loaded project (called by the host).
    virtual void onProjectLoaded() = 0;
    virtual bool reserved7(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual bool reserved8(DWORD_PTR a, DWORD_PTR b) = 0;
    virtual bool reserved9(DWORD_PTR a, DWORD_PTR b) = 0;
    // Whether the module has data for the parts list and print selection (ask),
    // or fills the parts list (fill); false.
    virtual bool hasProjectData(BOOL ask, BOOL fill);
    virtual void reserved11(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c);
    // The tree image index of the type's elements; 0.
    virtual int getIconIndex(enProType type);
    virtual void reserved13(DWORD_PTR a) = 0;

    int moduleId = 0;
    DWORD reservedValue = 0;
    // The module's list object of the material library (owned); null until it makes one.
    void* materialList = nullptr;
    std::unique_ptr<dzt::ModulePrintTopic> rootPrintTopic;
    CZtModuleItem moduleItem;
    CString text;
    DWORD counter = 0;
    CString disabledMessage;
    BYTE enabled = 0;
    BYTE messageShown = 0;
    BYTE optionBytes[4] = { 1, 1, 1, 1 };
};
