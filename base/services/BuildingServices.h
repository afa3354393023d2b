#pragma once
// What the element base and the project need of the building-element classes:
// the building and master-data roots made on demand, the extensions a module
// adds, the variable tables and the general data's completeness.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

enum enProType : int;
class CProElement;
class CProElex;
class CProNodeBase;
class CProjekt;
struct CRuntimeClass;

namespace dzt {

class BuildingServices {
public:
    virtual ~BuildingServices();
    // Adds the extensions a module registered beyond the registry's. The base adds none.
    virtual void createExtensions(CProElement& element);
    // A new building (owned by the caller), or null (the base).
    virtual CProElement* createBuilding();
    // A new master-data root of type 4500, 4501 or 4502 (owned by the caller), or null (the base).
    virtual CProElement* createMasterDataRoot(enProType type);
    // True when the general project data give a ground-floor and a building area. The base: false.
    virtual bool isGeneralDataComplete(CProElex* generalData);
    // Every element of the type gets an extension of the class. The base does nothing.
    virtual void registerElementExtension(enProType type, CRuntimeClass* runtimeClass);
    // The folder of the variable tables below the variables root, or null (the base).
    virtual CProElement* variableTableFolder(CProElement* variablesRoot);
    // True when the folder holds a variable table with the letter. The base: false.
    virtual bool hasVariableTable(CProElement* folder, LPCTSTR letter);
    // A new variable table read from the node (loading false; the caller keeps the node),
    // or null (the base).
    virtual CProElement* createVariableTable(CProNodeBase* node);
    // The project-data folder (owned by the caller) with the address folder and the five
    // address entries bound to the project's address records, or null (the base).
    virtual CProElement* createProjectDataRoot(CProjekt& project);
    // The building's trade root by index (0 heat generator, 1 electrical, 2 drinking water,
    // 3 gas), or null. The base knows no building class: null.
    virtual CProElement* tradeRoot(CProElement* building, int index);
};

} // namespace dzt
