#pragma once
// The CAD group of the services record as the handle maps provide it: element
// reading records its "Cad2D"/"Cad3D" handles in the maps and the project
// reads and writes the "DwgHdlMap" nodes, so a project read and saved without
// a CAD system keeps every handle. The drawing without an id stands for the
// active one until the CAD connection tells which that is.

#include "base/services/CadServices.h"

namespace dzt::cad {

class CadHandleServices : public CadServices {
public:
    ~CadHandleServices() override;
    bool setElementHandle(
        CadView view, CProElement* element, LPCTSTR handle, LPCTSTR drawingId, CadHandleKind kind) override;
    CProElement* findElementByHandle(CadView view, LPCTSTR drawingId, LPCTSTR handle, CadHandleKind kind) override;
    bool hasElementHandle(CadView view, LPCTSTR drawingId, CProElement* element, CadHandleKind kind) override;
    void clearDwgHdlMaps() override;
    void forgetElementHandles(CProElement* element) override;
    bool readHandleMapNode(CProNodeBase* node, bool loading) override;
    void writeHandleMapNodes(CProNodeBase& parent) override;
    CString getElementDrawing3D(CProElement* element, CadHandleKind kind) override;
    CString getElementHandle3D(LPCTSTR drawingId, CProElement* element, CadHandleKind kind) override;
    int getElementDrawingState3D(CProElement* element, CadHandleKind kind) override;
};

} // namespace dzt::cad
