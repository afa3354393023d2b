// The old project root "PROJEKT" (version, project data, remarks, the folders
// the table conversions fill) and the old string map "STRMAP".

#include "model/convert/OldProjectBranches.h"
#include "model/convert/OldProjectConverter.h"

#include "model/element/ElementIdRegistry.h"
#include "model/pronode/AttValueCodec.h"

#include <cstdio>
#include <string>

namespace dzt::model::convert {

namespace {

// Builds the skeleton of the new tree from the old root: version, address and general data and
// remarks become attributes, then the folders for variables, room templates, areas, materials and
// components are created. Pointers to the building node and those folders, plus one number from
// the project data, go into the shared ConversionState, so the root has to be converted before a
// branch that relies on them. Each composed attribute follows one sequence: attValueBegin, the
// fields in their fixed order, then appendComposed. The string map conversion is independent of
// this and only renames and moves lines.
constexpr std::size_t kProjectDataLines = 19;

// Line i (1 to 19) of the project data: a short record fills the last lines,
// the first ones being empty; lines beyond the 19th are not read.
struct ProjectData {
    std::vector<CProAttBase*> lines;
    // Without a node this stays at 19, so every line from 1 to 19 reads as missing.
    std::size_t padding = kProjectDataLines;

    explicit ProjectData(const CProNodeBase* node)
    {
        if (node) {
            lines = oldLines(*node);
            padding = lines.size() < kProjectDataLines ? kProjectDataLines - lines.size() : 0;
        }
    }
    const CProAttBase* line(std::size_t i) const
    {
        // The test against padding comes first because the subtraction is unsigned and would wrap
        // around for a padded line.
        return i > padding && i - padding - 1 < lines.size() ? lines[i - padding - 1] : nullptr;
    }
    CString name(std::size_t i) const
    {
        const CProAttBase* l = line(i);
        return l ? l->getName().toCString() : CString();
    }
    CString value(std::size_t i) const
    {
        const CProAttBase* l = line(i);
        return l ? l->getValue().toCString() : CString();
    }
};

void addText(const CString& text)
{
    attValueAddText(text.GetString());
}

// An address record: name (two lines joined by a line break), street, postal
// code and town, telephone and fax (the name and value of the fifth line).
void appendAddress(CProNodeBase& root, std::u16string_view name, const ProjectData& data, std::size_t first)
{
    attValueBegin();
    // The break is written even when both name lines are empty.
    addText(data.name(first) + u"&r&n" + data.name(first + 1));
    addText(data.name(first + 2));
    addText(data.name(first + 3));
    addText(data.name(first + 4));
    addText(data.value(first + 4));
    appendComposed(root, name);
}

void appendFolderProEl(CProNodeBase& node, const char16_t* caption)
{
    // Held in a local so that the pointer passed on stays valid during the call.
    const CString translated = translatedText(caption);
    appendProEl(node, 0, -1, u"", translated.GetString());
}

void appendVariableTable(CProNodeBase& folder, const char16_t* letter, const char16_t* name)
{
    CProNodeBase* table = folder.addChild(u"VarTabelle");
    appendProEl(*table, 0, -1, letter, name);
    // For the letter R the composed fields are R, R, 0, 99.
    attValueBegin();
    attValueAddText(letter);
    attValueAddText(letter);
    attValueAddText(u"0");
    attValueAddText(u"99");
    appendComposed(*table, u"GD");
}

} // namespace

bool convertOldRoot(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    ConversionState& state = conversionState();
    CProNodeBase& root = *newNode;
    state.building = root.addChild(u"GEBAEUDE");

    for (CProAttBase* line : oldLines(oldNode)) {
        if (line->getName().view() != u"VERSION")
            continue;
        const OldFields fields(line->getValue().c_str());
        attValueBegin();
        // The new schema number replaces the first field; fields 2 to 7 are carried over, and
        // those a short line lacks become empty.
        attValueAddText(u"5");
        for (std::size_t field = 2; field <= 7; ++field)
            addText(fields.text(field));
        appendComposed(root, u"VERSION");
        oldNode.removeAttribute(line);
    }

    // A root without project data reads as 19 empty lines.
    CProNodeBase* projectData = firstChildTagged(oldNode, u"PROJEKTDATEN");
    if (projectData)
        oldNode.removeChild(projectData, true);
    {
        // Holds bare pointers to the lines of projectData, so the node may be deleted only after
        // this block.
        const ProjectData data(projectData);
        attValueBegin();
        addText(data.name(1));
        addText(data.name(2));
        addText(data.name(3));
        appendComposed(root, u"ProGD");
        appendAddress(root, u"Pr_Projekt", data, 4);
        appendAddress(root, u"Pr_Bauherr", data, 9);
        appendAddress(root, u"Pr_Planer", data, 14);

        const OldFields g(data.value(19).GetString());
        // A missing or non-numeric field 23 passes 0.
        ElementIdRegistry::instance().setNextId(static_cast<DWORD>(g.integer(23)));
        state.designValue = g.integer(26);

        CProNodeBase* general = root.addChild(u"AllgProdaten");
        attValueBegin();
        attValueAddInt(0);
        addText(g.text(1));
        addText(g.text(9));
        addText(g.text(10));
        addText(g.text(11));
        addText(g.text(8));
        attValueAddText(u"0");
        attValueAddText(u"0");
        addText(g.text(9));
        addText(g.text(10));
        addText(g.text(11));
        // Twice the sum of fields 9 and 10: 10 and 8.5 give 37. A missing field counts as 0.
        attValueAddDouble(2 * g.number(9) + 2 * g.number(10));
        appendComposed(*general, u"GebDaten");
        // Field 0 is none: an empty field.
        attValueBegin();
        // The list order is the output order; the zeros hold places, so that field 5 comes fifth
        // and field 3 eleventh.
        for (std::size_t field : { 19, 0, 0, 0, 5, 18, 2, 1, 15, 0, 3 })
            addText(g.text(field));
        appendComposed(*general, u"GD");

        attValueBegin();
        for (std::size_t field : { 14, 5, 6, 29, 33, 28, 30 })
            addText(g.text(field));
        appendComposed(*state.building, u"HLGEBDATENSNIP");
    }
    delete projectData;

    if (CProNodeBase* remarks = firstChildTagged(oldNode, u"BEMERKUNGEN")) {
        oldNode.removeChild(remarks, true);
        std::u16string text;
        // The remark text sits in the attribute names; values are ignored. Every line gets a
        // break, the last one too, and a node without lines still yields an empty remark.
        for (const CProAttBase* line : remarks->attributes()) {
            text += line->getName().view();
            text += u"&r&n";
        }
        root.addAttribute(u"Bemerkung", text);
        delete remarks;
    }

    state.variables = root.addChild(u"Variablen");
    appendVariableTable(*state.variables, u"R", u"R-Werte");
    appendVariableTable(*state.variables, u"P", u"Psi-Werte");
    appendFolderProEl(*state.variables, u"Variablen (Höhen, Temperaturen...)");
    state.roomTemplates = root.addChild(u"VarsRaumliste");
    appendFolderProEl(*state.roomTemplates, u"Raumvorlagen");
    state.standardAreas = root.addChild(u"StdFlaechen");
    appendFolderProEl(*state.standardAreas, u"Standardflächen");
    state.materials = root.addChild(u"BAUSTOFFTAB2");
    state.components = root.addChild(u"BAUTEILTAB");
    return true;
}

bool convertOldStringMap(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    int number = 0;
    // The first line is fetched anew each round, so the loop relies on addAttribute taking the
    // line out of oldNode.
    while (CProAttBase* line = oldNode.getFirstAttribute()) {
        const std::u16string former(line->getName().view());
        char name[24];
        std::snprintf(name, sizeof name, "S%d", number++);
        // The old name becomes the value and overwrites the former one: a first line named "abc"
        // ends up as S0 with the value "abc".
        line->setValue(former);
        // The name is plain ASCII, so widening it character by character gives valid UTF-16.
        line->setName(std::u16string(name, name + std::char_traits<char>::length(name)));
        newNode->addAttribute(line);
    }
    return true;
}

} // namespace dzt::model::convert
