#pragma once
// The host's side of the current project while the library has no project
// object of its own: it carries the host's callback object to the requests.

#include "base/host/IHostProject.h"

namespace dzthost {

class HostProjectLink final : public IHostProject {
public:
    explicit HostProjectLink(CHostCallback* callback);
    ~HostProjectLink() override;

    CHostCallback* hostCallback() override { return m_callback; }
    void setHostCallback(CHostCallback* callback) override { m_callback = callback; }
    IHostDocument* hostDocument() override { return nullptr; }
    void clearDateSet() override { }
    void checkProjekt() override { }
    CProElement* asElement() override { return nullptr; }
    void addViewPage(proEleViewParam*) override { }
    void setViewParamVisible(CRuntimeClass*, BOOL) override { }

private:
    CHostCallback* m_callback;
};

} // namespace dzthost
