// Fuzzes layered components: any ProNode tree read as a "BauteilB" node must
// not crash or hang in reading, the check and the U-value calculation (whose
// value follows the file's numbers, nonsense included), and once read, what
// the component writes reads back to the same text.

#include "elements/CBauteilElement.h"
#include "elements/CBauteilSchicht.h"
#include "model/element/ElementIdRegistry.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "tests/testkit/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::u16string textOf(const CProNodeBase& tree)
{
    LPTSTR text = nullptr;
    if (!tree.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

std::u16string readAndWrite(const CProNodeBase& tree)
{
    auto copy = std::make_unique<CProNodeBase>();
    copy->copyFrom(tree);
    copy->setName(u"BauteilB");
    auto component = std::make_unique<CBauteilElementB>();
    component->setProNode(copy.release(), true);
    std::unique_ptr<CProNodeBase> node(component->getProNode());
    return node ? textOf(*node) : std::u16string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every input starts as a fresh project's would: no element holds an id, the next is 2.
    auto& ids = dzt::model::ElementIdRegistry::instance();
    dzt::test::fuzzCheck(ids.size() == 0);
    ids.resetForProject();
    std::unique_ptr<CProNodeBase> tree(
        dzt::readProNodeBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (!tree)
        return 0;
    {
        auto copy = std::make_unique<CProNodeBase>();
        copy->copyFrom(*tree);
        auto component = std::make_unique<CBauteilElementB>();
        component->setProNode(copy.release(), true);
        for (int kind : { 1, 0, -1 }) {
            const double table[6] = { 0.13, 0.04, 0.13, 0.04, 0.17, 0.04 };
            component->calcUWert(0, 0, kind, table, 0);
            component->calcUWert(0, 0, kind, table, 1);
        }
        component->checkElement(0);
        std::vector<schicht> layers;
        component->getHomogenizedLayers(layers);
    }
    // The first read settles what the file leaves open (an element id of 0 gets one);
    // from then on writing and reading agree.
    const std::u16string first = readAndWrite(*tree);
    if (first.empty())
        return 0;
    std::unique_ptr<CProNodeBase> again(parseProNodeText(first.c_str()));
    dzt::test::fuzzCheck(again != nullptr);
    const std::u16string second = readAndWrite(*again);
    std::unique_ptr<CProNodeBase> third(parseProNodeText(second.c_str()));
    dzt::test::fuzzCheck(third != nullptr);
    dzt::test::fuzzCheck(readAndWrite(*third) == second);
    return 0;
}
