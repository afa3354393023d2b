/*
 * Sets up the building's electrical, drinking-water and gas roots as fixed points of the tree:
 * they refuse deletion and re-parenting, swallow "GD" on loading and show a second icon while
 * problems are counted. The check passes drive that display, as the base class does the checking
 * and the overrides then reset or publish its count. The two sanitary roots share one class and
 * differ by the type, name key and icon offset given to its constructor.
 */
#include "elements/CTradeRoots.h"

#include "base/locale/Translate.h"
#include "elements/CadLabels.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/myExtensionModule.h"
#include "platform/core/Utf.h"

IMPLEMENT_DYNCREATE(CRootElektro, CObject)
IMPLEMENT_DYNCREATE(CRootTrinkwasser, CObject)
IMPLEMENT_DYNCREATE(CRootGas, CObject)

namespace {

constexpr DWORD kNetworkFlags = CProElement::kExpandByDefault | 0x80 | CProElement::kExpanded;
constexpr int kCadResult = 5100;

int withProblem(int icon, const CProElement& element)
{
    // The problem variant of an icon sits directly after the plain one. The gas root has offset
    // 12, so it shows tradeRoots + 12 without problems and tradeRoots + 13 with at least one.
    return element.getProblemCount() != 0 ? icon + 1 : icon;
}

} // namespace

CRootElektro::CRootElektro()
    : CProElement(PT_ROOTELEK)
{
    m_id = kNoId;
    // Unlike the sanitary roots below, this one is not created with kHidden.
    m_flags |= 0x1 | kSortedChildren | kUnnumbered | kNetworkFlags;
    m_name = translateTextW(u"Elektrogeräte");
}

CRootElektro::~CRootElektro() = default;

int CRootElektro::updateCadLabels()
{
    return 0;
}

int CRootElektro::syncCadObjects()
{
    return dzt::elements::productHasCadLink() ? kCadResult : 0;
}

bool CRootElektro::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && dzt::equalNoCase(name, u"GD"))
        return true;
    return CProElement::setProNodeAttribut(name, value, loading);
}

bool CRootElektro::canBeChildOf(CProElement*)
{
    return false;
}

double CRootElektro::getDoubleValue(DWORD, double defaultValue)
{
    return defaultValue;
}

bool CRootElektro::canDelete(CProElement*)
{
    return false;
}

int CRootElektro::getIconIndex()
{
    return withProblem(dzt::model::baseTreeImages().tradeRoots + 8, *this);
}

bool CRootElektro::checkElement(int level)
{
    const bool answer = CProElement::checkElement(level);
    // The reset comes after the base check, so whatever a level 0 pass counted is discarded and
    // the next pass starts from zero. The base's answer is returned unchanged.
    if (level == 0)
        m_problemCount = 0;
    return answer;
}

CSanitaryTradeRoot::CSanitaryTradeRoot(enProType type, const char16_t* nameKey, int iconOffset)
    : CProElement(type)
    , m_iconOffset(iconOffset)
{
    m_id = kNoId;
    m_flags |= kSortedChildren | kHidden | kUnnumbered | kNetworkFlags;
    m_name = translateTextW(nameKey);
}

CSanitaryTradeRoot::~CSanitaryTradeRoot() = default;

void CSanitaryTradeRoot::afterLoad()
{
    // The id is assigned ahead of the base pass, so that pass already runs on a registered
    // element. An id that was read from the project is kept.
    if (m_id == kNoId)
        registerElementId(this);
    CProElement::afterLoad();
}

bool CSanitaryTradeRoot::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && dzt::equalNoCase(name, u"GD"))
        return true;
    return CProElement::setProNodeAttribut(name, value, loading);
}

bool CSanitaryTradeRoot::canBeChildOf(CProElement*)
{
    return false;
}

bool CSanitaryTradeRoot::canDelete(CProElement*)
{
    return false;
}

int CSanitaryTradeRoot::getIconIndex()
{
    return withProblem(dzt::model::baseTreeImages().tradeRoots + m_iconOffset, *this);
}

bool CSanitaryTradeRoot::checkElement(int level)
{
    const bool answer = CProElement::checkElement(level);
    // Level 0 opens a round by clearing the totals, and level 3 closes it by showing them. Other
    // levels leave both to the base class.
    if (level == 0) {
        m_problemCount = 0;
        firstSum = secondSum = 0;
    } else if (level == 3) {
        // The count is final for this root once the base check has returned, so the icon can
        // follow it. The modified flag drops just when no problem is left; with problems remaining
        // it keeps its state.
        updateTreeIcon(m_problemCount != 0);
        if (m_problemCount == 0)
            m_modified = false;
    }
    return answer;
}

double CSanitaryTradeRoot::getSanitaryValue(DWORD)
{
    return 0.0;
}

CRootTrinkwasser::CRootTrinkwasser()
    : CSanitaryTradeRoot(PT_ROOTTRINKWASSER, u"Trinkwasser", 10)
{
}

CRootTrinkwasser::~CRootTrinkwasser() = default;

CRootGas::CRootGas()
    : CSanitaryTradeRoot(PT_ROOTGAS, u"Gas", 12)
{
}

CRootGas::~CRootGas() = default;
