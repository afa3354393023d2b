/*
 * Keeps the host's callback pointer and never deletes it.
 */
#include "host/HostProjectLink.h"

namespace dzthost {

HostProjectLink::HostProjectLink(CHostCallback* callback)
    : m_callback(callback)
{
}

HostProjectLink::~HostProjectLink() = default;

} // namespace dzthost
