/*
 * Gives the optional project hooks their defaults and keeps the current project in the shared
 * services record. A project that overrides none of the hooks reports no string table, false or 0,
 * and ignores the notifications.
 */
#include "base/host/IHostProject.h"

#include "base/host/IHostDocument.h"
#include "base/services/ServiceRecord.h"

IHostDocument::~IHostDocument() = default;
IHostProject::~IHostProject() = default;
void IHostProject::setHostCallback(CHostCallback*) { }
dzt::ICodecStringTable* IHostProject::stringTable()
{
    return nullptr;
}
bool IHostProject::keepRemarkOut()
{
    return false;
}
int IHostProject::getApartmentFlag()
{
    return 0;
}
BYTE IHostProject::optionByte()
{
    return 0;
}
void IHostProject::syncElementCad(CProElement*) { }
void IHostProject::markElementModified(CProElement*, int, bool) { }
void IHostProject::updateElementLabels(CProElement*) { }

namespace dzt::host {

IHostProject* currentHostProject()
{
    return services().project;
}

void setCurrentHostProject(IHostProject* project)
{
    // Replaces any earlier project; after null, the request wrappers send nothing.
    services().project = project;
}

} // namespace dzt::host
