#pragma once
// The visual-manager base: the class library keeps one default manager class
// and creates the active manager from it on first use.

#include "platform/core/StateRegistration.h"
#include "platform/core/CObject.h"

class CMFCVisualManager : public CObject {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager();
    ~CMFCVisualManager() override;

    // Makes pRTI the class the next instance is created from (null: the base
    // class) and drops the current instance; a class not derived from
    // CMFCVisualManager is refused.
    static void SetDefaultManager(CRuntimeClass* pRTI);
    // The default manager class, or null when none was set.
    static CRuntimeClass* GetDefaultManagerClass();
    // The active manager, created from the default class on first use.
    static CMFCVisualManager* GetInstance();
    static void DestroyInstance();
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kDefaultVisualManagerState;
