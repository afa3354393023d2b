#pragma once
// The project's settings record of the CAD connection. The project sets only
// its metric flag; the option byte behind it belongs to the general options
// page. The CAD connection adds its scale, block and layer settings.

#include "platform/core/WinTypes.h"

struct CCadSettings {
    BYTE metric = 1; // 1 for metric projects
    BYTE option = 0;
    // Drawing units are 0.001 * 10^n metres: 0 millimetres, 1 centimetres, 3 metres.
    int drawingUnitExponent = 0;
};
