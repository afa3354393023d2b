// The room's components in one flat order, its sums over them, the splitting
// of items with a count above one and the room's check: the numbering of its
// components and the heat-load coverage warning.

#include "elements/RoomComponents.h"

#include "base/host/OutputPane.h"
#include "base/host/ProjectModified.h"
#include "base/locale/Translate.h"
#include "elements/CAllgProdaten.h"
#include "elements/CZtBauteil.h"
#include "elements/Raum.h"
#include "elements/RoomComponentAccess.h"
#include "model/element/CProElex.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjekt.h"

#include <algorithm>
#include <cmath>

using namespace dzt::elements;

namespace {

// Both the element type and the C++ class must fit; a null element gives null, so callers test
// only the result.
CZtBauteil* asComponent(CProElement* element)
{
    return element && element->getType() == PT_RAUMBAUTEIL ? dynamic_cast<CZtBauteil*>(element) : nullptr;
}

// One level deep only, in child order. It takes any element, which is why directComponents can
// pass the room itself. The pointers are borrowed and the list is a snapshot, so fetch it again
// after adding or removing children.
std::vector<CZtBauteil*> nestedComponents(const CProElement& component)
{
    std::vector<CZtBauteil*> found;
    for (const auto& child : component.children()) {
        if (CZtBauteil* nested = asComponent(child.get()))
            found.push_back(nested);
    }
    return found;
}

bool nestedFollow()
{
    return getCurrentProjekt()->componentInsertionFlag != 0;
}

// The index among the parent's children of the element's type: what addChild takes.
int indexAmongType(const CProElement& parent, const CProElement* element)
{
    // Children of other types are passed over: with wall, item, wall, the second wall has index 1,
    // not 2. An element that is not a direct child gives -1.
    int index = 0;
    for (const auto& child : parent.children()) {
        if (child.get() == element)
            return index;
        if (child->getType() == element->getType())
            ++index;
    }
    return -1;
}

} // namespace

std::vector<CZtBauteil*> Raum::directComponents() const
{
    return nestedComponents(*this);
}

// --- the flat order ---

CZtBauteil* Raum::getRoomComponent(int position)
{
    if (position < 0)
        return nullptr;
    const bool follow = nestedFollow();
    int n = position;
    // Counts down once per visited component and answers the one reached at zero. For wall A with
    // window a, then wall B, positions 0, 1, 2 are A, a, B while nested ones follow, and a, A, B
    // otherwise.
    auto count = [&n](CZtBauteil* component) -> CZtBauteil* { return n-- == 0 ? component : nullptr; };
    for (CZtBauteil* component : directComponents()) {
        if (follow) {
            if (CZtBauteil* found = count(component))
                return found;
        }
        for (CZtBauteil* nested : nestedComponents(*component)) {
            if (CZtBauteil* found = count(nested))
                return found;
        }
        if (!follow) {
            if (CZtBauteil* found = count(component))
                return found;
        }
    }
    return nullptr;
}

// Searches by asking getRoomComponent for one position after another, so both agree on the order
// under either flag setting. The null past the end is what stops the loop. Each step rebuilds the
// child lists, so the cost grows quadratically.
int Raum::getRoomComponentIndex(const CZtBauteil* component)
{
    if (!component)
        return -1;
    for (int position = 0;; ++position) {
        const CZtBauteil* at = getRoomComponent(position);
        if (!at)
            return -1;
        if (at == component)
            return position;
    }
}

// The order flag plays no part: a wall with two windows counts 3 under either setting.
int Raum::countRoomComponents() const
{
    int count = 0;
    for (CZtBauteil* component : directComponents())
        count += 1 + static_cast<int>(nestedComponents(*component).size());
    return count;
}

CZtBauteil* Raum::insertRoomComponent(int position)
{
    // Position 0 takes no reference: the new component goes to the front of the room's own list,
    // even when the flat order starts with a nested one. A position past the end finds none either
    // and also goes to the room's list.
    CZtBauteil* reference = position > 0 ? getRoomComponent(position) : nullptr;
    auto* component = new CZtBauteil;
    component->setParentField(this);
    registerElementId(component);
    CProElement* added = nullptr;
    if (!reference) {
        added = addChild(component, kInsert, position);
    } else {
        // Before the reference, in its own list: a nested reference takes the new one into
        // its wall. Under either order setting (0 leaves the place open, and this is where
        // 1 puts it). Numbered by the next level-0 check, so no number now.
        CProElement* parent = reference->getParent();
        const bool nested = parent && parent->getType() == PT_RAUMBAUTEIL;
        CProElement* list = nested ? parent : this;
        // The flag is raised only for the duration of addChild; its former state comes back
        // afterwards.
        const bool unnumbered = component->hasFlag(kUnnumbered);
        component->setFlag(kUnnumbered, true);
        added = list->addChild(component, kInsert, indexAmongType(*list, reference));
        component->setFlag(kUnnumbered, unnumbered);
        if (added && nested)
            component->setOrientation(CZtBauteil::kOrientationNone);
    }
    // Only when addChild answers the component itself does the list own it. Otherwise it still
    // belongs to this method, which detaches and deletes it and leaves the project unmarked.
    if (added != component) {
        component->setParentField(nullptr);
        delete component;
        return nullptr;
    }
    setProjektModified();
    return component;
}

// --- sums ---

int Raum::hasNestedExteriorWindow() const
{
    // Only components inside another one are looked at; an AF directly under the room does not
    // count.
    for (CZtBauteil* component : directComponents()) {
        for (CZtBauteil* nested : nestedComponents(*component)) {
            if (nested->kind == CZtBauteil::AF)
                return 1;
        }
    }
    return 0;
}

// The nested sum is reported separately and not taken off the gross one. An FB of 20 m2 with count
// 1 holding a part of 2 m2 with count 3 gives gross 20 and nested 6; the outer count does not
// multiply the nested areas.
void Raum::getFloorComponentAreas(double& gross, double& nested) const
{
    gross = 0;
    nested = 0;
    for (CZtBauteil* component : directComponents()) {
        if (component->kind != CZtBauteil::FB)
            continue;
        gross += component->getArea() * component->count;
        for (CZtBauteil* inner : nestedComponents(*component))
            nested += inner->getArea() * inner->count;
    }
}

// --- items of other modules ---

int Raum::expandMultipleItems(CProElement* item)
{
    if (!item) {
        // The items as they stand now: the copies made on the way have count 1 anyway.
        std::vector<CProElement*> items;
        for (const auto& child : m_children) {
            if (child->getType() == kRoomItemType && child->getIntValue(kCodeItemCount, 0) > 1)
                items.push_back(child.get());
        }
        // Runs over the collected list because each call inserts into m_children, which would
        // upset a loop over the children themselves.
        for (CProElement* each : items)
            expandMultipleItems(each);
        return 1;
    }
    if (item->getType() != kRoomItemType || getChildIndex(item) < 0)
        return 1;
    const int count = item->getIntValue(kCodeItemCount, 0);
    if (count <= 1)
        return 1;
    const int index = indexAmongType(*this, item);
    // Set before any copy is made, since the copies are filled from this item's node and must
    // carry count 1 as well.
    item->valueReserved(kCodeItemCount, 1);
    // The item itself is one of the pieces: a count of 3 needs 2 copies, and at most
    // kMaxItemCopies pieces result.
    const int copies = std::min(count, kMaxItemCopies) - 1;
    for (int i = 0; i < copies; ++i) {
        CProElement* copy = createElementByType(kRoomItemType);
        if (!copy)
            break;
        copy->setProNode(item->getProNode(), false);
        // A copy that addChild does not take is still owned here, so it is deleted and the
        // splitting ends.
        if (addChild(copy, kInsert, index + 1) != copy) {
            delete copy;
            break;
        }
        copy->updateElement();
    }
    return 1;
}

bool Raum::testChildren()
{
    bool any = false;
    // There is no early exit: each item's own testChildren runs even after one has answered true.
    // The size is read again on every turn, in case a test changes the list.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->getType() == kRoomItemType && m_children[i]->testChildren())
            any = true;
    }
    return any;
}

// --- the check ---

void Raum::numberComponents()
{
    // The parent is numbered before its nested components whatever the order flag says: a wall
    // with two windows gets 1, 2, 3 and the next wall 4. Numbers can therefore differ from flat
    // positions.
    int number = 1;
    for (CZtBauteil* component : directComponents()) {
        component->setNumberField(number++);
        for (CZtBauteil* nested : nestedComponents(*component))
            nested->setNumberField(number++);
    }
}

namespace {

// The covering output's module when its extension, the extension's bit and the
// project's module all say so.
bool coveredByModule(Raum& room, double output, int module)
{
    // Written as a negation so that NaN is refused too.
    if (!(output > 0))
        return false;
    CProElex* extension = room.getElexById(static_cast<DWORD>(module));
    return extension && extension->getBit(module) != 0 && getCurrentProjekt()->hasModule(module, true);
}

} // namespace

void Raum::checkHeatLoadCoverage()
{
    const double q1 = getDoubleValue(kCodeFirstCovering, -1);
    const double q2 = getDoubleValue(kCodeSecondCovering, -1);
    // Both outputs must have been answered; the default -1 or NaN in either one ends the check
    // without a warning.
    if (!(q1 >= 0 && q2 >= 0))
        return;
    double load = getDoubleValue(kCodeCoverageLoad, -1);
    if (!(load >= 0)) {
        const double own = loads[0];
        // The room's own load stands in, and if that is practically zero, floor area times
        // specific load. A non-finite own load is kept on purpose of the test: with finite outputs
        // it makes the coverage 0 and so no warning.
        load = (std::fabs(own) >= 1e-10 || !std::isfinite(own)) ? own : getFloorArea() * specHeatLoad;
    }
    const double coverage = load > 0 ? (q1 + q2) / load : 0;
    if (!(coverage > 0))
        return;
    int upperPercent = 0;
    int lowerPercent = 0;
    if (auto* data = dynamic_cast<const CAllgProdaten*>(getCurrentProjekt()->getGeneralData())) {
        upperPercent = data->gdInt4;
        lowerPercent = data->gdInt3;
    }
    // The tolerance is at least one percent: a setting of 10 gives a limit of 1.10, a setting of 0
    // gives 1.01. Outputs of 700 and 200 W on 1000 W cover 0.9, which falls below a lower limit of
    // 0.95.
    const double upper = 1 + std::max(upperPercent / 100.0, 0.01);
    const double lower = 1 - std::max(lowerPercent / 100.0, 0.01);
    const char* key = nullptr;
    if (coverage > upper)
        key = "Roduzoru-Deckung überschritten (%.0f%% Deckung).";
    else if (coverage < lower)
        key = "Roduzoru-Deckung unterschritten (%.0f%% Deckung).";
    if (!key)
        return;
    // The warning names the first module that really covers, the first output's before the
    // second's, and the library module when neither qualifies.
    int module = kLibraryModule;
    if (coveredByModule(*this, q1, kFirstCoveringModule))
        module = kFirstCoveringModule;
    else if (coveredByModule(*this, q2, kSecondCoveringModule))
        module = kSecondCoveringModule;
    // The translation serves as the format string, so it has to keep exactly one floating-point
    // placeholder and the doubled percent sign.
    const CString format(translateText(key));
    CString message;
    message.Format(format, coverage * 100);
    addOutputWarning(this, 0, module, message, 0, nullptr, 0, 0, 0);
}

bool Raum::checkElement(int level)
{
    // A room template is not checked, nor are its children.
    if (isTemplate()) {
        // This return bypasses the base check, so the modified mark is cleared here.
        m_modified = false;
        return true;
    }
    if (level == 0)
        numberComponents();
    else if (level == 3)
        checkHeatLoadCoverage();
    // The base's answer alone is returned; a coverage warning does not turn the result false.
    return CProElement::checkElement(level);
}
