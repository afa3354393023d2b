#pragma once
// The value codec: an attribute value is a line of fields, each followed by
// the separator ("1::2.5:"). An AttValueWriter composes one value and an
// AttValueReader reads one, each with its own buffer or read position, so a
// value read or composed in the middle of another (an extension, a formula)
// leaves the other where it was. The attValue* functions work on one default
// writer and one default reader. Text fields write LF as "&n", CR as "&r" and
// ":" as U+00AE, whatever the separator is.

#include "platform/core/StateRegistration.h"
#include "model/pronode/CodecServices.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

class CProAttBase;

// Sets the separator of the default writer and reader, the ProNode writer and the
// parser, and of readers and writers made later; answers the previous one.
TCHAR attValueSetSeparator(TCHAR separator);
// The current separator (":" unless a caller changed it).
TCHAR attValueGetSeparator();

// Encoder: each attValueAdd* appends one field to the default writer, as the
// writer's member of that name does; CProAttBase::takeValue moves the composed
// value into an attribute.
void attValueBegin();
LPTSTR attValueAddText(LPCTSTR text);
LPTSTR attValueAddTextIfSet(LPCTSTR text);
void attValueAddInt(int value);
void attValueAddDouble(double value);
void attValueAddFloat(float value);
void attValueAddHex64(std::uint64_t value);
void attValueAddUnitValue(const dzt::ICodecUnitValue& value);
void attValueAddStringRef(LPCTSTR text);
void attValueAddMaterialName(const dzt::CMaterialRef& ref);
void attValueAddLibraryPath(const dzt::CMaterialRef& ref);

// Decoder: the default reader's members of the same names (see AttValueReader).
void attValueSetSource(LPCTSTR value);
void attValueReadField(CString& out);
void attValueGetText(CString& target, bool clear = false);
void attValueGetInt(int& target, bool setIfEmpty = false);
void attValueGetBool(bool& target, bool setIfEmpty = false);
void attValueGetDouble(double& target, bool setIfEmpty = false);
void attValueGetFloat(float& target, bool setIfEmpty = false);
void attValueGetHex64(std::uint64_t& target);
void attValueGetUnitValue(dzt::ICodecUnitValue& target, bool setIfEmpty = false);
CString& attValueGetStringRef(CString& target);
void attValueGetMaterialName(dzt::CMaterialRef& target);
void attValueGetLibraryPath(dzt::CMaterialRef& target);
void attValueGetMaterialValue(dzt::MaterialValueRecord& record, LPCTSTR value);
void attValueGetMaterialRef(dzt::MaterialRefRecord& record, LPCTSTR value);
void attValueGetMaterialList(dzt::MaterialListRecord& record, LPCTSTR value);

// roundToDecimals (half away from zero) is the numeric utilities' (base/text/RecordFields.h).
// Forgets every cached material name.
void clearNameCache();

namespace dzt {

// Composes one value field by field into a buffer of its own that grows as
// needed. The separator is the codec's current one unless given.
class AttValueWriter {
public:
    AttValueWriter();
    explicit AttValueWriter(TCHAR separator);

    TCHAR separator() const { return m_separator; }
    void setSeparator(TCHAR separator) { m_separator = separator; }

    // Empties the buffer.
    void begin() { m_buffer.clear(); }
    // Makes room for a value of that many units up front.
    void reserve(std::size_t units) { m_buffer.reserve(units); }
    // The text with its escapes (null or empty: an empty field); answers the write position.
    LPTSTR addText(LPCTSTR text);
    // As addText, but no field at all for a null text.
    LPTSTR addTextIfSet(LPCTSTR text);
    void addInt(int value);
    // "%g": six significant digits, a two-digit exponent for large and small magnitudes.
    void addDouble(double value);
    void addFloat(float value);
    // Upper-case hexadecimal digits without leading zeros.
    void addHex64(std::uint64_t value);
    // The held text; an empty field when not valid; "0" for zero; else "%g" of the SI number.
    void addUnitValue(const ICodecUnitValue& value);
    // "$" and the text's index in the string table (added when absent); "$-1" for an empty text.
    void addStringRef(LPCTSTR text);
    // Group path, "\" and name of the entry; else the name cached for this holder (maybe empty).
    void addMaterialName(const CMaterialRef& ref);
    // The entry's reference text; else the name cached for this holder (maybe empty).
    void addLibraryPath(const CMaterialRef& ref);

    std::u16string_view composed() const { return m_buffer; }
    // Moves the value into the attribute and empties the buffer.
    void takeInto(CProAttBase& attribute);

private:
    LPTSTR addField(std::u16string_view text);
    void addAscii(std::string_view text);

    std::u16string m_buffer;
    TCHAR m_separator;
};

// Reads the fields of one value in order. The text must outlive the reads;
// a null text reads as an empty one. The separator is the codec's current
// one unless given.
class AttValueReader {
public:
    AttValueReader();
    explicit AttValueReader(LPCTSTR value);
    AttValueReader(LPCTSTR value, TCHAR separator);

    TCHAR separator() const { return m_separator; }
    void setSeparator(TCHAR separator) { m_separator = separator; }

    // Starts reading the value from its first field.
    void setSource(LPCTSTR value) { m_cursor = value; }
    // True when no text is left to read.
    bool atEnd() const { return !m_cursor || !*m_cursor; }

    // The next raw field with escapes undone and translation marks applied; empty at the end.
    void readField(CString& out);
    // "?" and the separator keep the target; an empty field empties it only when clear is set.
    void getText(CString& target, bool clear = false);
    // A field "?" keeps the target; an empty field sets it only with setIfEmpty. Integer text
    // is read as the C runtime reads it: leading blanks, the longest valid prefix, 0 for none.
    void getInt(int& target, bool setIfEmpty = false);
    void getBool(bool& target, bool setIfEmpty = false);
    // As getInt; a decimal comma is accepted, the number is rounded to 10 decimals.
    void getDouble(double& target, bool setIfEmpty = false);
    void getFloat(float& target, bool setIfEmpty = false);
    // Hexadecimal digits up to the first other character; an empty field gives 0.
    void getHex64(std::uint64_t& target);
    // "?" keeps; empty sets the empty marker only with setIfEmpty; a number text becomes the
    // number (rounded to 8 decimals), any other text is held as the value's text.
    void getUnitValue(ICodecUnitValue& target, bool setIfEmpty = false);
    // A "$<index>" (or older "&D<index>") field becomes the string table's text; answers target.
    CString& getStringRef(CString& target);
    // An empty field sets none; an unknown name is kept for the holder, to be written back.
    void getMaterialName(CMaterialRef& target);
    void getLibraryPath(CMaterialRef& target);

    // Record decoders: each starts reading the given value itself.
    void getMaterialValue(MaterialValueRecord& record, LPCTSTR value);
    void getMaterialRef(MaterialRefRecord& record, LPCTSTR value);
    void getMaterialList(MaterialListRecord& record, LPCTSTR value);

private:
    void readPlainField(std::u16string& out);
    // The next field as it stands in the value (no translation mark, no
    // escape), the cursor moved behind it; false, the cursor left, otherwise.
    bool takeStandingField(std::u16string_view& field);

    LPCTSTR m_cursor = nullptr;
    TCHAR m_separator;
};

// The writer and the reader behind the attValue* functions.
AttValueWriter& defaultAttValueWriter();
AttValueReader& defaultAttValueReader();

// The name cached for a holder, or null.
const CString* cachedMaterialName(std::uint64_t holderId);
// Keeps a name for a holder unless one is kept already (the first name wins).
void cacheMaterialName(std::uint64_t holderId, const CString& name);
// Forgets the holder's name (a holder going away).
void dropCachedMaterialName(std::uint64_t holderId);
std::size_t cachedMaterialNameCount();

// The value composed so far (for tests).
std::u16string_view attValueComposed();
// Clears the codec's buffers, cursor, separator, name cache and services.
void resetAttValueCodecForTests();

} // namespace dzt

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kValueCodecState;
