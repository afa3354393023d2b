// Fuzzes element reading: any ProNode tree read into a small building
// structure with a building and variable tables (as a file load and as a
// copy) must not crash, and once read, what it writes must read back to the
// same text; a paste of it must not crash either. DZT_FUZZ_SHOW=1 prints the two texts of a mismatch.

#include "elements/CGebaeude.h"
#include "elements/CVarTabelle.h"
#include "model/element/CProElement.h"
#include "model/element/CProElex.h"
#include "model/element/ElementClipboard.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/VariableRegistry.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/PartnerList.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/FuzzSupport.h"

#include <cstdio>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The kit's building structure, and components below components for deeper trees.
void registerTypes()
{
    using dzt::test::IoComponent;
    dzt::test::registerIoTypes();
    registerChildType(PT_RAUMBAUTEIL, PT_RAUMBAUTEIL, RUNTIME_CLASS(IoComponent), u"Raumbauteil", u"C", true);
    // Variable tables, whose variables go through the project's store.
    registerChildType(PT_WOHNUNG, PT_VARTABELLE, RUNTIME_CLASS(CVarTabelle), u"VarTabelle", u"V", true);
    // The building, which keeps its trade-root nodes behind its sections.
    registerChildType(PT_WOHNUNG, PT_GEBAEUDE, RUNTIME_CLASS(CGebaeude), u"GEBAEUDE", u"B", true);
}

// Reads a copy of the tree into a fresh root element and answers what the root writes.
std::u16string readAndWrite(const CProNodeBase& tree, bool loading)
{
    auto copy = std::make_unique<CProNodeBase>();
    copy->copyFrom(tree);
    // The tables write what the store holds: each reading starts from an empty store.
    dzt::model::VariableRegistry::instance().clear();
    std::u16string written;
    {
        dzt::test::IoApartment root;
        root.setProNode(copy.release(), loading);
        std::unique_ptr<CProNodeBase> node(root.getProNode());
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
        registerTypes();
        return true;
    }();
    (void)once;
    // The record of message boxes keeps every box shown: each input starts from an empty one.
    dzt::win::MessageBoxScript::instance().clear();
    std::unique_ptr<CProNodeBase> tree(
        dzt::readProNodeBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (!tree)
        return 0;
    // A copy's first read settles what it may leave open (numbers, ids); from then on
    // writing and reading agree. A file load agrees from its first read on.
    for (bool loading : { true, false }) {
        const std::u16string first = readAndWrite(*tree, loading);
        if (first.empty())
            continue;
        std::unique_ptr<CProNodeBase> again(parseProNodeText(first.c_str()));
        if (!again)
            std::abort(); // the writer made text the parser refuses
        const std::u16string second = readAndWrite(*again, true);
        // A file load is a fixed point at once: what it wrote reads back to the same text.
        if (loading && second != first) {
            if (std::getenv("DZT_FUZZ_SHOW"))
                std::fprintf(stderr, "--- first\n%s\n--- second\n%s\n", dzt::toUtf8(first).c_str(),
                    dzt::toUtf8(second).c_str());
            std::abort();
        }
        std::unique_ptr<CProNodeBase> third(parseProNodeText(second.c_str()));
        if (!third)
            std::abort();
        const std::u16string settled = readAndWrite(*third, true);
        if (settled != second) {
            if (std::getenv("DZT_FUZZ_SHOW"))
                std::fprintf(stderr, "loading %d\n--- second\n%s\n--- third\n%s\n", loading ? 1 : 0,
                    dzt::toUtf8(second).c_str(), dzt::toUtf8(settled).c_str());
            std::abort(); // what an element writes must read back to the same text
        }
    }
    {
        dzt::test::IoRoom source;
        source.setProNode(tree.release(), true);
        dzt::test::IoApartment target;
        if (source.copyToClipboard())
            pasteElementFromClipboard(&target, PT_RAUM);
    }
    dzt::model::PartnerList::instance().clearLinks();
    return 0;
}
