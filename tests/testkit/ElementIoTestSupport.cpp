/*
 * Gives the reading, writing and clipboard tests a small set of element types, two room extensions
 * and a CAD double that works from memory. Registration ties the types into a parent and child
 * structure, and the extensions move their attributes to and from nodes through constant field
 * tables. RecordingCad keeps handles in one growing list, which its lookups search from the front
 * and its 3D queries from the back, and logs drawing calls as text. textOf and parseText convert
 * between node trees and UTF-8.
 */
#include "tests/testkit/ElementIoTestSupport.h"

#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/pronode/ProNodeFiles.h"

namespace dzt::test {

IoElement::~IoElement() = default;

// Pairs each destructor with the IMPLEMENT_DYNCREATE that the class's DECLARE_DYNCREATE calls for;
// registerIoStructure passes the resulting runtime classes on.
#define DZT_IO_ELEMENT_IMPL(Name)                                                                                      \
    Name::~Name() = default;                                                                                           \
    IMPLEMENT_DYNCREATE(Name, CObject)

DZT_IO_ELEMENT_IMPL(IoBuilding)
DZT_IO_ELEMENT_IMPL(IoSection)
DZT_IO_ELEMENT_IMPL(IoFloor)
DZT_IO_ELEMENT_IMPL(IoApartment)
DZT_IO_ELEMENT_IMPL(IoComponent)
DZT_IO_ELEMENT_IMPL(IoFixture)
DZT_IO_ELEMENT_IMPL(IoFilter)
DZT_IO_ELEMENT_IMPL(IoRoom)

#undef DZT_IO_ELEMENT_IMPL

using dzt::model::ElementField;
using dzt::model::field;
using dzt::model::FieldKind;
using dzt::model::kFieldOmitEmpty;
using dzt::model::makeValueCode;

// constinit makes the compiler refuse a table that needs start-up code, so its use cannot depend
// on the order in which files are initialised.
constinit const ElementField IoRoom::kFields[] = {
    field<&IoRoom::temperature>(u"RTI", makeValueCode("RTI_"), FieldKind::Int, kFieldOmitEmpty),
};
constinit const dzt::model::FieldTable IoRoom::kFieldTable { IoRoom::kFields };

IMPLEMENT_DYNCREATE(RoomExtension, CObject)

constinit const ElementField RoomExtension::kFields[] = {
    field<&RoomExtension::value>(u"W", makeValueCode("W___"), FieldKind::Int, kFieldOmitEmpty),
};
constinit const dzt::model::FieldTable RoomExtension::kFieldTable { RoomExtension::kFields };

RoomExtension::RoomExtension()
{
    // getProNode names the node after this tag, so changing it changes the written text.
    m_tag = u"HLRaum";
    m_extensionId = 0x100A0;
}

RoomExtension::~RoomExtension() = default;

bool RoomExtension::setAttribute(LPCTSTR name, LPCTSTR text, bool)
{
    return dzt::model::readFieldAttribute(fieldTable(), *this, name, text);
}

// Builds a new node on every call and keeps no pointer to it, so the node shows the field values
// of that moment.
CProNodeBase* RoomExtension::getProNode()
{
    auto* node = new CProNodeBase(m_tag);
    dzt::model::writeFieldAttributes(fieldTable(), *this, *node);
    return node;
}

IMPLEMENT_DYNCREATE(NamelessExtension, CObject)

constinit const ElementField NamelessExtension::kFields[] = {
    field<&NamelessExtension::text>(u"EBT", makeValueCode("EBT_"), FieldKind::Text, kFieldOmitEmpty),
};
constinit const dzt::model::FieldTable NamelessExtension::kFieldTable { NamelessExtension::kFields };

NamelessExtension::NamelessExtension()
{
    // Unlike in RoomExtension, getProNode does not use this tag as the node's name.
    m_tag = u"EBT";
    m_extensionId = 0x10;
}

NamelessExtension::~NamelessExtension() = default;

bool NamelessExtension::setAttribute(LPCTSTR name, LPCTSTR value, bool)
{
    return dzt::model::readFieldAttribute(fieldTable(), *this, name, value);
}

CProNodeBase* NamelessExtension::getProNode()
{
    auto* node = new CProNodeBase(u"");
    dzt::model::writeFieldAttributes(fieldTable(), *this, *node);
    return node;
}

IdExtension::~IdExtension() = default;

// Both extensions are added for PT_RAUM, the type that registerIoStructure gives to IoRoom.
void registerIoTypes()
{
    registerIoStructure();
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, RUNTIME_CLASS(RoomExtension));
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, RUNTIME_CLASS(NamelessExtension));
}

void registerIoStructure()
{
    // The child type of one row is the parent of the next down to PT_RAUM, which then takes three
    // child types of its own.
    registerChildType(PT_PROJEKT, PT_GEBAEUDE, RUNTIME_CLASS(IoBuilding), u"GEBAEUDE", u"Gebäude", true);
    registerChildType(PT_GEBAEUDE, PT_BAUABSCHNITT, RUNTIME_CLASS(IoSection), u"BAUABSCHNITT", u"Bauabschnitt", true);
    registerChildType(PT_BAUABSCHNITT, PT_GESCHOSS, RUNTIME_CLASS(IoFloor), u"GESCHOSS", u"Geschoss", true);
    registerChildType(PT_GESCHOSS, PT_WOHNUNG, RUNTIME_CLASS(IoApartment), u"WOHNUNG", u"Wohnung", true);
    registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(IoRoom), u"RAUM", u"Raum", true);
    registerChildType(PT_RAUM, PT_RAUMBAUTEIL, RUNTIME_CLASS(IoComponent), u"Raumbauteil", u"Raumbauteil", true);
    registerChildType(PT_RAUM, PT_SANIELEM, RUNTIME_CLASS(IoFixture), u"SaniElem", u"Sanitärverbraucher", true);
    registerChildType(PT_RAUM, PT_TEEFILTER, RUNTIME_CLASS(IoFilter), u"TEEFILTER", u"Tree-Filter", false);
}

RecordingCad::~RecordingCad() = default;

bool RecordingCad::setElementHandle(
    dzt::CadView view, CProElement* element, LPCTSTR handle, LPCTSTR drawingId, dzt::CadHandleKind kind)
{
    // Appends without replacing. After "A1" and then "B2" for one element in the same 3D drawing,
    // findElementByHandle still finds it under "A1", while getElementHandle3D answers "B2". A null
    // drawing is stored as an empty one, and the lookups convert it the same way, so both match.
    entries.push_back({ view, CString(drawingId ? drawingId : u""), kind, CString(handle), element });
    return true;
}

CProElement* RecordingCad::findElementByHandle(
    dzt::CadView view, LPCTSTR drawingId, LPCTSTR handle, dzt::CadHandleKind kind)
{
    const CString drawing(drawingId ? drawingId : u"");
    // If several entries match, the oldest wins.
    for (const Entry& e : entries) {
        if (e.view == view && e.drawing == drawing && e.kind == kind && e.handle == CString(handle))
            return e.element;
    }
    return nullptr;
}

bool RecordingCad::hasElementHandle(
    dzt::CadView view, LPCTSTR drawingId, CProElement* element, dzt::CadHandleKind kind)
{
    const CString drawing(drawingId ? drawingId : u"");
    for (const Entry& e : entries) {
        // The handle text is not compared, so an entry with an empty handle counts here, although
        // the 3D queries treat it as none.
        if (e.view == view && e.drawing == drawing && e.kind == kind && e.element == element)
            return true;
    }
    return false;
}

void RecordingCad::forgetElementHandles(CProElement* element)
{
    // Drops the element's entries in every view, drawing and kind, but leaves touched alone.
    std::erase_if(entries, [element](const Entry& e) { return e.element == element; });
}

namespace {

// The search ends at the newest matching entry even when its handle is empty: "A1" followed by ""
// gives null, and "A1" does not show through. The pointer leads into entries, so it must be used
// before the vector changes; the callers copy from it at once.
const RecordingCad::Entry* newest3D(
    const std::vector<RecordingCad::Entry>& entries, CProElement* element, dzt::CadHandleKind kind)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->view == dzt::CadView::ThreeD && it->kind == kind && it->element == element)
            return it->handle.IsEmpty() ? nullptr : &*it;
    }
    return nullptr;
}

std::string utf8(LPCTSTR text)
{
    return text ? CString(text).toUtf8() : std::string();
}

std::string placementText(double x, double y, double z)
{
    CString text;
    // %g drops trailing zeros and keeps six significant digits: 1.5, 2.0 and 0.0 give "1.5 2 0".
    text.Format(u"%g %g %g", x, y, z);
    return text.toUtf8();
}

} // namespace

CString RecordingCad::getElementDrawing3D(CProElement* element, dzt::CadHandleKind kind)
{
    const Entry* entry = newest3D(entries, element, kind);
    return entry ? entry->drawing : CString();
}

CString RecordingCad::getElementHandle3D(LPCTSTR drawingId, CProElement* element, dzt::CadHandleKind kind)
{
    const Entry* entry = newest3D(entries, element, kind);
    // Only the newest entry is looked at: with a label recorded in "D1" and later in "D2", asking
    // for "D1" gives an empty handle.
    return entry && entry->drawing == CString(drawingId ? drawingId : u"") ? entry->handle : CString();
}

int RecordingCad::getElementDrawingState3D(CProElement* element, dzt::CadHandleKind kind)
{
    const Entry* entry = newest3D(entries, element, kind);
    // 0 means no usable entry, 1 an entry with an empty drawing, 2 one with a named drawing.
    return !entry ? 0 : entry->drawing.IsEmpty() ? 1 : 2;
}

void RecordingCad::prepareCadLayersQuiet(int floorIndex)
{
    calls.push_back("layers " + std::to_string(floorIndex));
}

void RecordingCad::SetInsertLayerNames(LPCTSTR layer, LPCTSTR colour)
{
    calls.push_back("names " + utf8(layer) + " " + utf8(colour));
}

void RecordingCad::InsertElementLabel(
    LPCTSTR blockPath, CString& handle, const std::vector<CString>& attributes, CString& drawing, bool ask)
{
    // handle and drawing are both input and output, so the line is logged before they are
    // overwritten. With "A1" passed in and insertHandle "B2", the log shows "A1" and the caller
    // gets "B2". entries stays as it was; a test that wants the label found must record it itself.
    calls.push_back("insert " + utf8(blockPath) + " " + handle.toUtf8() + " " + drawing.toUtf8() + " "
        + std::to_string(ask ? 1 : 0));
    lastAttributes = attributes;
    handle = insertHandle;
    drawing = insertDrawing;
}

void RecordingCad::InsertElementLabelAt(LPCTSTR blockPath, CString& handle, const std::vector<CString>& attributes,
    CString& drawing, double x, double y, double z, bool ask)
{
    // At 1.5, 2, 0 with ask set, the line ends in "1.5 2 0 1".
    calls.push_back("insertAt " + utf8(blockPath) + " " + handle.toUtf8() + " " + drawing.toUtf8() + " "
        + placementText(x, y, z) + " " + std::to_string(ask ? 1 : 0));
    lastAttributes = attributes;
    handle = insertHandle;
    drawing = insertDrawing;
}

int RecordingCad::UpdateElementLabel(LPCTSTR handle, const std::vector<CString>& attributes)
{
    calls.push_back("update " + utf8(handle));
    lastAttributes = attributes;
    // The answer is preset and does not depend on whether the handle was ever recorded.
    return updateResult;
}

void RecordingCad::drawLabel(CProElement* element, LPCTSTR handle, LPCTSTR drawing)
{
    // Becomes the newest label entry of the element, so the 3D queries for labels answer from it;
    // an empty handle makes them answer as if there were none.
    entries.push_back({ dzt::CadView::ThreeD, CString(drawing), dzt::CadHandleKind::Label, CString(handle), element });
}

// Compares pointers against what recordMerged collected. Neither clearDwgHdlMaps nor
// forgetElementHandles empties that list, so an element stays touched.
bool RecordingCad::isTouchedByImport(CProElement* element)
{
    for (CProElement* e : touched) {
        if (e == element)
            return true;
    }
    return false;
}

std::string textOf(const CProNodeBase& node)
{
    LPTSTR text = nullptr;
    // A failed conversion gives an empty string, which a test cannot tell from empty text.
    if (!node.toText(&text, false, false))
        return {};
    std::string out = dzt::toUtf8(std::u16string_view(text));
    // The buffer belongs to this function and is an array, so it is released with delete[] once
    // the UTF-8 copy exists.
    delete[] text;
    return out;
}

std::unique_ptr<CProNodeBase> parseText(const std::string& text)
{
    std::u16string wide = dzt::fromUtf8(text);
    // The caller owns the tree; should the parser return null, the result is an empty pointer, so
    // check it before use.
    return std::unique_ptr<CProNodeBase>(parseProNodeText(wide.c_str()));
}

} // namespace dzt::test
