// Fuzzes the tag reader and the style value parsers. The bytes are a style
// file in code page 1252. The walk over the element table ends and every value
// it found, written again, reads back to the same text; each value parser,
// given the raw bytes, writes what it accepted so that it reads back the same;
// a lookup never grows the text it searches.

#include "platform/afx/CTagManager.h"
#include "platform/sys/CodePage.h"
#include "ui/StyleElements.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

template<class T, class Parse, class Format>
void roundTrip(std::u16string_view text, Parse parse, Format format)
{
    T value {};
    if (!parse(text, value))
        return;
    const std::u16string written = format(value);
    T again {};
    check(parse(written, again));
    check(format(again) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::u16string> text = dzt::sys::decode(bytes, dzt::sys::kAnsiCodePage);
    check(text.has_value());

    for (const dzt::ui::StyleFinding& f : dzt::ui::walkStyleText(*text)) {
        if (f.state != dzt::ui::StyleState::Found || f.row == nullptr || f.row->form == dzt::ui::StyleForm::Element)
            continue;
        const std::optional<std::u16string> again = dzt::ui::reformatStyleValue(*f.row, f.text);
        check(again.has_value() && *again == f.text);
    }

    roundTrip<COLORREF>(*text, [](std::u16string_view t, COLORREF& v) { return CTagManager::ParseColor(t, v) != FALSE; },
        [](COLORREF v) { return CTagManager::FormatColor(v); });
    roundTrip<int>(*text, [](std::u16string_view t, int& v) { return CTagManager::ParseInt(t, v) != FALSE; },
        [](int v) { return CTagManager::FormatInt(v); });
    roundTrip<CRect>(*text, [](std::u16string_view t, CRect& v) { return CTagManager::ParseRect(t, v) != FALSE; },
        [](const CRect& v) { return CTagManager::FormatRect(v); });
    roundTrip<LOGFONT>(*text,
        [](std::u16string_view t, LOGFONT& v) { return CTagManager::ParseFont(CString(std::u16string(t)), v) != FALSE; },
        [](const LOGFONT& v) { return CTagManager::FormatFont(v); });

    CTagManager tm { CString(*text) };
    const int before = tm.GetBuffer().GetLength();
    CString content;
    if (tm.ExcludeTag(u"STYLE", content))
        check(tm.GetBuffer().GetLength() + content.GetLength() + 15 == before);
    else
        check(tm.GetBuffer().GetLength() == before);
    return 0;
}
