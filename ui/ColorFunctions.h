#pragma once
// The library's control colours derived from a colour or from the system
// colours: each channel on its own in integer arithmetic, taken modulo 256;
// bits 24-31 of every result are 0.

#include "platform/core/WinTypes.h"

// Red and green c * 7 / 10, blue (c + 55) * 7 / 10, rounded to nearest.
COLORREF darkenColor(COLORREF color);
// c * (255 - amount) / 255, rounded to nearest: 0 keeps the colour, 255 is black.
COLORREF shadeColor(int amount, COLORREF color);
// (second * (100 - percent) + first * percent) / 100, truncated toward zero.
COLORREF blendColors(COLORREF first, COLORREF second, int percent);
// (5 first + second) / 6, truncated.
COLORREF mixColors5to1(COLORREF first, COLORREF second);
// (7 first + 3 second) / 10, truncated.
COLORREF blendColors70to30(COLORREF first, COLORREF second);
// shadeColor(20, mixColors5to1(window colour, highlight colour)) of the system colours now.
COLORREF getSoftHighlightColor();
