// Fuzzes the ProNode file reader (every encoding, plain and scrambled) and
// the value codec's field reader over every attribute it yields.

#include "model/pronode/AttValueCodec.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/win/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void readValues(const CProNodeBase& root)
{
    for (const CProNodeBase* n = &root; n;) {
        for (const CProAttBase* a : n->attributes()) {
            attValueSetSource(a->getValue());
            CString field;
            for (int i = 0; i < 64; ++i)
                attValueReadField(field);
            double d = 0;
            attValueSetSource(a->getValue());
            attValueGetDouble(d, true);
        }
        if (n->getFirstChild()) {
            n = n->getFirstChild();
            continue;
        }
        while (n != &root && !n->getNextSibling())
            n = n->getParent();
        n = n == &root ? nullptr : n->getNextSibling();
    }
}

std::u16string textOf(const CProNodeBase& tree)
{
    std::u16string text(tree.getTextLength(-1), u'\0');
    tree.writeText(text.data(), -1);
    return text;
}

bool hasLoneSurrogate(std::u16string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            ++i;
        else if (s[i] >= 0xD800 && s[i] <= 0xDFFF)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto& boxes = dzt::win::MessageBoxScript::instance();
    for (bool scrambled : { false, true }) {
        // The reader parses UTF-8 from the bytes; it must give the tree and
        // the messages that parsing the decoded text gives.
        boxes.clear();
        std::unique_ptr<CProNodeBase> wide(parseProNodeText(dzt::decodeProNodeBytes(bytes, scrambled).c_str()));
        std::vector<std::u16string> wideMessages;
        for (const auto& call : boxes.calls())
            wideMessages.push_back(call.text);
        boxes.clear();
        std::unique_ptr<CProNodeBase> fast(dzt::readProNodeBytes(bytes, scrambled));
        std::vector<std::u16string> fastMessages;
        for (const auto& call : boxes.calls())
            fastMessages.push_back(call.text);
        if (!wide != !fast || wideMessages != fastMessages || (wide && textOf(*wide) != textOf(*fast)))
            __builtin_trap();
        // The reader beneath shows nothing and answers the same, a failure
        // with the last message's text and line.
        boxes.clear();
        std::vector<dzt::ProNodeMessage> messages;
        auto tried = dzt::tryReadProNodeBytes(bytes, scrambled, &messages);
        if (!boxes.calls().empty() || tried.isError() != !fast || messages.size() != fastMessages.size())
            __builtin_trap();
        if (tried.isError()
            && (tried.error().message() != messages.back().what || tried.error().line() != messages.back().line
                || tried.error().line() < 1))
            __builtin_trap();
    }
    for (bool scrambled : { false, true }) {
        std::unique_ptr<CProNodeBase> tree(dzt::readProNodeBytes(bytes, scrambled));
        if (tree) {
            readValues(*tree);
            std::string back = dzt::proNodeFileBytes(*tree, scrambled);
            std::unique_ptr<CProNodeBase> again(dzt::readProNodeBytes(back, scrambled));
            // What the reader made of any input is written and read back unchanged
            // (a lone surrogate is written as U+FFFD, so such texts differ).
            std::u16string text = textOf(*tree);
            if (!again || (!hasLoneSurrogate(text) && textOf(*again) != text))
                __builtin_trap();
        }
        dzt::win::MessageBoxScript::instance().clear();
    }
    return 0;
}
