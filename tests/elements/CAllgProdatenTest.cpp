/*
 * Checks the project's general data record: how it reads and writes its attributes and how it
 * calculates areas, perimeter, height and volume. Record and project are tied both ways: a new
 * record becomes the project's, and reading sets flags on the project, while the module states
 * written and the building height come from the project. Tests that lend local objects to the
 * project take them out again before those objects go out of scope.
 */
#include "elements/BuildingElementServices.h"
#include "elements/CAllgProdaten.h"

#include "base/services/BuildingServices.h"
#include "base/services/ServiceRecord.h"
#include "model/project/CProjekt.h"
#include "model/project/CZtModuleItem.h"
#include "model/project/ModuleClassRecords.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string valueOf(const CProNodeBase& node, const char16_t* name)
{
    const CProAttBase* a = node.findAttribute(name);
    return a ? dzt::toUtf8(a->getValue().view()) : std::string("<none>");
}

// Adds the attributes in the order of the rows, which matters where a later attribute overrides or
// extends an earlier one. The caller owns the node until it passes it to setProNode.
CProNodeBase* recordNode(std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows)
{
    auto* node = new CProNodeBase(u"AllgProdaten");
    for (const auto& [name, value] : rows)
        node->addAttribute(name, value);
    return node;
}

TEST(CAllgProdatenTest, NewRecordIsTheProjectsAndWritesItsDefaults)
{
    CProjekt* project = getCurrentProjekt();
    // This flag belongs to the project but takes part in the record's GD text, so it is set before
    // that text is compared.
    project->sectionFlags = 1;
    auto record = std::make_unique<CAllgProdaten>();
    EXPECT_EQ(project->getGeneralData(), record.get());
    EXPECT_EQ(record->getTag(), CString(u"AllgProdaten"));
    EXPECT_EQ(record->getExtensionId(), 16u);
    std::unique_ptr<CProNodeBase> node(record->getProNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName().view(), u"AllgProdaten");
    EXPECT_EQ(valueOf(*node, u"GD"), "::0:0:0:0:0:1:2:0:0:70:130:1:0:");
    EXPECT_EQ(valueOf(*node, u"kuehllastzone"), "1:1::");
    EXPECT_EQ(valueOf(*node, u"GebDaten"), "0:1:0:0:0:0::0:0:0:0:0:");
    EXPECT_EQ(node->getChildCount(), 0u);
    record.reset();
    // The destructor withdraws the record, so the project keeps no pointer to a deleted object.
    EXPECT_EQ(project->getGeneralData(), nullptr);
    // The temporary pointer lives until the end of the full expression, so the cast result is
    // tested while the object still exists.
    EXPECT_TRUE(dynamic_cast<CAllgProdaten*>(
        std::unique_ptr<CObject>(dzt::model::moduleRuntimeClass("CAllgProdaten")->CreateObject()).get()));
}

TEST(CAllgProdatenTest, ReadsItsAttributes)
{
    CProjekt* project = getCurrentProjekt();
    CAllgProdaten record;
    auto* node = recordNode({ { u"GD", u"Berlin:Mitte:3:4:1.5:2.5:1:0:3:4:1:71:131:1:1:" },
        { u"kuehllastzone", u"0:3::" }, { u"GebDaten", u"5:0:10:12.345:0:3:99:0:8:0:0:0:" },
        { u"gd", u"kept:" }, { u"MStat", u"112:1:" }, { u"MStat2", u"112:0:" } });
    // The child is there to show below that writing the record does not bring it back.
    node->addChild(u"Kind");
    record.setProNode(node, true);
    EXPECT_EQ(record.locationText1, CString(u"Berlin"));
    EXPECT_EQ(record.locationInt2, 4);
    EXPECT_EQ(record.locationValue2, 2.5);
    EXPECT_EQ(record.windyRegion, 1);
    EXPECT_EQ(record.gdInt4, 131);
    EXPECT_EQ(project->sectionFlags, 1);
    EXPECT_EQ(project->apartmentFlag, 1);
    // The leading 0 of "0:3::" does not become the first zone's text: the first two zones both get
    // 3, and the third stays empty.
    EXPECT_EQ(record.coolingZone1, CString(u"3"));
    EXPECT_EQ(record.coolingZone2, CString(u"3"));
    EXPECT_TRUE(record.coolingZone3.IsEmpty());
    EXPECT_EQ(record.buildingDataInt, 5);
    EXPECT_EQ(record.detachedHouse, 0); // GebDaten's field comes last
    EXPECT_EQ(record.manualHeight, 3);
    EXPECT_EQ(record.secondLength, 8);
    // The list is flat, each id followed by its state. 112:1 from MStat arrives as 80, 1, while
    // 112:0 from MStat2 keeps its id.
    const std::vector<DWORD> states = { 80, 1, 112, 0 };
    EXPECT_EQ(record.moduleStates, states);

    // Names are compared exactly: "gd" stays and is written back.
    std::unique_ptr<CProNodeBase> written(record.getProNode());
    EXPECT_EQ(valueOf(*written, u"gd"), "kept:");
    EXPECT_EQ(written->getChildCount(), 0u);
    // afterLoad empties the list, so the states can be inspected only before it.
    record.afterLoad();
    EXPECT_TRUE(record.moduleStates.empty());
}

TEST(CAllgProdatenTest, ModuleStatesAreWrittenFromTheProject)
{
    CProjekt* project = getCurrentProjekt();
    CZtModuleItem item;
    item.moduleId = 80;
    item.enabled = 1;
    // The project holds the address of a local item. It is taken out right after writing, before
    // the item is destroyed.
    project->moduleItems().push_back(&item);
    CAllgProdaten record;
    std::unique_ptr<CProNodeBase> node(record.getProNode());
    project->moduleItems().pop_back();
    EXPECT_EQ(valueOf(*node, u"MStat2"), "80:1:");
}

struct AreaCase {
    double length, width, manualArea;
    double area;
};

// A manual area above 0 wins over length times width: 150 replaces 10 * 12.345 = 123.45, while 0
// and -5 leave the product in force.
const AreaCase kAreaCases[] = {
    { 10, 12.345, 0, 123.45 },
    { 10, 12.345, 150, 150 },
    { 10, 12.345, -5, 123.45 },
    { 10, 0, 0, 0 },
};

TEST(CAllgProdatenTest, AreasAndPerimeter)
{
    CAllgProdaten record;
    for (const AreaCase& row : kAreaCases) {
        record.length = row.length;
        record.width = row.width;
        record.manualArea = row.manualArea;
        EXPECT_DOUBLE_EQ(record.getBuildingArea(), row.area);
    }
    record.secondLength = 8;
    record.secondWidth = 0;
    // A ground floor side of 0 makes the perimeter 0 too, not 2 * 8 = 16.
    EXPECT_EQ(record.getGroundFloorPerimeter(), 0);
    EXPECT_EQ(record.getGroundFloorArea(), 0);
    EXPECT_FALSE(dzt::buildingServices().isGeneralDataComplete(&record));
    record.secondWidth = 2.5;
    record.width = 12;
    // The ground floor uses the second pair of sides, not length and width: 2 * (8 + 2.5) = 21,
    // and 8 * 2.5 = 20 for the area.
    EXPECT_DOUBLE_EQ(record.getGroundFloorPerimeter(), 21);
    EXPECT_DOUBLE_EQ(record.getGroundFloorArea(), 20);
    EXPECT_TRUE(dzt::buildingServices().isGeneralDataComplete(&record));
}

// A construction section of the test's own.
struct TestSection : CProElement, dzt::elements::SectionHeightSource {
    explicit TestSection(double h)
        : CProElement(PT_BAUABSCHNITT)
        , height(h)
    {
    }
    // Gives a fixed height through the interface, so that the building height can be checked
    // without floors.
    double getSectionHeight() override { return height; }
    double height;
};

TEST(CAllgProdatenTest, HeightAndVolume)
{
    CProjekt* project = getCurrentProjekt();
    CAllgProdaten record;
    EXPECT_EQ(record.getBuildingHeight(), 0);
    CProElement building(PT_GEBAEUDE);
    building.addChild(new TestSection(9.5));
    building.addChild(new TestSection(12.0));
    project->buildings().push_back(&building);
    record.length = 10;
    record.width = 10;
    // The highest section counts, not the sum of 9.5 and 12.
    EXPECT_EQ(record.getBuildingHeight(), 12.0);
    // 10 * 10 * 12 = 1200, with the height taken from the sections.
    EXPECT_EQ(record.getBuildingVolume(), 1200);
    record.manualHeight = 3;
    EXPECT_EQ(record.getBuildingHeight(), 3);
    record.manualVolume = 7;
    // The manual volume wins over the calculated one, which would be 10 * 10 * 3 = 300.
    EXPECT_EQ(record.getBuildingVolume(), 7);
    // The building is a local object. No fatal assertion stands above, so this line is reached
    // even when an expectation fails.
    project->buildings().pop_back();
}

} // namespace
