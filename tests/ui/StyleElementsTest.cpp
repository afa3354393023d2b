// The style element table walked row by row: each row's value written, read by
// the tag reader and written back to the same text; parents before children;
// the order rule of a file that puts EDIT after RIBBON; unknown elements listed.

#include "ui/StyleElements.h"

#include "platform/afx/CTagManager.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using dzt::ui::StyleElement;
using dzt::ui::StyleFinding;
using dzt::ui::StyleForm;
using dzt::ui::StyleState;

// A written value of the row's form.
std::u16string sampleValue(const StyleElement& row)
{
    // The test compares texts exactly, so each sample must be spelt just as the writer spells it,
    // with one blank after every comma. A form without a case here falls through to the empty
    // string.
    switch (row.form) {
    case StyleForm::Colour: return u"12, 34, 56";
    case StyleForm::Bool: return u"TRUE";
    case StyleForm::Int: return u"-20";
    case StyleForm::Size: return u"16, 15";
    case StyleForm::Rect: return u"1, 2, 3, 4";
    // The leading blank is deliberate: reading must not trim it, or the text written back would
    // differ.
    case StyleForm::Text: return u" a file.png";
    case StyleForm::Font:
        return u"<FACENAME>Segoe UI</FACENAME><HEIGHT>-12</HEIGHT><WIDTH>0</WIDTH><WEIGHT>BOLD</WEIGHT>"
               u"<QUALITY>CLEARTYPE</QUALITY>";
    case StyleForm::Tooltip: {
        // Twelve different channel values make a swapped colour or channel visible. The members
        // not set here keep whatever a fresh CMFCToolTipInfo holds.
        CMFCToolTipInfo info;
        info.m_clrFill = RGB(1, 2, 3);
        info.m_clrFillGradient = RGB(4, 5, 6);
        info.m_clrText = RGB(7, 8, 9);
        info.m_clrBorder = RGB(10, 11, 12);
        return CTagManager::FormatToolTipInfo(info);
    }
    case StyleForm::Renderer: {
        CMFCControlRendererInfo info;
        // The sample may only contain what the row writes: corners, sides and the transparent
        // colour go in by the same flags of row.written. An extra part would be missing from the
        // text written back and fail the comparison.
        info.m_rectImage = CRect(0, 0, 22, 20);
        info.m_rectCorners = CRect(2, 3, 2, 3);
        info.m_rectSides = CRect(1, 1, 1, 1);
        info.m_clrTransparent = RGB(255, 0, 255);
        return CTagManager::FormatControlRendererInfo(info, (row.written & dzt::ui::kWriteCorners) != 0,
            (row.written & dzt::ui::kWriteSides) != 0, (row.written & dzt::ui::kWriteTransparent) != 0);
    }
    case StyleForm::Images: {
        std::u16string out = CTagManager::Element(u"SIZE", u"9, 9");
        if (row.written & dzt::ui::kWriteTransparent)
            out += CTagManager::Element(u"TRANSPARENT", u"255, 0, 255");
        return out;
    }
    // Such a row only holds children and has no value; the test skips it before asking for a
    // sample.
    case StyleForm::Element: break;
    }
    return {};
}

TEST(StyleElementsTest, EveryRowReadsItsWrittenValueAndWritesItBackTheSame)
{
    dzt::test::resetProcessState();
    std::set<std::string> seen;
    for (const StyleElement& row : dzt::ui::styleElements()) {
        const std::string path = row.path;
        // A failed insert means the path occurs twice. The set also holds the rows passed so far,
        // which the parent check below needs.
        EXPECT_TRUE(seen.insert(path).second) << "twice: " << path;
        // The parent stands before the row, so a walk opens it first (renderers with children
        // of their own, like the caption buttons, are their parents' rest).
        if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) {
            // For "RIBBON/PANEL/EDIT" the part before the last slash, "RIBBON/PANEL", must already
            // be in the set. Paths without a slash have no parent to look for.
            EXPECT_TRUE(seen.count(path.substr(0, slash)) || path.find("/BUTTONS/") != std::string::npos)
                << path;
        }
        if (row.form == StyleForm::Element)
            continue;
        // This holds in both directions: renderers and image lists must name a bitmap, and rows of
        // the other forms must not.
        EXPECT_TRUE((row.form == StyleForm::Renderer || row.form == StyleForm::Images) == (row.bitmap != nullptr))
            << path;
        const std::u16string written = sampleValue(row);
        const std::size_t slash = path.rfind('/');
        // The tag is the last part of the path: "GLOBALS/BarText" gives "BarText", and a path
        // without a slash is its own tag.
        const CString tag(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
        CTagManager tm(CString(CTagManager::Element(tag.view(), written)));
        CString content;
        // ExcludeTag hands out the content between the tags, so the row's reader sees just the
        // value, as it would from a file.
        ASSERT_TRUE(tm.ExcludeTag(tag, content)) << path;
        const std::optional<std::u16string> back = dzt::ui::reformatStyleValue(row, content.view());
        // An empty optional means the value could not be read. It is asserted because the next
        // line dereferences it.
        ASSERT_TRUE(back.has_value()) << path;
        EXPECT_EQ(*back, written) << path;
    }
    // The key is matched as the table spells it, "Finisch" included; an unknown path gives null.
    EXPECT_NE(dzt::ui::findStyleElement("Misc/GroupBoxFinisch"), nullptr);
    EXPECT_EQ(dzt::ui::findStyleElement("Misc/Nothing"), nullptr);
}

// Returns the first finding with this path, or null. The pointer leads into the caller's vector
// and is valid only as long as that stays unchanged. Most checks dereference it at once, relying
// on the walk to list table rows even when the text lacks them.
const StyleFinding* finding(const std::vector<StyleFinding>& all, const std::string& path)
{
    for (const StyleFinding& f : all) {
        if (f.path == path)
            return &f;
    }
    return nullptr;
}

TEST(StyleElementsTest, AWalkFindsParsesAndListsWhatTheTableDoesNotKnow)
{
    const auto all = dzt::ui::walkStyleText(u"<STYLE>\r\n\t<GLOBALS>\r\n\t\t<BarText>1, 2, 3</BarText>\r\n"
                                            u"\t\t<BarFace>red</BarFace>\r\n\t\t<Extra>1</Extra>\r\n\t</GLOBALS>\r\n"
                                            u"\t<MAINWND><CAPTION><BUTTONS><NORMAL><ConstSize>20, 18</ConstSize>"
                                            u"<SIZE>5, 6</SIZE></NORMAL></BUTTONS></CAPTION></MAINWND>"
                                            u"<Unknown></Unknown></STYLE>");
    ASSERT_NE(finding(all, "GLOBALS/BarText"), nullptr);
    // The root is listed under its own name, but the paths of its children leave it out.
    EXPECT_EQ(finding(all, "STYLE")->state, StyleState::Found);
    EXPECT_EQ(finding(all, "GLOBALS/BarText")->state, StyleState::Found);
    EXPECT_EQ(finding(all, "GLOBALS/BarText")->text, u"1, 2, 3");
    EXPECT_EQ(finding(all, "GLOBALS/BarFace")->state, StyleState::Unparsable);
    // An unreadable value keeps its raw text in the finding.
    EXPECT_EQ(finding(all, "GLOBALS/BarFace")->text, u"red");
    EXPECT_EQ(finding(all, "GLOBALS/BarShadow")->state, StyleState::Missing);
    EXPECT_EQ(finding(all, "GLOBALS/Extra")->state, StyleState::Ignored);
    EXPECT_EQ(finding(all, "Unknown")->state, StyleState::Ignored);
    EXPECT_EQ(finding(all, "MAINWND/CAPTION/BUTTONS/NORMAL/ConstSize")->text, u"20, 18");
    // The rest of NORMAL is the renderer of the button background.
    EXPECT_EQ(finding(all, "MAINWND/CAPTION/BUTTONS/NORMAL")->text,
        u"<SIZE>5, 6</SIZE><CORNERS>0, 0, 0, 0</CORNERS>");
    // SIZE was consumed as part of the renderer, so it is not listed as an ignored element.
    // ConstSize has a row of its own and is absent from the renderer's text, which is written anew
    // and therefore gains zero CORNERS the input never had.
    EXPECT_EQ(finding(all, "MAINWND/CAPTION/BUTTONS/NORMAL/SIZE"), nullptr);
    EXPECT_EQ(finding(all, "MAINWND/CAPTION/BUTTONS/SMALL")->state, StyleState::Missing);
    EXPECT_EQ(finding(all, "RIBBON/PANEL/EDIT/Normal")->state, StyleState::Missing);

    // Neither tag is closed, so no element can be taken out, and even the root counts as missing.
    const auto none = dzt::ui::walkStyleText(u"<STYLE><GLOBALS>");
    for (const StyleFinding& f : none)
        EXPECT_EQ(f.state, StyleState::Missing) << f.path;
}

TEST(StyleElementsTest, ATopLevelEditAfterRibbonIsTakenFromTheRibbonPanel)
{
    const auto all = dzt::ui::walkStyleText(
        u"<STYLE><RIBBON><PANEL><EDIT><BorderNormal>1, 1, 1</BorderNormal></EDIT></PANEL></RIBBON>"
        u"<EDIT><BorderNormal>2, 2, 2</BorderNormal></EDIT></STYLE>");
    // The ribbon's EDIT stands first in the text, so the row for the top-level EDIT takes it, with
    // 1, 1, 1 instead of 2, 2, 2.
    EXPECT_EQ(finding(all, "EDIT/BorderNormal")->text, u"1, 1, 1");
    // The ribbon panel then has no EDIT left; the top-level one is never read.
    EXPECT_EQ(finding(all, "RIBBON/PANEL/EDIT/BorderNormal")->state, StyleState::Missing);
    EXPECT_EQ(finding(all, "EDIT")->state, StyleState::Found);
}

} // namespace
