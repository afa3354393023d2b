// Fuzzes the building structure's reading: any ProNode tree read as a
// construction section (floors, apartments, rooms of the real classes) as a
// file load, settled by afterLoad and the check levels, must not crash, must
// give finite heights, areas and volumes where its values are finite, and what
// it writes, once settled, must read back to the same text. DZT_FUZZ_SHOW=1
// prints the two texts of a mismatch.

#include "elements/CBauabschnitt.h"
#include "elements/CWohnung.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "model/element/PartnerList.h"
#include "model/project/CProjekt.h"
#include "model/project/VariableRegistry.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "tests/testkit/FuzzSupport.h"
#include "tests/testkit/TestSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void afterLoadAll(CProElement& element)
{
    for (const auto& child : element.children())
        afterLoadAll(*child);
    element.afterLoad();
}

// Every room's own numbers finite: then what it computes is finite too.
void checkRooms(CProElement& element)
{
    for (const auto& child : element.children())
        checkRooms(*child);
    auto* room = dynamic_cast<Raum*>(&element);
    if (!room)
        return;
    const CEinheiten* own[] = { &room->length, &room->width, &room->roomHeight, &room->ceilingThickness,
        &room->sillHeight, &room->enclosingArea };
    for (const CEinheiten* value : own) {
        if (!value->isText() && value->isValid() && std::fabs(value->getNumber()) > 1e100)
            return;
    }
    for (double manual : { room->floorAreaManual, room->netLength, room->netWidth, room->netFloorAreaManual,
             room->netVolumeManual }) {
        if (!std::isfinite(manual) || std::fabs(manual) > 1e100)
            return;
    }
    if (!std::isfinite(room->getClearHeight()) || !std::isfinite(room->getEnclosingArea(true))
        || !std::isfinite(room->getNetRoomVolume()))
        std::abort();
}

std::u16string readAndWrite(const CProNodeBase& tree, bool check)
{
    auto copy = std::make_unique<CProNodeBase>();
    copy->copyFrom(tree);
    std::u16string written;
    {
        CBauabschnitt section;
        section.setProNode(copy.release(), true);
        afterLoadAll(section);
        if (check) {
            for (int level = 0; level <= 3; ++level)
                section.checkElement(level);
            checkRooms(section);
            (void)section.getSectionHeight();
        }
        std::unique_ptr<CProNodeBase> node(section.getProNode());
        if (node)
            written = dzt::test::fuzzText(*node);
    }
    dzt::model::PartnerList::instance().clearLinks();
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = [] {
        dzt::test::resetProcessState();
        dzt::model::baseModule().registerTypes();
        registerVariable(2.75, u"Geschoss", u"H", 3);
        registerVariable(0.25, u"Decke", u"D", 2);
        return true;
    }();
    (void)once;
    // The checks may turn the project's modes on; each input starts from them off.
    getCurrentProjekt()->apartmentFlag = 0;
    getCurrentProjekt()->firstSectionValue = 0;
    std::unique_ptr<CProNodeBase> tree(
        dzt::readProNodeBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (!tree)
        return 0;
    const std::u16string first = readAndWrite(*tree, true);
    if (first.empty())
        return 0;
    std::unique_ptr<CProNodeBase> again(parseProNodeText(first.c_str()));
    if (!again)
        std::abort(); // the writer made text the parser refuses
    // The first read settles what a file may leave open (the root's id); from then on
    // writing and reading agree.
    const std::u16string second = readAndWrite(*again, false);
    std::unique_ptr<CProNodeBase> third(parseProNodeText(second.c_str()));
    if (!third)
        std::abort();
    const std::u16string settled = readAndWrite(*third, false);
    if (settled != second) {
        if (std::getenv("DZT_FUZZ_SHOW"))
            std::fprintf(stderr, "--- second\n%s\n--- third\n%s\n", dzt::toUtf8(second).c_str(),
                dzt::toUtf8(settled).c_str());
        std::abort(); // what the structure writes must read back to the same text
    }
    return 0;
}
