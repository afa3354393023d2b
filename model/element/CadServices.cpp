/*
 * Provides do-nothing defaults for the CadServices calls and the access point to the object in
 * use. Callers of cadServices() get the installed object or else a static default, so they need no
 * null check.
 */
#include "model/element/CadServices.h"

namespace dzt::model {

CadServices::~CadServices() = default;

void CadServices::setElementHandle(CadView, CProElement*, LPCTSTR, LPCTSTR, CadHandleKind) { }

CProElement* CadServices::findElementByHandle(CadView, LPCTSTR, LPCTSTR, CadHandleKind)
{
    return nullptr;
}

bool CadServices::hasElementHandle(CadView, LPCTSTR, CProElement*, CadHandleKind)
{
    return false;
}

void CadServices::clearHandleMaps() { }

void CadServices::forgetElementHandles(CProElement*) { }

bool CadServices::isTouchedByImport(CProElement*)
{
    return false;
}

void CadServices::recordMerged(CProElement*) { }

namespace {

CadServices*& installed()
{
    static CadServices* services = nullptr;
    return services;
}

} // namespace

CadServices& cadServices()
{
    static CadServices defaults;
    CadServices* services = installed();
    return services ? *services : defaults;
}

// Stores the pointer without owning it, so the object must outlive its use. Null brings the
// defaults back.
void setCadServices(CadServices* services)
{
    installed() = services;
}

} // namespace dzt::model
