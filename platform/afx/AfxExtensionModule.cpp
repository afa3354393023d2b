/*
 * Keeps a process-wide list of library objects, each paired with an entry in the resource chain.
 * The constructor joins both and the destructor leaves both, so deleting an object is all it takes
 * to unregister it. The objects are deleted from here and must therefore come from new. The
 * destructor takes the list's lock itself, so bulk deletion must run without it.
 */
#include "platform/afx/AfxExtensionModule.h"

#include "platform/gdi/ImageObjects.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"

#include <algorithm>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {

std::mutex g_lock;
// Made on first use and never destroyed, so the list stays usable while other statics are torn
// down at exit.
std::vector<CDynLinkLibrary*>& libraries()
{
    static auto* list = new std::vector<CDynLinkLibrary*>();
    return *list;
}

} // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module)
{
    // An initialised record keeps its first handles, even if a different module is passed now.
    if (state.bInitialized)
        return TRUE;
    if (!module || !dzt::module::ModuleTable::instance().isLoaded(module))
        return FALSE;
    state.hModule = module;
    state.hResource = module;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    if (!state.bInitialized)
        return;
    // Collected first and deleted after the lock is released: the destructor locks the same
    // non-recursive mutex and erases from the list being walked.
    std::vector<CDynLinkLibrary*> doomed;
    {
        std::lock_guard lock(g_lock);
        for (auto* lib : libraries())
            if (bAll || lib->m_hModule == state.hModule)
                doomed.push_back(lib);
    }
    for (auto* lib : doomed)
        delete lib;
    state = AFX_EXTENSION_MODULE {};
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule)
    , m_hResource(state.hResource)
    , m_bSystem(bSystem)
    , m_chainId(dzt::module::ResourceChain::instance().addLibrary(state.hModule, state.hResource, bSystem != FALSE))
{
    std::lock_guard lock(g_lock);
    libraries().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    // Done before locking, so g_lock is not held during the call into the chain.
    dzt::module::ResourceChain::instance().removeLibrary(m_chainId);
    std::lock_guard lock(g_lock);
    auto& list = libraries();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

namespace dzt::afx {

bool startClassLibrary()
{
    HMODULE resources = gdi::ImageObjects::instance().systemModule();
    if (!resources)
        return false;
    // The chain itself is searched, so a repeated start adds no second entry.
    for (const auto& e : module::ResourceChain::instance().entries())
        if (e.systemLibrary && e.resource == resources)
            return true;
    AFX_EXTENSION_MODULE state;
    state.bInitialized = TRUE;
    // This function's own address finds the module holding the class library. The record is filled
    // by hand because AfxInitExtensionModule would make the module its own resource source.
    state.hModule = module::ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&startClassLibrary));
    state.hResource = resources;
    // The class library owns the object; a reset or the end of every module deletes it.
    new CDynLinkLibrary(state, TRUE);
    return true;
}

int dynLinkLibraryCount(HMODULE module)
{
    std::lock_guard lock(g_lock);
    auto& list = libraries();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](auto* l) { return l->m_hModule == module; }));
}

void resetExtensionModulesForTests()
{
    std::vector<CDynLinkLibrary*> all;
    {
        std::lock_guard lock(g_lock);
        all = libraries();
    }
    for (auto* lib : all)
        delete lib;
}

} // namespace dzt::afx

constinit const dzt::StateRegistration kExtensionModulesState { "extension modules", nullptr, nullptr, &dzt::afx::resetExtensionModulesForTests };
