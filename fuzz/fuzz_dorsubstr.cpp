// Fuzzes the separated-record tokenizer. The first byte chooses the mode:
// tokenizing the rest as UTF-16 text with a separator character or text, read
// as texts, numbers and flags in an order the bytes choose; or building a
// record of the rest's NUL-separated fields and reading them back.

#include "base/text/CDorSubStr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

void tokenize(const std::uint8_t* data, std::size_t size, std::uint8_t mode)
{
    std::u16string text = unitsOf(data, size);
    const std::u16string separators[] = { u":", u";", u"\t", u"&", u"\u00ae", u"<*>", u"::", u"\r\n" };
    const std::u16string& sep = separators[(mode >> 1) & 7];
    CDorSubStr tokens;
    BOOL ok = (mode & 0x10) ? tokens.Init(text.c_str(), sep.c_str()) : tokens.Init(text.c_str(), sep[0]);
    if (!ok) {
        check(tokens.Remainder().empty());
        return;
    }
    // Every read moves on or ends, so the text is used up in at most one read per unit.
    std::size_t reads = 0;
    for (BOOL more = TRUE; more; ++reads) {
        check(reads <= text.size() + 1);
        std::size_t before = tokens.Remainder().size();
        bool atLineEnd = tokens.AtLineEnd();
        switch (text.size() > reads ? text[reads] & 3 : 0) {
        case 0: {
            CString s;
            more = tokens.Get(s);
            check(s.GetLength() <= static_cast<int>(before));
            break;
        }
        case 1: {
            int v = 7;
            more = tokens.Get(v, true);
            break;
        }
        case 2: {
            double v = 7;
            more = tokens.Get(v, true);
            break;
        }
        default: {
            bool v = false;
            more = tokens.Get(v);
            break;
        }
        }
        // A line end stops every read where it stands.
        if (atLineEnd) {
            check(tokens.Remainder().size() == before);
            break;
        }
        check(tokens.Remainder().size() < before || before == 0);
    }
}

void roundTrip(const std::uint8_t* data, std::size_t size, std::uint8_t mode)
{
    // Fields without the units the record keeps as they are but reads as escapes.
    std::vector<std::u16string> fields(1);
    for (char16_t c : unitsOf(data, size)) {
        if (c == 0)
            fields.emplace_back();
        else if (c != u'&' && c != 0x00AE && c != u';')
            fields.back() += c;
    }
    const char16_t sepChar = (mode & 2) ? u';' : u':';
    CDorSubStr builder;
    builder.AddInit(sepChar);
    for (const auto& f : fields)
        builder.Add(f.c_str());
    CString record;
    builder.AddEnd(record);

    CDorSubStr tokens;
    if (!tokens.Init(record, sepChar)) {
        check(record.IsEmpty());
        return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        CString s;
        tokens.Get(s);
        std::u16string expected = fields[i];
        if (!expected.empty() && expected[0] == 0x2248)
            expected.erase(0, 1); // a leading approximation sign is dropped
        check(s.view() == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1)
        roundTrip(data + 1, size - 1, data[0]);
    else
        tokenize(data + 1, size - 1, data[0]);
    return 0;
}
