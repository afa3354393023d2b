#pragma once
// The library's entry routine. The host calls it with DLL_PROCESS_ATTACH right
// after loading the library (or at start when it links the library) and with
// DLL_PROCESS_DETACH before unloading it (or before exit).

#include "platform/afx/AfxExtensionModule.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

// Attach: globals, extension module, drop messages, visual manager, crash
// guard; 0 when the extension module cannot be initialised. Detach: the
// reverse. Thread notifications change nothing. Every reason answers 1 else.
extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace dzt::entry {

// The library's own module, remembered at attach; null before.
HINSTANCE libraryInstance();
// The library's registration with the class library.
AFX_EXTENSION_MODULE& extensionModule();
// True between a successful attach and the detach.
bool libraryAttached();

} // namespace dzt::entry
