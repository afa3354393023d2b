#pragma once
// What the data model can do for the building-element classes itself: make
// elements through their registered runtime classes and walk the variable
// tables. The building-element layer derives from it.

#include "base/services/BuildingServices.h"

namespace dzt::model {

class ModelBuildingServices : public BuildingServices {
public:
    ~ModelBuildingServices() override;
    // The class registered for type 1.
    CProElement* createBuilding() override;
    // The class of the type's node tag below the master data, by its name.
    CProElement* createMasterDataRoot(enProType type) override;
    // The project's registration: appended to the extension registry, and made for the
    // project or its first building.
    void registerElementExtension(enProType type, CRuntimeClass* runtimeClass) override;
    // The root's variables folder (class CVarsTreeFolder), else its first child of type 4501.
    CProElement* variableTableFolder(CProElement* variablesRoot) override;
    // A child of type 4503 whose name pattern is the letter.
    bool hasVariableTable(CProElement* folder, LPCTSTR letter) override;
    // An object of the class "CVarTabelle" when it exists.
    CProElement* createVariableTable(CProNodeBase* node) override;
};

} // namespace dzt::model
