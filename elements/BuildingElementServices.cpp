#include "elements/BuildingElementServices.h"

#include "elements/CAllgProdaten.h"
#include "elements/CVarTabelle.h"
#include "model/pronode/CProNodeBase.h"

namespace dzt::elements {

BuildingElementServices::~BuildingElementServices() = default;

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

} // namespace dzt::elements
