/*
 * Turns an old project's node tree into the current form. A walk with its own stack picks a branch
 * for each old node by tag, lets it fill the new node, converts the children and files each
 * finished child into its parent. The branches share one conversion state, cleared before and
 * after a run, and compose line values in a common buffer, so a value must be begun, filled and
 * appended before the next one starts. Once the tree is complete, further steps move sections,
 * floor-heating lines and the sanitary and heating parts to their final places.
 */
#include "model/convert/OldProjectConverter.h"

#include "base/host/CHostState.h"
#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "base/text/RecordFields.h"
#include "model/convert/OldHeating.h"
#include "model/convert/OldMasterTables.h"
#include "model/convert/OldProjectBranches.h"
#include "model/convert/OldRoomComponents.h"
#include "model/convert/OldSanitary.h"
#include "model/element/ElementIdRegistry.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CodecServices.h"
#include "platform/core/NumberText.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace dzt::model::convert {

// The German text is also the key for the translation and is shown itself when there is none, so
// changing a character here changes the key.
const char16_t kClosingMessageKey[]
    = u"Die Konvertierung von einem Plavonik 4 - Projekt ist abgeschlossen.\n\n"
      u"Bitte beachten Sie bei der Übernahme von Wärmebedarf-Projekten folgende Punkte:\n\n"
      u" 1. Nach DIN 4701 wurden Innenmaße verwendet.\n"
      u"     Bei Bedarf alle Maße auf Aussenmaße nach EN 12831 korrigieren.\n\n"
      u" 2. R-Wert Variablen wurden auf einen U-Wert von 0.8 W/m²K gesetzt.\n\n"
      u" 3. Der Wärmebrückenzuschlag wurde generell auf 0.05 W/m²K gesetzt.\n\n"
      u" 4. Die Luftwechselzahl für den hygienischen Mindestlüftungswärmeverlust (n_min)\n"
      u"     muß entspr. Tabelle 6 des nationalen Beiblattes oder Tabelle\n"
      u"     D6 der EN 12831 angepaßt werden.\n\n"
      u" 5. Die Standardflächen für ER, ERW und ERWU können nicht übernommen werden.\n"
      u"     Tragen Sie die fehlenden Angaben bitte nach.\n\n"
      u" 6. Für den unterbrochenen Heizbetrieb nach EN 12831 müssen Zusatzlasten (Z),\n"
      u"     falls vorhanden, um den Wärmeverlustkoeffizienten HT ergänzt werden.\n\n"
      u" 7. Permanentlüfter und Rolladenkästen werden nach EN 12831 nicht berücksichtigt,\n"
      u"     und wurden deshalb nicht eingelesen.";

namespace {

// The branch tags in the order they are compared.
struct BranchRow {
    // Compared exactly, case included, which keeps "RAUMBAUTEILE" and "Raumbauteil" apart. The
    // first equal row wins.
    const char16_t* tag;
    OldBranch branch;
};

// Declared ahead because kBranches takes the addresses of these two and their bodies come after
// it.
bool convertKeptComponent(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode);
bool convertFloorHeatingRoomData(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode);

// Tags whose nodes are converted like a tag without a branch.
bool convertWithoutBranch(CProjekt*, CProNodeBase&, CProNodeBase*&)
{
    // The node's own lines are not taken over; just its children are converted. If nothing comes
    // of them, fileConverted deletes the empty new node.
    return true;
}

constexpr BranchRow kBranches[] = {
    { u"PROJEKT", &convertOldRoot },
    { u"KESSEL", &convertOldGenerator },
    { u"STRANG", &convertOldRiser },
    { u"BAUABSCHNITT", &convertOldSection },
    { u"GESCHOSS", &convertOldFloor },
    { u"WOHNUNG", &convertOldApartment },
    { u"RAUM", &convertOldRoom },
    { u"RAUMBAUTEILE", &convertOldRoomComponents },
    { u"HEIZFLAECHEN", &convertOldHeatingSurfaces },
    { u"FBHHEIZZONE", &convertOldHeatingZone },
    { u"FBHHEIZKREIS", &convertOldHeatingCircuits },
    { u"FBHVERTEILER", &convertOldDistributors },
    { u"HKKATALOG", &convertOldRadiatorTable },
    { u"HKBAUREIHE", &convertOldRadiatorTable },
    { u"Raumbauteil", &convertKeptComponent },
    { u"STRMAP", &convertOldStringMap },
    // variable tables and the room-name table
    { u"AWERTEVTAB", &convertOldVariableTable },
    { u"DICKENVTAB", &convertOldVariableTable },
    { u"HOEHENVTAB", &convertOldVariableTable },
    { u"TEMPVTAB", &convertOldVariableTable },
    { u"ZLASTVTAB", &convertOldVariableTable },
    { u"GWERTTAB", &convertOldVariableTable },
    { u"RAUMBEZVTAB", &convertOldRoomNameTable },
    // standard-area tables
    { u"AFVTAB", &convertOldStandardAreaTable },
    { u"ATVTAB", &convertOldStandardAreaTable },
    { u"AWVTAB", &convertOldStandardAreaTable },
    { u"ERWVTAB", &convertOldStandardAreaTable },
    { u"ERWUVTAB", &convertOldStandardAreaTable },
    { u"DAVTAB", &convertOldStandardAreaTable },
    { u"IFVTAB", &convertOldStandardAreaTable },
    { u"ITVTAB", &convertOldStandardAreaTable },
    { u"IWVTAB", &convertOldStandardAreaTable },
    { u"FBVTAB", &convertOldStandardAreaTable },
    { u"ERVTAB", &convertOldStandardAreaTable },
    { u"DEVTAB", &convertOldStandardAreaTable },
    { u"ZDVTAB", &convertOldStandardAreaTable },
    { u"WGVTAB", &convertOldStandardAreaTable },
    // roller-shutter boxes and permanent ventilators: nothing is made of them
    { u"ROVTAB", &convertWithoutBranch },
    { u"PEVTAB", &convertWithoutBranch },
    // sanitary fixture tables
    { u"SEABTAB", &convertOldFixtureTable },
    { u"SEALGTAB", &convertOldFixtureTable },
    { u"SEAVTAB", &convertOldFixtureTable },
    { u"SEBITAB", &convertOldFixtureTable },
    { u"SEBWTAB", &convertOldFixtureTable },
    { u"SEDETAB", &convertOldFixtureTable },
    { u"SEDUTAB", &convertOldFixtureTable },
    { u"SEEKTAB", &convertOldFixtureTable },
    { u"SEGSTAB", &convertOldFixtureTable },
    { u"SEHBWTAB", &convertOldFixtureTable },
    { u"SESPKWTAB", &convertOldFixtureTable },
    { u"SEURTAB", &convertOldFixtureTable },
    { u"SEWCTAB", &convertOldFixtureTable },
    { u"SEWMTAB", &convertOldFixtureTable },
    { u"SEWTKWTAB", &convertOldFixtureTable },
    { u"BAUSTOFFTAB", &convertOldMaterialTable },
    { u"FBHANLAGENDATEN", &convertOldPlantData },
    { u"FBHSYSTEM", &convertOldFloorHeatingSystem },
    { u"KWERTTAB", &convertOldComponentTable },
    { u"RWERTTAB", &convertOldComponentTable },
    { u"FBHRAUMD", &convertFloorHeatingRoomData },
    { u"SANITAER", &convertOldSanitaryRoom },
    { u"LTWPAR", &convertOldWaterParameters },
    { u"LTWNETZ", &convertWithoutBranch },
    { u"LTWTS", &convertOldWaterPipeSections },
    { u"LSEPAR", &convertOldHeatingParameters },
    { u"LSENETZ", &convertOldHeatingNetwork },
    { u"LSETS", &convertOldHeatingPipeSections },
    { u"LSEMEDIUM", &convertOldHeatingMedium },
};

const BranchRow* branchOf(std::u16string_view tag)
{
    for (const BranchRow& row : kBranches) {
        if (tag == row.tag)
            return &row;
    }
    // No entry is no error: enterNode then keeps the new node under the old name and runs the
    // child pass.
    return nullptr;
}

// "Raumbauteil" is already in the current form: taken over whole, no child pass.
bool convertKeptComponent(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    // addChild takes the child away from the old node, so the first child is a new one on each
    // turn and the loop ends.
    while (CProNodeBase* child = oldNode.getFirstChild())
        newNode->addChild(child);
    while (CProAttBase* line = oldNode.getFirstAttribute())
        newNode->addAttribute(line);
    return false;
}

// The floor-heating room lines are kept as they are; the entry files them onto the rooms.
bool convertFloorHeatingRoomData(CProjekt*, CProNodeBase& oldNode, CProNodeBase*& newNode)
{
    while (CProAttBase* line = oldNode.getFirstAttribute())
        newNode->addAttribute(line);
    return true;
}

// Appends the container's children to the end of the parent's children and deletes it.
void dissolveInto(CProNodeBase& parent, CProNodeBase* container)
{
    // Taking the first child each time and adding it at the end keeps the children in their order.
    while (CProNodeBase* child = container->getFirstChild())
        parent.addChild(child);
    parent.removeChild(container);
}

// Files one converted child into the new node, dissolving the containers the child pass leaves.
void fileChild(CProNodeBase& target, CProNodeBase* made)
{
    // On false there is nothing left to look at: the node was null or has been deleted.
    if (!fileConverted(target, made))
        return;
    const std::u16string_view name = made->getName().view();
    if (name == u"FBHHEIZZONE") {
        // The containers are collected first, because dissolving them changes the child list that
        // is being walked.
        std::vector<CProNodeBase*> containers;
        for (CProNodeBase* child : made->children()) {
            if (child->getName().view() == u"FBHHEIZKREIS_TMP")
                containers.push_back(child);
        }
        for (CProNodeBase* container : containers)
            dissolveInto(*made, container);
    } else if (name == u"RAUM") {
        // The room is complete at this point, since a node is filed only after its own child pass
        // has ended.
        if (CProNodeBase* components = firstChildTagged(*made, u"RAUMBAUTEILE"))
            dissolveInto(*made, components);
    }
}

// One node on the way down: the old node, the new node it goes into, and for a
// room the current room it replaced.
struct Frame {
    CProNodeBase* oldNode;
    CProNodeBase* newNode;
    bool childPass;
    bool room;
    CProNodeBase* roomBefore;
};

// Runs the branch on one node and answers the frame for the stack. The branch gets the frame's own
// pointer by reference, so it can replace the new node or set it to null.
Frame enterNode(CProjekt* project, CProNodeBase* oldNode, CProNodeBase* newNode)
{
    Frame frame { oldNode, newNode, true, false, nullptr };
    const BranchRow* row = branchOf(oldNode->getName().view());
    if (row) {
        frame.room = row->branch == &convertOldRoom;
        // Has to be read before the branch runs, because a room branch puts its own room in this
        // place.
        frame.roomBefore = conversionState().currentRoom;
        frame.childPass = row->branch(project, *oldNode, frame.newNode);
    }
    // A branch that gave its node away has nothing to put the children into.
    if (!frame.newNode)
        frame.childPass = false;
    return frame;
}

// The room a node's ProEl names by its element id (second field), or 0.
int proElId(const CProNodeBase& room)
{
    // The id is the second field because appendProEl writes number, id, pattern and name in that
    // order.
    const CProAttBase* proEl = room.findAttribute(u"ProEl");
    return proEl ? OldFields(proEl->getValue().c_str()).integer(2) : 0;
}

// The rooms the floor-heating lines are searched in: root, first building, its
// sections, their floors, their apartments and their rooms, in document order.
std::unordered_map<int, CProNodeBase*> roomsById(const CProNodeBase& root)
{
    // emplace keeps the first entry, so of two rooms with the same id the earlier one in the
    // document gets the lines.
    std::unordered_map<int, CProNodeBase*> rooms;
    const CProNodeBase* building = firstChildTagged(root, u"GEBAEUDE");
    if (!building)
        return rooms;
    auto tagged = [](const CProNodeBase& parent, std::u16string_view tag) {
        std::vector<CProNodeBase*> found;
        for (CProNodeBase* child : parent.children()) {
            if (child->getName().view() == tag)
                found.push_back(child);
        }
        return found;
    };
    // Just this exact nesting is searched; a room that hangs anywhere else is not found.
    for (CProNodeBase* section : tagged(*building, u"BAUABSCHNITT"))
        for (CProNodeBase* floor : tagged(*section, u"GESCHOSS"))
            for (CProNodeBase* apartment : tagged(*floor, u"WOHNUNG"))
                for (CProNodeBase* room : tagged(*apartment, u"RAUM")) {
                    // A room without a header line has no id and matches nothing.
                    if (room->findAttribute(u"ProEl"))
                        rooms.emplace(proElId(*room), room);
                }
    return rooms;
}

// Hands each floor-heating line to the room whose id it names. It relies on restructure having
// moved the sections below the building, where roomsById looks for the rooms.
void fileFloorHeatingRoomData(CProNodeBase& root)
{
    CProNodeBase* data = firstChildTagged(root, u"FBHRAUMD");
    if (!data)
        return;
    const std::unordered_map<int, CProNodeBase*> rooms = roomsById(root);
    // Each turn removes the first line, matched or not, so the loop ends and lines without a room
    // are dropped.
    while (CProAttBase* line = data->getFirstAttribute()) {
        const OldFields fields(line->getValue().c_str());
        const auto found = rooms.find(fields.integer(1));
        if (found != rooms.end()) {
            const int kind = fields.integer(2);
            // A negative count is taken as none; a count beyond the line copies
            // only the fields the line holds (a reader sees the rest as empty).
            const int count = std::max(fields.integer(6), 0);
            attValueBegin();
            attValueAddText(u"");
            attValueAddText(u"");
            attValueAddText(u"");
            attValueAddText(fields.text(4).GetString());
            attValueAddText(fields.text(5).GetString());
            attValueAddInt(count);
            // Each counted entry has three fields from field 7 on. A count of 2 gives last = 6 + 3
            // * 2 = 12; if the line holds only 10 fields, copying stops at 10.
            const std::size_t last = std::min<std::size_t>(6 + 3 * static_cast<std::size_t>(count), fields.count());
            for (std::size_t field = 7; field <= last; ++field)
                attValueAddText(fields.text(field).GetString());
            // Field 2 chooses the line's name: 0 and 1 have one each, and any other kind leaves
            // the name empty.
            appendComposed(*found->second, kind == 0 ? u"FbhStclkEstr" : kind == 1 ? u"FbhStclkThrm" : u"");
        }
        data->removeAttribute(line);
    }
    root.removeChild(data);
}

// Rearranges the root's children once all of them are there: wraps the radiator catalogue, moves
// sections into the building and dissolves the distributor containers of the generators.
void restructure(CProNodeBase& root)
{
    ConversionState& state = conversionState();
    CProNodeBase* building = firstChildTagged(root, u"GEBAEUDE");
    for (CProNodeBase* child = root.getFirstChild(); child;) {
        // Fetched before the child is moved, because afterwards its next sibling is no longer the
        // root's next child.
        CProNodeBase* next = child->getNextSibling();
        const std::u16string_view name = child->getName().view();
        if (name == u"HKKATALOG") {
            auto* design = new CProNodeBase(u"HKAUSLEGUNG");
            // The new node is put in front of the catalogue before the catalogue moves into it, so
            // it takes over the catalogue's place among the siblings.
            root.insertChildBefore(design, child);
            design->addChild(child);
            attValueBegin();
            attValueAddInt(state.designValue);
            appendComposed(*design, u"GD");
        } else if (name == u"BAUABSCHNITT") {
            // Without a building (a root that was no "PROJEKT") the section stays where it is.
            if (building)
                building->addChild(child);
        } else if (name == u"KESSEL") {
            // The changes below affect the children of a generator, not the list of generators
            // being walked here.
            for (CProNodeBase* generator : child->children()) {
                if (CProNodeBase* distributors = firstChildTagged(*generator, u"FBHVERTEILER")) {
                    // Inserting before the container puts its children in its place and in their
                    // order, rather than at the generator's end.
                    while (CProNodeBase* each = distributors->getFirstChild())
                        generator->insertChildBefore(each, distributors);
                    generator->removeChild(distributors);
                }
            }
        }
        child = next;
    }
}

void fileSanitaryFolder(CProNodeBase& root)
{
    CProNodeBase* sanitary = firstChildTagged(root, u"Sanitaer");
    // Without the folder the tables and the network stay under the root with the names they have.
    if (!sanitary)
        return;
    CProNodeBase* templates = sanitary->addChild(u"SaniTempl");
    // The groups end up in the order of this list, not in the order the tables had in the file.
    // One table is taken for each tag.
    for (const char16_t* tag : { u"SEALGTAB", u"SEAVTAB", u"SEBITAB", u"SEBWTAB", u"SEDUTAB", u"SEEKTAB", u"SEGSTAB",
             u"SESPKWTAB", u"SEURTAB", u"SEWCTAB", u"SEWMTAB", u"SEWTKWTAB" }) {
        if (CProNodeBase* table = firstChildTagged(root, tag)) {
            table->setName(u"SaniFlGruppe");
            templates->addChild(table);
        }
    }
    if (CProNodeBase* network = firstChildTagged(root, u"LTWNETZ"))
        sanitary->addChild(network);
}

// Moves the heating network and the medium from the root into the "Heizung" folder; without that
// folder both stay where they are.
void fileHeatingFolder(CProNodeBase& root)
{
    CProNodeBase* heating = firstChildTagged(root, u"Heizung");
    if (!heating)
        return;
    for (const char16_t* tag : { u"LSENETZ", u"LSEMEDIUM" }) {
        if (CProNodeBase* part = firstChildTagged(root, tag))
            heating->addChild(part);
    }
}

void showClosingMessage()
{
    const CString text = translatedText(kClosingMessageKey);
    CHostState* host = getHostState();
    // The call returns when the user closes the box. Without a host state the box has no owner
    // window.
    MessageBox(host ? host->hostMainWnd : nullptr, text.GetString(), getRegApplication(), MB_OK | MB_ICONINFORMATION);
}

struct ConversionStore {
    ConversionState state;
};

ConversionStore& store()
{
    // Built on the first call, so the state can be used whatever the order in which other static
    // objects are set up.
    static ConversionStore instance;
    return instance;
}

} // namespace

ConversionState& conversionState()
{
    return store().state;
}

void clearConversionState()
{
    // Replaces the whole state with a fresh one, so no folder or room pointer of one run reaches
    // the next.
    store().state = ConversionState();
}

// Takes over the made node in every case. True means the node itself is now a child of the target;
// after false the caller must not touch it again.
bool fileConverted(CProNodeBase& target, CProNodeBase* made)
{
    if (!made)
        return false;
    // This test comes first, so a node without children and lines is dropped whether it has a name
    // or not.
    if (!made->getFirstChild() && !made->getFirstAttribute()) {
        delete made;
        return false;
    }
    // A node without a name is just a carrier: its children and lines go to the target in their
    // order and the node is deleted. folderOr depends on this.
    if (made->getName().empty()) {
        while (CProNodeBase* child = made->getFirstChild())
            target.addChild(child);
        while (CProAttBase* line = made->getFirstAttribute())
            target.addAttribute(line);
        delete made;
        return false;
    }
    target.addChild(made);
    return true;
}

// Number 0, or one past the last field, adds an empty field. So { 2, 3, 0, 0 } writes fields 2 and
// 3 and then two empty ones.
void addFields(const OldFields& f, std::initializer_list<std::size_t> numbers)
{
    for (std::size_t number : numbers)
        attValueAddText(f.text(number).GetString());
}

// Both ends are included; with first greater than last nothing is added.
void addFieldRange(const OldFields& f, std::size_t first, std::size_t last)
{
    for (std::size_t number = first; number <= last; ++number)
        attValueAddText(f.text(number).GetString());
}

// Splits the value with the shared default reader, so no other reading through that reader may be
// under way meanwhile.
OldFields::OldFields(LPCTSTR value)
{
    attValueSetSource(value);
    while (!defaultAttValueReader().atEnd()) {
        CString field;
        attValueGetText(field, true);
        m_fields.push_back(std::move(field));
    }
    // Takes the value away from the shared reader again, as the text may not live longer than this
    // call.
    attValueSetSource(nullptr);
}

// Fields count from 1. For 0 or a number past the end the reference is to one shared empty text,
// so callers need not check the count; otherwise it is valid as long as this object.
const CString& OldFields::text(std::size_t number) const
{
    static const CString kEmpty;
    return number >= 1 && number <= m_fields.size() ? m_fields[number - 1] : kEmpty;
}

int OldFields::integer(std::size_t number) const
{
    return dzt::leadingInt(text(number).view());
}

double OldFields::number(std::size_t number) const
{
    return oldNumber(text(number).view());
}

// Rounds to ten decimals: 0.12345678912 becomes 0.1234567891.
double oldNumber(std::u16string_view text)
{
    return roundToDecimals(dzt::parseNumberText(text), 10);
}

// Only the letters a to z are folded, so "ä" and "Ä" count as different.
bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - u'a' + u'A');
        if (x != y)
            return false;
    }
    return true;
}

bool isLineNamed(const CProAttBase& line, std::u16string_view name)
{
    return sameNameIgnoringCase(line.getName().view(), name);
}

// Closes the value composed since the last attValueBegin and puts it on the node as a line of this
// name. The node takes over the line.
CProAttBase* appendComposed(CProNodeBase& node, std::u16string_view name)
{
    auto* line = new CProAttBase(name, u"");
    line->takeValue();
    return node.addAttribute(line);
}

// Begins a value of its own, so it must not be called while another value is still being composed.
// proElId reads the id back from the second field.
void appendProEl(CProNodeBase& node, int number, int id, LPCTSTR pattern, LPCTSTR name)
{
    attValueBegin();
    attValueAddInt(number);
    attValueAddInt(id);
    attValueAddText(pattern);
    attValueAddText(name);
    appendComposed(node, u"ProEl");
}

void appendExp(CProNodeBase& node, int number)
{
    attValueBegin();
    attValueAddInt(number);
    appendComposed(node, u"Exp");
}

// The value holds two groups of three, fields 1 to 3 for "Cad3D" and 4 to 6 for "Cad2D". A group
// is written only if its first field is filled, and its first two fields change places: 4, 5, 6
// goes out as 5, 4, 6.
void appendCadPlain(CProNodeBase& node, const OldFields& cad)
{
    if (!cad.text(4).IsEmpty()) {
        attValueBegin();
        attValueAddText(cad.text(5).GetString());
        attValueAddText(cad.text(4).GetString());
        attValueAddText(cad.text(6).GetString());
        appendComposed(node, u"Cad2D");
    }
    if (!cad.text(1).IsEmpty()) {
        attValueBegin();
        attValueAddText(cad.text(2).GetString());
        attValueAddText(cad.text(1).GetString());
        attValueAddText(cad.text(3).GetString());
        appendComposed(node, u"Cad3D");
    }
}

void appendCadFilling(CProNodeBase& node, const OldFields& cad)
{
    CString a1 = cad.text(1), a3 = cad.text(3);
    // Fills gaps from the second group. With fields 1 and 3 empty, 4 = "x" and 6 = "z", the line
    // gets field 2, then "x", then "z". A filled field 1 is kept even when field 3 is replaced.
    if (!cad.text(6).IsEmpty() && a3.IsEmpty()) {
        a3 = cad.text(6);
        if (a1.IsEmpty())
            a1 = cad.text(4);
    }
    if (!a1.IsEmpty()) {
        attValueBegin();
        attValueAddText(cad.text(2).GetString());
        attValueAddText(a1.GetString());
        attValueAddText(a3.GetString());
        appendComposed(node, u"Cad3D");
    }
}

// Answers a copy of the list, so callers can move or remove lines while they loop over it. The
// lines still belong to their nodes.
std::vector<CProAttBase*> oldLines(const CProNodeBase& node)
{
    std::vector<CProAttBase*> lines;
    lines.reserve(node.getAttributeCount());
    for (CProAttBase* line : node.attributes())
        lines.push_back(line);
    return lines;
}

// Looks at direct children only and compares the tag exactly; null when there is none.
CProNodeBase* firstChildTagged(const CProNodeBase& node, std::u16string_view tag)
{
    for (CProNodeBase* child : node.children()) {
        if (child->getName().view() == tag)
            return child;
    }
    return nullptr;
}

CString translatedText(const char16_t* key)
{
    LPCTSTR text = translateTextW(key);
    return CString(text ? text : key);
}

} // namespace dzt::model::convert

using namespace dzt::model::convert;

// Converts one old node with everything below it. The old children are used up on the way, and
// newNode may come back changed, or null if the branch gave the node away.
void convertOldProjectNode(CProjekt* project, CProNodeBase* oldNode, CProNodeBase*& newNode)
{
    if (!oldNode || !newNode)
        return;
    // The child pass goes down by an explicit stack, so a deep file cannot
    // exhaust the call stack.
    std::vector<Frame> stack;
    stack.push_back(enterNode(project, oldNode, newNode));
    for (;;) {
        // push_back can move the frames in memory, so this reference must not be used after it;
        // the continue below fetches it anew.
        Frame& top = stack.back();
        if (top.childPass) {
            // The child stays under its old parent until it is finished. Its removal at the end of
            // the loop makes the next sibling the first child.
            if (CProNodeBase* child = top.oldNode->getFirstChild()) {
                auto* made = new CProNodeBase(child->getName().view());
                stack.push_back(enterNode(project, child, made));
                continue;
            }
        }
        // Copied, because pop_back destroys the frame.
        const Frame done = top;
        stack.pop_back();
        // Gives back the room that was current before, so what follows this room is not taken for
        // its content.
        if (done.room)
            conversionState().currentRoom = done.roomBefore;
        if (stack.empty()) {
            newNode = done.newNode;
            return;
        }
        Frame& parent = stack.back();
        // The parent's new node cannot be null here: enterNode turns the child pass off for such a
        // frame, so it never gets children on the stack.
        fileChild(*parent.newNode, done.newNode);
        parent.oldNode->removeChild(done.oldNode);
    }
}

void convertOldProject(CProjekt* project, CProNodeBase* oldRoot, CProNodeBase* newRoot)
{
    if (!oldRoot || !newRoot)
        return;
    clearConversionState();
    conversionState().newRoot = newRoot;
    // The walk may change this copy of the pointer; the steps after it go on with newRoot itself.
    CProNodeBase* converted = newRoot;
    convertOldProjectNode(project, oldRoot, converted);

    attValueBegin();
    // Read only after the walk, because converting the materials takes ids from the same counter.
    attValueAddInt(static_cast<int>(dzt::model::ElementIdRegistry::instance().getNextId()));
    appendComposed(*newRoot, u"nxtPin");
    for (int kind : { 32, 64, 96, 96, 80, 160, 176 }) {
        attValueBegin();
        attValueAddInt(kind);
        attValueAddInt(1);
        appendComposed(*newRoot, u"MStat2");
    }
    // Has to come before the floor-heating step, which finds rooms only in sections that already
    // hang below the building.
    restructure(*newRoot);
    fileFloorHeatingRoomData(*newRoot);
    fileSanitaryFolder(*newRoot);
    fileHeatingFolder(*newRoot);
    // Not earlier, since restructure still reads the design value from the state.
    clearConversionState();
    showClosingMessage();
}

// Turns a reference to an old U- or R-value into the pattern of its component: "K7" becomes "B07"
// and "R5" becomes "B105". A text with another first letter, such as "0.35", stays as it is.
void convertVariableReference(CString& text)
{
    const std::u16string_view t = text.view();
    if (t.empty())
        return;
    const char16_t first = t[0];
    const bool rValue = first == u'R' || first == u'r';
    const bool uValue = first == u'K' || first == u'k';
    if (!rValue && !uValue)
        return;
    long long n = 0;
    // Stops at the first character that is no digit. With no digits at all the number is 0, so "K"
    // gives "B00".
    for (std::size_t i = 1; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        // Digits past any table's size are clamped, so the name never overflows.
        n = std::min(n * 10 + (t[i] - u'0'), 999999999LL);
    }
    // The same shift convertOldComponentTable applies to the R-table; the two have to change
    // together.
    if (rValue)
        n += 100;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "B%02lld", n);
    CString result;
    // The buffer holds only "B" and digits, so widening it character by character is exact.
    for (const char* p = buffer; *p; ++p)
        result += static_cast<char16_t>(*p);
    text = result;
}

// Registers only a reset function, as the store builds itself on first use.
constinit const dzt::StateRegistration kOldProjectConversionState { "old-project conversion", nullptr, nullptr,
    &clearConversionState };
