#pragma once
// Extension-module support: a library registers with the class library
// through its AFX_EXTENSION_MODULE record and joins the application's
// resource and runtime-class chain with a CDynLinkLibrary object, which the
// class library owns until the library ends its extension module.

#include "platform/core/StateRegistration.h"
#include "platform/core/CObject.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
    CRuntimeClass* pFirstSharedClass = nullptr;
    void* pFirstSharedFactory = nullptr;
};

// Initialises the record for a loaded module; FALSE for a null or unknown
// handle. Initialising a record twice is harmless.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Deletes the module's chain entries (with bAll those of every module) and clears the record.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

class CDynLinkLibrary : public CObject {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    // Appends the module to the resource chain; the class library owns the object.
    CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;

private:
    int m_chainId;
};

namespace dzt::afx {

// The class library starts: the platform's own resource module (the system
// icons, the class library's strings and templates) joins the resource chain
// as a system library, so lookups find it after every other module. Once per
// chain; false when the module is missing.
bool startClassLibrary();

// How many CDynLinkLibrary objects the class library holds for a module.
int dynLinkLibraryCount(HMODULE module);
// Deletes every CDynLinkLibrary (tests only).
void resetExtensionModulesForTests();

} // namespace dzt::afx

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kExtensionModulesState;
