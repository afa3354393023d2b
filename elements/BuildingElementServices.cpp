/*
 * Creates and inspects building elements for callers that know them only as CProElement or
 * CProElex. The queries cast to the concrete class and answer false or null when the cast fails,
 * so a wrong or null element is not an error. The creating methods return raw pointers that the
 * caller takes over. The project data tree also points into the project it was made for.
 */
#include "elements/BuildingElementServices.h"

#include "base/locale/Translate.h"
#include "elements/CAllgProdaten.h"
#include "elements/CGebaeude.h"
#include "elements/CProjdaten.h"
#include "elements/CVarTabelle.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"

#include <memory>

namespace dzt::elements {

BuildingElementServices::~BuildingElementServices() = default;

CProElement* BuildingElementServices::createBuilding()
{
    return new CGebaeude;
}

bool BuildingElementServices::isGeneralDataComplete(CProElex* generalData)
{
    auto* data = dynamic_cast<CAllgProdaten*>(generalData);
    return data && data->getGroundFloorArea() > 0 && data->getBuildingArea() > 0;
}

bool BuildingElementServices::hasVariableTable(CProElement* folder, LPCTSTR letter)
{
    if (!folder || !letter)
        return false;
    for (const auto& child : folder->children()) {
        auto* table = dynamic_cast<CVarTabelle*>(child.get());
        if (table && table->prefix() == letter)
            return true;
    }
    return false;
}

// A null node still gives a table, one as its constructor leaves it.
CProElement* BuildingElementServices::createVariableTable(CProNodeBase* node)
{
    auto* table = new CVarTabelle;
    if (node) {
        // Reading takes the node apart and deletes it.
        auto* copy = new CProNodeBase;
        copy->copyFrom(*node);
        table->setProNode(copy, false);
    }
    return table;
}

CProElement* BuildingElementServices::createProjectDataRoot(CProjekt& project)
{
    // In the order of the project's address records.
    static constexpr const char16_t* kEntryNames[CProjekt::kAddressCount]
        = { u"Projekt", u"Firma", u"Bauherr", u"Architekt", u"Planer" };
    // Held by the smart pointer until the end, so the early return below also frees the root.
    auto root = std::make_unique<CProjdatenRoot>();
    root->setName(translateTextW(u"Projekte"));
    registerElementId(root.get());
    auto* folder = new CProjdatenAddr;
    // A result other than the folder means it was not taken in, so it still belongs to this method
    // and has to be deleted here.
    if (root->addChild(folder, CProElement::kInsert, -1) != folder) {
        delete folder;
        return nullptr;
    }
    folder->isFolder = 1;
    folder->setName(translateTextW(u"Adressen"));
    for (int i = 0; i < CProjekt::kAddressCount; ++i) {
        auto* entry = new CProjdatenAddr;
        entry->setNumberField(i + 1);
        // A refused entry is dropped and the remaining ones are still tried; their numbers do not
        // move up.
        if (folder->addChild(entry, CProElement::kInsert, -1) != entry) {
            delete entry;
            continue;
        }
        entry->isFolder = 0;
        // The entry refers to the project's own record instead of a copy, so the project must
        // outlive this tree.
        entry->addressRecord = &project.addresses[i];
        entry->setName(translateTextW(kEntryNames[i]));
        entry->setModifiedFlag(false);
    }
    // Cleared after the names and children are set, so the finished tree starts out unmodified.
    folder->setModifiedFlag(false);
    root->setModifiedFlag(false);
    return root.release();
}

CProElement* BuildingElementServices::tradeRoot(CProElement* building, int index)
{
    auto* gebaeude = dynamic_cast<CGebaeude*>(building);
    if (!gebaeude)
        return nullptr;
    switch (index) {
    case 0:
        return gebaeude->getHeatGeneratorRoot();
    case 1:
        return gebaeude->getElectricalRoot();
    case 2:
        return gebaeude->getDrinkingWaterRoot();
    case 3:
        return gebaeude->getGasRoot();
    default:
        return nullptr;
    }
}

} // namespace dzt::elements
