// Text output: TextOut and ExtTextOut with the alignment, and DrawText with
// its line breaking, prefixes and ellipses, over the measurements of TextLayout.
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextLayout.h"

#include "platform/core/Utf.h"

#include <algorithm>

using dzt::Region;
using dzt::gdi::DeviceContext;
using dzt::gdi::GdiObject;
using dzt::gdi::GdiTable;
using dzt::gdi::record;

namespace {

DeviceContext* dcOf(HDC dc)
{
    return GdiTable::instance().dc(dc);
}

// Falls back to the stock system font when the selected handle is gone or is not a font. The
// result refers into the table's object, so it must not outlive that object.
const LOGFONT& fontOf(const DeviceContext& d)
{
    const GdiObject* f = GdiTable::instance().object(reinterpret_cast<HGDIOBJ>(d.state.font));
    if (!f || f->type != OBJ_FONT)
        f = GdiTable::instance().object(dzt::gdi::stockObject(SYSTEM_FONT));
    return f->font;
}

// A negative count means the text ends at its terminator. Null text gives an empty view whatever
// the count, so callers check that pair first.
std::u16string_view textOf(LPCTSTR text, int count)
{
    if (!text)
        return {};
    if (count < 0)
        return std::u16string_view(text);
    return std::u16string_view(text, static_cast<std::size_t>(count));
}

std::string quoted(std::u16string_view text)
{
    return "\"" + dzt::toUtf8(text) + "\"";
}

// Draws one line with its cell's top-left at the device point, within the extra clip.
void drawLine(DeviceContext& d, int x, int y, std::u16string_view text, const RECT* clipTo, bool opaque)
{
    // Callers have already measured and recorded by now; a DC without a surface just has nothing
    // to paint.
    if (!d.surface)
        return;
    const LOGFONT& font = fontOf(d);
    const dzt::gdi::FontMetrics m = dzt::gdi::metricsOf(font);
    Region clip = dzt::gdi::drawableRegion(d);
    if (clipTo) {
        // The clip region is in surface coordinates while clipTo is in device ones, so it is
        // shifted by the DC origin before they meet.
        RECT c = *clipTo;
        OffsetRect(&c, d.origin.x, d.origin.y);
        clip.intersect(Region(c));
    }
    // The background goes down before the glyphs, or it would cover them. It fills the text's own
    // cell, cut to the same clip as the glyphs.
    if (opaque) {
        RECT cell { x, y, x + dzt::gdi::textWidth(font, text), y + m.height };
        OffsetRect(&cell, d.origin.x, d.origin.y);
        const std::uint32_t bk = dzt::gdi::opaquePixel(d.state.bkColor);
        for (const RECT& c : Region::combine(clip, Region(cell), dzt::RegionOp::And).rects()) {
            for (LONG py = c.top; py < c.bottom; ++py) {
                for (LONG px = c.left; px < c.right; ++px)
                    d.surface->setPixel(px, py, bk);
            }
        }
    }
    dzt::gdi::drawTextLine(
        *d.surface, clip, font, x + d.origin.x, y + d.origin.y, text, dzt::gdi::opaquePixel(d.state.textColor));
}

} // namespace

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics)
{
    DeviceContext* d = dcOf(dc);
    if (!d || !metrics)
        return FALSE;
    const LOGFONT& font = fontOf(*d);
    const dzt::gdi::FontMetrics m = dzt::gdi::metricsOf(font);
    *metrics = TEXTMETRIC {};
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    // A LOGFONT weight of 0 means "default", which is reported as normal weight.
    metrics->tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    metrics->tmItalic = font.lfItalic;
    metrics->tmUnderlined = font.lfUnderline;
    metrics->tmStruckOut = font.lfStrikeOut;
    metrics->tmCharSet = font.lfCharSet;
    metrics->tmPitchAndFamily = font.lfPitchAndFamily;
    return TRUE;
}

// The count must be explicit: a negative one fails here, while DrawText takes it as terminated
// text. Null text is accepted only with a count of 0.
BOOL GetTextExtentPoint32(HDC dc, LPCTSTR text, int count, LPSIZE size)
{
    DeviceContext* d = dcOf(dc);
    if (!d || !size || count < 0 || (!text && count > 0))
        return FALSE;
    const LOGFONT& font = fontOf(*d);
    size->cx = dzt::gdi::textWidth(font, textOf(text, count));
    size->cy = dzt::gdi::metricsOf(font).height;
    return TRUE;
}

// Without a buffer the result counts the terminator, with one it does not. For "Arial", a null
// buffer returns 6, and a buffer of 4 receives "Ari" and a terminator and returns 3.
int GetTextFace(HDC dc, int count, LPTSTR face)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return 0;
    const std::u16string name(fontOf(*d).lfFaceName);
    if (!face)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0)
        return 0;
    const int n = std::min<int>(static_cast<int>(name.size()), count - 1);
    std::copy_n(name.begin(), n, face);
    face[n] = 0;
    return n;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT count, const INT*)
{
    DeviceContext* d = dcOf(dc);
    if (!d || (!text && count > 0))
        return FALSE;
    const std::u16string_view s = textOf(text, static_cast<int>(count));
    const LOGFONT& font = fontOf(*d);
    const dzt::gdi::FontMetrics m = dzt::gdi::metricsOf(font);
    const int width = dzt::gdi::textWidth(font, s);
    const UINT align = d->state.textAlign;
    // With TA_UPDATECP the x and y arguments are ignored and the DC's current position is used.
    // Both are logical, so the conversion below serves either.
    POINT at = (align & TA_UPDATECP) ? d->state.position : POINT { x, y };
    at = dzt::gdi::toDevice(*d, at.x, at.y);
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit. The full value must
    // be compared first, or centred text would be taken as right-aligned and baseline text as
    // bottom-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        at.x -= width / 2;
    else if (align & TA_RIGHT)
        at.x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        at.y -= m.ascent;
    else if (align & TA_BOTTOM)
        at.y -= m.height;
    std::optional<RECT> deviceRect;
    if (rect)
        deviceRect = dzt::gdi::toDevice(*d, *rect);
    record(*d,
        "ExtTextOut " + std::to_string(at.x) + ", " + std::to_string(at.y) + " " + quoted(s) + " options "
            + std::to_string(options) + (deviceRect ? " rect " + dzt::gdi::rectText(*deviceRect) : std::string())
            + " font " + dzt::toUtf8(font.lfFaceName) + " " + std::to_string(font.lfHeight) + " "
            + std::to_string(font.lfWeight) + " color " + dzt::gdi::colorText(d->state.textColor));
    // ETO_OPAQUE fills the whole rectangle whatever the background mode, and before the text is
    // drawn over it.
    if (deviceRect && (options & ETO_OPAQUE)) {
        dzt::gdi::Painter painter(*d);
        const std::uint32_t bk = dzt::gdi::opaquePixel(d->state.bkColor);
        painter.forEach(*deviceRect, [&](int, int, std::uint32_t& px) { px = bk; });
    }
    // The rectangle limits the glyphs only with ETO_CLIPPED. When it was filled above, the line's
    // own cell background is left out, even in OPAQUE mode.
    const bool clipped = deviceRect && (options & ETO_CLIPPED);
    drawLine(*d, at.x, at.y, s, clipped ? &*deviceRect : nullptr,
        d->state.bkMode == OPAQUE && !(deviceRect && (options & ETO_OPAQUE)));
    if (align & TA_UPDATECP)
        d->state.position.x += width;
    return TRUE;
}

// Passes no options and no rectangle, so the background mode alone decides whether the cell is
// filled.
BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int count)
{
    if (count < 0)
        return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace {

// One output line after prefix removal; prefixAt indexes the text as shown, without the
// ampersands, and is -1 when nothing is underlined.
struct Line {
    std::u16string text;
    int prefixAt = -1; // the character to underline, if any
};

// "&x" underlines x, "&&" shows one "&".
Line stripPrefixes(std::u16string_view text)
{
    Line line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An ampersand at the very end has no character to mark and stays as text. A later mark
        // replaces an earlier one: "&A&B" becomes "AB" with prefixAt 1.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&')
                line.prefixAt = static_cast<int>(line.text.size());
        }
        line.text += text[i];
    }
    return line;
}

// Replaces each tab by spaces up to the next multiple of tabWidth, which must not be 0 because it
// divides.
std::u16string expandTabs(std::u16string_view text, int tabWidth, const LOGFONT& font)
{
    std::u16string out;
    for (char16_t c : text) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        const int space = std::max(dzt::gdi::textWidth(font, u" "), 1);
        const int at = dzt::gdi::textWidth(font, out);
        const int next = (at / tabWidth + 1) * tabWidth;
        // Rounds up so that the text reaches the stop, with at least one space. At 20 with stops
        // every 56 and a space of 5, the gap of 36 takes 8 spaces and ends at 60.
        out.append(static_cast<std::size_t>(std::max((next - at + space - 1) / space, 1)), u' ');
    }
    return out;
}

// Breaks one paragraph at spaces into lines no wider than the width; a word
// wider than a line stands alone, or is broken at a character with DT_EDITCONTROL.
std::vector<std::u16string> wordBreak(const std::u16string& text, int width, const LOGFONT& font, bool breakWords)
{
    std::vector<std::u16string> lines;
    std::u16string current;
    std::size_t i = 0;
    // Fills lines greedily. The index moves on only when a word is placed, so the branches that
    // push a line come back to the same word with an empty line. At 10 per character and width 50,
    // "ab cdefg" gives "ab", then "cdefg".
    while (i < text.size()) {
        std::size_t end = text.find(u' ', i);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string word = text.substr(i, end - i);
        const std::u16string candidate = current.empty() ? word : current + u" " + word;
        if (dzt::gdi::textWidth(font, candidate) <= width || (current.empty() && !breakWords)) {
            current = candidate;
        } else if (current.empty()) {
            // Break the word at the last character that fits (at least one).
            std::size_t n = 1;
            // Starting at one character makes the index advance even when nothing fits, so the
            // loop ends for any width. The rest of the word is then treated as a new word.
            while (n < word.size() && dzt::gdi::textWidth(font, word.substr(0, n + 1)) <= width)
                ++n;
            lines.push_back(word.substr(0, n));
            i += n;
            continue;
        } else {
            lines.push_back(current);
            current.clear();
            continue;
        }
        i = end + 1;
    }
    // Empty text still yields one empty line; drawTextIn relies on this when it looks at the first
    // piece.
    if (!current.empty() || lines.empty())
        lines.push_back(current);
    return lines;
}

// Appends the dots without asking whether the text already fits, so callers test that first. If
// even the dots are too wide they are returned alone.
std::u16string endEllipsis(const std::u16string& text, int width, const LOGFONT& font)
{
    std::u16string cut = text;
    while (!cut.empty() && dzt::gdi::textWidth(font, cut + u"...") > width)
        cut.pop_back();
    return cut + u"...";
}

// Drops whole words from the end until the rest fits with the dots. Once no space is left, only
// the dots remain.
std::u16string wordEllipsis(const std::u16string& text, int width, const LOGFONT& font)
{
    std::u16string cut = text;
    while (!cut.empty() && dzt::gdi::textWidth(font, cut + u"...") > width) {
        const std::size_t space = cut.find_last_of(u' ');
        cut = space == std::u16string::npos ? std::u16string() : cut.substr(0, space);
    }
    return cut + u"...";
}

// Keeps the last part of a path whole and cuts the part before it.
std::u16string pathEllipsis(const std::u16string& text, int width, const LOGFONT& font)
{
    const std::size_t slash = text.find_last_of(u"\\/");
    if (slash == std::u16string::npos)
        return endEllipsis(text, width, font);
    std::u16string head = text.substr(0, slash);
    // The tail keeps its slash, so "C:\dir\file.txt" can become "C:\...\file.txt". If the tail is
    // too wide even with an empty head, the result is cut at its end as well.
    const std::u16string tail = text.substr(slash);
    while (!head.empty() && dzt::gdi::textWidth(font, head + u"..." + tail) > width)
        head.pop_back();
    const std::u16string result = head + u"..." + tail;
    return dzt::gdi::textWidth(font, result) <= width ? result : endEllipsis(result, width, font);
}

// Turns the text into lines (tabs, paragraphs, prefixes, word breaks, ellipses), then either
// measures or draws them. Layout works in the rectangle's units and each line is converted to
// device coordinates only when drawn. Returns the total height, or 0 without a DC or rectangle.
int drawTextIn(
    HDC dc, std::u16string_view text, LPRECT rect, UINT format, const DRAWTEXTPARAMS* params, std::u16string* modified)
{
    DeviceContext* d = dcOf(dc);
    if (!d || !rect)
        return 0;
    const LOGFONT& font = fontOf(*d);
    const dzt::gdi::FontMetrics m = dzt::gdi::metricsOf(font);
    const int lineHeight = std::max(m.height, 1);
    RECT box = *rect;
    if (params) {
        box.left += params->iLeftMargin;
        box.right -= params->iRightMargin;
    }
    const int width = box.right - box.left;
    const bool single = format & DT_SINGLELINE;

    std::u16string source(text);
    if (format & DT_EXPANDTABS)
        source = expandTabs(source, m.aveCharWidth * (params ? std::max(params->iTabLength, 1) : 8), font);

    // Paragraphs at CR LF, LF or CR unless single-line.
    std::vector<std::u16string> paragraphs;
    if (single) {
        paragraphs.push_back(source);
    } else {
        std::u16string current;
        for (std::size_t i = 0; i < source.size(); ++i) {
            if (source[i] == u'\r' || source[i] == u'\n') {
                paragraphs.push_back(current);
                current.clear();
                if (source[i] == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n')
                    ++i;
                continue;
            }
            current += source[i];
        }
        // Pushed even when empty, so a text ending in a line break has an empty last line and
        // empty text still counts as one line.
        paragraphs.push_back(current);
    }

    std::vector<Line> lines;
    for (const std::u16string& paragraph : paragraphs) {
        // Prefixes go before breaking, so that the ampersands do not count towards the widths.
        Line whole = (format & DT_NOPREFIX) ? Line { paragraph, -1 } : stripPrefixes(paragraph);
        if ((format & DT_WORDBREAK) && !single) {
            const std::size_t first = lines.size();
            for (std::u16string& piece : wordBreak(whole.text, width, font, format & DT_EDITCONTROL))
                lines.push_back(Line { std::move(piece), -1 });
            // The mark stays where it falls on the first line.
            if (whole.prefixAt >= 0 && whole.prefixAt < static_cast<int>(lines[first].text.size()))
                lines[first].prefixAt = whole.prefixAt;
        } else {
            lines.push_back(std::move(whole));
        }
    }
    for (Line& line : lines) {
        // Without an ellipsis flag a line that is too wide keeps its text and is merely clipped.
        // Of several flags, path wins over end, and end over word.
        if (dzt::gdi::textWidth(font, line.text) <= width)
            continue;
        std::u16string shortened;
        if (format & DT_PATH_ELLIPSIS)
            shortened = pathEllipsis(line.text, width, font);
        else if (format & DT_END_ELLIPSIS)
            shortened = endEllipsis(line.text, width, font);
        else if (format & DT_WORD_ELLIPSIS)
            shortened = wordEllipsis(line.text, width, font);
        else
            continue;
        // The last three characters may be the dots, which must not be underlined. For "Sa..." a
        // mark at 0 or 1 stays and one at 2 or later is dropped.
        if (line.prefixAt >= static_cast<int>(shortened.size()) - 3)
            line.prefixAt = -1;
        line.text = std::move(shortened);
        // Stays empty when no line was shortened, which tells DrawTextEx to leave the caller's
        // buffer alone.
        if (modified)
            *modified = line.text;
    }

    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, dzt::gdi::textWidth(font, line.text));
        // Only right and bottom change, and nothing is drawn. box.left already includes the left
        // margin, so just the right one is added: left 10, margins 2 and 3 and a widest line of 40
        // give 55.
        rect->right = box.left + widest + (params ? params->iRightMargin : 0);
        rect->bottom = rect->top + height;
        return height;
    }

    int y = box.top;
    // Vertical placement applies to single-line text only. In a box from 0 to 30 a line of 16
    // starts at 7.
    if (single && (format & DT_VCENTER))
        y = box.top + (box.bottom - box.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = box.bottom - lineHeight;
    const RECT device = dzt::gdi::toDevice(*d, box);
    std::string joined;
    for (const Line& line : lines)
        joined += (joined.empty() ? "" : "|") + dzt::toUtf8(line.text);
    record(*d,
        "DrawText " + dzt::gdi::rectText(device) + " \"" + joined + "\" format " + std::to_string(format) + " font "
            + dzt::toUtf8(font.lfFaceName) + " " + std::to_string(font.lfHeight) + " " + std::to_string(font.lfWeight)
            + " color " + dzt::gdi::colorText(d->state.textColor));
    const bool wasRecording = d->recording;
    // Off while the lines are drawn, since the whole call was recorded as one entry above; the
    // previous setting comes back afterwards.
    d->recording = false;
    for (const Line& line : lines) {
        const int lineWidth = dzt::gdi::textWidth(font, line.text);
        int x = box.left;
        if (format & DT_CENTER)
            x = box.left + (width - lineWidth) / 2;
        else if (format & DT_RIGHT)
            x = box.right - lineWidth;
        const POINT at = dzt::gdi::toDevice(*d, x, y);
        drawLine(*d, at.x, at.y, line.text, (format & DT_NOCLIP) ? nullptr : &device, d->state.bkMode == OPAQUE);
        if (line.prefixAt >= 0 && !(format & DT_HIDEPREFIX)) {
            // The mark runs from the width of the text before the character to the width including
            // it, one pixel high, just under the baseline.
            const int from = dzt::gdi::textWidth(font, std::u16string_view(line.text).substr(0, line.prefixAt));
            const int to = dzt::gdi::textWidth(font, std::u16string_view(line.text).substr(0, line.prefixAt + 1));
            dzt::gdi::Painter painter(*d);
            const RECT mark { at.x + from, at.y + m.ascent + 1, at.x + to, at.y + m.ascent + 2 };
            RECT visible;
            // With DT_NOCLIP the intersection is skipped and visible stays unset, so the fill
            // below must then take mark.
            if ((format & DT_NOCLIP) || IntersectRect(&visible, &mark, &device)) {
                const std::uint32_t c = dzt::gdi::opaquePixel(d->state.textColor);
                painter.forEach((format & DT_NOCLIP) ? mark : visible, [&](int, int, std::uint32_t& px) { px = c; });
            }
        }
        y += lineHeight;
    }
    d->recording = wasRecording;
    return height;
}

} // namespace

int DrawText(HDC dc, LPCTSTR text, int count, LPRECT rect, UINT format)
{
    if (!text && count != 0)
        return 0;
    // The text is const here, so DT_MODIFYSTRING is cleared rather than honoured.
    return drawTextIn(dc, textOf(text, count), rect, format & ~DT_MODIFYSTRING, nullptr, nullptr);
}

int DrawTextEx(HDC dc, LPTSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params)
{
    if ((!text && count != 0) || (params && params->cbSize != sizeof(DRAWTEXTPARAMS)))
        return 0;
    const std::u16string_view s = textOf(text, count);
    std::u16string modified;
    const int height
        = drawTextIn(dc, s, rect, format, params, (format & DT_MODIFYSTRING) && text ? &modified : nullptr);
    // The caller's buffer holds the text and four more units, as the call asks of it.
    if (!modified.empty() && modified.size() <= s.size() + 3) {
        // The size test leaves room for the terminator: 10 units of input allow 13 of result, with
        // the terminator at index 13, the last of the four extra units.
        std::copy(modified.begin(), modified.end(), text);
        text[modified.size()] = 0;
    }
    if (params)
        params->uiLengthDrawn = static_cast<UINT>(s.size());
    return height;
}
