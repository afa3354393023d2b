// Fuzzes the conversion of older-generation projects: any parsed file goes
// through the converter without crashing; the old root is left empty, the new
// tree keeps the closing records, and written out it parses back to itself.

#include "model/convert/OldProjectConverter.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

std::u16string textOf(const CProNodeBase& tree)
{
    std::u16string text(tree.getTextLength(-1), u'\0');
    tree.writeText(text.data(), -1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto& boxes = dzt::win::MessageBoxScript::instance();
    boxes.clear();
    std::unique_ptr<CProNodeBase> old(dzt::readProNodeBytes(bytes));
    if (!old)
        return 0;
    auto converted = std::make_unique<CProNodeBase>(old->getName().view());
    boxes.clear();
    convertOldProject(nullptr, old.get(), converted.get());
    // The whole old tree is consumed, whatever its root.
    dzt::test::fuzzCheck(old->getFirstChild() == nullptr);
    dzt::test::fuzzCheck(boxes.calls().size() == 1);
    dzt::test::fuzzCheck(converted->getLastAttribute() && converted->getLastAttribute()->getName() == u"MStat2");
    dzt::test::fuzzCheck(dzt::model::convert::conversionState().newRoot == nullptr);
    const std::u16string text = textOf(*converted);
    boxes.clear();
    std::unique_ptr<CProNodeBase> again(parseProNodeText(text.c_str()));
    dzt::test::fuzzCheck(again && textOf(*again) == text);
    boxes.clear();
    return 0;
}
