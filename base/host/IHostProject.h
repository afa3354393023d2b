#pragma once
// The open project as the host requests, setProjektModified, the value codec
// and element writing see it. The project object implements it and installs
// itself in the services record (`services().project`) unless a stand-in is
// installed.

#include "platform/core/WinTypes.h"

class CHostCallback;
class CProElement;
class IHostDocument;
struct CRuntimeClass;
struct proEleViewParam;

namespace dzt {
class ICodecStringTable;
}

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

    // The table of texts that values refer to as "$<index>"; null: the codec's own.
    virtual dzt::ICodecStringTable* stringTable();
    // True when remarks are kept out of the elements' nodes.
    virtual bool keepRemarkOut();
    // 0 when the project is not laid out with apartments.
    virtual int getApartmentFlag();
    // The project option byte whose bit value 4 keeps the general-data pages shown.
    virtual BYTE optionByte();
    // The element's CAD sync, modified marking (code, down) and label update.
    virtual void syncElementCad(CProElement* element);
    virtual void markElementModified(CProElement* element, int code, bool down);
    virtual void updateElementLabels(CProElement* element);
};

namespace dzt::host {

// The installed project; null before one is installed.
IHostProject* currentHostProject();
void setCurrentHostProject(IHostProject* project);

} // namespace dzt::host
