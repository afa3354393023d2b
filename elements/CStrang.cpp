/*
 * Implements the riser: its temperatures, its children, its problem count and its drawing labels.
 * An own flow or return temperature of 0 means "not set", and the getters then use a pair of
 * defaults shared by all risers; labels and the spread property take the own values instead. Other
 * elements can read and set values by code. Loading makes sure that a distributor exists, while
 * children of type PT_HOST_STRANGCHILD are kept in the order of their templates and numbered to
 * match. The label methods work inside a bracket and do nothing when it does not open.
 */
#include "elements/CStrang.h"

#include "base/locale/Translate.h"
#include "elements/Structure.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ValueCode.h"
#include "platform/core/CObject.h"

#include <cstring>
#include <vector>

using dzt::model::field;
using dzt::model::FieldKind;
using dzt::model::makeValueCode;

IMPLEMENT_DYNCREATE(CStrang, CObject)

namespace {

constexpr DWORD kCodeFlow = 0x7A7A7A9E; // the distributors' heating flow temperature
constexpr DWORD kCodeCoolingFlow = 0x7A7A7A9F;
constexpr DWORD kCodeNumber1 = 0x7A7A7A99;
constexpr DWORD kCodeNumber2 = 0x7A7A7A9A;
constexpr int kCadResult = 5100;

struct RiserDefaults {
    double flow = 70;
    double returnTemperature = 55;
};

// One pair for the whole process, initialised at compile time and therefore ready before any
// dynamic initialisation runs.
constinit RiserDefaults g_defaults;

void resetRiserDefaults()
{
    g_defaults = RiserDefaults {};
}

} // namespace

// Lives from library load to unload: a project reset leaves it; only a generator root's
// "GD" (or a setter) changes it. The test fixture starts each test from 70 and 55.
constinit const dzt::StateRegistration kRiserDefaultsState { "riser defaults", nullptr, nullptr, &resetRiserDefaults };

constinit const dzt::model::ElementField CStrang::kFields[] = {
    field<&CStrang::flowTemperature>(u"GD", 0, FieldKind::UnitValue),
    field<&CStrang::returnTemperature>(u"GD", 0, FieldKind::Double),
    field<&CStrang::fixedLabelField, &CStrang::setFixedLabelField>(u"GD", 0, FieldKind::Int),
    field<&CStrang::controlId>(u"GD", 0, FieldKind::Int),
    field<&CStrang::numberValue1>(u"GD", 0, FieldKind::Int),
    field<&CStrang::numberValue2>(u"GD", 0, FieldKind::Int),
    field<&CStrang::text>(u"GD", 0, FieldKind::Text),
    field<&CStrang::coolingFlowTemperature>(u"GD", 0, FieldKind::UnitValue),
    field<&CStrang::coolingDesignField, &CStrang::setCoolingDesignField>(u"GD", 0, FieldKind::Int),
};
constinit const dzt::model::FieldTable CStrang::kFieldTable { CStrang::kFields };

CStrang::CStrang()
    : CProElement(PT_STRANG)
{
    m_namePattern = u"ST$NR2";
    m_id = kNoId;
    m_flags |= kSortedChildren | kExpandByDefault | 0x80 | kExpanded;
}

CStrang::~CStrang() = default;

double CStrang::getDefaultFlowTemperature()
{
    return g_defaults.flow;
}

double CStrang::getDefaultReturnTemperature()
{
    return g_defaults.returnTemperature;
}

// Takes effect at once for each riser whose own flow temperature is 0, and marks none of them as
// modified.
void CStrang::setDefaultFlowTemperature(double value)
{
    g_defaults.flow = value;
}

void CStrang::setDefaultReturnTemperature(double value)
{
    g_defaults.returnTemperature = value;
}

void CStrang::resetDefaultTemperatures()
{
    resetRiserDefaults();
}

double CStrang::getFlowTemperature() const
{
    // With an own value of 0 and a default of 70 the result is 70; an own 60 is returned as it is.
    const double own = static_cast<double>(flowTemperature);
    return own == 0 ? g_defaults.flow : own;
}

double CStrang::getReturnTemperature() const
{
    return returnTemperature == 0 ? g_defaults.returnTemperature : returnTemperature;
}

void CStrang::setFlowTemperature(double value)
{
    // Storing 0 puts the riser back on the default.
    flowTemperature = value;
    setModified(0, true);
}

void CStrang::setReturnTemperature(double value)
{
    returnTemperature = value;
}

double CStrang::getCoolingFlowTemperature() const
{
    // Cooling has no default, so an unset value comes back as 0.
    return static_cast<double>(coolingFlowTemperature);
}

void CStrang::setCoolingFlowTemperature(double value)
{
    coolingFlowTemperature = value;
    setModified(0, true);
}

double CStrang::getDoubleValue(DWORD code, double defaultValue)
{
    // Reading knows more codes than writing: setDoubleValue takes only "STRV" and "STRR". An
    // unknown code returns the caller's default.
    if (code == makeValueCode("STRV") || code == kCodeFlow)
        return getFlowTemperature();
    if (code == kCodeCoolingFlow)
        return getCoolingFlowTemperature();
    if (code == makeValueCode("STRR") || code == makeValueCode("TMPR"))
        return getReturnTemperature();
    if (code == kCodeNumber1)
        return numberValue1;
    if (code == kCodeNumber2)
        return numberValue2;
    return defaultValue;
}

bool CStrang::setDoubleValue(DWORD code, double value)
{
    if (code == makeValueCode("STRR")) {
        setReturnTemperature(value);
        return true;
    }
    if (code == makeValueCode("STRV")) {
        setFlowTemperature(value);
        return true;
    }
    return false;
}

bool CStrang::setStringValue(DWORD, const CString&)
{
    return false;
}

bool CStrang::getProperty(DWORD code, DWORD_PTR& value)
{
    if (code == makeValueCode("STRS")) {
        // The own values, no defaults, as a 32-bit float in the low bytes.
        const float spread = static_cast<float>(static_cast<double>(flowTemperature) - returnTemperature);
        // Only the float's four bytes are copied, so the rest is cleared first. The receiver must
        // copy the bits back instead of converting the number. Own values of 70 and 55 give 15,
        // but an unset flow with a return of 55 gives -55.
        value = 0;
        std::memcpy(&value, &spread, sizeof spread);
        return true;
    }
    if (code == makeValueCode("STAN")) {
        // The joined text is a local, so a copy is handed out.
        const CString text = getFullNumber() + u" " + getName();
        return dzt::elements::mallocTextCopy(text, value);
    }
    if (code == makeValueCode("REGN")) {
        // The stored id is handed out only while an element with that id can be found. Otherwise
        // the answer is 0, though controlId keeps its value.
        value = controlId != 0 && getElementById(static_cast<DWORD>(controlId)) ? static_cast<DWORD>(controlId) : 0;
        return true;
    }
    if (code == makeValueCode("FETX")) {
        // The distributors get the same variable one after another, so each sees what the one
        // before left in it. Without a distributor the caller's value stays as it was, and the
        // answer is still true.
        for (int i = 0; i < getChildCount(); ++i) {
            if (CProElement* child = getChildAt(i); child && child->getType() == PT_FBHVERTEILER)
                child->getProperty(code, value);
        }
        return true;
    }
    return false;
}

bool CStrang::setProperty(DWORD code, DWORD_PTR value)
{
    if (code == makeValueCode("REGN")) {
        // The id is stored without a check; whether it names an element is decided when it is
        // read.
        controlId = static_cast<int>(value);
        return true;
    }
    return false;
}

void CStrang::afterLoad()
{
    // The distributor is added ahead of the base pass, so it is already a child when that pass
    // runs. Its id is registered only after the riser has accepted it, so a refused one is deleted
    // without having been registered here.
    if (!getChildOfType(PT_FBHVERTEILER)) {
        if (CProElement* distributor = createElementByType(PT_FBHVERTEILER)) {
            distributor->setNumberField(1);
            distributor->setName(translateTextW(u"Unbenannt"));
            if (addChild(distributor, kInsert, -1) == distributor)
                registerElementId(distributor);
            else
                delete distributor;
        }
    }
    CProElement::afterLoad();
}

// Inserts the child before the first sibling whose template compares greater, and renumbers the
// templated siblings from 1 in the same pass. With templates A and C present, adding B leaves A at
// 1, puts B at position 1 with number 2 and moves C to 3. Since only a greater template counts, a
// child with an equal one goes behind those already there. The child must not be null, which
// addChild checks.
CProElement* CStrang::addTemplatedChild(CProElement* child)
{
    CProElement* ownTemplate = getElementById(child->getTemplateId());
    // The siblings are collected first because inserting changes the child list. A child that is
    // already present is returned before any number has been touched.
    std::vector<CProElement*> siblings;
    for (int i = 0; i < getChildCount(); ++i) {
        CProElement* sibling = getChildAt(i);
        if (sibling == child)
            return child;
        if (sibling->getType() == PT_HOST_STRANGCHILD)
            siblings.push_back(sibling);
    }
    int number = 1;
    bool placed = false;
    int position = 0; // among the type-5002 children
    for (CProElement* sibling : siblings) {
        CProElement* siblingTemplate = getElementById(sibling->getTemplateId());
        if (siblingTemplate) {
            // A child without a template of its own is placed after all others.
            if (!placed && ownTemplate && siblingTemplate->compareTo(ownTemplate) > 0) {
                child->setNumberField(number++);
                CProElement::addChild(child, kInsert, position);
                placed = true;
            }
            sibling->setNumberField(number++);
        }
        // A sibling without a template counts for the position but not for the numbering, and it
        // keeps the number it has.
        ++position;
    }
    // Reached when no template was greater, when the child has no template, or when there are no
    // siblings; in the last case it gets number 1 at position 0.
    if (!placed) {
        child->setNumberField(number);
        CProElement::addChild(child, kInsert, static_cast<int>(siblings.size()));
    }
    child->setParentField(this);
    return child;
}

CProElement* CStrang::addChild(CProElement* child, int mode, int position)
{
    if (!child)
        return CProElement::addChild(child, mode, position);
    // These children are placed by their template, so the caller's mode and position have no
    // effect.
    if (child->getType() == PT_HOST_STRANGCHILD)
        return addTemplatedChild(child);
    // In a mode other than kInsert the riser takes a copy and leaves the given child alone. The
    // copy is an object of the class allowed here for a distributor, filled from the child's node,
    // so the caller gets back a different pointer than it passed in.
    if (mode != kInsert) {
        CRuntimeClass* runtimeClass = getAllowedChildClass(PT_STRANG, PT_FBHVERTEILER);
        CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
        auto* copy = dynamic_cast<CProElement*>(object);
        // The cast fails both for no object and for one that is not an element; deleting a null
        // pointer does nothing.
        if (!copy) {
            delete object;
            return nullptr;
        }
        copy->setProNode(child->getProNode(), false);
        // The number is set after the node has been read, so the copy does not keep one that came
        // with the node.
        copy->setNumberField(getFreeNumber(child->getType(), getNumber()));
        registerElementId(copy);
        copy->setParentField(this);
        copy->copyNaming();
        child = copy;
    }
    // The caller's position is not used on this path; the base is given -1.
    return CProElement::addChild(child, kInsert, -1);
}

// Checks a riser in levels and skips one that is not modified, answering true for it. The base
// version is called by its qualified name, because a virtual call would come back here through
// CStrang::checkElement and never end.
bool checkRiserElement(CProElement& riser, int level)
{
    if (!riser.isModified())
        return true;
    const bool answer = riser.CProElement::checkElement(level);
    // Level 0 sets the count to 0, so that a total stored by an earlier level 3 does not carry
    // over.
    if (level == 0)
        riser.setProblemCount(0);
    // Level 3 adds the children's counts to the riser's own: 1 of its own with children at 2 and 0
    // makes 3. The modified flag is cleared only at a total of 0, so a riser with problems is not
    // skipped by the next check.
    if (level == 3) {
        int problems = riser.getProblemCount();
        for (int i = 0; i < riser.getChildCount(); ++i)
            problems += riser.getChildAt(i)->getProblemCount();
        riser.setProblemCount(problems);
        riser.updateTreeIcon(problems != 0);
        if (problems == 0)
            riser.setModifiedFlag(false);
    }
    return answer;
}

bool CStrang::checkElement(int level)
{
    return checkRiserElement(*this, level);
}

void CStrang::getRiserLabelAttributes(dzt::elements::LabelAttributes& list)
{
    // The own temperatures, not the defaults: a riser that relies on them shows 0.
    CString value;
    value.Format(u"%d", getNumber());
    dzt::elements::addLabelAttribute(list, u"NR", value);
    dzt::elements::addLabelAttribute(list, u"NAME", CString(getName()));
    // With fixedLabelTemperatures set, the label shows 55 and 45 whatever temperatures the riser
    // has.
    value.Format(
        u"%d", fixedLabelTemperatures ? 55 : dzt::elements::truncatedToInt(static_cast<double>(flowTemperature)));
    dzt::elements::addLabelAttribute(list, u"VLT", value);
    value.Format(u"%d", fixedLabelTemperatures ? 45 : dzt::elements::truncatedToInt(returnTemperature));
    dzt::elements::addLabelAttribute(list, u"RLT", value);
}

void CStrang::insertRiserLabel(double x, double y, double z, bool ask)
{
    dzt::elements::LabelInsert request;
    request.blockName = dzt::elements::currentCadSettings().riserLabelBlock;
    request.activeDrawingOnly = true;
    const double placement[3] = { x, y, z };
    // An x of 0 means that no position was given, whatever y and z hold; the request then goes out
    // without a placement. The array is a local that outlives the call below, so a pointer to it
    // is enough.
    if (x != 0)
        request.placement = placement;
    request.ask = ask;
    dzt::elements::insertElementLabel(
        *this, request, [this](dzt::elements::LabelAttributes& list) { getRiserLabelAttributes(list); });
}

int CStrang::updateCadLabels()
{
    if (!dzt::elements::productHasCadLink())
        return 0;
    // The bracket stays in scope until the children are done, so their updates run inside it too.
    dzt::elements::LabelBracket bracket;
    if (!bracket.opened())
        return 0;
    dzt::elements::updateOwnLabel(
        *this, false, [this](dzt::elements::LabelAttributes& list) { getRiserLabelAttributes(list); });
    // Only distributors are asked to update labels, unlike syncCadObjects, which passes the call
    // to each child. What they return is not looked at.
    for (int i = 0; i < getChildCount(); ++i) {
        if (CProElement* child = getChildAt(i); child->getType() == PT_FBHVERTEILER)
            child->updateCadLabels();
    }
    return kCadResult;
}

int CStrang::syncCadObjects()
{
    dzt::elements::LabelBracket bracket;
    if (!bracket.opened())
        return 0;
    for (int i = 0; i < getChildCount(); ++i)
        getChildAt(i)->syncCadObjects();
    return kCadResult;
}
