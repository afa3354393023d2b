#pragma once
// A resource module compiled from a script beside copies of the image fixtures.

#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace dzt::test {

// Null when the script does not compile (its output in *output).
inline HMODULE compileResourceModule(const TempDir& dir, const std::string& script, std::string* output = nullptr)
{
    for (const auto& e : std::filesystem::directory_iterator(dataDir() / "images"))
        std::filesystem::copy_file(
            e.path(), dir / e.path().filename(), std::filesystem::copy_options::overwrite_existing);
    writeFileBytes(dir / "in.rc", script);
    int status = 0;
    const std::string out = runCommand(std::string(DZT_BIN_DIR) + "/dztrescomp '" + (dir / "in.rc").string() + "' '"
            + (dir / "out.res").string() + "' 2>&1",
        status);
    if (output)
        *output = out;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    return LoadLibraryEx(fromUtf8((dir / "out.res").string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

} // namespace dzt::test
