#include "model/pronode/AttValueCodec.h"

#include "base/locale/Translate.h"
#include "base/text/RecordFields.h"
#include "model/pronode/CProAttBase.h"
#include "platform/core/Format.h"
#include "platform/core/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr char16_t kColonEscape = 0x00AE;
constexpr char16_t kTranslateMark = 0x2248;
// The usual size of a composed value; longer ones make the buffer grow.
constexpr std::size_t kWriteBufferUnits = 20480;

struct CodecState {
    CodecState() { buffer.reserve(kWriteBufferUnits); }
    TCHAR separator = u':';
    std::u16string buffer;
    LPCTSTR cursor = nullptr;
    std::unordered_map<std::uint64_t, CString> names;
};

CodecState& state()
{
    // Never destroyed: material references of static objects may still go
    // away after everything else at exit.
    static CodecState* s = new CodecState;
    return *s;
}

void appendEscaped(std::u16string& buf, std::u16string_view text)
{
    for (char16_t c : text) {
        if (c == u'\n')
            buf += u"&n";
        else if (c == u'\r')
            buf += u"&r";
        else if (c == u':')
            buf += kColonEscape;
        else
            buf += c;
    }
}

LPTSTR addField(std::u16string_view text)
{
    auto& s = state();
    appendEscaped(s.buffer, text);
    s.buffer += s.separator;
    return s.buffer.data() + s.buffer.size();
}

void addAscii(std::string_view text)
{
    auto& s = state();
    for (char c : text)
        s.buffer += static_cast<char16_t>(static_cast<unsigned char>(c));
    s.buffer += s.separator;
}

void addNumber(double value)
{
    addAscii(dzt::formatDouble(value, 'g', 6));
}

// Reads one plain field at the cursor (no translation marks).
void readPlainField(std::u16string& out)
{
    auto& s = state();
    const char16_t* p = s.cursor;
    const char16_t sep = s.separator;
    while (*p && *p != sep) {
        char16_t c = *p++;
        if (c == kColonEscape) {
            out += u':';
        } else if (c == u'&' && *p == u'r') {
            out += u'\r';
            ++p;
        } else if (c == u'&' && *p == u'n') {
            out += u'\n';
            ++p;
        } else {
            out += c;
        }
    }
    if (*p)
        ++p;
    s.cursor = p;
}

// The C runtime's integer reading: blanks, a sign, the longest run of digits; clamped.
int toInt(std::u16string_view text)
{
    return dzt::leadingInt(text);
}

bool isQuestionField(const CString& field)
{
    return field.GetLength() == 1 && field[0] == u'?';
}

// Leading blanks, an optional "-", then digits, "," and "."; a trailing
// exponent is taken too, since the codec itself writes large and small
// numbers in exponent form.
bool isNumberText(std::u16string_view t)
{
    std::size_t i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    if (i < t.size() && t[i] == u'-')
        ++i;
    bool digits = false;
    for (; i < t.size(); ++i) {
        char16_t c = t[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c != u',' && c != u'.')
            break;
    }
    if (i == t.size())
        return true;
    if (!digits || (t[i] != u'e' && t[i] != u'E'))
        return false;
    ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

CString trimmedTableText(const CString& text)
{
    std::u16string_view v = text.view();
    while (!v.empty() && v.front() <= u' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == u' ')
        v.remove_suffix(1);
    return CString(v);
}

// The name the library gives the entry with its group path, empty when it gives none.
CString libraryFullName(const dzt::CMaterialRef& ref)
{
    auto* lib = dzt::codecMaterialLibrary();
    if (!lib || !ref.entry)
        return {};
    CString name = lib->entryName(ref.entry);
    if (name.IsEmpty())
        return {};
    return lib->entryGroupPath(ref.entry) + u"\\" + name;
}

CString cachedOrEmpty(const dzt::CMaterialRef& ref)
{
    const CString* cached = dzt::cachedMaterialName(ref.holderId());
    return cached ? *cached : CString();
}

void readNameInto(dzt::CMaterialRef& target, const CString& field)
{
    if (field.IsEmpty()) {
        target.entry = nullptr;
        return;
    }
    auto* lib = dzt::codecMaterialLibrary();
    target.entry = lib ? lib->findByName(field) : nullptr;
    if (!target.entry)
        dzt::cacheMaterialName(target.holderId(), field);
}

} // namespace

TCHAR attValueSetSeparator(TCHAR separator)
{
    TCHAR old = state().separator;
    state().separator = separator;
    return old;
}

TCHAR attValueGetSeparator()
{
    return state().separator;
}

void attValueBegin()
{
    state().buffer.clear();
}

LPTSTR attValueAddText(LPCTSTR text)
{
    return addField(text ? std::u16string_view(text) : std::u16string_view());
}

LPTSTR attValueAddTextIfSet(LPCTSTR text)
{
    auto& s = state();
    if (!text)
        return s.buffer.data() + s.buffer.size();
    return attValueAddText(text);
}

void attValueAddInt(int value)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    addAscii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void attValueAddDouble(double value)
{
    addNumber(value);
}

void attValueAddFloat(float value)
{
    addNumber(static_cast<double>(value));
}

void attValueAddHex64(std::uint64_t value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    for (char* p = buf; p < r.ptr; ++p)
        if (*p >= 'a' && *p <= 'f')
            *p = static_cast<char>(*p - 'a' + 'A');
    addAscii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void attValueAddUnitValue(const dzt::ICodecUnitValue& value)
{
    if (value.hasText()) {
        CString text = value.getText();
        attValueAddText(text);
    } else if (!value.isValid()) {
        attValueAddText(nullptr);
    } else if (value.getSI() == 0) {
        addAscii("0");
    } else {
        addNumber(value.getSI());
    }
}

void attValueAddStringRef(LPCTSTR text)
{
    int index = -1;
    if (text && *text)
        index = dzt::codecStringTable().addString(text);
    char buf[16];
    buf[0] = '$';
    auto r = std::to_chars(buf + 1, buf + sizeof buf, index);
    addAscii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void attValueAddMaterialName(const dzt::CMaterialRef& ref)
{
    CString name = libraryFullName(ref);
    if (name.IsEmpty())
        name = cachedOrEmpty(ref);
    attValueAddText(name);
}

void attValueAddLibraryPath(const dzt::CMaterialRef& ref)
{
    CString text;
    auto* lib = dzt::codecMaterialLibrary();
    if (!lib || !ref.entry || !lib->entryReferenceText(ref.entry, text))
        text = cachedOrEmpty(ref);
    attValueAddText(text);
}

void CProAttBase::takeValue()
{
    auto& s = state();
    m_value.assign(s.buffer);
    s.buffer.clear();
}

void attValueSetSource(LPCTSTR value)
{
    state().cursor = value;
}

void attValueReadField(CString& out)
{
    auto& s = state();
    out.Empty();
    if (!s.cursor || !*s.cursor)
        return;
    // Translation marks may nest ("_TR(" around a U+2248 field); they are
    // collected first and applied innermost first, without recursion.
    std::vector<bool> marks; // true: "_TR(" (drop the closing parenthesis), false: U+2248
    for (;;) {
        if (*s.cursor == kTranslateMark) {
            marks.push_back(false);
            ++s.cursor;
        } else if (s.cursor[0] == u'_' && s.cursor[1] == u'T' && s.cursor[2] == u'R' && s.cursor[3] == u'(') {
            marks.push_back(true);
            s.cursor += 4;
        } else {
            break;
        }
    }
    std::u16string text;
    readPlainField(text);
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        if (*it && !text.empty())
            text.pop_back();
        LPCTSTR translated = translateTextW(text.c_str());
        text = translated ? translated : u"";
    }
    out = CString(std::move(text));
}

void attValueGetText(CString& target, bool clear)
{
    auto& s = state();
    if (s.cursor && s.cursor[0] == u'?' && s.cursor[1] == s.separator && s.separator) {
        s.cursor += 2;
        return;
    }
    CString field;
    attValueReadField(field);
    if (!field.IsEmpty() || clear)
        target = field;
}

void attValueGetInt(int& target, bool setIfEmpty)
{
    CString field;
    attValueReadField(field);
    if (isQuestionField(field))
        return;
    if (!field.IsEmpty() || setIfEmpty)
        target = toInt(field.view());
}

void attValueGetBool(bool& target, bool setIfEmpty)
{
    CString field;
    attValueReadField(field);
    if (isQuestionField(field))
        return;
    if (!field.IsEmpty() || setIfEmpty)
        target = toInt(field.view()) != 0;
}

void attValueGetDouble(double& target, bool setIfEmpty)
{
    CString field;
    attValueReadField(field);
    if (isQuestionField(field))
        return;
    if (!field.IsEmpty() || setIfEmpty)
        target = roundToDecimals(dzt::parseNumberText(field.view()), 10);
}

void attValueGetFloat(float& target, bool setIfEmpty)
{
    double v = target;
    attValueGetDouble(v, setIfEmpty);
    target = static_cast<float>(v);
}

void attValueGetHex64(std::uint64_t& target)
{
    CString field;
    attValueReadField(field);
    std::uint64_t v = 0;
    for (char16_t c : field.view()) {
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            break;
        v = (v << 4) | digit;
    }
    target = v;
}

void attValueGetUnitValue(dzt::ICodecUnitValue& target, bool setIfEmpty)
{
    CString field;
    attValueReadField(field);
    if (isQuestionField(field))
        return;
    if (field.IsEmpty()) {
        if (setIfEmpty)
            target.setEmpty();
        return;
    }
    target.setText(u"");
    if (isNumberText(field.view())) {
        double v = dzt::codecNumberEvaluator().evaluate(field.view());
        target.setSI(v == 0 ? 0.0 : roundToDecimals(v, 8));
    } else {
        target.setText(field);
    }
}

CString& attValueGetStringRef(CString& target)
{
    attValueGetText(target, true);
    if (target.Left(2) == u"&D")
        target.Replace(u"&D", u"$");
    if (target.Left(1) == u"$")
        target = dzt::codecStringTable().getString(toInt(target.view().substr(1)));
    return target;
}

void attValueGetMaterialName(dzt::CMaterialRef& target)
{
    CString field;
    attValueReadField(field);
    readNameInto(target, field);
}

void attValueGetLibraryPath(dzt::CMaterialRef& target)
{
    CString field;
    attValueReadField(field);
    if (field.IsEmpty()) {
        target.entry = nullptr;
        return;
    }
    if (field.Left(1) == u"$")
        field = trimmedTableText(dzt::codecStringTable().getString(toInt(field.view().substr(1))));
    else if (field.Left(2) == u"&D")
        field = trimmedTableText(dzt::codecStringTable().getString(toInt(field.view().substr(2))));
    auto* lib = dzt::codecMaterialLibrary();
    target.entry = lib ? lib->findByPath(field) : nullptr;
    if (!target.entry && !field.IsEmpty())
        dzt::cacheMaterialName(target.holderId(), field);
}

CProAttBase::CProAttBase(LPCTSTR name, const dzt::MaterialValueRecord& record)
    : CProAttBase(name)
{
    attValueBegin();
    attValueAddDouble(record.number);
    attValueAddInt(record.flag ? 1 : 0);
    CString materialName;
    if (auto* lib = dzt::codecMaterialLibrary(); lib && record.material.entry)
        materialName = lib->entryName(record.material.entry);
    if (materialName.IsEmpty())
        materialName = cachedOrEmpty(record.material);
    attValueAddText(materialName);
    attValueAddText(record.text);
    takeValue();
}

CProAttBase::CProAttBase(LPCTSTR name, const dzt::MaterialRefRecord& record)
    : CProAttBase(name)
{
    attValueBegin();
    attValueAddLibraryPath(record.library);
    attValueAddMaterialName(record.material);
    attValueAddInt(record.value);
    takeValue();
}

CProAttBase::CProAttBase(LPCTSTR name, const dzt::MaterialListRecord& record)
    : CProAttBase(name)
{
    attValueBegin();
    attValueAddInt(record.first);
    attValueAddInt(record.second);
    attValueAddText(nullptr);
    attValueAddLibraryPath(record.library);
    attValueAddMaterialName(record.material);
    attValueAddInt(static_cast<int>(record.items.size()));
    for (const auto& item : record.items) {
        attValueAddFloat(item.value);
        attValueAddMaterialName(item.material);
        attValueAddInt(item.number);
    }
    takeValue();
}

void attValueGetMaterialValue(dzt::MaterialValueRecord& record, LPCTSTR value)
{
    attValueSetSource(value);
    attValueGetDouble(record.number, true);
    attValueGetBool(record.flag, true);
    CString field;
    attValueReadField(field);
    readNameInto(record.material, field);
    attValueGetText(record.text, true);
}

void attValueGetMaterialRef(dzt::MaterialRefRecord& record, LPCTSTR value)
{
    attValueSetSource(value);
    attValueGetLibraryPath(record.library);
    attValueGetMaterialName(record.material);
    attValueGetInt(record.value, true);
}

void attValueGetMaterialList(dzt::MaterialListRecord& record, LPCTSTR value)
{
    attValueSetSource(value);
    int first = record.first, second = record.second;
    attValueGetInt(first, true);
    attValueGetInt(second, true);
    record.first = first;
    record.second = second;
    CString ignored;
    attValueReadField(ignored);
    if (auto* lib = dzt::codecMaterialLibrary())
        lib->resetItems(record);
    else
        record.items.clear();
    attValueGetLibraryPath(record.library);
    attValueGetMaterialName(record.material);
    int count = 0;
    attValueGetInt(count, true);
    record.isEmpty = count == 0;
    // A count larger than the fields present stops at the end of the value,
    // so a damaged count cannot make millions of items.
    auto& s = state();
    for (int i = 0; i < count && s.cursor && *s.cursor; ++i) {
        auto& item = record.items.emplace_back();
        attValueGetFloat(item.value, true);
        attValueGetMaterialName(item.material);
        attValueGetInt(item.number, true);
        item.second.entry = item.material.entry;
    }
    if (auto* lib = dzt::codecMaterialLibrary())
        lib->completeRead(record, first, second);
}

void clearNameCache()
{
    state().names.clear();
}

namespace dzt {

const CString* cachedMaterialName(std::uint64_t holderId)
{
    auto& names = state().names;
    auto it = names.find(holderId);
    return it == names.end() ? nullptr : &it->second;
}

void cacheMaterialName(std::uint64_t holderId, const CString& name)
{
    state().names.emplace(holderId, name);
}

void dropCachedMaterialName(std::uint64_t holderId)
{
    state().names.erase(holderId);
}

std::size_t cachedMaterialNameCount()
{
    return state().names.size();
}

std::u16string_view attValueComposed()
{
    return state().buffer;
}

void resetAttValueCodecForTests()
{
    auto& s = state();
    s.separator = u':';
    s.buffer.clear();
    s.cursor = nullptr;
    s.names.clear();
    clearDefaultCodecStringTable();
}

} // namespace dzt

constinit const dzt::StateRegistration kValueCodecState { "value codec", nullptr, nullptr, &dzt::resetAttValueCodecForTests };
