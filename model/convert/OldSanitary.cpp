// The old sanitary data. The water heater of a pipe-section node converts old
// children in the middle of its lines; nothing composed or read through the
// codec's shared reader and writer is pending across that call.

#include "model/convert/OldSanitary.h"

#include "model/convert/OldHeating.h"
#include "model/convert/OldProjectConverter.h"
#include "model/pronode/AttValueCodec.h"

#include <initializer_list>

namespace dzt::model::convert {

namespace {

// One row ties an old table's tag to its output: kind goes into each fixture's ProEl and GD and
// into the table's own ProEl, while name is translated for that last one only.
struct FixtureKind {
    const char16_t* tag;
    const char16_t* kind;
    const char16_t* name;
    // When set, GD takes fields 3 and 4 as dimensions and closes with field 5. Otherwise it takes
    // fields 3 to 6 and closes with field 7.
    bool onePair; // one dimension pair fewer
};

constexpr FixtureKind kFixtureKinds[] = {
    { u"SEALGTAB", u"ALG", u"Allg. Verbraucher", false },
    { u"SEABTAB", u"AB", u"Ausgussbecken", false },
    { u"SEBITAB", u"BI", u"Bidet", false },
    { u"SEBWTAB", u"BW", u"Badewanne", false },
    { u"SEDETAB", u"DE", u"Durchlauferhitzer", true },
    { u"SEAVTAB", u"AV", u"Auslaufventil", true },
    { u"SEDUTAB", u"DU", u"Dusche", false },
    { u"SEEKTAB", u"EK", u"Elekto-Kochendwassergerät", true },
    { u"SEGSTAB", u"GS", u"Geschirrspüler", false },
    { u"SEHBWTAB", u"HBW", u"Handwaschbecken", true },
    { u"SESPKWTAB", u"SP", u"Spüle", false },
    { u"SEURTAB", u"UR", u"Urinal", true },
    { u"SEWCTAB", u"WC", u"WC", true },
    { u"SEWMTAB", u"WM", u"Waschmaschine", false },
    { u"SEWTKWTAB", u"WT", u"Waschtisch", false },
};

const FixtureKind* fixtureKindOf(std::u16string_view tag)
{
    for (const FixtureKind& row : kFixtureKinds) {
        if (tag == row.tag)
            return &row;
    }
    return nullptr;
}

// Codes are compared as text, so "1" matches and "01" does not. Null tells the caller that the
// line opens no new element.
const char16_t* waterElementNode(std::u16string_view code)
{
    struct Row {
        const char16_t* code;
        const char16_t* node;
    };
    static constexpr Row kRows[] = { { u"1", u"Rohr" }, { u"2", u"Hausanschluss" }, { u"6", u"Pumpe" },
        { u"7", u"Formstk" }, { u"8", u"TStk" }, { u"9", u"Vert" }, { u"10", u"Verbr" }, { u"13", u"Wassererwaermer" },
        { u"15", u"Zaehler" }, { u"16", u"Dose" }, { u"17", u"Filter" }, { u"23", u"Redu" } };
    for (const Row& row : kRows) {
        if (code == row.code)
            return row.node;
    }
    return nullptr;
}

// Water heaters inside water heaters convert by nested calls; past this depth
// their children are left to the generic child pass, which needs no call
// stack, and land on the pipe-section node instead.
constexpr int kMaxNestedHeaters = 64;

} // namespace

bool convertOldSanitaryRoom(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    node.setName(u"SaniRaum");
    // Points to the latest SaniBa. REFELS lines belong to the KOPFDATEN before them, and one that
    // comes before the first KOPFDATEN is attached to nothing.
    CProNodeBase* item = nullptr;
    for (CProAttBase* line : oldLines(oldNode)) {
        const std::u16string_view name = line->getName().view();
        if (name == u"KOPFDATEN") {
            const OldFields f = fieldsOf(*line);
            item = node.addChild(u"SaniBa");
            appendProEl(*item, 0, f.integer(3), f.text(1).GetString(), u"");
            // Calls between attValueBegin and appendComposed fill one shared writer in order, so
            // no other composing may slip in between. Field 3 has gone to ProEl instead, and field
            // 4 is not carried over.
            attValueBegin();
            addFields(f, { 1 });
            attValueAddInt(f.integer(2));
            addFieldRange(f, 5, 11);
            appendComposed(*item, u"GD");
        } else if (name == u"REFELS") {
            if (item)
                item->addAttribute(line);
        }
    }
    return true;
}

bool convertOldFixtureTable(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    const FixtureKind* kind = fixtureKindOf(oldNode.getName().view());
    if (!kind)
        return true;
    CProNodeBase& node = *newNode;
    for (CProAttBase* line : oldLines(oldNode)) {
        const OldFields f = fieldsOf(*line);
        CProNodeBase* fixture = node.addChild(u"SaniBa");
        attValueBegin();
        attValueAddInt(lineNumber(*line));
        attValueAddText(u"-1");
        attValueAddText(kind->kind);
        addFields(f, { 1 });
        appendComposed(*fixture, u"ProEl");
        attValueBegin();
        attValueAddText(kind->kind);
        attValueAddInt(-1);
        attValueAddText(u"");
        attValueAddDouble(f.number(2) * 100);
        if (kind->onePair) {
            // The later field comes first, and zeros fill the places of the absent second values:
            // 15 in field 3 and 22 in field 4 give 0.022, 0, 0.015, 0. GD thus has the same number
            // of values in both branches.
            attValueAddDouble(f.number(4) * 0.001);
            attValueAddDouble(0);
            attValueAddDouble(f.number(3) * 0.001);
            attValueAddDouble(0);
            addFields(f, { 5 });
        } else {
            // The second pair is written before the first: 15, 20, 500 and 600 in fields 3 to 6
            // give 0.5, 0.6, 0.015 and 0.02.
            attValueAddDouble(f.number(5) * 0.001);
            attValueAddDouble(f.number(6) * 0.001);
            attValueAddDouble(f.number(3) * 0.001);
            attValueAddDouble(f.number(4) * 0.001);
            addFields(f, { 7 });
        }
        appendComposed(*fixture, u"GD");
        oldNode.removeAttribute(line);
    }
    appendProEl(node, 0, -1, kind->kind, translatedText(kind->name).GetString());
    return true;
}

// The old lines are read by position: the first two make up one GD, the third becomes StrvVall and
// announces how many Strv lines follow, and the rest are closing lines.
bool convertOldWaterParameters(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    node.setName(u"Sanitaer");
    const std::vector<CProAttBase*> lines = oldLines(oldNode);
    // A record shorter than announced stops at its last line.
    if (lines.empty())
        return true;
    const OldFields a = fieldsOf(*lines[0]);
    attValueBegin();
    attValueAddText(CString(lines[0]->getName().view()).GetString());
    addFieldRange(a, 1, 3);
    addFieldRange(a, 5, 13);
    if (lines.size() > 1) {
        const OldFields b = fieldsOf(*lines[1]);
        attValueAddText(CString(lines[1]->getName().view()).GetString());
        addFieldRange(b, 1, 10);
    }
    appendComposed(node, u"GD");
    if (lines.size() <= 2)
        return true;
    const CProAttBase& c = *lines[2];
    {
        const OldFields f = fieldsOf(c);
        attValueBegin();
        addFields(f, { 1, 2 });
        appendComposed(node, u"StrvVall");
    }
    // With 4 as the third line's number, the Strv lines are those at indexes 3 to 6, and the
    // closing lines start at the returned index 7.
    const std::size_t next = moveCountedLines(node, lines, 3, lineNumber(c), u"Strv");
    convertClosingLines(node, lines, next);
    return true;
}

bool convertOldWaterPipeSections(CProjekt* project, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    const std::vector<CProAttBase*> lines = oldLines(oldNode);
    if (lines.empty())
        return true;
    {
        CProAttBase* header = lines[0];
        // The value is built before the rename because nameAndValue reads the old name, which
        // would otherwise be lost.
        header->setValue(nameAndValue(*header).view());
        header->setName(u"GD");
        node.addAttribute(header);
    }
    CProNodeBase* element = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        CProAttBase* line = lines[i];
        const std::u16string_view code = line->getName().view();
        if (const char16_t* kind = waterElementNode(code)) {
            element = node.addChild(kind);
            line->setName(u"GD");
            element->addAttribute(line);
            if (code == u"13" && conversionState().nestedHeaters < kMaxNestedHeaters) {
                // The next one or two old children belong to the heater.
                ++conversionState().nestedHeaters;
                // Each round takes the first old child and removes it after converting, so the
                // second round finds the next one and the generic pass does not meet either again.
                for (int taken = 0; taken < 2; ++taken) {
                    CProNodeBase* child = oldNode.getFirstChild();
                    if (!child)
                        break;
                    CProNodeBase* made = new CProNodeBase(child->getName().view());
                    convertOldProjectNode(project, child, made);
                    oldNode.removeChild(child);
                    fileConverted(*element, made);
                }
                // Running out of children only leaves the inner loop, so the depth is still
                // counted down. Nested heaters reach this code through convertOldProjectNode and
                // share the count.
                --conversionState().nestedHeaters;
            }
        } else if (code == u"ANSCHL") {
            if (element)
                element->addAttribute(line);
        } else {
            line->setValue(nameAndValue(*line).view());
            // A line right after the header that opens no element is a second GD; later ones of
            // its kind become bt.
            line->setName(i == 1 ? u"GD" : u"bt");
            node.addAttribute(line);
        }
    }
    return true;
}

} // namespace dzt::model::convert
