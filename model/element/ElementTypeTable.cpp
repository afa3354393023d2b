#include "model/element/ElementTypeTable.h"

namespace dzt::model {

namespace {

constexpr ElementTypeRow kRows[] = {
    // Registered by the library's own module, in this order.
    { PT_PROJEKT, PT_GEBAEUDE, "PT_GEBAEUDE", u"GEBAEUDE", "CGebaeude", u"Gebäude", true },
    { PT_PROJEKT, PT_ROOTWARM, "PT_ROOTWARM", u"RootWarm", "CKessel", u"Kessel", true },
    { PT_GEBAEUDE, PT_BAUABSCHNITT, "PT_BAUABSCHNITT", u"BAUABSCHNITT", "CBauabschnitt", u"Bauabschnitt", true },
    { PT_ROOTWARM, PT_STRANG, "PT_STRANG", u"STRANG", "CStrang", u"Strang", true },
    { PT_ROOTWARM, PT_REGELUNG, "PT_REGELUNG", u"Regelung", "CRegelung", u"Regelung", true },
    { PT_ROOTTRINKWASSER, PT_STRANGTW, "PT_STRANGTW", u"STRANGTW", "CStrangTw", u"Strang-TW", true },
    { PT_ROOTGAS, PT_STRANGGAS, "PT_STRANGGAS", u"STRANGGAS", "CStrangGas", u"Strang-Gas", true },
    { PT_HOST_STRANGPARENT, PT_STRANG, "PT_STRANG", u"STRANG", "CStrang", u"Strang-K", true },
    { PT_HOST_STRANGPARENT, PT_REGELUNG, "PT_REGELUNG", u"Regelung", "CRegelung", u"Regelung", true },
    { PT_STRANG, PT_FBHVERTEILER, "PT_FBHVERTEILER", u"FBHVERTEILER", "CVerteiler", u"Verteiler", true },
    { PT_BAUABSCHNITT, PT_GESCHOSS, "PT_GESCHOSS", u"GESCHOSS", "Geschoss", u"Geschoss", true },
    { PT_GESCHOSS, PT_WOHNUNG, "PT_WOHNUNG", u"WOHNUNG", "CWohnung", u"Wohnung", true },
    { PT_WOHNUNG, PT_RAUM, "PT_RAUM", u"RAUM", "Raum", u"Raum", true },
    { PT_STDFLGRUPPE, PT_RAUMVORLAGE, "PT_RAUMVORLAGE", u"RAUM", "Raum", u"Raum Template", true },
    { PT_RAUM, PT_RAUMBAUTEIL, "PT_RAUMBAUTEIL", u"Raumbauteil", "CZtBauteil", u"Raumbauteil", true },
    { PT_RAUMBAUTEIL, PT_RAUMBAUTEIL, "PT_RAUMBAUTEIL", u"Raumbauteil", "CZtBauteil", u"Raumbauteil", true },
    { PT_BAUTEILTAB, PT_BAUTEILGRUPPE, "PT_BAUTEILGRUPPE", u"BauteilGruppe", "CBauteilElementGruppe", u"Bauteilgruppe",
        true },
    { PT_STAMMDATEN, PT_BAUTAB, "PT_BAUTAB", u"BauTab", "CBaustoffElementGruppe", u"Baustoffgruppe", true },
    { PT_BAUTAB, PT_BAUTAB, "PT_BAUTAB", u"BauTab", "CBaustoffElementGruppe", u"Baustoffgruppe", true },
    { PT_BAUTAB, PT_BAUELE, "PT_BAUELE", u"BauEle", "CBaustoffElement", u"Baustoff", true },
    { PT_BAUTEILGRUPPE, PT_BAUTEIL, "PT_BAUTEIL", u"BauteilB", "CBauteilElementB", u"Bauteil", true },
    { PT_BAUTEILGRUPPE, PT_BAUTEILBV, "PT_BAUTEILBV", u"BauteilBV", "CBauteilElementBV", u"Vordefiniertes Bauteil",
        true },
    { PT_BAUTEILGRUPPE, PT_BAUTEILFV, "PT_BAUTEILFV", u"BauteilFV", "CBauteilElementFV", u"Fenster", true },
    { PT_BAUTEILGRUPPE, PT_BAUTEILGRUPPE, "PT_BAUTEILGRUPPE", u"BauteilGruppe", "CBauteilElementGruppe",
        u"Bauteilgruppe", true },
    { PT_STDFLAECHEN, PT_STDFLGRUPPE, "PT_STDFLGRUPPE", u"StdFlGruppe", "CVarsStdFlGruppe", u"StdVar Gruppe", false },
    { PT_RAUM, PT_SANIELEM, "PT_SANIELEM", u"SaniElem", "CSaniElem", u"Sanitärverbraucher", true },
    { PT_HOST_SANIPARENT, PT_SANIELEM, "PT_SANIELEM", u"SaniElem", "CSaniElem", u"Sanitärverbraucher", true },
    { PT_PROJEKT, PT_TEEFILTER, "PT_TEEFILTER", u"TEEFILTER", "CTreeFilter", u"Tree-Filter", false },
    { PT_PROJEKT, PT_ASPRJ, "PT_ASPRJ", u"AsPrj", "CAutoSavePrj", u"AutoSave Projekt", false },
    { PT_PRJDATR, PT_PRJDATA, "PT_PRJDATA", u"PrjDatA", "CProjdatenAddr", u"Projekdaten, adresse", true },
    { PT_PRJDATR, PT_PRJDATB, "PT_PRJDATB", u"PrjDatB", "CProjdatenBemerk", u"Projekdaten, Bemerkung", true },

    // Types whose nodes their parents read themselves: roots, folders, tables.
    { PT_NONE, PT_PROJEKT, "PT_PROJEKT", u"ZTPROJEKT8", "CProjekt", nullptr, false },
    { PT_PROJEKT, PT_PROJEKT, "PT_PROJEKT", u"ProjRootItem", "CProjTreeItem", nullptr, false },
    { PT_PROJEKT, PT_STRANGROOT, "PT_STRANGROOT", u"Strang-Root", "CStrangTreeItem", nullptr, false },
    { PT_PROJEKT, PT_STAMMDATEN, "PT_STAMMDATEN", u"StammDaten", "CTreeItemStammd", nullptr, false },
    { PT_PROJEKT, PT_PRJDATR, "PT_PRJDATR", u"PrjDatR", "CProjdatenRoot", nullptr, false },
    { PT_STAMMDATEN, PT_STAMMDATEN, "PT_STAMMDATEN", u"BAUSTOFFTAB2", "CBaustoffTreeItem", nullptr, false },
    { PT_STAMMDATEN, PT_VARIABLEN, "PT_VARIABLEN", u"Variablen", "CVarsTreeItem", nullptr, false },
    { PT_STAMMDATEN, PT_BAUTEILTAB, "PT_BAUTEILTAB", u"BAUTEILTAB", "CBauteilTreeItem", nullptr, false },
    { PT_VARIABLEN, PT_VARSRAUMLISTE, "PT_VARSRAUMLISTE", u"Variablen", "CVarsTreeFolder", nullptr, false },
    { PT_VARIABLEN, PT_VARSRAUMLISTE, "PT_VARSRAUMLISTE", u"VarsRaumliste", "CVarsRaumliste", nullptr, false },
    { PT_VARIABLEN, PT_STDFLAECHEN, "PT_STDFLAECHEN", u"StdFlaechen", "CVarsStdFlaechen", nullptr, false },
    { PT_VARSRAUMLISTE, PT_VARTABELLE, "PT_VARTABELLE", u"VarTabelle", "CVarTabelle", nullptr, false },
    { PT_STRANGROOT, PT_ROOTTRINKWASSER, "PT_ROOTTRINKWASSER", u"RootTrinkwasser", "CRootTrinkwasser", nullptr, false },
    { PT_STRANGROOT, PT_ROOTGAS, "PT_ROOTGAS", u"RootGas", "CRootGas", nullptr, false },
    { PT_NONE, PT_ROOTELEK, "PT_ROOTELEK", u"RootElek", "CRootElektro", nullptr, false },
    { PT_NONE, PT_SANIFLGRUPPE, "PT_SANIFLGRUPPE", u"SaniFlGruppe", "CSaniStdFlGruppe", nullptr, false },
    { PT_NONE, PT_SANITEMPL, "PT_SANITEMPL", u"SaniTempl", "CSaniStdFlaechen", nullptr, false },
};

constexpr std::size_t countRegistered()
{
    std::size_t n = 0;
    while (n < std::size(kRows) && kRows[n].displayKey)
        ++n;
    return n;
}

constexpr std::size_t kRegistered = countRegistered();
static_assert(kRegistered == 31, "the library's module registers 31 pairs");

char16_t foldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

std::span<const ElementTypeRow> elementTypeTable()
{
    return kRows;
}

std::span<const ElementTypeRow> baseTypeRegistrations()
{
    return std::span<const ElementTypeRow>(kRows, kRegistered);
}

bool tagEqualsNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        if (foldAscii(*a) != foldAscii(*b))
            return false;
    }
    return *a == *b;
}

enProType elementTypeOfTag(enProType parent, const char16_t* tag)
{
    for (const auto& row : kRows) {
        if (row.parent == parent && tagEqualsNoCase(row.tag, tag))
            return row.type;
    }
    return PT_NONE;
}

const char16_t* nodeTagOfType(enProType type, enProType parent)
{
    for (const auto& row : kRows) {
        if (row.type == type && (parent == PT_NONE || row.parent == parent))
            return row.tag;
    }
    return nullptr;
}

const char* elementTypeName(enProType type)
{
    for (const auto& row : kRows) {
        if (row.type == type)
            return row.typeName;
    }
    return nullptr;
}

} // namespace dzt::model
