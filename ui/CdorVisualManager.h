#pragma once
// The library's visual manager. It is the class library's default manager
// from library start; its drawing comes with the style files.

#include "platform/afx/CMFCVisualManagerOffice2007.h"

class CdorVisualManager : public CMFCVisualManagerOffice2007 {
    DECLARE_DYNCREATE(CdorVisualManager)
public:
    CdorVisualManager();
    ~CdorVisualManager() override;
};
