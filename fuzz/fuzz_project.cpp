// Fuzzes the project load: any file loads as a project without crashing, and
// once loaded and saved, what it saved loads and saves again to the same
// bytes. The same file read as a backup's header and as the folder's
// project-information file ("|" separated) must not crash either.
// DZT_FUZZ_SHOW=1 prints the two files of a mismatch.

#include "base/host/ProjectModified.h"
#include "model/project/CAutoSavePrj.h"
#include "model/project/CProjekt.h"
#include "model/project/ProjectFolder.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/sys/Path.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/FuzzSupport.h"
#include "tests/testkit/TestSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = dzt::test::fuzzFolder("project");
    const std::filesystem::path in = folder / "0CC6ED1F.pro";
    const std::filesystem::path first = folder / "first.pro";
    const std::filesystem::path second = folder / "second.pro";
    dzt::test::writeFileBytes(in, std::string(reinterpret_cast<const char*>(data), size));
    setProgramTimestamp(1704110400, 0);

    CProjekt* project = getCurrentProjekt();
    project->resetProjekt();
    const bool loaded = project->loadProjectFile(dzt::sys::fromFsPath(in).c_str(), false);
    if (loaded && project->saveProjectFile(dzt::sys::fromFsPath(first).c_str())) {
        project->resetProjekt();
        dzt::test::fuzzCheck(project->loadProjectFile(dzt::sys::fromFsPath(first).c_str(), false));
        dzt::test::fuzzCheck(project->saveProjectFile(dzt::sys::fromFsPath(second).c_str()));
        const std::string a = dzt::test::readFileBytes(first);
        const std::string b = dzt::test::readFileBytes(second);
        if (a != b && std::getenv("DZT_FUZZ_SHOW"))
            std::fprintf(stderr, "--- first\n%s\n--- second\n%s\n", a.c_str(), b.c_str());
        dzt::test::fuzzCheck(a == b);
    }
    {
        CAutoSavePrj entry;
        (void)entry.setBackupFilePath(dzt::sys::fromFsPath(in).c_str());
    }
    {
        const std::filesystem::path info = folder / "info" / "Projekt.pri";
        std::filesystem::create_directories(info.parent_path());
        dzt::test::writeFileBytes(info, std::string(reinterpret_cast<const char*>(data), size));
        std::unique_ptr<CProNodeBase> tree(
            readProjectInfoFile(dzt::sys::fromFsPath(info.parent_path() / "Haus.pro").c_str()));
        dzt::test::fuzzCheck(attValueGetSeparator() == u':');
    }
    project->resetProjekt();
    dzt::win::MessageBoxScript::resetForTests();
    return 0;
}
