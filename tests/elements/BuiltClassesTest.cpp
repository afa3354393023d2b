/*
 * Registers the library module and checks that its classes can be found and made: by parent type
 * and tag, by class name alone, and then on a component and a project made afterwards.
 * Registration fills state that the tag lookup and a new project read, so each test calls
 * registerTypes before anything else. The last test also replaces the current project, which is
 * shared, and discards its own at the end.
 */
#include "elements/CAllgProdaten.h"
#include "elements/CBauteilElement.h"
#include "elements/CElexBauteil.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/project/myExtensionModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Parent type and tag together are the lookup key, and className is what must come back. A tag may
// stand under several parents: RAUM is listed under PT_WOHNUNG and under PT_STDFLGRUPPE, and both
// lead to Raum.
struct BuiltRow {
    enProType parent;
    const char16_t* tag;
    const char* className;
};

// Rows of the library module's registration whose classes are built here.
const BuiltRow kBuiltRows[] = {
    { PT_PROJEKT, u"GEBAEUDE", "CGebaeude" },
    { PT_PROJEKT, u"TEEFILTER", "CTreeFilter" },
    { PT_PRJDATR, u"PrjDatA", "CProjdatenAddr" },
    { PT_PRJDATR, u"PrjDatB", "CProjdatenBemerk" },
    { PT_STDFLAECHEN, u"StdFlGruppe", "CVarsStdFlGruppe" },
    { PT_GEBAEUDE, u"BAUABSCHNITT", "CBauabschnitt" },
    { PT_BAUABSCHNITT, u"GESCHOSS", "Geschoss" },
    { PT_GESCHOSS, u"WOHNUNG", "CWohnung" },
    { PT_WOHNUNG, u"RAUM", "Raum" },
    { PT_STDFLGRUPPE, u"RAUM", "Raum" },
    { PT_BAUTEILGRUPPE, u"BauteilB", "CBauteilElementB" },
    { PT_BAUTEILGRUPPE, u"BauteilFV", "CBauteilElementFV" },
    { PT_BAUTEILTAB, u"BauteilGruppe", "CBauteilElementGruppe" },
    { PT_BAUTEILGRUPPE, u"BauteilGruppe", "CBauteilElementGruppe" },
    { PT_BAUTEILGRUPPE, u"BauteilBV", "CBauteilElementBV" },
    { PT_RAUM, u"Raumbauteil", "CZtBauteil" },
    { PT_RAUMBAUTEIL, u"Raumbauteil", "CZtBauteil" },
    { PT_BAUTAB, u"BauEle", "CBaustoffElement" },
    { PT_STAMMDATEN, u"BauTab", "CBaustoffElementGruppe" },
    { PT_BAUTAB, u"BauTab", "CBaustoffElementGruppe" },
    { PT_ROOTTRINKWASSER, u"STRANGTW", "CStrangTw" },
    { PT_ROOTGAS, u"STRANGGAS", "CStrangGas" },
};

TEST(BuiltClassesTest, TheModulesRowsFindRealClasses)
{
    dzt::model::baseModule().registerTypes();
    for (const BuiltRow& row : kBuiltRows) {
        SCOPED_TRACE(row.className);
        CRuntimeClass* runtimeClass = getClassByTag(row.parent, row.tag);
        ASSERT_NE(runtimeClass, nullptr);
        // A placeholder class would pass the null check above, so it is ruled out separately.
        EXPECT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
        EXPECT_STREQ(runtimeClass->m_lpszClassName, row.className);
        // CreateObject hands over a new object, or null for a class that cannot be created
        // dynamically. The pointer deletes it at the end of each pass.
        std::unique_ptr<CObject> made(runtimeClass->CreateObject());
        EXPECT_NE(made, nullptr);
    }
    // Classes found by name alone: the roots the project makes, the tables and the general data.
    for (const char* name : { "CVarsTreeItem", "CVarsTreeFolder", "CVarsRaumliste", "CProjdatenRoot", "CVarTabelle",
             "CAllgProdaten", "CBaustoffTreeItem", "CBaustoffListe", "CBauteilTreeItem", "CBauteilListe",
             "CElexBauteil", "CBauteilSchicht", "CRootElektro", "CRootTrinkwasser", "CRootGas" }) {
        SCOPED_TRACE(name);
        // This lookup needs no parent and no tag, which is why these classes have no row in the
        // table above.
        CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass(name);
        EXPECT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
        std::unique_ptr<CObject> made(runtimeClass->CreateObject());
        EXPECT_NE(made, nullptr);
    }
}

// A layered component carries its flag record.
TEST(BuiltClassesTest, TheLayeredComponentCarriesItsFlagRecord)
{
    dzt::model::baseModule().registerTypes();
    CBauteilElementB component;
    // The cast gives null for a missing record as well as for one of another class, so one
    // expectation covers both.
    EXPECT_NE(dynamic_cast<CElexBauteil*>(component.getElexById(0x100A0)), nullptr);
}

// A project made once the module registered its extensions carries its own general data.
TEST(BuiltClassesTest, TheProjectTakesItsGeneralData)
{
    dzt::model::baseModule().registerTypes();
    // The old project goes after the registration, so that the next getCurrentProjekt makes one
    // that knows the extensions.
    dzt::model::resetProjektForTests();
    CProjekt* project = getCurrentProjekt();
    auto* record = dynamic_cast<CAllgProdaten*>(project->getGeneralData());
    ASSERT_NE(record, nullptr);
    // The lookup by name must lead to the same object, not to a second record.
    EXPECT_EQ(project->getElex(u"AllgProdaten"), record);
    dzt::model::resetProjektForTests(); // destroyed with its project
}

} // namespace
