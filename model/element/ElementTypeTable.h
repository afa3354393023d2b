#pragma once
// The file format's element types: which node tag names which type under
// which parent type, with the class that reads it. One row per (parent type,
// tag) pair; a tag may name different types under different parents ("RAUM"
// is a room under an apartment and a room template under a standard-area
// group). The rows the library's own module registers come first, in the
// order it registers them, and carry the display-name key and movable flag.

#include "model/element/ProType.h"
#include "platform/core/WinTypes.h"

#include <span>
#include <string_view>

namespace dzt::model {

struct ElementTypeRow {
    enProType parent; // PT_NONE: a file root, or a parent the registry never names
    enProType type;
    const char* typeName; // the enProType constant's name
    const char16_t* tag; // the node tag
    const char* className; // the runtime class that reads such nodes
    const char16_t* displayKey; // key text of the display name; null: not registered by the library's module
    bool movable;
};

inline constexpr ElementTypeRow kElementTypeRows[] = {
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

// The tag of the rows that name the class; null when no row does.
constexpr const char16_t* nodeTagOfClass(std::string_view className)
{
    for (const auto& row : kElementTypeRows) {
        if (className == row.className)
            return row.tag;
    }
    return nullptr;
}

// Every row, the library module's registrations first.
std::span<const ElementTypeRow> elementTypeTable();
// The rows the library's own module registers, in registration order.
std::span<const ElementTypeRow> baseTypeRegistrations();

// The type the tag names under the parent (tag compared without case); PT_NONE when none.
enProType elementTypeOfTag(enProType parent, const char16_t* tag);
// The first tag of the type, under the given parent when that is not PT_NONE; null when none.
const char16_t* nodeTagOfType(enProType type, enProType parent = PT_NONE);
// The enProType constant's name of a type, null for a type the table does not know.
const char* elementTypeName(enProType type);

// Case-insensitive comparison of ASCII tags, as node tags are compared.
bool tagEqualsNoCase(const char16_t* a, const char16_t* b);

} // namespace dzt::model

// Binds an element class to the rows of the table that name RowClass (its own
// name, or the class a test double stands for): getNodeName answers their tag,
// so the tag is written in the table alone. Leaves the class body public.
#define DZT_ELEMENT_ROW(RowClass)                                                                                      \
public:                                                                                                                \
    static constexpr const char16_t* kNodeTag = ::dzt::model::nodeTagOfClass(#RowClass);                               \
    static_assert(kNodeTag != nullptr, "no row of the element type table names " #RowClass);                           \
    LPCTSTR getNodeName() override                                                                                     \
    {                                                                                                                  \
        return kNodeTag;                                                                                               \
    }
