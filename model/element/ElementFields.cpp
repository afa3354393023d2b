/*
 * Moves field values between an object and attribute text, and answers them by code, driven by
 * tables of rows. Reading picks the nearest table that names the attribute and feeds its rows from
 * one reader; writing goes through the base tables first and gathers the rows of one attribute
 * into one value. Access by code finds a single row and then checks its kind. These paths reach
 * the value through the same few helpers, which hide whether a row stands for a member or an
 * accessor pair. The row order is thus part of the saved format.
 */
#include "model/element/ElementFields.h"

#include "model/element/ElementTypeTable.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/UnitValueCodec.h"
#include "platform/core/Format.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace dzt::model {

namespace {

// Calls fn with the row's value. A member is passed as it stands; an accessor
// pair is read into a copy.
template<class T, class Fn> auto inspect(const ElementField& row, CObject& object, Fn fn)
{
    // The cast from void* holds because the row makers compare the member's type with the kind at
    // compile time; T must be the type of the row's kind.
    if (row.access.member)
        return fn(*static_cast<const T*>(row.access.member(object)));
    T value {};
    row.access.get(object, &value);
    return fn(static_cast<const T&>(value));
}

// Lets fn change the row's value. An accessor pair works on a copy that is set afterwards.
template<class T, class Fn> void update(const ElementField& row, CObject& object, Fn fn)
{
    if (row.access.member) {
        fn(*static_cast<T*>(row.access.member(object)));
        return;
    }
    // The copy starts from the current value because set runs even when fn changes nothing: an
    // empty field with kFieldKeepWhenEmpty sets the old value again, not 0.
    T value {};
    row.access.get(object, &value);
    fn(value);
    row.access.set(object, &value);
}

// Unit values are members (the row makers allow nothing else).
CEinheiten& unitValueOf(const ElementField& row, CObject& object)
{
    // The pointer was already converted to CEinheiten* before it became void*, so this cast is
    // right for derived classes too, even where the base part lies at an offset.
    return *static_cast<CEinheiten*>(row.access.member(object));
}

dorUnitValue& settingValueOf(const ElementField& row, CObject& object)
{
    return *static_cast<dorUnitValue*>(row.access.member(object));
}

// Takes the next field of the reader into the row's value. Which field that is depends only on the
// calls made before, so each row of the attribute must be read once, in the order writeField wrote
// them.
void readField(const ElementField& row, CObject& object, AttValueReader& reader)
{
    const bool setIfEmpty = (row.flags & kFieldKeepWhenEmpty) == 0;
    switch (row.kind) {
    case FieldKind::Int:
        update<int>(row, object, [&](int& v) { reader.getInt(v, setIfEmpty); });
        break;
    case FieldKind::Double:
        update<double>(row, object, [&](double& v) { reader.getDouble(v, setIfEmpty); });
        break;
    case FieldKind::Text:
        update<CString>(row, object, [&](CString& v) { reader.getText(v, setIfEmpty); });
        break;
    case FieldKind::StringRef:
        // A reference read keeps nothing: "$-1" and an empty field both give no text.
        update<CString>(row, object, [&](CString& v) { reader.getStringRef(v); });
        break;
    case FieldKind::UnitValue: {
        EinheitenCodecValue value(unitValueOf(row, object));
        reader.getUnitValue(value, setIfEmpty);
        break;
    }
    case FieldKind::UnitSettingValue: {
        UnitSettingCodecValue value(settingValueOf(row, object));
        reader.getUnitValue(value, setIfEmpty);
        break;
    }
    }
}

void writeField(const ElementField& row, CObject& object, AttValueWriter& writer)
{
    switch (row.kind) {
    case FieldKind::Int:
        inspect<int>(row, object, [&](int v) { writer.addInt(v); });
        break;
    case FieldKind::Double:
        inspect<double>(row, object, [&](double v) { writer.addDouble(v); });
        break;
    case FieldKind::Text:
        inspect<CString>(row, object, [&](const CString& v) { writer.addText(v); });
        break;
    case FieldKind::StringRef:
        inspect<CString>(row, object, [&](const CString& v) { writer.addStringRef(v); });
        break;
    case FieldKind::UnitValue:
        writer.addUnitValue(EinheitenCodecValue(std::as_const(unitValueOf(row, object))));
        break;
    case FieldKind::UnitSettingValue:
        writer.addUnitValue(UnitSettingCodecValue(std::as_const(settingValueOf(row, object))));
        break;
    }
}

// The field as the codec writes it, without escapes.
CString unitFieldText(const ICodecUnitValue& value)
{
    // A held text wins over the number. Otherwise the number has six significant digits: 1234567
    // becomes "1.23457e+06".
    if (value.hasText())
        return value.getText();
    if (!value.isValid())
        return CString();
    return CString(dzt::formatW(u"%g", value.getSI()));
}

// Decides whether a row marked kFieldOmitEmpty counts as empty. For numbers this is a comparison
// with 0, so an explicitly set 0 is not told apart from one never set.
bool isEmptyField(const ElementField& row, CObject& object)
{
    switch (row.kind) {
    case FieldKind::Int:
        return inspect<int>(row, object, [](int v) { return v == 0; });
    case FieldKind::Double:
        return inspect<double>(row, object, [](double v) { return v == 0; });
    case FieldKind::Text:
    case FieldKind::StringRef:
        return inspect<CString>(row, object, [](const CString& v) { return v.IsEmpty(); });
    // Empty is what writes an empty field: no text and no valid number.
    case FieldKind::UnitValue:
        return !EinheitenCodecValue(std::as_const(unitValueOf(row, object))).isValid();
    case FieldKind::UnitSettingValue:
        return !UnitSettingCodecValue(std::as_const(settingValueOf(row, object))).isValid();
    }
    return true;
}

// Null equals nothing, not even null, so rows without an attribute never form a group.
bool sameAttribute(const char16_t* a, const char16_t* b)
{
    return a && b && tagEqualsNoCase(a, b);
}

// The first row of the code, own rows before the base's; null when none.
const ElementField* rowOfCode(const FieldTable* table, DWORD code)
{
    // 0 marks rows without a code; searching for it would return the first such row.
    if (code == 0)
        return nullptr;
    for (; table; table = table->base) {
        for (const ElementField& row : table->fields) {
            if (row.code == code)
                return &row;
        }
    }
    return nullptr;
}

// The attributes of one table in the order of their first rows.
void writeTable(const FieldTable& table, CObject& object, CProNodeBase& node, AttValueWriter& writer)
{
    const auto rows = table.fields;
    // Each attribute is written at its first row. With rows A, B, A the first pass writes A from
    // rows 0 and 2, the second writes B, and the third finds A at row 0 and skips it.
    for (std::size_t first = 0; first < rows.size(); ++first) {
        const char16_t* name = rows[first].attribute;
        if (!name)
            continue;
        bool seen = false;
        for (std::size_t i = 0; i < first && !seen; ++i)
            seen = sameAttribute(rows[i].attribute, name);
        if (seen)
            continue;
        // Only marked rows have a say. A marked 0 beside an unmarked 5 leaves the whole attribute
        // out, the 5 included; a marked 3 writes all its fields, empty ones too, so that positions
        // stay fixed.
        bool marked = false;
        bool allMarkedEmpty = true;
        for (std::size_t i = first; i < rows.size(); ++i) {
            if (!sameAttribute(rows[i].attribute, name) || !(rows[i].flags & kFieldOmitEmpty))
                continue;
            marked = true;
            allMarkedEmpty = allMarkedEmpty && isEmptyField(rows[i], object);
        }
        if (marked && allMarkedEmpty)
            continue;
        // One writer serves all attributes, so each value is begun anew before its first field.
        writer.begin();
        for (std::size_t i = first; i < rows.size(); ++i) {
            if (sameAttribute(rows[i].attribute, name))
                writeField(rows[i], object, writer);
        }
        writer.takeInto(*node.addAttribute(name, u""));
    }
}

void writeTables(const FieldTable& table, CObject& object, CProNodeBase& node, AttValueWriter& writer)
{
    // The recursion reaches the root table first. The check for repeated names looks within one
    // table, so a name found in both a base and a derived table is added once for each.
    if (table.base)
        writeTables(*table.base, object, node, writer);
    writeTable(table, object, node, writer);
}

} // namespace

bool readFieldAttribute(const FieldTable* table, CObject& object, LPCTSTR name, LPCTSTR value)
{
    if (!name)
        return false;
    for (; table; table = table->base) {
        // Each table starts with a fresh reader at the beginning of the value.
        AttValueReader reader(value);
        bool found = false;
        // The rows of one attribute name it by one literal: the name is compared once per run of rows.
        const char16_t* compared = nullptr;
        bool same = false;
        for (const ElementField& row : table->fields) {
            // The address comparison is only a shortcut: equal names at different addresses are
            // compared again as text. In the letter test 'R' and 'r' differ by 0x20, which the
            // mask clears; 'R' and 'T' differ by 0x06 and are rejected without a call.
            if (row.attribute != compared || !compared) {
                compared = row.attribute;
                // Names that differ in more than the case of their first letter need no call.
                same = compared && ((compared[0] ^ name[0]) & ~0x20) == 0 && sameAttribute(compared, name);
            }
            if (!same)
                continue;
            // Rows of other attributes in between do not advance the reader. A row inserted before
            // existing rows of an attribute shifts their fields and changes how saved text is
            // read.
            readField(row, object, reader);
            found = true;
        }
        // The nearest table that names the attribute takes it whole; a base table with the same
        // name is then not read.
        if (found)
            return true;
    }
    return false;
}

void writeFieldAttributes(const FieldTable* table, CObject& object, CProNodeBase& node)
{
    if (!table)
        return;
    AttValueWriter writer;
    writeTables(*table, object, node, writer);
}

bool getFieldDouble(const FieldTable* table, CObject& object, DWORD code, double& value)
{
    // The first row with the code decides alone: if its kind does not fit, the answer is false,
    // even when a base table has a fitting row.
    const ElementField* row = rowOfCode(table, code);
    if (!row)
        return false;
    if (row->kind == FieldKind::Int) {
        value = inspect<int>(*row, object, [](int v) { return v; });
        return true;
    }
    if (row->kind == FieldKind::Double) {
        value = inspect<double>(*row, object, [](double v) { return v; });
        return true;
    }
    if (row->kind == FieldKind::UnitValue) {
        value = static_cast<double>(unitValueOf(*row, object));
        return true;
    }
    if (row->kind == FieldKind::UnitSettingValue) {
        value = settingValueOf(*row, object).getValue();
        return true;
    }
    return false;
}

bool setFieldDouble(const FieldTable* table, CObject& object, DWORD code, double value)
{
    const ElementField* row = rowOfCode(table, code);
    // A read-only row ends the search as well, so it also shields a writable base row of the same
    // code.
    if (!row || (row->flags & kFieldReadOnly))
        return false;
    switch (row->kind) {
    case FieldKind::Double:
        update<double>(*row, object, [value](double& v) { v = value; });
        return true;
    case FieldKind::UnitValue:
        unitValueOf(*row, object) = value;
        return true;
    case FieldKind::UnitSettingValue:
        settingValueOf(*row, object) = value;
        return true;
    // Int rows end here although getFieldDouble answers them: a double is not rounded into an int.
    default:
        return false;
    }
}

bool getFieldInt(const FieldTable* table, CObject& object, DWORD code, int& value)
{
    const ElementField* row = rowOfCode(table, code);
    // Double rows are refused, not truncated, and value stays as it was.
    if (!row || row->kind != FieldKind::Int)
        return false;
    value = inspect<int>(*row, object, [](int v) { return v; });
    return true;
}

bool getFieldText(const FieldTable* table, CObject& object, DWORD code, CString& value)
{
    const ElementField* row = rowOfCode(table, code);
    // Unit values are turned into text here, so a caller can show them like a text field.
    if (row && row->kind == FieldKind::UnitValue) {
        value = unitFieldText(EinheitenCodecValue(std::as_const(unitValueOf(*row, object))));
        return true;
    }
    if (row && row->kind == FieldKind::UnitSettingValue) {
        value = unitFieldText(UnitSettingCodecValue(std::as_const(settingValueOf(*row, object))));
        return true;
    }
    if (!row || (row->kind != FieldKind::Text && row->kind != FieldKind::StringRef))
        return false;
    value = inspect<CString>(*row, object, [](const CString& v) { return v; });
    return true;
}

bool getFieldProperty(const FieldTable* table, CObject& object, DWORD code, DWORD_PTR& value)
{
    const ElementField* row = rowOfCode(table, code);
    if (!row)
        return false;
    // For -1 in a 64-bit process all 64 bits are set, and the low 32 bits still read as -1.
    if (row->kind == FieldKind::Int) {
        // Sign-extended, so the caller's int of the 32-bit value is the number.
        value = static_cast<DWORD_PTR>(static_cast<INT_PTR>(inspect<int>(*row, object, [](int v) { return v; })));
        return true;
    }
    // Double and unit rows have no form here; getFieldDouble answers them.
    if (row->kind != FieldKind::Text && row->kind != FieldKind::StringRef)
        return false;
    const CString text = inspect<CString>(*row, object, [](const CString& v) { return v; });
    // The terminator is included: "ab" takes (2 + 1) * 2 = 6 bytes.
    const std::size_t bytes = (static_cast<std::size_t>(text.GetLength()) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(std::malloc(bytes));
    if (!copy)
        return false;
    std::memcpy(copy, text.GetString(), bytes);
    // The result does not say whether value is a number or a pointer. The caller must know from
    // the code that the row holds text before it frees it.
    value = reinterpret_cast<DWORD_PTR>(copy);
    return true;
}

} // namespace dzt::model
