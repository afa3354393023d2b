/*
 * Forwards the tree service's operations to the host request functions and keeps no state of its
 * own.
 */
#include "base/host/HostTreeServices.h"

#include "base/host/HostRequests.h"

namespace dzt::host {

HostTreeServices::~HostTreeServices() = default;

void HostTreeServices::deleteTreeItem(HTREEITEM item)
{
    hostDeleteTreeItem(item);
}

void HostTreeServices::updateTreeFilter(CProElement& element)
{
    hostUpdateTreeFilter(&element);
}

} // namespace dzt::host
