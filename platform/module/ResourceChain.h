#pragma once
// The class library's chain of extension libraries and the current resource
// module. Each entry pairs a library with the module its resources come from
// (its language module, or itself); resource and string lookups try the
// current resource module first, then every entry's resource module in chain
// order, the system libraries' last.

#include "platform/core/StateRegistration.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

#include <mutex>
#include <string>
#include <vector>

namespace dzt::module {

struct ChainEntry {
    int id = 0;
    HMODULE module = nullptr;
    HMODULE resource = nullptr; // null: the entry gives no resources
    bool systemLibrary = false;
};

class ResourceChain {
public:
    static ResourceChain& instance();
    static void resetForTests();

    // Appends an entry (an extension library at attach) and answers its id.
    int addLibrary(HMODULE module, HMODULE resource, bool systemLibrary = false);
    // Removes the entry (at detach); false when there is none.
    bool removeLibrary(int id);
    // Sets the resource module of the first entry of this library; false when it has none.
    bool setLibraryResource(HMODULE module, HMODULE resource);
    // The resource module of the library's entry, or null.
    HMODULE libraryResource(HMODULE module) const;
    std::vector<ChainEntry> entries() const;

    // The current resource module; the executable until set.
    HMODULE resourceHandle() const;
    void setResourceHandle(HMODULE module);

    // The first module of the lookup order that has the resource, or null.
    HMODULE findResourceHandle(LPCTSTR name, LPCTSTR type) const;
    // String `id` from the first module of the lookup order that has it.
    bool loadString(UINT id, std::u16string& out) const;

private:
    ResourceChain() = default;
    std::vector<HMODULE> lookupOrder() const;

    mutable std::mutex m_mutex;
    std::vector<ChainEntry> m_entries;
    HMODULE m_resource = nullptr;
    bool m_resourceSet = false;
    int m_nextId = 1;
};

} // namespace dzt::module

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kResourceChainState;
