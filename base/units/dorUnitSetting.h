#pragma once
// Unit settings: a named choice of how one kind of quantity is stored (the
// base unit) and shown (display unit, format and precision). Thirteen exist
// from start-up, reached through exported getters; the host may make more.
// Every setting made with registerIt is found by its key.

#include "base/units/UnitCatalog.h"
#include "platform/core/CArray.h"
#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

// Says whether a non-numeric text is a name the setting understands; may rewrite it.
using UnitAcceptCallback = bool (*)(CString& text);
// The value of an accepted text, in the base unit.
using UnitEvaluateCallback = double (*)(const TCHAR* text);

class dorUnitSetting {
public:
    // The display unit starts as the base unit; base texts are decimal with 8 decimals.
    // The description is taken as given (already translated).
    dorUnitSetting(const TCHAR* key, const TCHAR* description, enUnit baseUnit, enUnitFormat format, int precision,
        UnitAcceptCallback accept, UnitEvaluateCallback evaluate, bool registerIt);
    // A registered setting leaves the registry, so no lookup meets it after it is gone.
    ~dorUnitSetting();
    dorUnitSetting(const dorUnitSetting&) = delete;
    dorUnitSetting& operator=(const dorUnitSetting&) = delete;

    CString key;
    CString description;
    enUnit baseUnit;
    enUnitFormat baseFormat = UF_DECIMAL;
    int basePrecision = 8;
    enUnit displayUnit;
    enUnitFormat displayFormat;
    int displayPrecision;
    // Empty: every unit of the base unit's quantity.
    CArray<enUnit> allowedUnits;
    UnitAcceptCallback acceptCallback;
    UnitEvaluateCallback evaluateCallback;
};

// The first registered setting whose key is exactly the key, or null.
dorUnitSetting* findUnitSetting(const TCHAR* key);

// The thirteen settings of the building data; each key is its getter's name.
dorUnitSetting* usLaengeGebaeude();
dorUnitSetting* usFlaecheGebaeude();
dorUnitSetting* usVolumenGebaeude();
dorUnitSetting* usHoeheGebaeude();
dorUnitSetting* usDeckendicke();
dorUnitSetting* usMaterialLaengen();
dorUnitSetting* usMaterialFlaechen();
dorUnitSetting* usTemperaturLuft();
dorUnitSetting* usTemperaturMedien();
dorUnitSetting* usTemperaturDiff();
dorUnitSetting* usHKLeistung();
dorUnitSetting* usSpezHKLeistung();
dorUnitSetting* usPumpenFoerderHoehe();

// Variable codes of the current project: a letter and 1..999 ("h5" becomes "H05",
// rewritten before the project is asked); false for other texts and unknown variables.
bool acceptHeightVariable(CString& text);
bool acceptTemperatureVariable(CString& text);
bool acceptCeilingThicknessVariable(CString& text);
// The variable's value; 0.0 when the current project does not know it.
double evaluateProjectVariable(const TCHAR* text);

namespace dzt::units {

// The registered settings in registration order.
std::size_t unitSettingCount();
dorUnitSetting* unitSettingAt(std::size_t index);

// Start-up list entry points: the registry and the thirteen settings as constructed; gone.
void constructUnitSettings();
void destroyUnitSettings();

} // namespace dzt::units

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kUnitSettingsState;
