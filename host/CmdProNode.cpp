// dzthost pronode: reads a ProNode file as a project load does and writes the
// tree back, so a person can see what the reader made of a file.

#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/Path.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dzthost {

int runProNode(const std::vector<std::string>& args)
{
    std::string file, out;
    int depth = -1;
    bool scrambled = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--depth" && i + 1 < args.size()) {
            const std::string& d = args[++i];
            if (d != "-1" && d != "0") {
                std::fprintf(stderr, "dzthost pronode: --depth takes -1 or 0, not '%s'\n", d.c_str());
                return 2;
            }
            depth = d == "0" ? 0 : -1;
        } else if (a == "--scrambled") {
            scrambled = true;
        } else if (a == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "dzthost pronode: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: dzthost pronode FILE [--depth -1|0] [--scrambled] [--out OUT]\n");
        return 2;
    }

    // The parser's messages with their places, as a compiler gives them; a
    // failure is the last message and is printed as the error.
    std::vector<dzt::ProNodeMessage> messages;
    // Arguments are file names as the system has them: bytes, not necessarily UTF-8.
    std::u16string path = dzt::sys::fromFsName(file);
    auto read = dzt::tryReadProNodeFile(path.c_str(), scrambled, &messages);
    const std::size_t notes = messages.size() - (read.isError() && !messages.empty() ? 1 : 0);
    for (std::size_t i = 0; i < notes; ++i)
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), messages[i].line, dzt::toUtf8(messages[i].what).c_str());
    if (read.isError()) {
        const dzt::Error& e = read.error();
        // An error without a place (the file cannot be read) names the file in its text.
        std::fprintf(
            stderr, "%s%s\n", e.file().empty() ? "dzthost pronode: " : "", dzt::toUtf8(e.toString().view()).c_str());
        return 1;
    }
    std::unique_ptr<CProNodeBase> tree = read.releaseValue();
    if (!out.empty()) {
        std::u16string outPath = dzt::sys::fromFsName(out);
        if (!tree->saveFile(outPath.c_str(), false, depth == 0)) {
            std::fprintf(stderr, "dzthost pronode: cannot write '%s'\n", out.c_str());
            return 1;
        }
        return 0;
    }
    std::u16string text(tree->getTextLength(depth), u'\0');
    tree->writeText(text.data(), depth);
    std::string bytes = dzt::toUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}

} // namespace dzthost
