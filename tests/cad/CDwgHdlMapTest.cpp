// The CAD handle maps: one handle per element and category across drawings,
// records without entries write nothing, equal drawings merge, and a project
// read and saved without a CAD system keeps every handle.

#include "cad/CDwgHdlMap.h"
#include "base/services/CadServices.h"
#include "base/services/ServiceRecord.h"
#include "model/element/CProElement.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dzt::CadHandleKind;
using dzt::CadView;

class Element : public CProElement {
public:
    explicit Element(DWORD id)
        : CProElement(PT_RAUM)
    {
        // The id has to be set before registering, because the registry is given nothing but the
        // element itself.
        m_id = id;
        registerElementId(this);
    }
};

std::string nodeText(const CProNodeBase& node)
{
    // toText allocates the buffer and leaves it to the caller, so the text is copied out as UTF-8
    // before delete[]. When toText reports failure the result is an empty string and nothing is
    // freed.
    LPTSTR text = nullptr;
    if (!node.toText(&text))
        return {};
    std::string out = dzt::toUtf8(std::u16string_view(text));
    delete[] text;
    return out;
}

// Collects what a project save would get from the maps: the nodes are hung under a throwaway
// parent and turned to text in child order. An empty vector means that no map wrote a node.
std::vector<std::string> writtenMaps()
{
    CProNodeBase parent(u"P");
    dzt::cadServices().writeHandleMapNodes(parent);
    std::vector<std::string> out;
    for (const CProNodeBase* child : parent.children())
        out.push_back(nodeText(*child));
    return out;
}

CProNodeBase* mapNode(const char* text)
{
    // The converted string is a temporary that lives until the end of this statement, which is
    // long enough for the parser to read it.
    return parseProNodeText(dzt::fromUtf8(text).c_str());
}

TEST(CDwgHdlMapTest, OneHandlePerElementAndCategory)
{
    Element room(10);
    dzt::CadServices& cad = dzt::cadServices();
    // Mind the argument order: setElementHandle takes the handle before the drawing, while
    // findElementByHandle takes the drawing before the handle.
    ASSERT_TRUE(cad.setElementHandle(CadView::ThreeD, &room, u"L1", u"A", CadHandleKind::Label));
    // Same element, view and kind as the call before, so this moves the label: L1 in drawing A is
    // dropped and L2 in drawing B is the one that counts.
    ASSERT_TRUE(cad.setElementHandle(CadView::ThreeD, &room, u"L2", u"B", CadHandleKind::Label));
    EXPECT_FALSE(cad.hasElementHandle(CadView::ThreeD, u"A", &room, CadHandleKind::Label));
    EXPECT_EQ(cad.findElementByHandle(CadView::ThreeD, u"A", u"L1", CadHandleKind::Label), nullptr);
    EXPECT_EQ(cad.findElementByHandle(CadView::ThreeD, u"B", u"L2", CadHandleKind::Label), &room);
    // The other categories are apart.
    EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, u"B", u"L2", CadHandleKind::Label), nullptr);
    EXPECT_EQ(cad.findElementByHandle(CadView::ThreeD, u"B", u"L2", CadHandleKind::Entity), nullptr);

    // Drawing A has no entry left and writes nothing; B writes its one.
    EXPECT_EQ(writtenMaps(),
        (std::vector<std::string> { "[DwgHdlMap]\r\nDrawing::B:\r\nEB3D:10:L2:\r\n[ENDE_DwgHdlMap]\r\n" }));

    // An element that goes takes its handles with it.
    {
        Element gone(11);
        cad.setElementHandle(CadView::TwoD, &gone, u"G", nullptr, CadHandleKind::Entity);
        // Found while the element lives, which shows that the miss after the block comes from the
        // element's end and not from a handle that was never stored.
        EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, nullptr, u"G", CadHandleKind::Entity), &gone);
    }
    EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, nullptr, u"G", CadHandleKind::Entity), nullptr);
}

TEST(CDwgHdlMapTest, ReadingMergesEqualDrawingsAndKeepsUnknownElements)
{
    Element a(20);
    Element b(21);
    dzt::CadServices& cad = dzt::cadServices();
    // In an entry, EH stands for an entity and EB for a label, followed by the view, the element
    // id and the handle. EH3D:20:A3 is therefore found below as the 3D entity A3 of element 20.
    ASSERT_TRUE(cad.readHandleMapNode(
        mapNode("[DwgHdlMap]\r\nDrawing:Plan:ID1:\r\nEH3D:20:A3:\r\nEB2D:21:B2:\r\n[ENDE_DwgHdlMap]\r\n"), true));
    // Name and id equal those of the first node, so these entries join its record instead of
    // opening another. No element has the id 555; its entry must survive all the same.
    ASSERT_TRUE(cad.readHandleMapNode(
        mapNode("[DwgHdlMap]\r\nDrawing:Plan:ID1:\r\nEH2D:21:B1:\r\nEH3D:555:X:\r\n[ENDE_DwgHdlMap]\r\n"), true));
    ASSERT_TRUE(cad.readHandleMapNode(
        mapNode("[DwgHdlMap]\r\nDrawing:Schnitt:ID2:\r\nEB3D:20:S:\r\n[ENDE_DwgHdlMap]\r\n"), true));

    // Three nodes were read but two drawings are expected, since both Plan nodes end up in one
    // record.
    int records = 0;
    for (CDwgHdlMap* map = CDwgHdlMap::first(); map; map = map->next())
        ++records;
    EXPECT_EQ(records, 2);
    EXPECT_EQ(cad.findElementByHandle(CadView::ThreeD, u"ID1", u"A3", CadHandleKind::Entity), &a);
    EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, u"ID1", u"B1", CadHandleKind::Entity), &b);
    // B2 came with the first node and B1 with the second. Finding both under ID1 shows that
    // merging added entries and did not replace the earlier ones.
    EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, u"ID1", u"B2", CadHandleKind::Label), &b);
    EXPECT_TRUE(cad.hasElementHandle(CadView::ThreeD, u"ID2", &a, CadHandleKind::Label));

    // Oldest first, categories in order; the entry of an element not there is written back.
    EXPECT_EQ(writtenMaps(),
        (std::vector<std::string> { "[DwgHdlMap]\r\nDrawing:Plan:ID1:\r\nEH3D:20:A3:\r\nEH3D:555:X:\r\nEH2D:21:B1:\r\n"
                                    "EB2D:21:B2:\r\n[ENDE_DwgHdlMap]\r\n",
            "[DwgHdlMap]\r\nDrawing:Schnitt:ID2:\r\nEB3D:20:S:\r\n[ENDE_DwgHdlMap]\r\n" }));

    // Both elements are still alive here, so the records go through this call and not because
    // their elements ended.
    cad.clearDwgHdlMaps();
    EXPECT_EQ(CDwgHdlMap::first(), nullptr);
}

TEST(CDwgHdlMapTest, ProjectRoundTripKeepsEveryHandle)
{
    dzt::test::TempDir dir;
    CProjekt* project = getCurrentProjekt();
    const std::u16string fixture = dzt::sys::fromFsPath(dzt::test::dataDir() / "project-cad-handles.pro");
    const std::u16string first = dzt::sys::fromFsPath(dir / "first.pro");
    const std::u16string second = dzt::sys::fromFsPath(dir / "second.pro");

    // Runs once after each load. The elements are fetched by id every time, because the project is
    // reset and read again between the two calls. A failed ASSERT leaves only this lambda; the
    // test body carries on.
    auto check = [](const char* when) {
        SCOPED_TRACE(when);
        dzt::CadServices& cad = dzt::cadServices();
        CProElement* t = getElementById(61);
        CProElement* h = getElementById(62);
        ASSERT_TRUE(t && h);
        EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, nullptr, u"2A", CadHandleKind::Entity), t);
        EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, nullptr, u"2B", CadHandleKind::Label), t);
        EXPECT_EQ(cad.findElementByHandle(CadView::ThreeD, u"DWG7", u"3A", CadHandleKind::Entity), t);
        EXPECT_EQ(cad.findElementByHandle(CadView::ThreeD, u"ID1", u"9F", CadHandleKind::Entity), h);
        EXPECT_EQ(cad.findElementByHandle(CadView::TwoD, u"ID1", u"9E", CadHandleKind::Label), h);
    };

    // Starts from an empty project, so that nothing an earlier test left behind can answer the
    // lookups.
    project->resetProjekt();
    ASSERT_TRUE(project->loadProjectFile(fixture.c_str(), false));
    check("after the first load");
    ASSERT_TRUE(project->saveProjectFile(first.c_str()));
    project->resetProjekt();
    // The reset must empty the maps as well, otherwise the second check could pass on handles left
    // from the first load.
    EXPECT_EQ(CDwgHdlMap::first(), nullptr);
    ASSERT_TRUE(project->loadProjectFile(first.c_str(), false));
    check("after loading what was saved");
    ASSERT_TRUE(project->saveProjectFile(second.c_str()));
    const std::string saved = dzt::test::readFileBytes(dir / "first.pro");
    // The two saved files are compared with each other and not with the fixture. The first save
    // may lay the text out differently, but loading and saving once more must give the same bytes.
    EXPECT_EQ(dzt::test::readFileBytes(dir / "second.pro"), saved);
    // The check above does not ask for id 999, so its entry is looked for in the saved text
    // itself. The whole file is printed if it is missing.
    EXPECT_NE(saved.find("EH3D:999:77:"), std::string::npos) << saved;
}

} // namespace

namespace {

// The label queries answer from the maps setElementHandle fills: the drawing without an id
// is the active one.
TEST(CadLabelQueriesTest, DrawingHandleAndStateFromTheMaps)
{
    dzt::CadServices& cad = dzt::cadServices();
    Element element(0x5101);
    Element other(0x5102);
    // With no handle set, the drawing is empty and the state is 0.
    EXPECT_TRUE(cad.getElementDrawing3D(&element, CadHandleKind::Label).IsEmpty());
    EXPECT_EQ(cad.getElementDrawingState3D(&element, CadHandleKind::Label), 0);

    ASSERT_TRUE(cad.setElementHandle(CadView::ThreeD, &element, u"1A", nullptr, CadHandleKind::Label));
    EXPECT_EQ(cad.getElementHandle3D(nullptr, &element, CadHandleKind::Label).toUtf8(), "1A");
    EXPECT_EQ(cad.getElementDrawingState3D(&element, CadHandleKind::Label), 1);
    // The active drawing also answers with an empty id, just as an element without a label does.
    // Only the state tells them apart: 1 here, 0 before the handle was set.
    EXPECT_TRUE(cad.getElementDrawing3D(&element, CadHandleKind::Label).IsEmpty());
    // The entity category and the 2D view are other maps.
    EXPECT_EQ(cad.getElementDrawingState3D(&element, CadHandleKind::Entity), 0);
    cad.setElementHandle(CadView::TwoD, &other, u"2B", nullptr, CadHandleKind::Label);
    EXPECT_EQ(cad.getElementDrawingState3D(&other, CadHandleKind::Label), 0);

    // Moved to another drawing: state 2, found there and no longer in the active one.
    cad.setElementHandle(CadView::ThreeD, &element, u"3C", u"Plan2", CadHandleKind::Label);
    EXPECT_EQ(cad.getElementDrawingState3D(&element, CadHandleKind::Label), 2);
    EXPECT_EQ(cad.getElementDrawing3D(&element, CadHandleKind::Label).toUtf8(), "Plan2");
    EXPECT_EQ(cad.getElementHandle3D(u"Plan2", &element, CadHandleKind::Label).toUtf8(), "3C");
    EXPECT_TRUE(cad.getElementHandle3D(nullptr, &element, CadHandleKind::Label).IsEmpty());

    // An empty handle forgets the label.
    cad.setElementHandle(CadView::ThreeD, &element, u"", nullptr, CadHandleKind::Label);
    EXPECT_EQ(cad.getElementDrawingState3D(&element, CadHandleKind::Label), 0);
}

// Without a CAD connection the drawing services change nothing and an update answers 0.
TEST(CadLabelQueriesTest, TheBaseDrawsNothing)
{
    // A plain CadServices object, separate from the one cadServices() returns, so the maps used by
    // the other tests play no part.
    dzt::CadServices base;
    CString handle(u"7"), drawing(u"D");
    base.prepareCadLayersQuiet(2);
    base.SetInsertLayerNames(u"L", u"1");
    // The handle and the drawing are handed over as variables so that the test can see both come
    // back unchanged, as 7 and D.
    base.InsertElementLabel(u"x.dwg", handle, { u"NR", u"1" }, drawing, true);
    base.InsertElementLabelAt(u"x.dwg", handle, { u"NR", u"1" }, drawing, 1, 2, 3, true);
    EXPECT_EQ(handle.toUtf8(), "7");
    EXPECT_EQ(drawing.toUtf8(), "D");
    EXPECT_EQ(base.UpdateElementLabel(u"7", { u"NR", u"1" }), 0);
    // A null element is accepted here and gives state 0.
    EXPECT_EQ(base.getElementDrawingState3D(nullptr, CadHandleKind::Label), 0);
}

} // namespace
