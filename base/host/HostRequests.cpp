/*
 * Turns typed calls into numbered requests with up to three integer-sized arguments. The project
 * and its callback are looked up again for each request, so a newly installed project takes effect
 * with the next call. Answers come back either as the request's return value or through the
 * address of a local variable. The view-page functions also call the project object directly.
 */
#include "base/host/HostRequests.h"

#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "base/host/IHostProject.h"
#include "platform/afx/CHostCallback.h"

#include <algorithm>

namespace {

CHostCallback* callback()
{
    IHostProject* project = dzt::host::currentHostProject();
    return project ? project->hostCallback() : nullptr;
}

// A missing callback gives the same 0 as a host that answers 0, so callers cannot tell the two
// apart.
INT_PTR ask(int code, INT_PTR a = 0, INT_PTR b = 0, INT_PTR c = 0)
{
    CHostCallback* cb = callback();
    return cb ? cb->request(code, a, b, c) : 0;
}

template<class T> INT_PTR address(T* p)
{
    return reinterpret_cast<INT_PTR>(p);
}

} // namespace

int hostHasProductFlags(DWORD maskLow, DWORD maskHigh)
{
    return ask(HR_HAS_PRODUCT_FLAGS, static_cast<INT_PTR>(maskLow), static_cast<INT_PTR>(maskHigh)) != 0 ? 1 : 0;
}

int hostQuery1725()
{
    return static_cast<int>(ask(HR_QUERY_1725));
}

void hostModuleDestroyed(CZtExtensionModule* module)
{
    ask(HR_MODULE_DESTROYED, address(module));
}

int hostQuery1727()
{
    return static_cast<int>(ask(HR_QUERY_1727));
}

int hostGetActiveModuleId()
{
    int id = 0;
    // The answer arrives through the address; the request's return value is ignored.
    ask(HR_ACTIVE_MODULE_ID, 0, address(&id));
    return id;
}

int hostSetModuleState(int moduleId, int state)
{
    // States are reduced to 0 or 1: a state of 5 is sent as 1.
    return static_cast<int>(ask(HR_SET_MODULE_STATE, moduleId, state != 0 ? 1 : 0));
}

int hostGetElementViewPage(DWORD elementId)
{
    int page = 0;
    ask(HR_ELEMENT_VIEW_PAGE, static_cast<INT_PTR>(elementId), address(&page));
    return page;
}

int hostQuery1732()
{
    return static_cast<int>(ask(HR_QUERY_1732));
}

void hostDeleteTreeItem(HTREEITEM item)
{
    ask(HR_DELETE_TREE_ITEM, address(item));
}

CWBTreeCtrl* hostGetTreeCtrl(CProElement* element)
{
    CWBTreeCtrl* tree = nullptr;
    // A pointer written together with a 0 answer is discarded.
    if (!ask(HR_GET_TREE_CTRL, address(element), address(&tree)))
        return nullptr;
    return tree;
}

void hostFillTreeCtrl(CWBTreeCtrl* tree, CProElement* root)
{
    ask(HR_FILL_TREE_CTRL, address(tree), address(root));
}

HCURSOR hostGetTreeCursor()
{
    HCURSOR cursor = nullptr;
    ask(HR_GET_TREE_CURSOR, 0, address(&cursor));
    return cursor;
}

CProElement* hostGetCurrentElement()
{
    return reinterpret_cast<CProElement*>(ask(HR_CURRENT_ELEMENT));
}

void hostNavigateTo(CAusgabeEintrag* target)
{
    ask(HR_NAVIGATE_TO, 0, address(target));
}

CString hostGetProductName()
{
    if (!callback())
        return CString();
    // The request carries no length, so this size is an agreement with the host about how much it
    // may write.
    char16_t buffer[kHostProductNameChars] = {};
    ask(HR_GET_PRODUCT_NAME, 0, address(buffer));
    // A host that fills the whole buffer still yields a terminated text.
    buffer[kHostProductNameChars - 1] = 0;
    return CString(buffer);
}

void hostUpdateTreeFilter(CProElement* element)
{
    CWBTreeCtrl* tree = hostGetTreeCtrl(element);
    if (tree)
        dzt::treeUiServices().updateFilterVisibility(tree);
}

void addProjectViewPage(proEleViewParam* page)
{
    if (IHostProject* project = dzt::host::currentHostProject())
        project->addViewPage(page);
}

void setViewPagesVisible(CRuntimeClass* viewClass, BOOL visible)
{
    IHostProject* project = dzt::host::currentHostProject();
    if (!project)
        return;
    // The project changes first, so a host that reacts to the request already finds the new
    // visibility.
    project->setViewParamVisible(viewClass, visible);
    ask(HR_VIEW_PAGES_CHANGED);
}
