// The style file writer: the file's text form to the byte, the renderer and
// image rules, the fixed and never-written values, values taken from the
// manager and the global data as they stand, and a failed save keeping the file.

#include "ui/CdorVisualManagerStyleWriter.h"

#include "base/treedoc/CNode.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CTagManager.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/Path.h"
#include "tests/testkit/TestSupport.h"
#include "ui/CdorVisualManager.h"
#include "ui/StyleElements.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Sets values in a CdorVisualManager, saves it into a temporary folder and checks the result in
// one of two ways. save() gives the raw bytes, for layout and encoding, while savedValues() reads
// the file back through CTagManager and walkStyleText into a map from element path to text. The
// file path and the style name are static members of the manager, so they stay set between calls,
// and SetUp resets the process state before each test.
class StyleWriterTest : public ::testing::Test {
protected:
    // The manager is a fixture member, so its constructor has already run before the reset;
    // OnUpdateSystemColors comes last so that it works from the state after the reset.
    void SetUp() override
    {
        dzt::test::resetProcessState();
        m.OnUpdateSystemColors();
    }
    // Only joins folder and name and creates nothing, so a name with a missing subfolder can be
    // used to make a save fail.
    CString pathOf(const std::string& name) const { return CString(dzt::sys::fromFsPath(dir / name).c_str()); }
    // Saves through SaveStyleFile and answers the file's bytes.
    std::string save(const std::string& name = "out.style.txt")
    {
        // SaveStyleFile takes no path, so the static one must be set first. It keeps this value
        // after the call, and savedValues loads the file from there.
        CdorVisualManager::s_strStyleFile = pathOf(name);
        m.SaveStyleFile();
        // The outcome of the save is not reported here: after a failed save this reads whatever
        // the file held before.
        return dzt::test::readFileBytes(dir / name);
    }
    // Each element's value as the style table's walk finds it in the saved file.
    std::map<std::string, std::string> savedValues()
    {
        save();
        CTagManager tm;
        // A fatal ASSERT_ does not compile in a function that returns a value, so a failed load is
        // only recorded and the walk still runs.
        EXPECT_TRUE(tm.LoadFromFile(CdorVisualManager::s_strStyleFile));
        std::map<std::string, std::string> out;
        // Elements that are not found stay out of the map, so count() tells written from missing,
        // and at() throws for a missing one.
        for (const dzt::ui::StyleFinding& f : dzt::ui::walkStyleText(tm.GetBuffer().view()))
            if (f.state == dzt::ui::StyleState::Found)
                out[f.path] = CString(f.text).toUtf8();
        return out;
    }

    // Members are destroyed in reverse order, so the manager goes before the folder that holds its
    // files.
    dzt::test::TempDir dir;
    CdorVisualManager m;
};

TEST_F(StyleWriterTest, TheFileStartsWithTabsAndCrLfAndNoMark)
{
    // Both special characters exist in code page 1252 as one byte each: U+00FC becomes FC and
    // U+20AC becomes 80, as the NAME line below expects.
    CdorVisualManager::s_strStyleName = u"Gr\u00fcn \u20ac";
    m.m_strStylePrefix = u"DZT_";
    // The file does not carry the member's own number: 10 here comes out as 20 in TYPE.
    m.m_nStyleType = 10;
    const std::string bytes = save();
    const std::string head = "<STYLE>\r\n"
                             "\t<VERSION>\r\n"
                             "\t\t<NUMBER>2007</NUMBER>\r\n"
                             "\t\t<TYPE>20</TYPE>\r\n"
                             "\t\t<ID_PREFIX>DZT_</ID_PREFIX>\r\n"
                             "\t</VERSION>\r\n"
                             "\t<DESCRIPTION>\r\n"
                             "\t\t<NAME>Gr\xFCn \x80</NAME>\r\n"
                             "\t</DESCRIPTION>\r\n"
                             "\t<GLOBALS>\r\n";
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // The closing tag has 8 characters and CR LF adds 2, so the last 10 bytes show that nothing
    // follows the root element.
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "</STYLE>\r\n");
    // A zero byte would appear if the text were written as UTF-16 or together with its terminator.
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    // Every line ends with CR LF.
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_EQ(bytes[at - 1], '\r') << at;
}

TEST_F(StyleWriterTest, ValuesAreWrittenRawInTheAnsiCodePage)
{
    // Outside code page 1252 there is no best fit, and a "<" is written as it is.
    CdorVisualManager::s_strStyleName = u"\u0142<b>";
    const std::string bytes = save();
    // The "?" stands for U+0142, which is not turned into a similar "l"; such a name cannot be
    // recovered from the file.
    EXPECT_NE(bytes.find("\t\t<NAME>?<b></NAME>\r\n"), std::string::npos);
}

// Rebuilds each element's path from the lines of the file with a stack of open tags, then checks
// that the table positions of those paths never go backwards.
TEST_F(StyleWriterTest, ElementsFollowTheOrderOfTheStyleTable)
{
    const std::string bytes = save();
    std::map<std::string, std::size_t> rank;
    // The number is also used below as an index into styleElements(). That works only while each
    // path occurs once: emplace ignores a repeated path, the size then stays the same, and the
    // later rows would get numbers that are too small.
    for (const dzt::ui::StyleElement& row : dzt::ui::styleElements())
        rank.emplace(row.path, rank.size());
    // One element a line: an opening tag alone opens an element, a closing tag alone closes it.
    std::vector<std::string> open;
    std::size_t last = 0;
    int seen = 0;
    std::size_t begin = 0;
    // Each round takes the text between two line ends; since the file ends with CR LF, the last
    // line is covered too.
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos;
         begin = end + 2, end = bytes.find("\r\n", begin)) {
        std::string line = bytes.substr(begin, end - begin);
        line.erase(0, line.find_first_not_of('\t'));
        // A line that starts with a closing tag ends the innermost open element. A value's closing
        // tag stands on the same line as its opening tag and so never gets here.
        if (line.rfind("</", 0) == 0) {
            open.pop_back();
            continue;
        }
        // For "<NUMBER>2007</NUMBER>" the first ">" is at 7, so the 6 characters from position 1
        // give "NUMBER".
        const std::string tag = line.substr(1, line.find('>') - 1);
        std::string path;
        // Starts at 1 because the table's paths leave out the root: with STYLE and VERSION open,
        // the tag NUMBER gives "VERSION/NUMBER". The root itself gets the empty path.
        for (std::size_t i = 1; i < open.size(); ++i)
            path += open[i] + "/";
        if (!open.empty())
            path += tag;
        // A line that is only an opening tag is two characters longer than its name: "<VERSION>"
        // has 9 for 7. An empty value such as "<WEIGHT></WEIGHT>" has 17 for 6 and so opens
        // nothing.
        const bool opensElement = line.size() == tag.size() + 2;
        // Pushed only after the path is built, or the tag would appear in its own path twice. It
        // must also come before the skip below, since the closing tag of a skipped element pops
        // the stack as well.
        if (opensElement)
            open.push_back(tag);
        auto it = rank.find(path);
        // Children of a font, tooltip, renderer or image set are not in the table; an element whose rest
        // is a renderer (the caption buttons' NORMAL) opens before its own rows.
        if (it == rank.end()
            || (opensElement && dzt::ui::styleElements()[it->second].form != dzt::ui::StyleForm::Element))
            continue;
        // Equal is allowed because last starts at 0, which is itself a valid position.
        EXPECT_GE(it->second, last) << path;
        last = it->second;
        ++seen;
    }
    // Without this the test would pass even if no line matched a path of the table.
    EXPECT_GT(seen, 100);
}

TEST_F(StyleWriterTest, FixedAndNeverWrittenValues)
{
    // Gives the value a colour of its own, so that its absence from the file cannot come from a
    // default being left out.
    m.m_clrRibbonKeyTipTextDisabled = RGB(1, 2, 3);
    const auto values = savedValues();
    EXPECT_EQ(values.at("VERSION/NUMBER"), "2007");
    EXPECT_EQ(values.at("MENU/COLORS/Black"), "86, 125, 177");
    EXPECT_EQ(values.at("MENU/COLORS/Black2"), "21, 66, 139");
    const std::set<std::string> never = { "MENU/COLORS/Gray", "MENU/COLORS/LtGray", "MENU/COLORS/White",
        "MENU/COLORS/DkGray", "MENU/ImagesColor", "RIBBON/KEYTIP/TextDisabled" };
    // Every other value of the table is written; renderers only with an image rectangle (below).
    for (const dzt::ui::StyleElement& row : dzt::ui::styleElements()) {
        if (row.form == dzt::ui::StyleForm::Renderer)
            continue;
        // Checks both directions at once: the listed values must be missing and the others
        // present. The root row has an empty path in the table, but the walk reports it as
        // "STYLE".
        EXPECT_EQ(values.count(*row.path ? row.path : "STYLE"), never.count(row.path) ? 0u : 1u) << row.path;
    }
    EXPECT_EQ(values.count("RIBBON/KEYTIP/TextNormal"), 1u);
    // Written also when empty.
    EXPECT_EQ(values.at("MAINWND/FRAME_BKGND"), "");
    EXPECT_EQ(values.at("MAINWND/CaptionBtns"), "");
}

TEST_F(StyleWriterTest, ValuesAreTheCurrentOnes)
{
    struct Case {
        const char* path;
        // Points straight into the manager or the global data, so one loop can set all the colours
        // and a second one can compare them.
        COLORREF* target;
    };
    const Case cases[] = {
        { "GLOBALS/BarFace", &afxGlobalData.clrBarFace },
        { "GLOBALS/Highlight", &afxGlobalData.clrHilite },
        { "GLOBALS/HighlightText", &afxGlobalData.clrTextHilite },
        { "GLOBALS/FloatToolBarBorder", &m.m_clrFloatToolBarBorder },
        { "MAINWND/CAPTION/ActiveStart", &m.m_clrCaptionActiveStart },
        { "COMBO/BUTTON/BtnBorderPressed", &m.m_clrComboBtnBorderPressed },
        { "MENU/GroupBackground", &m.m_clrMenuGroupBackground },
        { "BARS/TOOLBAR/BottomLineColor", &m.m_clrToolBarBottomLine },
        { "TASK/GROUP/BORDER", &m.m_clrTaskGroupBorder },
        { "HEADER/PressedBorder", &m.m_clrHeaderPressedBorder },
        { "RIBBON/CATEGORY/TAB/TextDisabled", &m.m_clrRibbonCategoryTextDisabled },
        { "OUTLOOK/PAGEBUTTON/TextPressed", &m.m_clrOutlookPageTextPressed },
        { "POPUP/GradientFillDark", &m.m_clrPopupGradientDark },
        { "ModuleBar/ModuleBarButtonLine", &m.m_clrModuleBarButtonLine },
        { "Misc/MenuBarButtonBorderHighlighted", &m.m_clrMenuBarButtonBorderHighlighted },
    };
    // Every row gets a different colour, so two elements that were swapped would show. The third
    // row, GLOBALS/HighlightText, gets 12, 22, 32.
    for (int n = 0; const Case& c : cases) {
        *c.target = RGB(10 + n, 20 + n, 30 + n);
        ++n;
    }
    // The flat tab borders have no colour members here; their values are read from the pens, index
    // 0 for the normal and 1 for the active tab.
    dzt::afx::remakePen(m.m_penTabFlatInner[0], RGB(1, 2, 3));
    dzt::afx::remakePen(m.m_penTabFlatInner[1], RGB(4, 5, 6));
    dzt::afx::remakePen(m.m_penTabFlatOuter[0], RGB(7, 8, 9));
    dzt::afx::remakePen(m.m_penTabFlatOuter[1], RGB(10, 11, 12));
    m.m_bCaptionTextCenter = TRUE;
    m.m_nMenuBorderSize = 3;
    // Index 0 is written under NORMAL and index 1 under SMALL.
    m.m_szCaptionButtons[0] = CSize(30, 20);
    m.m_szCaptionButtons[1] = CSize(14, 12);
    m.m_ToolTipParams.m_nMaxDescrWidth = 321;
    m.m_strFrameBackgroundFile = u"frame.bmp";
    LOGFONT lf {};
    // Seven units are the six letters and the terminating zero.
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Tahoma", 7);
    lf.lfHeight = -13;
    // 450 lies between the named weights, which leads to the empty WEIGHT checked at the end.
    lf.lfWeight = 450;
    lf.lfQuality = 5;
    // An MFC GDI object must give up the handle it holds before a new one is created in it.
    m.m_fontCaption.DeleteObject();
    m.m_fontCaption.CreateFontIndirect(&lf);

    const auto values = savedValues();
    int n = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(values.at(c.path), CString(CTagManager::FormatColor(RGB(10 + n, 20 + n, 30 + n))).toUtf8()) << c.path;
        ++n;
    }
    EXPECT_EQ(values.at("TABS/FLAT/BorderInnerNormal"), "1, 2, 3");
    EXPECT_EQ(values.at("TABS/FLAT/BorderInnerActive"), "4, 5, 6");
    EXPECT_EQ(values.at("TABS/FLAT/BorderOuterNormal"), "7, 8, 9");
    EXPECT_EQ(values.at("TABS/FLAT/BorderOuterActive"), "10, 11, 12");
    EXPECT_EQ(values.at("MAINWND/CAPTION/TextCenter"), "TRUE");
    EXPECT_EQ(values.at("MENU/BorderSize"), "3");
    EXPECT_EQ(values.at("MAINWND/CAPTION/BUTTONS/NORMAL/ConstSize"), "30, 20");
    EXPECT_EQ(values.at("MAINWND/CAPTION/BUTTONS/SMALL/ConstSize"), "14, 12");
    // IconSize does not follow ConstSize: it stays 16, 16 although the button was set to 30, 20
    // above.
    EXPECT_EQ(values.at("MAINWND/CAPTION/BUTTONS/NORMAL/IconSize"), "16, 16");
    EXPECT_EQ(values.at("MAINWND/CAPTION/BUTTONS/SMALL/IconSize"), "12, 12");
    EXPECT_EQ(values.at("MAINWND/FRAME_BKGND"), "frame.bmp");
    // The value of an element with children is its inner markup as text, so the child is searched
    // for inside it.
    EXPECT_NE(values.at("GLOBALS/TOOLTIP").find("<MAX_DESC_WIDTH>321</MAX_DESC_WIDTH>"), std::string::npos);
    // A weight without a word gives an empty WEIGHT element.
    EXPECT_NE(
        save().find("\t\t\t<FONT>\r\n\t\t\t\t<FACENAME>Tahoma</FACENAME>\r\n\t\t\t\t<HEIGHT>-13</HEIGHT>\r\n"
                    "\t\t\t\t<WIDTH>0</WIDTH>\r\n\t\t\t\t<WEIGHT></WEIGHT>\r\n\t\t\t\t<QUALITY>CLEARTYPE</QUALITY>\r\n"
                    "\t\t\t</FONT>\r\n"),
        std::string::npos);
}

TEST_F(StyleWriterTest, RenderersAndImageSets)
{
    struct Case {
        const char* what;
        const char* path;
        CRect image, corners, sides;
        COLORREF transparent;
        const char* expected; // null: no element at all
    };
    // SIZE is the width and height of an image rectangle that starts at 0, 0: (0, 0, 20, 30) gives
    // "20, 30", while (2, 3, 20, 30) gives none. CORNERS is written even when all zero, SIDES only
    // when set, and MAIN_BUTTON leaves out its corners of 3. The leading tabs in the expected
    // texts also check the depth.
    const Case cases[] = {
        { "an empty image rectangle", "MENU/ItemBack", CRect(), CRect(1, 1, 1, 1), CRect(), CLR_INVALID, nullptr },
        { "corners", "MENU/ItemBack", CRect(0, 0, 20, 30), CRect(1, 2, 3, 4), CRect(), CLR_INVALID,
            "\t\t<ItemBack>\r\n\t\t\t<SIZE>20, 30</SIZE>\r\n\t\t\t<CORNERS>1, 2, 3, "
            "4</CORNERS>\r\n\t\t</ItemBack>\r\n" },
        { "not at 0, 0: no size", "MENU/ItemBack", CRect(2, 3, 20, 30), CRect(), CRect(), CLR_INVALID,
            "\t\t<ItemBack>\r\n\t\t\t<CORNERS>0, 0, 0, 0</CORNERS>\r\n\t\t</ItemBack>\r\n" },
        { "empty sides", "MAINWND/BORDER", CRect(0, 0, 8, 8), CRect(2, 2, 2, 2), CRect(), CLR_INVALID,
            "\t\t<BORDER>\r\n\t\t\t<SIZE>8, 8</SIZE>\r\n\t\t\t<CORNERS>2, 2, 2, 2</CORNERS>\r\n\t\t</BORDER>\r\n" },
        { "sides", "MAINWND/BORDER", CRect(0, 0, 8, 8), CRect(2, 2, 2, 2), CRect(1, 1, 1, 1), CLR_INVALID,
            "\t\t<BORDER>\r\n\t\t\t<SIZE>8, 8</SIZE>\r\n\t\t\t<CORNERS>2, 2, 2, 2</CORNERS>\r\n"
            "\t\t\t<SIDES>1, 1, 1, 1</SIDES>\r\n\t\t</BORDER>\r\n" },
        { "transparent", "BARS/MENUBAR/BUTTON", CRect(0, 0, 5, 6), CRect(), CRect(), RGB(255, 0, 255),
            "\t\t\t<BUTTON>\r\n\t\t\t\t<SIZE>5, 6</SIZE>\r\n\t\t\t\t<CORNERS>0, 0, 0, 0</CORNERS>\r\n"
            "\t\t\t\t<TRANSPARENT>255, 0, 255</TRANSPARENT>\r\n\t\t\t</BUTTON>\r\n" },
        { "size only", "RIBBON/MAIN_BUTTON", CRect(0, 0, 40, 40), CRect(3, 3, 3, 3), CRect(), CLR_INVALID,
            "\t\t<MAIN_BUTTON>\r\n\t\t\t<SIZE>40, 40</SIZE>\r\n\t\t</MAIN_BUTTON>\r\n" },
        { "the caption buttons' background inside NORMAL", "MAINWND/CAPTION/BUTTONS/NORMAL", CRect(0, 0, 9, 9),
            CRect(1, 1, 1, 1), CRect(), CLR_INVALID,
            "\t\t\t\t\t<IconSize>16, 16</IconSize>\r\n\t\t\t\t\t<SIZE>9, 9</SIZE>\r\n"
            "\t\t\t\t\t<CORNERS>1, 1, 1, 1</CORNERS>\r\n\t\t\t\t</NORMAL>\r\n" },
        { "the context categories from set R", "RIBBON/CONTEXT/CATEGORY/R/TAB", CRect(0, 0, 7, 7), CRect(), CRect(),
            CLR_INVALID, "\t\t\t\t<TAB>\r\n\t\t\t\t\t<BUTTON>\r\n\t\t\t\t\t\t<SIZE>7, 7</SIZE>\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMFCControlRenderer* r = m.GetRenderer(c.path);
        ASSERT_NE(r, nullptr);
        // The expected texts depend only on the rectangles and the transparent colour, so no
        // bitmap of this name has to be provided.
        CMFCControlRendererInfo info(u"NO_SUCH_BITMAP", c.image, c.corners, c.sides);
        info.m_clrTransparent = c.transparent;
        r->Create(info);
        const std::string bytes = save();
        const std::string tag = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
        if (c.expected == nullptr) {
            // Searches the whole file, so this works only for a tag name that no other element
            // uses.
            EXPECT_EQ(bytes.find("<" + tag + ">"), std::string::npos);
        } else {
            EXPECT_NE(bytes.find(c.expected), std::string::npos) << bytes;
        }
        // The cases share one manager, and MENU/ItemBack comes up three times; cleaning up keeps
        // one case's renderer data from reaching the next save.
        r->CleanUp();
    }
    // Image sets: SIZE, and TRANSPARENT only for those written with it.
    for (const char* path : { "BARS/TOOLBAR/GRIPPER", "MENU/ItemCheck" }) {
        // Both sets get the same size and colour, so the difference in the output comes from the
        // writer and not from the sets.
        m.GetImages(path)->SetImageSize(CSize(5, 6));
        m.GetImages(path)->SetTransparentColor(RGB(1, 2, 3));
    }
    const std::string bytes = save();
    EXPECT_NE(
        bytes.find("\t\t\t<GRIPPER>\r\n\t\t\t\t<SIZE>5, 6</SIZE>\r\n\t\t\t\t<TRANSPARENT>1, 2, 3</TRANSPARENT>\r\n"),
        std::string::npos);
    // The closing tag directly after SIZE shows that ItemCheck's transparent colour was left out
    // although it was set.
    EXPECT_NE(bytes.find("\t\t<ItemCheck>\r\n\t\t\t<SIZE>5, 6</SIZE>\r\n\t\t</ItemCheck>\r\n"), std::string::npos);
}

// Each value element's text as the style table's walk finds it.
std::map<std::string, std::string> walkFile(const CString& path)
{
    CTagManager tm;
    EXPECT_TRUE(tm.LoadFromFile(path));
    std::map<std::string, std::string> out;
    // Plain container elements are left out, unlike in savedValues: their text takes in their
    // children, so an excepted child such as VERSION/TYPE would make the container differ too.
    for (const dzt::ui::StyleFinding& f : dzt::ui::walkStyleText(tm.GetBuffer().view()))
        if (f.state == dzt::ui::StyleState::Found && f.row->form != dzt::ui::StyleForm::Element)
            out[f.path] = CString(f.text).toUtf8();
    return out;
}

TEST_F(StyleWriterTest, TheSampleStyleRoundTrips)
{
    const auto samples = dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "styles";
    for (const char* name : { "salbei.style.txt", "frame.bmp", "captionbtns.bmp" })
        std::filesystem::copy_file(samples / name, dir / name);
    // Applies the sample to the manager; the images were copied into the same folder before this.
    m.SetStyleFile(pathOf("salbei.style.txt"));
    ASSERT_TRUE(m.m_bStyleLoaded);
    // Saved beside its images, applied again and saved again: the same file.
    const std::string first = save("first.style.txt");
    m.SetStyleFile(pathOf("first.style.txt"));
    ASSERT_TRUE(m.m_bStyleLoaded);
    EXPECT_FALSE(m.m_imgFrameBackground.IsNull());
    // The two saved files are compared with each other and not with the sample, whose bytes may
    // differ in the values excepted below.
    EXPECT_EQ(save("second.style.txt"), first);

    // What the sample sets comes back, but for the fixed and the never-written values.
    const std::set<std::string> exceptions
        = { "VERSION/TYPE", "MENU/COLORS/Black", "MENU/COLORS/Black2", "MENU/COLORS/Gray", "MENU/COLORS/LtGray",
              "MENU/COLORS/White", "MENU/COLORS/DkGray", "MENU/ImagesColor", "RIBBON/KEYTIP/TextDisabled" };
    const auto sample = walkFile(pathOf("salbei.style.txt"));
    const auto saved = walkFile(pathOf("first.style.txt"));
    // Guards the loop against passing on an empty or barely read sample.
    ASSERT_GT(sample.size(), 100u);
    // Goes through the sample's values only; further values in the saved file are no error,
    // because the writer also writes those the sample does not set.
    for (const auto& [path, text] : sample) {
        if (exceptions.count(path))
            continue;
        auto it = saved.find(path);
        // Must be fatal, since the next line reads through the iterator.
        ASSERT_NE(it, saved.end()) << path;
        EXPECT_EQ(it->second, text) << path;
    }
}

TEST_F(StyleWriterTest, AFailedSaveKeepsTheOldFileAndTellsTheDebugOutput)
{
    dzt::test::writeFileBytes(dir / "kept.style.txt", "old");
    // Has to be set before the save it is meant to hit. The save to the same path at the end of
    // the test succeeds again.
    dzt::sys::failAtomicWritesForTests(1);
    // Created before the save so that the save's message is caught.
    dzt::sys::DebugCapture capture;
    EXPECT_EQ(save("kept.style.txt"), "old");
    EXPECT_TRUE(capture.contains(pathOf("kept.style.txt").str()));
    // An empty path is refused with a message of its own.
    EXPECT_FALSE(dzt::ui::saveStyleFile(m, CString()));
    EXPECT_TRUE(capture.contains(u"no style file"));
    // A folder that is not there: nothing written, nothing thrown.
    EXPECT_FALSE(dzt::ui::saveStyleFile(m, pathOf("missing/out.style.txt")));
    // The same path now works, which shows that the first failure came from the forced write error
    // and not from the path or the manager.
    EXPECT_TRUE(dzt::ui::saveStyleFile(m, pathOf("kept.style.txt")));
    EXPECT_NE(dzt::test::readFileBytes(dir / "kept.style.txt"), "old");
}

TEST_F(StyleWriterTest, TheInnerSaveWritesTheCurrentManagerOnly)
{
    // The overload without a manager argument works on the framework's current visual manager, not
    // on the fixture's m, so the class has to be installed first.
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CdorVisualManager));
    EXPECT_TRUE(dzt::ui::saveStyleFile(pathOf("current.style.txt")));
    EXPECT_EQ(dzt::test::readFileBytes(dir / "current.style.txt").substr(0, 9), "<STYLE>\r\n");
    // With the default manager back in place, the current one is no CdorVisualManager: the save
    // reports the path, answers false and creates no file.
    CMFCVisualManager::SetDefaultManager(nullptr);
    dzt::sys::DebugCapture capture;
    EXPECT_FALSE(dzt::ui::saveStyleFile(pathOf("other.style.txt")));
    EXPECT_TRUE(capture.contains(pathOf("other.style.txt").str()));
    EXPECT_FALSE(std::filesystem::exists(dir / "other.style.txt"));
}

} // namespace
