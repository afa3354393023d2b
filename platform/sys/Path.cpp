/*
 * Turns UTF-16 paths with either separator into file system paths and finds existing entries
 * without regard to case. Text is first normalised by nativePath and turned into bytes by
 * toFsName; fromFsName brings names back. A lookup tries the exact path first and only then walks
 * it part by part, listing a folder where the exact name is absent. The existence tests and
 * pathForWriting build on that lookup. No state is kept between calls, so an answer holds only for
 * the moment it was made.
 */
#include "platform/sys/Path.h"

#include "platform/core/Utf.h"

#include <system_error>
#include <vector>

namespace dzt::sys {

namespace fs = std::filesystem;

namespace {

bool existsExactly(const fs::path& p)
{
    // With an error code, a failed query reads as "does not exist" instead of throwing.
    std::error_code ec;
    return fs::exists(p, ec);
}

// The entry of the folder named like `wanted` whatever its case; the first in name order.
std::optional<fs::path> findInFolder(const fs::path& folder, std::u16string_view wanted)
{
    std::error_code ec;
    // An empty folder is listed as ".", but the result is joined to the empty path, so a relative
    // path stays relative.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec)
        return std::nullopt;
    std::optional<fs::path> best;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        fs::path candidate = it->path().filename();
        if (!equalNoCase(fromFsName(candidate.native()), wanted))
            continue;
        // Listing order is unspecified, so the smallest name is kept: with "Foo" and "foo"
        // present, "FOO" gives "Foo".
        if (!best || candidate < *best)
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
}

// A part of a path as the file system has it, and as text (made when first needed).
struct PathPart {
    std::string bytes;
    std::u16string text;
};

// The existing file or folder below `current` along the parts, each whatever its case.
std::optional<fs::path> walkParts(fs::path current, std::vector<PathPart>& parts)
{
    for (PathPart& part : parts) {
        if (part.bytes.empty() || part.bytes == ".")
            continue;
        fs::path exact = current / part.bytes;
        // ".." is taken unchecked because a directory listing does not contain it; the test after
        // the loop covers the outcome.
        if (part.bytes == ".." || existsExactly(exact)) {
            current = std::move(exact);
            continue;
        }
        if (part.text.empty())
            part.text = fromFsName(part.bytes);
        auto found = findInFolder(current, part.text);
        if (!found)
            return std::nullopt;
        current = std::move(*found);
    }
    // A listed entry can be a symbolic link whose target is gone, so a name found in a folder
    // still has to pass this test.
    if (current.empty() || !existsExactly(current))
        return std::nullopt;
    return current;
}

} // namespace

std::u16string nativePath(std::u16string_view path)
{
    std::u16string out;
    out.reserve(path.size());
    for (char16_t c : path) {
        if (isPathSeparator(c)) {
            if (!out.empty() && out.back() == u'/')
                continue;
            out += u'/';
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string fromFsName(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const Utf8Char u = decodeUtf8Char(bytes, i);
        // Length 0 marks a byte that does not decode: a lone 0xE9 becomes U+DCE9, and decoding
        // resumes at the next byte.
        if (u.length == 0) {
            // Never ASCII: every byte below 0x80 is well-formed on its own.
            out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        char16_t units[2];
        out.append(units, encodeUtf16Char(u.cp, units));
        i += u.length;
    }
    return out;
}

std::string toFsName(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // A low surrogate where a character starts stands alone.
        if (text[i] >= 0xDC80 && text[i] <= 0xDCFF) {
            // U+DCE9 gives back 0xE9. The range starts at U+DC80, so a lone U+DC2F cannot turn
            // into the separator "/".
            out += static_cast<char>(text[i] - 0xDC00);
            ++i;
            continue;
        }
        char bytes[4];
        out.append(bytes, encodeUtf8Char(nextUtf16Char(text, i), bytes));
    }
    return out;
}

fs::path toFsPath(std::u16string_view path)
{
    return fs::path(toFsName(nativePath(path)));
}

std::u16string fromFsPath(const fs::path& path)
{
    return fromFsName(path.native());
}

std::u16string joinPath(std::u16string_view folder, std::u16string_view name)
{
    // An absolute name replaces the folder rather than being appended to it.
    if (folder.empty() || (!name.empty() && isPathSeparator(name.front())))
        return nativePath(name);
    std::u16string joined(folder);
    if (!name.empty())
        joined += u'/';
    joined += name;
    // Normalising after the join absorbs a separator the folder already had: "a\" and "b" give
    // "a//b", then "a/b".
    return nativePath(joined);
}

std::u16string parentFolder(std::u16string_view path)
{
    std::u16string p = nativePath(path);
    // Trailing separators go first, so "a/b/" gives "a" and not "a/b"; the size check keeps the
    // root "/".
    while (p.size() > 1 && p.back() == u'/')
        p.pop_back();
    size_t slash = p.rfind(u'/');
    if (slash == std::u16string::npos)
        return {};
    if (slash == 0)
        return u"/";
    return p.substr(0, slash);
}

std::u16string fileName(std::u16string_view path)
{
    size_t i = path.size();
    while (i > 0 && !isPathSeparator(path[i - 1]))
        --i;
    return std::u16string(path.substr(i));
}

std::u16string fileExtension(std::u16string_view path)
{
    // Searching only the file name keeps a dot in a folder out of it: "a.b/c" has no extension.
    std::u16string name = fileName(path);
    size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos)
        return {};
    return name.substr(dot);
}

std::optional<fs::path> resolveCaseInsensitive(const fs::path& path)
{
    if (path.empty())
        return std::nullopt;
    if (existsExactly(path))
        return path;
    std::vector<PathPart> parts;
    // The text is left empty here; walkParts makes it only for a part that has no exact match.
    for (const fs::path& part : path.relative_path())
        parts.push_back({ part.native(), {} });
    return walkParts(path.root_path(), parts);
}

std::optional<fs::path> findFsPath(std::u16string_view path)
{
    const std::u16string native = nativePath(path);
    if (native.empty())
        return std::nullopt;
    // Each part goes to bytes once; the whole path is those bytes joined.
    std::vector<PathPart> parts;
    // The leading "/" yields no part, so it is put in front here and given to walkParts as the
    // starting folder.
    std::string whole = native.front() == u'/' ? "/" : "";
    for (size_t start = 0; start < native.size();) {
        size_t end = native.find(u'/', start);
        if (end == std::u16string::npos)
            end = native.size();
        if (end > start) {
            std::u16string text = native.substr(start, end - start);
            std::string bytes = toFsName(text);
            if (!parts.empty())
                whole += '/';
            // The bytes must be appended before they are moved into the part below.
            whole += bytes;
            parts.push_back({ std::move(bytes), std::move(text) });
        }
        start = end + 1;
    }
    if (native.size() > 1 && native.back() == u'/')
        whole += '/';
    if (existsExactly(whole))
        return fs::path(std::move(whole));
    return walkParts(native.front() == u'/' ? fs::path("/") : fs::path(), parts);
}

std::optional<std::u16string> findCaseInsensitive(std::u16string_view path)
{
    auto found = findFsPath(path);
    if (!found)
        return std::nullopt;
    return fromFsPath(*found);
}

fs::path pathForWriting(std::u16string_view path)
{
    if (auto found = findFsPath(path))
        return *found;
    fs::path p = toFsPath(path);
    // A bare name has no folder to resolve and is returned as given. For "data/New.txt" with only
    // "Data" present, the result is "Data/New.txt".
    if (p.has_parent_path() && p.has_filename()) {
        if (auto folder = resolveCaseInsensitive(p.parent_path()))
            return *folder / p.filename();
    }
    return p;
}

bool pathExists(std::u16string_view path)
{
    return findFsPath(path).has_value();
}

bool fileExists(std::u16string_view path)
{
    auto found = findFsPath(path);
    std::error_code ec;
    return found && fs::is_regular_file(*found, ec);
}

bool folderExists(std::u16string_view path)
{
    auto found = findFsPath(path);
    std::error_code ec;
    return found && fs::is_directory(*found, ec);
}

} // namespace dzt::sys
