/*
 * Supplies a standard-fixture table to the project and reports or changes single fixtures. Loading
 * only reads the file and registers a module with the current project; the table itself appears
 * when the project calls that module at its next reset, so load() has to come before the reset
 * that should have it. The printing functions work on fixtures already in the project.
 */
#include "host/HostFixtures.h"

#include "elements/CSaniElem.h"
#include "elements/CSaniStdFlaechen.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/project/CZtExtensionModule.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"

#include <algorithm>

namespace dzthost {

// Keeps the table as read from the file for as long as the host object lives. Only the project
// reset does any work; the other hooks are empty or answer false.
class FixtureTableHost::Module : public CZtExtensionModule {
public:
    explicit Module(std::unique_ptr<CProNodeBase> table)
        : m_table(std::move(table))
    {
    }

    void onProjectReset() override
    {
        CProElement* variablesRoot = getCurrentProjekt()->getVarsTreeItem();
        if (!variablesRoot)
            return;
        auto* table = new CSaniStdFlaechen;
        // Any other answer means the tree did not take the new table, so it still belongs to this
        // function and is deleted here.
        if (variablesRoot->addChild(table, CProElement::kInsert, -1) != table) {
            delete table;
            return;
        }
        // Reading takes its node apart: each reset reads a copy.
        auto* copy = new CProNodeBase;
        copy->copyFrom(*m_table);
        table->setProNode(copy, true);
        // Runs after the node was handed over, so that groups the file already supplied are there
        // when the missing ones are completed.
        table->ensureFixtureGroups();
    }
    void registerPrintTopics() override { }
    void registerTypes() override { }
    void reserved4(DWORD_PTR, DWORD_PTR) override { }
    void onProjectLoaded() override { }
    bool reserved7(DWORD_PTR, DWORD_PTR) override { return false; }
    bool reserved8(DWORD_PTR, DWORD_PTR) override { return false; }
    bool reserved9(DWORD_PTR, DWORD_PTR) override { return false; }
    void reserved13(DWORD_PTR) override { }

private:
    std::unique_ptr<CProNodeBase> m_table;
};

FixtureTableHost::FixtureTableHost() = default;

bool FixtureTableHost::load(const std::string& file)
{
    const std::u16string path = dzt::sys::fromFsName(file);
    auto read = dzt::elements::tryReadFixtureTableFile(path.c_str());
    if (read.isError()) {
        std::fprintf(stderr, "dzthost open: --fixture-table: %s\n", read.error().toString().toUtf8().c_str());
        return false;
    }
    m_module = std::make_unique<Module>(read.releaseValue());
    // The project's list holds a plain pointer, while m_module keeps the ownership.
    getCurrentProjekt()->extensionModules().push_back(m_module.get());
    return true;
}

FixtureTableHost::~FixtureTableHost()
{
    // The destructor's body runs before the members are destroyed, so the module leaves the
    // project's list before it is freed. After a failed load there is nothing to remove.
    if (m_module)
        std::erase(getCurrentProjekt()->extensionModules(), m_module.get());
}

void printFixtureValues(CSaniElem& fixture, std::FILE* out)
{
    using dzt::model::makeValueCode;
    std::fprintf(out, "kind\t%d\n", fixture.kind);
    std::fprintf(out, "code\t%s\n", fixture.makeFixtureCode().toUtf8().c_str());
    std::fprintf(out, "name\t%s\n", CString(fixture.getName()).toUtf8().c_str());
    struct Value {
        const char* name;
        DWORD code;
    };
    // 17 significant digits let each double be read back exactly; 0.1 is printed as
    // 0.10000000000000001.
    for (const Value& value : { Value { "PMIN", makeValueCode("PMIN") }, Value { "QKW_", makeValueCode("QKW_") },
             Value { "QWW_", makeValueCode("QWW_") }, Value { "QKD_", makeValueCode("QKD_") },
             Value { "QWD_", makeValueCode("QWD_") }, Value { "HUEB", makeValueCode("HUEB") } })
        std::fprintf(out, "%s\t%.17g\n", value.name, fixture.getSanitaryValue(value.code));
    if (CSaniElem* templateFixture = fixture.getTemplateFixture())
        std::fprintf(out, "template\t%lu\n", static_cast<unsigned long>(templateFixture->getId()));
    else
        std::fprintf(out, "template\tnone\n");
}

int setFixtureKind(DWORD id, const std::string& text, std::FILE* out)
{
    // Null both for an unknown id and for an element that is no sanitary fixture.
    auto* fixture = dynamic_cast<CSaniElem*>(getElementById(id));
    if (!fixture) {
        std::fprintf(stderr, "dzthost open: no sanitary fixture has the id %lu\n", static_cast<unsigned long>(id));
        return 1;
    }
    // A refused text is a result and not an error: "false" is printed with the values, and the
    // function still answers 0.
    const bool set = fixture->setFixtureKindFromText(CString(dzt::fromUtf8(text)));
    std::fprintf(out, "%s\n", set ? "true" : "false");
    printFixtureValues(*fixture, out);
    return 0;
}

} // namespace dzthost
