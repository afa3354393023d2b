#include "model/element/ElementServices.h"

#include "base/host/HostRequests.h"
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

void ElementServices::forgetCadHandles(CProElement&) { }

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

void setElementServices(ElementServices* services)
{
    installedServices() = services;
}

} // namespace dzt::model
