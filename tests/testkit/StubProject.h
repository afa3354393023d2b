#pragma once
// An open project that answers nothing: tests derive their project doubles
// from it and override what they watch.

#include "base/host/IHostProject.h"

namespace dzt::test {

class StubProject : public IHostProject {
public:
    CHostCallback* hostCallback() override { return nullptr; }
    IHostDocument* hostDocument() override { return nullptr; }
    void clearDateSet() override { }
    void checkProjekt() override { }
    CProElement* asElement() override { return nullptr; }
    void addViewPage(proEleViewParam*) override { }
    void setViewParamVisible(CRuntimeClass*, BOOL) override { }
};

} // namespace dzt::test
