#pragma once
// One layer of a layered component. The root's sub-layers stack across the
// thickness from the inner side outwards; a layer of odd depth divides itself
// across the width into parts side by side, whose sub-layers stack again, and
// so on. A layer is not a project element: it lives in its component's tree
// and has exactly one owner.

#include "model/element/ElementFields.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/CodecServices.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBaustoffElement;
class CProElement;

namespace dzt::elements {
class LayerEditJournal;
}

class CBauteilSchicht : public CObject {
    DECLARE_DYNCREATE(CBauteilSchicht)
public:
    enum Type : int {
        kMaterial = 0,
        kAirResting = 2,
        kAirSlightlyVentilated = 3,
        kComposite = 4,
        kAirStronglyVentilated = 5,
        kOwnWidth = 6,
    };
    // A part laid inside its parent layer as a pipe.
    static constexpr int kPartPipe = 2;
    // Layers below this depth are not read; their nodes are kept and written back.
    static constexpr int kMaxReadDepth = 32;

    using List = std::vector<std::unique_ptr<CBauteilSchicht>>;

    CBauteilSchicht();
    ~CBauteilSchicht() override;

    // --- virtual operations, in slot order ---
    // Merges a node into this layer: child nodes into the sub-layer of their name, else into this layer.
    virtual bool mergeProNode(CProNodeBase* node, bool flag);
    // A new "bsch" node (owned by the caller) with the layer's fields and its lists.
    virtual CProNodeBase* getProNode();
    // Reads "GD" and "mmdAdr"; always true.
    virtual bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool flag);
    // Reads the attributes and the "bsch", "bschTrans" and "bschAlt" children; deletes the node.
    virtual bool setProNode(CProNodeBase* node, bool flag);
    // Turns an old material number into the id of the material it names.
    virtual void resolveMaterial();

    // --- queries ---
    double getThickness() const;
    double getWidth() const;
    double getNetThickness() const;
    int getDepth() const;
    CBauteilSchicht* getRoot();
    const CBauteilSchicht* getRoot() const;
    bool isOddDepth() const { return (getDepth() & 1) != 0; }
    bool isOutermost() const;
    bool isAirLayer() const { return isAirType(type); }
    static bool isAirType(int t)
    {
        return t == kAirResting || t == kAirSlightlyVentilated || t == kAirStronglyVentilated;
    }
    bool contains(const CBauteilSchicht* layer) const;
    CBauteilSchicht* findSubLayerByKind(int kind) const;
    // The material element behind materialId, or null.
    CBaustoffElement* material() const;
    double getDensity() const;
    void calcDensity();
    double getResistance() const;
    CString getCaption() const;
    CString getMaterialName() const;
    bool hasMaterial() const;
    double getPosition(bool atFarEdge) const;
    int countRows(int variantA, int variantB) const;
    CBauteilSchicht* getLayerAt(int index, int& counter, int variantA, int variantB, bool fromTail);
    int getLayerIndex(const CBauteilSchicht* layer, int& counter, int variantA, int variantB, bool fromTail) const;

    bool setOwnWidth(double value)
    {
        ownWidth = value;
        return true;
    }
    // The conductivity of the cell at (x, y) in thousandths of a metre, in this layer's frame.
    bool findCellLambda(double& lambda, std::uint64_t x, std::uint64_t y, int kind);

    void addSubLayer(std::unique_ptr<CBauteilSchicht> layer);
    void addSubLayerFirst(std::unique_ptr<CBauteilSchicht> layer);
    void addTransverseLayer(std::unique_ptr<CBauteilSchicht> layer);
    void addAlternative(std::unique_ptr<CBauteilSchicht> layer);

    // --- editing (the layer view) ---
    // Inserts newLayer next to target below this layer, or, without target, into this
    // layer's own sub-layers (head or tail). direction is the childOrientation the receiving
    // layer must have (false: a stack, true: a division); otherwise target and newLayer are
    // wrapped into a new composite. On success the tree takes newLayer; on false (target not
    // found) the caller keeps it.
    bool insertLayer(CBauteilSchicht* target, std::unique_ptr<CBauteilSchicht>& newLayer, bool direction, bool before);
    // Removes and deletes target from the tree below this layer; a composite left with one
    // part collapses into it.
    bool removeLayer(CBauteilSchicht* target);
    // The layer view's entry points for a changed size.
    bool setThickness(double thickness);
    bool setWidth(double width);
    // The recursive resizers; origin started the change and is not resized again. A resize
    // that answers false leaves the tree as it was.
    bool resizeThickness(double thickness, bool propagate, CBauteilSchicht* origin);
    bool resizeWidth(double width, bool propagate, CBauteilSchicht* origin);
    // Refits the air part of a division to the overall width; false, unchanged, when the
    // other parts do not fit.
    bool fitAirGap(double overallSize);
    // Puts the first matching alternative in this layer's place: by material name, or with
    // an empty name by the article number of its library reference. The layer active
    // afterwards, or null when none matches.
    CBauteilSchicht* switchAlternative(LPCTSTR materialName, int articleNumber);

    // Records the component as user of this layer's material and of its sub-layers'.
    void registerMaterialUser(CProElement* component) const;
    // False, with an error for the component, when a strongly ventilated layer lies below the top level.
    bool checkStrongVentPlacement(CProElement* component, bool topLevel) const;

    static const dzt::model::ElementField kFields[];
    static const dzt::model::FieldTable kFieldTable;

    int type = kMaterial;
    int partKind = 0;
    int materialId = 0;
    int materialNumber = -1;
    CString name;
    CString hatchPattern;
    bool hatchStretchAlong = false;
    bool hatchStretchAcross = false;
    double size = 0;
    double lambda = 0;
    double extraValue1 = 0;
    double density = 0;
    double repeatOffset = 0;
    double positionOffset = 0;
    int positionRef = 0;
    double requestedSize = 0;
    double heatCapacity = 0;
    double extraValue3 = 0;
    double extraValue4 = 0;
    double ownWidth = 0;
    double extraValue5 = 0;
    double extraValue6 = 0;
    int extraInt = 0;
    int variantA = 0;
    int variantB = 0;
    dzt::MaterialRefRecord materialRef;
    bool extraFlag = false;
    double tempInner = 0;
    double tempOuter = 0;
    std::int16_t profileLeft = 0;
    std::int16_t profileRight = 0;
    bool childOrientation = false;
    CBauteilSchicht* parent = nullptr;
    bool containsStrongVent = false;
    bool hasStrongVent = false;
    List bsch;
    List bschTrans;
    List bschAlt;

private:
    // The field table's views of the fields written as ints and read as bools.
    int stretchAlongField() const { return hatchStretchAlong ? 1 : 0; }
    void setStretchAlongField(int v) { hatchStretchAlong = v != 0; }
    int stretchAcrossField() const { return hatchStretchAcross ? 1 : 0; }
    void setStretchAcrossField(int v) { hatchStretchAcross = v != 0; }
    int extraFlagField() const { return extraFlag ? 1 : 0; }
    void setExtraFlagField(int v) { extraFlag = v != 0; }
    // The material-name writer's field for no article, which reading passes over.
    CString noArticleName() const;
    void setNoArticleName(CString) { }

    void writeListInto(CProNodeBase& node) const;

    bool resizeThicknessIn(double d, bool propagate, CBauteilSchicht* origin, dzt::elements::LayerEditJournal& journal);
    bool resizeWidthIn(double w, bool propagate, CBauteilSchicht* origin, dzt::elements::LayerEditJournal& journal);

    std::vector<std::unique_ptr<CProNodeBase>> m_keptNodes;
};

namespace dzt::elements {

// A layer size in whole millimetres: floor(size * 1000 + 1e-6), so that 0.0125 m
// is 12 mm and 1.001 m is 1001 mm despite the binary fractions. Sizes that are
// not finite or not positive give 0; sizes above 1000 km are taken as 1000 km.
std::uint64_t toMillimetres(double size);

// The map of old material numbers to element ids, as the layers ask it.
DWORD oldMaterialId(int number);

} // namespace dzt::elements
