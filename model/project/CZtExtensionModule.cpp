/*
 * Gives modules their default answers and releases what they hold. The enabled state steers a
 * one-time message: isEnabled shows it on a refused query and re-arms it once a query finds the
 * module enabled.
 */
#include "model/project/CZtExtensionModule.h"

#include "base/host/CHostState.h"
#include "base/host/HostRequests.h"
#include "base/locale/Translate.h"
#include "base/services/MaterialServices.h"
#include "base/services/PrintServices.h"
#include "base/services/ServiceRecord.h"
#include "platform/win/MessageBox.h"

// The topic is created from a module still under construction: moduleItem and the strings are
// declared after rootPrintTopic, so they do not exist yet during this call.
CZtExtensionModule::CZtExtensionModule()
    : rootPrintTopic(dzt::printServices().createRootPrintTopic(*this))
{
}

CZtExtensionModule::~CZtExtensionModule()
{
    dzt::materialServices().deleteMaterialList(materialList);
    materialList = nullptr;
    freeTranslationCache();
    // Derived destructors have already run, so no override of a derived module can be reached from
    // here.
    hostModuleDestroyed(this);
}

bool CZtExtensionModule::calculate()
{
    return true;
}

bool CZtExtensionModule::isEnabled(DWORD_PTR)
{
    if (enabled) {
        messageShown = 0;
        return true;
    }
    // Shown once per disabled period, and only while the user works in this module.
    if (!messageShown && hostGetActiveModuleId() == moduleId) {
        MessageBox(getHostState()->hostMainWnd, disabledMessage, nullptr, MB_OK);
        messageShown = 1;
    }
    return false;
}

bool CZtExtensionModule::hasProjectData(BOOL, BOOL)
{
    return false;
}

void CZtExtensionModule::reserved11(DWORD_PTR, DWORD_PTR, DWORD_PTR) { }

int CZtExtensionModule::getIconIndex(enProType)
{
    return 0;
}
