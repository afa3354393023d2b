/*
 * Binds imports of delay-loaded libraries under one process-wide lock. bind() loads the module for
 * the first import asked for, or marks the library substituted, then looks up that one function.
 * unload() restores the starting state and raises the generation, so a DelayImport sees that its
 * stored pointer is stale and calls bind() again.
 */
#include "platform/module/DelayLoad.h"

#include "platform/core/Utf.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace dzt::module {

namespace {

// Recursive because resetAllForTests() holds it while unload() takes it again.
std::recursive_mutex& bindMutex()
{
    static std::recursive_mutex m;
    return m;
}

std::vector<DelayLoadLibrary*>& libraries()
{
    static std::vector<DelayLoadLibrary*> list;
    return list;
}

} // namespace

DelayLoadLibrary::DelayLoadLibrary(const char* name, PfnDliHook notifyHook, PfnDliHook failureHook)
    : m_name(name)
    , m_notifyHook(notifyHook)
    , m_failureHook(failureHook)
{
    std::lock_guard lock(bindMutex());
    libraries().push_back(this);
}

DelayLoadLibrary::~DelayLoadLibrary()
{
    std::lock_guard lock(bindMutex());
    auto& list = libraries();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

FARPROC DelayLoadLibrary::bind(const char* procName, WORD ordinal)
{
    std::lock_guard lock(bindMutex());
    DelayLoadInfo info;
    info.szDll = m_name;
    info.dlp.fImportByName = procName ? TRUE : FALSE;
    info.dlp.szProcName = procName;
    info.dlp.dwOrdinal = procName ? 0 : ordinal;

    // A failed load is remembered in m_substituted, so later imports do not try again until
    // unload() clears it.
    if (!m_module && !m_substituted) {
        HMODULE loaded = nullptr;
        if (m_notifyHook)
            loaded = reinterpret_cast<HMODULE>(m_notifyHook(dliNotePreLoadLibrary, &info));
        if (!loaded)
            loaded = LoadLibrary(fromUtf8(m_name).c_str());
        if (loaded) {
            m_module = loaded;
        } else {
            // Whatever the hook answers, the library stays missing: every import is bound to its stub.
            if (m_failureHook)
                m_failureHook(dliFailLoadLib, &info);
            m_substituted = true;
        }
    }
    info.hmodCur = m_module;
    FARPROC p = m_module ? GetProcAddress(m_module, procName ? procName : MAKEINTRESOURCEA(ordinal)) : nullptr;
    if (!p && m_failureHook)
        m_failureHook(dliFailGetProc, &info);
    return p;
}

void DelayLoadLibrary::unload()
{
    std::lock_guard lock(bindMutex());
    if (m_module)
        FreeLibrary(m_module);
    m_module = nullptr;
    m_substituted = false;
    // Imports start at generation 0 and a library at 1, so a new import binds; once 1 becomes 2
    // here, those bound at 1 bind again.
    m_generation.fetch_add(1, std::memory_order_acq_rel);
}

void DelayLoadLibrary::resetAllForTests()
{
    std::lock_guard lock(bindMutex());
    for (auto* library : libraries())
        library->unload();
}

} // namespace dzt::module
