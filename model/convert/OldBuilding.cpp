// The old building structure: construction sections, floors, apartments and
// rooms with their header lines, and a room's heating surfaces.

#include "model/convert/OldProjectBranches.h"
#include "model/convert/OldProjectConverter.h"

#include "model/pronode/AttValueCodec.h"

#include <cstdio>
#include <initializer_list>

namespace dzt::model::convert {

namespace {

// Builds one attribute from the listed fields, in list order. The value grows in shared state
// between attValueBegin and appendComposed, so one composition must be finished before the next
// begins.
void appendFields(
    CProNodeBase& node, std::u16string_view name, const OldFields& f, std::initializer_list<std::size_t> numbers)
{
    attValueBegin();
    addFields(f, numbers);
    appendComposed(node, name);
}

// Header lines are converted by `convert`, "REFELS" lines moved to the node;
// every other line is dropped with the old node.
template<class Convert> void convertLines(CProNodeBase& oldNode, CProNodeBase& newNode, Convert convert)
{
    for (CProAttBase* line : oldLines(oldNode)) {
        if (isLineNamed(*line, u"KOPFDATEN")) {
            // Converted before the line is removed, since the fields come from that line's value.
            convert(OldFields(line->getValue().c_str()));
            oldNode.removeAttribute(line);
        } else if (isLineNamed(*line, u"REFELS")) {
            newNode.addAttribute(line);
        }
    }
}

} // namespace

// Field 1 goes into both ProEl and Exp. Unlike floors and apartments, a section gets its Cad3D
// attribute even when the text in field 3 is empty.
bool convertOldSection(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    convertLines(oldNode, node, [&](const OldFields& f) {
        appendProEl(node, f.integer(1), f.integer(5), u"&DNR2", f.text(2).GetString());
        appendFields(node, u"Cad3D", f, { 0, 3, 4 });
        appendExp(node, f.integer(1));
    });
    return true;
}

bool convertOldFloor(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    convertLines(oldNode, node, [&](const OldFields& f) {
        appendProEl(node, f.integer(1), f.integer(8), u"&DNR2", f.text(2).GetString());
        // Without text in field 7 no Cad3D attribute is added at all, rather than one with blank
        // values.
        if (!f.text(7).IsEmpty())
            appendFields(node, u"Cad3D", f, { 0, 7, 6 });
        appendFields(node, u"GD", f, { 3, 4, 5 });
        appendExp(node, f.integer(1));
    });
    return true;
}

bool convertOldApartment(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    convertLines(oldNode, node, [&](const OldFields& f) {
        appendProEl(node, f.integer(1), f.integer(5), u"&DNR2", f.text(2).GetString());
        // Same layout as a section's Cad3D, but left out when field 3 is empty.
        if (!f.text(3).IsEmpty())
            appendFields(node, u"Cad3D", f, { 0, 3, 4 });
        appendExp(node, f.integer(1));
    });
    return true;
}

bool convertOldRoom(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    CProNodeBase& node = *newNode;
    // convertOldHeatingSurfaces hangs further surfaces on this node, so a room has to be converted
    // before its surfaces. The pointer is set even when the room has no header line.
    conversionState().currentRoom = &node;
    convertLines(oldNode, node, [&](const OldFields& f) {
        attValueBegin();
        // The list gives the order of the new GD, not of the old fields: 3, 4, 5, 27 and 0 occur
        // more than once on purpose of position, and the constant 1 follows the 17 entries.
        // Removing a repeat would shift the values behind it.
        addFields(f, { 3, 4, 5, 6, 7, 8, 9, 27, 34, 4, 5, 27, 0, 3, 21, 0, 0 });
        attValueAddInt(1);
        appendComposed(node, u"GD");
        appendProEl(node, f.integer(1), f.integer(24), u"&DNR2", f.text(2).GetString());
        if (!f.text(23).IsEmpty())
            appendFields(node, u"Cad3D", f, { 0, 23, 22 });
        attValueBegin();
        attValueAddInt(f.integer(1));
        char height[16];
        // Pads to two places: 3 gives " 3", 12 gives "12" and 250 stays "250". A 32-bit int needs
        // at most 11 characters, so the buffer is large enough.
        std::snprintf(height, sizeof height, "%2d", f.integer(3));
        std::u16string text;
        // Widening one char at a time is enough, as the buffer holds nothing but blanks, digits
        // and a sign.
        for (const char* p = height; *p; ++p)
            text += static_cast<char16_t>(*p);
        attValueAddText(text.c_str());
        appendComposed(node, u"Exp");
        appendFields(node, u"HLRaumdatenSNIP", f, { 32, 10, 28, 17, 15, 16, 31, 14, 33 });
    });
    return true;
}

// Each header line stands for one surface. The first uses the node already at hand, later ones
// become children of the room: with three headers in a room, newNode holds the first and the room
// gets two more children here.
bool convertOldHeatingSurfaces(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    // Without a current room the surfaces go into a container without a name,
    // which the child pass dissolves into the parent, so none is lost; they
    // stand in the same order as in a room.
    CProNodeBase* room = conversionState().currentRoom;
    CProNodeBase* first = newNode;
    if (!room) {
        newNode->setName(u"");
        room = newNode;
        first = new CProNodeBase(u"HEIZFLAECHE");
    }
    first->setName(u"HEIZFLAECHE");
    CProNodeBase* current = first;
    int count = 0;
    for (CProAttBase* line : oldLines(oldNode)) {
        if (isLineNamed(*line, u"KOPFDATEN")) {
            if (++count > 1)
                current = room->addChild(u"HEIZFLAECHE");
            const OldFields f(line->getValue().c_str());
            attValueBegin();
            // Fields 32 and 33 are left out of GD; 32 goes into ProEl below.
            for (std::size_t field = 1; field <= 31; ++field)
                attValueAddText(f.text(field).GetString());
            for (std::size_t field = 34; field <= 43; ++field)
                attValueAddText(f.text(field).GetString());
            appendComposed(*current, u"GD");
            // The running count serves as the element number, so surfaces are numbered from 1
            // within one call.
            appendProEl(*current, count, f.integer(32), u"", f.text(20).GetString());
            oldNode.removeAttribute(line);
        } else if (isLineNamed(*line, u"ACADDATEN")) {
            // current starts at the first surface, so a line ahead of the first header lands
            // there.
            appendCadPlain(*current, OldFields(line->getValue().c_str()));
            oldNode.removeAttribute(line);
        } else if (isLineNamed(*line, u"REFELS")) {
            current->addAttribute(line);
        }
    }
    // Only without a room is first a separate node, and nothing owns it yet. It is attached now if
    // a line gave it an attribute, otherwise deleted.
    if (first != newNode) {
        if (first->getFirstAttribute())
            newNode->addChild(first);
        else
            delete first;
    }
    return true;
}

} // namespace dzt::model::convert
