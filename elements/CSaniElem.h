#pragma once
// The sanitary fixture (draw-off point) of a room, and the standard fixture of
// the standard-fixture table. A fixture is of one of nineteen kinds, whose
// defaults fill in its flows, minimum flow pressure, mounting height and
// water bits; it may name a standard fixture of its kind as its template
// (kind code and number, "WC03") and take those values from it. The other
// elements of the drinking-water trade ask it by code through its sanitary
// value.

#include "elements/SanitaryValues.h"
#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "platform/core/CList.h"
#include "platform/core/StateRegistration.h"

#include <array>
#include <string_view>

namespace dzt::elements {

// Water bits of a fixture.
constexpr int kColdWater = 0x1;
constexpr int kWarmWater = 0x2;

struct FixtureKind {
    std::u16string_view code; // untranslated; the translated list is kFixtureCodeList
    const char16_t* nameKey;
    double minFlowPressure; // Pa
    double coldFlow; // m³/s
    double warmFlow; // m³/s
    double mountingHeight; // m above the room's floor
    int waterBits;
};

constexpr int kFixtureKindCount = 19;

// Kind 0 (none) and the nineteen kinds, by kind.
inline constexpr std::array<FixtureKind, kFixtureKindCount + 1> kFixtureKinds { {
    { u"", u"", 0, 0, 0, 0, 0 },
    { u"ALG", u"Allg. Verbraucher", 150000, 0.0003, 0.0003, 1.2, 3 },
    { u"AV", u"Auslaufventil", 150000, 0.0003, 0, 1.2, 1 },
    { u"AB", u"Ausgussbecken", 150000, 0.0003, 0, 1.2, 1 },
    { u"BI", u"Bidet", 100000, 0.00007, 0.00007, 0.15, 3 },
    { u"BW", u"Badewanne", 100000, 0.00015, 0.00015, 0.9, 3 },
    { u"DE", u"Durchlauferhitzer", 100000, 0.0003, 0, 0.9, 1 },
    { u"DU", u"Dusche", 100000, 0.00015, 0.00015, 1.3, 3 },
    { u"EK", u"Elekto-Kochendwassergerät", 100000, 0.00015, 0, 1.25, 1 },
    { u"GS", u"Geschirrspüler", 100000, 0.00015, 0.00015, 1.2, 3 },
    { u"HWB", u"Handwaschbecken", 100000, 0.00007, 0.00007, 0.6, 3 },
    { u"SP", u"Spüle", 100000, 0.00007, 0.00007, 0.55, 3 },
    { u"TGO", u"Übertischgerät", 100000, 0.00015, 0, 1.23, 1 },
    { u"TGU", u"Untertischgerät", 100000, 0.00015, 0, 1.23, 1 },
    { u"UR", u"Urinal", 100000, 0.0003, 0, 1.23, 1 },
    { u"WC", u"WC", 50000, 0.00013, 0, 1.0, 1 },
    { u"WM", u"Waschmaschine", 100000, 0.00025, 0.00025, 1.2, 3 },
    { u"WT", u"Waschtisch", 100000, 0.00007, 0.00007, 0.6, 3 },
    { u"TE", u"Trinkwassererwärmer", 0, 0, 0, 0.4, 1 },
    { u"BEL", u"Rohrbe-/entlüfter", 0, 0, 0, 1.6, 3 },
} };

// The code list as it is translated before use; its first token is empty, so a
// token's index is its kind.
inline constexpr char16_t kFixtureCodeList[] = u"|ALG|AV|AB|BI|BW|DE|DU|EK|GS|HWB|SP|TGO|TGU|UR|WC|WM|WT|TE|BEL";

// True when the table's codes, joined by '|', are the code list.
consteval bool codesMatchCodeList()
{
    std::u16string_view list = kFixtureCodeList;
    for (std::size_t kind = 0; kind < kFixtureKinds.size(); ++kind) {
        const std::u16string_view code = kFixtureKinds[kind].code;
        if (list.substr(0, code.size()) != code)
            return false;
        list.remove_prefix(code.size());
        if (kind + 1 < kFixtureKinds.size()) {
            if (list.empty() || list.front() != u'|')
                return false;
            list.remove_prefix(1);
        }
    }
    return list.empty();
}
static_assert(codesMatchCodeList());

// The translated code list.
CString fixtureCodeList();
// The kind's translated code (the kind-th token of the translated list); empty outside 0 to 19.
CString fixtureCode(int kind);
// The kind's translated name; kind 0 and kinds outside 1 to 19 have the name of kind 1.
CString fixtureKindName(int kind);

} // namespace dzt::elements

class CSaniStdFlaechen;

class CSaniElem : public CProElement, public dzt::elements::SanitaryValueSource {
    DECLARE_DYNCREATE(CSaniElem)
    DZT_ELEMENT_ROW(CSaniElem)
    DZT_ELEMENT_FIELDS
public:
    CSaniElem();
    ~CSaniElem() override;

    // Nothing; 1.
    int updateCadLabels() override;
    int syncCadObjects() override;
    // Resolves the template from kind and template index; no base pass.
    void afterLoad() override;
    // "GD" (exactly so; another case of it is kept) is read from the field table.
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    // Refuses every child.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    bool removeChild(CProElement* child, bool destroy) override;
    // The template's own name when it has one, else the base's.
    LPCTSTR getName() override;
    // "STLP", "GNam", "GMSK", "GEBD", "ISTE"; others as the base.
    bool getProperty(DWORD code, DWORD_PTR& value) override;
    // "GEBD", 0x7A7A7A7D; others as the base.
    bool setProperty(DWORD code, DWORD_PTR value) override;
    // The sanitary strip's icon by kind and flags.
    int getIconIndex() override;
    // No children.
    POSITION getFirstChildPosition(enProType filter) override;
    CProElement* getNextChild(POSITION& position, enProType filter) override;
    // "HUEB", "PMIN", "QKW_", "QWW_", "QKD_", "QWD_"; 0 for any other code.
    double getSanitaryValue(DWORD code) override;
    // The parent element.
    virtual CProElement* getSanitaryParent();

    // The translated name of the fixture's kind.
    CString getFixtureKindName() const;
    // The kind's code, followed by the template's number in two digits when there is one.
    CString makeFixtureCode() const;
    // Sets kind, template and the kind's defaults from a kind name or a fixture code,
    // and names the fixture after its kind. False for a text that names no kind, a
    // number that is not read to its end, or a number that names no standard fixture.
    bool setFixtureKindFromText(const CString& text);

    // Along the template chain to its end (a chain that runs into a cycle ends at the
    // last fixture before the repeat).
    double getMinFlowPressure() const;
    double getMountingHeight() const;
    // 0 when the own water bit of the flow is clear; else the direct template's value
    // when it is not 0, else the own.
    double getColdFlow() const;
    double getWarmFlow() const;
    double getColdContinuousFlow() const;
    double getWarmContinuousFlow() const;
    int getExtraNumber() const;
    void setExtraNumber(int number);

    // The standard fixture used as template (not owned), or null. It is cleared when that
    // fixture is destroyed.
    CSaniElem* getTemplateFixture() const { return m_template; }
    void setTemplateFixture(CSaniElem* fixture);

    // The project's standard-fixture table: the first child of type 7517 of the variables root.
    static CSaniStdFlaechen* findFixtureTable();

    int kind = 0;
    int extraNumber = 1;
    int waterBits = 0;
    double minFlowPressure = 0;
    double coldFlow = 0;
    double warmFlow = 0;
    double coldContinuousFlow = 0;
    double warmContinuousFlow = 0;
    double mountingHeight = 0;
    int templateIndex = -1;
    bool firstFlag = false;
    bool secondFlag = false;
    // Handed out through "STLP"; neither filled nor saved here.
    CStringList texts { 10 };

private:
    // The fixture code as "GD" writes it and as reading it sets the kind.
    CString fixtureCodeField() const { return makeFixtureCode(); }
    void setFixtureCodeField(CString text) { setFixtureKindFromText(text); }
    void applyKindDefaults();
    const CSaniElem* chainEnd() const;

    CSaniElem* m_template = nullptr;
};

// Which fixtures use which standard fixture as template, so a destroyed template
// is cleared from its users.
extern const dzt::StateRegistration kFixtureTemplateUsersState;
