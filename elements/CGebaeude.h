#pragma once
// The building: the project's element of type 1 under the buildings root,
// whose children are the construction sections. It holds the default flow
// temperatures of the floor-heating distributors and its trade roots: the
// four as members (not children) whose parent is the trade-roots folder, and
// further nodes of a root's tag in a list of their own; all are written after
// the sections.

#include "elements/CKessel.h"
#include "elements/CTradeRoots.h"
#include "model/element/CProElement.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"

#include <array>
#include <memory>
#include <vector>

class CProjTreeItem;

class CGebaeude : public CProElement {
    DECLARE_DYNCREATE(CGebaeude)
    DZT_ELEMENT_ROW(CGebaeude)
    DZT_ELEMENT_FIELDS
public:
    // The trade roots' node tags, in the order they are read and written.
    static constexpr const char16_t* kTradeRootTags[] = { u"RootWarm", u"RootTrinkwasser", u"RootGas", u"RootElek" };
    static constexpr std::size_t kTradeRootCount = std::size(kTradeRootTags);

    CGebaeude();
    ~CGebaeude() override;

    // The root's parent is cleared before it is deleted.
    void destroyTradeRoots();

    // Registers a building read without an id, makes the electrical root when it has none,
    // runs the base pass, then the roots' passes.
    void afterLoad() override;
    // Takes the trade-root nodes aside (a root's first node and any further one of its tag,
    // so a file that has two keeps their order), then reads the rest as the base.
    bool setProNode(CProNodeBase* node, bool loading) override;
    // The base's node with "StrangData", then after the sections each root present and the
    // further nodes of its tag.
    CProNodeBase* getProNode() override;
    // A floor goes into the first construction section (made when missing); no child
    // asks for a new section (section mode) or a new element of the first section.
    // A heat-generator root (type 7) becomes the building's root, outside the child list.
    CProElement* addChild(CProElement* child, int mode = kInsert, int position = -1) override;
    // The heat-generator root is taken away (deleted when asked); others as the base.
    bool removeChild(CProElement* child, bool destroy) override;
    // The heat-generator root first, then the base.
    void broadcast(DWORD code, DWORD value) override;
    // The current project's answer.
    bool isComplete() override;
    // The current project's buildings root.
    virtual CProjTreeItem* getProjTreeItem();

    // Index 1 when cooling, else 0; neither marks the project modified.
    double getDefaultVerteilerVorlaufTemperatur(bool cooling);
    void setDefaultVerteilerVorlaufTemperatur(const double& value, bool cooling);

    CKessel* getHeatGeneratorRoot() const { return m_heatGeneratorRoot.get(); }
    // Takes the root over; a root held before is deleted. Its parent is the trade-roots folder.
    void setHeatGeneratorRoot(CKessel* root);
    CRootElektro* getElectricalRoot() const { return m_electricalRoot.get(); }
    CRootTrinkwasser* getDrinkingWaterRoot() const { return m_drinkingWaterRoot.get(); }
    CRootGas* getGasRoot() const { return m_gasRoot.get(); }
    // As setHeatGeneratorRoot.
    void setElectricalRoot(CRootElektro* root);
    void setDrinkingWaterRoot(CRootTrinkwasser* root);
    void setGasRoot(CRootGas* root);
    // The root of the tag's index in kTradeRootTags, or null.
    CProElement* getTradeRoot(std::size_t index) const;

    // The kept node of a trade root (index in kTradeRootTags order), or null.
    const CProNodeBase* getTradeRootNode(std::size_t index) const;
    // Every kept node of the root's tag, in file order.
    const std::vector<CProNodeBase*>& getTradeRootNodes(std::size_t index) const;

private:
    double heatingFlowTemperature() const { return m_defaultFlowTemperature[0]; }
    void setHeatingFlowTemperature(double value) { m_defaultFlowTemperature[0] = value; }
    double coolingFlowTemperature() const { return m_defaultFlowTemperature[1]; }
    void setCoolingFlowTemperature(double value) { m_defaultFlowTemperature[1] = value; }
    // The first construction section; made (named "Unbenannt", number 1, hidden,
    // registered) when there is none. Null when none can be made.
    CProElement* firstSection();

    double m_defaultFlowTemperature[2] { 45.0, 16.0 };
    template<class Root> void takeRoot(std::unique_ptr<Root>& field, Root* root);

    std::unique_ptr<CKessel> m_heatGeneratorRoot;
    std::unique_ptr<CRootTrinkwasser> m_drinkingWaterRoot;
    std::unique_ptr<CRootGas> m_gasRoot;
    std::unique_ptr<CRootElektro> m_electricalRoot;
    // Owned, per root in kTradeRootTags order: the nodes of a root's tag after the first,
    // which the root read.
    std::array<std::vector<CProNodeBase*>, kTradeRootCount> m_tradeRootNodes;
};
