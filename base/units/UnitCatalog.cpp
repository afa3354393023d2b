/*
 * Describes physical units and converts between them, driven by a constant table keyed by unit id
 * and a few id lists. A row gives the unit's size in its quantity's reference unit as a fraction
 * of named constants, so a conversion needs only two rows; absolute temperatures go through
 * written-out formulas instead. Compile-time assertions check the constants, the row order and the
 * quoted sizes, so a constant that drifts from them stops the build. Where a lookup finds no row,
 * the functions fall back to a neutral answer such as an empty text or -1.
 */
#include "base/units/UnitCatalog.h"

#include "base/locale/Translate.h"
#include "base/locale/Wordbook.h"
#include "base/units/dorUnitSetting.h"

#include <array>
#include <span>

namespace dzt::units {

namespace {

// The order must match the order of the blocks in kUnits, because idsAscend compares these values.
// unitQuantity hands them out as plain ints, from 0 for kLength to 18 for kNoUnit, so a value
// inserted in the middle shifts the numbers callers receive.
enum Quantity : int {
    kLength,
    kArea,
    kVolume,
    kTemperature,
    kTemperatureDifference,
    kPower,
    kHeatFluxDensity,
    kThermalConductivity,
    kHeatTransfer,
    kThermalResistance,
    kHeatCapacity,
    kPowerPerVolume,
    kVolumeFlow,
    kMassFlow,
    kTime,
    kPressure,
    kDensity,
    kVelocity,
    kNoUnit,
};

// Where a unit's name comes from.
enum class NameFrom : unsigned char { Dictionary, Wordbook, Symbol };

// --- the defining constants; every size below is built from them ---

// Length: 1 in = 2.54 cm, 1 ft = 12 in, 1 yd = 3 ft.
constexpr double kInch = 0.0254;
constexpr double kFoot = 0.3048;
constexpr double kYard = 0.9144;
// Power: 1 W in cal/s and in Btu/s; 1 h = 3600 s.
constexpr double kCalPerSecondPerWatt = 0.23884589662749595;
constexpr double kBtuPerSecondPerWatt = 0.0009478171203133172;
// Stands in the den of hourly units measured against watts, as in kcal/h, and in the num of units
// per second measured against an hourly reference, as in m³/s.
constexpr double kSecondsPerHour = 3600;
constexpr double kMinutesPerHour = 60;
// Heat-flux density: 1 W/m² in each unit.
constexpr double kFluxKcalM2h = 0.8598452279;
constexpr double kFluxKcalFt2h = 0.07988223560204187;
constexpr double kFluxBtuFt2h = 0.3169983306306919;
constexpr double kFluxBtuFt2s = 8.805509184185885e-05;
constexpr double kFluxWcm2 = 0.0001;
// Thermal conductivity: 1 W/(mK) in each unit; 1 kcal/(m*h*°C) = 0.3048 kcal/(ft*h*°C).
constexpr double kCondCalCmSC = 0.00238845897;
constexpr double kCondKcalMhC = 0.8598452292;
constexpr double kCondFeetPerMetre = 0.3048;
constexpr double kCondBtuFthF = 0.5777893165453192;
constexpr double kCondBtuFtsF = 0.000160497012000642;
// Heat-transfer coefficient: 1 W/(m²K) in each unit.
constexpr double kTransKcalM2hC = 0.8598452279;
constexpr double kTransKcalFt2hC = 0.07988223560204186;
// Follows from the flux constant 0.3169983306 divided by 1.8, because a step of 1 K is 1.8 steps
// of 1 °F; dividing again by 3600 gives the next constant.
constexpr double kTransBtuFt2hF = 0.17611018368371772;
constexpr double kTransBtuFt2sF = 4.891949546769936e-05;
// Thermal resistance: 1 (m²K)/W in each unit.
constexpr double kResM2hCKcal = 1.1629999999445249;
constexpr double kResFt2hCKcal = 12.518427813936134;
constexpr double kResFt2hFBtu = 5.678263341067965;
constexpr double kResFt2sFBtu = 20441.74802784468;
// Specific heat capacity: 1 kJ/(kg*K) in each unit.
constexpr double kCapWhKgK = 0.2777777777777778;
constexpr double kCapBtuLbF = 0.23884589654147068;
// Power per volume and volume flow: 1 m³ in ft³ and yd³; 1 W/m³ in Btu/(m³*h).
constexpr double kCubicFeetPerCubicMetre = 35.314666721064825;
constexpr double kCubicYardsPerCubicMetre = 1.3079506181027065;
constexpr double kBtuPerHourPerWatt = 3.4121416331280003;
constexpr double kKiloPerUnit = 0.001;
// Volume flow: 1 m³/h in gallons per hour; 1 gal(US) = 0.832674185 gal(UK).
constexpr double kGallonsUsPerCubicMetre = 264.172052358;
constexpr double kGallonsUkPerCubicMetre = 219.969248299;
constexpr double kGallonsUkPerGallonUs = 0.832674185;
// Mass: 1 kg = 2.204622622 lb.
constexpr double kPoundsPerKilogram = 2.204622622;
// Pressure: 1 Pa in each unit; 1 Torr = 0.019336775 psi.
constexpr double kBarPerPascal = 0.00001;
constexpr double kMillibarPerPascal = 0.01;
constexpr double kTorrPerPascal = 0.0075006182704;
constexpr double kPsiPerPascal = 0.00014503773773;
// One metre of this pressure unit counts as 1 / 0.0001 = 10000 Pa. Its row 9070 shares the symbol
// of the metre 1010, but the different quantity keeps the two from converting into each other.
constexpr double kPumpHeadMetresPerPascal = 0.0001;
constexpr double kPsiPerTorr = 0.019336775;
// Velocity: 1 m/s in ft/s and yd/s.
constexpr double kFeetPerSecondPerMetrePerSecond = 3.280839895;
constexpr double kYardsPerSecondPerMetrePerSecond = 1.093613298;

// A unit's size in the quantity's reference unit is num / den; a conversion
// multiplies by the source's num and the target's den and divides by the
// others, so each constant is used as it stands in one direction and divided
// by in the other.
struct UnitRow {
    int id;
    Quantity quantity;
    const char16_t* symbol; // a key for the wordbook; without "@" shown as it stands
    const char16_t* name;
    NameFrom nameFrom;
    // Both num and den are above zero in every row, since each becomes a divisor in one direction
    // of a conversion. For kcal/h, 1000 / (3600 * 0.2388458966) gives 1.163 W.
    double num;
    double den;
};

constexpr auto D = NameFrom::Dictionary;
constexpr auto W = NameFrom::Wordbook;
constexpr auto S = NameFrom::Symbol;

// The reference units have num and den 1: metre, watt and pascal, but m³/h for volume flow, kg/h
// for mass flow and the hour for time. Areas and volumes multiply the length size by itself. New
// rows go in by ascending id within their quantity's block, and listCompatibleUnits offers them in
// that order.
constexpr UnitRow kUnits[] = {
    { 1010, kLength, u"@Einheit Meter@m", u"@Einheit@Meter", D, 1, 1 },
    { 1020, kLength, u"@Einheit Dezimeter@dm", u"@Einheit@Dezimeter", D, 0.1, 1 },
    { 1030, kLength, u"@Einheit Zentimeter@cm", u"@Einheit@Zentimeter", D, 0.01, 1 },
    { 1040, kLength, u"@Einheit Millimeter@mm", u"@Einheit@Millimeter", D, 0.001, 1 },
    { 1050, kLength, u"@Einheit Yard@yd", u"@Einheit Yard@Yard", W, kYard, 1 },
    { 1060, kLength, u"@Einheit Fuß@ft", u"@Einheit@Fuß", D, kFoot, 1 },
    { 1070, kLength, u"-", u"@Einheit@Zoll", D, kInch, 1 },
    { 1110, kArea, u"@Einheit Meter@m²", u"@Einheit@Quadratmeter", D, 1, 1 },
    { 1120, kArea, u"@Einheit Dezimeter@dm²", u"@Einheit@Quadratdezimeter", D, 0.1 * 0.1, 1 },
    { 1130, kArea, u"@Einheit Zentimeter@cm²", u"@Einheit@Quadratzentimeter", D, 0.01 * 0.01, 1 },
    { 1140, kArea, u"@Einheit Millimeter@mm²", u"@Einheit@Quadratmillimeter", D, 0.001 * 0.001, 1 },
    { 1150, kArea, u"@Einheit Yard@yd²", u"@Einheit Yard@Quadratyard", W, kYard * kYard, 1 },
    { 1160, kArea, u"@Einheit Fuß@ft²", u"@Einheit@Quadratfuß", D, kFoot * kFoot, 1 },
    { 1170, kArea, u"in²", u"@Einheit@Quadratzoll", D, kInch * kInch, 1 },
    { 1310, kVolume, u"@Einheit Meter@m³", u"@Einheit@Kubikmeter", D, 1, 1 },
    { 1320, kVolume, u"@Einheit Dezimeter@dm³", u"@Einheit@Kubikdezimeter", D, 0.1 * 0.1 * 0.1, 1 },
    { 1330, kVolume, u"@Einheit Zentimeter@cm³", u"@Einheit@Kubikzentimeter", D, 0.01 * 0.01 * 0.01, 1 },
    { 1340, kVolume, u"@Einheit Millimeter@mm³", u"@Einheit@Kubikmillimeter", D, 0.001 * 0.001 * 0.001, 1 },
    { 1350, kVolume, u"@Einheit Yard@yd³", u"@Einheit Yard@Kubikyard", W, kYard * kYard * kYard, 1 },
    { 1360, kVolume, u"@Einheit Fuß@ft³", u"@Einheit@Kubikfuß", D, kFoot * kFoot * kFoot, 1 },
    { 1370, kVolume, u"in³", u"@Einheit@Kubikzoll", D, kInch * kInch * kInch, 1 },
    // Temperatures convert by formula; the sizes are not used.
    { 3010, kTemperature, u"@Einheit Kelvin@K", u"@Einheit Kelvin@Kelvin", D, 1, 1 },
    { 3020, kTemperature, u"@Einheit Grad Celsius@°C", u"@Einheit Grad Celsius@Grad Celsius", D, 1, 1 },
    { 3030, kTemperature, u"@Einheit Grad Fahrenheit@°F", u"@Einheit Grad Fahrenheit@Grad Fahrenheit", D, 1, 1 },
    { 3040, kTemperature, u"@Einheit Grad Rankine@°R", u"@Einheit Grad Rankine@Grad Rankine", D, 1, 1 },
    { 3110, kTemperatureDifference, u"@Einheit Kelvin@K", u"@Einheit Kelvin@Kelvin", D, 1, 1 },
    { 3120, kTemperatureDifference, u"@Einheit Grad Celsius@°C", u"@Einheit Grad Celsius@Grad Celsius", D, 1, 1 },
    { 3130, kTemperatureDifference, u"@Einheit Grad Fahrenheit@°F", u"@Einheit Grad Fahrenheit@Grad Fahrenheit", D,
        1, 1.8 },
    { 3140, kTemperatureDifference, u"@Einheit Grad Rankine@°R", u"@Einheit Grad Rankine@Grad Rankine", D, 1, 1.8 },
    { 4010, kPower, u"@Einheit Megawatt@MW", u"@Einheit@Megawatt", D, 1000000, 1 },
    { 4020, kPower, u"@Einheit Kilowatt@kW", u"@Einheit@Kilowatt", D, 1000, 1 },
    { 4030, kPower, u"@Einheit Watt@W", u"@Einheit@Watt", D, 1, 1 },
    { 4040, kPower, u"@Einheit@kcal/h", nullptr, S, 1000, kSecondsPerHour * kCalPerSecondPerWatt },
    { 4050, kPower, u"@Einheit@cal/s", nullptr, S, 1, kCalPerSecondPerWatt },
    { 4060, kPower, u"@Einheit@Btu/h", nullptr, S, 1, kSecondsPerHour * kBtuPerSecondPerWatt },
    { 4070, kPower, u"@Einheit@Btu/s", nullptr, S, 1, kBtuPerSecondPerWatt },
    { 4120, kHeatFluxDensity, u"@Einheit Kilowatt pro m2@kW/m²", nullptr, S, 1000, 1 },
    { 4130, kHeatFluxDensity, u"@Einheit Watt pro m2@W/m²", nullptr, S, 1, 1 },
    { 4140, kHeatFluxDensity, u"@Einheit Watt pro cm2@W/cm²", nullptr, S, 1, kFluxWcm2 },
    { 4150, kHeatFluxDensity, u"@Einheit @kcal/(m²h)", nullptr, S, 1, kFluxKcalM2h },
    { 4160, kHeatFluxDensity, u"@Einheit @kcal/(ft²h)", nullptr, S, 1, kFluxKcalFt2h },
    { 4170, kHeatFluxDensity, u"@Einheit @Btu/(ft²h)", nullptr, S, 1, kFluxBtuFt2h },
    { 4180, kHeatFluxDensity, u"@Einheit @Btu/(ft²s)", nullptr, S, 1, kFluxBtuFt2s },
    { 5010, kThermalConductivity, u"@Einheit Watt pro mK@W/(mK)", nullptr, S, 1, 1 },
    { 5020, kThermalConductivity, u"@Einheit @cal/(cm*s*°C)", nullptr, S, 1, kCondCalCmSC },
    { 5030, kThermalConductivity, u"@Einheit @kcal/(m*h*°C)", nullptr, S, 1, kCondKcalMhC },
    { 5040, kThermalConductivity, u"@Einheit @kcal/(ft*h*°C)", nullptr, S, 1, kCondKcalMhC * kCondFeetPerMetre },
    { 5050, kThermalConductivity, u"@Einheit @Btu/(ft*h*°F)", nullptr, S, 1, kCondBtuFthF },
    { 5060, kThermalConductivity, u"@Einheit @Btu/(ft*s*°F)", nullptr, S, 1, kCondBtuFtsF },
    { 5110, kHeatTransfer, u"@Einheit Watt pro m2K@W/(m²K)", nullptr, S, 1, 1 },
    { 5120, kHeatTransfer, u"@Einheit @kcal/(m²h*°C)", nullptr, S, 1, kTransKcalM2hC },
    { 5130, kHeatTransfer, u"@Einheit @kcal/(ft²h*°C)", nullptr, S, 1, kTransKcalFt2hC },
    { 5140, kHeatTransfer, u"@Einheit @Btu/(ft²*h*°F)", nullptr, S, 1, kTransBtuFt2hF },
    { 5150, kHeatTransfer, u"@Einheit @Btu/(ft²s*°F)", nullptr, S, 1, kTransBtuFt2sF },
    { 5210, kThermalResistance, u"@Einheit m2K pro Watt@(m²K)/W", nullptr, S, 1, 1 },
    { 5220, kThermalResistance, u"@Einheit @(m²h*°C)/kcal", nullptr, S, 1, kResM2hCKcal },
    { 5230, kThermalResistance, u"@Einheit @(ft²h*°C)/kcal", nullptr, S, 1, kResFt2hCKcal },
    { 5240, kThermalResistance, u"@Einheit @(ft²*h*°F)/Btu", nullptr, S, 1, kResFt2hFBtu },
    { 5250, kThermalResistance, u"@Einheit @(ft²s*°F)/Btu", nullptr, S, 1, kResFt2sFBtu },
    { 6010, kHeatCapacity, u"@Einheit @kJ/(kg*K)", nullptr, S, 1, 1 },
    { 6020, kHeatCapacity, u"@Einheit @kJ/(kg*°C)", nullptr, S, 1, 1 },
    { 6030, kHeatCapacity, u"@Einheit @Wh/(kg*K)", nullptr, S, 1, kCapWhKgK },
    { 6040, kHeatCapacity, u"@Einheit @Wh/(kg*°C)", nullptr, S, 1, kCapWhKgK },
    { 6050, kHeatCapacity, u"@Einheit @Btu/(lb*°F)", nullptr, S, 1, kCapBtuLbF },
    { 6060, kHeatCapacity, u"@Einheit @Btu/(lb*°R)", nullptr, S, 1, kCapBtuLbF },
    { 7010, kPowerPerVolume, u"@Einheit @W/m³", nullptr, S, 1, 1 },
    { 7020, kPowerPerVolume, u"@Einheit @W/ft³", nullptr, S, kCubicFeetPerCubicMetre, 1 },
    { 7030, kPowerPerVolume, u"@Einheit @kJ/(m³*s)", nullptr, S, 1, kKiloPerUnit },
    { 7040, kPowerPerVolume, u"@Einheit @kJ/(ft³*s)", nullptr, S, kCubicFeetPerCubicMetre, kKiloPerUnit },
    { 7050, kPowerPerVolume, u"@Einheit @Btu/(m³*h)", nullptr, S, 1, kBtuPerHourPerWatt },
    { 7060, kPowerPerVolume, u"@Einheit @Btu/(ft³*h)", nullptr, S, kCubicFeetPerCubicMetre, kBtuPerHourPerWatt },
    { 7110, kVolumeFlow, u"@Einheit @m³/h", nullptr, S, 1, 1 },
    { 7120, kVolumeFlow, u"@Einheit @m³/s", nullptr, S, kSecondsPerHour, 1 },
    { 7130, kVolumeFlow, u"@Einheit @ft³/h", nullptr, S, 1, kCubicFeetPerCubicMetre },
    { 7140, kVolumeFlow, u"@Einheit @ft³/s", nullptr, S, kSecondsPerHour, kCubicFeetPerCubicMetre },
    { 7150, kVolumeFlow, u"@Einheit @yd³/h", nullptr, S, 1, kCubicYardsPerCubicMetre },
    { 7160, kVolumeFlow, u"@Einheit @yd³/s", nullptr, S, kSecondsPerHour, kCubicYardsPerCubicMetre },
    { 7170, kVolumeFlow, u"@Einheit @gal(US)/h", nullptr, S, 1, kGallonsUsPerCubicMetre },
    { 7180, kVolumeFlow, u"@Einheit @gal(US)/min", nullptr, S, kMinutesPerHour, kGallonsUsPerCubicMetre },
    { 7190, kVolumeFlow, u"@Einheit @gal(US)/s", nullptr, S, kSecondsPerHour, kGallonsUsPerCubicMetre },
    { 7210, kVolumeFlow, u"@Einheit @gal(UK)/h", nullptr, S, 1, kGallonsUkPerCubicMetre },
    { 7220, kVolumeFlow, u"@Einheit @gal(UK)/min", nullptr, S, kMinutesPerHour, kGallonsUkPerCubicMetre },
    { 7230, kVolumeFlow, u"@Einheit @gal(UK)/s", nullptr, S, kSecondsPerHour, kGallonsUkPerCubicMetre },
    { 7310, kMassFlow, u"@Einheit @kg/h", nullptr, S, 1, 1 },
    { 7320, kMassFlow, u"@Einheit @kg/min", nullptr, S, kMinutesPerHour, 1 },
    { 7330, kMassFlow, u"@Einheit @kg/s", nullptr, S, kSecondsPerHour, 1 },
    { 7340, kMassFlow, u"@Einheit @lb/h", nullptr, S, 1, kPoundsPerKilogram },
    { 7350, kMassFlow, u"@Einheit @lb/min", nullptr, S, kMinutesPerHour, kPoundsPerKilogram },
    { 7360, kMassFlow, u"@Einheit @lb/s", nullptr, S, kSecondsPerHour, kPoundsPerKilogram },
    { 8010, kTime, u"@Einheit Stunde@ h", u"@Einheit@Stunde", D, 1, 1 },
    { 8020, kTime, u"@Einheit Minute@ m", u"@Einheit@Minute", D, 1, kMinutesPerHour },
    { 8030, kTime, u"@Einheit Sekunde@ s", u"@Einheit@Sekunde", D, 1, kSecondsPerHour },
    { 9010, kPressure, u"@Einheit pascal@pa", u"@Einheit@pascal", D, 1, 1 },
    { 9020, kPressure, u"@Einheit @N/m²", nullptr, S, 1, 1 },
    { 9030, kPressure, u"@Einheit bar@bar", u"@Einheit@bar", D, 1, kBarPerPascal },
    { 9040, kPressure, u"@Einheit mbar@mbar", u"@Einheit@mbar", D, 1, kMillibarPerPascal },
    { 9050, kPressure, u"@Einheit torr@Torr", u"@Einheit@torr", D, 1, kTorrPerPascal },
    { 9060, kPressure, u"@Einheit psi@psi", u"@Einheit@psi", D, 1, kPsiPerPascal },
    { 9070, kPressure, u"@Einheit Meter@m", u"@Einheit@Meter", W, 1, kPumpHeadMetresPerPascal },
    { 9110, kDensity, u"@Einheit @kg/m³", nullptr, S, 1, 1 },
    { 9120, kDensity, u"@Einheit @kg/cm³", nullptr, S, 1000000, 1 },
    { 9130, kDensity, u"@Einheit @kg/L", nullptr, S, 1000, 1 },
    { 9140, kDensity, u"@Einheit @lb/ft³", nullptr, S, kCubicFeetPerCubicMetre, kPoundsPerKilogram },
    { 9150, kDensity, u"@Einheit @lb/yd³", nullptr, S, kCubicYardsPerCubicMetre, kPoundsPerKilogram },
    { 9210, kVelocity, u"@Einheit @m/s", nullptr, S, 1, 1 },
    { 9220, kVelocity, u"@Einheit @ft/s", nullptr, S, 1, kFeetPerSecondPerMetrePerSecond },
    { 9230, kVelocity, u"@Einheit @yd/s", nullptr, S, 1, kYardsPerSecondPerMetrePerSecond },
    { 9999, kNoUnit, u"", nullptr, S, 1, 1 },
};

// Ids must rise strictly, so a duplicate id fails too and findRow's first match is the only one.
// Quantities may repeat but not fall, which keeps each quantity in one unbroken block.
constexpr bool idsAscend()
{
    for (std::size_t i = 1; i < std::size(kUnits); ++i)
        if (kUnits[i - 1].id >= kUnits[i].id || kUnits[i - 1].quantity > kUnits[i].quantity)
            return false;
    return true;
}
static_assert(idsAscend(), "unit rows ascend by id, grouped by quantity");

// A plain scan that also runs at compile time, which the size checks rely on. The pointer goes
// into the constant table and stays valid for the whole run; an id without a row gives null.
constexpr const UnitRow* findRow(int id)
{
    for (const UnitRow& row : kUnits)
        if (row.id == id)
            return &row;
    return nullptr;
}

// An id without a row gives 0, which fails the comparison with any positive size, so an entry of
// kQuotedSizes that has no row stops the build.
constexpr double sizeOf(int id)
{
    const UnitRow* row = findRow(id);
    return row ? row->num / row->den : 0;
}

constexpr double magnitude(double x)
{
    return x < 0 ? -x : x;
}

// Equal to ten significant digits, as the sizes are quoted.
constexpr bool tenDigits(double a, double b)
{
    // The tolerance scales with b, so b is the expected value, and a b of 0 would demand an exact
    // match. Rounding to ten digits moves a value by at most 5e-10 of itself, which fits within
    // 1e-9.
    return magnitude(a - b) <= 1e-9 * magnitude(b);
}

// Equal within a relative tolerance, for identities quoted to fewer digits.
constexpr bool within(double a, double b, double tolerance)
{
    return magnitude(a - b) <= tolerance * magnitude(b);
}

// The defining identities.
static_assert(tenDigits(kInch, 2.54 * 0.01));
static_assert(tenDigits(kFoot, 12 * kInch));
static_assert(tenDigits(kYard, 3 * kFoot));
static_assert(tenDigits(kGallonsUsPerCubicMetre * kGallonsUkPerGallonUs, kGallonsUkPerCubicMetre));
// Quoted to seven digits.
static_assert(within(kPsiPerPascal / kTorrPerPascal, kPsiPerTorr, 5e-7));
static_assert(tenDigits(kResM2hCKcal * kTransKcalM2hC, 1));
static_assert(tenDigits(kCapWhKgK * 3.6, 1));
static_assert(tenDigits(kKiloPerUnit * 1000, 1));

// Every size the table quotes to ten significant digits follows from the constants.
struct QuotedSize {
    int id;
    double size;
};
// These sizes are typed in apart from the constants, so the two have to agree: for 7060,
// 35.31466672 / 3.412141633 = 10.34970717. Rows without an entry, such as 1030 or 6060, are not
// compared.
constexpr QuotedSize kQuotedSizes[] = {
    { 1050, 0.9144 },
    { 1060, 0.3048 },
    { 1070, 0.0254 },
    { 1150, 0.83612736 },
    { 1160, 0.09290304 },
    { 1170, 0.00064516 },
    { 1350, 0.764554857984 },
    { 1360, 0.028316846592 },
    { 1370, 0.000016387064 },
    { 3130, 1 / 1.8 },
    { 4040, 1.163 },
    { 4050, 4.1868 },
    { 4060, 0.2930710702 },
    { 4070, 1055.055853 },
    { 4140, 10000 },
    { 4150, 1.163 },
    { 4160, 12.51842781 },
    { 4170, 3.154590745 },
    { 4180, 11356.52668 },
    { 5020, 418.6799993 },
    { 5030, 1.162999998 },
    { 5040, 3.815616792 },
    { 5050, 1.730734666 },
    { 5060, 6230.64559 },
    { 5120, 1.163 },
    { 5130, 12.51842781 },
    { 5140, 5.678263341 },
    { 5150, 20441.74803 },
    { 5220, 0.8598452279 },
    { 5230, 0.0798822356 },
    { 5240, 0.1761101837 },
    { 5250, 0.00004891949547 },
    { 6030, 3.6 },
    { 6050, 4.186800002 },
    { 7020, 35.31466672 },
    { 7030, 1000 },
    { 7040, 35314.66672 },
    { 7050, 0.2930710702 },
    { 7060, 10.34970717 },
    { 7120, 3600 },
    { 7130, 0.02831684659 },
    { 7140, 101.9406477 },
    { 7150, 0.7645548587 },
    { 7160, 2752.397491 },
    { 7170, 0.003785411784 },
    { 7180, 0.227124707 },
    { 7190, 13.62748242 },
    { 7210, 0.00454609 },
    { 7220, 0.2727654 },
    { 7230, 16.365924 },
    { 7340, 0.45359237 },
    { 7350, 27.2155422 },
    { 7360, 1632.932532 },
    { 8020, 1.0 / 60 },
    { 8030, 1.0 / 3600 },
    { 9030, 100000 },
    { 9040, 100 },
    { 9050, 133.3223428 },
    { 9060, 6894.757293 },
    { 9070, 10000 },
    { 9140, 16.01846337 },
    { 9150, 0.5932764207 },
    { 9220, 0.3048 },
    { 9230, 0.9144 },
};

constexpr bool quotedSizesHold()
{
    for (const QuotedSize& q : kQuotedSizes)
        if (!tenDigits(sizeOf(q.id), q.size))
            return false;
    return true;
}
static_assert(quotedSizesHold(), "a unit's size does not follow from the defining constants");

const UnitRow* rowOf(enUnit unit)
{
    return findRow(unit);
}

// Temperature scales differ in zero point as well as in step, so one factor per unit cannot
// convert them and each ordered pair has its own formula. For 20 °C to °F that is 20 * 1.8 + 32 =
// 68. Equal units, or an id outside the four, match no inner case and give v unchanged.
double convertTemperature(double v, int from, int to)
{
    switch (from) {
    case UNIT_K:
        switch (to) {
        case UNIT_DEG_C:
            return v - 273.15;
        case UNIT_DEG_F:
            // 459.67 is the distance from absolute zero to 0 °F in Fahrenheit degrees: 273.15 K
            // gives 491.67 - 459.67 = 32 °F.
            return v * 1.8 - 459.67;
        case UNIT_DEG_R:
            return v * 1.8;
        }
        break;
    case UNIT_DEG_C:
        switch (to) {
        case UNIT_K:
            return v + 273.15;
        case UNIT_DEG_F:
            return v * 1.8 + 32;
        case UNIT_DEG_R:
            return v * 1.8 + 491.67;
        }
        break;
    case UNIT_DEG_F:
        switch (to) {
        case UNIT_K:
            // The offset is 459.67 / 1.8, so 32 °F gives 17.7778 + 255.3722 = 273.15 K.
            return v / 1.8 + 255.37222222222223;
        case UNIT_DEG_C:
            return v / 1.8 - 17.77777777777778;
        case UNIT_DEG_R:
            return v + 459.67;
        }
        break;
    case UNIT_DEG_R:
        switch (to) {
        case UNIT_K:
            // The factor is 1 / 1.8; both scales start at absolute zero, so no offset is needed.
            return v * 0.5555555555555556;
        case UNIT_DEG_C:
            return v * 0.5555555555555556 - 273.15;
        case UNIT_DEG_F:
            return v - 459.67;
        }
        break;
    }
    return v;
}

bool isOneOf(int id, std::initializer_list<int> ids)
{
    for (int candidate : ids)
        if (candidate == id)
            return true;
    return false;
}

} // namespace

// -1 marks a unit without a row and cannot clash with a quantity, since those start at 0. The unit
// 9999 has a row and gives kNoUnit, not -1.
int unitQuantity(enUnit unit)
{
    const UnitRow* row = rowOf(unit);
    return row ? row->quantity : -1;
}

// A unit without a row matches nothing, not even itself. Absolute temperatures and temperature
// differences are separate quantities, so 3020 and 3120 do not match although both are °C. Testing
// this before convertUnit tells a refused conversion from a true 0.0.
bool sameQuantity(enUnit a, enUnit b)
{
    const UnitRow* ra = rowOf(a);
    const UnitRow* rb = rowOf(b);
    return ra && rb && ra->quantity == rb->quantity;
}

} // namespace dzt::units

using dzt::units::rowOf;

// A symbol holding "@" is a wordbook key and gets translated; "-" for the inch, "in²", "in³" and
// the empty symbol of 9999 come back as they stand in the table. An empty answer alone therefore
// does not show that the unit is unknown.
LPCTSTR getUnitSymbol(enUnit unit)
{
    const auto* row = rowOf(unit);
    if (!row)
        return u"";
    // Symbols without a context are no keys.
    if (std::u16string_view(row->symbol).find(u'@') == std::u16string_view::npos)
        return row->symbol;
    return translateWordbook(row->symbol);
}

// The row decides the lookup: translateTextW for most named units, translateWordbook for the yard
// rows and 9070. Rows marked S have a null name that must not reach a lookup, so they leave the
// switch and getUnitSymbol answers, as for kcal/h.
LPCTSTR getUnitName(enUnit unit)
{
    const auto* row = rowOf(unit);
    if (!row)
        return u"";
    switch (row->nameFrom) {
    case dzt::units::NameFrom::Dictionary:
        return translateTextW(row->name);
    case dzt::units::NameFrom::Wordbook:
        return translateWordbook(row->name);
    case dzt::units::NameFrom::Symbol:
        break;
    }
    return getUnitSymbol(unit);
}

LPCTSTR getUnitFormatName(enUnitFormat format)
{
    switch (format) {
    case UF_DECIMAL:
        return translateText("@Einheiten-Format@Dezimal");
    case UF_FRACTION:
        return translateText("@Einheiten-Format@Bruch");
    case UF_FEET_INCH_DECIMAL:
        return translateText("@Einheiten-Format@Imperial-Maschinenbau");
    case UF_FEET_INCH_FRACTION:
        return translateText("@Einheiten-Format@Imperial-Architektur");
    }
    return u"";
}

// Decimal formats show as many places as the precision says; fraction formats show the denominator
// 2 to the power of the precision, so 4 gives 1/16 and 8 gives 1/256.
LPCTSTR getPrecisionSample(enUnitFormat format, int precision)
{
    // The row index is the numeric value of the format, so the rows have to stay in step with the
    // enumerators.
    static constexpr const char16_t* kSamples[4][9] = {
        { u"0", u"0.0", u"0.00", u"0.000", u"0.0000", u"0.00000", u"0.000000", u"0.0000000", u"0.00000000" },
        { u"0", u"0 1/2", u"0 1/4", u"0 1/8", u"0 1/16", u"0 1/32", u"0 1/64", u"0 1/128", u"0 1/256" },
        { u"0'-0\"", u"0'-0.0\"", u"0'-0.00\"", u"0'-0.000\"", u"0'-0.0000\"", u"0'-0.00000\"", u"0'-0.000000\"",
            u"0'-0.0000000\"", u"0'-0.00000000\"" },
        { u"0'-0\"", u"0'-0 1/2\"", u"0'-0 1/4\"", u"0'-0 1/8\"", u"0'-0 1/16\"", u"0'-0 1/32\"", u"0'-0 1/64\"",
            u"0'-0 1/128\"", u"0'-0 1/256\"" },
    };
    // Answers a precision outside 0..8. The format is tested first because it indexes this array
    // too.
    static constexpr const char16_t* kOther[4] = { u"0.00", u"0", u"0.00", u"0" };
    if (format < 0 || format > 3)
        return u"";
    if (precision < 0 || precision > 8)
        return kOther[format];
    return kSamples[format][precision];
}

// Smaller metric units get fewer decimals: metre 2, centimetre 1, millimetre 0. Yards, feet and
// the square and cubic inch get fractions, where precision 2 means quarters as in
// getPrecisionSample, and the inch gets feet and inches with fractions.
void getDefaultUnitFormat(enUnitFormat& format, int& precision, enUnit unit)
{
    using dzt::units::isOneOf;
    // Both outputs are set up front because each branch below changes only one of them. A unit
    // that matches no branch, such as a pressure or an id without a row, keeps decimal with two
    // places.
    format = UF_DECIMAL;
    precision = 2;
    if (isOneOf(unit, { 1010, 1110, 1310 }))
        precision = 2;
    else if (isOneOf(unit, { 1020, 1030, 1120, 1130, 1320, 1330 }))
        precision = 1;
    else if (isOneOf(unit, { 1040, 1140, 1340 }))
        precision = 0;
    else if (isOneOf(unit, { 1050, 1060, 1150, 1160, 1170, 1350, 1360, 1370 }))
        format = UF_FRACTION;
    else if (unit == UNIT_IN)
        format = UF_FEET_INCH_FRACTION;
    else if (unit >= 3010 && unit <= 3140 && rowOf(unit))
        precision = 1;
}

// Equal units return the value before the table is read, even for an id without a row. Different
// units need rows of one quantity; otherwise the answer is 0.0, which a caller cannot tell from a
// converted zero.
double convertUnit(const double& value, enUnit from, enUnit to)
{
    if (from == to)
        return value;
    const auto* source = rowOf(from);
    const auto* target = rowOf(to);
    if (!source || !target || source->quantity != target->quantity || source->quantity == dzt::units::kNoUnit)
        return 0.0;
    // Has to come before the factor formula, since the absolute temperature rows carry a size of 1
    // that means nothing. Differences do use the factors: a difference of 10 °C is 10 * 1.8 = 18
    // °F.
    if (source->quantity == dzt::units::kTemperature)
        return dzt::units::convertTemperature(value, from, to);
    // The first two steps turn the value into the reference unit, the last two turn that into the
    // target. 1 gal(US)/min becomes 60 / 264.172052358 = 0.227124707 m³/h, and times 35.314666721
    // that is 8.02083 ft³/h.
    return value * source->num / source->den * target->den / target->num;
}

// A non-empty allowedUnits list wins and is copied in its own order, without a check against the
// quantity of baseUnit. Otherwise every unit of that quantity is listed, baseUnit included; a base
// unit without a row leaves the list empty.
void listCompatibleUnits(CArray<enUnit>& out, const dorUnitSetting& setting)
{
    // out must not be setting.allowedUnits itself, because this would empty the list before it is
    // read.
    out.RemoveAll();
    if (!setting.allowedUnits.IsEmpty()) {
        for (INT_PTR i = 0; i < setting.allowedUnits.GetSize(); ++i)
            out.Add(setting.allowedUnits[i]);
        return;
    }
    const auto* base = rowOf(setting.baseUnit);
    if (!base)
        return;
    // A base unit of 1060 lists 1010 to 1070, and 3020 lists 3010 to 3040 without the temperature
    // differences.
    for (const auto& row : dzt::units::kUnits)
        if (row.quantity == base->quantity)
            out.Add(static_cast<enUnit>(row.id));
}

// For lengths the first format added is the one getDefaultUnitFormat picks, so metric lengths
// start with decimal, yard and foot with fraction. A unit without a row gives an empty list.
void listUnitFormats(CArray<enUnitFormat>& out, enUnit unit)
{
    using dzt::units::isOneOf;
    out.RemoveAll();
    const auto* row = rowOf(unit);
    if (!row)
        return;
    if (isOneOf(unit, { 1010, 1020, 1030, 1040 })) {
        out.Add(UF_DECIMAL);
        out.Add(UF_FRACTION);
    } else if (isOneOf(unit, { 1050, 1060 })) {
        out.Add(UF_FRACTION);
        out.Add(UF_DECIMAL);
    } else if (unit == UNIT_IN) {
        // Only the inch is offered the two feet-and-inch formats.
        out.Add(UF_FEET_INCH_FRACTION);
        out.Add(UF_FEET_INCH_DECIMAL);
        out.Add(UF_FRACTION);
        out.Add(UF_DECIMAL);
    } else if (row->quantity == dzt::units::kArea || row->quantity == dzt::units::kVolume
        || row->quantity == dzt::units::kTime) {
        out.Add(UF_DECIMAL);
        out.Add(UF_FRACTION);
    } else {
        // Quantities other than length, area, volume and time end here and are shown as decimals
        // alone.
        out.Add(UF_DECIMAL);
    }
}
