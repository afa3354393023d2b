#pragma once
// Key-text translation: every text the library shows is a German key text.
// A key may carry a context between two at-signs ("@Button@OK"), which is cut
// off before the text is shown. Keys are looked up whole, context included.
// Results point into one shared text that the next translation overwrites;
// callers copy what they keep.

#include "platform/core/WinTypes.h"

// Wide key text -> translation, or the key itself, with the context cut off.
LPCTSTR translateTextW(LPCTSTR key);
// 8-bit key text (static storage: its wide copy is cached by address) -> translation.
LPCTSTR translateText(const char* key);
// Deletes the cached wide copies of 8-bit keys.
void freeTranslationCache();
