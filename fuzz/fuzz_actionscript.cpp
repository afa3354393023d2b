// Fuzzes the action script reader: any bytes read as actions or as an error
// naming a line of the input; every action read formats to a line that reads
// back as the same action.

#include "platform/testing/ActionScript.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = dzt::drive::readActionScript(text, "fuzz");
    if (read.isError()) {
        const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
        check(read.error().line() >= 1 && read.error().line() <= lines);
        check(!read.error().message().IsEmpty());
        return 0;
    }
    for (const auto& action : read.value()) {
        auto again = dzt::drive::readActionLine(dzt::drive::formatAction(action), action.line);
        auto alone = action;
        alone.block.clear(); // a block's lines follow its line
        check(!again.isError() && again.value().has_value() && *again.value() == alone);
    }
    // The whole script, blocks and all, reads back as itself.
    auto whole = dzt::drive::readActionScript(dzt::drive::formatActionScript(read.value()), "fuzz again");
    check(!whole.isError() && whole.value() == read.value());
    return 0;
}
