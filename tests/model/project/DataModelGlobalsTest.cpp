// The data model's globals are made in their specified order, at their place
// in the library's start-up list, and are gone or empty after the teardown.

#include "entry/StartupList.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/ProjectStringTable.h"
#include "model/project/VariableRegistry.h"
#include "model/pronode/AttValueCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks the start-up list by name and then by running it. The names below serve twice: modelRows
// uses them to pick the model's rows out of the list, and the first test uses their order as the
// expected one. The second test works on the same rows directly, calling create from front to back
// and destroy from back to front, and looks at the model's registries in between and afterwards.
const std::vector<std::string> kModelGlobals = { "library module", "old material numbers", "default sill height",
    "element-id registry", "extension registry", "project variables", "element users", "project", "partner list",
    "string table", "node handlers", "element callbacks", "element naming", "element type registry",
    "trade-root list",
    "undo buffer", "output-pane settings",
    "formula text" };

std::vector<const dzt::StateRegistration*> modelRows()
{
    std::vector<const dzt::StateRegistration*> rows;
    for (const dzt::StateRegistration* row : dzt::entry::startupEntries()) {
        // Rows come out in the order of the start-up list, not in that of the names. A swapped
        // pair therefore shows up as a difference in the first test, and a missing row as a
        // shorter list.
        if (std::find(kModelGlobals.begin(), kModelGlobals.end(), row->name) != kModelGlobals.end())
            rows.push_back(row);
    }
    return rows;
}

TEST(DataModelGlobalsTest, TableFollowsTheConstructionOrder)
{
    std::vector<std::string> names;
    for (const dzt::StateRegistration* row : modelRows())
        names.push_back(row->name);
    EXPECT_EQ(names, kModelGlobals);

    // At their place in the start-up list: together, after the shared record.
    std::vector<std::string> startup;
    for (const dzt::StateRegistration* row : dzt::entry::startupEntries())
        startup.push_back(row->name);
    // If the name were not found this would be end(), which is not before first, so the comparison
    // below fails in that case as well.
    auto hostState = std::find(startup.begin(), startup.end(), "CHostState");
    auto first = std::find(startup.begin(), startup.end(), kModelGlobals.front());
    ASSERT_NE(first, startup.end());
    EXPECT_LT(hostState, first);
    // The comparison above works on filtered rows and would still pass with other entries mixed in
    // between. This one needs the names side by side.
    EXPECT_TRUE(std::equal(kModelGlobals.begin(), kModelGlobals.end(), first));
}

TEST(DataModelGlobalsTest, CreateMakesThemReadyAndDestroyEmptiesThem)
{
    const auto rows = modelRows();
    // Runs backwards, so that a global goes before the ones created ahead of it.
    auto destroyAll = [&] {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            (*it)->destroy();
    };
    // Clears what exists already, so that the checks after create see only what the rows made.
    destroyAll();
    EXPECT_FALSE(dzt::model::projektExists());
    for (const dzt::StateRegistration* row : rows)
        row->create();
    EXPECT_TRUE(dzt::model::projektExists());
    // The codec refers to the project's string table.
    attValueBegin();
    attValueAddStringRef(u"Raum");
    EXPECT_EQ(dzt::model::ProjectStringTable::instance().find(u"Raum"), 0);

    // Puts something into the registries first. Without these entries the zero sizes after the
    // second teardown would prove nothing.
    registerVariable(1.0, u"x", u"H", 1);
    dzt::model::ExtensionRegistry::instance().add(PT_RAUM, &CObject::classCObject);
    dzt::RuntimeClassRecord room("Room");
    registerChildType(PT_WOHNUNG, PT_RAUM, room, u"RAUM", u"Raum", true);
    destroyAll();
    EXPECT_FALSE(dzt::model::projektExists());
    EXPECT_EQ(dzt::model::VariableRegistry::instance().size(), 0u);
    EXPECT_EQ(dzt::model::ExtensionRegistry::instance().size(), 0u);
    EXPECT_EQ(dzt::model::ProjectStringTable::instance().size(), 0u);
    EXPECT_EQ(getClassOfType(PT_RAUM), nullptr);
    EXPECT_EQ(dzt::model::ElementIdRegistry::instance().size(), 0u);
}

} // namespace
