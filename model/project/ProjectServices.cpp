/*
 * Supplies the project's default services and the slot for an installed replacement, which
 * projectServices() prefers whenever one is set. By default only element creation does real work;
 * the other operations report that nothing was found, chosen or completed, or return their input.
 */
#include "model/project/ProjectServices.h"

#include "model/element/CProElement.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementTypeTable.h"

namespace dzt::model {

IAccessoryList::~IAccessoryList() = default;

IPrintHeaderTarget::~IPrintHeaderTarget() = default;

ProjectServices::~ProjectServices() = default;

CProElement* ProjectServices::createBuilding()
{
    return createElementByType(PT_GEBAEUDE);
}

CProElement* ProjectServices::createMasterDataRoot(enProType type)
{
    for (const ElementTypeRow& row : elementTypeTable()) {
        if (row.parent != PT_STAMMDATEN || row.type != type)
            continue;
        CObject* object = CRuntimeClass::CreateObject(row.className);
        // Ownership passes to the caller only when the object is an element; otherwise it is
        // deleted and the search ends without trying further rows.
        if (auto* element = dynamic_cast<CProElement*>(object))
            return element;
        delete object;
        return nullptr;
    }
    return nullptr;
}

bool ProjectServices::isGeneralDataComplete(CProElex*)
{
    return false;
}

void ProjectServices::checkProjekt(CProjekt&) { }

DWORD ProjectServices::chooseStrangVerteiler(BYTE)
{
    return 0;
}

int ProjectServices::findMaterialList(LPCTSTR, int&)
{
    // Zero would mean success, so the default answers a non-zero value and leaves the library id
    // as it was.
    return -1;
}

std::unique_ptr<IAccessoryList> ProjectServices::createAccessoryList(int)
{
    return nullptr;
}

CString ProjectServices::resolveLocalizedFile(const CString& path)
{
    return path;
}

namespace {

ProjectServices*& installed()
{
    static ProjectServices* services = nullptr;
    return services;
}

} // namespace

ProjectServices& projectServices()
{
    // Built on the first call and shared from then on, so the returned reference is valid even
    // before a layer has installed anything.
    static ProjectServices defaults;
    ProjectServices* services = installed();
    return services ? *services : defaults;
}

void setProjectServices(ProjectServices* services)
{
    installed() = services;
}

} // namespace dzt::model
