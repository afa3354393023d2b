// The old heating data. Parameter nodes are sequences of lines whose place
// gives their meaning; counts read from them never reach past the last line.

#include "model/convert/OldHeating.h"

#include "model/pronode/AttValueCodec.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace dzt::model::convert {

namespace {

// Moves the line to the node under a new name.
void moveRenamed(CProNodeBase& node, CProAttBase* line, std::u16string_view name)
{
    line->setName(name);
    node.addAttribute(line);
}

// The packed zone value: "#<n>" is n itself, else the first part in the top
// byte and the second in the rest, computed unsigned so no part overflows.
int packedZoneValue(const OldFields& f)
{
    const std::u16string_view first = f.text(2).view();
    if (!first.empty() && first[0] == u'#')
        return dzt::leadingInt(first.substr(1));
    // With 1 in field 2 and 5 in field 3 the result is 1 * 16777216 + 5 = 16777221. Bits of field
    // 2 above its lowest eight are shifted out; field 3 is not masked, so it leaves the top byte
    // alone only below 16777216.
    const auto high = static_cast<std::uint32_t>(f.integer(2));
    const auto low = static_cast<std::uint32_t>(f.integer(3));
    return static_cast<int>((high << 24) | low);
}

} // namespace

// The old lines carry data in the attribute's name as well as in its value; a leading number,
// often a count or an element number, is read from the name.
int lineNumber(const CProAttBase& line)
{
    return dzt::leadingInt(line.getName().view());
}

// Name "12" and value "a" give "12:a". The result depends on the current name, so callers use it
// before renaming the line.
CString nameAndValue(const CProAttBase& line)
{
    CString text(line.getName().view());
    text += u':';
    text += CString(line.getValue().view());
    return text;
}

// Moves up to count lines from index next on and returns the index of the first line not taken,
// where the caller goes on reading.
std::size_t moveCountedLines(
    CProNodeBase& node, const std::vector<CProAttBase*>& lines, std::size_t next, int count, std::u16string_view name)
{
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    // With 10 lines, next = 8 and count = 5, min(5, 10 - 8) = 2 lines are taken and end is 10. A
    // negative count takes none. The inner min keeps the unsigned subtraction from wrapping when
    // next is already past the end.
    const std::size_t end = next + std::min(wanted, lines.size() - std::min(next, lines.size()));
    for (; next < end; ++next) {
        CProAttBase* line = lines[next];
        // The name holds the content to keep, so it is copied into the value before the renaming
        // overwrites it; the old value is lost.
        line->setValue(line->getName().view());
        moveRenamed(node, line, name);
    }
    return next;
}

// Uses at most two lines: the first is copied into a new attribute, the second is itself moved to
// the node. Either may be missing.
void convertClosingLines(CProNodeBase& node, const std::vector<CProAttBase*>& lines, std::size_t next)
{
    if (next < lines.size()) {
        // Set as it stands, not through the encoder.
        auto* shown = new CProAttBase(u"defSF", u"");
        shown->setValue(nameAndValue(*lines[next]).view());
        node.addAttribute(shown);
        ++next;
    }
    if (next < lines.size()) {
        CProAttBase* line = lines[next];
        line->setValue(nameAndValue(*line).view());
        moveRenamed(node, line, u"actRohrHer");
    }
    // The line after it and any further ones are dropped with the old node.
}

bool convertOldGenerator(CProjekt*, CProNodeBase&, CProNodeBase*&)
{
    return true;
}

bool convertOldRiser(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    // Lines are only read here, not moved; their content is rebuilt as new attributes.
    for (CProAttBase* line : oldLines(oldNode)) {
        if (isLineNamed(*line, u"KOPFDATEN")) {
            const OldFields f = fieldsOf(*line);
            attValueBegin();
            addFields(f, { 3, 4, 6, 9, 10, 11, 12 });
            appendComposed(node, u"GD");
            appendProEl(node, f.integer(1), f.integer(7), u"", f.text(2).GetString());
        } else if (isLineNamed(*line, u"ACADDATEN")) {
            appendCadPlain(node, fieldsOf(*line));
        }
    }
    return true;
}

bool convertOldHeatingZone(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    for (CProAttBase* line : oldLines(oldNode)) {
        if (isLineNamed(*line, u"REFELS")) {
            node.addAttribute(line);
        } else if (isLineNamed(*line, u"ACADDATEN")) {
            appendCadPlain(node, fieldsOf(*line));
        } else if (lineNumber(*line) >= 0) {
            const OldFields f = fieldsOf(*line);
            attValueBegin();
            // Fields 2 and 3 are merged into this one value, so the list goes on with 4. Fields 5
            // and 19 are not carried over, and 24 goes into ProEl.
            attValueAddInt(packedZoneValue(f));
            addFields(f, { 4 });
            addFieldRange(f, 6, 18);
            addFieldRange(f, 20, 23);
            addFields(f, { 23 });
            addFieldRange(f, 25, 28);
            appendComposed(node, u"GD");
            appendProEl(node, lineNumber(*line), f.integer(24), u"", u"");
        }
    }
    return true;
}

bool convertOldHeatingCircuits(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    // A container the zone dissolves, so the circuits become the zone's children.
    newNode->setName(u"FBHHEIZKREIS_TMP");
    CProNodeBase* circuit = nullptr;
    // A line with none of the three names opens a circuit, and the named lines after it belong to
    // that circuit until the next one opens. The lines "1", STUECKL, "2", REFELS give two
    // children, the first with Mat, the second with the REFELS line.
    for (CProAttBase* line : oldLines(oldNode)) {
        // Lines of a circuit before the first circuit have nowhere to go.
        if (isLineNamed(*line, u"STUECKL")) {
            if (circuit)
                moveRenamed(*circuit, line, u"Mat");
        } else if (isLineNamed(*line, u"ACADDATEN")) {
            if (circuit)
                appendCadFilling(*circuit, fieldsOf(*line));
        } else if (isLineNamed(*line, u"REFELS")) {
            if (circuit)
                circuit->addAttribute(line);
        } else {
            const OldFields f = fieldsOf(*line);
            circuit = newNode->addChild(u"FBHHEIZKREIS");
            attValueBegin();
            attValueAddText(CString(line->getName().view()).GetString());
            addFields(f, { 2, 3, 4 });
            appendComposed(*circuit, u"GD");
            appendProEl(*circuit, 0, 0, u"", u"");
        }
    }
    return true;
}

bool convertOldDistributors(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    // Starts at the node itself, so named lines ahead of the first distributor stay there instead
    // of being dropped as they are for circuits.
    CProNodeBase* target = newNode;
    for (CProAttBase* line : oldLines(oldNode)) {
        if (isLineNamed(*line, u"STUECKL")) {
            moveRenamed(*target, line, u"Mat");
        } else if (isLineNamed(*line, u"ACADDATEN")) {
            appendCadFilling(*target, fieldsOf(*line));
        } else if (isLineNamed(*line, u"REFELS")) {
            // The number must be above 0 to open a distributor; other unnamed lines are dropped
            // and leave target unchanged.
            target->addAttribute(line);
        } else if (lineNumber(*line) > 0) {
            const OldFields f = fieldsOf(*line);
            // Each distributor is a child with the same name as the node that holds it.
            target = newNode->addChild(newNode->getName().view());
            attValueBegin();
            addFields(f, { 2, 3, 5, 8, 9, 11, 13 });
            appendComposed(*target, u"GD");
            appendProEl(*target, lineNumber(*line), f.integer(10), u"", f.text(1).GetString());
        }
    }
    return true;
}

bool convertOldPlantData(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    const std::vector<CProAttBase*> lines = oldLines(oldNode);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CProAttBase* line = lines[i];
        switch (i % 4) {
        case 0: {
            const OldFields f = fieldsOf(*line);
            attValueBegin();
            // The name is the first column of the old record, so it goes ahead of the numbered
            // fields. This line is only read, while the other three of a record are moved.
            attValueAddText(CString(line->getName().view()).GetString());
            addFields(f, { 1, 2, 3, 4, 6, 7, 8, 9, 10 });
            appendComposed(*newNode, u"GD");
            break;
        }
        case 1:
            moveRenamed(*newNode, line, u"Estr");
            break;
        case 2:
            moveRenamed(*newNode, line, u"Thrm");
            break;
        default:
            moveRenamed(*newNode, line, u"Schrank");
            break;
        }
    }
    return true;
}

bool convertOldFloorHeatingSystem(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    // No name: the child pass hands the lines to the parent. A root has no
    // parent and keeps its name, so the tree still writes a valid file.
    if (oldNode.getParent())
        newNode->setName(u"");
    for (CProAttBase* line : oldLines(oldNode)) {
        const OldFields f = fieldsOf(*line);
        attValueBegin();
        attValueAddText(CString(line->getName().view()).GetString());
        addFields(f, { 1, 2, 3, 4 });
        appendComposed(*newNode, u"FBHSYS");
    }
    return true;
}

bool convertOldRadiatorTable(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    // One GD attribute per table line, all on the same node and in the old order.
    for (CProAttBase* line : oldLines(oldNode)) {
        const OldFields f = fieldsOf(*line);
        attValueBegin();
        attValueAddText(CString(line->getName().view()).GetString());
        addFields(f, { 1, 2 });
        appendComposed(*newNode, u"GD");
    }
    return true;
}

bool convertOldHeatingParameters(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    node.setName(u"Heizung");
    const std::vector<CProAttBase*> lines = oldLines(oldNode);
    // A record shorter than announced stops at its last line.
    if (lines.empty())
        return true;
    const OldFields a = fieldsOf(*lines[0]);
    attValueBegin();
    attValueAddText(CString(lines[0]->getName().view()).GetString());
    addFieldRange(a, 1, 6);
    int c1 = 0;
    // The second line continues the same GD value, so composing waits until both have been read.
    if (lines.size() > 1) {
        const OldFields b = fieldsOf(*lines[1]);
        attValueAddText(CString(lines[1]->getName().view()).GetString());
        addFieldRange(b, 1, 4);
        c1 = lineNumber(*lines[1]);
    }
    appendComposed(node, u"GD");
    // With a single line, index 2 lies past the end; moveCountedLines returns it unchanged and the
    // test below ends the conversion with GD alone.
    std::size_t next = moveCountedLines(node, lines, 2, c1, u"Hk2r");
    if (next >= lines.size())
        return true;
    const CProAttBase& c = *lines[next++];
    {
        const OldFields f = fieldsOf(c);
        attValueBegin();
        addFields(f, { 1, 2 });
        appendComposed(node, u"RlvA");
    }
    // c was only read, not moved, so its name still gives the count.
    next = moveCountedLines(node, lines, next, lineNumber(c), u"Rlv");
    if (next >= lines.size())
        return true;
    const CProAttBase& d = *lines[next++];
    const int c3 = lineNumber(d);
    {
        const OldFields f = fieldsOf(d);
        attValueBegin();
        // StrvA stores its count as the first value, whereas RlvA above leaves it out.
        attValueAddInt(c3);
        addFields(f, { 1, 2 });
        appendComposed(node, u"StrvA");
    }
    next = moveCountedLines(node, lines, next, c3, u"Strv");
    convertClosingLines(node, lines, next);
    return true;
}

bool convertOldHeatingNetwork(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    for (CProAttBase* line : oldLines(oldNode)) {
        const OldFields f = fieldsOf(*line);
        attValueBegin();
        // Composed by hand, as field 1 stands here ahead of the line's name. Each line adds a
        // ProEl and a GD, so the two kinds alternate on the node.
        addFields(f, { 1 });
        attValueAddText(CString(line->getName().view()).GetString());
        attValueAddText(u"");
        addFields(f, { 2 });
        appendComposed(*newNode, u"ProEl");
        attValueBegin();
        addFields(f, { 3 });
        appendComposed(*newNode, u"GD");
    }
    return true;
}

bool convertOldHeatingMedium(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    for (CProAttBase* line : oldLines(oldNode)) {
        // Has to come before the renaming, which would replace the name part of the text.
        line->setValue(nameAndValue(*line).view());
        moveRenamed(*newNode, line, u"mw");
    }
    return true;
}

namespace {

// The code is compared as text, so "01" does not match "1". Null tells the caller that the line
// gives no element.
const char16_t* heatingElementNode(std::u16string_view code)
{
    struct Row {
        const char16_t* code;
        const char16_t* node;
    };
    static constexpr Row kRows[] = { { u"1", u"Rohr" }, { u"5", u"StrVent" }, { u"6", u"Pumpe" }, { u"7", u"Formstk" },
        { u"8", u"TStk" }, { u"9", u"Vert" }, { u"10", u"Verbr" }, { u"23", u"Redu" }, { u"27", u"Ventil" } };
    for (const Row& row : kRows) {
        if (code == row.code)
            return row.node;
    }
    return nullptr;
}

} // namespace

bool convertOldHeatingPipeSections(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    const std::vector<CProAttBase*> lines = oldLines(oldNode);
    if (lines.empty())
        return true;
    const CProAttBase& header = *lines[0];
    const int type = lineNumber(header);
    // Types 2 to 10 have both parts, 11 to 13 only supply, 14 to 16 only return, and other types
    // neither.
    const bool supply = type >= 2 && type <= 13;
    const bool ret = (type >= 2 && type <= 10) || (type >= 14 && type <= 16);
    const OldFields f = fieldsOf(header);
    // Index of the next unread field. Parts that are present move it on, so the place of
    // everything after them depends on the type.
    std::size_t field = 1;
    // Wide enough that counting down never overflows.
    long long supplyCount = 0;
    long long returnCount = 0;
    attValueBegin();
    attValueAddText(CString(header.getName().view()).GetString());
    // Type 6 has one more field ahead of the parts; for other types a 0 fills that place and the
    // index stays at 1.
    attValueAddInt(type == 6 ? f.integer(field++) : 0);
    // A present part takes five fields: the first, third and fourth go into GD, the fifth is its
    // line count, the second is skipped. For type 6 the supply part is fields 2 to 6 with the
    // count in 6, the return part 7 to 11 with the count in 11, and the rest starts at 12.
    auto part = [&](bool present, long long& count) {
        if (!present) {
            // An absent part still fills its three places, so the values after it keep their
            // position in GD.
            addFields(f, { 0, 0, 0 });
            return;
        }
        const std::size_t first = field;
        field += 5;
        addFields(f, { first, first + 2, first + 3 });
        count = f.integer(first + 4);
    };
    part(supply, supplyCount);
    part(ret, returnCount);
    addFieldRange(f, field, field + 4);
    appendComposed(node, u"GD");

    CProNodeBase* network = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        CProAttBase* line = lines[i];
        if (!network)
            network = node.addChild(supplyCount > 0 ? u"VL" : u"RL");
        const std::u16string_view code = line->getName().view();
        if (const char16_t* kind = heatingElementNode(code)) {
            CProNodeBase* element = network->addChild(kind);
            // code is a view of the line's name, so it has to be compared before moveRenamed
            // changes that name.
            const bool connector = code == u"10";
            moveRenamed(*element, line, u"GD");
            // A STUECKL line directly after a connector moves along with it. Advancing i here
            // keeps it from being taken as an element and from being counted.
            if (connector && i + 1 < lines.size() && lines[i + 1]->getName().view() == u"STUECKL")
                element->addAttribute(lines[++i]);
        }
        // A line with an unknown code adds no element but still uses up one of the count. At 0 the
        // network is dropped, so that the next line opens RL.
        if (supplyCount > 0) {
            if (--supplyCount == 0)
                network = nullptr;
        } else {
            --returnCount;
        }
    }
    return true;
}

} // namespace dzt::model::convert
