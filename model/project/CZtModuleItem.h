#pragma once
// A module's entry in the project's module list: its titles, its key, the
// root element it shows under, whether it is enabled and the module object
// that owns it. Non-owning links.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CProElement;
class CZtExtensionModule;

struct CZtModuleItem {
    CString title;
    CString secondTitle;
    int moduleId = 0;
    CProElement* rootElement = nullptr;
    DWORD enabled = 0; // bit 0: the module may be used
    CZtExtensionModule* owner = nullptr;
};
