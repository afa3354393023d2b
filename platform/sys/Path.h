#pragma once
// Paths as the library writes them, on a Linux file system.
//
// Both `\` and `/` separate folders; the native form uses `/` and no doubled
// separators (a network path "\\server\share" becomes "/server/share"). A drive
// letter has no meaning here: "C:\a" becomes "C:/a", a relative path whose first
// folder is named "C:". Paths from settings and stored files are meant to name
// folders the settings point at, not the drives of another machine.
//
// The library was written for a file system that ignores case, so lookups of
// existing files and folders resolve each part of a path whatever its case.
//
// A file name here is bytes, which need not be UTF-8. The library's UTF-16
// paths carry any of them: a byte that is not part of well-formed UTF-8 is the
// lone surrogate U+DC80-U+DCFF (U+DC00 + the byte) and turns back into the
// same byte at the file system, so every name read from a folder or a command
// line opens the file it names. A path is converted once, at that border.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dzt::sys {

constexpr bool isPathSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// The bytes of a name or path: well-formed UTF-8 decoded, every other byte as U+DC00 + byte.
std::u16string fromFsName(std::string_view bytes);
// The reverse: U+DC80-U+DCFF standing alone become their byte, the rest UTF-8 (another lone
// surrogate, which no name read gives, becomes U+FFFD).
std::string toFsName(std::u16string_view text);

// `/` for every `\`, runs of separators as one; a trailing separator stays.
std::u16string nativePath(std::u16string_view path);
std::filesystem::path toFsPath(std::u16string_view path);
std::u16string fromFsPath(const std::filesystem::path& path);

// folder + "/" + name; name alone when folder is empty or name is absolute.
std::u16string joinPath(std::u16string_view folder, std::u16string_view name);
// The folder part without trailing separator: "/" for "/a", empty for a bare name.
std::u16string parentFolder(std::u16string_view path);
// The text after the last separator (empty when the path ends with one).
std::u16string fileName(std::u16string_view path);
// The file name's last "." and what follows (".txt"); empty without a dot. As on Windows,
// ".profile" is all extension.
std::u16string fileExtension(std::u16string_view path);

// The existing file or folder whose path matches, each part compared without regard to case
// (an exact match preferred, otherwise the first in name order); nothing when a part has no
// match. A relative path stays relative.
std::optional<std::filesystem::path> resolveCaseInsensitive(const std::filesystem::path& path);
std::optional<std::u16string> findCaseInsensitive(std::u16string_view path);
// findCaseInsensitive as the file system's path, to open: each part converted once.
std::optional<std::filesystem::path> findFsPath(std::u16string_view path);

// The path to write a file to: the existing file whatever its case, else the given name in the
// existing folder whatever its case, else the path as given.
std::filesystem::path pathForWriting(std::u16string_view path);

// Existence tests; they too ignore case.
bool pathExists(std::u16string_view path);
bool fileExists(std::u16string_view path);
bool folderExists(std::u16string_view path);

} // namespace dzt::sys
