/*
 * Builds, stores and measures a tree of layers. Nodes come in through setProNode or mergeProNode,
 * which use them up, and go out as new nodes from getProNode. The add methods link each layer to
 * its parent and set its orientation before anything is read into it, because depth is found by
 * climbing the parent chain. Whether a depth is even or odd decides what size means: below a
 * parent of even depth it is a thickness, below one of odd depth a width. Material values are
 * looked up through materialId at each query, so resolveMaterial has to turn older numbers into
 * ids first.
 */
#include "elements/CBauteilSchicht.h"

#include "base/host/OutputPane.h"
#include "base/locale/Translate.h"
#include "base/locale/Wordbook.h"
#include "base/services/CadServices.h"
#include "base/services/ServiceRecord.h"
#include "elements/CBaustoffElement.h"
#include "elements/MaterialLibrary.h"
#include "model/convert/OldMaterialNumbers.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"

#include <cmath>
#include <string>

using dzt::model::field;
using dzt::model::FieldKind;
using dzt::model::kFieldKeepWhenEmpty;

IMPLEMENT_DYNCREATE(CBauteilSchicht, CObject)

// "GD": the 27 fields in file order; a field that is empty or "?" keeps the value.
constinit const dzt::model::ElementField CBauteilSchicht::kFields[] = {
    field<&CBauteilSchicht::materialId>(u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::materialNumber>(u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::name>(u"GD", 0, FieldKind::Text, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::size>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::lambda>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::density>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::heatCapacity>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::type>(u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::hatchPattern>(u"GD", 0, FieldKind::Text, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::repeatOffset>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::positionOffset>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::positionRef>(u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::requestedSize>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::extraValue3>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::extraValue4>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::ownWidth>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::partKind>(u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::noArticleName, &CBauteilSchicht::setNoArticleName>(
        u"GD", 0, FieldKind::Text, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::extraValue1>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::variantA>(u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::variantB>(u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::extraInt>(u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::extraFlagField, &CBauteilSchicht::setExtraFlagField>(
        u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::extraValue5>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::extraValue6>(u"GD", 0, FieldKind::Double, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::stretchAlongField, &CBauteilSchicht::setStretchAlongField>(
        u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
    field<&CBauteilSchicht::stretchAcrossField, &CBauteilSchicht::setStretchAcrossField>(
        u"GD", 0, FieldKind::Int, kFieldKeepWhenEmpty),
};
constinit const dzt::model::FieldTable CBauteilSchicht::kFieldTable { CBauteilSchicht::kFields };

namespace dzt::elements {

std::uint64_t toMillimetres(double size)
{
    constexpr double kMaxMillimetres = 1e9;
    // The negated comparison also catches NaN, for which every comparison is false.
    if (!(size > 0))
        return 0;
    const double mm = std::floor(size * 1000 + 1e-6);
    // The limit is applied before the cast, because converting a double beyond the range of the
    // integer type is undefined.
    return mm >= kMaxMillimetres ? static_cast<std::uint64_t>(kMaxMillimetres) : static_cast<std::uint64_t>(mm);
}

DWORD oldMaterialId(int number)
{
    return dzt::model::convert::oldMaterialNumberMap().lookup(number);
}

} // namespace dzt::elements

namespace {

bool nameIs(LPCTSTR name, const char16_t* expected)
{
    return name && dzt::model::tagEqualsNoCase(name, expected);
}

// The element recorded for the handle text in the active 2D drawing, entity before label.
CProElement* elementOfHandle(const CString& text)
{
    // An empty text names no element, so the drawing is not searched for it.
    if (text.IsEmpty())
        return nullptr;
    auto& cad = dzt::cadServices();
    CProElement* found = cad.findElementByHandle(dzt::CadView::TwoD, nullptr, text, dzt::CadHandleKind::Entity);
    if (!found)
        found = cad.findElementByHandle(dzt::CadView::TwoD, nullptr, text, dzt::CadHandleKind::Label);
    return found;
}

} // namespace

CBauteilSchicht::CBauteilSchicht() = default;

CBauteilSchicht::~CBauteilSchicht() = default;

CString CBauteilSchicht::noArticleName() const
{
    // What the codec writes for the name of no article.
    dzt::AttValueWriter writer(u'\x1');
    writer.addMaterialName(dzt::CMaterialRef());
    // The last composed character is cut off, so the writer must have produced at least one. The
    // result is copied into a CString while the local writer still exists.
    std::u16string_view composed = writer.composed();
    composed.remove_suffix(1);
    return CString(composed);
}

// --- reading and writing ---

bool CBauteilSchicht::setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool)
{
    if (nameIs(name, u"GD"))
        dzt::model::readFieldAttribute(&kFieldTable, *this, u"GD", value);
    else if (nameIs(name, u"mmdAdr"))
        attValueGetMaterialRef(materialRef, value ? value : u"");
    return true;
}

// Takes ownership of the node and deletes it at the end, so a caller must not use it afterwards.
// The attributes are read first, then each child is detached and either turned into a layer, kept
// as a node or deleted. Without a node nothing changes.
bool CBauteilSchicht::setProNode(CProNodeBase* node, bool flag)
{
    if (!node)
        return true;
    for (CProAttBase* a = node->getFirstAttribute(); a; a = a->getNext())
        setProNodeAttribut(a->getName().c_str(), a->getValue().c_str(), flag);
    // Counted once through the parent chain, so this layer must already be attached. A layer at
    // depth 31 still turns its children into layers; one at depth 32 keeps them as nodes.
    const bool tooDeep = getDepth() >= kMaxReadDepth;
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        const LPCTSTR tag = child->getName().c_str();
        // A damaged file nested deeper than any component stays as it stands and is written back.
        if (tooDeep && (nameIs(tag, u"bsch") || nameIs(tag, u"bschTrans") || nameIs(tag, u"bschAlt"))) {
            m_keptNodes.emplace_back(child);
            continue;
        }
        auto layer = std::make_unique<CBauteilSchicht>();
        // The plain pointer is taken first, because the unique_ptr is empty once one of the lists
        // owns the layer.
        CBauteilSchicht* made = layer.get();
        if (nameIs(tag, u"bsch")) {
            addSubLayer(std::move(layer));
        } else if (nameIs(tag, u"bschTrans")) {
            addTransverseLayer(std::move(layer));
        } else if (nameIs(tag, u"bschAlt")) {
            addAlternative(std::move(layer));
        } else {
            // A child with another tag is dropped together with the unused new layer, and is not
            // written back.
            delete child;
            continue;
        }
        // Reading comes after attaching: the nested call measures its depth through parent, and
        // its own children take their orientation from this layer. The call also deletes the child
        // node.
        made->setProNode(child, flag);
    }
    delete node;
    return true;
}

// Takes ownership of the node. Each child goes to the first direct sub-layer with the same name,
// by recursion, or else its attributes are written over this layer's. No new layer is made for a
// child without a match.
bool CBauteilSchicht::mergeProNode(CProNodeBase* node, bool flag)
{
    if (!node)
        return true;
    while (CProNodeBase* child = node->getFirstChild()) {
        node->removeChild(child, true);
        CString id;
        CString number;
        CString layerName;
        // Only the first three fields are needed to find the target. Without "GD" all three texts
        // stay empty: no handle is looked up, and the name matches the first sub-layer that has no
        // name.
        if (const CProAttBase* gd = child->findAttribute(u"GD")) {
            dzt::AttValueReader reader(gd->getValue().c_str());
            reader.readField(id);
            reader.readField(number);
            reader.getText(layerName);
        }
        // The second field is tried as a drawing handle. If it names an element, that element's id
        // becomes this layer's materialId.
        if (CProElement* found = elementOfHandle(number))
            materialId = static_cast<int>(found->getId());
        CBauteilSchicht* target = nullptr;
        for (const auto& sub : bsch) {
            if (sub->name == layerName) {
                target = sub.get();
                break;
            }
        }
        if (target) {
            target->mergeProNode(child, flag);
            continue;
        }
        // Only the attributes of an unmatched child are used; nodes below it are deleted with it.
        // A filled first "GD" field replaces the materialId set from the handle above.
        for (CProAttBase* a = child->getFirstAttribute(); a; a = a->getNext())
            setProNodeAttribut(a->getName().c_str(), a->getValue().c_str(), flag);
        delete child;
    }
    // The node has no children left here, so this only applies its own attributes and deletes it.
    // They come last and therefore win over values taken from unmatched children.
    return setProNode(node, flag);
}

CProNodeBase* CBauteilSchicht::getProNode()
{
    auto* node = new CProNodeBase(u"bsch");
    dzt::model::writeFieldAttributes(&kFieldTable, *this, *node);
    node->addAttribute(new CProAttBase(u"mmdAdr", materialRef));
    writeListInto(*node);
    return node;
}

// Each layer's getProNode names its node "bsch", so transverse layers and alternatives are renamed
// here. setProNode sorts the children into their lists by these tags.
void CBauteilSchicht::writeListInto(CProNodeBase& node) const
{
    for (const auto& sub : bsch)
        node.addChild(sub->getProNode());
    for (const auto& trans : bschTrans) {
        CProNodeBase* child = trans->getProNode();
        child->setName(u"bschTrans");
        node.addChild(child);
    }
    for (const auto& alt : bschAlt) {
        CProNodeBase* child = alt->getProNode();
        child->setName(u"bschAlt");
        node.addChild(child);
    }
    // Kept nodes are copied, not handed over, so that the layer still has them when it is written
    // again.
    for (const auto& kept : m_keptNodes) {
        auto* copy = new CProNodeBase();
        copy->copyFrom(*kept);
        node.addChild(copy);
    }
}

// Acts only while there is no id and the number is not negative; the default of -1 means no
// number. The number is tried as a handle in the drawing first, then in the map of old numbers,
// where a result of 0 leaves the layer unresolved. Sub-layers are not visited and need their own
// call.
void CBauteilSchicht::resolveMaterial()
{
    if (materialId != 0 || materialNumber < 0)
        return;
    if (CProElement* found = elementOfHandle(CString(dzt::fromUtf8(std::to_string(materialNumber))))) {
        materialId = static_cast<int>(found->getId());
        // The handle is used up. Zero rather than -1 keeps the number test in hasMaterial true.
        materialNumber = 0;
        return;
    }
    if (const DWORD id = dzt::elements::oldMaterialId(materialNumber))
        materialId = static_cast<int>(id);
}

// --- attaching ---

void CBauteilSchicht::addSubLayer(std::unique_ptr<CBauteilSchicht> layer)
{
    layer->parent = this;
    // Orientation alternates from level to level: below a root with false, the sub-layers have
    // true and their parts false again. Attaching does not update layers already below the new
    // one.
    layer->childOrientation = !childOrientation;
    bsch.push_back(std::move(layer));
}

void CBauteilSchicht::addSubLayerFirst(std::unique_ptr<CBauteilSchicht> layer)
{
    layer->parent = this;
    layer->childOrientation = !childOrientation;
    bsch.insert(bsch.begin(), std::move(layer));
}

void CBauteilSchicht::addTransverseLayer(std::unique_ptr<CBauteilSchicht> layer)
{
    layer->parent = this;
    // A transverse layer keeps this layer's orientation although it lies one level deeper, so here
    // orientation and odd depth do not go together.
    layer->childOrientation = childOrientation;
    bschTrans.push_back(std::move(layer));
}

void CBauteilSchicht::addAlternative(std::unique_ptr<CBauteilSchicht> layer)
{
    // An alternative stands in this layer's place, so it gets the same parent and depth. This
    // layer must therefore be attached before its alternatives are added. The parent does not list
    // the alternative in bsch.
    layer->parent = parent;
    layer->childOrientation = childOrientation;
    bschAlt.push_back(std::move(layer));
}

// --- queries ---

int CBauteilSchicht::getDepth() const
{
    int depth = 0;
    for (const CBauteilSchicht* p = parent; p; p = p->parent)
        ++depth;
    return depth;
}

CBauteilSchicht* CBauteilSchicht::getRoot()
{
    CBauteilSchicht* layer = this;
    while (layer->parent)
        layer = layer->parent;
    return layer;
}

const CBauteilSchicht* CBauteilSchicht::getRoot() const
{
    const CBauteilSchicht* layer = this;
    while (layer->parent)
        layer = layer->parent;
    return layer;
}

namespace {

// Compares by identity. A parent pointer alone does not prove membership in bsch, since transverse
// layers and alternatives have one too.
bool listsSubLayer(const CBauteilSchicht& layer, const CBauteilSchicht* sub)
{
    for (const auto& s : layer.bsch) {
        if (s.get() == sub)
            return true;
    }
    return false;
}

} // namespace

// Parts side by side share the thickness of the layer they divide, so a part first steps up to
// that layer. With a layer of size 0.2 at depth 1 divided into parts 0.12 and 0.48 wide, both
// parts answer 0.2. A layer 0.05 thick stacked inside a part answers 0.05.
double CBauteilSchicht::getThickness() const
{
    const CBauteilSchicht* layer = this;
    while (layer->parent && layer->parent->isOddDepth() && listsSubLayer(*layer->parent, layer))
        layer = layer->parent;
    if (layer->parent)
        return layer->size;
    // Only the root gets here. Its own size is not used; its thickness is the sum of its stack.
    double sum = 0;
    for (const auto& sub : layer->bsch)
        sum += sub->getThickness();
    return sum;
}

// The counterpart of getThickness. A division adds up its parts, so 0.12 and 0.48 give 0.6, while
// a layer stacked inside the 0.12 part takes the width of that part. A layer of type kOwnWidth
// answers its stored width before any of this, and a root without sub-layers answers 0.
double CBauteilSchicht::getWidth() const
{
    if (type == kOwnWidth)
        return ownWidth;
    if (!bsch.empty()) {
        if (!isOddDepth())
            return size;
        double sum = 0;
        for (const auto& part : bsch)
            sum += part->getWidth();
        return sum;
    }
    if (!parent)
        return 0;
    if (parent->isOddDepth())
        return size;
    return parent->getWidth();
}

double CBauteilSchicht::getNetThickness() const
{
    if (bsch.empty())
        return 0;
    // With this orientation the sub-layers lie side by side and take nothing from the size.
    if (childOrientation)
        return size;
    // Starts from the full size and takes off the sub-layers that are not air: 0.3 with a solid
    // 0.1 and an air layer of 0.05 leaves 0.2. The result is not limited and can go below zero.
    double net = size;
    for (const auto& part : bsch) {
        if (!part->isAirLayer())
            net -= part->getThickness();
    }
    return net;
}

// Climbs to the root. In each stack passed on the way, the layer must be the last entry, because
// stacks run from the inner side outwards. The place among parts side by side does not matter.
bool CBauteilSchicht::isOutermost() const
{
    for (const CBauteilSchicht* layer = this; layer->parent; layer = layer->parent) {
        const CBauteilSchicht* p = layer->parent;
        if (!p->isOddDepth() && (p->bsch.empty() || p->bsch.back().get() != layer))
            return false;
    }
    return true;
}

// Searches sub-layers at any depth, but not transverse layers or alternatives. A layer does not
// contain itself.
bool CBauteilSchicht::contains(const CBauteilSchicht* layer) const
{
    for (const auto& sub : bsch) {
        if (sub.get() == layer || sub->contains(layer))
            return true;
    }
    return false;
}

CBauteilSchicht* CBauteilSchicht::findSubLayerByKind(int kind) const
{
    for (const auto& sub : bsch) {
        if (sub->partKind == kind)
            return sub.get();
    }
    return nullptr;
}

// Also null when the id belongs to an element of another class, so callers must test the result.
CBaustoffElement* CBauteilSchicht::material() const
{
    if (materialId == 0)
        return nullptr;
    return dynamic_cast<CBaustoffElement*>(getElementById(static_cast<DWORD>(materialId)));
}

// A set materialId takes precedence over the stored density, even when the material is not found;
// the answer is then 0. For a composite the value is divided by the size: 500 at size 0.25 gives
// 2000.
double CBauteilSchicht::getDensity() const
{
    double value = density;
    if (materialId != 0) {
        const CBaustoffElement* m = material();
        value = m ? m->getDensity() : 0;
    }
    if (type == kComposite)
        return size != 0 ? value / size : 0;
    return value;
}

void CBauteilSchicht::calcDensity()
{
    if (const CBaustoffElement* m = material()) {
        density = m->getDensity();
        return;
    }
    if (bsch.empty())
        return;
    double sizes = 0;
    double weighted = 0;
    for (const auto& sub : bsch) {
        sub->calcDensity();
        sizes += sub->size;
        weighted += sub->density * sub->size;
    }
    if (sizes != 0)
        density = weighted / sizes;
}

// A material calculates the resistance itself, and one that is not found gives 0. A plain layer
// uses size / lambda, so 0.24 / 0.8 = 0.3. A layer with parts averages their conductivities.
double CBauteilSchicht::getResistance() const
{
    if (materialId != 0) {
        const CBaustoffElement* m = material();
        return m ? m->getResistance(size) : 0;
    }
    if (bsch.empty())
        return lambda != 0 ? size / lambda : 0;
    // Parts without resistance carry no conductivity and are left out, as the
    // U-value calculation skips cells without one.
    double sizes = 0;
    double weighted = 0;
    for (const auto& part : bsch) {
        const double r = part->getResistance();
        if (r == 0 || !std::isfinite(r))
            continue;
        sizes += part->size;
        // Since r is size / lambda, size * size / r is size * lambda, the conductivity weighted by
        // size. Parts 0.1 with r 2.5 and 0.3 with r 1.5 add 0.004 and 0.06; 0.064 / 0.4 = 0.16,
        // and a layer of size 0.2 then has 0.2 / 0.16 = 1.25.
        weighted += part->size * part->size / r;
    }
    // Reached with zero sums when every part was left out; the division below would not be
    // defined.
    if (sizes == 0 || weighted == 0)
        return 0;
    return size / (weighted / sizes);
}

CString CBauteilSchicht::getCaption() const
{
    CString caption;
    switch (type) {
    case kAirResting:
        caption = translateText("@U-Wert Luftschicht ruhend@L1");
        break;
    case kAirSlightlyVentilated:
        caption = translateText("@U-Wert Luftschicht schwach zirkulierend@L2");
        break;
    case kAirStronglyVentilated:
        caption = translateText("@U-Wert Luftschicht stark zirkulierend@L3");
        break;
    default:
        break;
    }
    // Comes after the switch so that a material's number text replaces the air caption.
    if (CBaustoffElement* m = material())
        caption = m->getNumberText();
    return caption;
}

// The first source that applies wins: sub-layers, air type, the layer's own name, the material
// element's name, then the library article. Unlike in getCaption, an air type comes before a
// material here.
CString CBauteilSchicht::getMaterialName() const
{
    if (!bsch.empty())
        return CString(translateText("Baustoffe gemischt"));
    switch (type) {
    case kAirResting:
        return CString(translateText("ruhende Luftschicht"));
    case kAirSlightlyVentilated:
        return CString(translateText("schwach zirkulierende Luftschicht"));
    case kAirStronglyVentilated:
        return CString(translateText("stark zirkulierende Luftschicht"));
    default:
        break;
    }
    if (!name.IsEmpty())
        return name;
    if (CBaustoffElement* m = material()) {
        CString materialName(m->getName());
        if (!materialName.IsEmpty())
            return materialName;
    }
    if (const int article = dzt::elements::matlib::articleByMaterialRef(materialRef))
        return dzt::elements::matlib::displayText(article);
    return {};
}

bool CBauteilSchicht::hasMaterial() const
{
    // A name alone is not enough. With the default number -1 the layer also needs a positive size.
    return !getMaterialName().IsEmpty() && (materialNumber >= 0 || size > 0);
}

// Measures from the start of the parent's size. For a parent of 1.0, size 0.2 and offset 0.1,
// reference 1 gives 0.7, or 0.9 with atFarEdge; reference 2 without atFarEdge gives 0.4 + 0.1 =
// 0.5. A root and unknown references give 0.
double CBauteilSchicht::getPosition(bool atFarEdge) const
{
    if (!parent)
        return 0;
    const double p = parent->size;
    switch (positionRef) {
    case 0:
        return positionOffset;
    case 1:
        return atFarEdge ? p - positionOffset : p - positionOffset - size;
    case 2:
        return atFarEdge ? p / 2 + positionOffset : (p - size) / 2 + positionOffset;
    default:
        return 0;
    }
}

namespace {

// A variantA of 0 or less belongs to every variant. Asking with a and b both 0 therefore accepts
// only such layers.
bool inVariant(const CBauteilSchicht& layer, int a, int b)
{
    return layer.variantA <= 0 || (layer.variantA == a && layer.variantB == b);
}

} // namespace

// Counts this layer, the accepted sub-layers with their own rows, and one row for each transverse
// layer, whatever lies below it. The variant chosen applies to the direct sub-layers; deeper ones
// count only if not tied to a variant.
int CBauteilSchicht::countRows(int a, int b) const
{
    int rows = 1;
    for (const auto& sub : bsch) {
        if (inVariant(*sub, a, b))
            rows += sub->countRows(0, 0);
    }
    return rows + static_cast<int>(bschTrans.size());
}

// Numbers rows in the order layer, sub-layers, transverse layers. With counter starting at 0, two
// plain sub-layers and one transverse layer, the rows are 0, 1, 2 and 3. The counter is shared
// through the recursion and must be set by the caller. fromTail reverses the sub-layers but not
// the transverse layers.
CBauteilSchicht* CBauteilSchicht::getLayerAt(int index, int& counter, int a, int b, bool fromTail)
{
    // A layer with both sub-layers and transverse layers is not returned for its own row.
    if (counter == index)
        return (!bsch.empty() && !bschTrans.empty()) ? nullptr : this;
    ++counter;
    const int n = static_cast<int>(bsch.size());
    for (int i = 0; i < n; ++i) {
        CBauteilSchicht* sub = bsch[fromTail ? n - 1 - i : i].get();
        if (!inVariant(*sub, a, b))
            continue;
        if (CBauteilSchicht* found = sub->getLayerAt(index, counter, a, b, fromTail))
            return found;
        if (counter > index)
            return nullptr;
    }
    for (const auto& trans : bschTrans) {
        if (counter == index)
            return trans.get();
        ++counter;
    }
    return nullptr;
}

// The search by pointer, with the same row order: the counter's value on reaching the layer is its
// index. Answers -1 when the layer is not found, and the counter has then moved past all rows
// visited.
int CBauteilSchicht::getLayerIndex(const CBauteilSchicht* layer, int& counter, int a, int b, bool fromTail) const
{
    if (layer == this)
        return counter;
    ++counter;
    const int n = static_cast<int>(bsch.size());
    for (int i = 0; i < n; ++i) {
        const CBauteilSchicht* sub = bsch[fromTail ? n - 1 - i : i].get();
        if (!inVariant(*sub, a, b))
            continue;
        const int found = sub->getLayerIndex(layer, counter, 0, 0, fromTail);
        if (found >= 0)
            return found;
    }
    for (const auto& trans : bschTrans) {
        if (trans.get() == layer)
            return counter;
        ++counter;
    }
    return -1;
}

// Follows bsch only, so materials of transverse layers and alternatives are not recorded here.
void CBauteilSchicht::registerMaterialUser(CProElement* component) const
{
    if (CBaustoffElement* m = material())
        setElementUser(m, component);
    for (const auto& sub : bsch)
        sub->registerMaterialUser(component);
}

// topLevel covers only the direct sub-layers of the layer asked; the recursion passes false, so a
// strongly ventilated layer any deeper fails. The search stops at the first one, so a call reports
// one error and raises the problem count by one at most.
bool CBauteilSchicht::checkStrongVentPlacement(CProElement* component, bool topLevel) const
{
    for (const auto& sub : bsch) {
        if (!topLevel && sub->type == kAirStronglyVentilated) {
            addOutputError(component, 0, 0x100A0,
                translateText("\nDicke nicht in allen Ebenen gleich wegen Luftschicht (stark zirkulierend)"), 0,
                nullptr, 0, 0, 0);
            if (component)
                component->setProblemCount(component->getProblemCount() + 1);
            return false;
        }
        if (!sub->checkStrongVentPlacement(component, false))
            return false;
    }
    return true;
}
