#pragma once
// What element reading and merging need of the CAD side: the per-drawing
// maps between elements and CAD handles and the bookkeeping of the CAD room
// import. The base records nothing: an element keeps a handle attribute that
// was not recorded and writes it back, so no handle read from a file is lost.

#include "platform/core/CString.h"

class CProElement;
class CProNodeBase;

namespace dzt {

enum class CadView { TwoD, ThreeD };
// What a handle names: the element's entity or its label block.
enum class CadHandleKind { Entity = 0, Label = 1 };

class CadServices {
public:
    virtual ~CadServices();

    // Records the element's handle in the drawing with the id (null or empty: the active
    // drawing); false when it was not recorded (the base).
    virtual bool setElementHandle(
        CadView view, CProElement* element, LPCTSTR handle, LPCTSTR drawingId, CadHandleKind kind);
    // The element recorded for the handle in the drawing (null: the active one), or null.
    virtual CProElement* findElementByHandle(CadView view, LPCTSTR drawingId, LPCTSTR handle, CadHandleKind kind);
    // True when the element has a handle of the kind in the drawing (null: the active one).
    virtual bool hasElementHandle(CadView view, LPCTSTR drawingId, CProElement* element, CadHandleKind kind);
    // Deletes every drawing's map.
    virtual void clearDwgHdlMaps();
    // Reads one "DwgHdlMap" node into a map of its own and merges it into the map of the
    // same drawing; true when a map took the node (and deleted it). The base takes none:
    // the caller keeps the node and writes it back.
    virtual bool readHandleMapNode(CProNodeBase* node, bool loading);
    // Appends one "DwgHdlMap" node per map that has entries, in list order. The base has none.
    virtual void writeHandleMapNodes(CProNodeBase& parent);
    // Forgets the element's entity and label handles in every drawing (it is being destroyed).
    virtual void forgetElementHandles(CProElement* element);

    // The room import: true when the element was created or merged during the current import.
    virtual bool isTouchedByImport(CProElement* element);
    virtual void recordMerged(CProElement* element);
};

} // namespace dzt
