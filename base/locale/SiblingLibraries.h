#pragma once
// The sibling libraries of the product family, loaded on their first call
// through the delay-load hooks below. They are not on the system's search
// path: the notification hook finds them beside the host program or in the
// "Dll" ("dorsysDll" for the CAD library) folder below "Common Files" of the
// host's folder or of one of its parents, and hands each the company name
// and the current language. The failure hook tells the user once which part
// is missing; its functions then answer 0.

#include "platform/core/StateRegistration.h"
#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/module/DelayLoad.h"

// Acts on the pre-load notification only: answers the sibling's module (as a FARPROC) or null.
FARPROC delayLoadNotifyHook(unsigned code, DelayLoadInfo* info);
// Acts on a library that does not load (3) and a function that is missing (4):
// one message box until the next library load starts; answers a substitute so
// that the imports are bound to stubs that answer 0. Null for other codes.
FARPROC delayLoadFailureHook(unsigned code, DelayLoadInfo* info);

// Finds and loads a sibling; null when it is nowhere. After a load from a
// file (not a reuse) its "setRegCompany", "initLanguage" and "changeLanguage" are called.
HMODULE loadSiblingModule(LPCTSTR name);
// The loaded extension library whose file name starts with the prefix and
// whose extension starts like the requested one; loaded once more. Null when none.
HMODULE findLoadedModuleByPattern(LPCTSTR name, int prefixLength, LPCTSTR extension);
// Loads the file; null when it does not load.
HMODULE loadLibraryPath(LPCTSTR path);

namespace dzt::siblings {

// The sibling libraries; each import of the library names one of them.
inline dzt::module::DelayLoadLibrary cadCon { "dorCADCon100x32.so", &delayLoadNotifyHook, &delayLoadFailureHook };
inline dzt::module::DelayLoadLibrary mat { "dorMat100x32.so", &delayLoadNotifyHook, &delayLoadFailureHook };
inline dzt::module::DelayLoadLibrary grid { "DorvanGl100x32.so", &delayLoadNotifyHook, &delayLoadFailureHook };
inline dzt::module::DelayLoadLibrary addressStore { "AddrStore100x32.so", &delayLoadNotifyHook, &delayLoadFailureHook };
inline dzt::module::DelayLoadLibrary fetchKeeper { "FetchKeeper100x32.so", &delayLoadNotifyHook,
    &delayLoadFailureHook };

// The message-shown flag.
bool failureMessageShown();
// Clears the flag and unloads every sibling.
void resetForTests();

} // namespace dzt::siblings

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kSiblingLibrariesState;
