// dzthost style defaults: every own member of a fresh visual manager in
// declaration order, "name = value" (colours r, g, b or -1, sizes w, h, images
// and objects empty or their size, brushes their colour, fonts face and height).
// dzthost style parse FILE: each element of the style table as the tag reader
// finds it in FILE, "path form value", "path missing" or "path unparsable
// "TEXT"", then the elements the table does not know as "path ignored".
// dzthost style apply FILE [--bpp N] [--high-contrast black|white] [--dump]
// [--background WxH --png OUT] [--overlay IMAGE]: sets the display, applies FILE
// to the visual manager, prints each message box shown and "loaded yes|no type N";
// --dump adds every style value and what the grid library received, --background
// writes the prepared frame background (with the overlay) as PNG.
// dzthost style save FILE --out OUT [--set NAME=R,G,B]...: applies FILE, sets each
// named colour through the colour editor's property of that name (GROUP/NAME
// where two groups have it), saves to OUT and prints "saved OUT" or "not saved
// OUT" (exit 1); an unknown or ambiguous NAME is exit 2.
// dzthost style editor [FILE] [--png OUT]: the colour editor's grid filled from
// the current manager after applying FILE, one property a line, "group TAB name TAB colour TAB
// default TAB description"; --png renders the grid.

#include "host/HostArgs.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCPropertyGridCtrl.h"
#include "platform/afx/CTagManager.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/MessageBox.h"
#include "ui/CdorVisualManager.h"
#include "platform/afx/CMenuImages.h"
#include "ui/CdorVisualManagerStyleWriter.h"
#include "ui/StyleElements.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dzthost {

namespace {

// Prints the visual manager's state and the style files that feed it as plain text lines that can
// be compared. runStyle picks the subcommand; small formatters turn colours, fonts, brushes and
// images into text, and this function writes them as "name = value". The apply, save and editor
// commands work on the process-wide manager, so a style must be applied before anything is read
// from it or changed in it. The defaults command uses a fresh manager, and parse needs none.
void line(const char* name, const std::string& value) { std::printf("%s = %s\n", name, value.c_str()); }

// CLR_INVALID, the mark for no colour, is printed as -1, which is its value read as a signed
// 32-bit number; other colours go through the tag manager's own formatter.
std::string color(COLORREF c)
{
    return c == CLR_INVALID ? "-1" : CString(CTagManager::FormatColor(c)).toUtf8();
}
std::string size(int w, int h) { return std::to_string(w) + ", " + std::to_string(h); }

// Face and height as GDI reports them for the handle. By the LOGFONT convention a negative height
// is a character height and a positive one a cell height, so the sign matters in a comparison.
std::string font(const CFont& f)
{
    if (f.GetSafeHandle() == nullptr)
        return "empty";
    LOGFONT lf;
    f.GetLogFont(&lf);
    return CString(lf.lfFaceName).toUtf8() + ", " + std::to_string(lf.lfHeight);
}
// Tells a missing brush from a coloured one. The handle is tested first, and a brush whose
// description cannot be read also counts as empty; otherwise only its colour is printed, not its
// style.
std::string brush(const CBrush& b)
{
    LOGBRUSH lb {};
    if (b.GetSafeHandle() == nullptr || !b.GetLogBrush(&lb))
        return "empty";
    return color(lb.lbColor);
}
// Prints width and height only, so two bitmaps of the same size with different pixels give the
// same line.
std::string bitmap(const CBitmap& b)
{
    BITMAP bm {};
    if (b.GetSafeHandle() == nullptr || !b.GetBitmap(&bm))
        return "empty";
    return size(bm.bmWidth, bm.bmHeight);
}
// Gives the number of images, not their size; a list without a handle is "empty", which differs
// from a created list holding "0 images".
std::string imageList(const CImageList& l)
{
    if (l.GetSafeHandle() == nullptr)
        return "empty";
    return std::to_string(l.GetImageCount()) + " images";
}
// The quotes make an empty string visible as "" and show blanks at either end. Quotes inside the
// string are not escaped.
std::string text(const CString& s) { return "\"" + s.toUtf8() + "\""; }
// Only the colour is printed; width and style of the pen do not show.
std::string pen(const CPen& p)
{
    LOGPEN lp {};
    if (p.GetSafeHandle() == nullptr || !p.GetLogPen(&lp))
        return "empty";
    return color(lp.lopnColor);
}

// Shared by the defaults command and by apply --dump, so both outputs list these members under the
// same names in the same order and can be compared line by line. It only reads from the manager.
void printOwn(const CdorVisualManager& m)
{
    line("m_fontRegular", font(m.m_fontRegular));
    line("m_fontBold", font(m.m_fontBold));
    // The overlay is held by pointer and is null until one is loaded, so it is tested before its
    // size is asked for.
    line("m_pFrameOverlay",
        m.m_pFrameOverlay ? size(int(m.m_pFrameOverlay->GetWidth()), int(m.m_pFrameOverlay->GetHeight())) : "empty");
    line("m_sizeFrameBackground", size(m.m_sizeFrameBackground.cx, m.m_sizeFrameBackground.cy));
    // A device context has no value worth printing, so only its presence is shown.
    line("m_dcFrameBackground", m.m_dcFrameBackground.GetSafeHdc() ? "dc" : "empty");
    line("m_bmpFrameBackground", bitmap(m.m_bmpFrameBackground));
    line("m_bFrameBackgroundReady", m.m_bFrameBackgroundReady ? "TRUE" : "FALSE");
    line("m_imlCaptionButtons", imageList(m.m_imlCaptionButtons));
    line("m_sizeCaptionButton", size(m.m_sizeCaptionButton.cx, m.m_sizeCaptionButton.cy));
    line("m_strFrameBackgroundFile", text(m.m_strFrameBackgroundFile));
    line("m_strCaptionButtonsFile", text(m.m_strCaptionButtonsFile));
    line("m_imgFrameBackground",
        m.m_imgFrameBackground.IsNull() ? "empty"
                                        : size(m.m_imgFrameBackground.GetWidth(), m.m_imgFrameBackground.GetHeight()));
    line("m_brMenuBarButtonBorderHighlighted", brush(m.m_brMenuBarButtonBorderHighlighted));
// Prints the member's own name through the # operator, so name and value cannot drift apart;
// renaming a member therefore changes the output too. The macro is undefined at the end because
// printInherited defines its own.
#define DZT_COLOR(member) line(#member, color(m.member))
    DZT_COLOR(m_clrMenuBarButtonBorderHighlighted);
    DZT_COLOR(m_clrMenuButtonTextRegular);
    DZT_COLOR(m_clrMenuButtonTextPressed);
    DZT_COLOR(m_clrMenuButtonTextHighlighted);
    DZT_COLOR(m_clrFloatToolBarBorder);
    DZT_COLOR(m_clrToolBarButtonTextRegular);
    DZT_COLOR(m_clrToolBarButtonTextPressed);
    DZT_COLOR(m_clrToolBarButtonTextHighlighted);
    DZT_COLOR(m_clrSeparatorStart);
    DZT_COLOR(m_clrSeparatorMiddle);
    DZT_COLOR(m_clrSeparatorFinish);
    DZT_COLOR(m_clrComboFrame);
    DZT_COLOR(m_clrDropBtnNormalFinish);
    DZT_COLOR(m_clrDropBtnNormalStart);
    DZT_COLOR(m_clrDropBtnNormalBorder);
    DZT_COLOR(m_clrDropBtnHighlightedFinish);
    DZT_COLOR(m_clrDropBtnHighlightedStart);
    DZT_COLOR(m_clrDropBtnHighlightedBorder);
    DZT_COLOR(m_clrDropBtnDroppedFinish);
    DZT_COLOR(m_clrDropBtnDroppedStart);
    DZT_COLOR(m_clrDropBtnDroppedBorder);
    DZT_COLOR(m_clrModuleBarButtonTextRegular);
    DZT_COLOR(m_clrModuleBarButtonTextPressed);
    DZT_COLOR(m_clrModuleBarButtonTextHighlighted);
    DZT_COLOR(m_clrModuleBarButtonBorder);
    DZT_COLOR(m_clrModuleBarButtonBorderM);
    DZT_COLOR(m_clrModuleBarButtonLine);
    DZT_COLOR(m_clrModuleBarButtonF);
    DZT_COLOR(m_clrModuleBarButtonL);
    DZT_COLOR(m_clrModuleBarSubBtn1H);
    DZT_COLOR(m_clrModuleBarSubBtn1L);
    DZT_COLOR(m_clrModuleBarSubBtn2H);
    DZT_COLOR(m_clrModuleBarSubBtn2L);
    DZT_COLOR(m_clrModuleBarSubBtn3);
    DZT_COLOR(m_clrModuleBarSubBtn4);
    DZT_COLOR(m_clrGroupBoxStart);
    DZT_COLOR(m_clrGroupBoxFinisch);
    DZT_COLOR(m_clrGridFace);
    DZT_COLOR(m_clrGridShadow);
    DZT_COLOR(m_clrMenuGroupBackground);
    DZT_COLOR(m_clrDarkBlue);
    line("m_brDarkBlue", brush(m.m_brDarkBlue));
    line("m_brDeepBlue", brush(m.m_brDeepBlue));
    DZT_COLOR(m_clrDeepBlue);
#undef DZT_COLOR
    line("m_imlControlSkin1", imageList(m.m_imlControlSkin1));
    line("m_imlControlSkin2", imageList(m.m_imlControlSkin2));
}

// Uses a local manager rather than the process-wide one, so no style applied elsewhere shows in
// its members; what is printed is what the constructor left.
void printDefaults()
{
    CdorVisualManager m;
    printOwn(m);
}

// Checks a style file without applying it: the text is loaded into a tag manager and walked, and
// one line is printed for each finding. Missing, unparsable or ignored elements are results and
// not failures, so the exit code is 1 only when the file cannot be read.
int printParse(const std::string& file)
{
    CTagManager tm;
    if (!tm.LoadFromFile(CString(file.c_str()))) {
        std::fprintf(stderr, "dzthost: style: cannot read '%s'\n", file.c_str());
        return 1;
    }
    for (const dzt::ui::StyleFinding& f : dzt::ui::walkStyleText(tm.GetBuffer().view())) {
        switch (f.state) {
        case dzt::ui::StyleState::Found:
            // An element of form Element has no single value to show, so "found" is printed in its
            // place; for the other forms the text from the file follows. The row is used in this
            // state only, the other states printing from the path and text.
            std::printf("%s %s %s\n", f.path.c_str(), dzt::ui::styleFormName(f.row->form),
                f.row->form == dzt::ui::StyleForm::Element ? "found" : CString(f.text).toUtf8().c_str());
            break;
        case dzt::ui::StyleState::Missing: std::printf("%s missing\n", f.path.c_str()); break;
        // The text is printed in quotes so that the reason it could not be read, such as a stray
        // blank, can be seen.
        case dzt::ui::StyleState::Unparsable:
            std::printf("%s unparsable \"%s\"\n", f.path.c_str(), CString(f.text).toUtf8().c_str());
            break;
        case dzt::ui::StyleState::Ignored: std::printf("%s ignored\n", f.path.c_str()); break;
        }
    }
    return 0;
}

// The options of style apply. Width and height stay -1 until --background is given, and runApply
// takes a width above 0 as the order to paint.
struct ApplyOptions {
    std::string file;
    DisplayOptions display;
    bool dump = false;
    long width = -1, height = -1;
    std::string png;
    std::string overlay;
};

// Fills o from the arguments, or returns false with the message in error. args[0] is the word
// "apply" and args[1] the file, so the options begin at index 2. After a failure o may be partly
// filled and is not to be used.
bool parseApplyOptions(const std::vector<std::string>& args, ApplyOptions& o, std::string& error)
{
    if (args.size() < 2) {
        error = "style apply: a style file is needed";
        return false;
    }
    o.file = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--dump") {
            o.dump = true;
            continue;
        }
        // The list must hold each option that takes a value. It is tested before the value is
        // looked for, so an unknown last argument is named as unknown.
        if (a != "--bpp" && a != "--high-contrast" && a != "--background" && a != "--png" && a != "--overlay") {
            error = "style apply: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "style apply: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        // Both display options go to the parser from HostArgs.h, which gets the command's name for
        // its messages.
        if (a == "--bpp" || a == "--high-contrast") {
            if (!parseDisplayOption("style apply", a, v, o.display, error))
                return false;
        } else if (a == "--background") {
            // Split at the first 'x': "800x600" has it at index 3, which gives "800" and "600".
            // The tests run from left to right, so substr is not reached when there is no 'x'.
            const std::size_t x = v.find('x');
            if (x == std::string::npos || !parseLong(v.substr(0, x), o.width) || !parseLong(v.substr(x + 1), o.height)
                || o.width < 1 || o.height < 1 || o.width > 10000 || o.height > 10000) {
                error = "style apply: --background takes WxH from 1x1 to 10000x10000, not '" + v + "'";
                return false;
            }
        } else if (a == "--png") {
            o.png = v;
        } else {
            // Reached by --overlay alone, thanks to the list above; another option added there
            // without a branch of its own would overwrite the overlay.
            o.overlay = v;
        }
    }
    // True when exactly one of the two was given. --background 800x600 without --png compares true
    // with false and is refused; with both, or with neither, the sides are equal.
    if ((o.width > 0) != !o.png.empty()) {
        error = "style apply: --background and --png go together";
        return false;
    }
    return true;
}

// The inherited values a style sets, in the order of their areas, then the
// renderers and image sets by tag, then the global colours.
void printInherited(CdorVisualManager& m)
{
// The macros work as in printOwn and also accept a path: DZT_NUMBER(m_ToolTipParams.m_bDrawIcon)
// prints that whole path as the name and reads m.m_ToolTipParams.m_bDrawIcon.
#define DZT_COLOR(member) line(#member, color(m.member))
// The cast to long lets flags, integers and enumerations share one macro and prints flags as
// numbers, unlike the TRUE and FALSE of printOwn.
#define DZT_NUMBER(member) line(#member, std::to_string(static_cast<long>(m.member)))
    DZT_NUMBER(m_bStyleLoaded);
    DZT_NUMBER(m_nStyleType);
    DZT_NUMBER(m_bCaptionTextCenter);
    DZT_NUMBER(m_bToolTipParamsLoaded);
    DZT_NUMBER(m_ToolTipParams.m_bBalloonTooltip);
    DZT_NUMBER(m_ToolTipParams.m_bDrawIcon);
    DZT_NUMBER(m_ToolTipParams.m_bDrawDescription);
    DZT_NUMBER(m_ToolTipParams.m_nMaxDescrWidth);
    DZT_NUMBER(m_ToolTipParams.m_bDrawSeparator);
    DZT_NUMBER(m_ToolTipParams.m_bRoundedCorners);
    DZT_NUMBER(m_ToolTipParams.m_bBoldLabel);
    DZT_COLOR(m_ToolTipParams.m_clrFill);
    DZT_COLOR(m_ToolTipParams.m_clrFillGradient);
    DZT_NUMBER(m_ToolTipParams.m_nGradientAngle);
    DZT_COLOR(m_ToolTipParams.m_clrText);
    DZT_COLOR(m_ToolTipParams.m_clrBorder);
    DZT_NUMBER(m_nMenuBorderSize);
    DZT_COLOR(m_clrHighlightGradientDark);
    DZT_COLOR(m_clrHighlightGradientLight);
    DZT_COLOR(m_clrHighlightDnGradientDark);
    DZT_COLOR(m_clrHighlightDnGradientLight);
    DZT_COLOR(m_clrHighlightCheckedGradientDark);
    DZT_COLOR(m_clrHighlightCheckedGradientLight);
    DZT_COLOR(m_clrPressedButtonBorder);
    DZT_COLOR(m_clrMenuShadow);
    line("m_fontCaption", font(m.m_fontCaption));
    DZT_COLOR(m_clrCaptionActiveStart);
    DZT_COLOR(m_clrCaptionActiveFinish);
    DZT_COLOR(m_clrCaptionInactiveStart);
    DZT_COLOR(m_clrCaptionInactiveFinish);
    DZT_COLOR(m_clrCaptionActiveText);
    DZT_COLOR(m_clrCaptionInactiveText);
    DZT_COLOR(m_clrCaptionActiveTitleText);
    DZT_COLOR(m_clrCaptionInactiveTitleText);
    // Array elements are written out by hand with the index in the name, since the two parts of a
    // size do not fit the macros.
    line("m_szCaptionButtons[0]", size(m.m_szCaptionButtons[0].cx, m.m_szCaptionButtons[0].cy));
    line("m_szCaptionButtons[1]", size(m.m_szCaptionButtons[1].cx, m.m_szCaptionButtons[1].cy));
    DZT_COLOR(m_clrMainClientArea);
    line("m_brMainClientArea", brush(m.m_brMainClientArea));
    DZT_COLOR(m_clrEditBorderNormal);
    DZT_COLOR(m_clrEditBorderDisabled);
    DZT_COLOR(m_clrEditBorderHighlighted);
    DZT_COLOR(m_clrEditSelection);
    DZT_COLOR(m_clrComboBorderNormal);
    DZT_COLOR(m_clrComboBorderDisabled);
    DZT_COLOR(m_clrComboBorderPressed);
    DZT_COLOR(m_clrComboBorderHighlighted);
    DZT_COLOR(m_clrComboSelection);
    DZT_COLOR(m_clrComboBtnGradientStartNormal);
    DZT_COLOR(m_clrComboBtnGradientFinishNormal);
    DZT_COLOR(m_clrComboBtnBorderNormal);
    DZT_COLOR(m_clrComboBtnGradientStartDisabled);
    DZT_COLOR(m_clrComboBtnGradientFinishDisabled);
    DZT_COLOR(m_clrComboBtnBorderDisabled);
    DZT_COLOR(m_clrComboBtnGradientStartPressed);
    DZT_COLOR(m_clrComboBtnGradientFinishPressed);
    DZT_COLOR(m_clrComboBtnBorderPressed);
    DZT_COLOR(m_clrComboBtnGradientStartHighlighted);
    DZT_COLOR(m_clrComboBtnGradientFinishHighlighted);
    DZT_COLOR(m_clrComboBtnBorderHighlighted);
    DZT_COLOR(m_clrMenuLight);
    line("m_brMenuLight", brush(m.m_brMenuLight));
    DZT_COLOR(m_clrMenuRarelyUsed);
    line("m_brMenuRarelyUsed", brush(m.m_brMenuRarelyUsed));
    DZT_COLOR(m_clrMenuBorder);
    DZT_COLOR(m_clrMenuItemBorder);
    line("m_penMenuItemBorder", pen(m.m_penMenuItemBorder));
    DZT_COLOR(m_clrSeparator1);
    line("m_penSeparator1", pen(m.m_penSeparator1));
    DZT_COLOR(m_clrSeparator2);
    line("m_penSeparator2", pen(m.m_penSeparator2));
    line("m_brMenuGroupBackground", brush(m.m_brMenuGroupBackground));
    DZT_COLOR(m_clrMenuGroupText);
    DZT_COLOR(m_clrMenuTextNormal);
    DZT_COLOR(m_clrMenuTextHighlighted);
    DZT_COLOR(m_clrMenuTextDisabled);
    // These colours belong to CMenuImages and not to the manager; they are read through a static
    // call for each state from ImageBlack up to, but not including, ImageStateCount. The state's
    // number makes up the name, so inserting a state shifts the names after it.
    for (int state = CMenuImages::ImageBlack; state < CMenuImages::ImageStateCount; ++state)
        line(("menu images state " + std::to_string(state)).c_str(),
            color(CMenuImages::GetColor(static_cast<CMenuImages::IMAGE_STATE>(state))));
    DZT_COLOR(m_clrBarBkgnd);
    line("m_brBarBkgnd", brush(m.m_brBarBkgnd));
    DZT_COLOR(m_clrBarGradientLight);
    DZT_COLOR(m_clrBarGradientDark);
    line("m_brFloatToolBarBorder", brush(m.m_brFloatToolBarBorder));
    DZT_COLOR(m_clrToolBarGradientLight);
    DZT_COLOR(m_clrToolBarGradientDark);
    DZT_COLOR(m_clrToolBarGradientMix);
    DZT_COLOR(m_clrToolBarGradientVertLight);
    DZT_COLOR(m_clrToolBarGradientVertDark);
    DZT_COLOR(m_clrCustomizeButtonGradientLight);
    DZT_COLOR(m_clrCustomizeButtonGradientDark);
    DZT_COLOR(m_clrToolBarTextNormal);
    DZT_COLOR(m_clrToolBarTextHighlighted);
    DZT_COLOR(m_clrToolBarTextDisabled);
    DZT_COLOR(m_clrToolBarBottomLine);
    line("m_penBottomLine", pen(m.m_penBottomLine));
    line("m_penBottomLineLight", pen(m.m_penBottomLineLight));
    line("m_penWhiteLine", pen(m.m_penWhiteLine));
    DZT_COLOR(m_clrMenuBarGradientLight);
    DZT_COLOR(m_clrMenuBarGradientDark);
    DZT_COLOR(m_clrMenuBarGradientVertLight);
    DZT_COLOR(m_clrMenuBarGradientVertDark);
    DZT_COLOR(m_clrMenuBarTextNormal);
    DZT_COLOR(m_clrMenuBarTextHighlighted);
    DZT_COLOR(m_clrMenuBarTextDisabled);
    DZT_COLOR(m_clrStatusBarTextNormal);
    DZT_COLOR(m_clrStatusBarTextDisabled);
    DZT_COLOR(m_clrStatusBarTextExtendedDisabled);
    DZT_COLOR(m_clrCaptionBarGradientLight);
    DZT_COLOR(m_clrCaptionBarGradientDark);
    DZT_COLOR(m_clrCaptionBarText);
    DZT_COLOR(m_clrTaskPaneGradientDark);
    DZT_COLOR(m_clrTaskPaneGradientLight);
    // The two-element arrays are printed index by index: the eight lines for [0] come first, then
    // the eight for [1].
    for (int i = 0; i < 2; ++i) {
        const std::string n = "[" + std::to_string(i) + "]";
        line(("m_clrTaskGroupCaptionDark" + n).c_str(), color(m.m_clrTaskGroupCaptionDark[i]));
        line(("m_clrTaskGroupCaptionLight" + n).c_str(), color(m.m_clrTaskGroupCaptionLight[i]));
        line(("m_clrTaskGroupCaptionDarkHighlighted" + n).c_str(), color(m.m_clrTaskGroupCaptionDarkHighlighted[i]));
        line(("m_clrTaskGroupCaptionLightHighlighted" + n).c_str(), color(m.m_clrTaskGroupCaptionLightHighlighted[i]));
        line(("m_clrTaskGroupCaptionText" + n).c_str(), color(m.m_clrTaskGroupCaptionText[i]));
        line(("m_clrTaskGroupCaptionTextHighlighted" + n).c_str(), color(m.m_clrTaskGroupCaptionTextHighlighted[i]));
        line(("m_clrTaskGroupAreaDark" + n).c_str(), color(m.m_clrTaskGroupAreaDark[i]));
        line(("m_clrTaskGroupAreaLight" + n).c_str(), color(m.m_clrTaskGroupAreaLight[i]));
    }
    DZT_COLOR(m_clrTaskGroupBorder);
    line("m_penTaskGroupBorder", pen(m.m_penTaskGroupBorder));
    DZT_COLOR(m_clrTabTextActive);
    DZT_COLOR(m_clrTabTextInactive);
    DZT_COLOR(m_clrTabFlatBlack);
    DZT_COLOR(m_clrTabFlatHighlight);
    line("m_penTabFlatInner[0]", pen(m.m_penTabFlatInner[0]));
    line("m_penTabFlatInner[1]", pen(m.m_penTabFlatInner[1]));
    line("m_penTabFlatOuter[0]", pen(m.m_penTabFlatOuter[0]));
    line("m_penTabFlatOuter[1]", pen(m.m_penTabFlatOuter[1]));
    DZT_COLOR(m_clrHeaderNormalStart);
    DZT_COLOR(m_clrHeaderNormalFinish);
    DZT_COLOR(m_clrHeaderNormalBorder);
    DZT_COLOR(m_clrHeaderHighlightedStart);
    DZT_COLOR(m_clrHeaderHighlightedFinish);
    DZT_COLOR(m_clrHeaderHighlightedBorder);
    DZT_COLOR(m_clrHeaderPressedStart);
    DZT_COLOR(m_clrHeaderPressedFinish);
    DZT_COLOR(m_clrHeaderPressedBorder);
    DZT_COLOR(m_clrRibbonCategoryTextNormal);
    DZT_COLOR(m_clrRibbonCategoryTextHighlighted);
    DZT_COLOR(m_clrRibbonCategoryTextDisabled);
    DZT_COLOR(m_clrRibbonPanelCaptionTextNormal);
    DZT_COLOR(m_clrRibbonPanelCaptionTextHighlighted);
    DZT_COLOR(m_clrRibbonPanelTextNormal);
    DZT_COLOR(m_clrRibbonPanelTextHighlighted);
    DZT_COLOR(m_clrRibbonEditNormal);
    DZT_COLOR(m_clrRibbonEditHighlighted);
    DZT_COLOR(m_clrRibbonEditDisabled);
    DZT_COLOR(m_clrRibbonEditPressed);
    DZT_COLOR(m_clrRibbonEditBorderNormal);
    DZT_COLOR(m_clrRibbonEditBorderHighlighted);
    DZT_COLOR(m_clrRibbonEditBorderDisabled);
    DZT_COLOR(m_clrRibbonEditBorderPressed);
    DZT_COLOR(m_clrRibbonEditSelection);
    DZT_COLOR(m_clrRibbonEditBtnGradientStartNormal);
    DZT_COLOR(m_clrRibbonEditBtnGradientFinishNormal);
    DZT_COLOR(m_clrRibbonEditBtnBorderNormal);
    DZT_COLOR(m_clrRibbonEditBtnGradientStartHighlighted);
    DZT_COLOR(m_clrRibbonEditBtnGradientFinishHighlighted);
    DZT_COLOR(m_clrRibbonEditBtnGradientStartDisabled);
    DZT_COLOR(m_clrRibbonEditBtnGradientFinishDisabled);
    DZT_COLOR(m_clrRibbonEditBtnGradientStartPressed);
    DZT_COLOR(m_clrRibbonEditBtnGradientFinishPressed);
    DZT_COLOR(m_clrRibbonEditBtnBorderHighlighted);
    DZT_COLOR(m_clrRibbonEditBtnBorderDisabled);
    DZT_COLOR(m_clrRibbonEditBtnBorderPressed);
    for (int i = 0; i < 7; ++i) {
        // The label takes a letter of the string where the value takes the index: i = 0 gives [R],
        // i = 3 gives [G] and i = 6 gives [V]. The order of the letters must therefore stay that
        // of the array.
        const std::string n = "[" + std::string(1, "ROYGBIV"[i]) + "]";
        line(("m_clrRibbonContextTabText" + n).c_str(), color(m.m_clrRibbonContextTabText[i]));
        line(("m_clrRibbonContextTabTextHighlighted" + n).c_str(), color(m.m_clrRibbonContextTabTextHighlighted[i]));
        line(("m_clrRibbonContextCaptionText" + n).c_str(), color(m.m_clrRibbonContextCaptionText[i]));
    }
    DZT_COLOR(m_clrRibbonContextPanelCaptionTextNormal);
    DZT_COLOR(m_clrRibbonContextPanelCaptionTextHighlighted);
    DZT_COLOR(m_clrRibbonContextPanelTextNormal);
    DZT_COLOR(m_clrRibbonContextPanelTextHighlighted);
    DZT_COLOR(m_clrRibbonKeyTipTextNormal);
    DZT_COLOR(m_clrRibbonKeyTipTextDisabled);
    DZT_COLOR(m_clrRibbonHyperlinkInactive);
    DZT_COLOR(m_clrRibbonHyperlinkActive);
    DZT_COLOR(m_clrRibbonHyperlinkStatusbarInactive);
    DZT_COLOR(m_clrRibbonHyperlinkStatusbarActive);
    DZT_COLOR(m_clrOutlookCaptionTextNormal);
    DZT_COLOR(m_clrOutlookPageTextNormal);
    DZT_COLOR(m_clrOutlookPageTextHighlighted);
    DZT_COLOR(m_clrOutlookPageTextPressed);
    DZT_COLOR(m_clrPopupGradientLight);
    DZT_COLOR(m_clrPopupGradientDark);
#undef DZT_NUMBER
#undef DZT_COLOR
    line("m_strStylePrefix", text(m.m_strStylePrefix));
    // The table of defaults supplies the tags, so a renderer added there appears here without a
    // change. Each tag is looked up in the manager, and both an unknown renderer and one without a
    // valid image print as "empty".
    for (const auto& row : CMFCVisualManagerOffice2007::rendererDefaults()) {
        CMFCControlRenderer* r = m.GetRenderer(row.tagPath);
        line(("renderer " + row.tagPath).c_str(), r && r->IsValid() ? "image" : "empty");
    }
    // Same walk for the image sets. A set that exists prints its image size and count, for example
    // "16, 16, 12 images"; only a null pointer gives "empty", so a set without images still shows
    // its size and 0.
    for (const auto& row : CMFCVisualManagerOffice2007::imagesDefaults()) {
        CMFCToolBarImages* i = m.GetImages(row.tagPath);
        line(("images " + row.tagPath).c_str(),
            i ? size(i->GetImageSize().cx, i->GetImageSize().cy) + ", " + std::to_string(i->GetCount()) + " images"
              : "empty");
    }
    // From here on the values are those of the whole process and not of m, printed because
    // applying a style can change them as well.
    const AFX_GLOBAL_DATA& g = afxGlobalData;
    // Names and colours are paired by hand, since the names are to carry the prefix added below.
    // The colours are copied here, after the style was applied.
    const std::pair<const char*, COLORREF> globals[] = { { "clrBarFace", g.clrBarFace },
        { "clrBarShadow", g.clrBarShadow }, { "clrBarHilite", g.clrBarHilite }, { "clrBarDkShadow", g.clrBarDkShadow },
        { "clrBarLight", g.clrBarLight }, { "clrBarText", g.clrBarText }, { "clrCaptionText", g.clrCaptionText },
        { "clrMenuText", g.clrMenuText }, { "clrActiveCaption", g.clrActiveCaption },
        { "clrInactiveCaption", g.clrInactiveCaption }, { "clrInactiveCaptionText", g.clrInactiveCaptionText },
        { "clrHilite", g.clrHilite }, { "clrTextHilite", g.clrTextHilite } };
    for (const auto& [name, c] : globals)
        line((std::string("afxGlobalData.") + name).c_str(), color(c));
    // The brushes are printed beside their colours because they are separate objects: a brush not
    // rebuilt after a colour change would show as a difference between the two lines.
    line("afxGlobalData.brBarFace", brush(g.brBarFace));
    line("afxGlobalData.brActiveCaption", brush(g.brActiveCaption));
    line("afxGlobalData.brInactiveCaption", brush(g.brInactiveCaption));
    line("afxGlobalData.brHilite", brush(g.brHilite));
}

// Applies one style file to the process-wide manager and reports what happened. The order is
// display, system colours, style, dump, overlay, background, and each step builds on those before
// it. A style that does not load is reported as "loaded no" and still gives exit code 0; only bad
// arguments, a wrong manager or a failed PNG give another.
int runApply(const std::vector<std::string>& args)
{
    ApplyOptions o;
    if (std::string error; !parseApplyOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    // The display must be set before the system colours are read again, and both before the style
    // is applied, so that the style meets the wanted colour depth and contrast.
    applyDisplayOptions(o.display);
    dzt::afx::updateSystemColors();
    // GetInstance gives the base class; the members and the style functions used below exist only
    // in the derived one.
    auto* m = dynamic_cast<CdorVisualManager*>(CMFCVisualManager::GetInstance());
    if (m == nullptr) {
        std::fprintf(stderr, "dzthost: style apply: the visual manager is no CdorVisualManager\n");
        return 1;
    }
    auto& boxes = dzt::win::MessageBoxScript::instance();
    // The list of message boxes covers the whole process, so the count is remembered and only
    // boxes shown by this style are printed. With 2 calls before and 3 after, just index 2 is
    // printed.
    const std::size_t before = boxes.calls().size();
    // Must exist before the style is applied, as the grid library's lines are written to the debug
    // output during that call. The lines are read further down under --dump.
    dzt::sys::DebugCapture capture;
    m->SetStyleFile(dzt::fromUtf8(o.file).c_str());
    for (std::size_t i = before; i < boxes.calls().size(); ++i)
        std::printf("message %s: %s\n", CString(boxes.calls()[i].caption).toUtf8().c_str(),
            CString(boxes.calls()[i].text).toUtf8().c_str());
    std::printf("loaded %s type %d\n", m->m_bStyleLoaded ? "yes" : "no", m->m_nStyleType);
    if (o.dump) {
        printOwn(*m);
        printInherited(*m);
        line("s_strStyleFile", text(CdorVisualManager::s_strStyleFile));
        line("s_strStyleName", text(CdorVisualManager::s_strStyleName));
        // Has to match the text the grid library writes, up to the opening bracket; if that text
        // changes, the "grid received" lines vanish without an error.
        const std::u16string prefix = u"DorvanGl100x32: setGridColors(";
        for (const std::u16string& l : capture.lines())
            if (l.rfind(prefix, 0) == 0)
                line("grid received", CString(l.substr(prefix.size(), l.size() - prefix.size() - 1)).toUtf8());
    }
    // Comes after the dump, so the dump shows the manager as the style left it, and before the
    // background is prepared, so that the overlay is part of the picture.
    if (!o.overlay.empty())
        m->LoadBackgroundImage(dzt::fromUtf8(o.overlay).c_str());
    if (o.width > 0) {
        CDC screen;
        // A memory DC that matches the screen stands in for a window's DC, so no window is needed.
        screen.CreateCompatibleDC(nullptr);
        m->PrepareFrameBackground(&screen, static_cast<int>(o.width), static_cast<int>(o.height));
        // Printed before the PNG is written, so the state of the background is known even when
        // writing fails.
        std::printf("background %ldx%ld ready %s\n", o.width, o.height, m->m_bFrameBackgroundReady ? "yes" : "no");
        // The picture is read from the manager's own DC, into which the background was prepared,
        // and not from the DC passed in.
        if (auto written = dzt::gdi::writePng(m->m_dcFrameBackground.GetSafeHdc(), o.png); written.isError()) {
            std::fprintf(stderr, "dzthost: style apply: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
            return 1;
        }
    }
    return 0;
}

// The current visual manager when it is the library's; null, with the message printed, otherwise.
CdorVisualManager* currentManager(const char* command)
{
    // Callers get null both for a host that did not start and for a wrong manager, and turn either
    // into exit code 1. The command's name is used only in the second message.
    if (!startedHost())
        return nullptr;
    auto* manager = dynamic_cast<CdorVisualManager*>(CMFCVisualManager::GetInstance());
    if (manager == nullptr)
        std::fprintf(stderr, "dzthost: style %s: the visual manager is not the library's\n", command);
    return manager;
}

// Lists the colour editor's properties and can render them as a picture. args[0] is the word
// "editor"; the file and --png may follow in either order. Without a file the manager is shown as
// it stands.
int printEditor(const std::vector<std::string>& args)
{
    std::string png;
    std::string file;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // --png as the last argument has no value and fails this test; since it begins with "--"
        // it is not taken for the file either and ends as unknown.
        if (args[i] == "--png" && i + 1 < args.size()) {
            png = args[++i];
        } else if (file.empty() && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            std::fprintf(stderr, "dzthost: style editor: unknown argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    CdorVisualManager* manager = currentManager("editor");
    if (manager == nullptr)
        return 1;
    // Done before the grid is filled, since the grid takes its colours from the manager at that
    // moment.
    if (!file.empty())
        manager->SetStyleFile(dzt::fromUtf8(file).c_str());
    CMFCPropertyGridCtrl grid;
    manager->FillColorPropertyGrid(grid);
    // Counts the rows for the height of the picture: one for each group and one for each property
    // below it, whether printed or not. Two groups with 3 and 4 properties make 9 rows.
    int rows = 0;
    for (int g = 0; g < grid.GetPropertyCount(); ++g) {
        CMFCPropertyGridProperty* group = grid.GetProperty(g);
        ++rows;
        // rows is raised in the loop header so that the continue below does not skip it; otherwise
        // the picture would be too short for a property that is not a colour.
        for (int i = 0; i < group->GetSubItemsCount(); ++i, ++rows) {
            auto* p = dynamic_cast<CMFCPropertyGridColorProperty*>(group->GetSubItem(i));
            if (p == nullptr)
                continue;
            // The columns are group, name, current colour, default colour and description. The
            // temporary strings live until the call ends, so their pointers stay valid for printf.
            std::printf("%s\t%s\t%s\t%s\t%s\n", CString(group->GetName()).toUtf8().c_str(),
                CString(p->GetName()).toUtf8().c_str(), color(p->GetColor()).c_str(),
                color(p->GetAutomaticColor()).c_str(), p->GetDescription().toUtf8().c_str());
        }
    }
    // Brings the list out before any message on stderr, which is not buffered in the same way.
    std::fflush(stdout);
    if (png.empty())
        return 0;
    const int width = 480;
    // Width is fixed and the height fits the counted rows exactly, so the grid needs no scrolling
    // to show them.
    const int height = rows * grid.GetRowHeight();
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        std::fprintf(stderr, "dzthost: style editor: no %d x %d picture can be made\n", width, height);
        return 1;
    }
    CBitmap* before = dc.SelectObject(&bitmap);
    grid.paint(dc, CRect(0, 0, width, height));
    auto written = dzt::gdi::writePng(dc.GetSafeHdc(), png);
    // The old bitmap goes back first, because bitmap is destroyed before dc and must not be
    // selected then. The PNG is written above while it still is.
    dc.SelectObject(before);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost: style editor: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

// The data address of the colour editor's property NAME or GROUP/NAME; null when there is none or,
// with ambiguous set, when more than one group has it.
COLORREF* editorColour(CMFCPropertyGridCtrl& grid, const std::string& name, bool& ambiguous)
{
    // Split at the first slash: "A/B" looks for B in group A, while "B" looks in each group. An
    // empty group, as in "/B", also means no restriction.
    const std::size_t slash = name.find('/');
    const std::string group = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string prop = slash == std::string::npos ? name : name.substr(slash + 1);
    COLORREF* found = nullptr;
    ambiguous = false;
    for (int g = 0; g < grid.GetPropertyCount(); ++g) {
        CMFCPropertyGridProperty* gp = grid.GetProperty(g);
        if (!group.empty() && CString(gp->GetName()).toUtf8() != group)
            continue;
        for (int i = 0; i < gp->GetSubItemsCount(); ++i) {
            CMFCPropertyGridProperty* p = gp->GetSubItem(i);
            if (CString(p->GetName()).toUtf8() != prop)
                continue;
            // The search goes on after a hit to notice a second one. A second property of that
            // name in the same group counts as well, and then naming the group does not help.
            if (found != nullptr)
                ambiguous = true;
            // The property's data is the address of the colour it edits, stored as a number.
            // Writing through the returned pointer changes that colour directly and not the grid,
            // so the pointer is good only while its owner lives.
            found = reinterpret_cast<COLORREF*>(p->GetData());
        }
    }
    return ambiguous ? nullptr : found;
}

// "R,G,B", each 0 to 255.
bool readRgb(const std::string& text, COLORREF& out)
{
    // Walks the text with at as the start of the current part. For "255,128,0" the parts are 0 to
    // 3, 4 to 7 and 8 to 9, giving 255, 128 and 0.
    int v[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part runs to the end of the text, so in "1,2,3,4" it is "3,4" and its comma is
        // refused as no digit. With too few commas find returns npos.
        const std::size_t end = i < 2 ? text.find(',', at) : text.size();
        if (end == std::string::npos || end == at)
            return false;
        const std::string part = text.substr(at, end - at);
        // Only digits, and at most three, so signs, blanks and "0255" are refused and std::stoi
        // cannot throw for bad or too large input.
        if (part.find_first_not_of("0123456789") != std::string::npos || part.size() > 3)
            return false;
        v[i] = std::stoi(part);
        if (v[i] > 255)
            return false;
        at = end + 1;
    }
    // Reached only with three good parts, so a refused text leaves out untouched.
    out = RGB(BYTE(v[0]), BYTE(v[1]), BYTE(v[2]));
    return true;
}

// Applies a style, changes single colours in the manager and writes the result as a new style
// file. The arguments are fully checked before the host starts, and the names of the colours only
// after the style is applied, since they are looked up in the filled grid.
int runSave(const std::vector<std::string>& args)
{
    constexpr const char* usage = "usage: dzthost style save FILE --out OUT [--set NAME=R,G,B]...\n";
    // May be empty here when no file was given; that is caught together with a missing --out after
    // the loop.
    std::string file = args.size() > 1 ? args[1] : std::string();
    std::string out;
    // Kept in the order given, so when a colour is set twice the last one wins.
    std::vector<std::pair<std::string, COLORREF>> sets;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == "--set" && i + 1 < args.size()) {
            const std::string& set = args[++i];
            const std::size_t eq = set.find('=');
            COLORREF colour = 0;
            // Split at the first '=', with an empty name refused. "A/B=1,2,3" gives the name "A/B"
            // and the text "1,2,3"; the name is only looked up later.
            if (eq == std::string::npos || eq == 0 || !readRgb(set.substr(eq + 1), colour)) {
                std::fprintf(stderr, "dzthost: style save: '%s' is no NAME=R,G,B\n", set.c_str());
                return 2;
            }
            sets.emplace_back(set.substr(0, eq), colour);
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    // A first argument beginning with "--" is an option put where the file belongs, as in "save
    // --out".
    if (file.empty() || file.rfind("--", 0) == 0 || out.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    CdorVisualManager* manager = currentManager("save");
    if (manager == nullptr)
        return 1;
    // Must come before the colours are set, because applying a style would overwrite them.
    manager->SetStyleFile(dzt::fromUtf8(file).c_str());
    // Each colour through the address the colour editor's property of that name holds.
    CMFCPropertyGridCtrl grid;
    // The grid serves here only as a directory from names to addresses, so it need not be shown or
    // refreshed.
    manager->FillColorPropertyGrid(grid);
    for (const auto& [name, colour] : sets) {
        bool ambiguous = false;
        COLORREF* target = editorColour(grid, name, ambiguous);
        // Null covers both failures, and ambiguous tells them apart for the message. Colours set
        // earlier in the loop stay changed in the manager, but nothing has been written yet, so no
        // file results from a wrong name.
        if (target == nullptr) {
            std::fprintf(stderr, "dzthost: style save: %s colour '%s'%s\n", ambiguous ? "ambiguous" : "unknown",
                name.c_str(), ambiguous ? "; name it GROUP/NAME" : "");
            return 2;
        }
        *target = colour;
    }
    // Set directly: SetStyleFile(OUT) would apply OUT and lose what was applied.
    CdorVisualManager::s_strStyleFile = dzt::fromUtf8(out).c_str();
    // A failed save is a result of the command, so it goes to stdout like the success line and
    // shows in the exit code as 1.
    if (!dzt::ui::saveStyleFile(*manager, CdorVisualManager::s_strStyleFile)) {
        std::printf("not saved %s\n", out.c_str());
        return 1;
    }
    std::printf("saved %s\n", out.c_str());
    return 0;
}

} // namespace

// Chooses the subcommand by the first argument. defaults and parse want an exact number of
// arguments, and anything else falls through to the usage text; apply, save and editor get the
// whole list, with their own name at index 0, and check it themselves.
int runStyle(const std::vector<std::string>& args)
{
    if (args.size() == 1 && args[0] == "defaults") {
        printDefaults();
        return 0;
    }
    if (args.size() == 2 && args[0] == "parse")
        return printParse(args[1]);
    if (!args.empty() && args[0] == "apply")
        return runApply(args);
    if (!args.empty() && args[0] == "save")
        return runSave(args);
    if (!args.empty() && args[0] == "editor")
        return printEditor(args);
    std::fprintf(stderr, "dzthost: style: use 'style defaults', 'style parse FILE', 'style apply FILE ...', "
                         "'style save FILE --out OUT ...' or 'style editor [FILE] [--png OUT]'\n");
    return 2;
}

} // namespace dzthost
