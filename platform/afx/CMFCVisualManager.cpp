#include "platform/afx/CMFCVisualManager.h"

IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)

namespace {
CRuntimeClass* g_defaultClass = nullptr;
CMFCVisualManager* g_instance = nullptr;
} // namespace

CMFCVisualManager::CMFCVisualManager() = default;

CMFCVisualManager::~CMFCVisualManager()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void CMFCVisualManager::SetDefaultManager(CRuntimeClass* pRTI)
{
    if (pRTI && !pRTI->IsDerivedFrom(RUNTIME_CLASS(CMFCVisualManager)))
        return;
    g_defaultClass = pRTI;
    DestroyInstance();
}

CRuntimeClass* CMFCVisualManager::GetDefaultManagerClass()
{
    return g_defaultClass;
}

CMFCVisualManager* CMFCVisualManager::GetInstance()
{
    if (g_instance)
        return g_instance;
    CRuntimeClass* cls = g_defaultClass ? g_defaultClass : RUNTIME_CLASS(CMFCVisualManager);
    CObject* obj = cls->CreateObject();
    g_instance = static_cast<CMFCVisualManager*>(dzt::downCast(RUNTIME_CLASS(CMFCVisualManager), obj));
    if (!g_instance) {
        delete obj;
        g_instance = new CMFCVisualManager();
    }
    return g_instance;
}

void CMFCVisualManager::DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

constinit const dzt::StateRegistration kDefaultVisualManagerState { "default visual manager", nullptr, nullptr, +[] { CMFCVisualManager::SetDefaultManager(nullptr); } };
