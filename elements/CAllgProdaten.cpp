/*
 * Holds the general building data of the project, reads and writes them as node attributes and
 * derives building dimensions from them. Most attributes go through the field table; module states
 * are first collected as pairs and passed to the host in afterLoad, which therefore has to follow
 * reading. Attributes that setAttribute does not accept are kept and written out again, so they
 * survive a load and save. The section and apartment modes live in the project and are reached
 * through accessors. Manual dimensions take precedence over calculated ones.
 */
#include "elements/CAllgProdaten.h"

#include "base/host/HostRequests.h"
#include "base/text/RecordFields.h"
#include "model/element/CProElement.h"
#include "model/project/CProjekt.h"
#include "model/project/CZtModuleItem.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

#include <algorithm>
#include <string_view>

using dzt::model::FieldKind;
using dzt::model::field;

IMPLEMENT_DYNCREATE(CAllgProdaten, CObject)

dzt::elements::SectionHeightSource::~SectionHeightSource() = default;

// detachedHouse is listed under both "GD" and "GebDaten", so it is written to and read from both.
// The empty field keeps a place in "GebDaten": it writes an empty text and drops what it reads.
constinit const dzt::model::ElementField CAllgProdaten::kFields[] = {
    field<&CAllgProdaten::locationText1>(u"GD", 0, FieldKind::Text),
    field<&CAllgProdaten::locationText2>(u"GD", 0, FieldKind::Text),
    field<&CAllgProdaten::locationInt1>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::locationInt2>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::locationValue1>(u"GD", 0, FieldKind::Double),
    field<&CAllgProdaten::locationValue2>(u"GD", 0, FieldKind::Double),
    field<&CAllgProdaten::windyRegion>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::detachedHouse>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::gdValue3>(u"GD", 0, FieldKind::Double),
    field<&CAllgProdaten::gdValue4>(u"GD", 0, FieldKind::Double),
    field<&CAllgProdaten::shelteredLocation>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::gdInt3>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::gdInt4>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::sectionMode, &CAllgProdaten::setSectionMode>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::apartmentMode, &CAllgProdaten::setApartmentMode>(u"GD", 0, FieldKind::Int),
    field<&CAllgProdaten::coolingZone1>(u"kuehllastzone", 0, FieldKind::Text),
    field<&CAllgProdaten::coolingZone2>(u"kuehllastzone", 0, FieldKind::Text),
    field<&CAllgProdaten::coolingZone3>(u"kuehllastzone", 0, FieldKind::Text),
    field<&CAllgProdaten::buildingDataInt>(u"GebDaten", 0, FieldKind::Int),
    field<&CAllgProdaten::detachedHouse>(u"GebDaten", 0, FieldKind::Int),
    field<&CAllgProdaten::length>(u"GebDaten", 0, FieldKind::Double),
    field<&CAllgProdaten::width>(u"GebDaten", 0, FieldKind::Double),
    field<&CAllgProdaten::manualArea>(u"GebDaten", 0, FieldKind::Double),
    field<&CAllgProdaten::manualHeight>(u"GebDaten", 0, FieldKind::Double),
    field<&CAllgProdaten::emptyField, &CAllgProdaten::setEmptyField>(u"GebDaten", 0, FieldKind::Text),
    field<&CAllgProdaten::manualVolume>(u"GebDaten", 0, FieldKind::Double),
    field<&CAllgProdaten::secondLength>(u"GebDaten", 0, FieldKind::Double),
    field<&CAllgProdaten::secondWidth>(u"GebDaten", 0, FieldKind::Double),
    field<&CAllgProdaten::manualSecondArea>(u"GebDaten", 0, FieldKind::Double),
    field<&CAllgProdaten::manualPerimeter>(u"GebDaten", 0, FieldKind::Double),
};
constinit const dzt::model::FieldTable CAllgProdaten::kFieldTable { CAllgProdaten::kFields };

namespace {

// Older files numbered some modules differently.
int renumberedModule(int id)
{
    // 80, 96 and 112 change places in a ring (80 to 96, 96 to 112, 112 to 80), so an id may pass
    // through here once only: 80 mapped twice would end as 112.
    switch (id) {
    case 80:
        return 96;
    case 96:
        return 112;
    case 112:
        return 80;
    case 144:
        return 160;
    case 160:
        return 176;
    default:
        return id;
    }
}

} // namespace

CAllgProdaten::CAllgProdaten()
{
    m_tag = u"AllgProdaten";
    m_extensionId = kExtensionId;
    // A project being made takes its record when it is whole.
    if (!dzt::model::projektExists() || dzt::model::projektReady())
        getCurrentProjekt()->setGeneralData(this);
}

CAllgProdaten::~CAllgProdaten()
{
    // The kept attributes were detached from their node in setProNode and belong to this object.
    for (CProAttBase* attribute : m_keptAttributes)
        delete attribute;
    // A project being made or destroyed is not yet or no longer one to ask.
    if (!dzt::model::projektReady())
        return;
    CProjekt* project = getCurrentProjekt();
    // Another record may have registered itself since, and that one must stay in place.
    if (project->getGeneralData() == this)
        project->setGeneralData(nullptr);
}

int CAllgProdaten::sectionMode() const
{
    return getCurrentProjekt()->sectionFlags;
}

void CAllgProdaten::setSectionMode(int mode)
{
    getCurrentProjekt()->sectionFlags = mode;
}

int CAllgProdaten::apartmentMode() const
{
    return getCurrentProjekt()->apartmentFlag;
}

void CAllgProdaten::setApartmentMode(int mode)
{
    getCurrentProjekt()->apartmentFlag = mode;
}

bool CAllgProdaten::setAttribute(LPCTSTR name, LPCTSTR value, bool)
{
    if (!name)
        return false;
    const std::u16string_view n(name);
    if (n == u"GD" || n == u"GebDaten")
        return dzt::model::readFieldAttribute(fieldTable(), *this, name, value);
    if (n == u"kuehllastzone") {
        dzt::model::readFieldAttribute(fieldTable(), *this, name, value);
        // The first zone falls back to the second when it is empty or "0": a first zone "0" with a
        // second zone "3" gives "3" for both.
        if (coolingZone1.IsEmpty() || coolingZone1 == u"0")
            coolingZone1 = coolingZone2;
        return true;
    }
    if (n == u"MStat" || n == u"MStat2") {
        dzt::AttValueReader reader(value ? value : u"");
        int id = 0;
        int state = 0;
        reader.getInt(id, true);
        reader.getInt(state, true);
        // Only "MStat" carries the old numbering. getProNode writes "MStat2" with current ids,
        // which must not be mapped again.
        if (n == u"MStat")
            id = renumberedModule(id);
        // Id and state are pushed together, so the list has an even length and afterLoad can step
        // through it in twos.
        moduleStates.push_back(static_cast<DWORD>(id));
        moduleStates.push_back(static_cast<DWORD>(state));
        return true;
    }
    return false;
}

// Takes over the node and uses it up: it is deleted at the end, so the caller must not touch it
// afterwards. The result is false whether or not there was something to read.
bool CAllgProdaten::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return false;
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        delete child;
    }
    // Each pass detaches the first attribute, so the loop ends when none is left. An accepted
    // attribute is deleted, a refused one changes owner.
    while (CProAttBase* attribute = node->getFirstAttribute()) {
        node->removeAttribute(attribute, true);
        if (setAttribute(attribute->getName().c_str(), attribute->getValue().c_str(), loading))
            delete attribute;
        else
            m_keptAttributes.push_back(attribute);
    }
    delete node;
    return false;
}

CProNodeBase* CAllgProdaten::getProNode()
{
    auto* node = new CProNodeBase(m_tag.view());
    dzt::model::writeFieldAttributes(fieldTable(), *this, *node);
    // The states come from the project's current module items, not from moduleStates, which is
    // empty after loading.
    for (CZtModuleItem* item : getCurrentProjekt()->moduleItems()) {
        if (!item)
            continue;
        // The value is put together between attValueBegin and takeValue, id before state, the
        // order in which setAttribute reads it.
        attValueBegin();
        attValueAddInt(item->moduleId);
        attValueAddInt(static_cast<int>(item->enabled));
        node->addAttribute(u"MStat2", u"")->takeValue();
    }
    // Copied into the node rather than handed over, so the object can be written more than once.
    for (const CProAttBase* attribute : m_keptAttributes)
        node->addAttribute(attribute->getName().view(), attribute->getValue().view());
    return node;
}

void CAllgProdaten::afterLoad()
{
    for (std::size_t i = 0; i + 1 < moduleStates.size(); i += 2) {
        const int id = static_cast<int>(moduleStates[i]);
        const int state = static_cast<int>(moduleStates[i + 1]);
        for (CZtModuleItem* item : getCurrentProjekt()->moduleItems()) {
            // Ids without a matching item that has an owner are ignored. The limit also rejects
            // negative ids, which are huge as DWORD. Only the lowest bit of the state counts: 3
            // switches on, 2 switches off.
            if (item && item->moduleId == id && moduleStates[i] < 0x10000 && item->owner)
                hostSetModuleState(id, state & 1);
        }
    }
    // Emptied so that a second call does not report the old states again.
    moduleStates.clear();
}

double CAllgProdaten::getBuildingHeight() const
{
    if (manualHeight != 0)
        return manualHeight;
    double height = 0;
    CProjekt* project = getCurrentProjekt();
    if (project->buildings().empty() || !project->buildings().front())
        return height;
    // The tallest section of the first building decides, not the sum: sections of 6.50 and 9.00
    // give 9.00. Without a building the height is 0.
    for (const auto& child : project->buildings().front()->children()) {
        auto* section = dynamic_cast<dzt::elements::SectionHeightSource*>(child.get());
        if (section && child->getType() == PT_BAUABSCHNITT)
            height = std::max(height, section->getSectionHeight());
    }
    return height;
}

double CAllgProdaten::getBuildingArea() const
{
    if (manualArea > 0)
        return manualArea;
    // Both sides must be set. 10.25 by 8.15 is 83.5375 and is rounded to 83.54.
    if (length > 0 && width > 0)
        return roundToDecimals(width * length, 2);
    return 0;
}

double CAllgProdaten::getBuildingVolume() const
{
    if (manualVolume != 0)
        return manualVolume;
    // Built on the two getters, so a manual height or area also enters the volume; if either is 0,
    // so is the volume.
    return getBuildingHeight() * getBuildingArea();
}

double CAllgProdaten::getGroundFloorArea() const
{
    if (manualSecondArea > 0)
        return manualSecondArea;
    if (secondLength > 0 && secondWidth > 0)
        return roundToDecimals(secondLength * secondWidth, 2);
    return 0;
}

double CAllgProdaten::getGroundFloorPerimeter() const
{
    if (manualPerimeter > 0)
        return manualPerimeter;
    // Sides of 10 and 8 give 2 * 18 = 36. A missing side gives 0, not a partial perimeter.
    if (secondLength > 0 && secondWidth > 0)
        return roundToDecimals(2 * (secondWidth + secondLength), 2);
    return 0;
}
