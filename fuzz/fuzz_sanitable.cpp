// Fuzzes the standard-fixture table's reader: any file read as the host reads
// its table (the file's "SaniTempl" node into a table under the variables
// root, completed by ensureFixtureGroups and settled by after-load) must not
// crash; every fixture answers its values along its template chain, which
// ends even when the file's codes make it close on itself; a second completion
// adds no group; and what the table writes settles: read again, it writes the
// same text. DZT_FUZZ_SHOW=1 prints the texts when it does not.

#include "elements/CSaniElem.h"
#include "elements/CSaniStdFlaechen.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "tests/testkit/FuzzSupport.h"
#include "tests/testkit/TestSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace {

void askEveryFixture(CProElement& element)
{
    for (const auto& child : element.children())
        askEveryFixture(*child);
    auto* fixture = dynamic_cast<CSaniElem*>(&element);
    if (!fixture)
        return;
    (void)fixture->getMinFlowPressure();
    (void)fixture->getMountingHeight();
    (void)fixture->getColdFlow();
    (void)fixture->getWarmContinuousFlow();
    (void)fixture->makeFixtureCode();
    (void)fixture->getName();
    (void)fixture->getIconIndex();
}

// The table read from the node as the host places it, written; empty when it writes nothing.
std::u16string readAndWrite(std::unique_ptr<CProNodeBase> node)
{
    // Each read starts from the same id counter, as each project reset starts it again: a file
    // id that meets one in use gets the same fresh id every time.
    dzt::model::ElementIdRegistry::instance().resetForProject();
    CProElement* variablesRoot = getCurrentProjekt()->getVarsTreeItem();
    dzt::test::fuzzCheck(variablesRoot != nullptr);
    auto* table = new CSaniStdFlaechen;
    dzt::test::fuzzCheck(variablesRoot->addChild(table) == table);
    table->setProNode(node.release(), true);
    table->ensureFixtureGroups();
    const int groups = table->getChildCount();
    table->ensureFixtureGroups();
    dzt::test::fuzzCheck(table->getChildCount() == groups);
    for (int kind = 1; kind <= dzt::elements::kFixtureKindCount; ++kind)
        dzt::test::fuzzCheck(table->findFixtureGroup(kind) != nullptr);
    table->afterLoad();
    askEveryFixture(*table);
    std::u16string written;
    if (std::unique_ptr<CProNodeBase> out { table->getProNode() })
        written = dzt::test::fuzzText(*out);
    // Its fixtures go with it; no user keeps a link into it.
    variablesRoot->removeChild(table, true);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = [] {
        dzt::test::resetProcessState();
        dzt::model::baseModule().registerTypes();
        return true;
    }();
    (void)once;
    auto read = dzt::elements::tryReadFixtureTableBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read.isError())
        return 0;
    const std::u16string first = readAndWrite(read.releaseValue());
    if (first.empty())
        return 0;
    // The first read settles what a file leaves open (ids, a code whose number names a fixture
    // read only later). A code whose number names no fixture is written without it, and the next
    // read takes that as a plain code and names the fixture after its kind: so a text settles
    // within two more reads, and from then on writing and reading agree.
    std::u16string texts[4] = { first };
    for (std::size_t round = 1; round < std::size(texts); ++round) {
        auto again = dzt::tryParseProNodeText(texts[round - 1].c_str());
        dzt::test::fuzzCheck(!again.isError()); // the writer made text the parser refuses
        texts[round] = readAndWrite(again.releaseValue());
        if (round >= 2 && texts[round] == texts[round - 1])
            return 0;
    }
    if (std::getenv("DZT_FUZZ_SHOW")) {
        for (const std::u16string& text : texts)
            std::fprintf(stderr, "---\n%s\n", dzt::toUtf8(text).c_str());
    }
    std::abort(); // what the table writes must settle
}
