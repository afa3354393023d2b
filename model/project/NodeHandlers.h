#pragma once
// Named node handlers: modules hand ProNode trees to each other by name. A
// handler borrows the tree it is called with; callNodeHandler destroys the
// tree afterwards, whether a handler took the call or not. The registry lives
// from load to unload; a project reset leaves it alone.

#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

class CProNodeBase;

using NodeHandler = int (*)(CProNodeBase& tree);

// Registers the handler under the name (compared exactly), replacing an earlier one;
// a null handler removes the name's registration.
void setNodeHandler(LPCTSTR name, NodeHandler handler);
bool hasNodeHandler(LPCTSTR name);
// The handler's answer, 0 when none is registered; the tree (which may be null) is
// deleted afterwards in either case. A null tree reaches the handler as an empty node.
int callNodeHandler(LPCTSTR name, CProNodeBase* tree);

namespace dzt::model {
void resetNodeHandlers();
} // namespace dzt::model

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kNodeHandlersState;
