/*
 * Holds the process-wide string loader in an atomic pointer and instantiates the string template
 * for both unit types.
 */
#include "platform/core/CString.h"

#include <atomic>

namespace dzt {

namespace {
std::atomic<StringLoader> g_loader{nullptr};
}

void setStringLoader(StringLoader loader) { g_loader.store(loader); }
StringLoader stringLoader() { return g_loader.load(); }

} // namespace dzt

template class CStringT<char16_t>;
template class CStringT<char>;
