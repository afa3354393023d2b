// Fuzzes catalogue components: any ProNode tree read as a "BauteilB" node must
// not crash or hang in reading, the check and the U-value calculation (whose
// value follows the file's numbers, nonsense included), and once read, what
// the component writes reads back to the same text. The same tree is read as a
// window, as a predefined component and merged into a component group, whose
// windows are asked for U-values by code (codes that name windows again end).

#include "elements/CBauteilElement.h"
#include "elements/CBauteilElementFV.h"
#include "elements/CBauteilListe.h"
#include "elements/CBauteilSchicht.h"
#include "elements/ComponentCodes.h"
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

template<class Component> std::u16string readAndWrite(const CProNodeBase& tree, const char16_t* tag)
{
    auto copy = std::make_unique<CProNodeBase>();
    copy->copyFrom(tree);
    copy->setName(tag);
    auto component = std::make_unique<Component>();
    component->setProNode(copy.release(), true);
    std::unique_ptr<CProNodeBase> node(component->getProNode());
    return node ? dzt::test::fuzzText(*node) : std::u16string();
}

std::u16string readAndWrite(const CProNodeBase& tree)
{
    return readAndWrite<CBauteilElementB>(tree, u"BauteilB");
}

// The written text of a window reads back to itself.
void windowRoundTrip(const CProNodeBase& tree)
{
    const std::u16string first = readAndWrite<CBauteilElementFV>(tree, u"BauteilFV");
    std::unique_ptr<CProNodeBase> again(parseProNodeText(first.c_str()));
    dzt::test::fuzzCheck(again != nullptr);
    const std::u16string second = readAndWrite<CBauteilElementFV>(*again, u"BauteilFV");
    std::unique_ptr<CProNodeBase> third(parseProNodeText(second.c_str()));
    dzt::test::fuzzCheck(third != nullptr);
    dzt::test::fuzzCheck(readAndWrite<CBauteilElementFV>(*third, u"BauteilFV") == second);
}

// Windows and predefined components read and calculated, and the tree merged into a group.
void otherComponents(const CProNodeBase& tree)
{
    {
        auto copy = std::make_unique<CProNodeBase>();
        copy->copyFrom(tree);
        auto window = std::make_unique<CBauteilElementFV>();
        window->setProNode(copy.release(), false);
        window->setNumberField(1);
        window->registerDisplayName();
        for (double size : { 0.0, 1.0, -1.0, 1e300 })
            window->calcUWert(size, size, 0, nullptr, 0);
        window->checkElement(0);
        double u = 0;
        dzt::elements::calcUwertByCode(u, u"F01", 1, 2, 0, nullptr);
        window->unregisterDisplayName();
        unregisterElementId(window.get());
    }
    {
        auto copy = std::make_unique<CProNodeBase>();
        copy->copyFrom(tree);
        copy->setName(u"BauteilBV");
        auto predefined = std::make_unique<CBauteilElementBV>();
        predefined->setProNode(copy.release(), true);
        predefined->checkElement(0);
        delete predefined->getProNode();
        unregisterElementId(predefined.get());
    }
    {
        // A group owns what it merges; its windows are asked by the codes they got.
        auto copy = std::make_unique<CProNodeBase>();
        copy->copyFrom(tree);
        auto group = std::make_unique<CBauteilElementGruppe>();
        group->mergeProNode(copy.release(), 0);
        for (const auto& child : group->children()) {
            if (auto* component = dynamic_cast<CBauteilElement*>(child.get())) {
                double u = 0;
                dzt::elements::calcUwertByCode(u, component->getNumberText(), 1, 2, 0, nullptr);
                component->checkElement(0);
            }
        }
        delete group->getProNode();
        std::vector<CProElement*> all;
        for (const auto& child : group->children())
            all.push_back(child.get());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i]->unregisterDisplayName();
            unregisterElementId(all[i]);
            for (const auto& grandChild : all[i]->children())
                all.push_back(grandChild.get());
        }
        unregisterElementId(group.get());
    }
    windowRoundTrip(tree);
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
    otherComponents(*tree);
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
