#pragma once
// The class library's reader of tagged style text: elements "<NAME>content</NAME>"
// looked up by name in the remaining text. A lookup takes the first
// occurrence and removes it from the text, so a name that occurs at two
// depths is found at the one written first. The text is never read past its
// end, an element without its closing tag counts as missing, and nothing
// recurses: an element's content is searched only when a caller asks.
// Values in the text: colour "r, g, b", int, size "w, h", rect "l, t, r, b",
// bool "TRUE"/"FALSE", blanks allowed around the numbers and nothing else;
// fonts, tooltips, renderers and image sets are elements of their own children.

#include "platform/afx/CMFCControlRenderer.h"
#include "platform/afx/CMFCToolBarImages.h"
#include "platform/afx/CMFCToolTipInfo.h"
#include "platform/core/CString.h"

#include <optional>
#include <string>
#include <string_view>

class CTagManager {
public:
    explicit CTagManager(LPCTSTR lpszBuffer = nullptr);
    // The whole text, a NUL character included (a C string would end there).
    explicit CTagManager(const CString& buffer);
    virtual ~CTagManager();

    // The whole file (its name found whatever its case) in the ANSI code page; FALSE when it cannot be read.
    BOOL LoadFromFile(LPCTSTR lpszFileName);
    void SetBuffer(LPCTSTR lpszBuffer);
    void SetBuffer(const CString& buffer) { m_strBuffer = buffer; }
    const CString& GetBuffer() const { return m_strBuffer; }

    // The content of the first complete element of the name, removed from the text with its tags.
    BOOL ExcludeTag(LPCTSTR lpszTag, CString& strTag);

    // Each finds and removes the element and answers whether its value was parsed; the value
    // is changed only then.
    BOOL ReadString(LPCTSTR lpszTag, CString& value);
    BOOL ReadInt(LPCTSTR lpszTag, int& value);
    BOOL ReadBool(LPCTSTR lpszTag, BOOL& value);
    BOOL ReadColor(LPCTSTR lpszTag, COLORREF& value);
    BOOL ReadSize(LPCTSTR lpszTag, CSize& value);
    BOOL ReadRect(LPCTSTR lpszTag, CRect& value);
    BOOL ReadFont(LPCTSTR lpszTag, LOGFONT& value);
    BOOL ReadToolTipInfo(LPCTSTR lpszTag, CMFCToolTipInfo& value);
    BOOL ReadControlRendererInfo(LPCTSTR lpszTag, CMFCControlRendererInfo& value);
    // The geometry read, then the renderer made from the named bitmap resource.
    BOOL ReadControlRenderer(LPCTSTR lpszTag, CMFCControlRenderer& value, LPCTSTR lpszBmpResID);
    // SIZE and TRANSPARENT read, then the images loaded from the named bitmap resource.
    BOOL ReadToolBarImages(LPCTSTR lpszTag, CMFCToolBarImages& value, LPCTSTR lpszBmpResID);

    // The value forms on their own (the content of an element).
    static BOOL ParseInt(std::u16string_view text, int& value);
    static BOOL ParseBool(std::u16string_view text, BOOL& value);
    static BOOL ParseColor(std::u16string_view text, COLORREF& value);
    static BOOL ParseSize(std::u16string_view text, CSize& value);
    static BOOL ParseRect(std::u16string_view text, CRect& value);
    // FACENAME, HEIGHT, WIDTH, WEIGHT and QUALITY; absent ones and an empty WEIGHT keep the field.
    static BOOL ParseFont(const CString& text, LOGFONT& value);
    static BOOL ParseToolTipInfo(const CString& text, CMFCToolTipInfo& value);
    // SIZE (the image rectangle from 0, 0), CORNERS, SIDES, INTERIOR, TRANSPARENT, PREMLTCHECK.
    static BOOL ParseControlRendererInfo(const CString& text, CMFCControlRendererInfo& value);
    static BOOL ParseControlRenderer(const CString& text, CMFCControlRenderer& value, LPCTSTR lpszBmpResID);
    // SIZE and TRANSPARENT of an image set; absent ones keep the value.
    static BOOL ParseToolBarImagesInfo(const CString& text, CSize& size, COLORREF& transparent);

    // The written forms, which the parsers read back to the same value.
    static std::u16string FormatInt(int value);
    static std::u16string FormatBool(BOOL value);
    static std::u16string FormatColor(COLORREF value);
    static std::u16string FormatSize(const CSize& value);
    static std::u16string FormatRect(const CRect& value);
    // The five children in order; a weight of none of the ten words gives an empty WEIGHT.
    static std::u16string FormatFont(const LOGFONT& value);
    static std::u16string FormatToolTipInfo(const CMFCToolTipInfo& value);
    // SIZE, then CORNERS, SIDES and TRANSPARENT as asked.
    static std::u16string FormatControlRendererInfo(
        const CMFCControlRendererInfo& value, bool corners, bool sides, bool transparent);
    static std::u16string Element(std::u16string_view tag, std::u16string_view content);

    // The words of the font weights and qualities; null for a value without one.
    static const char16_t* WeightWord(LONG weight);
    static const char16_t* QualityWord(BYTE quality);

private:
    CString m_strBuffer;
};
