#pragma once
// The project's settings record of the CAD connection. The project sets only
// its metric flag; the option byte behind it belongs to the general options
// page. The CAD connection adds its drawing-unit, scale, block and layer
// settings.

#include "platform/core/WinTypes.h"

struct CCadSettings {
    BYTE metric = 1; // 1 for metric projects
    BYTE option = 0;
};
