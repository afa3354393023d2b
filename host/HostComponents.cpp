/*
 * Opens a project, then looks a component up by code and accepts it only if it is layered, so
 * callers need a single null check.
 */
#include "host/HostComponents.h"

#include "elements/CBauteilElement.h"
#include "platform/core/Utf.h"

#include <cstdio>

namespace dzthost {

bool openHostProject(const std::string& file);

CBauteilElementB* openLayeredComponent(const char* command, const std::string& file, const std::string& code)
{
    if (!openHostProject(file))
        return nullptr;
    const std::u16string wanted = dzt::fromUtf8(code);
    auto* component = dynamic_cast<CBauteilElementB*>(CBauteilElement::findByCode(wanted.c_str()));
    // The cast also gives null for an unknown code, so all three refusals share one message.
    if (!component || component->isPredefined) {
        std::fprintf(stderr, "dzthost %s: no layered component has the code '%s'\n", command, code.c_str());
        return nullptr;
    }
    return component;
}

} // namespace dzthost
