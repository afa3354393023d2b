/*
 * Gives the tests temporary folders, whole-file reads and writes, a reset of process-wide state
 * and small adapters for three services. The reset clears the service record near its start, takes
 * the modules back one by one and installs the library services at its end. Each useCodec function
 * then points one entry of that record at a static adapter holding the caller's object, or sets
 * the entry to null. They therefore belong after a reset, which would otherwise undo them.
 */
#include "tests/common/TestSupport.h"

#include "base/text/CStopWatch.h"
#include "base/text/dorSubStrUtil.h"

#include "base/locale/SiblingLibraries.h"
#include "base/locale/TranslationState.h"
#include "base/locale/Wordbook.h"
#include "platform/core/CException.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "base/locale/RegistrySettings.h"
#include "platform/registry/RegistryStore.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SystemInfo.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/AtomTable.h"
#include "platform/win/MessageBox.h"
#include "model/pronode/AttValueCodec.h"
#include "base/host/IHostProject.h"
#include "base/services/FormulaServices.h"
#include "base/services/MaterialServices.h"
#include "base/services/ServiceRecord.h"
#include "entry/LibraryServices.h"
#include "model/element/ElementCallbacks.h"
#include "model/element/ElementNaming.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/element/PartnerList.h"
#include "model/element/ExtensionRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/ProjectStringTable.h"
#include "model/project/VariableRegistry.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/RegisteredMessages.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"
#include "base/host/CHostState.h"
#include "base/host/CrashGuard.h"
#include "base/host/CAusgabePageSettings.h"
#include "base/host/OutputPane.h"
#include "model/project/myExtensionModule.h"
#include "platform/afx/AfxExtensionModule.h"
#include "platform/afx/CMFCVisualManager.h"
#include "base/host/ProjectModified.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace dzt::test {

TempDir::TempDir()
{
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("dzt-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        // create_directory answers false when the folder already exists, so a taken name leads to
        // another try and two tests never share a folder. Other errors, such as a missing parent
        // folder, throw from here.
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    // Reached only when all 100 names were taken.
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error code form reports a failed removal through ec instead of throwing. An exception
    // leaving a destructor would end the whole test program.
    std::filesystem::remove_all(m_path, ec);
}

std::string readFileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are, which byte comparisons rely on. A file that cannot
    // be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Replaces existing content and writes the bytes unchanged. The folder must exist already,
    // since opening a stream does not create it. The stream closes at the end of the function, so
    // the file can be read back right after the call.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void resetProcessState()
{
    dzt::sys::setClock(nullptr);
    // Drops the services of the last test, including pointers to objects that ended with it.
    dzt::clearServices();
    dzt::resetExceptionReporterForTests();
    dzt::sys::setDebugSink({});
    dzt::sys::failAtomicWritesForTests(0);
    dzt::win::MessageBoxScript::resetForTests();
    dzt::win::AtomTable::resetForTests();
    dzt::win::Clipboard::resetForTests();
    dzt::win::resetGlobalMemoryForTests();
    dzt::resetAttValueCodecForTests();
    dzt::host::resetProjectModifiedForTests();
    dzt::host::resetOutputPaneForTests();
    dzt::host::OutputPageSettingsList::resetForTests();
    dzt::model::resetBaseModuleForTests();
    dzt::host::resetCrashGuardForTests();
    dzt::host::resetHostStateForTests();
    dzt::afx::resetExtensionModulesForTests();
    CMFCVisualManager::SetDefaultManager(nullptr);
    dzt::win::WindowManager::resetForTests();
    dzt::win::TimerTable::resetForTests();
    dzt::win::MessageQueue::resetForTests();
    dzt::win::RegisteredMessages::resetForTests();
    dzt::model::ElementIdRegistry::resetForTests();
    dzt::model::ElementTypeRegistry::resetForTests();
    dzt::model::ElementCallbacks::resetForTests();
    dzt::model::ElementNaming::resetForTests();
    dzt::model::ElementUsersMap::resetForTests();
    dzt::model::PartnerList::resetForTests();
    dzt::model::resetProjektForTests();
    dzt::model::ExtensionRegistry::resetForTests();
    dzt::model::VariableRegistry::resetForTests();
    dzt::model::ProjectStringTable::resetForTests();
    dzt::registry::RegistryStore::resetForTests();
    dzt::sys::resetSystemInfoForTests();
    freeRegNames();
    dorSubStrUtil::resetForTests();
    StopWatchTable::resetForTests();
    dzt::wordbook::resetForTests();
    dzt::siblings::resetForTests();
    resetTranslationStateForTests();
    dzt::module::ResourceChain::resetForTests();
    dzt::module::ModuleTable::resetForTests();
    // Has to follow clearServices, which would take away again what is installed here.
    dzt::entry::installLibraryServices();
}

} // namespace dzt::test

namespace dzt::test {

namespace {

// Only stringTable has something to give; the other calls answer null or do nothing, so code under
// test must not expect a document or a callback from this project.
class TableProject final : public IHostProject {
public:
    CHostCallback* hostCallback() override { return nullptr; }
    IHostDocument* hostDocument() override { return nullptr; }
    void clearDateSet() override { }
    void checkProjekt() override { }
    CProElement* asElement() override { return nullptr; }
    void addViewPage(proEleViewParam*) override { }
    void setViewParamVisible(CRuntimeClass*, BOOL) override { }
    dzt::ICodecStringTable* stringTable() override { return table; }
    dzt::ICodecStringTable* table = nullptr;
};

class Library final : public dzt::MaterialServices {
public:
    dzt::ICodecMaterialLibrary* codecLibrary() override { return library; }
    dzt::ICodecMaterialLibrary* library = nullptr;
};

// Hands out the caller's number evaluator and does not evaluate anything itself. The other formula
// services keep the behaviour of the base class.
class Evaluator final : public dzt::FormulaServices {
public:
    dzt::ICodecNumberEvaluator* numberEvaluator() override { return evaluator; }
    dzt::ICodecNumberEvaluator* evaluator = nullptr;
};

} // namespace

void useCodecStringTable(dzt::ICodecStringTable* table)
{
    // Static because the service record keeps its address after this function returns. There is
    // one adapter for the whole process, so a second call swaps the table for everyone. The table
    // stays the caller's and must live as long as it is in use.
    static TableProject project;
    project.table = table;
    // Null takes the whole project entry away, not just its table.
    dzt::services().project = table ? &project : nullptr;
}

void useCodecMaterialLibrary(dzt::ICodecMaterialLibrary* library)
{
    static Library services;
    services.library = library;
    dzt::services().materials = library ? &services : nullptr;
}

void useCodecNumberEvaluator(dzt::ICodecNumberEvaluator* evaluator)
{
    static Evaluator services;
    services.evaluator = evaluator;
    // Replaces the entire formulas entry, so a variable lookup installed earlier is no longer
    // reached. Passing null clears the entry and does not bring the former one back.
    dzt::services().formulas = evaluator ? &services : nullptr;
}

} // namespace dzt::test
