// dzthost treedoc: reads a tree document as the library's loaders do and
// writes it back as the library saves it, or in the debug dump's form.

#include "base/treedoc/CExcRead.h"
#include "base/treedoc/TreeDocumentFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dzthost {

namespace {

// Why the file gave no tree, with its place when the parser gave up.
void printWhy(const std::u16string& path, bool scrambled)
{
    auto read = dzt::treedoc::tryReadTreeDocument(path.c_str(), scrambled);
    if (read.isError())
        std::fprintf(stderr, "%s\n", dzt::toUtf8(read.error().toString().view()).c_str());
}

} // namespace

int runTreeDoc(const std::vector<std::string>& args)
{
    std::string file;
    bool scrambled = false, dump = false;
    for (const std::string& a : args) {
        if (a == "--scrambled") {
            scrambled = true;
        } else if (a == "--dump") {
            dump = true;
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "dzthost treedoc: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: dzthost treedoc FILE [--scrambled] [--dump]\n");
        return 2;
    }

    const std::u16string path = dzt::fromUtf8(file);
    CNode* root = nullptr;
    if (!scrambled) {
        // The loader shows its read-error message itself; the place follows.
        if (!loadTreeDocument(path.c_str(), root, false)) {
            printWhy(path, false);
            return 1;
        }
    } else {
        try {
            root = readTreeDocument(path.c_str(), true);
        } catch (CException* e) {
            const auto* read = dynamic_cast<CExcRead*>(e);
            const CString text = read ? read->getText() : CString(u"?");
            e->Delete();
            std::fprintf(
                stderr, "%s\n", dzt::toUtf8(dzt::treedoc::readErrorMessage(path.c_str(), text, 0).view()).c_str());
            printWhy(path, true);
            return 1;
        }
        if (!root) {
            printWhy(path, true);
            return 1;
        }
    }
    std::unique_ptr<CNode> owned(root);
    if (dump) {
        auto previous
            = dzt::sys::setDebugSink([](std::u16string_view line) { std::fputs(dzt::toUtf8(line).c_str(), stdout); });
        root->dump(0);
        dzt::sys::setDebugSink(std::move(previous));
        return 0;
    }
    if (!root->save(stdout, false, true, true, 0, u':', path.c_str())) {
        std::fprintf(stderr, "dzthost treedoc: cannot write the document\n");
        return 1;
    }
    return 0;
}

} // namespace dzthost
