// The style file applied at a colour update: the gates, the header, each
// element's fallbacks and effects, the image paths beside the style file,
// the grid colours handed over and the sample style.

#include "ui/CdorVisualManager.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenuImages.h"
#include "platform/afx/CWinApp.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/TestSupport.h"
#include "tests/ui/StyleImageTestSupport.h"
#include "ui/StyleElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using dzt::test::bmpBytes;
using dzt::test::wide;

// A style file of version 2007 around the body.
std::string style2007(const std::string& body)
{
    // The VERSION element with NUMBER 2007 is what lets a style through, so a test that uses this
    // wrapper checks its body and not the header. The body stands beside VERSION as a child of
    // STYLE, so sections such as GLOBALS or MENU go in without any further nesting.
    return "<STYLE><VERSION><NUMBER>2007</NUMBER></VERSION>" + body + "</STYLE>";
}

// A missing brush gives CLR_INVALID (0xFFFFFFFF). RGB() leaves the top byte zero and can't produce
// that value, so a comparison with an RGB colour fails for a brush that was not created.
COLORREF brushColor(const CBrush& b)
{
    LOGBRUSH lb {};
    return b.GetSafeHandle() != nullptr && b.GetLogBrush(&lb) ? lb.lbColor : CLR_INVALID;
}
// Works like brushColor: a pen without a handle gives CLR_INVALID and so never equals an expected
// RGB colour.
COLORREF penColor(const CPen& p)
{
    LOGPEN lp {};
    return p.GetSafeHandle() != nullptr && p.GetLogPen(&lp) ? lp.lopnColor : CLR_INVALID;
}

// Counts the captured debug lines that report a setGridColors call. The search text ends at the
// opening bracket, so a call counts whatever its colours are, and the place where a test creates
// its capture decides which calls are included.
int gridCalls(const dzt::sys::DebugCapture& capture)
{
    return static_cast<int>(std::count_if(capture.lines().begin(), capture.lines().end(),
        [](const std::u16string& l) { return l.find(u"DorvanGl100x32: setGridColors(") != std::u16string::npos; }));
}

// A named style body and what the manager shows after it.
struct StyleCase {
    // Goes into SCOPED_TRACE, so a failed check inside the loop or the lambda tells which case it
    // belongs to.
    const char* name;
    // Usually the content of STYLE after the header; GlobalsApplyWithTheirEffects puts it inside
    // GLOBALS instead.
    std::string body;
    // Runs after the style is applied, so it can compare members with afxGlobalData colours as
    // they stand then. It takes the manager as an argument because some tests make a new one for
    // each case.
    std::function<void(CdorVisualManager&)> check;
};

// GoogleTest builds a new fixture for each test, so the folder and the manager are not shared
// between tests. The style path, the style name, afxGlobalData and the CMenuImages colours are
// static or global, which is why SetUp resets process state.
class CdorVisualManagerStyleFileTest : public ::testing::Test {
protected:
    // The members are constructed before SetUp runs, so m already exists when the process state is
    // reset.
    void SetUp() override
    {
        dzt::test::resetProcessState();
        // boxes() reads a record shared by the whole process; without the clearing, messages of an
        // earlier test would count in this one.
        dzt::win::MessageBoxScript::instance().clear();
    }

    // Writes the text as "s.style" in the temporary folder and applies it.
    void apply(const std::string& text, const std::string& name = "s.style")
    {
        // The file has to be complete before SetStyleFile, which reads it during the call. A
        // second apply in the same test overwrites the first file, so both styles come from the
        // same path.
        dzt::test::writeFileBytes(dir / name, text);
        m.SetStyleFile(wide(dir / name));
    }
    // Returns the live record and not a snapshot: the messages of several apply calls in one test
    // add up.
    const std::vector<dzt::win::MessageBoxCall>& boxes() { return dzt::win::MessageBoxScript::instance().calls(); }

    // Declared before the manager and therefore destroyed after it, so the folder object outlives
    // the manager that was given a path inside it.
    dzt::test::TempDir dir;
    CdorVisualManager m;
};

// Only NUMBER 2007 below STYLE/VERSION loads the style. TYPE counts only then: 2 becomes 2 * 10 =
// 20, 25 stays as it is, and a missing or unreadable value gives 20. The 2006 file shows that its
// TYPE 30 is not taken.
TEST_F(CdorVisualManagerStyleFileTest, TheHeaderDecidesWhetherTheStyleIsApplied)
{
    struct Case {
        const char* name;
        std::string text;
        bool loaded;
        int type;
    };
    const Case cases[] = {
        { "version 2007", style2007(""), true, 20 },
        { "version 2006", "<STYLE><VERSION><NUMBER>2006</NUMBER><TYPE>30</TYPE></VERSION></STYLE>", false, 20 },
        { "no NUMBER", "<STYLE><VERSION><TYPE>30</TYPE></VERSION></STYLE>", false, 20 },
        { "no VERSION", "<STYLE><GLOBALS></GLOBALS></STYLE>", false, 20 },
        { "no STYLE", "<VERSION><NUMBER>2007</NUMBER></VERSION>", false, 20 },
        { "TYPE 2", "<STYLE><VERSION><NUMBER>2007</NUMBER><TYPE>2</TYPE></VERSION></STYLE>", true, 20 },
        { "TYPE 25", "<STYLE><VERSION><NUMBER>2007</NUMBER><TYPE>25</TYPE></VERSION></STYLE>", true, 25 },
        // The product of a type far below 10 stops at the smallest int.
        { "TYPE far below 10", "<STYLE><VERSION><NUMBER>2007</NUMBER><TYPE>-2147483647</TYPE></VERSION></STYLE>", true,
            INT_MIN },
        { "TYPE not a number", "<STYLE><VERSION><NUMBER>2007</NUMBER><TYPE>x</TYPE></VERSION></STYLE>", true, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects 7, so each pass proves that the type is set anew, also when the header
        // is refused. Without this line the 20 of the pass before would satisfy the check.
        m.m_nStyleType = 7;
        apply(c.text);
        EXPECT_EQ(m.m_bStyleLoaded, c.loaded ? TRUE : FALSE);
        EXPECT_EQ(m.m_nStyleType, c.type);
        // The border size is put back to 1 even for a refused header; the display gates, in
        // contrast, leave it alone.
        EXPECT_EQ(m.m_nMenuBorderSize, 1);
        // A refused header is silent. Only a file that can't be loaded brings up a message.
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(CdorVisualManagerStyleFileTest, AVersion2006FileLeavesTheOffice2003Colours)
{
    // Both sections are well formed and would apply under version 2007, so only the version number
    // can keep their colours out.
    apply("<STYLE><VERSION><NUMBER>2006</NUMBER></VERSION><GLOBALS><BarText>1, 2, 3</BarText></GLOBALS>"
          "<Misc><GridFace>1, 2, 3</GridFace></Misc></STYLE>");
    // The checks say that the file's colour was not taken, not which colour stands, so they don't
    // depend on the Office 2003 values.
    EXPECT_NE(afxGlobalData.clrBarText, RGB(1, 2, 3));
    EXPECT_NE(m.m_clrGridFace, RGB(1, 2, 3));
    EXPECT_FALSE(m.m_bStyleLoaded);
}

TEST_F(CdorVisualManagerStyleFileTest, ThePrefixIsTakenWithoutItsBlanks)
{
    // Blanks stand on both sides of the prefix, so the check covers trimming at the front and at
    // the end.
    apply("<STYLE><VERSION><NUMBER>2007</NUMBER><ID_PREFIX>  BLUE_ </ID_PREFIX></VERSION></STYLE>");
    EXPECT_EQ(m.m_strStylePrefix, u"BLUE_");
    // The prefix goes in front of the name unchanged, so a blank left in it would end up inside
    // the resource name.
    EXPECT_EQ(m.MakeResourceID(u"IDB_X"), u"BLUE_IDB_X");
}

// At 8 bits per pixel or fewer, or with either high contrast setting, the update stops before it
// resets anything. The unchanged border size tells this early stop from a refused header, which
// would set it to 1.
TEST_F(CdorVisualManagerStyleFileTest, TheGatesLeaveTheOffice2003Colours)
{
    struct Case {
        const char* name;
        int bits;
        BOOL black, white;
    };
    const Case cases[] = { { "8 bits", 8, FALSE, FALSE }, { "4 bits", 4, FALSE, FALSE },
        { "black high contrast", 32, TRUE, FALSE }, { "white high contrast", 32, FALSE, TRUE } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three values are set in every pass, so that the gate of one case doesn't stay closed
        // for the next and hide a failure there.
        afxGlobalData.m_nBitsPerPixel = c.bits;
        afxGlobalData.m_bIsBlackHighContrast = c.black;
        afxGlobalData.m_bIsWhiteHighContrast = c.white;
        // 5 differs from the 1 that an update past the gates would set.
        m.m_nMenuBorderSize = 5;
        dzt::sys::DebugCapture capture;
        apply(style2007("<Misc><GridFace>1, 2, 3</GridFace></Misc>"));
        EXPECT_FALSE(m.m_bStyleLoaded);
        EXPECT_EQ(m.m_nMenuBorderSize, 5);
        EXPECT_NE(m.m_clrGridFace, RGB(1, 2, 3));
        // The grid keeps its colours too: nothing is handed over when a gate closes.
        EXPECT_EQ(gridCalls(capture), 0);
    }
}

TEST_F(CdorVisualManagerStyleFileTest, AMissingFileShowsItsMessageAndAppliesNothing)
{
    // The size falls back to 1 below although no file is read, so the reset comes before the file
    // is opened.
    m.m_nMenuBorderSize = 5;
    const CString path = wide(dir / "none.style");
    m.SetStyleFile(path);
    // An ASSERT, because the next lines index the first message and must not run on an empty
    // record.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, u"Styledatei: " + path.str() + u" kann nicht geladen werden");
    // The low four bits of a message box type hold its button set; the mask leaves an icon flag
    // out of the comparison.
    EXPECT_EQ(boxes()[0].type & 0xF, static_cast<UINT>(MB_OK));
    EXPECT_EQ(m.m_nMenuBorderSize, 1);
    EXPECT_FALSE(m.m_bStyleLoaded);
}

TEST_F(CdorVisualManagerStyleFileTest, ANullPathReappliesAndAnEmptyOneKeepsTheLastStyle)
{
    apply(style2007("<Misc><GridFace>1, 2, 3</GridFace></Misc>"));
    // Makes sure that the first style really stands, since the rest of the test is about replacing
    // it and then keeping it.
    ASSERT_EQ(m.m_clrGridFace, RGB(1, 2, 3));
    // The file changes; a null path applies it again.
    dzt::test::writeFileBytes(dir / "s.style", style2007("<Misc><GridFace>4, 5, 6</GridFace></Misc>"));
    // Null means the stored path, and the file is read again from disk, so its new content takes
    // effect and not a remembered copy.
    m.SetStyleFile(nullptr);
    EXPECT_EQ(m.m_clrGridFace, RGB(4, 5, 6));
    // An empty path clears it: the next update changes nothing, the style stays.
    dzt::sys::DebugCapture capture;
    // The capture starts just before this call, so the zero below covers both clearing the path
    // and the update after it.
    m.SetStyleFile(u"");
    EXPECT_TRUE(CdorVisualManager::s_strStyleFile.IsEmpty());
    m.OnUpdateSystemColors();
    // With no path, the update leaves the loaded flag and the colours of the last style standing;
    // clearing the path doesn't bring back the Office 2003 look.
    EXPECT_TRUE(m.m_bStyleLoaded);
    EXPECT_EQ(m.m_clrGridFace, RGB(4, 5, 6));
    EXPECT_EQ(gridCalls(capture), 0);
}

TEST_F(CdorVisualManagerStyleFileTest, TheGridGetsItsColoursOncePerAppliedStyle)
{
    dzt::sys::DebugCapture capture;
    apply(style2007("<Misc><GridFace>1, 2, 3</GridFace><GridShadow>4, 5, 6</GridShadow></Misc>"));
    EXPECT_EQ(gridCalls(capture), 1);
    // The face colour goes first and the shadow second; swapped arguments would fail here while
    // the count above still held.
    EXPECT_TRUE(capture.contains(u"DorvanGl100x32: setGridColors(RGB(1, 2, 3), RGB(4, 5, 6))"));
    // The path is still stored, so a system colour update applies the same file again and hands
    // the colours over a second time.
    m.OnUpdateSystemColors();
    EXPECT_EQ(gridCalls(capture), 2);
}

// The main window missing here is the MAINWND element of the style, not the frame. Without it the
// caption sizes and the frame background are not touched, while the docking mode and the grid
// colours don't depend on it.
TEST_F(CdorVisualManagerStyleFileTest, WithoutMainWindowTheCaptionAndBackgroundStayButGridAndDockingAreSet)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, u"Frame", WS_POPUP, CRect(0, 0, 200, 100)));
    CWinApp app(u"DZT Test");
    // Makes the frame the application's main window before the style is applied; the docking mode
    // is then checked on this frame's docking manager.
    app.m_pMainWnd = &frame;
    // A size chosen so that neither the system's metrics nor a default is likely to match it: if
    // it is still there, nothing was written.
    m.m_szCaptionButtons[0] = CSize(77, 66);
    dzt::sys::DebugCapture capture;
    apply(style2007(""));
    EXPECT_EQ(m.m_szCaptionButtons[0], CSize(77, 66));
    EXPECT_TRUE(m.m_imgFrameBackground.IsNull());
    EXPECT_EQ(gridCalls(capture), 1);
    EXPECT_EQ(frame.GetDockingManager()->GetDockingMode(), DT_SMART);
    // Cleared before the frame is destroyed, so the application doesn't keep a pointer to a window
    // that is gone.
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
}

TEST_F(CdorVisualManagerStyleFileTest, TheCaptionSizesComeFromTheSystemThenFromTheFile)
{
    apply(style2007("<MAINWND><CAPTION><BUTTONS><NORMAL><ConstSize>26, 22</ConstSize></NORMAL></BUTTONS>"
                    "<TextCenter>TRUE</TextCenter></CAPTION></MAINWND>"));
    // Index 0 takes the size of the NORMAL buttons from the file, which replaces the system's size
    // set before it.
    EXPECT_EQ(m.m_szCaptionButtons[0], CSize(26, 22));
    // The file gives no size for index 1, so the system's small caption button size stays.
    EXPECT_EQ(m.m_szCaptionButtons[1], CSize(GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMSIZE)));
    EXPECT_TRUE(m.m_bCaptionTextCenter);
    // The CAPTION element is enough to fetch the system sizes again, so the 26 x 22 of the style
    // before doesn't carry over.
    apply(style2007("<MAINWND><CAPTION></CAPTION></MAINWND>"));
    EXPECT_EQ(m.m_szCaptionButtons[0], CSize(GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE)));
}

TEST_F(CdorVisualManagerStyleFileTest, GlobalsApplyWithTheirEffects)
{
    // Taken after the reset in SetUp; every pass resets again, so these are the values that a pass
    // without a highlight change has to show.
    const COLORREF hilite = afxGlobalData.clrHilite;
    const COLORREF hiliteText = afxGlobalData.clrTextHilite;
    const StyleCase cases[] = {
        { "Highlight without HighlightText", "<Highlight>1, 2, 3</Highlight>",
            [&](CdorVisualManager&) {
                // The highlight and its text colour work only as a pair. A Highlight alone is
                // dropped, so the old text colour never stands on a new background.
                EXPECT_EQ(afxGlobalData.clrHilite, hilite);
                EXPECT_EQ(afxGlobalData.clrTextHilite, hiliteText);
            } },
        { "Highlight with HighlightText", "<Highlight>1, 2, 3</Highlight><HighlightText>4, 5, 6</HighlightText>",
            [](CdorVisualManager&) {
                EXPECT_EQ(afxGlobalData.clrHilite, RGB(1, 2, 3));
                EXPECT_EQ(afxGlobalData.clrTextHilite, RGB(4, 5, 6));
                // The brush is rebuilt with the colour; checking the colour alone would miss a
                // brush that still paints the old one.
                EXPECT_EQ(brushColor(afxGlobalData.brHilite), RGB(1, 2, 3));
            } },
        { "BarFace sets the menu shadow", "<BarFace>7, 8, 9</BarFace>",
            [](CdorVisualManager& m) {
                EXPECT_EQ(brushColor(afxGlobalData.brBarFace), RGB(7, 8, 9));
                EXPECT_EQ(m.m_clrMenuShadow, RGB(7, 8, 9));
            } },
        { "ActiveCaption and CaptionText set the inactive ones",
            "<ActiveCaption>1, 1, 1</ActiveCaption><CaptionText>2, 2, 2</CaptionText>",
            [](CdorVisualManager&) {
                // The file names only the active colours; the inactive caption and its text follow
                // them, and so does the inactive brush below.
                EXPECT_EQ(afxGlobalData.clrInactiveCaption, RGB(1, 1, 1));
                EXPECT_EQ(afxGlobalData.clrInactiveCaptionText, RGB(2, 2, 2));
                EXPECT_EQ(brushColor(afxGlobalData.brActiveCaption), RGB(1, 1, 1));
                EXPECT_EQ(brushColor(afxGlobalData.brInactiveCaption), RGB(1, 1, 1));
            } },
        { "highlight gradients fall back crosswise",
            "<HighlightGradientDark>10, 0, 0</HighlightGradientDark><HighlightGradientLight>20, 0, 0"
            "</HighlightGradientLight>",
            [](CdorVisualManager& m) {
                // The pressed gradient swaps the two ends: its dark end takes the light 20 and its
                // light end the dark 10. The checked gradient keeps the order.
                EXPECT_EQ(m.m_clrHighlightDnGradientDark, RGB(20, 0, 0));
                EXPECT_EQ(m.m_clrHighlightDnGradientLight, RGB(10, 0, 0));
                EXPECT_EQ(m.m_clrHighlightCheckedGradientDark, RGB(10, 0, 0));
                EXPECT_EQ(m.m_clrHighlightCheckedGradientLight, RGB(20, 0, 0));
            } },
        { "FloatToolBarBorder rebuilds its brush", "<FloatToolBarBorder>3, 4, 5</FloatToolBarBorder>",
            [](CdorVisualManager& m) { EXPECT_EQ(brushColor(m.m_brFloatToolBarBorder), RGB(3, 4, 5)); } },
        { "TOOLTIP read", "<TOOLTIP><COLOR_TEXT>1, 2, 3</COLOR_TEXT></TOOLTIP>",
            [](CdorVisualManager& m) {
                EXPECT_TRUE(m.m_bToolTipParamsLoaded);
                EXPECT_EQ(m.m_ToolTipParams.m_clrText, RGB(1, 2, 3));
            } },
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The global colours outlast a manager, so without this reset the highlight or caption of
        // one case would still stand in the next. It comes before the new manager is constructed.
        dzt::test::resetProcessState();
        CdorVisualManager fresh;
        dzt::test::writeFileBytes(dir / "g.style", style2007("<GLOBALS>" + c.body + "</GLOBALS>"));
        fresh.SetStyleFile(wide(dir / "g.style"));
        c.check(fresh);
    }
}

// Missing values come from global colours or from a related element. EDIT is looked up in file
// order, also inside other elements: the one in RIBBON/PANEL stands first, so its 1, 1, 1 beats
// the 2, 2, 2 of the later top-level EDIT.
TEST_F(CdorVisualManagerStyleFileTest, EditComboAndTheirFallbacks)
{
    const StyleCase cases[] = {
        { "EDIT missing: the global colours", "",
            [](CdorVisualManager& m) {
                EXPECT_EQ(m.m_clrEditBorderNormal, afxGlobalData.clrWindow);
                EXPECT_EQ(m.m_clrEditBorderHighlighted, m.m_clrMenuItemBorder);
                EXPECT_EQ(m.m_clrEditBorderDisabled, afxGlobalData.clrBtnShadow);
                EXPECT_EQ(m.m_clrEditSelection, afxGlobalData.clrHilite);
                // A pressed state without a colour of its own repeats the highlighted one, for the
                // combo box and for its button alike.
                EXPECT_EQ(m.m_clrComboBorderPressed, m.m_clrComboBorderHighlighted);
                EXPECT_EQ(m.m_clrComboBtnBorderPressed, m.m_clrComboBtnBorderHighlighted);
            } },
        { "EDIT after RIBBON: the ribbon's edit is taken",
            "<RIBBON><PANEL><EDIT><BorderNormal>1, 1, 1</BorderNormal></EDIT></PANEL></RIBBON>"
            "<EDIT><BorderNormal>2, 2, 2</BorderNormal></EDIT>",
            [](CdorVisualManager& m) { EXPECT_EQ(m.m_clrEditBorderNormal, RGB(1, 1, 1)); } },
        { "COMBO BorderPressed falls back to BorderHighlighted",
            "<COMBO><BorderHighlighted>9, 9, 9</BorderHighlighted></COMBO>",
            [](CdorVisualManager& m) { EXPECT_EQ(m.m_clrComboBorderPressed, RGB(9, 9, 9)); } },
        { "COMBO/BUTTON with IMAGE ignores the state colours",
            "<GLOBALS><HighlightGradientDark>5, 5, 5</HighlightGradientDark></GLOBALS>"
            "<COMBO><BUTTON><GradientStartNormal>1, 1, 1</GradientStartNormal><IMAGE><SIZE>10, 10</SIZE></IMAGE>"
            "<GradientStartHighlighted>2, 2, 2</GradientStartHighlighted>"
            "<BtnBorderDisabled>3, 3, 3</BtnBorderDisabled></BUTTON></COMBO>",
            [](CdorVisualManager& m) {
                EXPECT_EQ(m.m_clrComboBtnGradientStartNormal, RGB(1, 1, 1));
                // With an IMAGE the highlighted gradient from the file is passed over and the
                // value derived from HighlightGradientDark stays; GradientStartNormal is still
                // read.
                EXPECT_EQ(m.m_clrComboBtnGradientStartHighlighted, RGB(5, 5, 5));
                EXPECT_NE(m.m_clrComboBtnBorderDisabled, RGB(3, 3, 3));
            } },
        { "COMBO/BUTTON without IMAGE reads them",
            "<COMBO><BUTTON><GradientStartHighlighted>2, 2, 2</GradientStartHighlighted>"
            "<BtnBorderHighlighted>4, 4, 4</BtnBorderHighlighted></BUTTON></COMBO>",
            [](CdorVisualManager& m) {
                EXPECT_EQ(m.m_clrComboBtnGradientStartHighlighted, RGB(2, 2, 2));
                // The file gives only the highlighted border, 4, 4, 4, and the pressed one follows
                // the file's value and not an earlier default.
                EXPECT_EQ(m.m_clrComboBtnBorderPressed, RGB(4, 4, 4));
            } },
        { "the ribbon edit takes EDIT and COMBO",
            "<EDIT><Selection>6, 6, 6</Selection><BorderHighlighted>7, 7, 7</BorderHighlighted></EDIT>"
            "<COMBO><BUTTON><BtnBorderNormal>8, 8, 8</BtnBorderNormal></BUTTON></COMBO>",
            [](CdorVisualManager& m) {
                EXPECT_EQ(m.m_clrRibbonEditSelection, RGB(6, 6, 6));
                // The ribbon edit has no section of its own here: its pressed border comes from
                // BorderHighlighted of EDIT, and its button border from COMBO/BUTTON.
                EXPECT_EQ(m.m_clrRibbonEditBorderPressed, RGB(7, 7, 7));
                EXPECT_EQ(m.m_clrRibbonEditBtnBorderNormal, RGB(8, 8, 8));
                // The normal background is an exception and takes the light bar colour, not a
                // value from EDIT.
                EXPECT_EQ(m.m_clrRibbonEditNormal, afxGlobalData.clrBarLight);
            } },
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        apply(style2007(c.body));
        c.check(m);
    }
}

TEST_F(CdorVisualManagerStyleFileTest, MenuRarelyUsedAndImageColours)
{
    // The bars stand behind MENU in the file, yet MENU falls back to their background, so the
    // fallback must wait until BARS has been read.
    const std::string bars = "<BARS><DEFAULT><Bkgnd>40, 50, 60</Bkgnd></DEFAULT></BARS>";
    const StyleCase cases[] = {
        { "MENU without Rarely: the bar background", "<MENU><TextNormal>1, 2, 3</TextNormal></MENU>" + bars,
            [](CdorVisualManager& m) {
                EXPECT_EQ(m.m_clrMenuRarelyUsed, RGB(40, 50, 60));
                EXPECT_EQ(brushColor(m.m_brMenuRarelyUsed), RGB(40, 50, 60));
                // Neither COLORS nor ImagesColor: the menu text colour.
                EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageBlack), RGB(1, 2, 3));
                EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageBlack2), RGB(1, 2, 3));
            } },
        { "MENU absent: the Office 2003 value", bars,
            [](CdorVisualManager& m) {
                // The same manager held 40, 50, 60 after the case before, so this also shows that
                // a value from an earlier style doesn't stay.
                EXPECT_NE(m.m_clrMenuRarelyUsed, RGB(40, 50, 60));
                EXPECT_NE(m.m_clrMenuRarelyUsed, 0xFF000000u);
            } },
        { "MENU with Rarely", "<MENU><Rarely>7, 7, 7</Rarely></MENU>" + bars,
            [](CdorVisualManager& m) { EXPECT_EQ(m.m_clrMenuRarelyUsed, RGB(7, 7, 7)); } },
        { "ImagesColor black", "<MENU><TextNormal>1, 2, 3</TextNormal><ImagesColor>0, 0, 0</ImagesColor></MENU>",
            [](CdorVisualManager&) {
                // Black is the number 0 and still counts as given; taking it for missing would put
                // the text colour 1, 2, 3 here.
                EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageBlack), RGB(0, 0, 0));
                EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageBlack2), RGB(0, 0, 0));
            } },
        { "COLORS: Black2 follows Black, the others only when present",
            "<MENU><COLORS><Black>9, 9, 9</Black><White>8, 8, 8</White></COLORS>"
            "<ImagesColor>1, 1, 1</ImagesColor></MENU>",
            [](CdorVisualManager&) {
                // COLORS wins over ImagesColor, whose 1, 1, 1 shows up nowhere.
                EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageBlack), RGB(9, 9, 9));
                EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageBlack2), RGB(9, 9, 9));
                EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageWhite), RGB(8, 8, 8));
                // COLORS has no gray, so the standard 128, 128, 128 stays.
                EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageGray), RGB(128, 128, 128));
            } },
        { "separators rebuild their pens", "<MENU><Separator1>1, 0, 0</Separator1><Separator2>2, 0, 0</Separator2>"
            "<BorderSize>3</BorderSize></MENU>",
            [](CdorVisualManager& m) {
                EXPECT_EQ(penColor(m.m_penSeparator1), RGB(1, 0, 0));
                EXPECT_EQ(penColor(m.m_penSeparator2), RGB(2, 0, 0));
                EXPECT_EQ(m.m_nMenuBorderSize, 3);
            } },
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The image colours belong to the class and not to the manager. They are cleared before
        // apply, because apply sets the ones that the check reads.
        CMenuImages::CleanUp();
        apply(style2007(c.body));
        c.check(m);
    }
}

// Only one gradient colour is given. The dark end of the default bar takes it, and the other bars
// then take theirs from the default bar. Elements without content, such as MENUBAR, still count as
// present.
TEST_F(CdorVisualManagerStyleFileTest, BarsFallBackToWhatStandsWhenTheChildIsPresent)
{
    apply(style2007("<BARS><DEFAULT><GradientLight>10, 10, 10</GradientLight></DEFAULT>"
                    "<TOOLBAR><BottomLineColor>0, 0, 100</BottomLineColor></TOOLBAR><MENUBAR></MENUBAR>"
                    "<STATUSBAR></STATUSBAR></BARS>"));
    EXPECT_EQ(m.m_clrBarGradientDark, RGB(10, 10, 10));
    EXPECT_EQ(m.m_clrToolBarGradientLight, RGB(10, 10, 10));
    EXPECT_EQ(m.m_clrToolBarGradientVertDark, RGB(10, 10, 10));
    EXPECT_EQ(m.m_clrMenuBarGradientVertLight, RGB(10, 10, 10));
    EXPECT_EQ(m.m_clrToolBarTextNormal, afxGlobalData.clrBarText);
    // The status bar text follows the menu bar text, so the menu bar has to be settled first.
    EXPECT_EQ(m.m_clrStatusBarTextNormal, m.m_clrMenuBarTextNormal);
    EXPECT_EQ(penColor(m.m_penBottomLine), RGB(0, 0, 100));
    // The light line is derived from the bottom line by moving each channel about a twentieth of
    // the way to 255: 0 gains 12 and 100 gains 7.
    EXPECT_EQ(penColor(m.m_penBottomLineLight), RGB(12, 12, 107));
    EXPECT_EQ(penColor(m.m_penWhiteLine), RGB(255, 255, 255));
    // The file has no task pane or popup section; both still take the gradient of the default bar.
    EXPECT_EQ(m.m_clrTaskPaneGradientDark, RGB(10, 10, 10));
    EXPECT_EQ(m.m_clrPopupGradientLight, RGB(10, 10, 10));
}

// The normal text comes from the file, then from the tooltip, then from the system. A disabled
// colour that is not given lies halfway to white, so 0, 0, 200 gives 127, 127, 227; with the
// system's text colour it is the grayed text instead.
TEST_F(CdorVisualManagerStyleFileTest, KeyTipFallbacks)
{
    struct Case {
        const char* name;
        std::string body;
        COLORREF normal;
        // A function, so that the grayed text colour is read after the style has been applied and
        // not when the table is built.
        std::function<COLORREF()> disabled;
    };
    const COLORREF info = GetSysColor(COLOR_INFOTEXT);
    const Case cases[] = {
        { "white stays white", "<RIBBON><KEYTIP><TextNormal>255, 255, 255</TextNormal></KEYTIP></RIBBON>",
            RGB(255, 255, 255), [] { return RGB(255, 255, 255); } },
        { "the tooltip's text colour",
            "<GLOBALS><TOOLTIP><COLOR_TEXT>0, 0, 200</COLOR_TEXT></TOOLTIP></GLOBALS><RIBBON><KEYTIP></KEYTIP></RIBBON>",
            RGB(0, 0, 200), [] { return RGB((0 + 255) / 2, 255 / 2, (200 + 255) / 2); } },
        { "the system's colour", "<RIBBON><KEYTIP></KEYTIP></RIBBON>", info,
            [] { return afxGlobalData.clrGrayedText; } },
        { "a given disabled colour",
            "<RIBBON><KEYTIP><TextDisabled>1, 2, 3</TextDisabled></KEYTIP></RIBBON>", info,
            [] { return RGB(1, 2, 3); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tooltip colours are kept in the manager. With a shared one, the 0, 0, 200 of the
        // second case could still stand in the third, which expects the system's colour.
        CdorVisualManager fresh;
        // Pins the window colour to the white that the expected halfway values are worked out
        // with, whatever the system's window colour is.
        afxGlobalData.clrWindow = RGB(255, 255, 255);
        dzt::test::writeFileBytes(dir / "k.style", style2007(c.body));
        fresh.SetStyleFile(wide(dir / "k.style"));
        EXPECT_EQ(fresh.m_clrRibbonKeyTipTextNormal, c.normal);
        EXPECT_EQ(fresh.m_clrRibbonKeyTipTextDisabled, c.disabled());
    }
}

TEST_F(CdorVisualManagerStyleFileTest, TheContextCategoriesShareOneDescription)
{
    apply(style2007("<RIBBON><CATEGORY><TAB><TextNormal>1, 1, 1</TextNormal></TAB></CATEGORY>"
                    "<CONTEXT><CATEGORY><TAB><TextHighlighted>2, 2, 2</TextHighlighted></TAB></CATEGORY>"
                    "</CONTEXT></RIBBON>"));
    // One CONTEXT/CATEGORY element serves all seven entries; the file can't give them different
    // colours.
    for (int i = 0; i < 7; ++i) {
        // What the context leaves out comes from the ordinary category: its tab text serves as tab
        // text and as caption text here.
        EXPECT_EQ(m.m_clrRibbonContextTabText[i], RGB(1, 1, 1));
        EXPECT_EQ(m.m_clrRibbonContextCaptionText[i], RGB(1, 1, 1));
        EXPECT_EQ(m.m_clrRibbonContextTabTextHighlighted[i], RGB(2, 2, 2));
    }
}

TEST_F(CdorVisualManagerStyleFileTest, OwnSectionsAndMisc)
{
    apply(style2007("<ModuleBar><ModuleBarSubBtn3>3, 3, 3</ModuleBarSubBtn3></ModuleBar>"
                    "<Misc><MenuBarButtonBorderHighlighted>4, 4, 4</MenuBarButtonBorderHighlighted></Misc>"
                    "<TABS><FLAT><BorderOuterActive>5, 5, 5</BorderOuterActive></FLAT></TABS>"
                    "<HEADER><PressedBorder>6, 6, 6</PressedBorder></HEADER>"
                    "<OUTLOOK><PAGEBUTTON><TextPressed>7, 7, 7</TextPressed></PAGEBUTTON></OUTLOOK>"
                    "<TASK><GROUP><SPECIAL><AREA><LightNormal>8, 8, 8</LightNormal></AREA></SPECIAL>"
                    "<BORDER>9, 9, 9</BORDER></GROUP></TASK>"));
    EXPECT_EQ(m.m_clrModuleBarSubBtn3, RGB(3, 3, 3));
    EXPECT_EQ(brushColor(m.m_brMenuBarButtonBorderHighlighted), RGB(4, 4, 4));
    // Index 1 holds the pen of the active flat tab, as index 1 of the task group colours below
    // holds the SPECIAL group.
    EXPECT_EQ(penColor(m.m_penTabFlatOuter[1]), RGB(5, 5, 5));
    EXPECT_EQ(m.m_clrHeaderPressedBorder, RGB(6, 6, 6));
    EXPECT_EQ(m.m_clrOutlookPageTextPressed, RGB(7, 7, 7));
    // Nothing in the file names this colour; the Outlook caption falls back to the caption bar's
    // text.
    EXPECT_EQ(m.m_clrOutlookCaptionTextNormal, m.m_clrCaptionBarText);
    EXPECT_EQ(m.m_clrTaskGroupAreaLight[1], RGB(8, 8, 8));
    EXPECT_EQ(penColor(m.m_penTaskGroupBorder), RGB(9, 9, 9));
}

TEST_F(CdorVisualManagerStyleFileTest, TheStyleNameStaysWithoutAName)
{
    apply(style2007("<DESCRIPTION><NAME>Blau</NAME></DESCRIPTION>"));
    EXPECT_EQ(CdorVisualManager::s_strStyleName, u"Blau");
    // The name is static and is written only when a NAME is found, so the second style runs under
    // the name of the first.
    apply(style2007("<DESCRIPTION></DESCRIPTION>"));
    EXPECT_EQ(CdorVisualManager::s_strStyleName, u"Blau");
}

// The images beside the style file, by a Linux path, a Windows path and a bare file name;
// empty values count as missing.
TEST_F(CdorVisualManagerStyleFileTest, ImagesAreTakenBesideTheStyleFile)
{
    dzt::test::writeFileBytes(dir / "frame.bmp", bmpBytes(8, 4, [](int, int) { return RGB(0, 128, 0); }));
    // 24 x 2 pixels hold twelve square pictures of 2 x 2, the numbers checked below.
    dzt::test::writeFileBytes(dir / "btns.bmp", bmpBytes(24, 2, [](int, int) { return RGB(0, 0, 128); }));
    const std::string images = style2007("<MAINWND><FRAME_BKGND>frame.bmp</FRAME_BKGND>"
                                         "<CaptionBtns>btns.bmp</CaptionBtns></MAINWND>");
    {
        SCOPED_TRACE("folder with slashes");
        apply(images);
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(m.m_imgFrameBackground.GetWidth(), 8);
        EXPECT_EQ(m.m_imlCaptionButtons.GetImageCount(), 12);
        EXPECT_EQ(m.m_sizeCaptionButton, CSize(2, 2));
        // The member keeps the name as the style file gives it; the folder is joined on only for
        // loading.
        EXPECT_EQ(m.m_strFrameBackgroundFile, u"frame.bmp");
    }
    {
        SCOPED_TRACE("folder with backslashes");
        // A new manager, because m already holds the 8 pixel wide background and would pass even
        // if nothing were loaded. This block and the next use the s.style written by the first
        // one.
        CdorVisualManager other;
        CString path = wide(dir / "s.style");
        path.Replace(u'/', u'\\');
        other.SetStyleFile(path);
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(other.m_imgFrameBackground.GetWidth(), 8);
    }
    {
        SCOPED_TRACE("bare file name");
        const auto before = std::filesystem::current_path();
        // A bare name has no folder part, so style and images are looked for in the working
        // directory. That is set for the whole process, hence the return to the old one before any
        // check.
        std::filesystem::current_path(dir.path());
        CdorVisualManager bare;
        bare.SetStyleFile(u"s.style");
        std::filesystem::current_path(before);
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(bare.m_imgFrameBackground.GetWidth(), 8);
        EXPECT_EQ(bare.m_imlCaptionButtons.GetImageCount(), 12);
    }
    {
        SCOPED_TRACE("empty values");
        // m still holds the file names from the first block, so the checks show that empty
        // elements clear them, and without a message.
        apply(style2007("<MAINWND><FRAME_BKGND></FRAME_BKGND><CaptionBtns></CaptionBtns></MAINWND>"));
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(m.m_strFrameBackgroundFile.IsEmpty());
        EXPECT_TRUE(m.m_strCaptionButtonsFile.IsEmpty());
    }
}

TEST_F(CdorVisualManagerStyleFileTest, AMissingImageShowsItsMessageAndReadingGoesOn)
{
    apply(style2007("<MAINWND><FRAME_BKGND>none.bmp</FRAME_BKGND><CaptionBtns>gone.bmp</CaptionBtns></MAINWND>"
                    "<Misc><GridFace>1, 2, 3</GridFace></Misc>"));
    // One message for each image: a failed background doesn't stop the caption buttons from being
    // tried, nor the Misc section after them from being read.
    ASSERT_EQ(boxes().size(), 2u);
    // The message names the full path beside the style file and not just the name written in it.
    EXPECT_EQ(boxes()[0].text, u"Imagedatei: " + wide(dir / "none.bmp").str() + u" kann nicht geladen werden");
    EXPECT_EQ(boxes()[1].text, u"Imagedatei: " + wide(dir / "gone.bmp").str() + u" kann nicht geladen werden");
    EXPECT_TRUE(m.m_imgFrameBackground.IsNull());
    EXPECT_EQ(m.m_clrGridFace, RGB(1, 2, 3));
}

TEST_F(CdorVisualManagerStyleFileTest, TheSampleStyleApplies)
{
    // The sample is found relative to the test data folder, three levels up, so moving either
    // folder breaks this test and not the style.
    const auto sample = dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "styles" / "salbei.style.txt";
    dzt::sys::DebugCapture capture;
    m.SetStyleFile(wide(sample));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(m.m_bStyleLoaded);
    EXPECT_EQ(CdorVisualManager::s_strStyleName, u"Salbei");
    EXPECT_EQ(afxGlobalData.clrBarFace, RGB(226, 240, 229));
    EXPECT_EQ(m.m_szCaptionButtons[0], CSize(26, 22));
    EXPECT_FALSE(m.m_imgFrameBackground.IsNull());
    // Its strip is 40 pixels wide: pictures of 3, and 13 of them fit.
    EXPECT_EQ(m.m_sizeCaptionButton, CSize(3, 10));
    // A count one above the twelve of the small strip: 40 / 3 rounds down to 13 and leaves one
    // pixel column over.
    EXPECT_EQ(m.m_imlCaptionButtons.GetImageCount(), 13);
    EXPECT_EQ(gridCalls(capture), 1);
}

// Without the grid stand-in the delay load fails once with its message; the style stands.
TEST_F(CdorVisualManagerStyleFileTest, AMissingGridLibraryTakesTheDelayLoadFailurePath)
{
    dzt::test::TempDir program;
    // Points the program's folder to an empty one, so the grid library is not found beside the
    // executable. This must happen before apply, which makes the first grid call.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, program.path() / "host");
    dzt::sys::DebugCapture capture;
    apply(style2007("<Misc><GridFace>1, 2, 3</GridFace></Misc>"));
    // Tries the handover a second time; the single message below shows that the failure is
    // reported only once.
    m.OnUpdateSystemColors();
    // Lifts the override again, so that it doesn't reach into later tests.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, std::nullopt);
    EXPECT_TRUE(m.m_bStyleLoaded);
    EXPECT_EQ(m.m_clrGridFace, RGB(1, 2, 3));
    EXPECT_EQ(gridCalls(capture), 0);
    EXPECT_EQ(boxes().size(), 1u);
}

// A NUL character is part of the text: the elements after it in the same parent are still found.
TEST_F(CdorVisualManagerStyleFileTest, ANulCharacterDoesNotEndTheText)
{
    // The length is given because a plain literal would end at the NUL: 15 characters up to and
    // including it, 42 after it, 57 in all.
    apply(style2007(std::string("<GLOBALS><Odd>\0</Odd><BarText>1, 2, 3</BarText></GLOBALS>", 57)));
    EXPECT_EQ(afxGlobalData.clrBarText, RGB(1, 2, 3));
    // Found by the fuzzer: the file was searched whole, the element's content only up to the NUL.
    const auto fixture = dzt::test::dataDir() / "fuzz-stylefile-nul.style";
    // Applies the stored file first; the walk below then reads the same bytes on its own, so both
    // ways have to agree on the version.
    m.SetStyleFile(wide(fixture));
    bool version2007 = false;
    const auto text = dzt::sys::decode(dzt::test::readFileBytes(fixture), dzt::sys::kAnsiCodePage);
    // Decoding can fail and leave no value, and the loop below dereferences it.
    ASSERT_TRUE(text.has_value());
    for (const auto& f : dzt::ui::walkStyleText(*text))
        version2007 = version2007 || (f.path == "VERSION/NUMBER" && f.text == u"2007");
    EXPECT_TRUE(version2007);
    EXPECT_TRUE(m.m_bStyleLoaded);
    // A negative type goes through the same product as the small ones in the header test: -5 * 10
    // gives -50.
    EXPECT_EQ(m.m_nStyleType, -50);
}

} // namespace
