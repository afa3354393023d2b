// The CAD synchronisation of the structure: nothing without the product's CAD
// link or when the CAD bracket does not open; the section stops at the first
// child that fails, floors and apartments pass it to every child, and a room
// answers whether the bracket opens.

#include "elements/CBauabschnitt.h"
#include "elements/CWohnung.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"

#include "base/host/CadLink.h"
#include "base/locale/SiblingLibraries.h"
#include "platform/module/ModuleTable.h"
#include "tests/elements/StructureTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class FailingFloor : public Geschoss {
public:
    int syncCadObjects() override { return ++calls, 0; }
    int calls = 0;
};

TEST(StructureCadTest, SyncNeedsTheLinkAndTheBracket)
{
    dzt::host::cad::connectionAvailable(0); // binds the CAD stand-in
    HMODULE cadModule = dzt::siblings::cadCon.module();
    ASSERT_NE(cadModule, nullptr);
    auto script = reinterpret_cast<void (*)(std::int32_t, std::int32_t, std::int32_t)>(
        GetProcAddress(cadModule, "dztCadScript"));
    ASSERT_NE(script, nullptr);

    CBauabschnitt section;
    Geschoss* floor = section.getOrCreateGeschoss(0, true);
    auto* failing = new FailingFloor;
    section.addChild(failing);
    auto* second = new FailingFloor;
    section.addChild(second);
    CProElement* apartment = floor->addChild(new CWohnung);
    auto* room = dynamic_cast<Raum*>(apartment->addChild(new Raum));

    struct Case {
        const char* what;
        bool cadProduct;
        bool bracketOpens;
        int room, apartment, floor, section;
    };
    const Case cases[] = {
        { "no CAD link", false, true, 0, 0, 0, 0 },
        { "bracket closed", true, false, 0, 0, 0, 0 },
        { "bracket open", true, true, 1, 1, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script(1, 0, c.bracketOpens ? 1 : 0);
        std::unique_ptr<dzt::test::ProductFlagsHost> host;
        if (c.cadProduct)
            host = std::make_unique<dzt::test::ProductFlagsHost>(0, 1);
        failing->calls = second->calls = 0;
        EXPECT_EQ(room->syncCadObjects(), c.room);
        EXPECT_EQ(apartment->syncCadObjects(), c.apartment);
        EXPECT_EQ(floor->syncCadObjects(), c.floor);
        EXPECT_EQ(section.syncCadObjects(), c.section);
        // The section stops at the first floor that fails.
        EXPECT_EQ(failing->calls, c.section == 0 && c.bracketOpens && c.cadProduct ? 1 : 0);
        EXPECT_EQ(second->calls, 0);
    }
    script(0, 0, 0);
}

} // namespace
