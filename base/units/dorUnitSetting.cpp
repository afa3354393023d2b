/*
 * Keeps one list of unit settings, searchable by key or index, and the fixed global ones that the
 * getters hand out. The globals are built from a table into static storage on first use, register
 * themselves in the list, and can be destroyed and built again at the same addresses. The list
 * holds addresses only: a registering setting enters it in its constructor and leaves it in its
 * destructor. The accept and evaluate callbacks tie heights, temperatures and ceiling thicknesses
 * to project variables such as H07, which the formula services look up.
 */
#include "base/units/dorUnitSetting.h"

#include "base/locale/Translate.h"
#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "platform/core/CList.h"
#include "platform/core/NumberText.h"

#include <array>
#include <new>

namespace dzt::units {

namespace {

using SettingList = CTypedPtrList<CPtrList, dorUnitSetting*>;

// Null until the first registration and again after destroyUnitSettings(); the lookups treat that
// as an empty list.
SettingList* g_registry = nullptr;

// Created by the first registration; it does not own the settings.
SettingList& registry()
{
    if (!g_registry)
        g_registry = new SettingList(10);
    return *g_registry;
}

struct GlobalSetting {
    const char16_t* key;
    const char16_t* description;
    enUnit baseUnit;
    int precision;
    UnitAcceptCallback accept;
    UnitEvaluateCallback evaluate;
};

// The getters below address these rows by number, so a new row goes at the end; reordering would
// make them hand out the wrong setting. The precision is that of the display format.
const GlobalSetting kGlobalSettings[] = {
    { u"usLaengeGebaeude", u"Gebäude Längen", UNIT_M, 2, nullptr, nullptr },
    { u"usFlaecheGebaeude", u"Gebäude Flächen", UNIT_M2, 2, nullptr, nullptr },
    { u"usVolumenGebaeude", u"Gebäude Volumina", UNIT_M3, 2, nullptr, nullptr },
    { u"usHoeheGebaeude", u"Gebäude Höhen", UNIT_M, 2, &acceptHeightVariable, &evaluateProjectVariable },
    { u"usDeckendicke", u"Deckendicken", UNIT_M, 2, &acceptCeilingThicknessVariable, &evaluateProjectVariable },
    { u"usMaterialLaengen", u"Material Längen", UNIT_MM, 0, nullptr, nullptr },
    { u"usMaterialFlaechen", u"Material Flächen", UNIT_M2, 2, nullptr, nullptr },
    { u"usTemperaturLuft", u"Lufttemperaturen", UNIT_DEG_C, 1, &acceptTemperatureVariable,
        &evaluateProjectVariable },
    { u"usTemperaturMedien", u"Medientemperaturen", UNIT_DEG_C, 1, &acceptTemperatureVariable,
        &evaluateProjectVariable },
    { u"usTemperaturDiff", u"Temperaturdifferenzen", UNIT_K_DIFF, 1, nullptr, nullptr },
    { u"usHKLeistung", u"Heiz-/Kühlleistung", UNIT_KW, 1, nullptr, nullptr },
    { u"usSpezHKLeistung", u"spez. Heiz-/Kühlleistung", UNIT_W_PER_M2, 0, nullptr, nullptr },
    { u"usPumpenFoerderHoehe", u"Pumpenförderhöhe", UNIT_PUMP_HEAD_M, 2, nullptr, nullptr },
};
constexpr std::size_t kGlobalCount = std::size(kGlobalSettings);

// The thirteen live in static storage, so a getter's pointer stays the same
// for the library's life, across the test fixture's resets too.
alignas(dorUnitSetting) unsigned char g_storage[kGlobalCount][sizeof(dorUnitSetting)];
bool g_constructed = false;

// Builds the whole table on first use. The launder is needed because the object was placed into
// raw bytes and, after a reset, is a new one at the same address.
dorUnitSetting* globalSetting(std::size_t index)
{
    if (!g_constructed)
        constructUnitSettings();
    return std::launder(reinterpret_cast<dorUnitSetting*>(g_storage[index]));
}

// Recognises blanks, the letter in either case, then a number from 1 to 999. With the letter H,
// "h7" is rewritten to "H07" and then looked up; a code that is not found still leaves the text
// rewritten. The letter must be passed as a capital, since the small form is derived from it.
bool acceptVariable(CString& text, char16_t letter)
{
    std::u16string_view s = text.view();
    std::size_t i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    if (i >= s.size() || (s[i] != letter && s[i] != letter + (u'a' - u'A')))
        return false;
    const int number = dzt::leadingInt(s.substr(i + 1));
    if (number < 1 || number > 999)
        return false;
    text.Format(u"%c%02d", letter, number);
    double value = 0;
    return dzt::formulaServices().getVariableByCode(value, text);
}

// Puts the defaults back at unchanged addresses. Settings registered from elsewhere are not
// destroyed but drop out of the list, because the list itself is deleted.
void resetUnitSettings()
{
    destroyUnitSettings();
    constructUnitSettings();
}

} // namespace

std::size_t unitSettingCount()
{
    return g_registry ? static_cast<std::size_t>(g_registry->GetCount()) : 0;
}

dorUnitSetting* unitSettingAt(std::size_t index)
{
    if (!g_registry)
        return nullptr;
    POSITION position = g_registry->FindIndex(static_cast<INT_PTR>(index));
    return position ? g_registry->GetAt(position) : nullptr;
}

void constructUnitSettings()
{
    if (g_constructed)
        return;
    // Set before the loop, so a nested call during construction returns at once instead of
    // building over the same storage.
    g_constructed = true;
    for (std::size_t i = 0; i < kGlobalCount; ++i) {
        const GlobalSetting& s = kGlobalSettings[i];
        new (g_storage[i]) dorUnitSetting(
            s.key, translateTextW(s.description), s.baseUnit, UF_DECIMAL, s.precision, s.accept, s.evaluate, true);
    }
}

void destroyUnitSettings()
{
    if (g_constructed) {
        // The destructors take their entries out of the list, so it has to exist until this loop
        // is done. Once it is null, settings destroyed later skip that step.
        for (std::size_t i = kGlobalCount; i-- > 0;)
            std::launder(reinterpret_cast<dorUnitSetting*>(g_storage[i]))->~dorUnitSetting();
        g_constructed = false;
    }
    delete g_registry;
    g_registry = nullptr;
}

} // namespace dzt::units

dorUnitSetting::dorUnitSetting(const TCHAR* key_, const TCHAR* description_, enUnit baseUnit_, enUnitFormat format,
    int precision, UnitAcceptCallback accept, UnitEvaluateCallback evaluate, bool registerIt)
    : key(key_ ? key_ : u"")
    , description(description_ ? description_ : u"")
    , baseUnit(baseUnit_)
    , displayUnit(baseUnit_)
    , displayFormat(format)
    , displayPrecision(precision)
    , acceptCallback(accept)
    , evaluateCallback(evaluate)
{
    // The list keeps the bare address, so a registered setting must stay where it is until its
    // destructor removes it.
    if (registerIt)
        dzt::units::registry().AddTail(this);
}

dorUnitSetting::~dorUnitSetting()
{
    if (!dzt::units::g_registry)
        return;
    if (POSITION position = dzt::units::g_registry->Find(this))
        dzt::units::g_registry->RemoveAt(position);
}

// Exact, case-sensitive match; with duplicate keys the one registered first wins. It does not
// build the global settings itself, so their keys are found only after constructUnitSettings() or
// a getter has run.
dorUnitSetting* findUnitSetting(const TCHAR* key)
{
    if (!key || !dzt::units::g_registry)
        return nullptr;
    const std::u16string_view wanted(key);
    POSITION position = dzt::units::g_registry->GetHeadPosition();
    while (position) {
        dorUnitSetting* setting = dzt::units::g_registry->GetNext(position);
        if (setting && setting->key.view() == wanted)
            return setting;
    }
    return nullptr;
}

dorUnitSetting* usLaengeGebaeude()
{
    return dzt::units::globalSetting(0);
}

dorUnitSetting* usFlaecheGebaeude()
{
    return dzt::units::globalSetting(1);
}

dorUnitSetting* usVolumenGebaeude()
{
    return dzt::units::globalSetting(2);
}

dorUnitSetting* usHoeheGebaeude()
{
    return dzt::units::globalSetting(3);
}

dorUnitSetting* usDeckendicke()
{
    return dzt::units::globalSetting(4);
}

dorUnitSetting* usMaterialLaengen()
{
    return dzt::units::globalSetting(5);
}

dorUnitSetting* usMaterialFlaechen()
{
    return dzt::units::globalSetting(6);
}

dorUnitSetting* usTemperaturLuft()
{
    return dzt::units::globalSetting(7);
}

dorUnitSetting* usTemperaturMedien()
{
    return dzt::units::globalSetting(8);
}

dorUnitSetting* usTemperaturDiff()
{
    return dzt::units::globalSetting(9);
}

dorUnitSetting* usHKLeistung()
{
    return dzt::units::globalSetting(10);
}

dorUnitSetting* usSpezHKLeistung()
{
    return dzt::units::globalSetting(11);
}

dorUnitSetting* usPumpenFoerderHoehe()
{
    return dzt::units::globalSetting(12);
}

bool acceptHeightVariable(CString& text)
{
    return dzt::units::acceptVariable(text, u'H');
}

bool acceptTemperatureVariable(CString& text)
{
    return dzt::units::acceptVariable(text, u'T');
}

bool acceptCeilingThicknessVariable(CString& text)
{
    return dzt::units::acceptVariable(text, u'D');
}

// Looks the text up as it stands and leaves normalising to the accept callback. An unknown code
// gives 0.0, the same as a variable whose value is 0.
double evaluateProjectVariable(const TCHAR* text)
{
    double value = 0;
    if (!text || !dzt::formulaServices().getVariableByCode(value, text))
        return 0.0;
    return value;
}

// The host finds the getters by their plain names; same code, same address.
#define DZT_UNIT_SETTING_BY_NAME(name, symbol)                                                                         \
    extern "C" dorUnitSetting* name##ByName() __asm__(#name) __attribute__((alias(symbol)));
// The string is the getter's mangled name: length, name, then v for no parameters. The alias needs
// that symbol defined in this same file, so renaming a getter or giving it a parameter means
// changing its string too. The ByName suffix keeps the C declaration from clashing with the C++
// one.
DZT_UNIT_SETTING_BY_NAME(usLaengeGebaeude, "_Z16usLaengeGebaeudev")
DZT_UNIT_SETTING_BY_NAME(usFlaecheGebaeude, "_Z17usFlaecheGebaeudev")
DZT_UNIT_SETTING_BY_NAME(usVolumenGebaeude, "_Z17usVolumenGebaeudev")
DZT_UNIT_SETTING_BY_NAME(usHoeheGebaeude, "_Z15usHoeheGebaeudev")
DZT_UNIT_SETTING_BY_NAME(usDeckendicke, "_Z13usDeckendickev")
DZT_UNIT_SETTING_BY_NAME(usMaterialLaengen, "_Z17usMaterialLaengenv")
DZT_UNIT_SETTING_BY_NAME(usMaterialFlaechen, "_Z18usMaterialFlaechenv")
DZT_UNIT_SETTING_BY_NAME(usTemperaturLuft, "_Z16usTemperaturLuftv")
DZT_UNIT_SETTING_BY_NAME(usTemperaturMedien, "_Z18usTemperaturMedienv")
DZT_UNIT_SETTING_BY_NAME(usTemperaturDiff, "_Z16usTemperaturDiffv")
DZT_UNIT_SETTING_BY_NAME(usHKLeistung, "_Z12usHKLeistungv")
DZT_UNIT_SETTING_BY_NAME(usSpezHKLeistung, "_Z16usSpezHKLeistungv")
DZT_UNIT_SETTING_BY_NAME(usPumpenFoerderHoehe, "_Z20usPumpenFoerderHoehev")
#undef DZT_UNIT_SETTING_BY_NAME

constinit const dzt::StateRegistration kUnitSettingsState { "unit settings", &dzt::units::constructUnitSettings,
    &dzt::units::destroyUnitSettings, &dzt::units::resetUnitSettings };
