#include "platform/sys/Path.h"

#include "platform/core/Utf.h"

#include <system_error>

namespace dzt::sys {

namespace fs = std::filesystem;

namespace {

bool existsExactly(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

// The entry of the folder named like `name` whatever its case; the first in name order.
std::optional<fs::path> findInFolder(const fs::path& folder, const fs::path& name)
{
    std::u16string wanted = fromUtf8(name.string());
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec)
        return std::nullopt;
    std::optional<fs::path> best;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        fs::path candidate = it->path().filename();
        if (!equalNoCase(fromUtf8(candidate.string()), wanted))
            continue;
        if (!best || candidate < *best)
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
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

fs::path toFsPath(std::u16string_view path)
{
    return fs::path(toUtf8(nativePath(path)));
}

std::u16string fromFsPath(const fs::path& path)
{
    return fromUtf8(path.string());
}

std::u16string joinPath(std::u16string_view folder, std::u16string_view name)
{
    if (folder.empty() || (!name.empty() && isPathSeparator(name.front())))
        return nativePath(name);
    std::u16string joined(folder);
    if (!name.empty())
        joined += u'/';
    joined += name;
    return nativePath(joined);
}

std::u16string parentFolder(std::u16string_view path)
{
    std::u16string p = nativePath(path);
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
    fs::path current = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        if (part.empty() || part == ".")
            continue;
        fs::path exact = current / part;
        if (part == ".." || existsExactly(exact)) {
            current = std::move(exact);
            continue;
        }
        auto found = findInFolder(current, part);
        if (!found)
            return std::nullopt;
        current = std::move(*found);
    }
    if (current.empty() || !existsExactly(current))
        return std::nullopt;
    return current;
}

std::optional<std::u16string> findCaseInsensitive(std::u16string_view path)
{
    auto found = resolveCaseInsensitive(toFsPath(path));
    if (!found)
        return std::nullopt;
    return fromFsPath(*found);
}

fs::path pathForWriting(std::u16string_view path)
{
    fs::path p = toFsPath(path);
    if (auto found = resolveCaseInsensitive(p))
        return *found;
    if (p.has_parent_path() && p.has_filename()) {
        if (auto folder = resolveCaseInsensitive(p.parent_path()))
            return *folder / p.filename();
    }
    return p;
}

bool pathExists(std::u16string_view path)
{
    return resolveCaseInsensitive(toFsPath(path)).has_value();
}

bool fileExists(std::u16string_view path)
{
    auto found = resolveCaseInsensitive(toFsPath(path));
    std::error_code ec;
    return found && fs::is_regular_file(*found, ec);
}

bool folderExists(std::u16string_view path)
{
    auto found = resolveCaseInsensitive(toFsPath(path));
    std::error_code ec;
    return found && fs::is_directory(*found, ec);
}

} // namespace dzt::sys
