/*
 * Works out a window's U-value as the area-weighted mean of glazing and frame plus the loss along
 * the glazing edge, or takes a given value instead. Glazing and frame are texts resolved by
 * calcUwertByCode(), which can lead back into calcUWert() of another window, so a shared depth
 * counter bounds such chains. Saved data arrives through setProNodeAttribut(), as "GD2" by way of
 * the field table or as the older "GD". The predefined component builds on the layered one and
 * mainly changes how it is read and written.
 */
#include "elements/CBauteilElementFV.h"

#include "base/host/OutputPane.h"
#include "base/locale/Translate.h"
#include "base/services/PrintServices.h"
#include "elements/ComponentCodes.h"
#include "model/element/ElementIdRegistry.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"

#include <cmath>

using dzt::model::field;
using dzt::model::FieldKind;

IMPLEMENT_DYNCREATE(CBauteilElementFV, CObject)
IMPLEMENT_DYNCREATE(CBauteilElementBV, CObject)

constinit const dzt::model::ElementField CBauteilElementFV::kFields[] = {
    field<&CBauteilElementFV::frameLayout>(u"GD2", 0, FieldKind::Int),
    field<&CBauteilElementFV::glazingUText>(u"GD2", 0, FieldKind::Text),
    field<&CBauteilElementFV::frameUText>(u"GD2", 0, FieldKind::Text),
    field<&CBauteilElementFV::glazingFraction>(u"GD2", 0, FieldKind::Double),
    field<&CBauteilElementFV::psiText>(u"GD2", 0, FieldKind::Text),
    field<&CBauteilElementFV::edgeLengthManual>(u"GD2", 0, FieldKind::Double),
    field<&CBauteilElementFV::windowWidth>(u"GD2", 0, FieldKind::Double),
    field<&CBauteilElementFV::windowHeight>(u"GD2", 0, FieldKind::Double),
    field<&CBauteilElementFV::predefinedField, &CBauteilElementFV::setPredefinedField>(u"GD2", 0, FieldKind::Int),
    field<&CBauteilElementFV::predefinedU>(u"GD2", 0, FieldKind::Double),
};
constinit const dzt::model::FieldTable CBauteilElementFV::kFieldTable { CBauteilElementFV::kFields };

namespace {

constexpr DWORD kNoPlaceholderRow = 0x1;

// How deep window codes are being followed now, and whether that went too deep.
struct CodeDepth {
    int depth = 0;
    bool tooDeep = false;
};

// One state for all windows, so that a chain running through several of them is counted in a
// single depth.
CodeDepth& codeDepth()
{
    static CodeDepth state;
    return state;
}

double roundTwo(double value)
{
    return std::round(value * 100.0) / 100.0;
}

} // namespace

// --- the window ---

CBauteilElementFV::CBauteilElementFV()
    : CBauteilElement(PT_BAUTEILFV)
{
    m_flags |= kNoPlaceholderRow | kSortedChildren | 0x8;
    m_number = 0;
    m_namePattern = u"F$NR2";
    isPredefined = false;
    uValue = 0;
    predefinedU = 0;
}

CBauteilElementFV::~CBauteilElementFV() = default;

void CBauteilElementFV::afterLoad()
{
    registerDisplayName();
}

bool CBauteilElementFV::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && dzt::model::tagEqualsNoCase(name, u"GD2"))
        return dzt::model::readFieldAttribute(fieldTable(), *this, name, value);
    if (name && dzt::model::tagEqualsNoCase(name, u"GD")) {
        readOldAttribute(value, loading);
        return true;
    }
    return CProElement::setProNodeAttribut(name, value, loading);
}

// Takes the older layout apart: id, number and name, then the window fields. While loading, the id
// in the data replaces the present one; otherwise the element keeps its own id and the one in the
// data is dropped.
void CBauteilElementFV::readOldAttribute(LPCTSTR value, bool loading)
{
    dzt::AttValueReader reader(value ? value : u"");
    int id = 0;
    reader.getInt(id, true);
    if (loading) {
        // The present id is given up before m_id is overwritten, since the call gets nothing but
        // the element.
        if (m_id != kNoId && m_id != kUnregisteredId)
            unregisterElementId(this);
        m_id = static_cast<DWORD>(id);
    } else {
        makeDisplayNameUnique();
    }
    registerElementId(this);
    int number = m_number;
    reader.getInt(number, true);
    CString name;
    reader.getText(name, true);
    // Outside loading, a number the element already has wins over the one in the data.
    if (loading || m_number == 0)
        m_number = number;
    m_name = name;
    // The ten window fields follow in the order of "GD2".
    CString rest;
    // The remaining fields are joined again, each closed by a colon, so that the "GD2" field table
    // can read them.
    for (CString field; !reader.atEnd();) {
        reader.readField(field);
        rest += field;
        rest += u':';
    }
    dzt::model::readFieldAttribute(fieldTable(), *this, u"GD2", rest);
}

bool CBauteilElementFV::setProNode(CProNodeBase* node, bool loading)
{
    const bool result = CProElement::setProNode(node, loading);
    // A pattern without a "$" has no place for the number, so the default pattern takes over.
    if (m_namePattern.Find(u'$') < 0)
        m_namePattern = u"F$NR2";
    return result;
}

CProNodeBase* CBauteilElementFV::getProNode()
{
    return CProElement::getProNode();
}

int CBauteilElementFV::getIconIndex()
{
    return dzt::model::baseTreeImages().variables + 6 + (getProblemCount() != 0 ? 1 : 0);
}

bool CBauteilElementFV::checkElement(int)
{
    m_modified = false;
    // Calculated for the window's own size; calls for other sizes also leave their result in
    // uValue.
    uValue = isPredefined ? predefinedU : calcUWert(windowWidth, windowHeight, 0, nullptr, 0);
    return true;
}

double CBauteilElementFV::calcFrameDimension(double width, double height) const
{
    // A given edge length applies to whatever size is asked for and is not rounded.
    if (edgeLengthManual > 0)
        return edgeLengthManual;
    const double w = width;
    const double h = height;
    const double f = glazingFraction;
    double l = 0;
    switch (frameLayout) {
    case 0:
        // One pane with frame width b on all sides: (w - 2b)(h - 2b) = f * w * h, solved for b and
        // put into the perimeter 2(w + h - 4b). For w = 1, h = 2, f = 0.9 this is 2 * sqrt(9 -
        // 0.8), rounded to 5.73.
        l = 2.0 * std::sqrt((w + h) * (w + h) - 4.0 * w * h * (1.0 - f));
        break;
    case 1:
        l = 2.3333333333333335 * std::sqrt((1.5 * w + h) * (1.5 * w + h) - 6.0 * w * h * (1.0 - f)) + 0.5 * w
            - h * 0.3333333333333333;
        break;
    default:
        // Two equal panes one above the other, w by h / 2, each with its own surrounding frame.
        // The same 1 by 2 window gives 2 * sqrt(16 - 1.6), rounded to 7.59.
        l = 2.0 * std::sqrt((2.0 * w + h) * (2.0 * w + h) - 8.0 * w * h * (1.0 - f));
        break;
    }
    // A root of a negative number (a fraction outside 0..1) gives no edge.
    if (!std::isfinite(l) || l == 0)
        return 0;
    return roundTwo(l);
}

double CBauteilElementFV::calcUWert(double width, double height, int, const double* surfaceTable, int)
{
    // Returning before the depth is touched means that a predefined window ends a chain of
    // references.
    if (isPredefined)
        return predefinedU;
    CodeDepth& state = codeDepth();
    if (state.depth >= kMaxCodeDepth) {
        // The glazing or frame names this window again, directly or through others.
        if (!state.tooDeep)
            addOutputError(this, 0, kComponentModule,
                translateText("Der U-Wert des Fensters verweist auf sich selbst."), 0, nullptr, 0, 0, 0);
        // The mark makes the enclosing windows of the chain give 0 too, instead of a value built
        // on this 0, and keeps the error to one message per outermost call.
        state.tooDeep = true;
        return 0;
    }
    // A size of 0 stands for the window's own width or height.
    const double w = width == 0 ? windowWidth : width;
    const double h = height == 0 ? windowHeight : height;
    const double a = w * h;
    const double ag = a * glazingFraction;
    ++state.depth;
    double ug = 0;
    double uf = 0;
    dzt::elements::calcUwertByCode(ug, glazingUText, w, h, 0, surfaceTable);
    dzt::elements::calcUwertByCode(uf, frameUText, w, h, 0, surfaceTable);
    --state.depth;
    double u = 0;
    if (a > 0 && !state.tooDeep) {
        const double psi = formulaToDouble(psiText);
        const double l = calcFrameDimension(w, h);
        // With w = 1, h = 2, f = 0.9, layout 0, psi 0.02 and both U-values 1: (5.73 * 0.02 + 1.8 *
        // 1 + 0.2 * 1) / 2 = 1.0573.
        u = (l * psi + ag * ug + (a - ag) * uf) / a;
        if (!std::isfinite(u))
            u = 0;
    }
    // Cleared by the outermost call alone; an inner one would hide the mark from the windows still
    // waiting for their result.
    if (state.depth == 0)
        state.tooDeep = false;
    uValue = u;
    return u;
}

double CBauteilElementFV::updateUWert(bool, const double* surfaceTable, int singleLayer)
{
    if (isPredefined)
        return predefinedU;
    uValue = calcUWert(windowWidth, windowHeight, 0, surfaceTable, singleLayer);
    return uValue;
}

// A window has no layers to offer. The false also keeps it out of the component print when that is
// limited to components in use.
bool CBauteilElementFV::getHomogenizedLayers(std::vector<schicht>& layers)
{
    layers.clear();
    return false;
}

bool CBauteilElementFV::printListRow(dzt::IPrintDataTree* tree)
{
    if (!tree)
        return true;
    CString text;
    text.Format(u"F%02d", m_number);
    tree->setValue(u"BAUTEILNR", text);
    tree->setValue(u"TYP", u"F");
    tree->setValue(u"BEZEICHNUNG", m_name);
    // Calculated afresh rather than taken from uValue, which may hold the result for another size.
    const double u = isPredefined ? predefinedU : calcUWert(windowWidth, windowHeight, 0, nullptr, 0);
    text.Format(u"%.02f", u);
    tree->setValue(u"UWERT", text);
    tree->setValue(u"DICKE", u"-");
    return true;
}

CString CBauteilElementFV::getKindText()
{
    return CString(translateText("Fenster"));
}

// --- the predefined component ---

CBauteilElementBV::CBauteilElementBV()
{
    m_flags |= kNoPlaceholderRow | kSortedChildren;
    m_type = PT_BAUTEILBV;
    m_namePattern = u"B$NR2";
    m_number = 0;
    isPredefined = true;
    predefinedU = 0;
    predefinedValue2 = 0;
}

CBauteilElementBV::~CBauteilElementBV() = default;

void CBauteilElementBV::afterLoad()
{
    registerDisplayName();
}

bool CBauteilElementBV::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && dzt::model::tagEqualsNoCase(name, u"GD")) {
        dzt::AttValueReader reader(value ? value : u"");
        reader.getDouble(predefinedU, true);
        reader.getDouble(predefinedValue2, true);
        return true;
    }
    return CProElement::setProNodeAttribut(name, value, loading);
}

bool CBauteilElementBV::setProNode(CProNodeBase* node, bool loading)
{
    const bool result = CProElement::setProNode(node, loading);
    if (m_namePattern.Find(u'$') < 0)
        m_namePattern = u"B$NR2";
    return result;
}

CProNodeBase* CBauteilElementBV::getProNode()
{
    // The content is what the layered component writes; just the tag is set here, so the data is
    // read back as a layered component.
    CProNodeBase* node = CBauteilElementB::getProNode();
    if (node)
        node->setName(u"BauteilB");
    return node;
}

CString CBauteilElementBV::getKindText()
{
    return CString(translateText("Vordefiniert"));
}
