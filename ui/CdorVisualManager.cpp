#include "ui/CdorVisualManager.h"

IMPLEMENT_DYNCREATE(CdorVisualManager, CMFCVisualManager)

CdorVisualManager::CdorVisualManager() = default;
CdorVisualManager::~CdorVisualManager() = default;
