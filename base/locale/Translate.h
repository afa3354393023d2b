#pragma once
// Key-text translation: every text the library shows is a German key text.
// A key may carry a context between two at-signs ("@Button@OK"), which is cut
// off when no translation is found. Results point into one shared text that
// the next translation overwrites; callers copy what they keep.

#include "platform/core/WinTypes.h"

// Wide key text -> translation (or the key without its context).
LPCTSTR translateTextW(LPCTSTR key);
// 8-bit key text (code page 1252, static storage) -> translation.
LPCTSTR translateText(const char* key);
