#pragma once
// What the extension modules need of layers that are not built here yet: the
// material library, the print topics, the host's tree bitmaps, the extension
// registry's project-level part, the project's option byte and the variable
// tables. Each layer installs its implementation at start-up; the defaults
// are described with each operation.

#include "model/element/ProType.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>

class CProElement;
class CProNodeBase;
class CZtExtensionModule;
struct CRuntimeClass;

namespace dzt::model {

// A module's root print topic, made and destroyed with the module.
class ModulePrintTopic {
public:
    virtual ~ModulePrintTopic();
};

class ModuleServices {
public:
    virtual ~ModuleServices();

    // Material library: deletes a module's list object (null is allowed). Default: nothing.
    virtual void deleteMaterialList(void* list);
    // Print topics: the module's root topic, or null (the default).
    virtual std::unique_ptr<ModulePrintTopic> createRootPrintTopic(CZtExtensionModule& module);
    // Every element of the type gets an extension of the class. Default: the entry is
    // appended to the extension registry.
    virtual void registerElementExtension(enProType type, CRuntimeClass* runtimeClass);
    // The host's bitmap resource added to the host's tree image list: its index. Default: 0,
    // nothing added (the host's bitmaps cannot be loaded here).
    virtual int addHostTreeBitmap(UINT resourceId);
    // The project option byte whose bit value 4 keeps the general-data pages shown. Default: 0.
    virtual BYTE projectOptionByte();
    // The folder of the variable tables below the variables root, or null. Default: the
    // root's first child of type 4501.
    virtual CProElement* variableTableFolder(CProElement* variablesRoot);
    // True when the folder holds a variable table with the letter. Default: a child of
    // type 4503 whose name pattern is the letter.
    virtual bool hasVariableTable(CProElement* folder, LPCTSTR letter);
    // A new variable table read from the node (consumed; loading false), or null with
    // the node deleted. Default: an object of the class "CVarTabelle" when it exists.
    virtual CProElement* createVariableTable(CProNodeBase* node);
};

// The installed services; never null (the defaults when none are installed).
ModuleServices& moduleServices();
// Installs services (not owned); null restores the defaults.
void setModuleServices(ModuleServices* services);

} // namespace dzt::model
