#pragma once
// A test's own language module compiled from a script of tests/ui/data and
// made current as the library's language module is after its load.

#include "base/locale/CLangResourceGuard.h"
#include "base/locale/TranslationState.h"
#include "platform/core/Utf.h"
#include "platform/gdi/TextLayout.h"
#include "platform/module/ModuleTable.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

namespace dzt::test {

class LanguageModuleFixture : public testing::Test {
protected:
    // Compiles the script, makes it the language module, fixed metrics (6 pixels a character).
    void useLanguageModule(const std::string& script)
    {
        dzt::gdi::setFixedMetrics(6);
        int status = -1;
        const std::string out = runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '" + (dataDir() / script).string()
                + "' '" + (dir / (script + ".res")).string() + "' 2>&1",
            status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        module = LoadLibraryEx(fromUtf8((dir / (script + ".res")).string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module);
        auto& state = translationState();
        state.languageModule = module;
        state.languageModuleSet = true;
        dzt::lang::createGlobalLangResourceGuard();
    }
    void TearDown() override
    {
        if (!module)
            return;
        dzt::lang::destroyGlobalLangResourceGuard();
        auto& state = translationState();
        state.languageModule = nullptr;
        state.languageModuleSet = false;
        FreeLibrary(module);
    }
    TempDir dir;
    HMODULE module = nullptr;
};

} // namespace dzt::test
