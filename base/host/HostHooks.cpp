/*
 * Keeps the process-wide hook table and the pointer to the current project. The pointer is only
 * stored, not owned: setting another one deletes nothing, and it is null until set.
 */
#include "base/host/HostHooks.h"

#include "base/host/IHostDocument.h"
#include "base/host/IHostProject.h"

IHostDocument::~IHostDocument() = default;
IHostProject::~IHostProject() = default;
void IHostProject::setHostCallback(CHostCallback*) { }

namespace dzt::host {

namespace {
IHostProject* g_project = nullptr;
} // namespace

HostHooks& hostHooks()
{
    static HostHooks hooks;
    return hooks;
}

void resetHostHooksForTests()
{
    hostHooks() = HostHooks {};
    g_project = nullptr;
}

IHostProject* currentHostProject()
{
    return g_project;
}

void setCurrentHostProject(IHostProject* project)
{
    g_project = project;
}

} // namespace dzt::host
