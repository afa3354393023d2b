/*
 * Keeps one process-wide list of extension libraries and turns it into an ordered list of resource
 * modules to search. The resource and string lookups walk that list and stop at the first module
 * that answers; the string loader installed for CString uses the same path. One mutex guards the
 * entries and the current resource module. It is not recursive, so lookups take a snapshot under
 * it and search after releasing it.
 */
#include "platform/module/ResourceChain.h"

#include "platform/core/CString.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/Resources.h"

#include <algorithm>

namespace dzt::module {

namespace {

bool chainStringLoader(UINT id, std::u16string& out)
{
    return ResourceChain::instance().loadString(id, out);
}

// CString::LoadString reads through the chain from the first use on.
const bool g_loaderInstalled = (dzt::setStringLoader(&chainStringLoader), true);

} // namespace

ResourceChain& ResourceChain::instance()
{
    static ResourceChain chain;
    (void)g_loaderInstalled;
    return chain;
}

void ResourceChain::resetForTests()
{
    auto& c = instance();
    std::lock_guard lock(c.m_mutex);
    c.m_entries.clear();
    c.m_resource = nullptr;
    c.m_resourceSet = false;
    dzt::setStringLoader(&chainStringLoader);
}

int ResourceChain::addLibrary(HMODULE module, HMODULE resource, bool systemLibrary)
{
    std::lock_guard lock(m_mutex);
    // The counter is not part of the reset, so an id handed out before resetForTests matches no
    // entry added after it.
    int id = m_nextId++;
    m_entries.push_back(ChainEntry { id, module, resource, systemLibrary });
    return id;
}

bool ResourceChain::removeLibrary(int id)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const ChainEntry& e) { return e.id == id; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

bool ResourceChain::setLibraryResource(HMODULE module, HMODULE resource)
{
    std::lock_guard lock(m_mutex);
    for (auto& e : m_entries)
        if (e.module == module) {
            // A null resource keeps the entry but takes it out of the lookup order.
            e.resource = resource;
            return true;
        }
    return false;
}

HMODULE ResourceChain::libraryResource(HMODULE module) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& e : m_entries)
        if (e.module == module)
            return e.resource;
    return nullptr;
}

std::vector<ChainEntry> ResourceChain::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

HMODULE ResourceChain::resourceHandle() const
{
    {
        // The lock ends with this block, so the module table is not called while the chain's mutex
        // is held.
        std::lock_guard lock(m_mutex);
        if (m_resourceSet)
            return m_resource;
    }
    return GetModuleHandle(nullptr);
}

void ResourceChain::setResourceHandle(HMODULE module)
{
    std::lock_guard lock(m_mutex);
    m_resource = module;
    // A flag apart from the handle lets null count as a set value; resourceHandle then answers
    // null, not the executable.
    m_resourceSet = true;
}

std::vector<HMODULE> ResourceChain::lookupOrder() const
{
    // resourceHandle locks the mutex itself, so it has to run before the lock below. With A as the
    // current module and entries giving S (system), A and Y, the order is A, Y, S: the second
    // entry adds nothing because A is already there.
    std::vector<HMODULE> order { resourceHandle() };
    std::lock_guard lock(m_mutex);
    // The system libraries (the class library's own) come after every other entry.
    for (bool system : { false, true })
        for (const auto& e : m_entries)
            if (e.systemLibrary == system && e.resource
                && std::find(order.begin(), order.end(), e.resource) == order.end())
                order.push_back(e.resource);
    return order;
}

HMODULE ResourceChain::findResourceHandle(LPCTSTR name, LPCTSTR type) const
{
    for (HMODULE m : lookupOrder())
        if (m && FindResource(m, name, type))
            return m;
    return nullptr;
}

bool ResourceChain::loadString(UINT id, std::u16string& out) const
{
    for (HMODULE m : lookupOrder())
        if (const std::u16string* s = findModuleString(m, id)) {
            out = *s;
            return true;
        }
    return false;
}

} // namespace dzt::module

HINSTANCE AfxGetResourceHandle()
{
    return dzt::module::ResourceChain::instance().resourceHandle();
}

void AfxSetResourceHandle(HINSTANCE module)
{
    dzt::module::ResourceChain::instance().setResourceHandle(module);
}

HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type)
{
    return dzt::module::ResourceChain::instance().findResourceHandle(name, type);
}

constinit const dzt::StateRegistration kResourceChainState { "resource chain", nullptr, nullptr, &dzt::module::ResourceChain::resetForTests };
