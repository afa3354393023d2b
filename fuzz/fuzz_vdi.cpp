// Fuzzes the VDI 3805 reader: the bytes are read as the text of a ".vdi" file
// (code page 1252, or UTF-8 when the first byte says so). The wrapper and the
// try reader agree; a tree read, written and read again stops nowhere and
// keeps its records and their values. A tree whose root was replaced is only
// read.

#include "base/treedoc/CTreeItem.h"
#include "base/treedoc/VdiDocument.h"
#include "platform/core/NumberText.h"
#include "platform/sys/CodePage.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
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
    // A further "010" record replaced the root, but its records were placed by the header number
    // of the text's first line; written alone it reads by its own.
    for (const dzt::treedoc::VdiNote& note : first.notes) {
        if (note.what == dzt::treedoc::VdiEvent::RootReplaced)
            return 0;
    }

    const std::u16string written = dzt::treedoc::vdiText(*first.root);
    auto again = dzt::treedoc::tryReadVdiDocument(written);
    check(!again.isError() && again.value().root && again.value().notes.empty());
    check(again.value().consumed == written.size());
    // Every record comes back, each below a parent of its own type; groups that a new current
    // record had split below one parent come back as one, so the order may change. A value comes
    // back with the closing separator the writer puts behind it, which a last backslash escapes;
    // an 800 record's fixed fields are joined and split again.
    auto key = [](CNode* record) {
        const std::u16string_view name = record->getName().view();
        return std::u16string(name.substr(0, name.find(u' ')));
    };
    std::vector<std::pair<std::u16string, std::u16string>> expected, got;
    for (CNode* record : records(*first.root)) {
        CString value = valueOf(record);
        if (key(record) == u"800")
            value.Empty();
        else if (value.Right(1) == u"\\")
            value += u";";
        else if (value.Right(1) != u":")
            value += u":";
        expected.emplace_back(key(record), value.str());
    }
    for (CNode* record : records(*again.value().root))
        got.emplace_back(key(record), key(record) == u"800" ? std::u16string() : valueOf(record).str());
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    check(expected == got);
    return 0;
}
