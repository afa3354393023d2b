#pragma once
// Whole-file reads with an error that names the file.

#include <cstddef>
#include <filesystem>
#include <string>

namespace dzt::sys {

struct ReadResult {
    bool ok = false;
    std::string bytes;
    std::string error; // what failed, with the path, when !ok
    explicit operator bool() const { return ok; }
};

// Larger files are refused instead of exhausting memory.
constexpr std::size_t kMaxWholeFileBytes = std::size_t(1) << 30;

// All bytes of a regular file; a folder, a missing or unreadable file, or one above maxBytes
// is an error.
[[nodiscard]] ReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxWholeFileBytes);

} // namespace dzt::sys
