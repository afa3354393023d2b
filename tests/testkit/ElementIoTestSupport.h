#pragma once
// Element and extension classes for the reading, writing and clipboard tests:
// a building structure down to rooms with components and fixtures, each with
// the file tag of the class it stands for, a room attribute of its own, and
// two room extensions (one with a node of its own, one that writes into the
// room's node). Their attributes come from field tables.

#include "model/element/CProElement.h"
#include "model/element/CProElex.h"
#include "base/services/CadServices.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementTypeTable.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dzt::test {

class IoElement : public CProElement {
public:
    explicit IoElement(enProType type)
        : CProElement(type)
    {
    }
    ~IoElement() override;
};

#define DZT_IO_ELEMENT(Name, type, RowClass)                                                                           \
    class Name : public IoElement {                                                                                    \
        DECLARE_DYNCREATE(Name)                                                                                        \
        DZT_ELEMENT_ROW(RowClass)                                                                                      \
    public:                                                                                                            \
        Name()                                                                                                         \
            : IoElement(type)                                                                                          \
        {                                                                                                              \
        }                                                                                                              \
        ~Name() override;                                                                                              \
    };

DZT_IO_ELEMENT(IoBuilding, PT_GEBAEUDE, CGebaeude)
DZT_IO_ELEMENT(IoSection, PT_BAUABSCHNITT, CBauabschnitt)
DZT_IO_ELEMENT(IoFloor, PT_GESCHOSS, Geschoss)
DZT_IO_ELEMENT(IoApartment, PT_WOHNUNG, CWohnung)
DZT_IO_ELEMENT(IoComponent, PT_RAUMBAUTEIL, CZtBauteil)
DZT_IO_ELEMENT(IoFixture, PT_SANIELEM, CSaniElem)
DZT_IO_ELEMENT(IoFilter, PT_TEEFILTER, CTreeFilter)

#undef DZT_IO_ELEMENT

// A room with an attribute of its own: "RTI" (a number, code "RTI_"), written after the
// base's and left out when 0.
class IoRoom : public IoElement {
    DECLARE_DYNCREATE(IoRoom)
    DZT_ELEMENT_ROW(Raum)
    DZT_ELEMENT_FIELDS
public:
    IoRoom()
        : IoElement(PT_RAUM)
    {
    }
    ~IoRoom() override;

    int temperature = 0;
};

// An extension with its own node "HLRaum" holding "W" (an int, code "W___", left out
// when 0); id 0x100A0.
class RoomExtension : public CProElex {
    DECLARE_DYNCREATE(RoomExtension)
    DZT_ELEMENT_FIELDS
public:
    RoomExtension();
    ~RoomExtension() override;
    bool setAttribute(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;

    int value = 0;
};

// An extension whose node has no name: its attribute "EBT" (a text, code "EBT_", left
// out when empty) stands in the owner's node; id 0x10.
class NamelessExtension : public CProElex {
    DECLARE_DYNCREATE(NamelessExtension)
    DZT_ELEMENT_FIELDS
public:
    NamelessExtension();
    ~NamelessExtension() override;
    bool setAttribute(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;

    CString text;
};

// An extension with a chosen id and no data, for order and lookup tests.
class IdExtension : public CProElex {
public:
    explicit IdExtension(DWORD id, LPCTSTR tag = u"")
    {
        m_extensionId = id;
        m_tag = tag;
    }
    ~IdExtension() override;
    bool setAttribute(LPCTSTR, LPCTSTR, bool) override { return false; }
    CProNodeBase* getProNode() override { return nullptr; }
};

// Registers the structure types (the filter as not movable) and the two room extensions.
void registerIoTypes();
// The structure types alone.
void registerIoStructure();

// A CAD double: records handles per (view, drawing, kind) and answers lookups from them.
class RecordingCad : public dzt::CadServices {
public:
    struct Entry {
        dzt::CadView view;
        CString drawing;
        dzt::CadHandleKind kind;
        CString handle;
        CProElement* element;
    };
    ~RecordingCad() override;
    bool setElementHandle(dzt::CadView view, CProElement* element, LPCTSTR handle, LPCTSTR drawingId,
        dzt::CadHandleKind kind) override;
    CProElement* findElementByHandle(
        dzt::CadView view, LPCTSTR drawingId, LPCTSTR handle, dzt::CadHandleKind kind) override;
    bool hasElementHandle(
        dzt::CadView view, LPCTSTR drawingId, CProElement* element, dzt::CadHandleKind kind) override;
    void clearDwgHdlMaps() override { entries.clear(), ++clears; }
    void forgetElementHandles(CProElement* element) override;
    bool isTouchedByImport(CProElement* element) override;
    void recordMerged(CProElement* element) override { touched.push_back(element); }

    // The 3D queries answer from the newest entry of the element and kind.
    CString getElementDrawing3D(CProElement* element, dzt::CadHandleKind kind) override;
    CString getElementHandle3D(LPCTSTR drawingId, CProElement* element, dzt::CadHandleKind kind) override;
    int getElementDrawingState3D(CProElement* element, dzt::CadHandleKind kind) override;
    // The drawing services append a line to calls ("layers 2", "names L C",
    // "insert PATH HANDLE DRAWING ask", "insertAt PATH HANDLE DRAWING X Y Z ask",
    // "update HANDLE") and keep the attribute list; an insert leaves insertHandle and
    // insertDrawing, an update answers updateResult.
    void prepareCadLayersQuiet(int floorIndex) override;
    void SetInsertLayerNames(LPCTSTR layer, LPCTSTR colour) override;
    void InsertElementLabel(LPCTSTR blockPath, CString& handle, const std::vector<CString>& attributes,
        CString& drawing, bool ask) override;
    void InsertElementLabelAt(LPCTSTR blockPath, CString& handle, const std::vector<CString>& attributes,
        CString& drawing, double x, double y, double z, bool ask) override;
    int UpdateElementLabel(LPCTSTR handle, const std::vector<CString>& attributes) override;
    // Records the element's 3D label handle in the drawing (empty: the active one).
    void drawLabel(CProElement* element, LPCTSTR handle, LPCTSTR drawing = u"");

    std::vector<std::string> calls;
    std::vector<CString> lastAttributes;
    CString insertHandle;
    CString insertDrawing;
    int updateResult = 1;

    std::vector<Entry> entries;
    std::vector<CProElement*> touched;
    int clears = 0;
};

// The tree's text at depth -1 as UTF-8, for readable comparisons.
std::string textOf(const CProNodeBase& node);
// Parses UTF-8 ProNode text (CR LF or LF lines).
std::unique_ptr<CProNodeBase> parseText(const std::string& text);

} // namespace dzt::test
