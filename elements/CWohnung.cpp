/*
 * Puts apartments between a floor and its rooms and shows them according to the project's
 * apartment mode. The constructor hides a new apartment while the mode is 0 and afterLoad brings
 * it back from mode 1 on; the mode also decides whether its number becomes part of the full
 * number. Rooms enter through addChild, which asks a dialog when it is given none. A check at
 * level 3 gathers the rooms' areas, volumes and problem counts, and height questions travel up to
 * the parent.
 */
#include "elements/Structure.h"
#include "elements/CWohnung.h"

#include "base/host/ProjectModified.h"
#include "base/locale/CLangResourceGuard.h"
#include "base/locale/Translate.h"
#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "elements/Raum.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"

#include <string_view>

using dzt::model::makeValueCode;

IMPLEMENT_DYNCREATE(CWohnung, CObject)

namespace {

constexpr DWORD kConstructorMark = 0x80;
constexpr DWORD kCodeSillHeight = 0x7A7A7A80;
constexpr DWORD kCodePassedOn1 = 0x7A7A7A7D;
constexpr DWORD kCodePassedOn2 = 0x7A7A7A7E;

int apartmentMode()
{
    // Asked from the current project at each call, so a changed mode takes effect without any copy
    // to update.
    return getCurrentProjekt()->apartmentFlag;
}

} // namespace

CWohnung::CWohnung()
    : CProElement(PT_WOHNUNG)
{
    m_id = kNoId;
    m_name = translateTextW(u"unbenannt");
    if (m_namePattern.IsEmpty())
        m_namePattern = u"$NR2";
    m_flags |= kSortedChildren | kConstructorMark;
    if (apartmentMode() == 0)
        m_flags |= kHidden;
}

CWohnung::~CWohnung() = default;

void CWohnung::getApartmentLabelAttributes(dzt::elements::LabelAttributes& list)
{
    // The number is cut to 127 characters for the label; the name goes in at full length.
    dzt::elements::addLabelAttribute(list, u"WNR", getNumberText().Left(127));
    dzt::elements::addLabelAttribute(list, u"NAME", CString(getName()));
}

void CWohnung::insertApartmentLabel()
{
    dzt::elements::LabelInsert request;
    request.blockName = dzt::elements::currentCadSettings().apartmentLabelBlock;
    request.language = dzt::elements::LabelLanguage::PrintLanguage;
    CProElement* floor = m_parent;
    CProElement* section = floor ? floor->getParent() : nullptr;
    // The floor's position within its own parent; 0 when the apartment has no floor or the floor
    // has no parent.
    request.floorIndex = section ? section->getChildIndex(floor) : 0;
    dzt::elements::insertElementLabel(
        *this, request, [this](dzt::elements::LabelAttributes& list) { getApartmentLabelAttributes(list); });
}

int CWohnung::updateCadLabels()
{
    return dzt::elements::updateLabelAndChildren(
        *this, false, [this](dzt::elements::LabelAttributes& list) { getApartmentLabelAttributes(list); });
}

int CWohnung::syncCadObjects()
{
    return dzt::elements::syncChildrenCadObjects(*this, false);
}

void CWohnung::afterLoad()
{
    CProElement::afterLoad();
    // This only clears the flag. An element that is hidden while the mode is 0 stays as it is.
    if (apartmentMode() >= 1)
        m_flags &= ~kHidden;
}

bool CWohnung::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && std::u16string_view(name) == u"GD")
        return true;
    return CProElement::setProNodeAttribut(name, value, loading);
}

CProNodeBase* CWohnung::getProNode()
{
    CProNodeBase* node = CProElement::getProNode();
    if (!node)
        return node;
    dzt::elements::appendNumberExport(*node, getNumberText());
    return node;
}

void CWohnung::clearChildren()
{
    // Removing the front child shortens the list each time, which ends the loop; an iterator would
    // not survive the removal.
    while (!m_children.empty())
        CProElement::removeChild(m_children.front().get(), true);
}

bool CWohnung::canBeChildOf(CProElement* parent)
{
    return parent && parent->getType() == PT_GESCHOSS;
}

bool CWohnung::canMoveTo(CProElement* target)
{
    return canBeChildOf(target);
}

CProElement* CWohnung::addChild(CProElement* child, int mode, int position)
{
    // Lives until the function returns, so the dialog below runs under it as well.
    CLangResourceGuard guard;
    if (child)
        return CProElement::addChild(child, mode, position);
    const bool normVariant = isSnipMode() != 0;
    CProNodeBase* node = dzt::dialogServices().runNewRoomDialog(*this, normVariant);
    if (!node)
        return nullptr;
    // The new room becomes a copy of the dialog's room.
    auto* room = new Raum;
    // The parent is set while the node is read, so that the room can reach its apartment, and
    // taken away again so that addChild receives a room that belongs to nobody yet.
    room->setParentField(this);
    room->setProNode(node, false);
    room->setParentField(nullptr);
    CProElement* added = CProElement::addChild(room, kInsert, position);
    // A refused room has no owner, so it is deleted here.
    if (!added)
        delete room;
    return added;
}

CString CWohnung::getFullNumber()
{
    // With a parent number of "2" and an own number of "05" the result is "2/05"; in mode 0 it
    // stays "2". No slash is written in front when the parent part is empty.
    CString full = m_parent ? m_parent->getFullNumber() : CString();
    if (apartmentMode() != 0) {
        if (!full.IsEmpty())
            full += u"/";
        full += getNumberText();
    }
    return full;
}

bool CWohnung::getProperty(DWORD code, DWORD_PTR& value)
{
    // Refused here, since the height is answered as a number by getDoubleValue.
    if (code == makeValueCode("HUEB"))
        return false;
    if (code == makeValueCode("BEZ_"))
        return dzt::elements::mallocTextCopy(m_name, value);
    if (code == makeValueCode("NR__")) {
        value = static_cast<DWORD_PTR>(m_number);
        return true;
    }
    return CProElement::getProperty(code, value);
}

bool CWohnung::setProperty(DWORD code, DWORD_PTR value)
{
    if (code != kCodePassedOn1 && code != kCodePassedOn2)
        return false;
    setChildrenProperty(code, value, PT_RAUM);
    return true;
}

double CWohnung::getDoubleValue(DWORD code, double defaultValue)
{
    // The parent is asked with 0 as its default; the caller's default counts only when there is no
    // parent.
    if (code == makeValueCode("HUEB") || code == kCodeSillHeight)
        return m_parent ? m_parent->getDoubleValue(code, 0) : defaultValue;
    return defaultValue;
}

bool CWohnung::checkElement(int level)
{
    // Level 3 adds the rooms' counts to this counter, so each run has to pass level 0 first or the
    // same problems would be counted again.
    if (level == 0)
        m_problemCount = 0;
    const bool result = CProElement::checkElement(level);
    if (level != 3)
        return result;
    // Cleared before adding up, so that the sums show the present rooms and nothing from an
    // earlier check.
    clearSums();
    for (const auto& c : m_children) {
        auto* room = dynamic_cast<Raum*>(c.get());
        if (!room || room->getType() != PT_RAUM)
            continue;
        sumFloorArea += room->getFloorArea();
        sumVolume += room->getRoomVolume();
        sumNetFloorArea += room->getNetFloorArea();
        sumNetVolume += room->getNetRoomVolume();
        m_problemCount += room->getProblemCount();
    }
    return result;
}

void CWohnung::copyApartment(CWohnung* source)
{
    if (!source || source == this)
        return;
    // Only the pointer is copied: this apartment is not entered in the parent's child list here.
    m_parent = source->getParent();
    m_number = source->getNumber();
    m_name = source->getOwnName();
    // Clones of the children as they are now: cloning may add to a list being walked.
    std::vector<CProElement*> children;
    for (const auto& c : source->children())
        children.push_back(c.get());
    for (CProElement* c : children)
        addChild(c, kClone, -1);
}
