#pragma once
// Delay loading: a library's imports from another library are bound on
// their first call. The first call into a library runs its notification hook
// (which may load the library itself), else loads the plain name; a library
// that does not load, or a function it does not export, runs the failure
// hook. When the failure hook offers a substitute, the import is bound to a
// stub of its own type that answers 0 (a function of another signature
// cannot be called safely in its place), so the program continues.
//
// An import is one line:
//   inline dzt::module::DelayImport<int(const char16_t*)> someFunction{someLibrary, "someFunction"};

#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"
#include "platform/module/ModuleTable.h"

#include <atomic>
#include <type_traits>

// Notification and failure codes of the original delay-load routine.
constexpr unsigned dliStartProcessing = 0;
constexpr unsigned dliNotePreLoadLibrary = 1;
constexpr unsigned dliNotePreGetProcAddress = 2;
constexpr unsigned dliFailLoadLib = 3;
constexpr unsigned dliFailGetProc = 4;
constexpr unsigned dliNoteEndProcessing = 5;

struct DelayLoadProc {
    BOOL fImportByName = FALSE;
    const char* szProcName = nullptr; // when imported by name
    DWORD dwOrdinal = 0; // when imported by ordinal
};

struct DelayLoadInfo {
    DWORD cb = sizeof(DelayLoadInfo);
    const char* szDll = nullptr;
    DelayLoadProc dlp;
    HMODULE hmodCur = nullptr;
    FARPROC pfnCur = nullptr;
    DWORD dwLastError = 0;
};

// A hook answers a module handle (pre-load notification), or for a failure
// a substitute (non-null: continue with stubs), as a FARPROC.
using PfnDliHook = FARPROC (*)(unsigned dliNotify, DelayLoadInfo* pdli);

namespace dzt::module {

// One delay-loaded library of the importing library, with the hooks of the importer.
class DelayLoadLibrary {
public:
    DelayLoadLibrary(const char* name, PfnDliHook notifyHook, PfnDliHook failureHook);
    ~DelayLoadLibrary();
    DelayLoadLibrary(const DelayLoadLibrary&) = delete;
    DelayLoadLibrary& operator=(const DelayLoadLibrary&) = delete;

    const char* name() const { return m_name; }
    // The loaded module; null before the first call and when it stands substituted.
    HMODULE module() const { return m_module; }
    bool substituted() const { return m_substituted; }
    unsigned generation() const { return m_generation.load(std::memory_order_acquire); }

    // Binds one import: the address, or null to bind the stub.
    FARPROC bind(const char* procName, WORD ordinal);
    // Frees the module and unbinds every import, as before the first call.
    void unload();
    // unload() for every delay-loaded library of the process.
    static void resetAllForTests();

private:
    const char* m_name;
    PfnDliHook m_notifyHook;
    PfnDliHook m_failureHook;
    HMODULE m_module = nullptr;
    bool m_substituted = false;
    std::atomic<unsigned> m_generation { 1 };
};

template<class Signature> class DelayImport;

template<class R, class... A> class DelayImport<R(A...)> {
    static_assert(!std::is_reference_v<R>, "an import's stub answers 0, so it returns a value");

public:
    using Function = R (*)(A...);

    DelayImport(DelayLoadLibrary& library, const char* name)
        : m_library(library)
        , m_name(name)
    {
    }
    DelayImport(DelayLoadLibrary& library, WORD ordinal)
        : m_library(library)
        , m_ordinal(ordinal)
    {
    }

    R operator()(A... args) const { return bound()(static_cast<A>(args)...); }
    // True when the import is bound to its stub (library or function missing).
    bool isStub() const { return bound() == &stub; }

private:
    static R stub(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R {};
    }
    Function bound() const
    {
        unsigned generation = m_library.generation();
        if (m_boundGeneration.load(std::memory_order_acquire) == generation)
            return m_function.load(std::memory_order_acquire);
        FARPROC p = m_library.bind(m_name, m_ordinal);
        Function f = p ? reinterpret_cast<Function>(p) : &stub;
        m_function.store(f, std::memory_order_release);
        m_boundGeneration.store(generation, std::memory_order_release);
        return f;
    }

    DelayLoadLibrary& m_library;
    const char* m_name = nullptr;
    WORD m_ordinal = 0;
    mutable std::atomic<Function> m_function { nullptr };
    mutable std::atomic<unsigned> m_boundGeneration { 0 };
};

} // namespace dzt::module
