/*
 * Answers country and language names from two fixed tables, through string maps that are filled on
 * first use. The country map is filled when a lookup finds it empty; the three language maps are
 * filled together under one flag. Country names are translated at each lookup, the languages'
 * German names once, while their maps are built. Emptying the maps also clears the flag, so the
 * next lookup fills them again.
 */
#include "base/locale/LanguageTables.h"

#include "base/locale/Translate.h"
#include "platform/core/CMap.h"

namespace {

struct CountryRow {
    const char16_t* code;
    const char16_t* name;
};

// The codes must stay in upper case, because getCountryName raises its key before the lookup. The
// German names double as the keys handed to translateTextW.
constexpr CountryRow kCountries[] = {
    { u"DEU", u"Deutschland" },
    { u"INT", u"International" },
    { u"XXX", u"Nicht spezifiziert" },
    { u"OES", u"Österreich" },
    { u"NED", u"Niederlande" },
    { u"FRA", u"Frankreich" },
    { u"ITA", u"Italien" },
    { u"ENU", u"England" },
    { u"RUS", u"Russland" },
    { u"POL", u"Polen" },
    { u"BEL", u"Belgien" },
    { u"HUN", u"Ungarn" },
    { u"CZE", u"Tschechien" },
    { u"CHE", u"Schweiz" },
    { u"CHD", u"Schweiz (deutsch)" },
    { u"CHF", u"Schweiz (französisch)" },
    { u"ESP", u"Spanien" },
    { u"ISL", u"Island" },
    { u"CRO", u"Kroatien" },
    { u"ROM", u"Rumänien" },
    { u"LAT", u"Lettland" },
    { u"LTU", u"Litauen" },
    { u"USA", u"USA" },
    { u"TUR", u"Türkei" },
    { u"GBR", u"Großbritannien" },
    { u"POR", u"Portugal" },
    { u"LUX", u"Luxemburg" },
    { u"BIH", u"Bosnien und Herzegowina" },
    { u"BGR", u"Bulgarien" },
    { u"MDA", u"Moldawien" },
    { u"SRB", u"Serbien" },
    { u"UKR", u"Ukraine" },
    { u"BLR", u"Weißrussland" },
    { u"SLO", u"Slowenien" },
    { u"SLK", u"Slowakei" },
    { u"GRE", u"Griechenland" },
};

struct LanguageRow {
    const char16_t* code;
    const char16_t* own;
    const char16_t* german;
};

// Codes must be in upper case here too. The own names must differ from each other, since they are
// the keys of codesByOwnName and a second row with the same name would replace the first code.
constexpr LanguageRow kLanguages[] = {
    { u"DE", u"Deutsch", u"Deutsch" },
    { u"EN", u"English", u"Englisch" },
    { u"IT", u"Italiano", u"Italienisch" },
    { u"HR", u"Hrvatski", u"Kroatisch" },
    { u"NL", u"Nederlands", u"Niederländisch" },
    { u"FR", u"Français", u"Französisch" },
    { u"DA", u"Dansk", u"Dänisch" },
    { u"PL", u"Polski", u"Polnisch" },
    { u"HU", u"Magyar", u"Ungarisch" },
    { u"FL", u"Vlaams", u"Flämisch" },
    { u"EL", u"Ελληνικά", u"Griechisch" },
    { u"ES", u"Español", u"Spanisch" },
    { u"TR", u"Türkçe", u"Türkisch" },
    { u"CZ", u"Česky", u"Tschechisch" },
    { u"RU", u"Русский", u"Russisch" },
    { u"UA", u"Українська", u"Ukrainisch" },
    { u"SQ", u"Shqip", u"Albanisch" },
    { u"BG", u"Български", u"Bulgarisch" },
    { u"ET", u"Eesti", u"Estnisch" },
    { u"FI", u"Suomi", u"Finnisch" },
    { u"LV", u"Latviešu", u"Lettisch" },
    { u"LT", u"Lietuvių", u"Litauisch" },
    { u"PT", u"Português", u"Portugiesisch" },
    { u"RO", u"Română", u"Rumänisch" },
    { u"SV", u"Svenska", u"Schwedisch" },
    { u"SR", u"Српски", u"Serbisch" },
    { u"SK", u"Slovenčina", u"Slowakisch" },
    { u"SL", u"Slovenščina", u"Slowenisch" },
    { u"NO", u"Norsk (bokmål)", u"Norwegisch" },
    { u"BS", u"Bosansky", u"Bosnisch" },
};

// The four maps: country code to German key, own name to code, code to own name, code to
// translated German name.
struct LanguageTables {
    CMapStringToString countries;
    CMapStringToString codesByOwnName;
    CMapStringToString ownNames;
    CMapStringToString germanNames;
    // Covers the three language maps only; the country map is judged by whether it is empty.
    bool languagesBuilt = false;
};

// Never destroyed: the library's teardown may still empty it when the host exits attached.
LanguageTables& tables()
{
    // Made on the first call, so code that runs while other static objects are still being
    // constructed finds it ready.
    static LanguageTables* t = new LanguageTables;
    return *t;
}

void buildLanguages(LanguageTables& t)
{
    if (t.languagesBuilt)
        return;
    for (const LanguageRow& row : kLanguages) {
        t.codesByOwnName.SetAt(row.own, row.code);
        t.ownNames.SetAt(row.code, row.own);
        // The translation is stored, not the German key, so a later change of language shows only
        // after emptyTables has run.
        t.germanNames.SetAt(row.code, translateTextW(row.german));
    }
    t.languagesBuilt = true;
}

void makeTables()
{
    (void)tables();
}

void emptyTables()
{
    LanguageTables& t = tables();
    t.countries.RemoveAll();
    t.codesByOwnName.RemoveAll();
    t.ownNames.RemoveAll();
    t.germanNames.RemoveAll();
    // Must be cleared along with the maps; otherwise buildLanguages would return early and leave
    // them empty.
    t.languagesBuilt = false;
}

} // namespace

// For "deu" the key becomes "DEU", the map gives "Deutschland", and that text is translated for
// this call.
CString getCountryName(LPCTSTR code)
{
    LanguageTables& t = tables();
    if (t.countries.IsEmpty()) {
        for (const CountryRow& row : kCountries)
            t.countries.SetAt(row.code, row.name);
    }
    CString key(code);
    key.MakeUpper();
    CString german;
    if (!t.countries.Lookup(key, german))
        return CString();
    return CString(translateTextW(german));
}

CString getLanguageName(LPCTSTR code, bool german)
{
    LanguageTables& t = tables();
    buildLanguages(t);
    CString key(code);
    key.MakeUpper();
    CString own;
    t.ownNames.Lookup(key, own);
    if (!german)
        return own;
    CString translated;
    t.germanNames.Lookup(key, translated);
    // A code not in the table leaves both texts empty, so they are equal and the answer is empty
    // instead of " ()". For "en" they differ, and the result is "English (Englisch)" when the
    // translation stays German.
    if (own == translated)
        return own;
    CString name;
    name.Format(u"%s (%s)", own, translated);
    return name;
}

CString getLanguageCode(LPCTSTR name, bool cut)
{
    LanguageTables& t = tables();
    buildLanguages(t);
    CString key(name);
    if (cut) {
        // In "English (Englisch)" the blank is at 7, so the key becomes "English". A name without
        // a blank is looked up whole.
        const int blank = key.Find(u' ');
        if (blank >= 0)
            key = key.Left(blank);
    }
    CString code;
    t.codesByOwnName.Lookup(key, code);
    return code;
}

// Constant initialisation makes the entry usable before any constructor runs. The same emptying
// function serves both of the last two slots.
constinit const dzt::StateRegistration kLanguageTablesState { "language tables", &makeTables, &emptyTables,
    &emptyTables };
