#pragma once
// The text form of a hive, one UTF-8 file per hive:
//
//   ; dztbase registry hive HKEY_CURRENT_USER
//   [Software\Kälte AG\Planer]
//   @=sz:"the default value"
//   "Height"=dword:000000c8
//   "Big"=qword:0000000100000000
//   "Path"=expand:"%TEMP%\\Reports"
//   "Names"=multi:"one","two"
//   "Blob"=hex:01,ff,20
//   "Odd"=hex(1):41,00
//
// A section `[path]` names a key from the hive's root (parts joined with `\`);
// every key is written, empty ones too, so a created key stays. `@` is the
// unnamed value. Texts are quoted with the escapes \\ \" \n \r \t and \uXXXX
// (a UTF-16 unit: other control characters, lone surrogates). Data that has no
// exact text form (a text without its terminator, a DWORD of other than four
// bytes) is written as hex(type) bytes, so every byte survives. CR, LF and
// CR LF each end a line (CRs right before an LF end it with the LF). Lines
// starting with `;` or `#` are comments and are not kept. A line that cannot be
// read is kept verbatim with the key it appeared under and written back there;
// so is a section beyond the registry's limits (a name longer than 255
// characters, a path deeper than 512 keys).

#include "platform/core/ErrorOr.h"
#include "platform/registry/RegistryKey.h"

#include <string>
#include <string_view>
#include <vector>

namespace dzt::registry {

struct RegistryHive {
    RegistryKey root;
    std::vector<std::string> preamble; // unreadable lines before the first section
};

struct HiveProblem {
    int line = 0; // 1-based
    std::string message;
};

// One line of a hive file: a section, naming a key by its path from the root, or a value.
struct HiveLine {
    bool isSection = false;
    std::vector<std::u16string> keyPath; // a section's
    std::u16string name; // a value's; empty for "@"
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Reads a line that is neither blank nor a comment, without its line end; the
// error says why it cannot be read, at line `lineNo`.
[[nodiscard]] dzt::ErrorOr<HiveLine> tryReadHiveLine(std::string_view line, int lineNo);
// Replaces the hive's content by the text's; answers the lines that could not be read.
std::vector<HiveProblem> readHiveText(std::string_view text, RegistryHive& hive);
// Why tryReadHiveText refused a text.
enum class HiveRefusal { NothingReadable, OutOfMemory };
// readHiveText for the text of the hive file `file`, which its errors name. It refuses, leaving
// the hive empty, a text with lines of which none could be taken (only comments, say), as the
// next write would lose them, and one it runs out of memory for; *refusal, when given, says why.
[[nodiscard]] dzt::ErrorOr<std::vector<HiveProblem>> tryReadHiveText(
    std::string_view text, const std::string& file, RegistryHive& hive, HiveRefusal* refusal = nullptr);
// The hive as text, starting with a comment naming it.
std::string writeHiveText(const RegistryHive& hive, std::u16string_view hiveName);

// The text form of one value's type and data ("sz:\"x\"", "dword:0000002a", "hex(1):41").
std::string formatValueData(DWORD type, const std::vector<BYTE>& data);
// Quotes a name or text with the file's escapes.
std::string quoteText(std::u16string_view text);

} // namespace dzt::registry
