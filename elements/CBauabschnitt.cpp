/*
 * Manages a construction section and the floors in it: creating and adding floors, working out
 * their levels, summing them up and turning their components when the section is turned. Floors
 * are children of the section and are looked up by number. New floors come from
 * getOrCreateGeschoss without a question or from addChild through a dialog. The element check runs
 * in levels: level 0 sets the floor heights that getSectionHeight builds on, later levels gather
 * sums and problems. Section mode, defaults and the first orientation are shared through the
 * current project.
 */
#include "elements/Structure.h"
#include "elements/CBauabschnitt.h"

#include "base/host/HostRequests.h"
#include "base/host/ProjectModified.h"
#include "base/locale/CLangResourceGuard.h"
#include "base/locale/Translate.h"
#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "elements/Geschoss.h"
#include "elements/RoomComponentAccess.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <vector>

using dzt::model::FieldKind;
using dzt::model::field;

IMPLEMENT_DYNCREATE(CBauabschnitt, CObject)

constinit const dzt::model::ElementField CBauabschnitt::kFields[] = {
    field<&CBauabschnitt::baseLevel>(u"GD", 0, FieldKind::UnitValue),
    field<&CBauabschnitt::orientation>(u"GD", 0, FieldKind::Int),
};
constinit const dzt::model::FieldTable CBauabschnitt::kFieldTable { CBauabschnitt::kFields };

namespace {

constexpr DWORD kConstructorMark = 0x80;
constexpr DWORD kProductWithoutExchange = 0x8000000;
constexpr DWORD kCodePassedOn = 0x7A7A7A7D;

// The pointers are borrowed and in child order, which need not be the order of the floor numbers.
// They hold only as long as the section keeps these children.
std::vector<Geschoss*> floorsOf(const CProElement& section)
{
    std::vector<Geschoss*> floors;
    for (const auto& child : section.children()) {
        if (child->getType() != PT_GESCHOSS)
            continue;
        if (auto* floor = dynamic_cast<Geschoss*>(child.get()))
            floors.push_back(floor);
    }
    return floors;
}

int sectionsOfFirstBuilding()
{
    CProjekt* project = getCurrentProjekt();
    if (project->buildings().empty() || !project->buildings().front())
        return 0;
    int count = 0;
    for (const auto& child : project->buildings().front()->children())
        count += child->getType() == PT_BAUABSCHNITT ? 1 : 0;
    return count;
}

// Calls fn on every room component of every room of every apartment of the floor,
// each followed by the components nested in it.
template<class Fn> void forEachComponent(CProElement& floor, Fn fn)
{
    for (const auto& apartment : floor.children()) {
        if (apartment->getType() != PT_WOHNUNG)
            continue;
        for (const auto& room : apartment->children()) {
            if (room->getType() != PT_RAUM)
                continue;
            for (const auto& component : room->children()) {
                if (component->getType() != PT_RAUMBAUTEIL)
                    continue;
                fn(*component);
                for (const auto& nested : component->children()) {
                    if (nested->getType() == PT_RAUMBAUTEIL)
                        fn(*nested);
                }
            }
        }
    }
}

// Null when the element does not offer this interface; callers skip it then.
dzt::elements::RoomComponentAccess* componentPart(CProElement& element)
{
    return dynamic_cast<dzt::elements::RoomComponentAccess*>(&element);
}

} // namespace

// Returns a translation key, not display text. No turn (0) and values outside -3..4 give an empty
// key. A half turn exists only as 4, the form rotateSectionComponents produces.
const char16_t* sectionRotationKey(int delta)
{
    switch (delta) {
    case -3:
        return u"Linksdrehung 135°";
    case -2:
        return u"Linksdrehung 90°";
    case -1:
        return u"Linksdrehung 45°";
    case 1:
        return u"Rechtsdrehung 45°";
    case 2:
        return u"Rechtsdrehung 90°";
    case 3:
        return u"Rechtsdrehung 135°";
    case 4:
        return u"Rechtsdrehung 180°";
    default:
        return u"";
    }
}

CBauabschnitt::CBauabschnitt()
    : CProElement(PT_BAUABSCHNITT)
{
    m_id = kNoId;
    m_name = translateTextW(u"unbenannt");
    if (m_namePattern.IsEmpty())
        m_namePattern = u"$NR2";
    m_flags |= kSortedChildren | kConstructorMark;
    CProjekt* project = getCurrentProjekt();
    // While the project works without sections, a new one stays out of sight; afterLoad shows it
    // again once there are several.
    if (project->sectionFlags == 0)
        m_flags |= kHidden;
    baseLevel = 0.0;
    orientation = project->firstSectionValue;
}

CBauabschnitt::~CBauabschnitt() = default;

// --- reading and writing ---

CProNodeBase* CBauabschnitt::getProNode()
{
    // The base appends "GD" from the field table; "Exp" follows it for other programs.
    CProNodeBase* node = CProElement::getProNode();
    if (!node)
        return node;
    dzt::elements::appendNumberExport(*node, getNumberText());
    return node;
}

void CBauabschnitt::afterLoad()
{
    CProElement::afterLoad();
    // With more than one section in the first building hiding would lose information, so the flag
    // set in the constructor is taken back.
    if (sectionsOfFirstBuilding() > 1)
        m_flags &= ~kHidden;
    CProjekt* project = getCurrentProjekt();
    // The first loaded section with an orientation sets the project's value, which the constructor
    // gives to later sections. A value already set is not overwritten.
    if (project->firstSectionValue == 0)
        project->firstSectionValue = orientation;
}

// --- placement and numbering ---

bool CBauabschnitt::canBeChildOf(CProElement* parent)
{
    return parent && parent->getType() == PT_PROJEKT;
}

bool CBauabschnitt::canMoveTo(CProElement*)
{
    return false;
}

CString CBauabschnitt::getFullNumber()
{
    if (getCurrentProjekt()->sectionFlags == 0)
        return CString();
    return getNumberText();
}

bool CBauabschnitt::canDelete(CProElement* deleting)
{
    return CProElement::canDelete(deleting);
}

POSITION CBauabschnitt::getFirstChildPosition(enProType)
{
    // The requested type is ignored. Here and in getNextChild the base gets the same fixed type,
    // so a position from one suits the other.
    return CProElement::getFirstChildPosition(PT_PROJEKT);
}

CProElement* CBauabschnitt::getNextChild(POSITION& position, enProType)
{
    return CProElement::getNextChild(position, PT_PROJEKT);
}

void CBauabschnitt::getSectionLabelAttributes(dzt::elements::LabelAttributes& list)
{
    dzt::elements::addLabelAttribute(list, u"BNR", getNumberText());
    dzt::elements::addLabelAttribute(list, u"NAME", CString(getName()));
}

void CBauabschnitt::insertSectionLabel()
{
    dzt::elements::LabelInsert request;
    request.blockName = dzt::elements::currentCadSettings().sectionLabelBlock;
    request.language = dzt::elements::LabelLanguage::PrintLanguage;
    request.floorIndex = 0;
    dzt::elements::insertElementLabel(
        *this, request, [this](dzt::elements::LabelAttributes& list) { getSectionLabelAttributes(list); });
}

int CBauabschnitt::updateCadLabels()
{
    return dzt::elements::updateLabelAndChildren(
        *this, false, [this](dzt::elements::LabelAttributes& list) { getSectionLabelAttributes(list); });
}

int CBauabschnitt::syncCadObjects()
{
    return dzt::elements::syncChildrenCadObjects(*this, true);
}

// --- floors ---

Geschoss* CBauabschnitt::getOrCreateGeschoss(int number, bool create)
{
    for (Geschoss* floor : floorsOf(*this)) {
        if (floor->getNumber() == number)
            return floor;
    }
    if (!create)
        return nullptr;
    auto owned = std::make_unique<Geschoss>();
    // The plain pointer is taken before the move below empties the owner. The floor goes straight
    // into the child list, past addChild, so neither the floor dialog nor the surface exchange can
    // appear.
    Geschoss* floor = owned.get();
    floor->setNumberField(number);
    floor->setName(translateTextW(u"Unbenannt"));
    floor->setParentField(this);
    m_children.push_back(std::move(owned));
    registerElementId(floor);
    return floor;
}

// With a null child the user is asked for a new floor, which is then added through a second call
// of this method. Returns null when the dialog is cancelled or the floor is not accepted.
CProElement* CBauabschnitt::addChild(CProElement* child, int mode, int position)
{
    CProElement* added = nullptr;
    if (child) {
        added = CProElement::addChild(child, mode, position);
    } else {
        int number = 0;
        CString name;
        CztHoehe storey;
        CztDeDicke ceiling;
        CztHoehe sill;
        CProjekt* project = getCurrentProjekt();
        // The project's defaults are only the starting values of the dialog; the floor gets what
        // the dialog leaves in these variables.
        storey.copyFrom(project->defaultStoreyHeight);
        ceiling.copyFrom(project->defaultCeilingThickness);
        Geschoss::getDefaultSillHeight(sill);
        bool confirmed = false;
        {
            CLangResourceGuard guard;
            confirmed = dzt::dialogServices().runNewFloorDialog(*this, number, name, storey, ceiling, sill);
        }
        if (!confirmed)
            return nullptr;
        auto* floor = new Geschoss;
        floor->setNumberField(number);
        floor->setName(name.IsEmpty() ? translateTextW(u"Unbenannt") : static_cast<LPCTSTR>(name));
        *floor->ceilingThicknessRef() = ceiling;
        *floor->storeyHeightRef() = storey;
        *floor->sillHeightRef() = sill;
        floor->setParentField(this);
        registerElementId(floor);
        // Inserted with kInsert, so the inner call skips the surface exchange. The outer call
        // still has the caller's mode and runs it at most once.
        added = addChild(floor, kInsert, -1);
        if (!added) {
            // A floor that was not taken in has no owner yet and is freed here.
            delete floor;
            return nullptr;
        }
        added->setModified(0, false);
        getCurrentProjekt()->checkProjekt();
    }
    if (added && mode != kInsert && !hostHasProductFlags(kProductWithoutExchange, 0)) {
        exchangeSurfaces(added);
        setChildrenProperty(kCodePassedOn, 0, PT_GESCHOSS);
    }
    return added;
}

void CBauabschnitt::exchangeSurfaces(CProElement* floor)
{
    dzt::SurfaceExchangeChoice choice;
    bool confirmed = false;
    {
        CLangResourceGuard guard;
        confirmed = dzt::dialogServices().runSurfaceExchangeDialog(choice);
    }
    // Cancelling the dialog leaves the surfaces as they are; the floor itself stays added.
    if (!confirmed || !floor)
        return;
    forEachComponent(*floor, [&](CProElement& component) {
        if (auto* part = componentPart(component))
            part->exchangeSurface(choice);
    });
}

// --- check ---

void CBauabschnitt::computeFloorLevels()
{
    std::vector<Geschoss*> floors = floorsOf(*this);
    if (floors.empty())
        return;
    // Sorted by number, since the levels are stacked from one floor to the next. Floors with the
    // same number keep their child order.
    std::stable_sort(
        floors.begin(), floors.end(), [](Geschoss* a, Geschoss* b) { return a->getNumber() < b->getNumber(); });
    std::size_t ground = 0;
    // Finds the first floor that is not below ground. If all numbers are negative it stops at the
    // topmost one, which then stands on the base level.
    while (ground + 1 < floors.size() && floors[ground]->getNumber() < 0)
        ++ground;
    // With base level 0 and storeys of 2.50 (floor -1), 2.75 (floor 0) and 2.80 (floor 1), floor 0
    // gets 0, floor 1 gets 2.75 and floor -1 gets -2.50.
    double level = static_cast<double>(baseLevel);
    for (std::size_t i = ground; i < floors.size(); ++i) {
        floors[i]->setHeightAboveGround(level);
        level += floors[i]->getStoreyHeight();
    }
    level = floors[ground]->getHeightAboveGround();
    // Walks down from the floor under the ground floor. The test comes before the decrement takes
    // effect in the body, so the unsigned index does not run below 0.
    for (std::size_t i = ground; i-- > 0;) {
        level -= floors[i]->getStoreyHeight();
        floors[i]->setHeightAboveGround(level);
    }
}

bool CBauabschnitt::checkElement(int level)
{
    const bool result = CProElement::checkElement(level);
    // A section without children passes, whatever the base found.
    if (m_children.empty())
        return true;
    if (level == 0) {
        // The higher levels add to this count, so a check has to begin with level 0.
        m_problemCount = 0;
        computeFloorLevels();
    } else if (level >= 3) {
        // The sums are rebuilt from the children, so they must be emptied first or a repeated
        // check would count them twice.
        clearSums();
        for (const auto& child : m_children) {
            if (auto* sums = dynamic_cast<dzt::elements::StructureSums*>(child.get()))
                addSums(*sums);
            m_problemCount += child->getProblemCount();
        }
    }
    return result;
}

double CBauabschnitt::getSectionHeight()
{
    double height = 0;
    for (Geschoss* floor : floorsOf(*this)) {
        // Floors below ground do not count. Floor 0 also brings its own height above ground: at
        // 0.50 with 2.75, and 2.80 for floor 1, the section is 6.05 high.
        if (floor->getNumber() < 0)
            continue;
        height += floor->getStoreyHeight();
        if (floor->getNumber() == 0)
            height += floor->getHeightAboveGround();
    }
    return height;
}

// --- orientation ---

void CBauabschnitt::rotateSectionComponents(int newOrientation)
{
    // Without an earlier orientation there is no angle to turn by, so the new one is taken over
    // and the components stay as they are.
    if (orientation == 0) {
        orientation = newOrientation;
        return;
    }
    // Steps of 45 degrees in -3..4; a code out of 1..8 from a damaged file is taken modulo 8.
    long long steps = (static_cast<long long>(newOrientation) - orientation) % 8;
    // Picks the shorter way round: from 8 to 1 is -7, which becomes 1, a turn of 45 degrees to the
    // right; from 1 to 7 is 6, which becomes -2, 90 degrees to the left.
    if (steps < -3)
        steps += 8;
    if (steps > 4)
        steps -= 8;
    const int delta = static_cast<int>(steps);
    // Stored before the question, so answering no keeps the new orientation of the section and
    // leaves just the components unturned.
    orientation = newOrientation;
    setProjektModified();

    const char16_t* key = sectionRotationKey(delta);
    const CString rotation = *key ? CString(translateTextW(key)) : CString();
    CString text = translateTextW(u"Bauabschnitt");
    text += u" ";
    text += getNumberText();
    text += u" ";
    text += getName();
    text += u"\r\n\n";
    text += rotation;
    text += u"\r\n";
    text += translateTextW(u"Sollen alle Raumbauteile entsprechend ihre Himmelsrichtung ändern?");
    if (MessageBox(nullptr, text, nullptr, MB_YESNO) != IDYES)
        return;

    // All components are gathered before the first is changed, so the walk through the tree is
    // over when setOrientation runs.
    std::vector<dzt::elements::RoomComponentAccess*> parts;
    for (const auto& floor : m_children) {
        forEachComponent(*floor, [&](CProElement& component) {
            if (auto* part = componentPart(component))
                parts.push_back(part);
        });
    }
    for (dzt::elements::RoomComponentAccess* part : parts) {
        int turned = part->orientation();
        // Codes outside 1..8 name no direction and stay. This includes nested components with code
        // 10, which follow their wall and so turn with it.
        if (turned < 1 || turned > 8)
            continue;
        // As delta lies in -3..4, one correction by 8 is enough: 7 + 3 = 10 becomes 2, and 1 - 2 =
        // -1 becomes 7.
        turned += delta;
        if (turned > 8)
            turned -= 8;
        if (turned < 1)
            turned += 8;
        part->setOrientation(turned);
    }
}
