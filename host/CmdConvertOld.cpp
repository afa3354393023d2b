// dzthost convert-old: converts a project file of the older program generation
// into the current format, through the project load (the converter runs
// inside it) or, with --raw, by the converter alone on the parsed tree.

#include "model/convert/OldProjectConverter.h"
#include "model/project/CProjekt.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace dzthost {

// Checks the arguments, refuses an output that names the input, and reads the input's tree to test
// its "VERSION" before anything is converted. With --raw that tree goes to the converter and the
// new tree is saved directly. Otherwise the tree is dropped, the file is opened by name as the
// current project, and that project is saved. Bad arguments give 2, a refusal or failure 1,
// success 0.
bool openHostProject(const std::string& file);

namespace {

// The path as this system's writes see it: absolute, "\" taken as "/", the
// folders resolved as far as they exist, and without case.
std::string comparablePath(const std::string& path)
{
    // Done before the path is built: where "\" is no separator, "a\b" would otherwise be one name
    // instead of a folder and a file.
    std::string slashed = path;
    for (char& c : slashed) {
        if (c == '\\')
            c = '/';
    }
    std::error_code error;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(slashed), error);
    if (error)
        p = std::filesystem::path(slashed);
    // This form accepts a path whose last parts do not exist, so an output still to be written can
    // be compared too.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(p, error);
    if (!error)
        p = resolved;
    std::u16string wide = dzt::sys::fromFsPath(p.lexically_normal());
    // Capitals move up by 0x20, so U+00C4 becomes U+00E4. U+00D7 is left out because it is the
    // multiplication sign and has no lower case.
    for (char16_t& c : wide) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        else if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c = static_cast<char16_t>(c + 0x20);
    }
    return dzt::toUtf8(wide);
}

// The file system is asked first, which finds two links to one file. If it fails, as for a missing
// output, or sees a difference, the folded paths decide, so names differing only in case count as
// one file.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error) && !error)
        return true;
    return comparablePath(a) == comparablePath(b);
}

} // namespace

int runConvertOld(const std::vector<std::string>& args)
{
    std::string file, out;
    bool raw = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--raw") {
            // A trailing --out without a value falls through to the error below, as does a second
            // file name.
            raw = true;
        } else if (a == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "dzthost convert-old: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (file.empty() || out.empty()) {
        std::fprintf(stderr, "usage: dzthost convert-old FILE --out NEW [--raw]\n");
        return 2;
    }
    if (sameFile(file, out)) {
        std::fprintf(
            stderr, "dzthost convert-old: %s: the old file is never overwritten; name another file\n", out.c_str());
        return 1;
    }

    const std::u16string path = dzt::sys::fromFsName(file);
    auto read = dzt::tryReadProNodeFile(path.c_str());
    if (read.isError()) {
        const dzt::Error& e = read.error();
        std::fprintf(stderr, "%s%s\n", e.file().empty() ? "dzthost convert-old: " : "",
            dzt::toUtf8(e.toString().view()).c_str());
        return 1;
    }
    std::unique_ptr<CProNodeBase> old = read.releaseValue();
    const CProAttBase* version = old->findAttribute(u"VERSION");
    int dataVersion = 0;
    if (version)
        dzt::AttValueReader(version->getValue().c_str()).getInt(dataVersion, true);
    // Data version 4 goes on, while 5 is refused.
    if (!version || dataVersion >= 5) {
        std::fprintf(stderr, "dzthost convert-old: %s: not a project of the older generation (%s)\n", file.c_str(),
            version ? ("data version " + std::to_string(dataVersion)).c_str() : "no \"VERSION\"");
        return 1;
    }
    const std::u16string target = dzt::sys::fromFsName(out);
    if (raw) {
        // The new root takes over the old root's name; the old tree must live until the converter
        // returns.
        auto converted = std::make_unique<CProNodeBase>(old->getName().view());
        convertOldProject(nullptr, old.get(), converted.get());
        if (!converted->saveFile(target.c_str(), false, false)) {
            std::fprintf(stderr, "dzthost convert-old: %s: cannot be written\n", out.c_str());
            return 1;
        }
        return 0;
    }
    // The version attribute belongs to this tree, so neither may be used from here on.
    old.reset();
    if (!openHostProject(file))
        return 1;
    if (!getCurrentProjekt()->saveProjectFile(target.c_str())) {
        std::fprintf(stderr, "dzthost convert-old: %s: the project was not saved\n", out.c_str());
        return 1;
    }
    return 0;
}

} // namespace dzthost
