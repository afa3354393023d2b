#include "entry/DllMain.h"

#include "base/host/CHostState.h"
#include "base/host/CrashGuard.h"
#include "base/region/CRegionManager.h"
#include "base/services/ServiceRecord.h"
#include "entry/LibraryServices.h"
#include "model/project/myExtensionModule.h"
#include "entry/LibraryExports.h"
#include "entry/StartupList.h"
#include "base/locale/Translate.h"
#include "base/locale/TranslationState.h"
#include "platform/afx/CGdiObject.h"
#include "platform/afx/CMFCVisualManager.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/SystemClasses.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ImageObjects.h"
#include "platform/testing/ModalScripts.h"
#include "platform/win/RegisteredMessages.h"
#include "platform/win/WinUser.h"

#include <cassert>
#include <cstdlib>
#include "ui/CdorVisualManager.h"

namespace dzt::entry {

namespace {

using namespace dzt::host;

HINSTANCE g_instance = nullptr;
AFX_EXTENSION_MODULE g_extensionModule;
bool g_attached = false;

void attachSteps(HINSTANCE instance)
{
    // The library's own module serves resources until a language module replaces it.
    setTranslationLibraryInstance(instance);
    // A host that linked the library finds its ordinals only once they are registered.
    registerLibraryExports(instance);
    // The platform's own resources are found after the library's and the host's.
    dzt::afx::startClassLibrary();
    // The class library owns the object from here on.
    new CDynLinkLibrary(g_extensionModule);

    dzt::model::baseModule().prepareEntry();

    CHostState* s = getHostState();
    s->msgCanDropProElementType = RegisterWindowMessage(u"CanDropProElementTypeV11");
    s->msgCanDropProElement = RegisterWindowMessage(u"CanDropProElementV11");
    s->msgClipboardDropProElement = RegisterWindowMessage(u"ClipboardDropProElementV11");
    s->msgDropProElement = RegisterWindowMessage(u"DropProElementV11");
    // Lets windows of other integrity levels ask and drop through the clipboard.
    if (auto filter = dzt::win::findChangeWindowMessageFilter()) {
        filter(s->msgCanDropProElementType, MSGFLT_ADD);
        filter(s->msgClipboardDropProElement, MSGFLT_ADD);
    }

    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CdorVisualManager));
    installCrashGuard();
}

void detachSteps()
{
    AfxTermExtensionModule(g_extensionModule);
    if (CHostState* s = hostStateIfConstructed()) {
        CFont* bold = s->boldFont;
        CFont* plain = s->guiFont;
        s->boldFont = nullptr;
        s->guiFont = nullptr;
        delete bold;
        delete plain;
    }
    CRegionManager::release();
    freeTranslationCache();
    removeCrashGuard();
}

// A host that exits while attached: the library comes down in its own order
// before the run-time destroys the statics its teardown still uses.
void detachAtExit()
{
    if (g_attached)
        DllMain(g_instance, DLL_PROCESS_DETACH, nullptr);
}

} // namespace

HINSTANCE libraryInstance()
{
    return g_instance;
}

AFX_EXTENSION_MODULE& extensionModule()
{
    return g_extensionModule;
}

bool libraryAttached()
{
    return g_attached;
}

} // namespace dzt::entry

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    using namespace dzt::entry;
    using namespace dzt::host;
    if (reason == DLL_PROCESS_ATTACH) {
        // The system attaches once per load; a repeated call keeps the one registration.
        if (g_attached)
            return 1;
        // Windows painted by default draw through device contexts from here on.
        dzt::gdi::installDefaultPainting();
        // Cursors of modules are made by the drawing layer.
        dzt::gdi::installImageLoaders();
        // The standard controls are there for every module, as the system's are.
        dzt::controls::registerSystemClasses();
        dzt::controls::installWindowScrollBars();
        // Modal runs take their scripts from the driver.
        dzt::drive::installModalScripts();
        runStartup();
        assert(libraryServicesInstalled());
        if (!AfxInitExtensionModule(g_extensionModule, instance))
            return 0;
        g_instance = instance;
        attachSteps(instance);
        g_attached = true;
        static const bool exitHandler = std::atexit(&detachAtExit) == 0;
        (void)exitHandler;
        return 1;
    }
    if (reason == DLL_PROCESS_DETACH) {
        detachSteps();
        g_attached = false;
        g_instance = nullptr;
        runTeardown();
        return 1;
    }
    return 1;
}
