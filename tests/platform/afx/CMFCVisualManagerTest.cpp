#include "platform/afx/CMFCVisualManager.h"

#include <gtest/gtest.h>

namespace {

class CTestManager : public CMFCVisualManager {
    DECLARE_DYNCREATE(CTestManager)
public:
    ~CTestManager() override;
};
IMPLEMENT_DYNCREATE(CTestManager, CMFCVisualManager)
CTestManager::~CTestManager() = default;

class CNotAManager : public CObject {
    DECLARE_DYNCREATE(CNotAManager)
public:
    ~CNotAManager() override;
};
IMPLEMENT_DYNCREATE(CNotAManager, CObject)
CNotAManager::~CNotAManager() = default;

TEST(CMFCVisualManagerTest, InstanceIsMadeFromTheDefaultClass)
{
    CMFCVisualManager* base = CMFCVisualManager::GetInstance();
    EXPECT_EQ(base->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManager));
    EXPECT_EQ(CMFCVisualManager::GetInstance(), base);

    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestManager));
    EXPECT_EQ(CMFCVisualManager::GetDefaultManagerClass(), RUNTIME_CLASS(CTestManager));
    EXPECT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CTestManager)));
    CMFCVisualManager::DestroyInstance();
}

TEST(CMFCVisualManagerTest, ClassThatIsNoManagerIsRefused)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CTestManager));
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CNotAManager));
    EXPECT_EQ(CMFCVisualManager::GetDefaultManagerClass(), RUNTIME_CLASS(CTestManager));
    CMFCVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(), RUNTIME_CLASS(CMFCVisualManager));
    CMFCVisualManager::DestroyInstance();
}

} // namespace
