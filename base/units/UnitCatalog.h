#pragma once
// The catalogue of units: ids grouped by quantity in blocks of ten (9999 no
// unit), their translated symbols and names, the four display formats, the
// default format of a unit and the conversion between two units of one
// quantity. Pure functions of their arguments and the translation sources.

#include "platform/core/CArray.h"
#include "platform/core/WinTypes.h"

// A unit id. The numbers cross the library's exports and never change.
enum enUnit : int {
    UNIT_M = 1010,
    UNIT_DM = 1020,
    UNIT_CM = 1030,
    UNIT_MM = 1040,
    UNIT_YD = 1050,
    UNIT_FT = 1060,
    UNIT_IN = 1070,
    UNIT_M2 = 1110,
    UNIT_M3 = 1310,
    UNIT_K = 3010,
    UNIT_DEG_C = 3020,
    UNIT_DEG_F = 3030,
    UNIT_DEG_R = 3040,
    UNIT_K_DIFF = 3110,
    UNIT_KW = 4020,
    UNIT_W = 4030,
    UNIT_W_PER_M2 = 4130,
    UNIT_PUMP_HEAD_M = 9070,
    UNIT_NONE = 9999,
};

// A display format; the precision (0..8) is the number of decimals for the
// decimal forms and the power of two of the denominator for the fraction forms.
enum enUnitFormat : int {
    UF_DECIMAL = 0,
    UF_FRACTION = 1,
    UF_FEET_INCH_DECIMAL = 2,
    UF_FEET_INCH_FRACTION = 3,
};

class dorUnitSetting;

// The translated symbol (through the wordbook); symbols without a context are
// answered untranslated; "" for an id outside the table.
LPCTSTR getUnitSymbol(enUnit unit);
// The translated name; "" for an id outside the table.
LPCTSTR getUnitName(enUnit unit);
// The translated name of a format; "" for any other value.
LPCTSTR getUnitFormatName(enUnitFormat format);
// A fixed sample of the look of a precision in a format; "" for a format outside 0..3.
LPCTSTR getPrecisionSample(enUnitFormat format, int precision);
// The format and precision a unit starts with; decimal with 2 for ids outside the table.
void getDefaultUnitFormat(enUnitFormat& format, int& precision, enUnit unit);
// The value converted between two units of one quantity; the value itself for
// equal ids; 0.0 for ids of different quantities or outside the table.
double convertUnit(const double& value, enUnit from, enUnit to);
// The setting's allowed units, else every unit of its base unit's quantity in id order.
void listCompatibleUnits(CArray<enUnit>& out, const dorUnitSetting& setting);
// The formats offered for a unit in menu order; none for an id outside the table.
void listUnitFormats(CArray<enUnitFormat>& out, enUnit unit);

namespace dzt::units {

// The quantity a unit belongs to; -1 for an id outside the table.
int unitQuantity(enUnit unit);
// True when both ids are in the table and of one quantity.
bool sameQuantity(enUnit a, enUnit b);

} // namespace dzt::units
