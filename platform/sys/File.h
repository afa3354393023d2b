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

// All bytes of a regular file; a missing or unreadable file, one above maxBytes, or running out
// of memory for it is an error.
// So is, at once and without reading, a folder, device, FIFO or socket: a device or a FIFO
// fed forever would never end, and a FIFO without a writer would wait for one.
[[nodiscard]] ReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxWholeFileBytes);

// Why a file of that mode (st_mode) is not read: "Is a directory", "Is a device", "Is a FIFO",
// "Is a socket"; empty for a regular file.
std::string notARegularFile(unsigned mode);

} // namespace dzt::sys
