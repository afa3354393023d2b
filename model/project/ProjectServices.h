#pragma once
// What the project object needs of classes and libraries that other layers
// build: the building and the master-data roots it creates on demand, the
// general project data's completeness, the check pass, the riser and
// distributor chooser, the material library's accessory lists, the region
// maps and the report's data tree. Each layer installs its implementation at
// start-up; the defaults create elements through their registered runtime
// classes and otherwise answer "nothing".

#include "model/element/ProType.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>

class CProElement;
class CProElex;
class CProjekt;

namespace dzt::model {

// A list object of the material library (the project's accessories).
class IAccessoryList {
public:
    virtual ~IAccessoryList();
    virtual int libraryId() const = 0;
    virtual void setLibraryId(int id) = 0;
    virtual void clear() = 0;
    virtual void load() = 0;
    virtual void addArticle(const void* article) = 0;
};

// Where a report's header values go (the report's data tree).
class IPrintHeaderTarget {
public:
    virtual ~IPrintHeaderTarget();
    // Sets or replaces the named value.
    virtual void setValue(LPCTSTR name, LPCTSTR value) = 0;
};

class ProjectServices {
public:
    virtual ~ProjectServices();

    // A new building (owned by the caller), or null; the default creates the class
    // registered for type 1.
    virtual CProElement* createBuilding();
    // A new master-data root of type 4500, 4501 or 4502 (owned by the caller), or null;
    // the default creates the class of the type's node tag by its name.
    virtual CProElement* createMasterDataRoot(enProType type);
    // True when the general project data give a ground-floor and a building area.
    virtual bool isGeneralDataComplete(CProElex* generalData);
    // The project's check pass.
    virtual void checkProjekt(CProjekt& project);
    // Runs the riser and distributor chooser; the chosen element's id, 0 when cancelled.
    virtual DWORD chooseStrangVerteiler(BYTE mode);
    // The material library: finds the named list of a library (it may change the id);
    // 0 on success.
    virtual int findMaterialList(LPCTSTR name, int& libraryId);
    // A new list object of the material library, or null.
    virtual std::unique_ptr<IAccessoryList> createAccessoryList(int libraryId);
    // The localised variant of a data file (the region maps); the default answers the path.
    virtual CString resolveLocalizedFile(const CString& path);
};

// The installed services; never null (the defaults when none are installed).
ProjectServices& projectServices();
// Installs services (not owned); null restores the defaults.
void setProjectServices(ProjectServices* services);

} // namespace dzt::model
