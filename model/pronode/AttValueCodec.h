#pragma once
// The value codec: an attribute value is a line of fields, each followed by
// the separator ("1::2.5:"). One process-wide codec composes one value at a
// time and reads one value at a time; it is not re-entrant. Text fields write
// LF as "&n", CR as "&r" and ":" as U+00AE, whatever the separator is.

#include "platform/core/StateRegistration.h"
#include "model/pronode/CodecServices.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdint>

// Sets the separator of codec, writer and parser; answers the previous one.
TCHAR attValueSetSeparator(TCHAR separator);
// The current separator (":" unless a caller changed it).
TCHAR attValueGetSeparator();

// Encoder: each call appends one field and the separator to the write buffer.
// The buffer grows as needed; CProAttBase::takeValue moves it into an attribute.
void attValueBegin();
// The text with its escapes (null or empty: an empty field); answers the write position.
LPTSTR attValueAddText(LPCTSTR text);
// As attValueAddText, but no field at all for a null text.
LPTSTR attValueAddTextIfSet(LPCTSTR text);
void attValueAddInt(int value);
// "%g": six significant digits, a two-digit exponent for large and small magnitudes.
void attValueAddDouble(double value);
void attValueAddFloat(float value);
// Upper-case hexadecimal digits without leading zeros.
void attValueAddHex64(std::uint64_t value);
// The held text; an empty field when not valid; "0" for zero; else "%g" of the SI number.
void attValueAddUnitValue(const dzt::ICodecUnitValue& value);
// "$" and the text's index in the string table (added when absent); "$-1" for an empty text.
void attValueAddStringRef(LPCTSTR text);
// Group path, "\" and name of the entry; else the name cached for this holder (maybe empty).
void attValueAddMaterialName(const dzt::CMaterialRef& ref);
// The entry's reference text; else the name cached for this holder (maybe empty).
void attValueAddLibraryPath(const dzt::CMaterialRef& ref);

// Decoder: reads the fields of a value in order. The text must outlive the reads.
void attValueSetSource(LPCTSTR value);
// The next raw field with escapes undone and translation marks applied; empty at the end.
void attValueReadField(CString& out);
// "?" and the separator keep the target; an empty field empties it only when clear is set.
void attValueGetText(CString& target, bool clear = false);
// A field "?" keeps the target; an empty field sets it only with setIfEmpty. Integer text
// is read as the C runtime reads it: leading blanks, the longest valid prefix, 0 for none.
void attValueGetInt(int& target, bool setIfEmpty = false);
void attValueGetBool(bool& target, bool setIfEmpty = false);
// As attValueGetInt; a decimal comma is accepted, the number is rounded to 10 decimals.
void attValueGetDouble(double& target, bool setIfEmpty = false);
void attValueGetFloat(float& target, bool setIfEmpty = false);
// Hexadecimal digits up to the first other character; an empty field gives 0.
void attValueGetHex64(std::uint64_t& target);
// "?" keeps; empty sets the empty marker only with setIfEmpty; a number text becomes the
// number (rounded to 8 decimals), any other text is held as the value's text.
void attValueGetUnitValue(dzt::ICodecUnitValue& target, bool setIfEmpty = false);
// A "$<index>" (or older "&D<index>") field becomes the string table's text; answers target.
CString& attValueGetStringRef(CString& target);
// An empty field sets none; an unknown name is kept for the holder, to be written back.
void attValueGetMaterialName(dzt::CMaterialRef& target);
void attValueGetLibraryPath(dzt::CMaterialRef& target);

// Record decoders: each sets the read position to the value itself.
void attValueGetMaterialValue(dzt::MaterialValueRecord& record, LPCTSTR value);
void attValueGetMaterialRef(dzt::MaterialRefRecord& record, LPCTSTR value);
void attValueGetMaterialList(dzt::MaterialListRecord& record, LPCTSTR value);

// roundToDecimals (half away from zero) is the numeric utilities' (base/text/RecordFields.h).
// Forgets every cached material name.
void clearNameCache();

namespace dzt {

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
