#include "ui/CdorVisualManager.h"

IMPLEMENT_DYNCREATE(CdorVisualManager, CMFCVisualManagerOffice2007)

CdorVisualManager::CdorVisualManager() = default;
CdorVisualManager::~CdorVisualManager() = default;
