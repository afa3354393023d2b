/*
 * Writes the open project's material catalogue as indented text and starts a library import into
 * one material group. materialCatalogueText walks the top groups and appendElement descends depth
 * first, each call adding to the same string. importMaterialsIntoGroup is independent of that walk
 * and finds its group by element id.
 */
#include "host/HostMaterials.h"

#include "elements/CBaustoffElement.h"
#include "elements/CBaustoffElementGruppe.h"
#include "elements/CBaustoffListe.h"
#include "model/element/ElementIdRegistry.h"
#include "platform/core/Utf.h"

#include <cstdio>

namespace dzthost {

namespace {

std::string utf8(LPCTSTR text)
{
    return dzt::toUtf8(std::u16string_view(text ? text : u""));
}

std::string number(double value)
{
    // "%g" keeps six significant digits, so 1234567 comes out as 1.23457e+06; the text is for
    // reading, not for restoring the value.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

void appendElement(std::string& out, CProElement& element, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    // A material ends the descent: its values are written and no children are looked for.
    if (auto* material = dynamic_cast<CBaustoffElement*>(&element)) {
        out += indent + utf8(material->getNumberText()) + '\t' + utf8(material->getName()) + '\t'
            + number(material->lambda) + '\t' + number(material->lambdaMoist) + '\t' + number(material->density) + '\t'
            + number(material->specificHeat) + '\n';
        return;
    }
    out += indent + utf8(element.getNumberText()) + '\t' + utf8(element.getName()) + '\n';
    POSITION position = element.getFirstChildPosition(static_cast<enProType>(0));
    while (position) {
        // The loop ends by position, not by child, so a null child is merely passed over.
        if (CProElement* child = element.getNextChild(position, static_cast<enProType>(0)))
            appendElement(out, *child, depth + 1);
    }
}

} // namespace

std::string materialCatalogueText()
{
    std::string out;
    CBaustoffListe* record = dzt::elements::materialRecord();
    if (!record)
        return out;
    for (const auto& group : record->groups())
        appendElement(out, *group, 0);
    return out;
}

bool importMaterialsIntoGroup(DWORD groupId)
{
    // The cast gives null for an element of another kind as well as for a null lookup.
    auto* group = dynamic_cast<CBaustoffElementGruppe*>(getElementById(groupId));
    if (!group)
        return false;
    group->ImportMaterialsFromLibrary();
    return true;
}

} // namespace dzthost
