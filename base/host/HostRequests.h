#pragma once
// Requests to the host's callback object. Every wrapper takes the callback
// from the current project; without one it sends nothing and answers 0, null
// or an empty text. Out-values are preset before the request, so a host that
// does not answer leaves a defined value.

#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

class CProElement;
class CWBTreeCtrl;
class CZtExtensionModule;
struct CAusgabeEintrag;
struct CRuntimeClass;
struct proEleViewParam;

constexpr int HR_HAS_PRODUCT_FLAGS = 1724;
constexpr int HR_QUERY_1725 = 1725;
constexpr int HR_MODULE_DESTROYED = 1726;
constexpr int HR_QUERY_1727 = 1727;
constexpr int HR_ACTIVE_MODULE_ID = 1729;
constexpr int HR_SET_MODULE_STATE = 1730;
constexpr int HR_ELEMENT_VIEW_PAGE = 1731;
constexpr int HR_QUERY_1732 = 1732;
constexpr int HR_DELETE_TREE_ITEM = 1734;
constexpr int HR_GET_TREE_CTRL = 1735;
constexpr int HR_FILL_TREE_CTRL = 1736;
constexpr int HR_VIEW_PAGES_CHANGED = 1737;
constexpr int HR_GET_TREE_CURSOR = 1738;
constexpr int HR_CURRENT_ELEMENT = 1739;
constexpr int HR_NAVIGATE_TO = 1740;
constexpr int HR_GET_PRODUCT_NAME = 1741;

// The host's product buffer for HR_GET_PRODUCT_NAME, in wide characters.
constexpr int kHostProductNameChars = 512;

// Nonzero when the host's product has the variant flags of the 64-bit mask
// (low, high); (0, 1) is the CAD connection.
int hostHasProductFlags(DWORD maskLow, DWORD maskHigh);
int hostQuery1725();
void hostModuleDestroyed(CZtExtensionModule* module);
int hostQuery1727();
// The host's active program module.
int hostGetActiveModuleId();
int hostSetModuleState(int moduleId, int state);
// The view page the host shows for the element.
int hostGetElementViewPage(DWORD elementId);
int hostQuery1732();
void hostDeleteTreeItem(HTREEITEM item);
// The tree that shows the element; null when the host does not answer or writes nothing.
CWBTreeCtrl* hostGetTreeCtrl(CProElement* element);
void hostFillTreeCtrl(CWBTreeCtrl* tree, CProElement* root);
HCURSOR hostGetTreeCursor();
// The element the host currently shows, or null.
CProElement* hostGetCurrentElement();
void hostNavigateTo(CAusgabeEintrag* target);
// The product name, up to the buffer's terminator (the buffer is always terminated).
CString hostGetProductName();

// The tree that shows the element recomputes its filter visibility from its root.
void hostUpdateTreeFilter(CProElement* element);
// Registers a view page with the current project.
void addProjectViewPage(proEleViewParam* page);
// Shows or hides the view pages of a view class, then tells the host.
void setViewPagesVisible(CRuntimeClass* viewClass, BOOL visible);
