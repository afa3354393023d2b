// Fuzzes the tag reader and the style value parsers. The bytes are a style
// file in code page 1252. The walk over the element table ends and every value
// it found, written again, reads back to the same text; each value parser,
// given the raw bytes, writes what it accepted so that it reads back the same;
// a lookup never grows the text it searches. The bytes are then applied as a
// whole style file: a style counts as loaded exactly when its VERSION/NUMBER is
// 2007, at most the two image messages are shown, and applying it again gives
// the same values.

#include "platform/afx/CTagManager.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/sys/CodePage.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/FuzzSupport.h"
#include "tests/testkit/TestSupport.h"
#include "ui/CdorVisualManager.h"
#include "ui/StyleElements.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

template<class T, class Parse, class Format>
void roundTrip(std::u16string_view text, Parse parse, Format format)
{
    T value {};
    if (!parse(text, value))
        return;
    const std::u16string written = format(value);
    T again {};
    check(parse(written, again));
    check(format(again) == written);
}

// What an applied style leaves, to compare two applications.
std::u16string appliedState(const CdorVisualManager& m)
{
    std::u16string s = CTagManager::FormatInt(m.m_bStyleLoaded) + u";" + CTagManager::FormatInt(m.m_nStyleType) + u";"
        + CdorVisualManager::s_strStyleName.str() + u";" + m.m_strStylePrefix.str() + u";"
        + m.m_strFrameBackgroundFile.str() + u";" + m.m_strCaptionButtonsFile.str() + u";"
        + CTagManager::FormatInt(m.m_nMenuBorderSize) + u";";
    for (COLORREF c : { m.m_clrGridFace, m.m_clrGridShadow, m.m_clrMenuRarelyUsed, m.m_clrBarBkgnd,
             m.m_clrEditBorderNormal, m.m_clrComboBtnBorderPressed, m.m_clrRibbonKeyTipTextDisabled,
             m.m_clrPopupGradientDark, m.m_clrModuleBarSubBtn4, afxGlobalData.clrBarFace, afxGlobalData.clrHilite })
        s += CTagManager::FormatColor(c) + u";";
    return s;
}

void applyWholeFile(const std::string& bytes, const std::vector<dzt::ui::StyleFinding>& findings)
{
    static const std::filesystem::path file = dzt::test::fuzzFolder("stylefile") / "style.txt";
    dzt::test::writeFileBytes(file, bytes);
    auto& boxes = dzt::win::MessageBoxScript::instance();
    boxes.clear();
    bool version2007 = false;
    for (const dzt::ui::StyleFinding& f : findings)
        if (f.path == "VERSION/NUMBER" && f.state == dzt::ui::StyleState::Found)
            version2007 = f.text == u"2007";
    // A style changes the global colours; each update starts from the system's, as the frames' updates do.
    afxGlobalData.UpdateSysColors();
    CdorVisualManager m;
    m.SetStyleFile(CString(file.u16string().c_str()));
    check((m.m_bStyleLoaded != FALSE) == version2007);
    check(boxes.calls().size() <= 2);
    const std::u16string first = appliedState(m);
    afxGlobalData.UpdateSysColors();
    m.SetStyleFile(nullptr);
    check(appliedState(m) == first);
    boxes.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::u16string> text = dzt::sys::decode(bytes, dzt::sys::kAnsiCodePage);
    check(text.has_value());

    const std::vector<dzt::ui::StyleFinding> findings = dzt::ui::walkStyleText(*text);
    for (const dzt::ui::StyleFinding& f : findings) {
        if (f.state != dzt::ui::StyleState::Found || f.row == nullptr || f.row->form == dzt::ui::StyleForm::Element)
            continue;
        const std::optional<std::u16string> again = dzt::ui::reformatStyleValue(*f.row, f.text);
        check(again.has_value() && *again == f.text);
    }

    roundTrip<COLORREF>(*text, [](std::u16string_view t, COLORREF& v) { return CTagManager::ParseColor(t, v) != FALSE; },
        [](COLORREF v) { return CTagManager::FormatColor(v); });
    roundTrip<int>(*text, [](std::u16string_view t, int& v) { return CTagManager::ParseInt(t, v) != FALSE; },
        [](int v) { return CTagManager::FormatInt(v); });
    roundTrip<CRect>(*text, [](std::u16string_view t, CRect& v) { return CTagManager::ParseRect(t, v) != FALSE; },
        [](const CRect& v) { return CTagManager::FormatRect(v); });
    roundTrip<LOGFONT>(*text,
        [](std::u16string_view t, LOGFONT& v) { return CTagManager::ParseFont(CString(std::u16string(t)), v) != FALSE; },
        [](const LOGFONT& v) { return CTagManager::FormatFont(v); });

    CTagManager tm { CString(*text) };
    const int before = tm.GetBuffer().GetLength();
    CString content;
    if (tm.ExcludeTag(u"STYLE", content))
        check(tm.GetBuffer().GetLength() + content.GetLength() + 15 == before);
    else
        check(tm.GetBuffer().GetLength() == before);

    applyWholeFile(bytes, findings);
    return 0;
}
