// Fuzzes the keyword context menu's definition reader. The bytes are the
// definition as UTF-16 text. Every entry's id is unique and rising in
// definition order, no entry has a grandchild, both keyword lists are as
// long, setItemState finds the first entry by its keyword,
// and a second load of the same text gives the same menu.

#include "ui/ContextMenu.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

std::u16string unitsOf(const std::uint8_t* data, std::size_t size)
{
    std::u16string s;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        s += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    return s;
}

std::string describe(const CKeywordContextMenu& menu)
{
    std::string out = std::to_string(menu.title().GetLength()) + ":" + std::to_string(menu.keywordLine().GetLength());
    UINT last = 0;
    for (POSITION p = menu.entries()->GetHeadPosition(); p;) {
        const CContextMenuItem* top = menu.entries()->GetNext(p);
        check(top->id > last);
        last = top->id;
        check(top->keyword.GetAt(0) == u'_');
        out += " " + std::to_string(top->id);
        for (POSITION q = top->children.GetHeadPosition(); q;) {
            const CContextMenuItem* child = top->children.GetNext(q);
            check(child->id > last);
            last = child->id;
            check(child->children.IsEmpty());
            out += "." + std::to_string(child->id);
        }
    }
    return out + " keys " + std::to_string(menu.keys()->GetCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = unitsOf(data, size);
    CKeywordContextMenu menu;
    menu.loadDefinition(text.c_str(), false);
    check(menu.secondFieldKeywords().GetCount() == menu.firstFieldKeywords().GetCount());
    check(menu.keywordLine().Find(u" _ ") >= 0);
    const std::string first = describe(menu);
    // The first top-level entry is the first of its keyword, so it takes the state.
    if (!menu.entries()->IsEmpty()) {
        CContextMenuItem* top = menu.entries()->GetHead();
        menu.setItemState(top->keyword, 8, 1);
        check(top->checkState == 8 && top->enableState == 1);
    }
    menu.loadDefinition(text.c_str(), false);
    check(describe(menu) == first);
    return 0;
}
