/*
 * Hands out resources of loaded modules through handles that are numbers, not pointers.
 * FindResource forms the number from the module's key and the entry's position; the other resource
 * functions resolve it anew against the module table at each call, so a handle whose module is
 * gone finds nothing. String lookups go straight to the module's string table.
 */
#include "platform/module/Resources.h"

#include "platform/module/ResourceFile.h"

#include <algorithm>
#include <cstring>

using dzt::module::kModuleKeyStep;
using dzt::module::ModuleTable;
using dzt::module::ResourceEntry;
using dzt::module::ResourceKey;

namespace {

// A resource handle is its module's key plus the index of the entry plus one.
const ResourceEntry* entryOf(HMODULE module, const void* handle)
{
    auto key = reinterpret_cast<std::uintptr_t>(handle);
    if (key == 0)
        return nullptr;
    // Module keys must be multiples of kModuleKeyStep, 1048576: key 3145733 splits into module key
    // 3145728 and index 5, which is entries()[4]. Index 0 is the module's own handle.
    std::uintptr_t moduleKey = key - key % kModuleKeyStep;
    std::size_t index = key % kModuleKeyStep;
    if (index == 0)
        return nullptr;
    // A null module skips this check; LockResource has no module to compare.
    if (module && keyFromHandle(module) != moduleKey)
        return nullptr;
    const auto* file = ModuleTable::instance().resources(handleFromKey<HMODULE>(moduleKey));
    if (!file || index > file->entries().size())
        return nullptr;
    return &file->entries()[index - 1];
}

} // namespace

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type)
{
    if (!module || !name || !type)
        return nullptr;
    const auto* file = ModuleTable::instance().resources(module);
    if (!file)
        return nullptr;
    const ResourceEntry* e = file->find(ResourceKey::fromPointer(type), ResourceKey::fromPointer(name));
    if (!e)
        return nullptr;
    std::size_t index = static_cast<std::size_t>(e - file->entries().data()) + 1;
    // A larger index would run into the range of the next module key.
    if (index >= kModuleKeyStep)
        return nullptr;
    return handleFromKey<HRSRC>(keyFromHandle(module) + index);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    return entryOf(module, resource) ? handleFromKey<HGLOBAL>(keyFromHandle(resource)) : nullptr;
}

LPVOID LockResource(HGLOBAL data)
{
    const ResourceEntry* e = entryOf(nullptr, data);
    return e ? const_cast<char*>(e->data) : nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const ResourceEntry* e = entryOf(module, resource);
    return e ? static_cast<DWORD>(e->size) : 0;
}

int LoadString(HINSTANCE module, UINT id, LPTSTR buffer, int size)
{
    const std::u16string* text = dzt::module::findModuleString(module, id);
    if (!buffer || size < 0)
        return 0;
    if (size == 0) {
        // The original platform hands out a pointer to the text itself.
        const char16_t* p = text ? text->c_str() : nullptr;
        // The buffer must hold sizeof p bytes here, whatever its element type; memcpy stores them
        // without relying on its alignment. A missing string stores null.
        std::memcpy(buffer, &p, sizeof p);
        return text ? static_cast<int>(text->size()) : 0;
    }
    if (!text) {
        buffer[0] = 0;
        return 0;
    }
    // One unit is kept for the terminator: "Hello" with size 4 gives "Hel" and 3.
    int n = std::min(static_cast<int>(text->size()), size - 1);
    std::copy_n(text->begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

namespace dzt::module {

const std::u16string* findModuleString(HMODULE module, UINT id)
{
    const auto* file = module ? ModuleTable::instance().resources(module) : nullptr;
    return file ? file->findString(id) : nullptr;
}

std::string_view resourceBytes(HMODULE module, LPCTSTR name, LPCTSTR type)
{
    HRSRC r = FindResource(module, name, type);
    // A null from one step passes through the next ones, so only the last needs a test.
    HGLOBAL g = LoadResource(module, r);
    const void* p = LockResource(g);
    return p ? std::string_view(static_cast<const char*>(p), SizeofResource(module, r)) : std::string_view();
}

} // namespace dzt::module
