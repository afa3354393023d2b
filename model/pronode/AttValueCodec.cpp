/*
 * Turns attribute values into lines of separator-ended fields and back. A writer appends fields to
 * its buffer until takeInto hands the line to an attribute; a reader moves a cursor over a line,
 * so fields must be read in the order they were written. Material references go through the
 * material library, and a name it does not find is cached under the holder's id, from where the
 * writer puts it back. The free functions forward to one writer and reader in a shared state,
 * which also holds the current separator and the name cache.
 */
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

// Stands for a colon inside a text field, which would otherwise end the field under the default
// separator; readPlainField turns it back.
constexpr char16_t kColonEscape = 0x00AE;
// At the start of a field, asks readField to translate the text behind it.
constexpr char16_t kTranslateMark = 0x2248;
// The usual size of a composed value; longer ones make the buffer grow.
constexpr std::size_t kWriteBufferUnits = 20480;

// The separator, the default writer and reader behind the attValue* functions, and
// the names of material references the library did not resolve.
struct CodecState {
    CodecState() { writer.reserve(kWriteBufferUnits); }
    TCHAR separator = u':';
    // Both get the separator spelled out: their shorter constructors ask attValueGetSeparator,
    // which would enter state() again while its static is still being initialised.
    dzt::AttValueWriter writer { u':' };
    dzt::AttValueReader reader { nullptr, u':' };
    // Keyed by the id of the holding reference, so two holders of the same unknown name have an
    // entry each.
    std::unordered_map<std::uint64_t, CString> names;
};

CodecState& state()
{
    // Never destroyed: material references of static objects may still go
    // away after everything else at exit.
    static CodecState* s = new CodecState;
    return *s;
}

// A text "a:b" followed by a line feed becomes a, U+00AE, b, "&n".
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

// The C runtime's integer reading: blanks, a sign, the longest run of digits; clamped.
int toInt(std::u16string_view text)
{
    // Fields of a few plain digits are the rule: read here, without the call.
    if (!text.empty() && text.size() <= 9) {
        // Nine digits reach at most 999999999, which fits an int, so the loop needs no overflow
        // check.
        int v = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            v = v * 10 + (text[i] - u'0');
        // A sign, a blank or any other character stops the loop early, and the whole text goes to
        // leadingInt instead.
        if (i == text.size())
            return v;
    }
    return dzt::leadingInt(text);
}

// Tells the number getters to leave their target as it is.
bool isQuestionField(std::u16string_view field)
{
    return field.size() == 1 && field[0] == u'?';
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
    // An exponent needs a digit before it: "1e+06" goes on, while "e5" and "2.5 mm" are not
    // numbers and stay text in getUnitValue.
    if (!digits || (t[i] != u'e' && t[i] != u'E'))
        return false;
    ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    // "1e+" ends without exponent digits and is refused.
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

// The front loses control characters as well as blanks, the back only blanks.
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
    // An empty result sends addMaterialName on to the cached name.
    if (!lib || !ref.entry)
        return {};
    CString name = lib->entryName(ref.entry);
    if (name.IsEmpty())
        return {};
    // Group path "Wood" and name "Oak" give "Wood\Oak", the form in which addMaterialName writes
    // the field.
    return lib->entryGroupPath(ref.entry) + u"\\" + name;
}

CString cachedOrEmpty(const dzt::CMaterialRef& ref)
{
    const CString* cached = dzt::cachedMaterialName(ref.holderId());
    return cached ? *cached : CString();
}

// Shared by the name fields of single references, value records and lists; a name that finds no
// entry stays available for writing.
void readNameInto(dzt::CMaterialRef& target, const CString& field)
{
    if (field.IsEmpty()) {
        target.entry = nullptr;
        return;
    }
    auto* lib = dzt::codecMaterialLibrary();
    // Without a library no name resolves, so a non-empty one goes to the cache and can still be
    // saved.
    target.entry = lib ? lib->findByName(field) : nullptr;
    if (!target.entry)
        dzt::cacheMaterialName(target.holderId(), field);
}

} // namespace

namespace dzt {

// --- writer ---

AttValueWriter::AttValueWriter()
    : m_separator(attValueGetSeparator())
{
}

AttValueWriter::AttValueWriter(TCHAR separator)
    : m_separator(separator)
{
}

// The pointer answered is the end of the buffer and holds only until the buffer next changes,
// since an append may move it.
LPTSTR AttValueWriter::addField(std::u16string_view text)
{
    appendEscaped(m_buffer, text);
    m_buffer += m_separator;
    return m_buffer.data() + m_buffer.size();
}

// Appends without escaping, so it is meant for digits, signs and the "$" of a string reference.
// The cast through unsigned char keeps a char above 127 from being sign-extended.
void AttValueWriter::addAscii(std::string_view text)
{
    for (char c : text)
        m_buffer += static_cast<char16_t>(static_cast<unsigned char>(c));
    m_buffer += m_separator;
}

LPTSTR AttValueWriter::addText(LPCTSTR text)
{
    return addField(text ? std::u16string_view(text) : std::u16string_view());
}

LPTSTR AttValueWriter::addTextIfSet(LPCTSTR text)
{
    // Not even a separator is written, so the value has one field less and later fields move up by
    // one for the reader.
    if (!text)
        return m_buffer.data() + m_buffer.size();
    return addText(text);
}

void AttValueWriter::addInt(int value)
{
    // The longest int, "-2147483648", takes 11 characters.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    addAscii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void AttValueWriter::addDouble(double value)
{
    // Digits beyond the sixth are lost: 1234567 is written as "1.23457e+06", a form isNumberText
    // accepts when it is read back.
    addAscii(formatDouble(value, 'g', 6));
}

// Widening is exact, and six digits hide the float's error: 0.1f is written as "0.1".
void AttValueWriter::addFloat(float value)
{
    addDouble(static_cast<double>(value));
}

void AttValueWriter::addHex64(std::uint64_t value)
{
    // 64 bits need at most 16 hexadecimal digits.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    // to_chars gives lower-case letters, so 255 arrives as "ff" and leaves as "FF".
    for (char* p = buf; p < r.ptr; ++p)
        if (*p >= 'a' && *p <= 'f')
            *p = static_cast<char>(*p - 'a' + 'A');
    addAscii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void AttValueWriter::addUnitValue(const ICodecUnitValue& value)
{
    // Held text goes before the number, so an entry that is not a plain number is written as it
    // was given.
    if (value.hasText()) {
        CString text = value.getText();
        addText(text);
    } else if (!value.isValid()) {
        addText(nullptr);
    } else if (value.getSI() == 0) {
        // Negative zero compares equal to 0 and ends up here too, so no "-0" is written.
        addAscii("0");
    } else {
        addDouble(value.getSI());
    }
}

void AttValueWriter::addStringRef(LPCTSTR text)
{
    // Stays -1 for a null or empty text, which adds nothing to the string table.
    int index = -1;
    if (text && *text)
        index = codecStringTable().addString(text);
    char buf[16];
    // Index 12 makes "$12", which getStringRef and getLibraryPath take apart again.
    buf[0] = '$';
    auto r = std::to_chars(buf + 1, buf + sizeof buf, index);
    addAscii(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void AttValueWriter::addMaterialName(const CMaterialRef& ref)
{
    CString name = libraryFullName(ref);
    // The library's present name goes first, so an entry renamed there is saved under its new
    // name; the cache serves references without one.
    if (name.IsEmpty())
        name = cachedOrEmpty(ref);
    addText(name);
}

void AttValueWriter::addLibraryPath(const CMaterialRef& ref)
{
    CString text;
    auto* lib = codecMaterialLibrary();
    // The tests run left to right, so the entry is only asked for when there is a library, and the
    // cached name replaces the text when any of them fails.
    if (!lib || !ref.entry || !lib->entryReferenceText(ref.entry, text))
        text = cachedOrEmpty(ref);
    addText(text);
}

void AttValueWriter::takeInto(CProAttBase& attribute)
{
    // The view points into the buffer, so the clear has to come after the call.
    attribute.setValue(std::u16string_view(m_buffer));
    m_buffer.clear();
}

// --- reader ---

AttValueReader::AttValueReader()
    : m_separator(attValueGetSeparator())
{
}

AttValueReader::AttValueReader(LPCTSTR value)
    : m_cursor(value)
    , m_separator(attValueGetSeparator())
{
}

AttValueReader::AttValueReader(LPCTSTR value, TCHAR separator)
    : m_cursor(value)
    , m_separator(separator)
{
}

// One plain field at the cursor (no translation marks).
void AttValueReader::readPlainField(std::u16string& out)
{
    // The cursor is followed without a null check; readField has returned already when there is
    // nothing to read.
    const char16_t* p = m_cursor;
    const char16_t sep = m_separator;
    while (*p && *p != sep) {
        // After this step p is at the following character, at worst the terminating null, so the
        // look-ahead for "&r" and "&n" stays inside the text.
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
            // An "&" before any other letter stays, which is what lets "&D5" reach getStringRef
            // whole.
            out += c;
        }
    }
    // The separator is stepped over but not the terminating null, so further reads at the end find
    // the end again.
    if (*p)
        ++p;
    m_cursor = p;
}

// The field points into the source text, without a copy. Getters try this first and fall back to
// readField when it answers false.
bool AttValueReader::takeStandingField(std::u16string_view& field)
{
    // The end counts as an empty field, so the caller's rule for empty fields applies to missing
    // ones as well.
    if (atEnd()) {
        field = {};
        return true;
    }
    const char16_t* p = m_cursor;
    // The comparisons stop at the first mismatch, so a short text is not read past its terminating
    // null.
    if (*p == kTranslateMark || (p[0] == u'_' && p[1] == u'T' && p[2] == u'R' && p[3] == u'('))
        return false;
    const char16_t sep = m_separator;
    // Any "&" is left to readField, even one that turns out to be no escape.
    for (; *p && *p != sep; ++p)
        if (*p == kColonEscape || *p == u'&')
            return false;
    // In "12:7:" this is "12", and the cursor then stands at the 7.
    field = std::u16string_view(m_cursor, static_cast<std::size_t>(p - m_cursor));
    m_cursor = *p ? p + 1 : p;
    return true;
}

void AttValueReader::readField(CString& out)
{
    out.Empty();
    if (atEnd())
        return;
    // Translation marks may nest ("_TR(" around a U+2248 field); they are
    // collected first and applied innermost first, without recursion.
    std::vector<bool> marks; // true: "_TR(" (drop the closing parenthesis), false: U+2248
    for (;;) {
        if (*m_cursor == kTranslateMark) {
            marks.push_back(false);
            ++m_cursor;
        } else if (m_cursor[0] == u'_' && m_cursor[1] == u'T' && m_cursor[2] == u'R' && m_cursor[3] == u'(') {
            marks.push_back(true);
            m_cursor += 4;
        } else {
            break;
        }
    }
    std::u16string text;
    // Escapes are undone before translating, so the translation is looked up with real line breaks
    // and colons.
    readPlainField(text);
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        // "_TR(Wall)" leaves "Wall)" after its mark is taken off; dropping the last character
        // gives the text to translate. It is dropped without a look at what it is.
        if (*it && !text.empty())
            text.pop_back();
        LPCTSTR translated = translateTextW(text.c_str());
        text = translated ? translated : u"";
    }
    out = CString(std::move(text));
}

void AttValueReader::getText(CString& target, bool clear)
{
    // "?" keeps the target; as the last field of a value too, since no writer can make
    // a text field of "?" alone, and reading it as text would change on the next save.
    if (m_cursor && m_cursor[0] == u'?' && m_separator && (m_cursor[1] == m_separator || m_cursor[1] == 0)) {
        // Steps over "?" and its separator, or over "?" alone at the end, so the cursor does not
        // pass the terminating null.
        m_cursor += m_cursor[1] ? 2 : 1;
        return;
    }
    // Most fields stand as they are read: no text is made for them.
    std::u16string_view standing;
    // An empty field changes the target only with clear; the same rule follows for the field read
    // the long way.
    if (takeStandingField(standing)) {
        if (!standing.empty() || clear)
            target = CString(standing);
        return;
    }
    CString field;
    readField(field);
    if (!field.IsEmpty() || clear)
        target = field;
}

void AttValueReader::getInt(int& target, bool setIfEmpty)
{
    std::u16string_view standing;
    // Declared outside the branch because standing may point into it until the number is
    // converted. The getters below follow the same pattern.
    CString field;
    if (!takeStandingField(standing)) {
        readField(field);
        standing = field.view();
    }
    // The field is already consumed, so the next getter starts at the right place although the
    // target is kept.
    if (isQuestionField(standing))
        return;
    if (!standing.empty() || setIfEmpty)
        target = toInt(standing);
}

void AttValueReader::getBool(bool& target, bool setIfEmpty)
{
    std::u16string_view standing;
    CString field;
    if (!takeStandingField(standing)) {
        readField(field);
        standing = field.view();
    }
    if (isQuestionField(standing))
        return;
    // Any number but 0 is true, "-1" included; a word such as "true" has no leading digits and
    // reads as false.
    if (!standing.empty() || setIfEmpty)
        target = toInt(standing) != 0;
}

void AttValueReader::getDouble(double& target, bool setIfEmpty)
{
    std::u16string_view standing;
    CString field;
    if (!takeStandingField(standing)) {
        readField(field);
        standing = field.view();
    }
    if (isQuestionField(standing))
        return;
    // A few plain digits are a whole number, which the conversion and the rounding keep as it is.
    if (!standing.empty() && standing.size() <= 6) {
        int whole = 0;
        std::size_t i = 0;
        for (; i < standing.size() && standing[i] >= u'0' && standing[i] <= u'9'; ++i)
            whole = whole * 10 + (standing[i] - u'0');
        // "12" is done here; "2.5" stops at the point and takes the general conversion.
        if (i == standing.size()) {
            target = whole;
            return;
        }
    }
    if (!standing.empty() || setIfEmpty)
        target = roundToDecimals(parseNumberText(standing), 10);
}

void AttValueReader::getFloat(float& target, bool setIfEmpty)
{
    // Starting from the target makes a kept field harmless: float to double and back gives the
    // same value.
    double v = target;
    getDouble(v, setIfEmpty);
    target = static_cast<float>(v);
}

// Unlike the other number getters this one always assigns: "?" stops at its first character and
// gives 0.
void AttValueReader::getHex64(std::uint64_t& target)
{
    CString field;
    readField(field);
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
        // Each digit moves the earlier ones up four bits: "1F" is 1, then 16 + 15 = 31. With more
        // than 16 digits the first ones are shifted out.
        v = (v << 4) | digit;
    }
    target = v;
}

void AttValueReader::getUnitValue(ICodecUnitValue& target, bool setIfEmpty)
{
    std::u16string_view standing;
    CString field;
    if (!takeStandingField(standing)) {
        readField(field);
        standing = field.view();
    }
    if (isQuestionField(standing))
        return;
    // The value changes only when the caller wants empty fields to count, so a default can survive
    // a missing field.
    if (standing.empty()) {
        if (setIfEmpty)
            target.setEmpty();
        return;
    }
    target.setText(u"");
    if (isNumberText(standing)) {
        double v = codecNumberEvaluator().evaluate(standing);
        // The test also turns a negative zero into plain 0.
        target.setSI(v == 0 ? 0.0 : roundToDecimals(v, 8));
    } else {
        target.setText(CString(standing));
    }
}

CString& AttValueReader::getStringRef(CString& target)
{
    // Clearing is on, so an empty field does not leave the text of an earlier read behind.
    getText(target, true);
    // The older form is rewritten first, so "&D12" and "$12" both go through the lookup below with
    // index 12.
    if (target.Left(2) == u"&D")
        target.Replace(u"&D", u"$");
    if (target.Left(1) == u"$")
        target = codecStringTable().getString(toInt(target.view().substr(1)));
    return target;
}

// Has no rule for "?", which is looked up like any other name.
void AttValueReader::getMaterialName(CMaterialRef& target)
{
    CString field;
    readField(field);
    readNameInto(target, field);
}

void AttValueReader::getLibraryPath(CMaterialRef& target)
{
    CString field;
    readField(field);
    if (field.IsEmpty()) {
        target.entry = nullptr;
        return;
    }
    // A path may be given by string table index; the table's text is trimmed before the lookup, a
    // path written out in the field is not.
    if (field.Left(1) == u"$")
        field = trimmedTableText(codecStringTable().getString(toInt(field.view().substr(1))));
    else if (field.Left(2) == u"&D")
        field = trimmedTableText(codecStringTable().getString(toInt(field.view().substr(2))));
    auto* lib = codecMaterialLibrary();
    target.entry = lib ? lib->findByPath(field) : nullptr;
    // What is cached is the text from the table, not the "$" index, so addLibraryPath later writes
    // the path in full.
    if (!target.entry && !field.IsEmpty())
        cacheMaterialName(target.holderId(), field);
}

// The order of number, flag, material and text must match the record constructor of CProAttBase
// below.
void AttValueReader::getMaterialValue(MaterialValueRecord& record, LPCTSTR value)
{
    setSource(value);
    // Setting on empty keeps a reused record from holding on to old numbers when fields are
    // missing; "?" still leaves them.
    getDouble(record.number, true);
    getBool(record.flag, true);
    CString field;
    readField(field);
    readNameInto(record.material, field);
    getText(record.text, true);
}

// Reads library path, material name and number, in the order the matching constructor writes them.
void AttValueReader::getMaterialRef(MaterialRefRecord& record, LPCTSTR value)
{
    setSource(value);
    getLibraryPath(record.library);
    getMaterialName(record.material);
    getInt(record.value, true);
}

void AttValueReader::getMaterialList(MaterialListRecord& record, LPCTSTR value)
{
    setSource(value);
    // getInt needs int variables; starting them from the record lets "?" keep its values. The
    // library gets both numbers again once the items are read.
    int first = record.first, second = record.second;
    getInt(first, true);
    getInt(second, true);
    record.first = first;
    record.second = second;
    CString ignored;
    // The encoder writes an empty third field; skipping it keeps the following fields in step.
    readField(ignored);
    if (auto* lib = codecMaterialLibrary())
        lib->resetItems(record);
    else
        record.items.clear();
    getLibraryPath(record.library);
    getMaterialName(record.material);
    int count = 0;
    getInt(count, true);
    // Goes by the count written in the value, not by the items found, so a count of 3 with no
    // items behind it is not empty.
    record.isEmpty = count == 0;
    // A count larger than the fields present stops at the end of the value,
    // so a damaged count cannot make millions of items.
    for (int i = 0; i < count && !atEnd(); ++i) {
        auto& item = record.items.emplace_back();
        // An item takes three fields: value, material name and number.
        getFloat(item.value, true);
        getMaterialName(item.material);
        getInt(item.number, true);
        // The second reference has no field of its own and starts with the entry found for the
        // material.
        item.second.entry = item.material.entry;
    }
    // Comes last, because the library is handed the record with its references and items filled
    // in.
    if (auto* lib = codecMaterialLibrary())
        lib->completeRead(record, first, second);
}

AttValueWriter& defaultAttValueWriter()
{
    return state().writer;
}

AttValueReader& defaultAttValueReader()
{
    return state().reader;
}

} // namespace dzt

// --- the free functions: the default writer and reader ---

using dzt::defaultAttValueReader;
using dzt::defaultAttValueWriter;

// Answers the old separator so a caller can put it back. Writers and readers built earlier by
// others keep theirs, so both ends of one value need the same setting.
TCHAR attValueSetSeparator(TCHAR separator)
{
    auto& s = state();
    TCHAR old = s.separator;
    s.separator = separator;
    s.writer.setSeparator(separator);
    s.reader.setSeparator(separator);
    return old;
}

TCHAR attValueGetSeparator()
{
    return state().separator;
}

void attValueBegin()
{
    defaultAttValueWriter().begin();
}

LPTSTR attValueAddText(LPCTSTR text)
{
    return defaultAttValueWriter().addText(text);
}

LPTSTR attValueAddTextIfSet(LPCTSTR text)
{
    return defaultAttValueWriter().addTextIfSet(text);
}

void attValueAddInt(int value)
{
    defaultAttValueWriter().addInt(value);
}

void attValueAddDouble(double value)
{
    defaultAttValueWriter().addDouble(value);
}

void attValueAddFloat(float value)
{
    defaultAttValueWriter().addFloat(value);
}

void attValueAddHex64(std::uint64_t value)
{
    defaultAttValueWriter().addHex64(value);
}

void attValueAddUnitValue(const dzt::ICodecUnitValue& value)
{
    defaultAttValueWriter().addUnitValue(value);
}

void attValueAddStringRef(LPCTSTR text)
{
    defaultAttValueWriter().addStringRef(text);
}

void attValueAddMaterialName(const dzt::CMaterialRef& ref)
{
    defaultAttValueWriter().addMaterialName(ref);
}

void attValueAddLibraryPath(const dzt::CMaterialRef& ref)
{
    defaultAttValueWriter().addLibraryPath(ref);
}

// Takes whatever the default writer holds and leaves it empty, so the next value can follow
// without attValueBegin.
void CProAttBase::takeValue()
{
    defaultAttValueWriter().takeInto(*this);
}

void attValueSetSource(LPCTSTR value)
{
    defaultAttValueReader().setSource(value);
}

void attValueReadField(CString& out)
{
    defaultAttValueReader().readField(out);
}

void attValueGetText(CString& target, bool clear)
{
    defaultAttValueReader().getText(target, clear);
}

void attValueGetInt(int& target, bool setIfEmpty)
{
    defaultAttValueReader().getInt(target, setIfEmpty);
}

void attValueGetBool(bool& target, bool setIfEmpty)
{
    defaultAttValueReader().getBool(target, setIfEmpty);
}

void attValueGetDouble(double& target, bool setIfEmpty)
{
    defaultAttValueReader().getDouble(target, setIfEmpty);
}

void attValueGetFloat(float& target, bool setIfEmpty)
{
    defaultAttValueReader().getFloat(target, setIfEmpty);
}

void attValueGetHex64(std::uint64_t& target)
{
    defaultAttValueReader().getHex64(target);
}

void attValueGetUnitValue(dzt::ICodecUnitValue& target, bool setIfEmpty)
{
    defaultAttValueReader().getUnitValue(target, setIfEmpty);
}

CString& attValueGetStringRef(CString& target)
{
    return defaultAttValueReader().getStringRef(target);
}

void attValueGetMaterialName(dzt::CMaterialRef& target)
{
    defaultAttValueReader().getMaterialName(target);
}

void attValueGetLibraryPath(dzt::CMaterialRef& target)
{
    defaultAttValueReader().getLibraryPath(target);
}

// Moves the default reader to this value, so a value being read through the other functions cannot
// be continued. The two record readers after it do the same.
void attValueGetMaterialValue(dzt::MaterialValueRecord& record, LPCTSTR value)
{
    defaultAttValueReader().getMaterialValue(record, value);
}

void attValueGetMaterialRef(dzt::MaterialRefRecord& record, LPCTSTR value)
{
    defaultAttValueReader().getMaterialRef(record, value);
}

void attValueGetMaterialList(dzt::MaterialListRecord& record, LPCTSTR value)
{
    defaultAttValueReader().getMaterialList(record, value);
}

// The record encoders compose in a writer of their own, so a value the default
// writer is composing stays as it is.

CProAttBase::CProAttBase(LPCTSTR name, const dzt::MaterialValueRecord& record)
    : CProAttBase(name)
{
    dzt::AttValueWriter writer;
    writer.addDouble(record.number);
    writer.addInt(record.flag ? 1 : 0);
    // Only the entry's own name is written here, without the group path addMaterialName puts
    // before it.
    CString materialName;
    if (auto* lib = dzt::codecMaterialLibrary(); lib && record.material.entry)
        materialName = lib->entryName(record.material.entry);
    if (materialName.IsEmpty())
        materialName = cachedOrEmpty(record.material);
    writer.addText(materialName);
    writer.addText(record.text);
    // Number 2.5, flag set, material "Oak" and no text make "2.5:1:Oak::".
    writer.takeInto(*this);
}

CProAttBase::CProAttBase(LPCTSTR name, const dzt::MaterialRefRecord& record)
    : CProAttBase(name)
{
    // Field order is shared with getMaterialRef; a change here needs the same change there.
    dzt::AttValueWriter writer;
    writer.addLibraryPath(record.library);
    writer.addMaterialName(record.material);
    writer.addInt(record.value);
    writer.takeInto(*this);
}

CProAttBase::CProAttBase(LPCTSTR name, const dzt::MaterialListRecord& record)
    : CProAttBase(name)
{
    dzt::AttValueWriter writer;
    writer.addInt(record.first);
    writer.addInt(record.second);
    // Holds the place of the field getMaterialList reads and drops.
    writer.addText(nullptr);
    writer.addLibraryPath(record.library);
    writer.addMaterialName(record.material);
    // The count goes before the items, since the reader needs it to know how many groups of three
    // to take.
    writer.addInt(static_cast<int>(record.items.size()));
    for (const auto& item : record.items) {
        writer.addFloat(item.value);
        writer.addMaterialName(item.material);
        writer.addInt(item.number);
    }
    // With first 1, second 2, no names and one item of value 0.5 and number 3, the value is
    // "1:2::::1:0.5::3:".
    writer.takeInto(*this);
}

// Afterwards a reference that the library does not resolve is written as an empty field.
void clearNameCache()
{
    state().names.clear();
}

namespace dzt {

// The pointer stays good while other names are added, but not once this holder's name is dropped
// or the cache is cleared.
const CString* cachedMaterialName(std::uint64_t holderId)
{
    auto& names = state().names;
    auto it = names.find(holderId);
    return it == names.end() ? nullptr : &it->second;
}

void cacheMaterialName(std::uint64_t holderId, const CString& name)
{
    // emplace changes nothing for a holder that has a name, so replacing one takes
    // dropCachedMaterialName first.
    state().names.emplace(holderId, name);
}

void dropCachedMaterialName(std::uint64_t holderId)
{
    // A holder without a cached name is fine here: erase then does nothing.
    state().names.erase(holderId);
}

std::size_t cachedMaterialNameCount()
{
    return state().names.size();
}

// The view is good only until the default writer is next changed.
std::u16string_view attValueComposed()
{
    return state().writer.composed();
}

void resetAttValueCodecForTests()
{
    // Goes through the setter so that the default writer and reader change together with the
    // stored separator.
    attValueSetSeparator(u':');
    auto& s = state();
    s.writer.begin();
    // Lets go of the last source text, which a finished test may already have freed.
    s.reader.setSource(nullptr);
    s.names.clear();
    clearDefaultCodecStringTable();
}

} // namespace dzt

// constinit makes this ready before any run-time initialisation, so start-up code can use it
// whatever the order of static objects.
constinit const dzt::StateRegistration kValueCodecState { "value codec", nullptr, nullptr, &dzt::resetAttValueCodecForTests };
