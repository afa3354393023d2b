/*
 * Collects pairs of element type and runtime class in a single process-wide instance, where index
 * i of one vector belongs to index i of the other. Adding and clearing touch both, and repeated
 * pairs are appended again.
 */
#include "model/element/ExtensionRegistry.h"

namespace dzt::model {

ExtensionRegistry& ExtensionRegistry::instance()
{
    static ExtensionRegistry registry;
    return registry;
}

void ExtensionRegistry::reset()
{
    instance().clear();
}

void ExtensionRegistry::add(enProType type, CRuntimeClass* runtimeClass)
{
    if (!runtimeClass)
        return;
    m_types.push_back(type);
    m_classes.push_back(runtimeClass);
}

void ExtensionRegistry::clear()
{
    m_types.clear();
    m_classes.clear();
}

} // namespace dzt::model

constinit const dzt::StateRegistration kExtensionRegistryState { "extension registry", +[] { (void)dzt::model::ExtensionRegistry::instance(); }, &dzt::model::ExtensionRegistry::reset, &dzt::model::ExtensionRegistry::reset };
