#pragma once
// What element reading and merging need of the CAD side: the per-drawing
// maps between elements and CAD handles and the bookkeeping of the CAD room
// import. The base records nothing: an element keeps a handle attribute that
// was not recorded and writes it back, so no handle read from a file is lost.

#include "platform/core/CString.h"

#include <vector>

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

    // The 3D queries of the labels, from the same maps as setElementHandle. A drawing is named
    // by the id setElementHandle takes (empty: the active drawing).
    // The drawing that holds the element's 3D handle of the kind; empty when none (the base).
    virtual CString getElementDrawing3D(CProElement* element, CadHandleKind kind);
    // The element's 3D handle of the kind in the drawing (null: the active one); empty when none.
    virtual CString getElementHandle3D(LPCTSTR drawingId, CProElement* element, CadHandleKind kind);
    // 0 not drawn, 1 drawn in the active drawing, 2 drawn in another drawing.
    virtual int getElementDrawingState3D(CProElement* element, CadHandleKind kind);

    // Drawing services of the labels. The base draws nothing, so without a CAD
    // connection inserts and updates change nothing; an update answers 0.
    // Prepares the CAD layers of the floor with the index without asking the user.
    virtual void prepareCadLayersQuiet(int floorIndex);
    // Layer and colour (empty: left alone) that the next insert or update makes current.
    virtual void SetInsertLayerNames(LPCTSTR layer, LPCTSTR colour);
    // Inserts the block interactively with the attributes (tag, value, tag, value, ...);
    // handle and drawing come in as the element's current label and go out as the new one.
    virtual void InsertElementLabel(LPCTSTR blockPath, CString& handle, const std::vector<CString>& attributes,
        CString& drawing, bool ask);
    // The same at the given placement instead of a picked point.
    virtual void InsertElementLabelAt(LPCTSTR blockPath, CString& handle, const std::vector<CString>& attributes,
        CString& drawing, double x, double y, double z, bool ask);
    // Writes the attributes into the label with the handle; 0 when the handle names none.
    virtual int UpdateElementLabel(LPCTSTR handle, const std::vector<CString>& attributes);

    // The room import: true when the element was created or merged during the current import.
    virtual bool isTouchedByImport(CProElement* element);
    virtual void recordMerged(CProElement* element);
};

} // namespace dzt
