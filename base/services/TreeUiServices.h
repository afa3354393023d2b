#pragma once
// What the data model and the host requests need of the workbench tree.

#include "platform/core/CString.h"
#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

class CProElement;
class CWBTreeCtrl;

namespace dzt {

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
    // Expands (code 2) or collapses the item. The default leaves the tree as it is.
    virtual void expandItem(HTREEITEM item, UINT code);
};

class TreeUiServices {
public:
    virtual ~TreeUiServices();
    // The tree control that shows the element, or null (the base: none).
    virtual ElementTree* getTreeCtrl(CProElement& element);
    // Deletes a tree item; the caller clears its handle. The base does nothing.
    virtual void deleteTreeItem(HTREEITEM item);
    // Recomputes the tree filter for the element. The base does nothing.
    virtual void updateTreeFilter(CProElement& element);
    // Recomputes the filter visibility of a tree's items from its root. The base does nothing.
    virtual void updateFilterVisibility(CWBTreeCtrl* tree);
    // Inserts the element's item under its parent's item. The base does nothing.
    virtual void insertElementItem(ElementTree& tree, CProElement& element);
};

} // namespace dzt
