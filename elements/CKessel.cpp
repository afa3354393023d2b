/*
 * Two tree elements of the heating side: a root and the control beneath it. The root's "GD" fields
 * pass straight through to static defaults of CStrang, so the root keeps no copy of them. After
 * loading, the root takes an id if it has none, runs the base pass and then adds a control unless
 * a child or a kept node already stands for one. The control answers two value codes by summing
 * over its children. In both, checkElement works by level: 0 clears the counters, and 3 settles
 * the tree icon and the modified flag.
 */
#include "elements/CKessel.h"

#include "base/locale/Translate.h"
#include "elements/CStrang.h"
#include "elements/CadLabels.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ValueCode.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

using dzt::model::field;
using dzt::model::FieldKind;
using dzt::model::makeValueCode;

IMPLEMENT_DYNCREATE(CKessel, CObject)
IMPLEMENT_DYNCREATE(CRegelung, CObject)

namespace {

constexpr DWORD kNetworkFlags = CProElement::kExpandByDefault | 0x80 | CProElement::kExpanded;
constexpr DWORD kCodeControlSum = 0x7A7A7AA3;
constexpr int kCadResult = 5100;

} // namespace

// The riser defaults are global: reading a root's "GD" sets them for every riser.
constinit const dzt::model::ElementField CKessel::kFields[] = {
    field<&CKessel::defaultFlowField, &CKessel::setDefaultFlowField>(u"GD", 0, FieldKind::Double),
    field<&CKessel::defaultReturnField, &CKessel::setDefaultReturnField>(u"GD", 0, FieldKind::Double),
};
constinit const dzt::model::FieldTable CKessel::kFieldTable { CKessel::kFields };

CKessel::CKessel()
    : CProElement(PT_ROOTWARM)
{
    // afterLoad registers an id just while this is still kNoId, so an id set before then is kept.
    m_id = kNoId;
    m_flags |= kSortedChildren | kUnnumbered | kNetworkFlags;
}

CKessel::~CKessel() = default;

double CKessel::defaultFlowField() const
{
    return CStrang::getDefaultFlowTemperature();
}

void CKessel::setDefaultFlowField(double value)
{
    CStrang::setDefaultFlowTemperature(value);
}

double CKessel::defaultReturnField() const
{
    return CStrang::getDefaultReturnTemperature();
}

void CKessel::setDefaultReturnField(double value)
{
    CStrang::setDefaultReturnTemperature(value);
}

int CKessel::updateCadLabels()
{
    if (!dzt::elements::productHasCadLink())
        return 0;
    // The bracket stays in scope until the method returns, so the base pass runs inside it.
    dzt::elements::LabelBracket bracket;
    if (!bracket.opened())
        return 0;
    CProElement::updateCadLabels();
    return 1;
}

int CKessel::syncCadObjects()
{
    if (!dzt::elements::productHasCadLink())
        return 0;
    dzt::elements::LabelBracket bracket;
    if (!bracket.opened())
        return 0;
    // The children's answers are ignored; a root without children still answers 5100.
    for (int i = 0; i < getChildCount(); ++i)
        getChildAt(i)->syncCadObjects();
    return kCadResult;
}

void CKessel::afterLoad()
{
    if (m_id == kNoId)
        registerElementId(this);
    CProElement::afterLoad();
    // A kept node counts as a control as well as a live child does.
    if (!getChildOfType(PT_REGELUNG) && !hasKeptControlNode()) {
        auto* control = new CRegelung;
        control->setParentField(this);
        control->makeDisplayNameUnique();
        // Getting the same pointer back means the root has taken the control. With any other
        // answer it is still held here and must be deleted, and it gets an id just after
        // acceptance, so a rejected one is not registered.
        if (addChild(control, kInsert, -1) == control)
            registerElementId(control);
        else
            delete control;
    }
}

bool CKessel::hasKeptControlNode()
{
    // A control read while its class was not registered stays a node; a second control
    // beside it would be added again at every load.
    for (const CProNodeBase* node : keptNodes()) {
        if (node && node->getName() == CRegelung::kNodeTag)
            return true;
    }
    return false;
}

bool CKessel::canBeChildOf(CProElement*)
{
    return false;
}

double CKessel::getDoubleValue(DWORD, double defaultValue)
{
    // The code is not looked at, so even the codes a control sums yield the default here.
    return defaultValue;
}

bool CKessel::canDelete(CProElement*)
{
    return false;
}

int CKessel::getIconIndex()
{
    return dzt::model::baseTreeImages().tradeRoots + 2;
}

bool CKessel::checkElement(int level)
{
    const bool answer = CProElement::checkElement(level);
    if (level == 0) {
        // This comes after the base pass and so discards any count that pass left.
        m_problemCount = 0;
        firstSum = secondSum = 0;
    } else if (level == 2 || level == 3) {
        // With a base count of 0 and children reporting 2 and 1, the count becomes 3, so at level
        // 3 the icon shows a problem and m_modified stays as it was.
        for (int i = 0; i < getChildCount(); ++i)
            m_problemCount += getChildAt(i)->getProblemCount();
        if (level == 3) {
            updateTreeIcon(m_problemCount != 0);
            if (m_problemCount == 0)
                m_modified = false;
        }
    }
    return answer;
}

CRegelung::CRegelung()
    : CProElement(PT_REGELUNG)
{
    m_id = kNoId;
    m_flags |= 0x1 | kNetworkFlags;
    m_namePattern = u"REG$NR2";
    m_name = translateTextW(u"Regelung");
}

CRegelung::~CRegelung() = default;

void CRegelung::afterLoad()
{
    if (m_id == kNoId)
        registerElementId(this);
    CProElement::afterLoad();
}

bool CRegelung::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    // Nothing of a control's "GD" is used; it is not written back.
    if (name && dzt::equalNoCase(name, u"GD"))
        return true;
    return CProElement::setProNodeAttribut(name, value, loading);
}

bool CRegelung::canBeChildOf(CProElement*)
{
    return false;
}

double CRegelung::getDoubleValue(DWORD code, double defaultValue)
{
    if (code == makeValueCode("MS__") || code == kCodeControlSum) {
        // The caller's default plays no part for these codes: children answering 120 and 80 give
        // 200, and no children give 0.
        double sum = 0;
        for (int i = 0; i < getChildCount(); ++i)
            sum += getChildAt(i)->getDoubleValue(code, 0);
        return sum;
    }
    return CProElement::getDoubleValue(code, defaultValue);
}

bool CRegelung::canDelete(CProElement*)
{
    return false;
}

int CRegelung::getIconIndex()
{
    return dzt::model::baseTreeImages().tradeRoots + 6;
}

bool CRegelung::checkElement(int level)
{
    const bool answer = CProElement::checkElement(level);
    if (level == 0) {
        m_problemCount = 0;
        firstSum = secondSum = 0;
    } else if (level == 3) {
        // Unlike the root, a control does not add its children's counts; the icon follows its own.
        updateTreeIcon(m_problemCount != 0);
        if (m_problemCount == 0)
            m_modified = false;
    }
    return answer;
}
