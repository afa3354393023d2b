// Fuzzes the VDI 3805 reader: the bytes are read as the text of a ".vdi" file
// (code page 1252, or UTF-8 when the first byte says so). The wrapper and the
// try reader agree; a tree read, written and read again keeps its records in
// their order, stops nowhere, and writes back to the same text unless it holds
// an 800 record, whose fixed fields the writer joins, or a value ending in a
// backslash, which escapes the closing separator the writer puts behind it.

#include "base/treedoc/CTreeItem.h"
#include "base/treedoc/VdiDocument.h"
#include "platform/core/NumberText.h"
#include "platform/sys/CodePage.h"
#include "platform/win/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The records of the tree in pre-order (group nodes have none).
std::vector<CNode*> records(CNode& top)
{
    std::vector<CNode*> out;
    std::vector<CNode*> pending { &top };
    while (!pending.empty()) {
        CNode* node = pending.back();
        pending.pop_back();
        const std::u16string_view name = node->getName().view();
        if (dzt::leadingInt(name.substr(0, name.find(u' '))) != 0)
            out.push_back(node);
        std::vector<CNode*> children;
        for (POSITION p = node->getHeadNodePosition(); p;)
            children.push_back(node->getNextNode(p));
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
    }
    return out;
}

CString valueOf(CNode* record)
{
    CLeaf* leaf = record->findLeaf(u"<>");
    return leaf ? leaf->getValue() : CString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::u16string text = *dzt::sys::decode(bytes, (data[0] & 1) ? 65001 : 1252);
    // The wrapper reads terminated text.
    text.resize(std::min(text.size(), text.find(u'\0')));
    dzt::win::MessageBoxScript::instance().clear();
    dzt::treedoc::resetNamesForTests();

    auto doc = dzt::treedoc::tryReadVdiDocument(text);
    LPCTSTR position = text.c_str();
    std::unique_ptr<CNode> wrapped(readVdiDocument(position));
    if (doc.isError()) {
        check(!wrapped && position == text.c_str());
        return 0;
    }
    const dzt::treedoc::VdiDocument& first = doc.value();
    check(first.consumed <= text.size() && position == text.c_str() + first.consumed);
    check((wrapped != nullptr) == (first.root != nullptr));
    if (!first.root)
        return 0;

    const std::u16string written = dzt::treedoc::vdiText(*first.root);
    auto again = dzt::treedoc::tryReadVdiDocument(written);
    check(!again.isError() && again.value().root && again.value().notes.empty());
    check(again.value().consumed == written.size());
    const std::vector<CNode*> a = records(*first.root);
    const std::vector<CNode*> b = records(*again.value().root);
    check(a.size() == b.size());
    bool rewritten = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::u16string_view name = a[i]->getName().view();
        const std::u16string_view key = name.substr(0, name.find(u' '));
        check(b[i]->getName().view().substr(0, name.find(u' ')) == key);
        if (key == u"800") {
            rewritten = true;
            continue;
        }
        const CString x = valueOf(a[i]), y = valueOf(b[i]);
        if (x.Right(1) == u"\\") {
            // The name of a 970.02 or 970.03 record takes the escaped separator with its field.
            check(y == x + u";");
            rewritten = true;
            continue;
        }
        check(a[i]->getName() == b[i]->getName());
        // A value is written with a closing field separator.
        check(y == x || y == x + u":");
    }
    if (!rewritten)
        check(dzt::treedoc::vdiText(*again.value().root) == written);
    return 0;
}
