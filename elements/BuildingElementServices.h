#pragma once
// The building-element group of the services record as the element classes
// provide it; later element layers extend it by deriving from it.

#include "model/project/ModelBuildingServices.h"

namespace dzt::elements {

class BuildingElementServices : public dzt::model::ModelBuildingServices {
public:
    ~BuildingElementServices() override;
    // A CGebaeude.
    CProElement* createBuilding() override;
    // A ground-floor and a building area, from the project's CAllgProdaten.
    bool isGeneralDataComplete(CProElex* generalData) override;
    // A table of the folder whose prefix is the letter.
    bool hasVariableTable(CProElement* folder, LPCTSTR letter) override;
    // A CVarTabelle read from a copy of the node, so the caller's node stays whole.
    CProElement* createVariableTable(CProNodeBase* node) override;
    // A CProjdatenRoot named "Projekte" holding the address folder "Adressen" and the
    // entries "Projekt", "Firma", "Bauherr", "Architekt", "Planer" (numbers 1 to 5),
    // all unmodified.
    CProElement* createProjectDataRoot(CProjekt& project) override;
    // A CGebaeude's root.
    CProElement* tradeRoot(CProElement* building, int index) override;
};

} // namespace dzt::elements
