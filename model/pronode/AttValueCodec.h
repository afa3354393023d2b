#pragma once
// The value codec: an attribute value is a line of fields, each followed by
// the separator. One process-wide codec composes one value at a time and
// reads one value at a time; it is not re-entrant.

#include "platform/core/WinTypes.h"

// Sets the separator of codec, writer and parser; answers the previous one.
TCHAR attValueSetSeparator(TCHAR separator);
// The current separator (":" unless a caller changed it).
TCHAR attValueGetSeparator();

namespace dzt {
// Clears the codec's buffers, cursor, separator and name cache.
void resetAttValueCodecForTests();
} // namespace dzt
