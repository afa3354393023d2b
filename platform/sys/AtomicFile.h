#pragma once
// Files are replaced whole: the bytes go to a temporary file in the target's
// folder, which is flushed and renamed over the target, and the folder is
// synced, so a crash right after a save keeps the new file. A failure at any
// step leaves the old file as it was and no temporary file behind.
//
// A symbolic link stays a link: the file at the end of its chain is replaced
// (created when the link dangles), its temporary file beside it. A chain that
// loops is an error.
//
// A write killed on the way leaves nothing the next write to that folder does
// not remove. The temporary file has no name (O_TMPFILE) until its bytes are
// in; then it is linked in as ".<name>.tmp-<pid>-<random>" and renamed over the
// target. Its writer holds a lock on it throughout, so a file of that form
// whose lock is free and whose writer's process is gone was left by a killed
// write, and each write removes those of its folder first. Where the file
// system has no unnamed files, the named file is made and locked at once.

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
// As above; the file gets the permission bits mode (such as 0600 for a file only its owner may
// read) instead of those of the file it replaces.
[[nodiscard]] WriteResult writeFileAtomic(const std::filesystem::path& target, std::string_view bytes, int mode);

// Test hook: makes the next writes fail just before the rename (0 = off).
void failAtomicWritesForTests(int count);
// Test hook: writes use named temporary files from the start, as where unnamed ones are missing.
void useNamedTemporaryFilesForTests(bool named);

} // namespace dzt::sys

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kAtomicWriteFaultsState;
