#pragma once
// A view page of an element type: the form view the host shows for the
// type's elements, its titles, and the pages and variants (tabs) registered
// under the same key and type. The project owns registered descriptors and
// the entries of their two lists; a descriptor's own destructor deletes none.

#include "model/element/ProType.h"
#include "platform/core/CString.h"

#include <list>
#include <unordered_map>

class CProElement;
struct CRuntimeClass;

struct proEleViewParam {
    // Titles empty, lists and map empty, flags, shared current and links cleared.
    proEleViewParam();
    ~proEleViewParam();
    proEleViewParam(const proEleViewParam&) = delete;
    proEleViewParam& operator=(const proEleViewParam&) = delete;

    // Shared mode: the variant becomes current for every element; otherwise for this element.
    void setCurrentVariant(const CProElement* element, proEleViewParam* variant);
    // 1 for this page when shown and with a view class, plus the count of every variant.
    int countVisible() const;
    // The first variant not hidden, or null.
    proEleViewParam* getFirstVisibleVariant() const;
    // The variant shown for the element: never a hidden one while a visible one
    // exists; this descriptor when there is no variant to show; null when every
    // variant is hidden and one was chosen.
    proEleViewParam* getCurrentVariant(const CProElement* element);
    // The next or previous visible variant around the current one; null at the
    // end or when the current one is not a variant of this page.
    proEleViewParam* getNextVariant(const CProElement* element);
    proEleViewParam* getPreviousVariant(const CProElement* element);
    // The current variant's index; the number of variants when it is none of them.
    int getCurrentVariantIndex(const CProElement* element);

    int key = 0;
    enProType elementType = PT_PROJEKT;
    int typeValue = 0;
    CString title;
    CString secondTitle;
    CRuntimeClass* viewClass = nullptr; // null: a descriptor that only groups variants
    BYTE firstFlag = 0;
    BYTE secondFlag = 0;
    BYTE hidden = 0;
    proEleViewParam* currentPage = nullptr;
    proEleViewParam* defaultVariant = nullptr;
    std::list<proEleViewParam*> pages;
    std::list<proEleViewParam*> variants;
    BYTE sharedCurrent = 0;
    proEleViewParam* currentVariant = nullptr;
    std::unordered_map<const CProElement*, proEleViewParam*> currentVariantByElement;
};

namespace dzt::model {

// Drops the element's entries from every descriptor's per-element map, so an
// element made later at the same address starts without a chosen variant.
// Runs as an element-destruction callback.
void forgetViewPageElement(const CProElement* element);

} // namespace dzt::model
