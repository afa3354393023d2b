/*
 * Implements the floor between its project or section and its apartments. A new floor copies its
 * heights from the project and from a sill height shared by the process; the apply functions later
 * push changed heights through the apartments into the rooms. addChild routes rooms into an
 * apartment, making one if needed, and together with checkElement raises the project's
 * apartmentFlag once a floor has several apartments. Loaded heights are normalised in afterLoad,
 * and saving appends "Exp" after the field table's attributes. CAD labels go through the shared
 * steps of dzt::elements, for which the floor supplies the attributes.
 */
#include "elements/Geschoss.h"

#include "base/host/HostRequests.h"
#include "base/locale/Translate.h"
#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "elements/CWohnung.h"
#include "elements/Raum.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"

#include <vector>

using dzt::model::FieldKind;
using dzt::model::field;
using dzt::model::makeValueCode;

IMPLEMENT_DYNCREATE(Geschoss, CObject)

constinit const dzt::model::ElementField Geschoss::kFields[] = {
    field<&Geschoss::storeyHeight>(u"GD", 0, FieldKind::UnitValue),
    field<&Geschoss::ceilingThickness>(u"GD", 0, FieldKind::UnitValue),
    field<&Geschoss::sillHeight>(u"GD", 0, FieldKind::UnitValue),
};
constinit const dzt::model::FieldTable Geschoss::kFieldTable { Geschoss::kFields };

namespace {

constexpr DWORD kConstructorMark = 0x80;
constexpr DWORD kProductFloorsCollapsed = 0x20000;
constexpr DWORD kCodeSillHeight = 0x7A7A7A80;
constexpr DWORD kCodePassedOn = 0x7A7A7A7D;
constexpr DWORD kCodeCopiedApartment = 0x7A7A7A7E;
constexpr double kDefaultSill = 0.75;

// Shared by all floors; made on first use, emptied for each test.
CztHoehe& defaultSillHeightStore()
{
    // A local static is constructed on the first call, so it does not depend on the order in which
    // other files' statics are made.
    static CztHoehe value;
    return value;
}

// A plain number below 0.01 or the empty value becomes 0; a variable reference stays.
void normaliseLoadedHeight(CEinheiten& value)
{
    if (value.isText())
        return;
    // 0.004 becomes 0, while 0.01 is kept.
    if (!value.isValid() || value.getNumber() < 0.01)
        value = 0.0;
}

// The apartment belongs to no tree yet; the callers hand it to CProElement::addChild and register
// its id once that has succeeded.
CWohnung* newApartment(int number, const CString& name)
{
    auto* apartment = new CWohnung;
    apartment->setNumberField(number);
    apartment->setName(name.IsEmpty() ? translateTextW(u"Unbenannt") : static_cast<LPCTSTR>(name));
    return apartment;
}

} // namespace

namespace {

void createDefaultSillHeight()
{
    // Calling the accessor is enough to construct the store.
    defaultSillHeightStore();
}

} // namespace

// Made at start-up, empty again at unload and before each test.
constinit const dzt::StateRegistration kDefaultSillHeightState { "default sill height", &createDefaultSillHeight,
    &Geschoss::resetDefaultSillHeight, &Geschoss::resetDefaultSillHeight };

Geschoss::Geschoss()
    : CProElement(PT_GESCHOSS)
{
    m_name = translateTextW(u"unbenannt");
    // A pattern already set by the base is kept.
    if (m_namePattern.IsEmpty())
        m_namePattern = u"$NR2";
    m_flags |= kSortedChildren | kExpandByDefault | kConstructorMark | kExpanded;
    // Both flags go together: the floor neither starts expanded nor expands by default in such a
    // product.
    if (hostHasProductFlags(kProductFloorsCollapsed, 0))
        m_flags &= ~(kExpandByDefault | kExpanded);
    CProjekt* project = getCurrentProjekt();
    // The project is used without a test, so a current project must exist before a floor is
    // constructed.
    storeyHeight.copyFrom(project->defaultStoreyHeight);
    ceilingThickness.copyFrom(project->defaultCeilingThickness);
    CztHoehe& sill = defaultSillHeightStore();
    // The default is written into the shared store, not just into this floor, so later floors and
    // getDefaultSillHeight see 0.75 as well. After a reset the store is empty and the next floor
    // constructed fills it again. This has to precede the copy into sillHeight.
    if (!sill.isValid() || sill.equalsRounded(0))
        sill = kDefaultSill;
    sillHeight.copyFrom(sill);
}

Geschoss::~Geschoss() = default;

CztHoehe& Geschoss::setDefaultSillHeight(const CEinheiten& height)
{
    // The caller gets the shared store itself, so a change through the returned reference affects
    // the floors made afterwards.
    CztHoehe& sill = defaultSillHeightStore();
    sill.copyFrom(height);
    return sill;
}

void Geschoss::getDefaultSillHeight(CEinheiten& out)
{
    out.copyFrom(defaultSillHeightStore());
}

void Geschoss::resetDefaultSillHeight()
{
    defaultSillHeightStore().setEmpty();
}

CEinheiten& Geschoss::getSillHeightValue(CEinheiten& out) const
{
    out.copyFrom(sillHeight);
    return out;
}

// --- reading and writing ---

void Geschoss::writeAttributes(CProNodeBase& node)
{
    dzt::model::writeFieldAttributes(fieldTable(), *this, node);
    writeExport(node);
}

void Geschoss::writeExport(CProNodeBase& node)
{
    dzt::AttValueWriter writer;
    // The order of these calls is the layout of "Exp": number text, storey height, ceiling
    // thickness, sill height. Changing it changes what a reader finds at each place.
    writer.addText(getNumberText());
    writer.addDouble(getStoreyHeight());
    writer.addDouble(getCeilingThickness());
    writer.addDouble(getSillHeight());
    writer.takeInto(*node.addAttribute(u"Exp", u""));
}

CProNodeBase* Geschoss::getProNode()
{
    // The base appends "GD" from the field table; "Exp" follows it for other programs.
    CProNodeBase* node = CProElement::getProNode();
    if (node)
        writeExport(*node);
    return node;
}

void Geschoss::afterLoad()
{
    CProElement::afterLoad();
    normaliseLoadedHeight(storeyHeight);
    normaliseLoadedHeight(ceilingThickness);
    normaliseLoadedHeight(sillHeight);
}

void Geschoss::clearChildren()
{
    // Takes the first child until none is left, since each removal changes the list and would
    // upset an iteration over it. The loop ends only because every call removes its child.
    while (!m_children.empty())
        CProElement::removeChild(m_children.front().get(), true);
}

// --- placement ---

bool Geschoss::canBeChildOf(CProElement* parent)
{
    if (!parent)
        return false;
    // Exactly one parent type is accepted at a time: a section when the project works with
    // sections, otherwise the project itself.
    return parent->getType() == (getCurrentProjekt()->sectionFlags ? PT_BAUABSCHNITT : PT_PROJEKT);
}

bool Geschoss::canMoveTo(CProElement* target)
{
    return canBeChildOf(target);
}

void Geschoss::getFloorLabelAttributes(dzt::elements::LabelAttributes& list)
{
    dzt::elements::addLabelAttribute(list, u"GNR", getNumberText().Left(127));
    dzt::elements::addLabelAttribute(list, u"NAME", CString(getName()));
}

void Geschoss::insertFloorLabel()
{
    dzt::elements::LabelInsert request;
    request.blockName = dzt::elements::currentCadSettings().floorLabelBlock;
    request.language = dzt::elements::LabelLanguage::PrintLanguage;
    // A floor without a parent uses index 0, not -1, so its CAD layers are still prepared.
    request.floorIndex = m_parent ? m_parent->getChildIndex(this) : 0;
    dzt::elements::insertElementLabel(
        *this, request, [this](dzt::elements::LabelAttributes& list) { getFloorLabelAttributes(list); });
}

int Geschoss::updateCadLabels()
{
    // False selects the drawing state, not the handle, as the test for an existing label.
    return dzt::elements::updateLabelAndChildren(
        *this, false, [this](dzt::elements::LabelAttributes& list) { getFloorLabelAttributes(list); });
}

int Geschoss::syncCadObjects()
{
    return dzt::elements::syncChildrenCadObjects(*this, false);
}

// Returns the element finally placed, which for a room is the room and not the apartment around
// it. Ids are registered here only for apartments this function makes itself, after they are in
// the tree. Null means nothing was placed.
CProElement* Geschoss::addChild(CProElement* child, int mode, int position)
{
    CProjekt* project = getCurrentProjekt();
    CProElement* added = nullptr;
    if (child && child->getType() == PT_RAUM) {
        CProElement* apartment = getChildOfType(PT_WOHNUNG);
        if (!apartment) {
            apartment = CProElement::addChild(newApartment(1, CString()), kInsert, -1);
            if (!apartment)
                return nullptr;
            registerElementId(apartment);
        }
        // The position is meant for the floor's own list, so it is not passed on and the apartment
        // gets -1. Returning here also skips the apartment count below, even if an apartment was
        // just made.
        return apartment->addChild(child, mode, -1);
    }
    if (child && child->getType() == PT_WOHNUNG) {
        added = CProElement::addChild(child, mode, position);
    } else if (child) {
        return CProElement::addChild(child, mode, position);
    } else if (mode != kInsert) {
        // No caller asks for a new element in another mode; nothing is made.
        return nullptr;
    } else if (project->apartmentFlag == 0) {
        CProElement* apartment = getChildOfType(PT_WOHNUNG);
        if (!apartment) {
            CWohnung* hidden = newApartment(1, CString());
            // Set before the apartment enters the tree. The apartment made for a given room above
            // stays visible, this one does not.
            hidden->setFlag(kHidden, true);
            apartment = CProElement::addChild(hidden, kInsert, -1);
            if (!apartment)
                return nullptr;
            registerElementId(apartment);
        }
        // Without a child the apartment is asked to make the new room itself.
        return apartment->addChild(nullptr, kInsert, -1);
    } else {
        int number = 0;
        CString name;
        // A dialog that returns false leaves the tree unchanged, as the apartment is only made
        // afterwards.
        if (!dzt::dialogServices().runNewApartmentDialog(*this, number, name))
            return nullptr;
        added = CProElement::addChild(newApartment(number, name), kInsert, -1);
        if (!added)
            return nullptr;
        registerElementId(added);
    }
    if (!added)
        return nullptr;

    // The apartment just added is included. With the flag at 0, a second apartment gives a count
    // of 2, sets the flag to 3 and updates the display; a third one only sets 3 again.
    int apartments = 0;
    for (const auto& c : m_children)
        apartments += c->getType() == PT_WOHNUNG ? 1 : 0;
    if (apartments > 1) {
        // Apartments are hidden only while the mode is 0, so only leaving 0 changes
        // what the tree shows; a load adding many apartments walks the building once.
        const bool wasOff = project->apartmentFlag == 0;
        project->apartmentFlag = 3;
        if (wasOff)
            project->updateWohnungDisplay();
    }
    // Apartments that arrive other than by a plain insert are told so through this code, which is
    // addressed to children of type PT_WOHNUNG.
    if (mode != kInsert)
        setChildrenProperty(kCodeCopiedApartment, 0, PT_WOHNUNG);
    return added;
}

// --- values ---

bool Geschoss::getProperty(DWORD code, DWORD_PTR& value)
{
    if (code == makeValueCode("BEZ_"))
        return dzt::elements::mallocTextCopy(m_name, value);
    if (code == makeValueCode("NR__")) {
        value = static_cast<DWORD_PTR>(m_number);
        return true;
    }
    // Other codes are answered with false here; the base is not asked.
    return false;
}

bool Geschoss::setProperty(DWORD code, DWORD_PTR value)
{
    // Only this one code is accepted, and the floor keeps nothing of it: the value goes to the
    // apartments under the same code.
    if (code != kCodePassedOn)
        return false;
    setChildrenProperty(code, value, PT_WOHNUNG);
    return true;
}

double Geschoss::getDoubleValue(DWORD code, double defaultValue)
{
    // getHeightCorrectionFactors reads the floor's level through this code.
    if (code == makeValueCode("HUEB"))
        return getHeightAboveGround();
    if (code == kCodeSillHeight)
        return getSillHeight();
    return CProElement::getDoubleValue(code, defaultValue);
}

bool Geschoss::checkElement(int level)
{
    const bool result = CProElement::checkElement(level);
    // Level 0 starts a new count of problems; levels 1 and 2 end with the base's result, and only
    // from level 3 on are apartments counted and sums built.
    if (level == 0) {
        m_problemCount = 0;
        return result;
    }
    if (level < 3)
        return result;
    int apartments = 0;
    for (const auto& c : m_children)
        apartments += c->getType() == PT_WOHNUNG ? 1 : 0;
    // Only a bit is added, so others survive: 0 becomes 2 and 1 becomes 3. addChild sets the full
    // value 3 instead.
    if (apartments >= 2)
        getCurrentProjekt()->apartmentFlag |= 2;
    // Cleared before the loop, so that a repeated check does not add the same children twice.
    clearSums();
    for (const auto& c : m_children) {
        // A child without sums is skipped for the sums, but its problems still count.
        if (auto* sums = dynamic_cast<dzt::elements::StructureSums*>(c.get()))
            addSums(*sums);
        m_problemCount += c->getProblemCount();
    }
    return result;
}

// --- pushing heights into the rooms ---

namespace {

// Visits the rooms two levels down, inside apartments; a room anywhere else is not reached. apply
// returns a number of changes for its room, and these are added up, so the result can differ from
// the number of rooms.
template<class Apply> int forEachRoom(CProElement& floor, Apply apply)
{
    int count = 0;
    for (const auto& apartment : floor.children()) {
        if (apartment->getType() != PT_WOHNUNG)
            continue;
        for (const auto& child : apartment->children()) {
            if (auto* room = dynamic_cast<Raum*>(child.get()))
                count += apply(*room);
        }
    }
    return count;
}

} // namespace

int Geschoss::applyStoreyHeight(const CEinheiten& value)
{
    // The rooms come first, while storeyHeight still holds the old value; assigned earlier, a room
    // looking at its floor would already find the new one. The two functions below keep the same
    // order.
    const int count = forEachRoom(*this, [&](Raum& room) { return room.applyRoomHeightChange(value, true); });
    storeyHeight = value;
    return count;
}

int Geschoss::applyCeilingThickness(const CEinheiten& value)
{
    const int count = forEachRoom(*this, [&](Raum& room) { return room.applyCeilingThicknessChange(value); });
    ceilingThickness = value;
    return count;
}

int Geschoss::applySillHeight(const CEinheiten& value)
{
    const int count = forEachRoom(*this, [&](Raum& room) { return room.applySillHeight(value); });
    sillHeight = value;
    return count;
}
