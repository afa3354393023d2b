// dzthost vdi: shows the tree the VDI 3805 reader makes of a file, how many
// records of each type it placed, and where and why it stopped.

#include "base/text/dorStrUtil.h"
#include "base/treedoc/VdiDocument.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace dzthost {

namespace {

// Reads a file into text, builds a document from it and prints the tree depth first, counting
// record types on the way. The counts and the reader's notes follow the tree. A file that cannot
// be read or gives no document exits 1, while one the reader stopped in part-way still prints what
// was placed and exits 0.
void printTree(CNode& top, std::map<std::u16string, int>& counts)
{
    struct Item {
        CNode* node;
        int depth;
    };
    // An explicit stack in place of recursion, so a deep tree does not use up the call stack.
    std::vector<Item> pending { { &top, 0 } };
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        const std::u16string name = item.node->getName().str();
        std::string line(static_cast<std::size_t>(item.depth) * 2, ' ');
        line += dzt::toUtf8(name);
        // The leaf named "<>" holds the node's own value; a node without it prints its name alone.
        if (CLeaf* value = item.node->findLeaf(u"<>"))
            line += " = " + dzt::toUtf8(value->getValue().view());
        std::printf("%s\n", line.c_str());
        // The type is the name up to its first blank, or the whole name if there is none. "700
        // abc" counts under "700"; a name whose type yields the number 0 is not counted.
        const std::u16string type = name.substr(0, name.find(u' '));
        if (dzt::leadingInt(type) != 0)
            ++counts[type];
        std::vector<CNode*> children;
        for (POSITION p = item.node->getHeadNodePosition(); p;)
            children.push_back(item.node->getNextNode(p));
        // Pushed last to first, because the stack hands back the newest item. With children A and
        // B, A and all below it print before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({ *it, item.depth + 1 });
    }
}

} // namespace

int runVdi(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        std::fprintf(stderr, "usage: dzthost vdi FILE\n");
        return 2;
    }
    const std::u16string path = dzt::fromUtf8(args[0]);
    auto text = dzt::text::tryReadTextFile(path.c_str(), 0, false);
    if (text.isError()) {
        std::fprintf(stderr, "dzthost vdi: %s\n", dzt::toUtf8(text.error().message().view()).c_str());
        return 1;
    }
    auto doc = dzt::treedoc::tryReadVdiDocument(text.value());
    if (doc.isError()) {
        std::fprintf(stderr, "%s:%d: %s\n", args[0].c_str(), doc.error().line(),
            dzt::toUtf8(doc.error().message().view()).c_str());
        return 1;
    }
    // Keys sort as text, not as numbers, so "1000" comes before "200".
    std::map<std::u16string, int> counts;
    // A document may come without a root; the notes are still printed then.
    if (doc.value().root)
        printTree(*doc.value().root, counts);
    for (const auto& [type, count] : counts)
        std::printf("%s: %d\n", dzt::toUtf8(type).c_str(), count);
    for (const dzt::treedoc::VdiNote& note : doc.value().notes)
        std::printf("%s\n", dzt::toUtf8(dzt::treedoc::describeVdiNote(note).view()).c_str());
    if (!doc.value().stop())
        std::printf("read to the end\n");
    return 0;
}

} // namespace dzthost
