#include "model/project/CZtExtensionModule.h"

CZtExtensionModule::CZtExtensionModule() = default;

CZtExtensionModule::~CZtExtensionModule() = default;
