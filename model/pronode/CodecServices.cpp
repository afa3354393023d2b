/*
 * Connects the value codec to whatever the host has installed and supplies plain defaults for the
 * rest. The string table and number evaluator fall back to a built-in one, while the material
 * library may be null. Services are looked up anew on each call, so a changed project or
 * installation takes effect at once. Material references draw ids from one counter and use them as
 * keys for cached names, which their copy, assignment and destructor keep in step.
 */
#include "model/pronode/CodecServices.h"

#include "model/pronode/AttValueCodec.h"

#include "base/host/IHostProject.h"
#include "base/services/FormulaServices.h"
#include "base/services/MaterialServices.h"
#include "base/services/ServiceRecord.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dzt {

ICodecStringTable::~ICodecStringTable() = default;
ICodecUnitValue::~ICodecUnitValue() = default;
ICodecNumberEvaluator::~ICodecNumberEvaluator() = default;
ICodecMaterialLibrary::~ICodecMaterialLibrary() = default;
BasicCodecStringTable::~BasicCodecStringTable() = default;

int BasicCodecStringTable::addString(std::u16string_view text)
{
    // Equal texts share one index: adding "a", "b", "a" answers 0, 1, 0. An index handed out stays
    // valid until the table is cleared.
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_texts[i] == text)
            return static_cast<int>(i);
    m_texts.emplace_back(text);
    return static_cast<int>(m_texts.size() - 1);
}

CString BasicCodecStringTable::getString(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_texts.size())
        return {};
    return CString(m_texts[static_cast<std::size_t>(index)]);
}

namespace {

class DefaultNumberEvaluator final : public ICodecNumberEvaluator {
public:
    double evaluate(std::u16string_view text) override { return parseNumberText(text); }
};

BasicCodecStringTable& defaultTable()
{
    // Never deleted, so the table remains usable while other static objects are being destroyed.
    static BasicCodecStringTable* table = new BasicCodecStringTable;
    return *table;
}

std::uint64_t g_nextHolderId = 1;

} // namespace

ICodecStringTable& codecStringTable()
{
    IHostProject* project = dzt::host::currentHostProject();
    ICodecStringTable* table = project ? project->stringTable() : nullptr;
    return table ? *table : defaultTable();
}

ICodecMaterialLibrary* codecMaterialLibrary()
{
    return materialServices().codecLibrary();
}

ICodecNumberEvaluator& codecNumberEvaluator()
{
    static DefaultNumberEvaluator evaluator;
    ICodecNumberEvaluator* installed = formulaServices().numberEvaluator();
    return installed ? *installed : evaluator;
}

void clearDefaultCodecStringTable()
{
    defaultTable().clear();
}

CMaterialRef::CMaterialRef()
    : m_id(g_nextHolderId++)
{
}

CMaterialRef::CMaterialRef(MaterialEntry e)
    : entry(e)
    , m_id(g_nextHolderId++)
{
}

CMaterialRef::CMaterialRef(const CMaterialRef& other)
    : entry(other.entry)
    , m_id(g_nextHolderId++)
{
    // The copy has its own id, so the name is stored a second time under it; either holder can
    // then go without taking the other's name.
    if (const CString* name = cachedMaterialName(other.m_id))
        cacheMaterialName(m_id, CString(*name));
}

CMaterialRef& CMaterialRef::operator=(const CMaterialRef& other)
{
    // Self-assignment must be skipped, as the drop below would delete the very name to be copied.
    // The id stays; dropping first also leaves no old name behind when the other holder has none.
    if (this != &other) {
        entry = other.entry;
        dropCachedMaterialName(m_id);
        if (const CString* name = cachedMaterialName(other.m_id))
            cacheMaterialName(m_id, CString(*name));
    }
    return *this;
}

CMaterialRef::~CMaterialRef()
{
    dropCachedMaterialName(m_id);
}

double parseNumberText(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    // Narrow the candidate characters; anything else ends the number.
    char buf[128];
    std::size_t n = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // A second sign means no number. Without this test from_chars would accept the second minus,
    // and "--5" would come out as 5.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        return 0;
    bool commaSeen = false;
    for (; i < text.size() && n < sizeof buf - 1; ++i) {
        char16_t c = text[i];
        if (c >= 0x80)
            break;
        // Only the first comma becomes a point, so "1,5" reads as 1.5 and "1,234,5" stops at the
        // second comma, giving 1.234.
        if (c == u',' && !commaSeen) {
            commaSeen = true;
            c = u'.';
        }
        buf[n++] = static_cast<char>(c);
    }
    buf[n] = 0;
    std::string_view s(buf, n);
    // Older runtimes wrote infinity and NaN as "1.#INF", "1.#IND", "1.#QNAN".
    if (s.substr(0, 3) == "1.#") {
        std::string_view tag = s.substr(3);
        if (tag.substr(0, 3) == "INF")
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        if (tag.substr(0, 3) == "IND" || tag.substr(0, 4) == "QNAN" || tag.substr(0, 4) == "SNAN")
            return std::numeric_limits<double>::quiet_NaN();
    }
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars leaves v untouched here, so the exponent's sign decides: "1e400" gives infinity,
    // "1e-400" gives zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small zero, as the C runtime answers.
        std::size_t e = s.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        v = 0;
    }
    return negative ? -v : v;
}

} // namespace dzt
