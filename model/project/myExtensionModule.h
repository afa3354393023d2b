#pragma once
// The library's own module: it registers the base element types, the base
// extensions, view and option pages and gives the project its default
// variable tables. One object for the library's life; its entry is the first
// of the project's module list.

#include "platform/core/StateRegistration.h"
#include "model/project/CZtExtensionModule.h"

class myExtensionModule : public CZtExtensionModule {
public:
    myExtensionModule();
    ~myExtensionModule() override;

    void onProjectReset() override;
    bool calculate() override;
    // The base topics are registered by the print-topic registration itself.
    void registerPrintTopics() override;
    void registerTypes() override;
    void reserved4(DWORD_PTR a, DWORD_PTR b) override;
    // Adds the variable tables "P" and "R" that the variables folder lacks.
    void onProjectLoaded() override;
    bool reserved7(DWORD_PTR a, DWORD_PTR b) override;
    bool reserved8(DWORD_PTR a, DWORD_PTR b) override;
    bool reserved9(DWORD_PTR a, DWORD_PTR b) override;
    int getIconIndex(enProType type) override;
    void reserved13(DWORD_PTR a) override;
    virtual void reserved14(DWORD_PTR a, DWORD_PTR b);
    virtual bool reserved15(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d);
    virtual bool reserved16(DWORD_PTR a, DWORD_PTR b);

    // The library's attach: the module's entry (id 16, "Allgemein") in the
    // project's lists, the module first. A second call adds nothing.
    void prepareEntry();
};

namespace dzt::model {

// Indexes in the host's tree image list of the icons the base types share.
struct BaseTreeImages {
    int materials = 0; // materials and material groups
    int sanitaryFixtures = 0;
    int variables = 0; // the variable and master-data folders
    int roomComponents = 0;
    int tradeRoots = 0; // heat-generator root, control, electrical, gas and drinking-water roots
};

// Set by the module's type registration.
const BaseTreeImages& baseTreeImages();

// The one module object (made on first use).
myExtensionModule& baseModule();
// Start-up list entry points: make the module and hook its entry into the
// library's attach; destroy it.
void constructBaseModule();
void destroyBaseModule();
bool baseModuleExists();
// A fresh module and no tree images.
void resetBaseModuleForTests();

} // namespace dzt::model

// The tree image index of the variable and master-data folders, for the host.
extern int varsFolderTreeImage;

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kLibraryModuleState;
