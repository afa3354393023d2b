#pragma once
// What the fuzz targets share: a broken invariant ends the run, one folder per
// target and process for the files a target writes, and a tree's text.

#include "model/pronode/CProNodeBase.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace dzt::test {

// Ends the run, so the fuzzer keeps the input, when an invariant does not hold.
inline void fuzzCheck(bool ok)
{
    if (!ok)
        std::abort();
}

// "<temp>/dzt-fuzz-<name>-<pid>", made on first use.
inline std::filesystem::path fuzzFolder(const std::string& name)
{
    auto d = std::filesystem::temp_directory_path() / ("dzt-fuzz-" + name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
}

// What the tree writes as text (the form the targets compare); empty when it writes nothing.
inline std::u16string fuzzText(const CProNodeBase& tree)
{
    LPTSTR text = nullptr;
    if (!tree.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

} // namespace dzt::test
