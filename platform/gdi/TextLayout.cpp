/*
 * Measures and draws single lines of text in two modes chosen by one shared setting,
 * g_fixedAdvance. In the fixed mode, widths, metrics and pixels follow from arithmetic on the
 * LOGFONT alone. Otherwise a LOGFONT becomes a pango font description, then a one-line layout,
 * which is either measured or shown through cairo on the surface. Measuring and drawing build that
 * layout with the same helper, so they agree on font, size and line handling. The helpers hand out
 * pango objects that their caller must release.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/core/Utf.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace dzt::gdi {

namespace {

// Three states: negative is off, 0 is on with an advance derived from the font, and a positive
// value is on with that advance for every font.
int g_fixedAdvance = -1;

struct FaceRow {
    std::u16string_view face;
    const char* family;
};
// Faces are compared exactly, including case; a name without a row gets kFallbackFamily.
constexpr FaceRow kFaces[] = {
    { u"MS Shell Dlg", "DejaVu Sans" },
    { u"MS Shell Dlg 2", "DejaVu Sans" },
    { u"Tahoma", "DejaVu Sans" },
    { u"Arial", "DejaVu Sans" },
};
constexpr const char* kFallbackFamily = "DejaVu Sans";

int lineHeightOf(const LOGFONT& font)
{
    return font.lfHeight == 0 ? 16 : std::abs(font.lfHeight);
}

// With no explicit advance, half the line height rounded up: a height of 13 gives (13 + 1) / 2 =
// 7, one of 16 gives 8.
int fixedAdvanceFor(const LOGFONT& font)
{
    return g_fixedAdvance > 0 ? g_fixedAdvance : (lineHeightOf(font) + 1) / 2;
}

// Characters, not UTF-16 units: a surrogate pair advances once.
int characterCount(std::u16string_view text)
{
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a low half directly after a high half is skipped, so an unpaired half still counts
        // as one character.
        if (text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
            continue;
        ++n;
    }
    return n;
}

PangoContext* context()
{
    // Made on first use and kept for the life of the process; callers borrow it and must not unref
    // it.
    static PangoContext* c = [] {
        PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_resolution(made, 96);
        return made;
    }();
    return c;
}

// The caller frees the result. A weight of 0 becomes 400, and the size is absolute, in pixels
// times PANGO_SCALE, so the context's resolution does not scale it.
PangoFontDescription* describe(const LOGFONT& font, int emPixels)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, faceFor(font.lfFaceName).c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(font.lfWeight ? font.lfWeight : 400));
    pango_font_description_set_style(d, font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, std::max(emPixels, 1) * PANGO_SCALE);
    return d;
}

// The em size of the font: a negative height is the character height, a
// positive one the cell height, which the face's ascent and descent divide.
PangoFontDescription* descriptionOf(const LOGFONT& font)
{
    // A height of 0 is not negative, so it takes the cell route below with a cell of 16.
    if (font.lfHeight < 0)
        return describe(font, -font.lfHeight);
    const int cell = lineHeightOf(font);
    PangoFontDescription* probe = describe(font, cell);
    PangoFontMetrics* m = pango_context_get_metrics(context(), probe, nullptr);
    const double natural = (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) / double(PANGO_SCALE);
    pango_font_metrics_unref(m);
    pango_font_description_free(probe);
    // The probe at em = cell shows how tall the face really is, and the em shrinks or grows by
    // that ratio. A cell of 20 whose probe measures 25 gives 20 * 20 / 25 = 16. The lower bound of
    // 1.0 keeps a face without metrics from dividing by zero.
    return describe(font, static_cast<int>(std::lround(cell * cell / std::max(natural, 1.0))));
}

// The caller releases the layout with g_object_unref. The description and attribute list can be
// released here because the layout keeps its own copy and reference.
PangoLayout* layoutOf(const LOGFONT& font, std::u16string_view text)
{
    PangoLayout* layout = pango_layout_new(context());
    PangoFontDescription* d = descriptionOf(font);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    // One line: line feeds are not to break it.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    const std::string utf8 = toUtf8(text);
    // The length is in UTF-8 bytes, not in UTF-16 units.
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.lfUnderline)
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.lfStrikeOut)
        pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    return layout;
}

void resetMode()
{
    g_fixedAdvance = -1;
}

} // namespace

void setFixedMetrics(int advance)
{
    // Every negative advance is stored as -1, the same value resetMode restores.
    g_fixedAdvance = advance < 0 ? -1 : advance;
}
bool fixedMetrics()
{
    return g_fixedAdvance >= 0;
}

std::string faceFor(std::u16string_view face)
{
    for (const FaceRow& row : kFaces) {
        if (row.face == face)
            return row.family;
    }
    return kFallbackFamily;
}

FontMetrics metricsOf(const LOGFONT& font)
{
    FontMetrics m;
    if (fixedMetrics()) {
        m.height = lineHeightOf(font);
        // The ascent takes the rest, so both parts add up to the height: 16 splits into a descent
        // of 3 and an ascent of 13.
        m.descent = m.height / 5;
        m.ascent = m.height - m.descent;
        m.aveCharWidth = m.maxCharWidth = fixedAdvanceFor(font);
        return m;
    }
    PangoFontDescription* d = descriptionOf(font);
    PangoFontMetrics* pm = pango_context_get_metrics(context(), d, nullptr);
    m.ascent = static_cast<int>(std::lround(pango_font_metrics_get_ascent(pm) / double(PANGO_SCALE)));
    m.descent = static_cast<int>(std::lround(pango_font_metrics_get_descent(pm) / double(PANGO_SCALE)));
    // Summed from the rounded parts rather than rounded on its own, so height equals ascent plus
    // descent here too.
    m.height = m.ascent + m.descent;
    m.aveCharWidth
        = static_cast<int>(std::lround(pango_font_metrics_get_approximate_char_width(pm) / double(PANGO_SCALE)));
    // An estimate: twice the approximate digit width.
    m.maxCharWidth
        = static_cast<int>(std::lround(pango_font_metrics_get_approximate_digit_width(pm) / double(PANGO_SCALE) * 2));
    pango_font_metrics_unref(pm);
    pango_font_description_free(d);
    return m;
}

int textWidth(const LOGFONT& font, std::u16string_view text)
{
    if (text.empty())
        return 0;
    if (fixedMetrics())
        return characterCount(text) * fixedAdvanceFor(font);
    PangoLayout* layout = layoutOf(font, text);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return width;
}

void drawTextLine(Surface& surface, const Region& clip, const LOGFONT& font, int x, int y, std::u16string_view text,
    std::uint32_t color)
{
    if (text.empty() || clip.isEmpty())
        return;
    const std::vector<RECT> rects = clip.rects();
    if (fixedMetrics()) {
        // Each visible character is a block in its cell: from a third of the
        // ascent down to the baseline, one pixel short of the next cell.
        const FontMetrics m = metricsOf(font);
        const int advance = m.aveCharWidth;
        int cx = x;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0)
                continue;
            if (text[i] != u' ' && text[i] != u'\t') {
                // With an ascent of 13 and an advance of 8, the block covers rows y + 4 to y + 12
                // and is 7 pixels wide. An advance of 1 still gives a block one pixel wide.
                const RECT cell { cx, y + m.ascent / 3, cx + std::max(advance - 1, 1), y + m.ascent };
                for (const RECT& c : rects) {
                    RECT part;
                    if (!IntersectRect(&part, &cell, &c))
                        continue;
                    for (LONG py = part.top; py < part.bottom; ++py) {
                        for (LONG px = part.left; px < part.right; ++px)
                            surface.setPixel(px, py, color);
                    }
                }
            }
            // Runs for spaces too and spans the full advance, so the line has no gaps between
            // cells.
            if (font.lfUnderline || font.lfStrikeOut) {
                const int lineY = font.lfUnderline ? y + m.ascent + 1 : y + m.ascent / 2;
                for (const RECT& c : rects) {
                    for (int px = std::max<int>(cx, c.left); px < std::min<int>(cx + advance, c.right); ++px) {
                        if (lineY >= c.top && lineY < c.bottom)
                            surface.setPixel(px, lineY, color);
                    }
                }
            }
            cx += advance;
        }
        return;
    }
    cairo_t* cr = cairo_create(surface.beginCairo());
    // The rectangles form one path, so the single clip below is their union.
    for (const RECT& c : rects)
        cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr);
    // The colour is 0xRRGGBB, with red in the high byte, unlike a COLORREF: 0xFF0000 is pure red
    // here.
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
    PangoLayout* layout = layoutOf(font, text);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    // The context must be gone before endCairo closes the drawing that beginCairo opened.
    cairo_destroy(cr);
    surface.endCairo();
}

} // namespace dzt::gdi

// Constant-initialized, so it is ready before any dynamic initializer runs.
constinit const dzt::StateRegistration kTextMetricsModeState { "text metrics mode", nullptr, nullptr,
    &dzt::gdi::resetMode };
