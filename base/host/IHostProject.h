#pragma once
// What the host requests and setProjektModified need of the current project:
// its host callback and host document, the date-set flag, the check pass, the
// view-page registry and the project as an element. The project object
// implements it and makes itself current.

#include "platform/core/WinTypes.h"

class CHostCallback;
class CProElement;
class IHostDocument;
struct CRuntimeClass;
struct proEleViewParam;

class IHostProject {
public:
    virtual ~IHostProject();
    // The host's callback object; null until the host sets one.
    virtual CHostCallback* hostCallback() = 0;
    // The host hands its callback object (null takes it back).
    virtual void setHostCallback(CHostCallback* callback);
    // The host's document; null when the host has none.
    virtual IHostDocument* hostDocument() = 0;
    virtual void clearDateSet() = 0;
    virtual void checkProjekt() = 0;
    virtual CProElement* asElement() = 0;
    virtual void addViewPage(proEleViewParam* page) = 0;
    virtual void setViewParamVisible(CRuntimeClass* viewClass, BOOL visible) = 0;
};

namespace dzt::host {

// The current project; null before one is set.
IHostProject* currentHostProject();
void setCurrentHostProject(IHostProject* project);

} // namespace dzt::host
