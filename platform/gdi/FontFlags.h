#pragma once
// The output precision, clipping, quality and family values of a font
// request (LOGFONT's lfOutPrecision, lfClipPrecision, lfQuality and
// lfPitchAndFamily), with the Win32 numbers.

#include "platform/core/WinTypes.h"

constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_STRING_PRECIS = 1;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0, FF_ROMAN = 0x10;
