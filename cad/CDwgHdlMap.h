#pragma once
// The CAD handle maps: per drawing, which CAD entity or label handle belongs
// to which element and back, in 3D and 2D. The records form one process-wide
// list, newest first; the project writes one "DwgHdlMap" node per record and
// reads them back. An element has at most one handle per category in all
// drawings together.

#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CProElement;
class CProNodeBase;

class CDwgHdlMap {
public:
    // EH3D, EB3D, EH2D, EB2D: entity and label handles of both views.
    enum Category { kEntity3D, kLabel3D, kEntity2D, kLabel2D, kCategoryCount };

    // An empty record, linked at the head of the list.
    CDwgHdlMap(LPCTSTR drawingName = nullptr, LPCTSTR drawingId = nullptr);
    ~CDwgHdlMap();
    CDwgHdlMap(const CDwgHdlMap&) = delete;
    CDwgHdlMap& operator=(const CDwgHdlMap&) = delete;

    // Fills the record from a "DwgHdlMap" node and deletes the node. An entry whose element
    // is not there (its class is not built yet, so its node was kept) stays as it was read
    // and is written back. True.
    bool readProNode(CProNodeBase* node, bool loading);
    // When another record of the list has the same name and id, moves every entry into it and
    // deletes this record (the head of the list); otherwise this record stays.
    void mergeIntoExisting();
    // A new "DwgHdlMap" node, or null when the record has no entry.
    CProNodeBase* writeProNode() const;

    const CString& drawingName() const { return m_drawingName; }
    const CString& drawingId() const { return m_drawingId; }
    CDwgHdlMap* next() const { return m_next; }

    void setHandle(Category category, CProElement* element, const CString& handle);
    // The element's handle in this record, or null.
    const CString* handleOf(Category category, const CProElement* element) const;
    CProElement* elementOf(Category category, const CString& handle) const;
    // Forgets the element's entry of the category; true when it had one.
    bool forget(Category category, const CProElement* element);
    bool empty() const;

    // The head of the list, or null.
    static CDwgHdlMap* first();
    // The record with the id (empty: the one of the drawing without an id), made when missing.
    static CDwgHdlMap* forDrawing(const CString& drawingId, bool create);

private:
    // Takes the record out of the list (it is not deleted).
    void unlink();

    struct Entries {
        std::map<std::u16string, CProElement*> byHandle;
        std::map<const CProElement*, CString> byElement;
        // Element id and handle of entries whose element is not there, in file order.
        std::vector<std::pair<DWORD, CString>> unresolved;
    };

    CString m_drawingName;
    CString m_drawingId;
    CDwgHdlMap* m_next = nullptr;
    Entries m_entries[kCategoryCount];
};

// Deletes every record of the list with its handles.
void clearDwgHdlMaps();

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kDwgHdlMapsState;
