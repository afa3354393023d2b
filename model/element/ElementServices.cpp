/*
 * Gives element code one access point to other subsystems, with defaults that work before anything
 * is installed. elementServices answers the installed object or else a static default; some
 * defaults forward to the host, the CAD services or the current project, the others do nothing or
 * answer null or 0.
 */
#include "model/element/ElementServices.h"

#include "base/host/HostRequests.h"
#include "model/element/CadServices.h"
#include "model/element/ElementExtension.h"
#include "model/project/CProjekt.h"

namespace dzt::model {

ElementExtension::~ElementExtension() = default;

ElementTree::~ElementTree() = default;

ElementServices::~ElementServices() = default;

ElementTree* ElementServices::getTreeCtrl(CProElement&)
{
    return nullptr;
}

void ElementServices::deleteTreeItem(HTREEITEM item)
{
    hostDeleteTreeItem(item);
}

void ElementServices::updateTreeFilter(CProElement& element)
{
    hostUpdateTreeFilter(&element);
}

void ElementServices::createExtensions(CProElement&) { }

void ElementServices::forgetCadHandles(CProElement& element)
{
    // The maps live with the CAD services: an element gone must not be found by a handle.
    cadServices().forgetElementHandles(&element);
}

int ElementServices::takeFormulaErrorCount()
{
    return 0;
}

int ElementServices::getApartmentFlag()
{
    return getCurrentProjekt()->apartmentFlag;
}

CProElement* ElementServices::chooseChild(CProElement&)
{
    return nullptr;
}

namespace {

// Answering a reference to the pointer lets the getter and the setter share one slot.
ElementServices*& installedServices()
{
    static ElementServices* services = nullptr;
    return services;
}

} // namespace

ElementServices& elementServices()
{
    static ElementServices defaults;
    ElementServices* services = installedServices();
    return services ? *services : defaults;
}

// The object must stay alive until another one or null is installed, since only its address is
// kept.
void setElementServices(ElementServices* services)
{
    installedServices() = services;
}

} // namespace dzt::model
