#pragma once
// Element and extension classes for the reading, writing and clipboard tests:
// a building structure down to rooms with components and fixtures, each with
// its file tag, a room attribute of its own, and two room extensions (one
// with a node of its own, one that writes into the room's node).

#include "model/element/CProElement.h"
#include "model/element/CProElex.h"
#include "base/services/CadServices.h"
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
    IoElement(enProType type, LPCTSTR tag)
        : CProElement(type)
        , m_tag(tag)
    {
    }
    ~IoElement() override;
    LPCTSTR getNodeName() override { return m_tag; }

private:
    LPCTSTR m_tag;
};

#define DZT_IO_ELEMENT(Name, type, tag)                                                                                \
    class Name : public IoElement {                                                                                    \
        DECLARE_DYNCREATE(Name)                                                                                        \
    public:                                                                                                            \
        Name()                                                                                                         \
            : IoElement(type, tag)                                                                                     \
        {                                                                                                              \
        }                                                                                                              \
        ~Name() override;                                                                                              \
    };

DZT_IO_ELEMENT(IoBuilding, PT_GEBAEUDE, u"GEBAEUDE")
DZT_IO_ELEMENT(IoSection, PT_BAUABSCHNITT, u"BAUABSCHNITT")
DZT_IO_ELEMENT(IoFloor, PT_GESCHOSS, u"GESCHOSS")
DZT_IO_ELEMENT(IoApartment, PT_WOHNUNG, u"WOHNUNG")
DZT_IO_ELEMENT(IoComponent, PT_RAUMBAUTEIL, u"Raumbauteil")
DZT_IO_ELEMENT(IoFixture, PT_SANIELEM, u"SaniElem")
DZT_IO_ELEMENT(IoFilter, PT_TEEFILTER, u"TEEFILTER")

#undef DZT_IO_ELEMENT

// A room with an attribute of its own ("RTI", a number) written after the base's.
class IoRoom : public IoElement {
    DECLARE_DYNCREATE(IoRoom)
public:
    IoRoom()
        : IoElement(PT_RAUM, u"RAUM")
    {
    }
    ~IoRoom() override;
    bool setProNodeAttribut(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;

    bool hasTemperature = false;
    int temperature = 0;
};

// An extension with its own node "HLRaum" holding "W" (an int); id 0x100A0.
class RoomExtension : public CProElex {
    DECLARE_DYNCREATE(RoomExtension)
public:
    RoomExtension();
    ~RoomExtension() override;
    bool setAttribute(LPCTSTR name, LPCTSTR value, bool loading) override;
    CProNodeBase* getProNode() override;
    bool getInt(DWORD code, int& value) override;

    bool hasValue = false;
    int value = 0;
};

// An extension whose node has no name: its attribute "EBT" stands in the owner's node; id 0x10.
class NamelessExtension : public CProElex {
    DECLARE_DYNCREATE(NamelessExtension)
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
    void clearHandleMaps() override { entries.clear(), ++clears; }
    void forgetElementHandles(CProElement* element) override;
    bool isTouchedByImport(CProElement* element) override;
    void recordMerged(CProElement* element) override { touched.push_back(element); }

    std::vector<Entry> entries;
    std::vector<CProElement*> touched;
    int clears = 0;
};

// The tree's text at depth -1 as UTF-8, for readable comparisons.
std::string textOf(const CProNodeBase& node);
// Parses UTF-8 ProNode text (CR LF or LF lines).
std::unique_ptr<CProNodeBase> parseText(const std::string& text);

} // namespace dzt::test
