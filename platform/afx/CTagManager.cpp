/*
 * Reads settings from text made of named elements in angle brackets, and writes them back in the
 * same form. Reading consumes: ExcludeTag cuts an element out of the buffer and hands over its
 * content, which the Read methods pass to the matching Parse function. Compound values put their
 * content in a CTagManager of their own and take out children by name, so the order of children
 * does not matter. Parse functions store a result when the whole text is valid and otherwise leave
 * the caller's value alone. The Format functions build content that Element wraps in its tags.
 */
#include "platform/afx/CTagManager.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace {

// Line breaks do not count as blanks, so a number with one beside it is rejected.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Narrows the view without copying; text made up entirely of blanks becomes empty.
std::u16string_view trimBlanks(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A decimal integer with an optional minus, blanks around it, in the range of int.
bool parseNumber(std::u16string_view text, int& value)
{
    // On failure value may already have been written: "1-2" stores 1 and is then refused. Callers
    // therefore pass a local and copy it on success.
    std::u16string_view s = trimBlanks(text);
    // The length limit applies after trimming and counts leading zeros too.
    if (s.empty() || s.size() > 16)
        return false;
    std::string narrow;
    for (char16_t c : s) {
        // The check also makes the narrowing below lossless, since just digits and minus signs get
        // through. std::from_chars has no char16_t form, hence the copy.
        if (!((c >= u'0' && c <= u'9') || c == u'-'))
            return false;
        narrow += static_cast<char>(c);
    }
    const char* end = narrow.data() + narrow.size();
    auto [ptr, ec] = std::from_chars(narrow.data(), end, value);
    // Reaching the end rules out a minus in the middle, and the error code covers a lone minus and
    // numbers too large for int.
    return ec == std::errc() && ptr == end;
}

// Exactly N numbers separated by commas.
template<std::size_t N>
bool parseNumbers(std::u16string_view text, std::array<int, N>& out)
{
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = text.find(u',');
        const bool last = i + 1 == N;
        // The last number must have no comma after it and the earlier ones must have one. For two
        // numbers, "10, 20" passes, "10" fails in the first round and "10, 20, 30" fails in the
        // second.
        if (last != (comma == std::u16string_view::npos))
            return false;
        if (!parseNumber(last ? text : text.substr(0, comma), out[i]))
            return false;
        if (!last)
            text.remove_prefix(comma + 1);
    }
    return true;
}

// Widens character by character, which is right for the digits, signs and separators passed to it
// here.
std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// One pair of a fixed word and its number. The same tables serve both directions, through wordOf
// and valueOf.
struct Word {
    const char16_t* word;
    int value;
};
// The numbers are LOGFONT weights. A weight between two entries, such as 450, has no word.
constexpr Word kWeights[] = { { u"DONTCARE", 0 }, { u"THIN", 100 }, { u"EXTRALIGHT", 200 }, { u"LIGHT", 300 },
    { u"NORMAL", 400 }, { u"MEDIUM", 500 }, { u"SEMIBOLD", 600 }, { u"BOLD", 700 }, { u"EXTRABOLD", 800 },
    { u"HEAVY", 900 } };
constexpr Word kQualities[] = { { u"DEFAULT", 0 }, { u"DRAFT", 1 }, { u"PROOF", 2 }, { u"NONANTIALIASED", 3 },
    { u"ANTIALIASED", 4 }, { u"CLEARTYPE", 5 }, { u"CLEARTYPE_NATURAL", 6 } };

// Exact match on the number; nullptr when the table lacks it, which callers must check.
const char16_t* wordOf(const Word* words, std::size_t count, int value)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (words[i].value == value)
            return words[i].word;
    }
    return nullptr;
}
// The word must match exactly, including case and without blanks around it; value is untouched
// when it does not.
bool valueOf(const Word* words, std::size_t count, std::u16string_view word, int& value)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (word == words[i].word) {
            value = words[i].value;
            return true;
        }
    }
    return false;
}

// Reads an optional child: absent is fine, present must parse.
template<class T, class Parse>
bool optionalChild(CTagManager& tm, LPCTSTR tag, T& field, Parse parse)
{
    // The child is removed from tm either way once found. An opening tag without its closing tag
    // counts as absent, so the field keeps its value and the result is true.
    CString text;
    if (!tm.ExcludeTag(tag, text))
        return true;
    return parse(text.view(), field);
}

// These adapters turn the BOOL results into bool and give optionalChild functions with a matching
// field type.
bool parseBoolField(std::u16string_view text, BOOL& field) { return CTagManager::ParseBool(text, field); }
bool parseIntField(std::u16string_view text, int& field) { return CTagManager::ParseInt(text, field); }
bool parseColorField(std::u16string_view text, COLORREF& field) { return CTagManager::ParseColor(text, field); }
bool parseRectField(std::u16string_view text, CRect& field) { return CTagManager::ParseRect(text, field); }

} // namespace

CTagManager::CTagManager(LPCTSTR lpszBuffer) { SetBuffer(lpszBuffer); }
CTagManager::CTagManager(const CString& buffer)
    : m_strBuffer(buffer)
{
}
CTagManager::~CTagManager() = default;

BOOL CTagManager::LoadFromFile(LPCTSTR lpszFileName)
{
    if (lpszFileName == nullptr)
        return FALSE;
    // The buffer is replaced once the file has been found, read and decoded; a failure at any of
    // these steps leaves the earlier contents in place.
    const std::optional<std::filesystem::path> found = dzt::sys::findFsPath(lpszFileName);
    if (!found)
        return FALSE;
    const dzt::sys::ReadResult read = dzt::sys::readWholeFile(*found);
    if (!read)
        return FALSE;
    // The system's ANSI code page is passed along for the decoding.
    std::optional<std::u16string> text = dzt::sys::decode(read.bytes, ::GetACP());
    if (!text)
        return FALSE;
    m_strBuffer = CString(std::move(*text));
    return TRUE;
}

void CTagManager::SetBuffer(LPCTSTR lpszBuffer) { m_strBuffer = lpszBuffer; }

// Takes the first element of that name out of the buffer. A second call with the same tag finds
// the next one, so repeated elements can be read in a loop until FALSE.
BOOL CTagManager::ExcludeTag(LPCTSTR lpszTag, CString& strTag)
{
    // An empty name is refused, as it would search for a bare pair of brackets.
    if (lpszTag == nullptr || *lpszTag == 0)
        return FALSE;
    const std::u16string tag(lpszTag);
    // The tag is compared as a whole and with case, so an opening tag with attributes or inner
    // blanks is not found.
    const std::u16string open = u"<" + tag + u">";
    const std::u16string close = u"</" + tag + u">";
    std::u16string& text = m_strBuffer.str();
    const std::size_t start = text.find(open);
    if (start == std::u16string::npos)
        return FALSE;
    const std::size_t contentStart = start + open.size();
    // The first closing tag after the opening one ends the content, so an element cannot contain
    // another of the same name. Without a closing tag neither the buffer nor strTag changes.
    const std::size_t end = text.find(close, contentStart);
    if (end == std::u16string::npos)
        return FALSE;
    // The content has to be copied before the erase below removes it together with both tags.
    strTag = CString(text.substr(contentStart, end - contentStart));
    text.erase(start, end + close.size() - start);
    return TRUE;
}

BOOL CTagManager::ReadString(LPCTSTR lpszTag, CString& value) { return ExcludeTag(lpszTag, value); }

BOOL CTagManager::ReadInt(LPCTSTR lpszTag, int& value)
{
    CString text;
    // The element leaves the buffer even if its content does not parse, so a failed read cannot be
    // repeated; value is then unchanged. The other Read methods that parse work the same way.
    return ExcludeTag(lpszTag, text) && ParseInt(text.view(), value);
}
BOOL CTagManager::ReadBool(LPCTSTR lpszTag, BOOL& value)
{
    CString text;
    return ExcludeTag(lpszTag, text) && ParseBool(text.view(), value);
}
BOOL CTagManager::ReadColor(LPCTSTR lpszTag, COLORREF& value)
{
    CString text;
    return ExcludeTag(lpszTag, text) && ParseColor(text.view(), value);
}
BOOL CTagManager::ReadSize(LPCTSTR lpszTag, CSize& value)
{
    CString text;
    return ExcludeTag(lpszTag, text) && ParseSize(text.view(), value);
}
BOOL CTagManager::ReadRect(LPCTSTR lpszTag, CRect& value)
{
    CString text;
    return ExcludeTag(lpszTag, text) && ParseRect(text.view(), value);
}
BOOL CTagManager::ReadFont(LPCTSTR lpszTag, LOGFONT& value)
{
    CString text;
    return ExcludeTag(lpszTag, text) && ParseFont(text, value);
}
BOOL CTagManager::ReadToolTipInfo(LPCTSTR lpszTag, CMFCToolTipInfo& value)
{
    CString text;
    return ExcludeTag(lpszTag, text) && ParseToolTipInfo(text, value);
}
BOOL CTagManager::ReadControlRendererInfo(LPCTSTR lpszTag, CMFCControlRendererInfo& value)
{
    CString text;
    return ExcludeTag(lpszTag, text) && ParseControlRendererInfo(text, value);
}
BOOL CTagManager::ReadControlRenderer(LPCTSTR lpszTag, CMFCControlRenderer& value, LPCTSTR lpszBmpResID)
{
    CString text;
    return ExcludeTag(lpszTag, text) && ParseControlRenderer(text, value, lpszBmpResID);
}

BOOL CTagManager::ReadToolBarImages(LPCTSTR lpszTag, CMFCToolBarImages& value, LPCTSTR lpszBmpResID)
{
    CString text;
    if (!ExcludeTag(lpszTag, text))
        return FALSE;
    // Without a SIZE child the images keep their present size, whereas a missing TRANSPARENT child
    // resets the colour to CLR_INVALID.
    CSize size = value.GetImageSize();
    COLORREF transparent = CLR_INVALID;
    if (!ParseToolBarImagesInfo(text, size, transparent))
        return FALSE;
    // Clearing waits until the text has parsed, so bad text leaves the existing images alone. Size
    // and transparent colour are set before the bitmap is loaded.
    value.Clear();
    value.SetImageSize(size);
    value.SetTransparentColor(transparent);
    if (lpszBmpResID != nullptr)
        value.LoadStr(lpszBmpResID);
    // TRUE refers to the text; the result of loading the bitmap is not passed on.
    return TRUE;
}

BOOL CTagManager::ParseToolBarImagesInfo(const CString& text, CSize& size, COLORREF& transparent)
{
    CTagManager tm(text);
    // Both values are parsed into copies, so a valid SIZE is not stored when TRANSPARENT turns out
    // malformed.
    CSize s = size;
    COLORREF t = transparent;
    if (!optionalChild(tm, u"SIZE", s, [](std::u16string_view v, CSize& out) { return ParseSize(v, out) != FALSE; })
        || !optionalChild(tm, u"TRANSPARENT", t, parseColorField))
        return FALSE;
    size = s;
    transparent = t;
    return TRUE;
}

BOOL CTagManager::ParseInt(std::u16string_view text, int& value)
{
    // Needed because parseNumber may write to its output even when it fails.
    int v = 0;
    if (!parseNumber(text, v))
        return FALSE;
    value = v;
    return TRUE;
}

BOOL CTagManager::ParseBool(std::u16string_view text, BOOL& value)
{
    // Just these two spellings are accepted; unlike numbers, the text is not trimmed, so " TRUE"
    // fails.
    if (text == u"TRUE")
        value = TRUE;
    else if (text == u"FALSE")
        value = FALSE;
    else
        return FALSE;
    return TRUE;
}

BOOL CTagManager::ParseColor(std::u16string_view text, COLORREF& value)
{
    std::array<int, 3> rgb {};
    if (!parseNumbers(text, rgb))
        return FALSE;
    for (int part : rgb) {
        // Checked before the cast to BYTE, which would turn 256 into 0.
        if (part < 0 || part > 255)
            return FALSE;
    }
    // Red goes in the low byte: "255, 128, 0" becomes 0x0080FF.
    value = RGB(static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2]));
    return TRUE;
}

BOOL CTagManager::ParseSize(std::u16string_view text, CSize& value)
{
    std::array<int, 2> wh {};
    if (!parseNumbers(text, wh))
        return FALSE;
    // Width comes first, and negative numbers are accepted as they are.
    value = CSize(wh[0], wh[1]);
    return TRUE;
}

BOOL CTagManager::ParseRect(std::u16string_view text, CRect& value)
{
    std::array<int, 4> ltrb {};
    if (!parseNumbers(text, ltrb))
        return FALSE;
    // The order is left, top, right, bottom. The edges are stored as given, without swapping
    // reversed ones.
    value = CRect(ltrb[0], ltrb[1], ltrb[2], ltrb[3]);
    return TRUE;
}

BOOL CTagManager::ParseFont(const CString& text, LOGFONT& value)
{
    CTagManager tm(text);
    // Starts from the caller's font, so children that are absent keep their present settings.
    LOGFONT lf = value;
    CString face;
    if (tm.ExcludeTag(u"FACENAME", face)) {
        // The name needs room for its terminator, so it may have at most LF_FACESIZE - 1
        // characters.
        if (face.GetLength() >= LF_FACESIZE)
            return FALSE;
        // Clearing first ends the new name with a zero and removes the tail of a longer old one.
        std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), WCHAR(0));
        std::copy(face.str().begin(), face.str().end(), lf.lfFaceName);
    }
    // The parser needs an int reference, which cannot bind to the LONG members, so the values pass
    // through locals.
    int height = lf.lfHeight, width = lf.lfWidth;
    if (!optionalChild(tm, u"HEIGHT", height, parseIntField) || !optionalChild(tm, u"WIDTH", width, parseIntField))
        return FALSE;
    lf.lfHeight = height;
    lf.lfWidth = width;
    CString word;
    // An empty WEIGHT is skipped and keeps the old weight; FormatFont writes one when the weight
    // has no word. Any other unknown word fails.
    if (tm.ExcludeTag(u"WEIGHT", word) && !word.view().empty()) {
        int weight = 0;
        if (!valueOf(kWeights, std::size(kWeights), word.view(), weight))
            return FALSE;
        lf.lfWeight = weight;
    }
    if (tm.ExcludeTag(u"QUALITY", word)) {
        int quality = 0;
        if (!valueOf(kQualities, std::size(kQualities), word.view(), quality))
            return FALSE;
        lf.lfQuality = static_cast<BYTE>(quality);
    }
    value = lf;
    return TRUE;
}

BOOL CTagManager::ParseToolTipInfo(const CString& text, CMFCToolTipInfo& value)
{
    CTagManager tm(text);
    // The chain below stops at the first malformed child. Since it fills a copy, the fields read
    // before that point never reach the caller.
    CMFCToolTipInfo info = value;
    const bool ok = optionalChild(tm, u"BALLON", info.m_bBalloonTooltip, parseBoolField)
        && optionalChild(tm, u"DRAW_ICON", info.m_bDrawIcon, parseBoolField)
        && optionalChild(tm, u"DRAW_DESCRIPTION", info.m_bDrawDescription, parseBoolField)
        && optionalChild(tm, u"MAX_DESC_WIDTH", info.m_nMaxDescrWidth, parseIntField)
        && optionalChild(tm, u"DRAW_SEPARATOR", info.m_bDrawSeparator, parseBoolField)
        && optionalChild(tm, u"ROUNDED_CORNERS", info.m_bRoundedCorners, parseBoolField)
        && optionalChild(tm, u"BOLD_LABEL", info.m_bBoldLabel, parseBoolField)
        && optionalChild(tm, u"COLOR_FILL", info.m_clrFill, parseColorField)
        && optionalChild(tm, u"COLOR_FILLGRADIENT", info.m_clrFillGradient, parseColorField)
        && optionalChild(tm, u"GRADIENT_ANGLE", info.m_nGradientAngle, parseIntField)
        && optionalChild(tm, u"COLOR_TEXT", info.m_clrText, parseColorField)
        && optionalChild(tm, u"COLOR_BORDER", info.m_clrBorder, parseColorField);
    if (!ok)
        return FALSE;
    value = info;
    return TRUE;
}

BOOL CTagManager::ParseControlRendererInfo(const CString& text, CMFCControlRendererInfo& value)
{
    CTagManager tm(text);
    CMFCControlRendererInfo info = value;
    // The present image size stands in when there is no SIZE child.
    CSize size(info.m_rectImage.Width(), info.m_rectImage.Height());
    const bool ok
        = optionalChild(tm, u"SIZE", size, [](std::u16string_view t, CSize& s) { return ParseSize(t, s) != FALSE; })
        && optionalChild(tm, u"CORNERS", info.m_rectCorners, parseRectField)
        && optionalChild(tm, u"SIDES", info.m_rectSides, parseRectField)
        && optionalChild(tm, u"INTERIOR", info.m_rectInter, parseRectField)
        && optionalChild(tm, u"TRANSPARENT", info.m_clrTransparent, parseColorField)
        && optionalChild(tm, u"PREMLTCHECK", info.m_bPreMultiplyCheck, parseBoolField);
    if (!ok)
        return FALSE;
    // The rectangle always starts at the origin, with or without a SIZE child: one from 10, 10 to
    // 40, 30 becomes 0, 0 to 30, 20.
    info.m_rectImage = CRect(0, 0, size.cx, size.cy);
    value = info;
    return TRUE;
}

BOOL CTagManager::ParseControlRenderer(const CString& text, CMFCControlRenderer& value, LPCTSTR lpszBmpResID)
{
    // Begins with a default info and not with the renderer's current one, so missing children take
    // the defaults.
    CMFCControlRendererInfo info;
    if (!ParseControlRendererInfo(text, info))
        return FALSE;
    // The resource comes from the caller and not from the text, so it is set after parsing and
    // before Create uses it.
    info.m_strBmpResID = lpszBmpResID;
    // A bitmap no module has leaves the renderer without an image; the geometry still counts as read.
    value.Create(info);
    return TRUE;
}

std::u16string CTagManager::FormatInt(int value) { return ascii(std::to_string(value)); }
std::u16string CTagManager::FormatBool(BOOL value) { return value ? u"TRUE" : u"FALSE"; }
std::u16string CTagManager::FormatColor(COLORREF value)
{
    // Takes the bytes from low to high, the reverse of ParseColor: 0x0080FF gives "255, 128, 0".
    // The top byte is not written, and the blank after each comma is trimmed on reading.
    return ascii(std::to_string(value & 0xFF) + ", " + std::to_string((value >> 8) & 0xFF) + ", "
        + std::to_string((value >> 16) & 0xFF));
}
std::u16string CTagManager::FormatSize(const CSize& value)
{
    return ascii(std::to_string(value.cx) + ", " + std::to_string(value.cy));
}
std::u16string CTagManager::FormatRect(const CRect& value)
{
    return ascii(std::to_string(value.left) + ", " + std::to_string(value.top) + ", " + std::to_string(value.right)
        + ", " + std::to_string(value.bottom));
}

std::u16string CTagManager::Element(std::u16string_view tag, std::u16string_view content)
{
    std::u16string out;
    // The 5 counts the brackets and the slash: SIZE with "16, 16" takes 8 + 6 + 5 = 19 characters.
    out.reserve(tag.size() * 2 + content.size() + 5);
    // Content goes in unescaped, which is what lets elements be nested as the content of others.
    out.append(u"<").append(tag).append(u">").append(content).append(u"</").append(tag).append(u">");
    return out;
}

// Answers nullptr for a weight outside the table, so the result must be tested before it is used
// as text.
const char16_t* CTagManager::WeightWord(LONG weight)
{
    return wordOf(kWeights, std::size(kWeights), static_cast<int>(weight));
}
const char16_t* CTagManager::QualityWord(BYTE quality) { return wordOf(kQualities, std::size(kQualities), quality); }

std::u16string CTagManager::FormatFont(const LOGFONT& value)
{
    const char16_t* weight = WeightWord(value.lfWeight);
    const char16_t* quality = QualityWord(value.lfQuality);
    // The face name is read up to its terminating zero. The missing-word cases are replaced by an
    // empty text because a string view cannot be built from a null pointer.
    return Element(u"FACENAME", value.lfFaceName) + Element(u"HEIGHT", FormatInt(value.lfHeight))
        + Element(u"WIDTH", FormatInt(value.lfWidth)) + Element(u"WEIGHT", weight ? weight : u"")
        + Element(u"QUALITY", quality ? quality : u"");
}

std::u16string CTagManager::FormatToolTipInfo(const CMFCToolTipInfo& v)
{
    // Writes the same twelve tags that ParseToolTipInfo looks for. The spellings must agree: a tag
    // that differs would be taken as absent when read, without an error.
    return Element(u"BALLON", FormatBool(v.m_bBalloonTooltip)) + Element(u"DRAW_ICON", FormatBool(v.m_bDrawIcon))
        + Element(u"DRAW_DESCRIPTION", FormatBool(v.m_bDrawDescription))
        + Element(u"MAX_DESC_WIDTH", FormatInt(v.m_nMaxDescrWidth))
        + Element(u"DRAW_SEPARATOR", FormatBool(v.m_bDrawSeparator))
        + Element(u"ROUNDED_CORNERS", FormatBool(v.m_bRoundedCorners))
        + Element(u"BOLD_LABEL", FormatBool(v.m_bBoldLabel)) + Element(u"COLOR_FILL", FormatColor(v.m_clrFill))
        + Element(u"COLOR_FILLGRADIENT", FormatColor(v.m_clrFillGradient))
        + Element(u"GRADIENT_ANGLE", FormatInt(v.m_nGradientAngle)) + Element(u"COLOR_TEXT", FormatColor(v.m_clrText))
        + Element(u"COLOR_BORDER", FormatColor(v.m_clrBorder));
}

std::u16string CTagManager::FormatControlRendererInfo(
    const CMFCControlRendererInfo& value, bool corners, bool sides, bool transparent)
{
    // Width and height are written but not the rectangle's position, in line with the reader,
    // which places the image at the origin.
    std::u16string out
        = Element(u"SIZE", FormatSize(CSize(value.m_rectImage.Width(), value.m_rectImage.Height())));
    // The flags choose which children appear. One left out makes the reader keep the value it
    // started with, so the caller should omit a part just when that value is right.
    if (corners)
        out += Element(u"CORNERS", FormatRect(value.m_rectCorners));
    if (sides)
        out += Element(u"SIDES", FormatRect(value.m_rectSides));
    if (transparent)
        out += Element(u"TRANSPARENT", FormatColor(value.m_clrTransparent));
    return out;
}
