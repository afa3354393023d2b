// The old master tables. Without the folder the project branch makes (a root
// that was no "PROJEKT") what a table makes stays where the table stood: its
// new node loses its name and the child pass hands the content to the parent.

#include "model/convert/OldMasterTables.h"

#include "model/convert/OldHeating.h"
#include "model/convert/OldMaterialNumbers.h"
#include "model/convert/OldProjectConverter.h"
#include "model/element/ElementIdRegistry.h"
#include "model/pronode/AttValueCodec.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace dzt::model::convert {

namespace {

// One row for each variable table, found by the old node's name. The letter becomes the pattern of
// the new table's "ProEl" line and the first two fields of its "GD" line. With keepLines false the
// old lines are deleted instead of moved.
struct VariableTable {
    const char16_t* tag;
    const char16_t* letter;
    const char16_t* name;
    bool keepLines;
};

// The thermal-bridge surcharges are dropped: the converted components carry the fixed one.
constexpr VariableTable kVariableTables[] = {
    { u"AWERTEVTAB", u"W", u"Wärmebrückenzuschläge", false },
    { u"DICKENVTAB", u"D", u"Deckendicken", true },
    { u"HOEHENVTAB", u"H", u"Höhen", true },
    { u"TEMPVTAB", u"T", u"Temperaturen", true },
    { u"ZLASTVTAB", u"Z", u"Zusatzlasten", true },
    { u"GWERTTAB", u"G", u"Energiedurchlaßgrad Glas/TWD", true },
};

// The code does double duty: it is written into the new lines, and it picks the row of
// kAreaLayouts by which a line is read. Tags may share a code, as "ERWVTAB" and "AWVTAB" do, yet
// each table still gets a group of its own.
struct StandardAreaTable {
    const char16_t* tag;
    const char16_t* code;
    const char16_t* name;
};

constexpr StandardAreaTable kStandardAreaTables[] = {
    { u"AFVTAB", u"AF", u"Außenfenster" },
    { u"ATVTAB", u"AT", u"Außentüren" },
    { u"AWVTAB", u"AW", u"Außenwände" },
    { u"ERWVTAB", u"AW", u"Außenwände" },
    { u"ERWUVTAB", u"AW", u"Außenwände" },
    { u"DAVTAB", u"DA", u"Dächer" },
    { u"IFVTAB", u"IF", u"Innenfenster" },
    { u"ITVTAB", u"IT", u"Innentüren" },
    { u"IWVTAB", u"IW", u"Innenwände" },
    { u"FBVTAB", u"FB", u"Fußböden" },
    { u"ERVTAB", u"FB", u"Fußböden" },
    { u"DEVTAB", u"DE", u"Decken" },
    { u"ZDVTAB", u"Z", u"Zusatzlasten" },
    { u"WGVTAB", u"WG", u"Wintergarten" },
};

// Where a code's line holds the U-value and the texts B to E (0: not held).
struct AreaLayout {
    const char16_t* code;
    std::size_t u, b, c, d, e;
};

// The "Z" row has to stay last, because layoutOf falls back to the last row. Field numbers count
// from 1, so a 0 reads as an empty text and still fills its place in the new line.
constexpr AreaLayout kAreaLayouts[] = {
    { u"AF", 4, 10, 9, 11, 12 },
    { u"AT", 4, 10, 9, 11, 12 },
    { u"AW", 4, 0, 5, 0, 6 },
    { u"DA", 4, 0, 0, 0, 5 },
    { u"IF", 4, 0, 0, 0, 0 },
    { u"IT", 4, 0, 0, 0, 0 },
    { u"IW", 4, 0, 0, 0, 0 },
    { u"FB", 4, 0, 0, 0, 0 },
    { u"DE", 4, 0, 0, 0, 0 },
    { u"WG", 0, 6, 5, 7, 4 },
    { u"Z", 0, 0, 0, 0, 0 },
};

// Answers the first row whose tag equals the name exactly, case included, or null. It works for
// any row type with a `tag` member.
template<class Row, std::size_t N> const Row* tagRow(const Row (&rows)[N], std::u16string_view tag)
{
    for (const Row& row : rows) {
        if (tag == row.tag)
            return &row;
    }
    return nullptr;
}

const AreaLayout& layoutOf(std::u16string_view code)
{
    for (const AreaLayout& row : kAreaLayouts) {
        if (code == row.code)
            return row;
    }
    // An unlisted code gets the all-zero last row, so its optional fields come out empty rather
    // than from a wrong place.
    return kAreaLayouts[std::size(kAreaLayouts) - 1];
}

// The folder, or the table's own node made into a container without a name
// (a root keeps its name, so the tree still writes a valid file).
CProNodeBase& folderOr(CProNodeBase* folder, const CProNodeBase& oldNode, CProNodeBase& newNode)
{
    if (folder)
        return *folder;
    // The empty name is the sign fileConverted looks for: it then moves the children and lines up
    // to the parent and deletes this node.
    if (oldNode.getParent())
        newNode.setName(u"");
    return newNode;
}

// With its content in the folder the table's own node is not needed.
void dropOwnNode(const CProNodeBase* folder, CProNodeBase*& newNode)
{
    // Without a folder the node itself holds the converted content and has to survive.
    if (!folder)
        return;
    delete newNode;
    // The null tells enterNode to skip the child pass, and fileConverted then has nothing to file.
    newNode = nullptr;
}

void addText(const CString& text)
{
    attValueAddText(text.GetString());
}

void appendGroupProEl(CProNodeBase& group, const CString& name)
{
    appendProEl(group, 0, -1, u"", name.GetString());
}

// The layers of a layered component from field `next` on, each opened by its
// material number or kind; a 0 field or the end of the value closes the list.
void appendLayers(CProNodeBase& component, const OldFields& f, std::size_t next)
{
    CProNodeBase* container = component.addChild(u"bsch");
    // Reading past the last field gives an empty text and so the number 0, which is why a value
    // without a closing 0 also ends the loop.
    for (;;) {
        const int k = f.integer(next++);
        if (k == 0)
            break;
        CProNodeBase* layer = container->addChild(u"bsch");
        attValueBegin();
        attValueAddInt(0);
        // The old material number is written unchanged. Nothing is looked up here, so it does not
        // matter whether the material table has been converted yet.
        attValueAddInt(k);
        if (k < 0) {
            // A layer of its own values: thickness, density, conductivity, name (and for -2 a fifth value).
            const double h1 = f.number(next), h2 = f.number(next + 1), h3 = f.number(next + 2);
            const CString h4 = f.text(next + 3);
            // With the kind in field 10 the four values are fields 11 to 14. The next layer starts
            // at field 15, or at 16 for kind -2, whose fifth value is field 15.
            next += 4;
            const double h5 = k == -2 ? f.number(next++) : 0;
            addText(h4);
            attValueAddDouble(h1);
            // Conductivity goes out before density, the reverse of the order in which they were
            // read.
            attValueAddDouble(h3);
            attValueAddDouble(h2);
            attValueAddDouble(h5);
        } else {
            // A layer of the material with that old number; its second value is not taken over.
            const double h1 = f.number(next);
            // Two fields are passed although one is used: with the number in field 10 the value is
            // field 11 and the next layer starts at field 13.
            next += 2;
            attValueAddText(u"");
            attValueAddDouble(h1);
            attValueAddDouble(0);
            attValueAddDouble(0);
            attValueAddDouble(0);
        }
        appendComposed(*layer, u"GD");
    }
}

// The parts of a composite component from field `next` on, as its "Bauteil" lines.
void appendParts(CProNodeBase& component, const OldFields& f, std::size_t next)
{
    // The list ends as in appendLayers, at a 0 or at the end of the value, but a part goes
    // straight onto the component as a line, without a node of its own.
    for (;;) {
        const int k = f.integer(next++);
        if (k == 0)
            break;
        attValueBegin();
        attValueAddInt(k);
        if (k < 0) {
            const double h1 = f.number(next), h3 = f.number(next + 2);
            // A negative kind takes up four fields, of which the first and third are used. With
            // the kind in field 10 these are 11 and 13, written in reverse order, and the next
            // part starts at field 15.
            next += 4;
            attValueAddDouble(h3);
            attValueAddDouble(h1);
        } else {
            // Here the second of the two fields counts, unlike in appendLayers: with the number in
            // field 10 the value is field 12 and the next part starts at field 13.
            const double h2 = f.number(next + 1);
            next += 2;
            attValueAddInt(0);
            attValueAddDouble(h2);
        }
        appendComposed(component, u"Bauteil");
    }
}

} // namespace

// The characters before the point are not checked, so "3. Holz" and "12. Holz" both count as
// headings. The size tests keep short and empty texts from being read past their end.
bool isMaterialGroupHeading(std::u16string_view text)
{
    return (text.size() > 1 && text[1] == u'.') || (text.size() > 2 && text[2] == u'.');
}

// The result is a view into the heading, so the heading's text must outlive it. A heading without
// a blank gives an empty name.
std::u16string_view materialGroupName(std::u16string_view heading)
{
    std::size_t at = 0;
    while (at < heading.size() && heading[at] > u' ')
        ++at;
    while (at < heading.size() && heading[at] == u' ')
        ++at;
    return heading.substr(at);
}

bool convertOldVariableTable(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    const VariableTable* kind = tagRow(kVariableTables, oldNode.getName().view());
    if (!kind)
        return true;
    // When the folder exists, the node made for this table stays empty and fileConverted deletes
    // it, so dropOwnNode is not needed here.
    CProNodeBase& folder = folderOr(conversionState().variables, oldNode, *newNode);
    CProNodeBase* table = folder.addChild(u"VarTabelle");
    appendProEl(*table, 0, -1, kind->letter, translatedText(kind->name).GetString());
    attValueBegin();
    attValueAddText(kind->letter);
    attValueAddText(kind->letter);
    attValueAddText(u"");
    attValueAddInt(99);
    appendComposed(*table, u"GD");
    // The loop runs over a copied list of the lines, because each pass takes a line off the old
    // node.
    for (CProAttBase* line : oldLines(oldNode)) {
        if (kind->keepLines)
            table->addAttribute(line);
        else
            oldNode.removeAttribute(line);
    }
    return true;
}

bool convertOldRoomNameTable(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase* folder = conversionState().roomTemplates;
    CProNodeBase& into = folderOr(folder, oldNode, *newNode);
    // The old lines are only read and go away with the old node. The line's name gives the room's
    // number, field 1 its name and field 2 its "GD" value.
    for (const CProAttBase* line : oldLines(oldNode)) {
        const OldFields f = fieldsOf(*line);
        CProNodeBase* room = into.addChild(u"RAUM");
        appendProEl(*room, lineNumber(*line), -1, u"&DNR2", f.text(1).GetString());
        attValueBegin();
        addFields(f, { 2 });
        appendComposed(*room, u"GD");
    }
    dropOwnNode(folder, newNode);
    return true;
}

bool convertOldStandardAreaTable(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    const StandardAreaTable* kind = tagRow(kStandardAreaTables, oldNode.getName().view());
    if (!kind)
        return true;
    const AreaLayout& layout = layoutOf(kind->code);
    CProNodeBase& folder = folderOr(conversionState().standardAreas, oldNode, *newNode);
    CProNodeBase* group = folder.addChild(u"StdFlGruppe");
    appendProEl(*group, 0, 0, kind->code, translatedText(kind->name).GetString());
    for (const CProAttBase* line : oldLines(oldNode)) {
        const OldFields f = fieldsOf(*line);
        const int n = lineNumber(*line);
        CProNodeBase* area = group->addChild(u"Raumbauteil");
        // For codes without a U-value field this is empty, and convertVariableReference leaves an
        // empty text alone. Otherwise a reference such as "K7" becomes "B07", the pattern
        // convertOldComponentTable gives that component.
        CString uValue = f.text(layout.u);
        convertVariableReference(uValue);
        attValueBegin();
        attValueAddText(kind->code);
        attValueAddText(u"");
        attValueAddText(u"1");
        // The zeros write empty fields. They hold the places of the values after them, so none may
        // be left out.
        addFields(f, { 2, 3, 0, 0 });
        addText(uValue);
        addFields(f, { 0, layout.b, 0 });
        attValueAddInt(n);
        addFields(f, { 0, layout.d, layout.c, 0 });
        appendComposed(*area, u"GD");
        attValueBegin();
        addFields(f, { layout.e });
        appendComposed(*area, u"EnEVElex");
        CString pattern;
        pattern.Format(u"%s%02d", kind->code, n);
        attValueBegin();
        attValueAddInt(n);
        attValueAddText(u"");
        addText(pattern);
        addFields(f, { 1 });
        appendComposed(*area, u"ProEl");
    }
    return true;
}

bool convertOldMaterialTable(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase* folder = conversionState().materials;
    CProNodeBase& into = folderOr(folder, oldNode, *newNode);
    CProNodeBase* group = nullptr;
    for (const CProAttBase* line : oldLines(oldNode)) {
        const OldFields f = fieldsOf(*line);
        const CString& text = f.text(1);
        // A heading opens a new group and is no material itself, so it takes no element id and no
        // entry in the number map.
        if (isMaterialGroupHeading(text.view())) {
            group = into.addChild(u"BauTab");
            appendGroupProEl(*group, CString(materialGroupName(text.view())));
            continue;
        }
        // A material before the first heading opens a group without a name.
        if (!group) {
            group = into.addChild(u"BauTab");
            appendGroupProEl(*group, CString());
        }
        const DWORD id = takeNextElementId();
        // Records which element now stands for the old number, for layers that still name their
        // material by it. If a number occurs twice, the later line's id replaces the earlier one.
        oldMaterialNumberMap().set(lineNumber(*line), id);
        CProNodeBase* material = group->addChild(u"BauEle");
        appendProEl(*material, 0, static_cast<int>(id), u"", text.GetString());
        attValueBegin();
        addFields(f, { 2, 3, 4, 5, 0, 0, 6 });
        appendComposed(*material, u"GD");
    }
    dropOwnNode(folder, newNode);
    return true;
}

bool convertOldComponentTable(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    // Both component tables share this method; the tag decides the group's name and whether the
    // numbers are shifted by 100.
    const bool rValues = oldNode.getName().view() == u"RWERTTAB";
    CProNodeBase* folder = conversionState().components;
    CProNodeBase& into = folderOr(folder, oldNode, *newNode);
    CProNodeBase* group = into.addChild(u"BauteilGruppe");
    appendGroupProEl(*group, translatedText(rValues ? u"Alte R-Werte" : u"U-Werte"));
    for (const CProAttBase* line : oldLines(oldNode)) {
        const OldFields f = fieldsOf(*line);
        // The R-table's entries follow the U-table's, as the references to them do (R5 is B105).
        const int number = rValues ? static_cast<int>(std::min<long long>(lineNumber(*line) + 100LL, INT_MAX))
                                   : lineNumber(*line);
        CProNodeBase* component = group->addChild(u"BauteilB");
        CString pattern;
        // This must give the same names as convertVariableReference, since standard areas refer to
        // components by them: U-value 7 is "B07", R-value 5 is "B105".
        pattern.Format(u"B%02d", number);
        appendProEl(*component, number, 0, pattern.GetString(), f.text(2).GetString());
        const std::u16string_view type = f.text(1).view();
        // The value is begun before the type is known, so a component of an unknown type still
        // gets an empty "GD" line.
        attValueBegin();
        if (type == u"u") {
            component->setName(u"BauteilBV");
            attValueAddDouble(f.number(3));
            attValueAddDouble(f.number(4));
            appendComposed(*component, u"GD");
        } else if (type.empty()) {
            for (std::size_t field : { 3, 4, 7, 8 })
                attValueAddDouble(f.number(field));
            attValueAddInt(1);
            attValueAddDouble(f.number(9));
            // The "GD" line has to be appended before the layers, because appendLayers begins new
            // values of its own.
            appendComposed(*component, u"GD");
            appendLayers(*component, f, 10);
        } else if (type == u"z") {
            component->setName(u"BauteilBZ");
            appendComposed(*component, u"GD");
            appendParts(*component, f, 10);
        } else {
            appendComposed(*component, u"GD");
        }
    }
    dropOwnNode(folder, newNode);
    return true;
}

} // namespace dzt::model::convert
