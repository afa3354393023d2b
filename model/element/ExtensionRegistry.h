#pragma once
// The extension registry: which extension class every element of a type
// gets. Two parallel lists of equal length, in registration order; the same
// class may stand under several types.

#include "platform/core/StateRegistration.h"
#include "model/element/ProType.h"

#include <cstddef>
#include <vector>

struct CRuntimeClass;

namespace dzt::model {

class ExtensionRegistry {
public:
    static ExtensionRegistry& instance();
    static void reset();

    // Appends the entry; a null class is ignored.
    void add(enProType type, CRuntimeClass* runtimeClass);
    const std::vector<enProType>& types() const { return m_types; }
    const std::vector<CRuntimeClass*>& classes() const { return m_classes; }
    std::size_t size() const { return m_types.size(); }
    void clear();

private:
    std::vector<enProType> m_types;
    std::vector<CRuntimeClass*> m_classes;
};

} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kExtensionRegistryState;
