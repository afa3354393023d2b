/*
 * Writes single CAD settings of the current project and prints an element's label from them. Both
 * sides meet in the settings object: a block name set by setCadSettingField is the one
 * printElementLabel later resolves to a path, so settings have to be assigned before labels are
 * printed.
 */
#include "host/HostLabels.h"

#include "elements/CBauabschnitt.h"
#include "elements/CStrang.h"
#include "elements/CWohnung.h"
#include "elements/CadLabels.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CCadSettings.h"
#include "model/project/CProjekt.h"

namespace dzthost {

namespace {

// Ties a field's command-line name to the member it sets, so a further text field needs only a new
// row in the table.
struct TextField {
    const char* name;
    CString CCadSettings::*member;
};

constexpr TextField kTextFields[] = {
    { "labelLayer", &CCadSettings::labelLayer },
    { "labelColour", &CCadSettings::labelColour },
    { "riserLabelBlock", &CCadSettings::riserLabelBlock },
    { "roomLabelBlock", &CCadSettings::roomLabelBlock },
    { "apartmentLabelBlock", &CCadSettings::apartmentLabelBlock },
    { "floorLabelBlock", &CCadSettings::floorLabelBlock },
    { "sectionLabelBlock", &CCadSettings::sectionLabelBlock },
};

} // namespace

bool setCadSettingField(const std::string& assignment)
{
    // Only the first equals sign separates, so "labelLayer=A=B" stores "A=B". An empty value is
    // accepted and clears a text field.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    CCadSettings* settings = getCurrentProjekt()->getCadSettings();
    if (!settings)
        return false;
    for (const TextField& field : kTextFields) {
        if (name == field.name) {
            settings->*field.member = CString(value);
            return true;
        }
    }
    // Any value but "0" or "1" falls through to the false at the end and leaves the setting as it
    // was.
    if (name == "alignUcsWithView" && (value == "0" || value == "1")) {
        settings->alignUcsWithView = value == "1" ? 1 : 0;
        return true;
    }
    return false;
}

int printElementLabel(DWORD id, std::FILE* out)
{
    CProElement* element = getElementById(id);
    const CCadSettings& settings = dzt::elements::currentCadSettings();
    dzt::elements::LabelAttributes list;
    CString block;
    // An unknown id gives a null element, which fails every cast and ends in the error branch. A
    // Raum whose type is not PT_RAUM gets no room label either.
    if (auto* section = dynamic_cast<CBauabschnitt*>(element)) {
        block = settings.sectionLabelBlock;
        section->getSectionLabelAttributes(list);
    } else if (auto* floor = dynamic_cast<Geschoss*>(element)) {
        block = settings.floorLabelBlock;
        floor->getFloorLabelAttributes(list);
    } else if (auto* apartment = dynamic_cast<CWohnung*>(element)) {
        block = settings.apartmentLabelBlock;
        apartment->getApartmentLabelAttributes(list);
    } else if (auto* room = dynamic_cast<Raum*>(element); room && room->getType() == PT_RAUM) {
        block = settings.roomLabelBlock;
        room->getRoomLabelAttributes(list);
    } else if (auto* riser = dynamic_cast<CStrang*>(element)) {
        block = settings.riserLabelBlock;
        riser->getRiserLabelAttributes(list);
    } else {
        std::fprintf(stderr, "dzthost: the element with the id %lu has no label\n", static_cast<unsigned long>(id));
        return 1;
    }
    std::fprintf(out, "%s\n", dzt::elements::labelBlockPath(block).toUtf8().c_str());
    // The list alternates tag and value, so four entries give two lines. The test on i + 1 keeps
    // an unpaired last entry from being read past the end.
    for (std::size_t i = 0; i + 1 < list.size(); i += 2)
        std::fprintf(out, "%s\t%s\n", list[i].toUtf8().c_str(), list[i + 1].toUtf8().c_str());
    return 0;
}

} // namespace dzthost
