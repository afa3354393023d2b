/*
 * Offers handle lookups by view, kind and drawing on top of the record list in CDwgHdlMap, where
 * the data is kept. A call turns view and kind into a category and then either asks the record of
 * one drawing or walks the whole list. setElementHandle clears an element's entry in all records
 * before it sets a new one, so the walking lookups can stop at the first hit. Loading and saving
 * pass each record through one project node.
 */
#include "cad/CadHandleServices.h"

#include "cad/CDwgHdlMap.h"
#include "model/pronode/CProNodeBase.h"

#include <vector>

namespace dzt::cad {

namespace {

// A view other than ThreeD counts as 2D, and a kind other than Label as an entity.
CDwgHdlMap::Category categoryOf(CadView view, CadHandleKind kind)
{
    if (view == CadView::ThreeD)
        return kind == CadHandleKind::Label ? CDwgHdlMap::kLabel3D : CDwgHdlMap::kEntity3D;
    return kind == CadHandleKind::Label ? CDwgHdlMap::kLabel2D : CDwgHdlMap::kEntity2D;
}

// A null id and an empty one lead to the same record, that of the drawing without an id.
CString idText(LPCTSTR drawingId)
{
    return CString(drawingId ? drawingId : u"");
}

} // namespace

CadHandleServices::~CadHandleServices() = default;

// An empty or null handle just removes the element's entry and still returns true; false means
// there was no element.
bool CadHandleServices::setElementHandle(
    CadView view, CProElement* element, LPCTSTR handle, LPCTSTR drawingId, CadHandleKind kind)
{
    if (!element)
        return false;
    const CDwgHdlMap::Category category = categoryOf(view, kind);
    // Walks all drawings, not just the one asked for: an element with "1F" in one drawing that
    // gets "2A" in another loses "1F".
    for (CDwgHdlMap* map = CDwgHdlMap::first(); map; map = map->next())
        map->forget(category, element);
    if (!handle || !*handle)
        return true;
    // The record is made if missing, but only once there is a handle to store, so a removal leaves
    // no empty record behind.
    CDwgHdlMap::forDrawing(idText(drawingId), true)->setHandle(category, element, CString(handle));
    return true;
}

// Passes false for create, so a lookup for an unknown drawing returns null and adds nothing to the
// list.
CProElement* CadHandleServices::findElementByHandle(CadView view, LPCTSTR drawingId, LPCTSTR handle, CadHandleKind kind)
{
    CDwgHdlMap* map = CDwgHdlMap::forDrawing(idText(drawingId), false);
    return map && handle ? map->elementOf(categoryOf(view, kind), CString(handle)) : nullptr;
}

bool CadHandleServices::hasElementHandle(CadView view, LPCTSTR drawingId, CProElement* element, CadHandleKind kind)
{
    CDwgHdlMap* map = CDwgHdlMap::forDrawing(idText(drawingId), false);
    return map && map->handleOf(categoryOf(view, kind), element) != nullptr;
}

// The leading colons pick the free function; without them the method would call itself without
// end.
void CadHandleServices::clearDwgHdlMaps()
{
    ::clearDwgHdlMaps();
}

// Has to run before an element is deleted: the records hold plain pointers, and writeProNode calls
// getId() on them. Records left empty stay in the list but are not written.
void CadHandleServices::forgetElementHandles(CProElement* element)
{
    for (CDwgHdlMap* map = CDwgHdlMap::first(); map; map = map->next()) {
        for (int category = 0; category < CDwgHdlMap::kCategoryCount; ++category)
            map->forget(static_cast<CDwgHdlMap::Category>(category), element);
    }
}

// The new record joins the list at once. After mergeIntoExisting it may already be deleted, so the
// pointer is not used again; the node is used up by readProNode.
bool CadHandleServices::readHandleMapNode(CProNodeBase* node, bool loading)
{
    auto* map = new CDwgHdlMap;
    map->readProNode(node, loading);
    map->mergeIntoExisting();
    return true;
}

void CadHandleServices::writeHandleMapNodes(CProNodeBase& parent)
{
    // Oldest first: reading links each record at the head again, so the list comes back in
    // the same order and a second save writes the same nodes.
    std::vector<CDwgHdlMap*> maps;
    for (CDwgHdlMap* map = CDwgHdlMap::first(); map; map = map->next())
        maps.push_back(map);
    for (auto it = maps.rbegin(); it != maps.rend(); ++it) {
        // A record without entries yields null and adds no node.
        if (CProNodeBase* node = (*it)->writeProNode())
            parent.addChild(node);
    }
}

// An empty result can mean no handle or a handle in the drawing without an id;
// getElementDrawingState3D tells the two apart.
CString CadHandleServices::getElementDrawing3D(CProElement* element, CadHandleKind kind)
{
    const CDwgHdlMap::Category category = categoryOf(CadView::ThreeD, kind);
    for (CDwgHdlMap* map = CDwgHdlMap::first(); map; map = map->next()) {
        if (map->handleOf(category, element))
            return map->drawingId();
    }
    return CString();
}

// Returns a copy, so the text outlives later changes to the record. A missing record and a missing
// handle both give an empty string.
CString CadHandleServices::getElementHandle3D(LPCTSTR drawingId, CProElement* element, CadHandleKind kind)
{
    CDwgHdlMap* map = CDwgHdlMap::forDrawing(idText(drawingId), false);
    const CString* handle = map ? map->handleOf(categoryOf(CadView::ThreeD, kind), element) : nullptr;
    return handle ? *handle : CString();
}

// 0 means no handle in any drawing, 1 a handle in the drawing without an id, 2 a handle in a
// drawing with an id.
int CadHandleServices::getElementDrawingState3D(CProElement* element, CadHandleKind kind)
{
    // An element has one handle per category in all drawings together (setElementHandle).
    const CDwgHdlMap::Category category = categoryOf(CadView::ThreeD, kind);
    for (CDwgHdlMap* map = CDwgHdlMap::first(); map; map = map->next()) {
        if (map->handleOf(category, element))
            return map->drawingId().IsEmpty() ? 1 : 2;
    }
    return 0;
}

} // namespace dzt::cad
