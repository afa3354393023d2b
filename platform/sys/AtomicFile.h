#pragma once
// Files are replaced whole: the bytes go to a temporary file in the target's
// folder, which is flushed and renamed over the target, and the folder is
// synced, so a crash right after a save keeps the new file. A failure at any
// step leaves the old file as it was and no temporary file behind.
//
// A symbolic link stays a link: the file at the end of its chain is replaced
// (created when the link dangles), its temporary file beside it. A chain that
// loops is an error.

#include "platform/core/StateRegistration.h"
#include <filesystem>
#include <string>
#include <string_view>

namespace dzt::sys {

struct WriteResult {
    bool ok = false;
    std::string error; // what failed, with the path, when !ok
    explicit operator bool() const { return ok; }
};

[[nodiscard]] WriteResult writeFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// Test hook: makes the next writes fail just before the rename (0 = off).
void failAtomicWritesForTests(int count);

} // namespace dzt::sys

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kAtomicWriteFaultsState;
