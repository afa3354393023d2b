#include "host/HostModules.h"

#include "model/project/CProjekt.h"
#include "model/project/CZtExtensionModule.h"

#include <vector>

namespace dzthost {

void registerExtensionModules()
{
    // A copy: a module's registration may add further modules.
    const std::vector<CZtExtensionModule*> modules = getCurrentProjekt()->extensionModules();
    for (CZtExtensionModule* module : modules)
        module->registerTypes();
}

} // namespace dzthost
