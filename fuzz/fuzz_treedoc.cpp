// Fuzzes the tree-document reader: the bytes are stored as a file and read
// in the code page, scrambling and leaf separator the first byte chooses.
// The readers agree with the try reader; a tree read is written at both
// depths, and what was written reads again to the same tree (the angle form's
// leaves come back as whole lines, as they are written), also through a saved file.
// "<" as leaf separator is read only: the angle form's own separator writes no
// bracket leaf that reads back.

#include "base/treedoc/CExcRead.h"
#include "tests/testkit/FuzzSupport.h"
#include "base/treedoc/TreeDocumentFiles.h"
#include "platform/core/Utf.h"
#include "platform/win/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using dzt::test::fuzzCheck;

const std::filesystem::path& folder()
{
    static const std::filesystem::path dir = dzt::test::fuzzFolder("treedoc");
    return dir;
}

std::u16string written(const CNode& node, int depth, TCHAR separator)
{
    std::u16string text(static_cast<std::size_t>(node.getTextLength(depth)) + 2, u'#');
    LPTSTR end = text.data();
    node.writeText(end, depth, separator);
    fuzzCheck(*end == 0 && end - text.data() == node.getTextLength(depth));
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

// The tree read back from what `original` wrote: the same nodes and leaves, except that the
// leaves of an angle node come back without names, as the whole lines they were written as.
// Read twice from one text (written is false), the trees are equal.
void checkSame(CNode& original, CNode& again, TCHAR separator, bool written = true)
{
    struct Pair {
        CNode* a;
        CNode* b;
    };
    std::vector<Pair> pending { { &original, &again } };
    while (!pending.empty()) {
        Pair p = pending.back();
        pending.pop_back();
        fuzzCheck(p.a->getName() == p.b->getName());
        fuzzCheck(p.a->isAngleForm() == p.b->isAngleForm());
        fuzzCheck(p.a->getLeafCount() == p.b->getLeafCount());
        POSITION na = p.a->getHeadNodePosition(), nb = p.b->getHeadNodePosition();
        const bool oneLine = p.a->isAngleForm() && !na && p.a->getLeafCount() == 1;
        for (POSITION la = p.a->getHeadLeafPosition(), lb = p.b->getHeadLeafPosition(); la || lb;) {
            fuzzCheck(la && lb);
            CLeaf* x = p.a->getNextLeaf(la);
            CLeaf* y = p.b->getNextLeaf(lb);
            if (!p.a->isAngleForm() || !written) {
                fuzzCheck(x->getName() == y->getName() && x->getValue() == y->getValue());
            } else {
                fuzzCheck(y->getName().IsEmpty());
                fuzzCheck(y->getValue() == (oneLine ? x->getValue() : x->getName() + CString(separator) + x->getValue()));
            }
        }
        while (na || nb) {
            fuzzCheck(na && nb);
            pending.push_back({ p.a->getNextNode(na), p.b->getNextNode(nb) });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int codePages[] = { 0, 1252, 65001, 850, 932, 1250, -1, 4711 };
    const int codePage = codePages[(data[0] >> 1) & 7];
    const bool scrambled = data[0] & 1;
    const TCHAR separators[] = { u':', u':', u'=', u'<' };
    const TCHAR separator = separators[(data[0] >> 4) & 3];
    auto file = folder() / "Doc.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const std::u16string path = dzt::fromUtf8(file.string());
    dzt::win::MessageBoxScript::instance().clear();
    dzt::treedoc::resetNamesForTests();

    dzt::treedoc::ReadDetails details;
    auto tried = dzt::treedoc::tryReadTreeDocument(path.c_str(), scrambled, separator, codePage, &details);
    fuzzCheck(tried.isError() == (details.failure != dzt::treedoc::ReadFailure::None));
    bool threw = false;
    std::unique_ptr<CNode> wrapped;
    try {
        wrapped.reset(readTreeDocument(path.c_str(), scrambled, separator, nullptr, codePage));
    } catch (CException* e) {
        fuzzCheck(dynamic_cast<CExcRead*>(e) != nullptr);
        fuzzCheck(static_cast<CExcRead*>(e)->getText() == tried.error().message());
        threw = true;
        e->Delete();
    }
    fuzzCheck(threw == (details.failure == dzt::treedoc::ReadFailure::Parse));
    fuzzCheck((wrapped != nullptr) == !tried.isError());
    if (tried.isError())
        return 0;
    CNode& root = *tried.value();
    checkSame(root, *wrapped, separator, false);
    // With "<" as leaf separator a leaf is written as a line that begins with it, which the
    // bracket form reads as no leaf; such a tree is read, not written.
    if (separator == u'<')
        return 0;

    for (int depth : { -1, 0 }) {
        const std::u16string text = written(root, depth, separator);
        auto again = dzt::treedoc::tryParseTreeText(text.c_str(), separator);
        fuzzCheck(!again.isError());
        checkSame(root, *again.value(), separator);
    }
    // Saved as UTF-8 (scrambled as read), the file reads back to the tree its text reads to.
    auto copy = folder() / "Copy.txt";
    const std::u16string copyPath = dzt::fromUtf8(copy.string());
    fuzzCheck(root.saveFile(copyPath.c_str(), scrambled, false, true, 0, separator));
    auto saved = dzt::treedoc::tryReadTreeDocument(copyPath.c_str(), scrambled, separator, 0);
    fuzzCheck(!saved.isError());
    checkSame(root, *saved.value(), separator);
    return 0;
}
