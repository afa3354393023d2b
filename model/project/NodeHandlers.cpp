#include "model/project/NodeHandlers.h"

#include "model/pronode/CProNodeBase.h"

#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::u16string, NodeHandler>& handlers()
{
    static std::map<std::u16string, NodeHandler> map;
    return map;
}

std::u16string keyOf(LPCTSTR name)
{
    return name ? std::u16string(name) : std::u16string();
}

} // namespace

void setNodeHandler(LPCTSTR name, NodeHandler handler)
{
    // A null handler would be called later: the name is freed instead.
    if (!handler) {
        handlers().erase(keyOf(name));
        return;
    }
    handlers()[keyOf(name)] = handler;
}

bool hasNodeHandler(LPCTSTR name)
{
    return handlers().contains(keyOf(name));
}

int callNodeHandler(LPCTSTR name, CProNodeBase* tree)
{
    // Owned from here on, so the tree goes also when the handler is missing.
    std::unique_ptr<CProNodeBase> owned(tree);
    const auto found = handlers().find(keyOf(name));
    if (found == handlers().end())
        return 0;
    // Looked up again after the call is not needed: the handler is copied out first,
    // so a handler that replaces itself while it runs does no harm.
    const NodeHandler handler = found->second;
    if (owned)
        return handler(*owned);
    CProNodeBase empty;
    return handler(empty);
}

namespace dzt::model {

void resetNodeHandlers()
{
    handlers().clear();
}

} // namespace dzt::model

constinit const dzt::StateRegistration kNodeHandlersState { "node handlers", +[] { (void)handlers(); },
    &dzt::model::resetNodeHandlers, &dzt::model::resetNodeHandlers };
