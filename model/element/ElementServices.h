#pragma once
// What the element base needs of subsystems that sit above it: the workbench
// tree, the host, the extension registry, the CAD handle maps, the formula
// evaluator, the project's settings and the child-type chooser. The host's
// tree requests go to the host by default; everything else answers "nothing"
// until the subsystem that owns it installs its implementation (tests install
// doubles).

#include "platform/core/CString.h"
#include "platform/core/Handles.h"

class CProElement;

namespace dzt::model {

// The tree control that shows elements (a non-owning view of the host's tree).
class ElementTree {
public:
    virtual ~ElementTree();
    // Text, image and selected image of an item.
    virtual void setItem(HTREEITEM item, const CString& text, int image, int selectedImage) = 0;
    virtual void setItemImage(HTREEITEM item, int image, int selectedImage) = 0;
    virtual int getItemImage(HTREEITEM item) = 0;
    virtual void setItemText(HTREEITEM item, const CString& text) = 0;
    // Navigation; null at the end or for a stale item.
    virtual HTREEITEM getParentItem(HTREEITEM item) = 0;
    virtual HTREEITEM getChildItem(HTREEITEM item) = 0;
    virtual HTREEITEM getNextSiblingItem(HTREEITEM item) = 0;
    // The element an item shows; null for a placeholder.
    virtual CProElement* getItemData(HTREEITEM item) = 0;
    // Sorts the item's children by the elements' comparison.
    virtual void sortChildren(HTREEITEM item) = 0;
    // Flips the item's visibility when its visible state equals hide.
    virtual void showItem(HTREEITEM item, bool hide) = 0;
};

class ElementServices {
public:
    virtual ~ElementServices();

    // Host: the tree control that shows the element, or null.
    virtual ElementTree* getTreeCtrl(CProElement& element);
    // Host: deletes a tree item; the caller clears its handle.
    virtual void deleteTreeItem(HTREEITEM item);
    // Host: recomputes the tree filter for the element.
    virtual void updateTreeFilter(CProElement& element);

    // Extension registry: creates the extensions registered for the element's type.
    virtual void createExtensions(CProElement& element);
    // CAD handle maps: forgets the element's entity and label handles in every drawing.
    virtual void forgetCadHandles(CProElement& element);
    // Formula evaluator: the errors counted since the last call (the count is reset).
    virtual int takeFormulaErrorCount();
    // Project: 0 when the project is not laid out with apartments (the default asks the project).
    virtual int getApartmentFlag();
    // Child-type chooser: runs it modally for the parent and answers the element it
    // created for the chosen class (owned by the caller), or null when cancelled.
    virtual CProElement* chooseChild(CProElement& parent);
};

// The installed services; never null (the defaults when none are installed).
ElementServices& elementServices();
// Installs services (not owned); null restores the defaults.
void setElementServices(ElementServices* services);

} // namespace dzt::model
