#pragma once
// Fonts and text measurement. Face names map to installed fonts through one
// table (faceFor); measuring and drawing go through pango, except in the
// fixed-metrics mode, where a font's line height is the absolute value of its
// LOGFONT height (16 when 0), every character advances by one width and is
// drawn as a block in its cell, so numbers and pixels never depend on the
// installed fonts. Only TextLayout.cpp speaks pango.

#include "platform/core/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/win/WinUser.h"

#include <string>
#include <string_view>

namespace dzt::gdi {

// Switches the fixed-metrics mode on with the advance (0: half the line
// height, rounded up) or off (a negative advance).
void setFixedMetrics(int advance);
bool fixedMetrics();

struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// The installed family for a face name: "MS Shell Dlg", "Tahoma", "Arial"
// and any other name come to one sans face.
std::string faceFor(std::u16string_view face);
FontMetrics metricsOf(const LOGFONT& font);
// One line: a line feed is measured as a character.
int textWidth(const LOGFONT& font, std::u16string_view text);
// Draws one line with its cell's top-left at (x, y) in surface coordinates,
// only within the region.
void drawTextLine(Surface& surface, const Region& clip, const LOGFONT& font, int x, int y, std::u16string_view text,
    std::uint32_t color);

} // namespace dzt::gdi

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kTextMetricsModeState;
