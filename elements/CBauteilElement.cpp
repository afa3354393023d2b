#include "elements/CBauteilElement.h"

#include "base/host/OutputPane.h"
#include "base/host/ProjectModified.h"
#include "base/locale/Translate.h"
#include "base/text/RecordFields.h"
#include "elements/CBaustoffElement.h"
#include "model/element/CProElex.h"
#include "model/element/ElementNaming.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

using dzt::elements::GridLines;
using dzt::model::field;
using dzt::model::FieldKind;

IMPLEMENT_DYNCREATE(CBauteilElementB, CObject)

constinit const dzt::model::ElementField CBauteilElementB::kFields[] = {
    field<&CBauteilElementB::tempInside>(u"GD", 0, FieldKind::Double),
    field<&CBauteilElementB::tempOutside>(u"GD", 0, FieldKind::Double),
    field<&CBauteilElementB::rsi>(u"GD", 0, FieldKind::Double),
    field<&CBauteilElementB::rse>(u"GD", 0, FieldKind::Double),
    field<&CBauteilElementB::verticalField, &CBauteilElementB::setVerticalField>(u"GD", 0, FieldKind::Int),
    field<&CBauteilElementB::gdInt>(u"GD", 0, FieldKind::Int),
    field<&CBauteilElementB::gdValue1>(u"GD", 0, FieldKind::Double),
    field<&CBauteilElementB::gdValue2>(u"GD", 0, FieldKind::Double),
    field<&CBauteilElementB::useSecondLambda>(u"GD", 0, FieldKind::Int),
    field<&CBauteilElementB::predefinedU>(u"VorDef", 0, FieldKind::Double),
    field<&CBauteilElementB::predefinedValue2>(u"VorDef", 0, FieldKind::Double),
    field<&CBauteilElementB::predefinedField, &CBauteilElementB::setPredefinedField>(u"VorDef", 0, FieldKind::Int),
};
constinit const dzt::model::FieldTable CBauteilElementB::kFieldTable { CBauteilElementB::kFields };

namespace {

constexpr int kModule = CBauteilElement::kComponentModule;

int projectDecimals()
{
    return dzt::model::projektExists() ? getCurrentProjekt()->getPrecision() : 2;
}

// Sets the calculation flag for a scope when asked, and always clears it on leaving.
class SecondLambdaScope {
public:
    explicit SecondLambdaScope(bool on) { dzt::elements::setSecondLambdaActive(on); }
    ~SecondLambdaScope() { dzt::elements::setSecondLambdaActive(false); }
    SecondLambdaScope(const SecondLambdaScope&) = delete;
    SecondLambdaScope& operator=(const SecondLambdaScope&) = delete;
};

void addError(CProElement* element, const char* key)
{
    addOutputError(element, 0, kModule, translateText(key), 0, nullptr, 0, 0, 0);
}

// The (inner, outer) pair for the kind.
void surfacePair(
    const double* table, int kind, double fallbackInner, double fallbackOuter, double& inner, double& outer)
{
    if (!table) {
        inner = fallbackInner;
        outer = fallbackOuter;
        return;
    }
    const int at = kind == 1 ? 0 : kind == 0 ? 2 : 4;
    inner = table[at];
    outer = table[at + 1];
}

} // namespace

// --- the abstract base ---

CBauteilElement::CBauteilElement(enProType type)
    : CProElement(type)
{
    m_flags |= 0x1 | kSortedChildren | kRenumberOnPaste;
    m_number = 0;
}

CBauteilElement::~CBauteilElement() = default;

bool CBauteilElement::canBeChildOf(CProElement* parent)
{
    return parent && parent->getType() == PT_BAUTEILGRUPPE;
}

bool CBauteilElement::canMoveTo(CProElement* target)
{
    return target && target->getType() == PT_BAUTEILGRUPPE && target != getParent();
}

bool CBauteilElement::getHomogenizedLayers(std::vector<schicht>& layers)
{
    layers.clear();
    return false;
}

bool CBauteilElement::getStoredValues(std::vector<double>&)
{
    return false;
}

void CBauteilElement::setStoredValues(const std::vector<double>&) { }

bool CBauteilElement::printListRow(dzt::IPrintDataTree*)
{
    return false;
}

bool CBauteilElement::fillPrintVariables(dzt::IPrintDataTree*, bool)
{
    return false;
}

CProElement* CBauteilElement::findByCode(LPCTSTR text)
{
    // Codes are typed by hand: leading blanks do not count.
    while (text && *text && *text <= u' ')
        ++text;
    if (!text || !std::isalpha(static_cast<unsigned char>(text[0] < 128 ? text[0] : 0)))
        return nullptr;
    auto& naming = dzt::model::ElementNaming::instance();
    if (CProElement* exact = naming.findDisplayName(CString(text)))
        return exact;
    std::u16string prefix;
    const char16_t* p = text;
    while (*p && *p < 128 && std::isalpha(static_cast<unsigned char>(*p)))
        prefix += static_cast<char16_t>(std::toupper(static_cast<unsigned char>(*p++)));
    long long number = 0;
    bool digits = false;
    while (*p >= u'0' && *p <= u'9' && number < 100000000) {
        number = number * 10 + (*p++ - u'0');
        digits = true;
    }
    if (!digits)
        return nullptr;
    char code[32];
    std::snprintf(code, sizeof code, "%s%02lld", dzt::toUtf8(prefix).c_str(), number);
    return naming.findDisplayName(CString(dzt::fromUtf8(code)));
}

CProElement* CBauteilElement::findByName(LPCTSTR pattern, LPCTSTR text)
{
    if (!text)
        return nullptr;
    const CString wanted(text);
    CProElement* found = nullptr;
    dzt::model::ElementNaming::instance().forEachDisplayName([&](const CString&, CProElement* element) {
        if (found || !element)
            return;
        const bool named = element->getNumberText() == wanted || element->getOwnName() == wanted;
        const bool patterned = !pattern || !*pattern || element->getNamePattern() == CString(pattern);
        if (named && patterned)
            found = element;
    });
    return found;
}

void CBauteilElement::renumber(CProElement* element, int number)
{
    if (!element)
        return;
    element->unregisterDisplayName();
    element->setNumber(number);
    element->registerDisplayName();
}

// --- the base with a layer tree ---

CBauteilElementForSchichtView::CBauteilElementForSchichtView(enProType type)
    : CBauteilElement(type)
{
}

CBauteilElementForSchichtView::~CBauteilElementForSchichtView() = default;

CBauteilSchicht* CBauteilElementForSchichtView::getLayerAt(int index, int variantA, int variantB, bool fromTail)
{
    if (!rootLayer || index < 0)
        return nullptr;
    int counter = -1;
    return rootLayer->getLayerAt(index, counter, variantA, variantB, fromTail);
}

int CBauteilElementForSchichtView::getLayerIndex(
    const CBauteilSchicht* layer, int variantA, int variantB, bool fromTail) const
{
    if (!rootLayer)
        return -1;
    int counter = -1;
    const int found = rootLayer->getLayerIndex(layer, counter, variantA, variantB, fromTail);
    return found >= 0 ? found : counter - 1;
}

// --- the layered component ---

CBauteilElementB::CBauteilElementB()
    : CBauteilElementForSchichtView(PT_BAUTEIL)
{
    if (isSnipMode()) {
        rsi = 0.115;
        rse = 0.043;
    }
    m_namePattern = u"B$NR2";
}

CBauteilElementB::~CBauteilElementB() = default;

CBauteilSchicht& CBauteilElementB::ensureRootLayer()
{
    if (!rootLayer)
        rootLayer = std::make_unique<CBauteilSchicht>();
    return *rootLayer;
}

bool CBauteilElementB::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading)
{
    if (name && (dzt::model::tagEqualsNoCase(name, u"GD") || dzt::model::tagEqualsNoCase(name, u"VorDef")))
        return dzt::model::readFieldAttribute(fieldTable(), *this, name, value);
    return CProElement::setProNodeAttribut(name, value, loading);
}

bool CBauteilElementB::setProNode(CProNodeBase* node, bool loading)
{
    if (!node)
        return true;
    for (CProNodeBase* child = node->getFirstChild(); child;) {
        CProNodeBase* next = child->getNextSibling();
        if (dzt::model::tagEqualsNoCase(child->getName().c_str(), u"bsch")) {
            node->removeChild(child, true);
            ensureRootLayer().setProNode(child, loading);
        }
        child = next;
    }
    const bool result = CProElement::setProNode(node, loading);
    if (m_namePattern.Find(u'$') < 0)
        m_namePattern = u"B$NR2";
    return result;
}

CProNodeBase* CBauteilElementB::getProNode()
{
    CProNodeBase* node = CProElement::getProNode();
    if (node && rootLayer)
        node->addChild(rootLayer->getProNode());
    return node;
}

bool CBauteilElementB::mergeProNode(CProNodeBase* node, DWORD argument)
{
    if (!node)
        return true;
    for (CProNodeBase* child = node->getFirstChild(); child;) {
        CProNodeBase* next = child->getNextSibling();
        if (dzt::model::tagEqualsNoCase(child->getName().c_str(), u"bsch")) {
            node->removeChild(child, true);
            ensureRootLayer().mergeProNode(child, argument != 0);
        }
        child = next;
    }
    if (CProAttBase* proEl = node->findAttribute(u"ProEl"))
        node->removeAttribute(proEl);
    return CProElement::mergeProNode(node, argument);
}

void CBauteilElementB::afterLoad()
{
    if (rootLayer) {
        for (const auto& layer : rootLayer->bsch) {
            layer->resolveMaterial();
            layer->variantA = 0;
        }
    }
    registerMaterialUsers();
    registerDisplayName();
}

void CBauteilElementB::registerMaterialUsers()
{
    if (!rootLayer)
        return;
    for (const auto& layer : rootLayer->bsch)
        layer->registerMaterialUser(this);
}

int CBauteilElementB::getIconIndex()
{
    return dzt::model::baseTreeImages().variables + (isPredefined ? 4 : 2);
}

CString CBauteilElementB::getKindText()
{
    return CString(translateText("Schichtbauteil"));
}

bool CBauteilElementB::getStoredValues(std::vector<double>& values)
{
    values = storedValues;
    return !values.empty();
}

void CBauteilElementB::setStoredValues(const std::vector<double>& values)
{
    if (values.size() == 7)
        storedValues = values;
}

bool CBauteilElementB::checkEnabled()
{
    CProElex* record = getElexById(kModule);
    return record && record->getBit(kModule) == 1;
}

void CBauteilElementB::checkConductivities(const CBauteilSchicht& layer)
{
    if (CBaustoffElement* m = layer.material()) {
        const double lambda = m->getLambda();
        if (std::isfinite(lambda) && std::fabs(lambda) < 1e-10) {
            addError(m, "Lambda ist nicht angegeben");
            setProblemCount(getProblemCount() + 1);
        }
    } else if (layer.bsch.empty() && !(layer.lambda > 0) && !layer.isAirLayer()) {
        addError(this, "Lambda ist nicht angegeben");
        setProblemCount(getProblemCount() + 1);
    }
    for (const auto& sub : layer.bsch)
        checkConductivities(*sub);
}

bool CBauteilElementB::checkElement(int level)
{
    if (level == 3) {
        if (isPredefined && uValue == 0) {
            addError(this, "U-Wert ist nicht angegeben");
            setProblemCount(getProblemCount() + 1);
        }
        return CProElement::checkElement(level);
    }
    if (level != 0)
        return true;
    setProblemCount(0);
    if (!checkEnabled())
        return true;
    if (isPredefined) {
        uValue = predefinedU;
        return true;
    }
    rLower = rUpper = massPerArea = totalThickness = uValue = 0;
    clearStoredValues();
    if (!rootLayer) {
        addError(this, "Kein Schichtaufbau vorhanden.");
        setProblemCount(getProblemCount() + 1);
        return true;
    }
    checkConductivities(*rootLayer);
    if (!rootLayer->checkStrongVentPlacement(this, true))
        return true;
    rootLayer->calcDensity();
    totalThickness = rootLayer->getThickness();
    massPerArea = totalThickness * rootLayer->density;
    const double table[6] = { rsi, rse, rsi, rse, rsi, rse };
    calcUWert(0, 0, layersVertical ? 0 : 1, table, 0);
    return true;
}

double CBauteilElementB::updateUWert(bool firstLambda, const double* surfaceTable, int singleLayer)
{
    if (firstLambda)
        return calcUWert(1.0, 1.0, 0, surfaceTable, singleLayer);
    dzt::elements::setSecondLambdaActive(true);
    const double u = calcUWert(1.0, 1.0, 0, surfaceTable, singleLayer);
    dzt::elements::setSecondLambdaActive(false);
    return u;
}

double CBauteilElementB::calcUWert(double, double, int kind, const double* surfaceTable, int singleLayer)
{
    const bool norm = isSnipMode() != 0;
    SecondLambdaScope scope(dzt::elements::secondLambdaActive() || (useSecondLambda != 0 && norm));
    if (isPredefined)
        return predefinedU;
    if (singleLayer != 0)
        return calcUWertSingleLayer(kind, surfaceTable);
    if (rootLayer) {
        CBauteilSchicht& root = *rootLayer;
        totalThickness = root.getThickness();
        GridLines xs;
        GridLines ys;
        dzt::elements::collectLayerGrid(root, xs, ys, 0, 0, false);
        if (xs.empty())
            xs.insert(dzt::elements::defaultGridWidth(root));
        if (ys.empty())
            ys.insert(0);
        if (xs.overflowed() || ys.overflowed()) {
            addError(this, "Zu viele Schichtgrenzen für die U-Wert Berechnung.");
            rLower = rUpper = uValue = 0;
            return 0;
        }
        const double w = static_cast<double>(xs.back());
        double inner = 0;
        double outer = 0;
        surfacePair(surfaceTable, kind, rsi, rse, inner, outer);
        const double rs = root.hasStrongVent ? 2 * inner : inner + outer;

        rLower = rs;
        std::uint64_t yPrev = 0;
        for (std::size_t j = 0; j < ys.size(); ++j) {
            const double d = static_cast<double>(ys[j] - yPrev) / 1000;
            double l = 0;
            std::uint64_t xPrev = 0;
            for (std::size_t i = 0; i < xs.size(); ++i) {
                double lambda = 0;
                if (w > 0 && root.findCellLambda(lambda, xs[i], ys[j], kind))
                    l += lambda * static_cast<double>(xs[i] - xPrev) / w;
                xPrev = xs[i];
            }
            if (l > 0)
                rLower += d / l;
            yPrev = ys[j];
        }

        double s = 0;
        std::uint64_t xPrev = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double f = w > 0 ? static_cast<double>(xs[i] - xPrev) / w : 0;
            double rsec = rs;
            const std::uint64_t x = xs[i] > 3 ? xs[i] - 3 : xs[i];
            std::uint64_t yPrevU = 0;
            for (std::size_t j = 0; j < ys.size(); ++j) {
                const double d = static_cast<double>(ys[j] - yPrevU) / 1000;
                const std::uint64_t y = ys[j] > 3 ? ys[j] - 3 : ys[j];
                double lambda = 0;
                if (root.findCellLambda(lambda, x, y, kind) && lambda > 0)
                    rsec += d / lambda;
                yPrevU = ys[j];
            }
            if (rsec != 0)
                s += f / rsec;
            xPrev = xs[i];
        }
        rUpper = s != 0 ? 1 / s : 0;
    }
    uValue = 0;
    if (rLower + rUpper != 0) {
        if (norm)
            rLower = rUpper;
        uValue = roundToDecimals(2 / (rLower + rUpper), projectDecimals());
    }
    return uValue;
}

double CBauteilElementB::calcUWertSingleLayer(int kind, const double* surfaceTable)
{
    if (!surfaceTable || !rootLayer || rootLayer->bsch.size() < 2)
        return 0;
    const CBauteilSchicht& last = *rootLayer->bsch.back();
    if (!last.bsch.empty() || last.type != CBauteilSchicht::kMaterial)
        return 0;
    const CBaustoffElement* m = last.material();
    const double lambda = m ? m->getLambda() : last.lambda;
    if (lambda == 0)
        return 0;
    const double d = last.getThickness();
    if (d == 0)
        return 0;
    const double outer = kind == 0 ? surfaceTable[3] : kind == -1 ? surfaceTable[5] : surfaceTable[1];
    const double r = d / lambda + outer;
    return r != 0 ? roundToDecimals(1 / r, projectDecimals()) : 0;
}

bool CBauteilElementB::getHomogenizedLayers(std::vector<schicht>& layers)
{
    layers.clear();
    if (isPredefined || !rootLayer)
        return false;
    CBauteilSchicht& root = *rootLayer;
    GridLines xs;
    GridLines ys;
    dzt::elements::collectLayerGrid(root, xs, ys, 0, 0, false);
    if (xs.empty() && ys.empty())
        return false;
    if (xs.overflowed() || ys.overflowed())
        return false;
    if (xs.empty())
        xs.insert(dzt::elements::defaultGridWidth(root));
    if (ys.empty())
        ys.insert(0);
    const double w = static_cast<double>(xs.back());
    if (!(w > 0))
        return false;
    std::uint64_t yPrev = 0;
    for (std::size_t j = 0; j < ys.size(); ++j) {
        if (ys[j] == 0)
            return false;
        schicht record;
        record.thickness = static_cast<float>(static_cast<double>(ys[j] - yPrev) * 0.001);
        double conductivity = 0;
        double density = 0;
        double heat = 0;
        std::uint64_t xPrev = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            schicht cell;
            if (xs[i] == 0 || !dzt::elements::findCellMaterialData(root, xs[i], ys[j], cell))
                return false;
            const double f = static_cast<double>(xs[i] - xPrev) / w;
            conductivity += cell.conductivity * f;
            density += cell.density * f;
            heat += cell.heatCapacity * f;
            xPrev = xs[i];
        }
        record.conductivity = static_cast<float>(conductivity);
        record.density = static_cast<float>(density);
        record.heatCapacity = static_cast<float>(heat);
        layers.push_back(record);
        yPrev = ys[j];
    }
    std::reverse(layers.begin(), layers.end());
    return !layers.empty();
}
