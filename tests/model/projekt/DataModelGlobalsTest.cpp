// The data model's globals are made in their specified order, as one row of
// the library's start-up list, and are gone or empty after the teardown.

#include "model/project/DataModelGlobals.h"

#include "entry/StartupList.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/ProjectStringTable.h"
#include "model/project/VariableRegistry.h"
#include "model/pronode/AttValueCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DataModelGlobalsTest, TableFollowsTheConstructionOrder)
{
    // The names are compared as a whole vector, so a global that is added, renamed or moved in the
    // table has to be changed here at the same position.
    const std::vector<std::string> expected = { "library module", "element-id registry", "extension registry",
        "project variables", "element users", "project", "partner list", "string table", "element callbacks",
        "element naming", "element type registry", "output-pane settings" };
    std::vector<std::string> names;
    for (const auto& global : dzt::model::dataModelGlobals())
        names.push_back(global.name);
    EXPECT_EQ(names, expected);

    // One row of the start-up list, after the shared record.
    std::vector<std::string> startup;
    for (const auto& entry : dzt::entry::startupEntries())
        startup.push_back(entry.name);
    auto hostState = std::find(startup.begin(), startup.end(), "CHostState");
    auto model = std::find(startup.begin(), startup.end(), "data model globals");
    // A missing model row would make model the end iterator, and the order check below would then
    // pass for any hostState that was found. A missing CHostState needs no such guard: end is not
    // less than model, so that check fails.
    ASSERT_NE(model, startup.end());
    EXPECT_LT(hostState, model);
}

TEST(DataModelGlobalsTest, CreateMakesThemReadyAndDestroyEmptiesThem)
{
    // Tearing down first gives a known start whatever ran before, so the change of projektExists
    // from false to true comes from the create call alone.
    dzt::model::destroyDataModelGlobals();
    EXPECT_FALSE(dzt::model::projektExists());
    dzt::model::createDataModelGlobals();
    EXPECT_TRUE(dzt::model::projektExists());
    // The codec refers to the project's string table.
    attValueBegin();
    attValueAddStringRef(u"Raum");
    // The table is new, so the first string gets index 0. Finding it here shows that the codec
    // wrote into the project's table and not into one of its own.
    EXPECT_EQ(dzt::model::ProjectStringTable::instance().find(u"Raum"), 0);

    registerVariable(1.0, u"x", u"H", 1);
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, &CObject::classCObject);
    dzt::RuntimeClassRecord room("Room");
    registerChildType(PT_WOHNUNG, PT_RAUM, room, u"RAUM", u"Raum", true);
    // The variable, extension, string and child type put in above give the size and lookup checks
    // below something to lose. The globals stay destroyed when the test ends.
    dzt::model::destroyDataModelGlobals();
    EXPECT_FALSE(dzt::model::projektExists());
    EXPECT_EQ(dzt::model::VariableRegistry::instance().size(), 0u);
    EXPECT_EQ(dzt::model::ExtensionRegistry::instance().size(), 0u);
    EXPECT_EQ(dzt::model::ProjectStringTable::instance().size(), 0u);
    EXPECT_EQ(getClassOfType(PT_RAUM), nullptr);
    EXPECT_EQ(dzt::model::ElementIdRegistry::instance().size(), 0u);
}

} // namespace
