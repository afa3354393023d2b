// The style file writer: the manager's current values as a tree document in
// the angle form, element by element in the order of the style element table
// (the one the reader walks), saved in the ANSI code page.

#include "ui/CdorVisualManagerStyleWriter.h"

#include "base/treedoc/CNode.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CTagManager.h"
#include "platform/sys/DebugOutput.h"
#include "ui/CdorVisualManager.h"
#include "ui/StyleElements.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The tree document's code page for style files: the ANSI code page.
constexpr int kStyleCodePage = 1252;

// Each value writer appends one element with one raw leaf of an empty name.
CNode* addElement(CNode& parent, LPCTSTR tag)
{
    // The new node is handed to the parent here and nothing in this code deletes it afterwards.
    // Callers keep only a plain pointer for filling the element further.
    return parent.addNode(new CNode(tag));
}
// The typed writers below turn their value into text and end here, so the shape of a value element
// is decided in one place. A change to the leaf reaches colours, flags, numbers, strings, sizes
// and rectangles alike.
void writeStyleValue(CNode& parent, LPCTSTR tag, const std::u16string& text)
{
    addElement(parent, tag)->addLeafValue(u"", text.c_str(), true);
}
// The text form is left to CTagManager, as it is for flags, numbers, sizes and rectangles; no
// formatting is done in the writers themselves.
void writeStyleColor(CNode& parent, LPCTSTR tag, COLORREF colour)
{
    writeStyleValue(parent, tag, CTagManager::FormatColor(colour));
}
void writeStyleBool(CNode& parent, LPCTSTR tag, BOOL flag)
{
    writeStyleValue(parent, tag, CTagManager::FormatBool(flag));
}
void writeStyleInt(CNode& parent, LPCTSTR tag, int value)
{
    writeStyleValue(parent, tag, CTagManager::FormatInt(value));
}
// Strings go out as they are. An empty string still gives an element, with an empty leaf.
void writeStyleString(CNode& parent, LPCTSTR tag, const CString& text)
{
    writeStyleValue(parent, tag, text.str());
}
// A null tag stands for the tag SIZE, which renderers and image lists use for their geometry; the
// ConstSize and IconSize rows pass their own. The tag comes before the parent here, unlike in most
// of the other writers.
void writeStyleSize(LPCTSTR tag, CNode& parent, int width, int height)
{
    writeStyleValue(parent, tag ? tag : u"SIZE", CTagManager::FormatSize(CSize(width, height)));
}
void writeStyleRect(const CRect& rect, CNode& parent, LPCTSTR tag)
{
    writeStyleValue(parent, tag, CTagManager::FormatRect(rect));
}

// Writes the geometry of one renderer, taken from its parameters. With a tag the parts go into a
// new element of that name under the parent; with a null tag they go straight into the parent,
// which the caller has opened already. The flags choose the optional parts.
void writeStyleRenderer(CNode& parent, const CMFCControlRenderer& renderer, LPCTSTR tag, bool interior,
    bool transparent, bool preMultiplyCheck, bool corners, bool sides)
{
    const CMFCControlRendererInfo& info = renderer.GetParams();
    // This test has to come before the element is made: a renderer with no image area then leaves
    // no empty element behind. With a null tag the element that the caller opened stays in the
    // tree without geometry.
    if (info.m_rectImage.IsRectEmpty())
        return;
    // A reference for either case, so that the lines below need not know whether the element is
    // new or was there before.
    CNode& into = tag ? *addElement(parent, tag) : parent;
    // Right and bottom equal width and height only when the rectangle starts at the origin. An
    // image rectangle of (0, 0, 20, 60) gives a SIZE of 20 by 60; one of (0, 20, 20, 40) gives no
    // SIZE, while the other parts still follow.
    if (info.m_rectImage.left == 0 && info.m_rectImage.top == 0)
        writeStyleSize(nullptr, into, info.m_rectImage.right, info.m_rectImage.bottom);
    // Corners are written even when all four values are 0, unlike the margins below, so the
    // element is there whenever the row asks for it.
    if (corners)
        writeStyleRect(info.m_rectCorners, into, u"CORNERS");
    // Sides and interior are margins: empty means all four are 0, as the renderer takes them.
    if (sides && !info.m_rectSides.IsRectNull())
        writeStyleRect(info.m_rectSides, into, u"SIDES");
    // IsRectNull is needed here and not IsRectEmpty: margins of (3, 3, 3, 3) have right equal to
    // left, so IsRectEmpty would call them empty and they would be lost. IsRectNull is true only
    // when all four values are 0.
    if (interior && !info.m_rectInter.IsRectNull())
        writeStyleRect(info.m_rectInter, into, u"INTERIOR");
    if (transparent)
        writeStyleColor(into, u"TRANSPARENT", info.m_clrTransparent);
    if (preMultiplyCheck)
        writeStyleBool(into, u"PREMLTCHECK", info.m_bPreMultiplyCheck);
}

// Describes an image list by the size of its images and, if asked for, its transparent colour. The
// pictures themselves are not put into the tree.
void writeStyleImages(CNode& parent, LPCTSTR tag, const CMFCToolBarImages& images, bool transparent)
{
    // The element is made with no look at the size first, so an image list whose size is 0 by 0
    // still appears in the file, unlike a renderer with an empty image rectangle.
    CNode* node = addElement(parent, tag);
    const CSize size = images.GetImageSize();
    writeStyleSize(nullptr, *node, size.cx, size.cy);
    if (transparent)
        writeStyleColor(*node, u"TRANSPARENT", images.GetTransparentColor());
}

// Reads the font back through its LOGFONT and writes five of its fields. Other fields, such as
// italic, underline and character set, do not go into the file.
void writeStyleFont(CNode& parent, LPCTSTR tag, const CFont& font)
{
    LOGFONT lf {};
    // A font that was never created has no handle to ask. The structure then stays all zero, and
    // the element is still written, with an empty face name and a height and width of 0.
    if (font.GetSafeHandle() != nullptr)
        font.GetLogFont(&lf);
    CNode* node = addElement(parent, tag);
    writeStyleString(*node, u"FACENAME", CString(lf.lfFaceName));
    // The height keeps its sign, which matters to GDI: a negative value such as -12 asks for a
    // character height, a positive one for a cell height.
    writeStyleInt(*node, u"HEIGHT", lf.lfHeight);
    writeStyleInt(*node, u"WIDTH", lf.lfWidth);
    // The weight is written as a word and not as a number. Where WeightWord has no word it returns
    // null, and the check below turns that into an empty string, so the WEIGHT element is present
    // in both cases.
    const char16_t* weight = CTagManager::WeightWord(lf.lfWeight);
    writeStyleString(*node, u"WEIGHT", CString(weight ? weight : u""));
    // Treated like the weight: a quality with no word gives an empty QUALITY element and not a
    // missing one.
    const char16_t* quality = CTagManager::QualityWord(lf.lfQuality);
    writeStyleString(*node, u"QUALITY", CString(quality ? quality : u""));
}

// The table has a single row for the whole tooltip, so the tags and the order of its child
// elements are fixed here and not by the table. All of them are written whatever their value; a
// new field needs its own line here.
void writeStyleToolTip(CNode& parent, LPCTSTR tag, const CMFCToolTipInfo& v)
{
    CNode* node = addElement(parent, tag);
    writeStyleBool(*node, u"BALLON", v.m_bBalloonTooltip);
    writeStyleBool(*node, u"DRAW_ICON", v.m_bDrawIcon);
    writeStyleBool(*node, u"DRAW_DESCRIPTION", v.m_bDrawDescription);
    writeStyleInt(*node, u"MAX_DESC_WIDTH", v.m_nMaxDescrWidth);
    writeStyleBool(*node, u"DRAW_SEPARATOR", v.m_bDrawSeparator);
    writeStyleBool(*node, u"ROUNDED_CORNERS", v.m_bRoundedCorners);
    writeStyleBool(*node, u"BOLD_LABEL", v.m_bBoldLabel);
    writeStyleColor(*node, u"COLOR_FILL", v.m_clrFill);
    writeStyleColor(*node, u"COLOR_FILLGRADIENT", v.m_clrFillGradient);
    writeStyleInt(*node, u"GRADIENT_ANGLE", v.m_nGradientAngle);
    writeStyleColor(*node, u"COLOR_TEXT", v.m_clrText);
    writeStyleColor(*node, u"COLOR_BORDER", v.m_clrBorder);
}

// The colour a pen was made with (GetObject with a LOGPEN).
COLORREF penColor(const CPen& pen)
{
    // The structure is cleared first and the handle tested before GetObject is called. A pen that
    // was not created, or that GetObject cannot describe, gives 0, which is black; the row is
    // therefore still written, with that colour.
    LOGPEN lp {};
    if (pen.GetSafeHandle() == nullptr || pen.GetObject(sizeof(lp), &lp) == 0)
        return 0;
    return lp.lopnColor;
}

// Ties the path of a table row to a colour member. Since a pointer to member holds no value, the
// colour is read from whichever manager is being saved, at the time of saving.
struct ManagerColour {
    const char* path;
    COLORREF CdorVisualManager::*member;
};
// Task groups ([0] normal, [1] special) and the context categories, written from set R ([0]).
struct ArrayColour {
    // Compared whole and with case against the path of the table row, so both must be spelled the
    // same.
    const char* path;
    // A function is used because a pointer to member can name an array but not one element of it.
    // The lambdas in the table capture nothing and so convert to this plain function pointer.
    COLORREF (*get)(CdorVisualManager&);
};
// The same idea as ManagerColour, but the member belongs to the one global afxGlobalData object.
// These colours are the same whichever manager is being saved.
struct GlobalColour {
    const char* path;
    COLORREF AFX_GLOBAL_DATA::*member;
};

// The colours the style file writes from a member of the manager.
const ManagerColour kManagerColours[] = {
    { "GLOBALS/FloatToolBarBorder", &CdorVisualManager::m_clrFloatToolBarBorder },
    { "GLOBALS/HighlightGradientDark", &CdorVisualManager::m_clrHighlightGradientDark },
    { "GLOBALS/HighlightGradientLight", &CdorVisualManager::m_clrHighlightGradientLight },
    { "GLOBALS/HighlightDnGradientDark", &CdorVisualManager::m_clrHighlightDnGradientDark },
    { "GLOBALS/HighlightDnGradientLight", &CdorVisualManager::m_clrHighlightDnGradientLight },
    { "GLOBALS/HighlightCheckedGradientDark", &CdorVisualManager::m_clrHighlightCheckedGradientDark },
    { "GLOBALS/HighlightCheckedGradientLight", &CdorVisualManager::m_clrHighlightCheckedGradientLight },
    { "GLOBALS/PressedButtonBorder", &CdorVisualManager::m_clrPressedButtonBorder },
    { "GLOBALS/MenuShadowColor", &CdorVisualManager::m_clrMenuShadow },
    { "MAINWND/CAPTION/ActiveStart", &CdorVisualManager::m_clrCaptionActiveStart },
    { "MAINWND/CAPTION/ActiveFinish", &CdorVisualManager::m_clrCaptionActiveFinish },
    { "MAINWND/CAPTION/InactiveStart", &CdorVisualManager::m_clrCaptionInactiveStart },
    { "MAINWND/CAPTION/InactiveFinish", &CdorVisualManager::m_clrCaptionInactiveFinish },
    { "MAINWND/CAPTION/ActiveText", &CdorVisualManager::m_clrCaptionActiveText },
    { "MAINWND/CAPTION/InactiveText", &CdorVisualManager::m_clrCaptionInactiveText },
    { "MAINWND/CAPTION/ActiveTitleText", &CdorVisualManager::m_clrCaptionActiveTitleText },
    { "MAINWND/CAPTION/InactiveTitleText", &CdorVisualManager::m_clrCaptionInactiveTitleText },
    { "MAINWND/MainClientArea", &CdorVisualManager::m_clrMainClientArea },
    { "EDIT/BorderNormal", &CdorVisualManager::m_clrEditBorderNormal },
    { "EDIT/BorderHighlighted", &CdorVisualManager::m_clrEditBorderHighlighted },
    { "EDIT/BorderDisabled", &CdorVisualManager::m_clrEditBorderDisabled },
    { "EDIT/Selection", &CdorVisualManager::m_clrEditSelection },
    { "COMBO/BorderNormal", &CdorVisualManager::m_clrComboBorderNormal },
    { "COMBO/BorderHighlighted", &CdorVisualManager::m_clrComboBorderHighlighted },
    { "COMBO/BorderDisabled", &CdorVisualManager::m_clrComboBorderDisabled },
    { "COMBO/BorderPressed", &CdorVisualManager::m_clrComboBorderPressed },
    { "COMBO/Selection", &CdorVisualManager::m_clrComboSelection },
    { "COMBO/BUTTON/GradientStartNormal", &CdorVisualManager::m_clrComboBtnGradientStartNormal },
    { "COMBO/BUTTON/GradientFinishNormal", &CdorVisualManager::m_clrComboBtnGradientFinishNormal },
    { "COMBO/BUTTON/BtnBorderNormal", &CdorVisualManager::m_clrComboBtnBorderNormal },
    { "COMBO/BUTTON/GradientStartHighlighted", &CdorVisualManager::m_clrComboBtnGradientStartHighlighted },
    { "COMBO/BUTTON/GradientFinishHighlighted", &CdorVisualManager::m_clrComboBtnGradientFinishHighlighted },
    { "COMBO/BUTTON/GradientStartDisabled", &CdorVisualManager::m_clrComboBtnGradientStartDisabled },
    { "COMBO/BUTTON/GradientFinishDisabled", &CdorVisualManager::m_clrComboBtnGradientFinishDisabled },
    { "COMBO/BUTTON/GradientStartPressed", &CdorVisualManager::m_clrComboBtnGradientStartPressed },
    { "COMBO/BUTTON/GradientFinishPressed", &CdorVisualManager::m_clrComboBtnGradientFinishPressed },
    { "COMBO/BUTTON/BtnBorderHighlighted", &CdorVisualManager::m_clrComboBtnBorderHighlighted },
    { "COMBO/BUTTON/BtnBorderDisabled", &CdorVisualManager::m_clrComboBtnBorderDisabled },
    { "COMBO/BUTTON/BtnBorderPressed", &CdorVisualManager::m_clrComboBtnBorderPressed },
    { "MENU/Light", &CdorVisualManager::m_clrMenuLight },
    { "MENU/Rarely", &CdorVisualManager::m_clrMenuRarelyUsed },
    { "MENU/Border", &CdorVisualManager::m_clrMenuBorder },
    { "MENU/Separator1", &CdorVisualManager::m_clrSeparator1 },
    { "MENU/Separator2", &CdorVisualManager::m_clrSeparator2 },
    { "MENU/GroupBackground", &CdorVisualManager::m_clrMenuGroupBackground },
    { "MENU/GroupText", &CdorVisualManager::m_clrMenuGroupText },
    { "MENU/ItemBorder", &CdorVisualManager::m_clrMenuItemBorder },
    { "MENU/TextNormal", &CdorVisualManager::m_clrMenuTextNormal },
    { "MENU/TextHighlighted", &CdorVisualManager::m_clrMenuTextHighlighted },
    { "MENU/TextDisabled", &CdorVisualManager::m_clrMenuTextDisabled },
    { "BARS/DEFAULT/Bkgnd", &CdorVisualManager::m_clrBarBkgnd },
    { "BARS/DEFAULT/GradientLight", &CdorVisualManager::m_clrBarGradientLight },
    { "BARS/DEFAULT/GradientDark", &CdorVisualManager::m_clrBarGradientDark },
    { "BARS/TOOLBAR/GradientLight", &CdorVisualManager::m_clrToolBarGradientLight },
    { "BARS/TOOLBAR/GradientDark", &CdorVisualManager::m_clrToolBarGradientDark },
    { "BARS/TOOLBAR/GradientVertLight", &CdorVisualManager::m_clrToolBarGradientVertLight },
    { "BARS/TOOLBAR/GradientVertDark", &CdorVisualManager::m_clrToolBarGradientVertDark },
    { "BARS/TOOLBAR/CustomizeButtonGradientLight", &CdorVisualManager::m_clrCustomizeButtonGradientLight },
    { "BARS/TOOLBAR/CustomizeButtonGradientDark", &CdorVisualManager::m_clrCustomizeButtonGradientDark },
    { "BARS/TOOLBAR/BottomLineColor", &CdorVisualManager::m_clrToolBarBottomLine },
    { "BARS/TOOLBAR/TextNormal", &CdorVisualManager::m_clrToolBarTextNormal },
    { "BARS/TOOLBAR/TextHighlighted", &CdorVisualManager::m_clrToolBarTextHighlighted },
    { "BARS/TOOLBAR/TextDisabled", &CdorVisualManager::m_clrToolBarTextDisabled },
    { "BARS/MENUBAR/GradientLight", &CdorVisualManager::m_clrMenuBarGradientLight },
    { "BARS/MENUBAR/GradientDark", &CdorVisualManager::m_clrMenuBarGradientDark },
    { "BARS/MENUBAR/GradientVertLight", &CdorVisualManager::m_clrMenuBarGradientVertLight },
    { "BARS/MENUBAR/GradientVertDark", &CdorVisualManager::m_clrMenuBarGradientVertDark },
    { "BARS/MENUBAR/TextNormal", &CdorVisualManager::m_clrMenuBarTextNormal },
    { "BARS/MENUBAR/TextHighlighted", &CdorVisualManager::m_clrMenuBarTextHighlighted },
    { "BARS/MENUBAR/TextDisabled", &CdorVisualManager::m_clrMenuBarTextDisabled },
    { "BARS/STATUSBAR/TextNormal", &CdorVisualManager::m_clrStatusBarTextNormal },
    { "BARS/STATUSBAR/TextDisabled", &CdorVisualManager::m_clrStatusBarTextDisabled },
    { "BARS/STATUSBAR/TextExtendedDisabled", &CdorVisualManager::m_clrStatusBarTextExtendedDisabled },
    { "BARS/CAPTIONBAR/GradientLight", &CdorVisualManager::m_clrCaptionBarGradientLight },
    { "BARS/CAPTIONBAR/GradientDark", &CdorVisualManager::m_clrCaptionBarGradientDark },
    { "BARS/CAPTIONBAR/TextNormal", &CdorVisualManager::m_clrCaptionBarText },
    { "TASK/GradientDark", &CdorVisualManager::m_clrTaskPaneGradientDark },
    { "TASK/GradientLight", &CdorVisualManager::m_clrTaskPaneGradientLight },
    { "TASK/GROUP/BORDER", &CdorVisualManager::m_clrTaskGroupBorder },
    { "TABS/TextColorActive", &CdorVisualManager::m_clrTabTextActive },
    { "TABS/TextColorInactive", &CdorVisualManager::m_clrTabTextInactive },
    { "TABS/FLAT/Black", &CdorVisualManager::m_clrTabFlatBlack },
    { "TABS/FLAT/Highlight", &CdorVisualManager::m_clrTabFlatHighlight },
    { "HEADER/NormalStart", &CdorVisualManager::m_clrHeaderNormalStart },
    { "HEADER/NormalFinish", &CdorVisualManager::m_clrHeaderNormalFinish },
    { "HEADER/NormalBorder", &CdorVisualManager::m_clrHeaderNormalBorder },
    { "HEADER/HighlightedStart", &CdorVisualManager::m_clrHeaderHighlightedStart },
    { "HEADER/HighlightedFinish", &CdorVisualManager::m_clrHeaderHighlightedFinish },
    { "HEADER/HighlightedBorder", &CdorVisualManager::m_clrHeaderHighlightedBorder },
    { "HEADER/PressedStart", &CdorVisualManager::m_clrHeaderPressedStart },
    { "HEADER/PressedFinish", &CdorVisualManager::m_clrHeaderPressedFinish },
    { "HEADER/PressedBorder", &CdorVisualManager::m_clrHeaderPressedBorder },
    { "RIBBON/CATEGORY/TAB/TextNormal", &CdorVisualManager::m_clrRibbonCategoryTextNormal },
    { "RIBBON/CATEGORY/TAB/TextHighlighted", &CdorVisualManager::m_clrRibbonCategoryTextHighlighted },
    { "RIBBON/CATEGORY/TAB/TextDisabled", &CdorVisualManager::m_clrRibbonCategoryTextDisabled },
    { "RIBBON/KEYTIP/TextNormal", &CdorVisualManager::m_clrRibbonKeyTipTextNormal },
    { "OUTLOOK/CAPTION/TextNormal", &CdorVisualManager::m_clrOutlookCaptionTextNormal },
    { "OUTLOOK/PAGEBUTTON/TextNormal", &CdorVisualManager::m_clrOutlookPageTextNormal },
    { "OUTLOOK/PAGEBUTTON/TextHighlighted", &CdorVisualManager::m_clrOutlookPageTextHighlighted },
    { "OUTLOOK/PAGEBUTTON/TextPressed", &CdorVisualManager::m_clrOutlookPageTextPressed },
    { "POPUP/GradientFillLight", &CdorVisualManager::m_clrPopupGradientLight },
    { "POPUP/GradientFillDark", &CdorVisualManager::m_clrPopupGradientDark },
    { "ModuleBar/ModuleBarButtonTextRegular", &CdorVisualManager::m_clrModuleBarButtonTextRegular },
    { "ModuleBar/ModuleBarButtonTextPressed", &CdorVisualManager::m_clrModuleBarButtonTextPressed },
    { "ModuleBar/ModuleBarButtonTextHighlighted", &CdorVisualManager::m_clrModuleBarButtonTextHighlighted },
    { "ModuleBar/ModuleBarButtonBorder", &CdorVisualManager::m_clrModuleBarButtonBorder },
    { "ModuleBar/ModuleBarButtonBorderM", &CdorVisualManager::m_clrModuleBarButtonBorderM },
    { "ModuleBar/ModuleBarButtonLine", &CdorVisualManager::m_clrModuleBarButtonLine },
    { "ModuleBar/ModuleBarButtonF", &CdorVisualManager::m_clrModuleBarButtonF },
    { "ModuleBar/ModuleBarButtonL", &CdorVisualManager::m_clrModuleBarButtonL },
    { "ModuleBar/ModuleBarSubBtn1H", &CdorVisualManager::m_clrModuleBarSubBtn1H },
    { "ModuleBar/ModuleBarSubBtn1L", &CdorVisualManager::m_clrModuleBarSubBtn1L },
    { "ModuleBar/ModuleBarSubBtn2H", &CdorVisualManager::m_clrModuleBarSubBtn2H },
    { "ModuleBar/ModuleBarSubBtn2L", &CdorVisualManager::m_clrModuleBarSubBtn2L },
    { "ModuleBar/ModuleBarSubBtn3", &CdorVisualManager::m_clrModuleBarSubBtn3 },
    { "ModuleBar/ModuleBarSubBtn4", &CdorVisualManager::m_clrModuleBarSubBtn4 },
    { "Misc/ToolBarButtonTextRegular", &CdorVisualManager::m_clrToolBarButtonTextRegular },
    { "Misc/ToolBarButtonTextPressed", &CdorVisualManager::m_clrToolBarButtonTextPressed },
    { "Misc/ToolBarButtonTextHighlighted", &CdorVisualManager::m_clrToolBarButtonTextHighlighted },
    { "Misc/GroupBoxStart", &CdorVisualManager::m_clrGroupBoxStart },
    { "Misc/GroupBoxFinisch", &CdorVisualManager::m_clrGroupBoxFinisch },
    { "Misc/GridFace", &CdorVisualManager::m_clrGridFace },
    { "Misc/GridShadow", &CdorVisualManager::m_clrGridShadow },
    { "Misc/MenuBarButtonBorderHighlighted", &CdorVisualManager::m_clrMenuBarButtonBorderHighlighted },
    { "RIBBON/PANEL/CAPTION/TextNormal", &CdorVisualManager::m_clrRibbonPanelCaptionTextNormal },
    { "RIBBON/PANEL/CAPTION/TextHighlighted", &CdorVisualManager::m_clrRibbonPanelCaptionTextHighlighted },
    { "RIBBON/PANEL/EDIT/Normal", &CdorVisualManager::m_clrRibbonEditNormal },
    { "RIBBON/PANEL/EDIT/Highlighted", &CdorVisualManager::m_clrRibbonEditHighlighted },
    { "RIBBON/PANEL/EDIT/Disabled", &CdorVisualManager::m_clrRibbonEditDisabled },
    { "RIBBON/PANEL/EDIT/Pressed", &CdorVisualManager::m_clrRibbonEditPressed },
    { "RIBBON/PANEL/EDIT/BorderNormal", &CdorVisualManager::m_clrRibbonEditBorderNormal },
    { "RIBBON/PANEL/EDIT/BorderHighlighted", &CdorVisualManager::m_clrRibbonEditBorderHighlighted },
    { "RIBBON/PANEL/EDIT/BorderDisabled", &CdorVisualManager::m_clrRibbonEditBorderDisabled },
    { "RIBBON/PANEL/EDIT/BorderPressed", &CdorVisualManager::m_clrRibbonEditBorderPressed },
    { "RIBBON/PANEL/EDIT/Selection", &CdorVisualManager::m_clrRibbonEditSelection },
    { "RIBBON/PANEL/EDIT/BUTTON/GradientStartNormal", &CdorVisualManager::m_clrRibbonEditBtnGradientStartNormal },
    { "RIBBON/PANEL/EDIT/BUTTON/GradientFinishNormal", &CdorVisualManager::m_clrRibbonEditBtnGradientFinishNormal },
    { "RIBBON/PANEL/EDIT/BUTTON/BtnBorderNormal", &CdorVisualManager::m_clrRibbonEditBtnBorderNormal },
    { "RIBBON/PANEL/EDIT/BUTTON/GradientStartHighlighted",
        &CdorVisualManager::m_clrRibbonEditBtnGradientStartHighlighted },
    { "RIBBON/PANEL/EDIT/BUTTON/GradientFinishHighlighted",
        &CdorVisualManager::m_clrRibbonEditBtnGradientFinishHighlighted },
    { "RIBBON/PANEL/EDIT/BUTTON/GradientStartDisabled", &CdorVisualManager::m_clrRibbonEditBtnGradientStartDisabled },
    { "RIBBON/PANEL/EDIT/BUTTON/GradientFinishDisabled", &CdorVisualManager::m_clrRibbonEditBtnGradientFinishDisabled },
    { "RIBBON/PANEL/EDIT/BUTTON/GradientStartPressed", &CdorVisualManager::m_clrRibbonEditBtnGradientStartPressed },
    { "RIBBON/PANEL/EDIT/BUTTON/GradientFinishPressed", &CdorVisualManager::m_clrRibbonEditBtnGradientFinishPressed },
    { "RIBBON/PANEL/EDIT/BUTTON/BtnBorderHighlighted", &CdorVisualManager::m_clrRibbonEditBtnBorderHighlighted },
    { "RIBBON/PANEL/EDIT/BUTTON/BtnBorderDisabled", &CdorVisualManager::m_clrRibbonEditBtnBorderDisabled },
    { "RIBBON/PANEL/EDIT/BUTTON/BtnBorderPressed", &CdorVisualManager::m_clrRibbonEditBtnBorderPressed },
    { "RIBBON/PANEL/TextNormal", &CdorVisualManager::m_clrRibbonPanelTextNormal },
    { "RIBBON/PANEL/TextHighlighted", &CdorVisualManager::m_clrRibbonPanelTextHighlighted },
    { "RIBBON/CONTEXT/PANEL/CAPTION/TextNormal", &CdorVisualManager::m_clrRibbonContextPanelCaptionTextNormal },
    { "RIBBON/CONTEXT/PANEL/CAPTION/TextHighlighted",
        &CdorVisualManager::m_clrRibbonContextPanelCaptionTextHighlighted },
    { "RIBBON/CONTEXT/PANEL/TextNormal", &CdorVisualManager::m_clrRibbonContextPanelTextNormal },
    { "RIBBON/CONTEXT/PANEL/TextHighlighted", &CdorVisualManager::m_clrRibbonContextPanelTextHighlighted },
    { "RIBBON/HYPERLINK/Inactive", &CdorVisualManager::m_clrRibbonHyperlinkInactive },
    { "RIBBON/HYPERLINK/Active", &CdorVisualManager::m_clrRibbonHyperlinkActive },
    { "RIBBON/HYPERLINK/StatusbarInactive", &CdorVisualManager::m_clrRibbonHyperlinkStatusbarInactive },
    { "RIBBON/HYPERLINK/StatusbarActive", &CdorVisualManager::m_clrRibbonHyperlinkStatusbarActive },
};

// The colours of the class library's global data (GLOBALS).
const GlobalColour kGlobalColours[] = {
    { "GLOBALS/BarText", &AFX_GLOBAL_DATA::clrBarText },
    { "GLOBALS/BarFace", &AFX_GLOBAL_DATA::clrBarFace },
    { "GLOBALS/ActiveCaption", &AFX_GLOBAL_DATA::clrActiveCaption },
    { "GLOBALS/CaptionText", &AFX_GLOBAL_DATA::clrCaptionText },
    { "GLOBALS/InactiveCaption", &AFX_GLOBAL_DATA::clrInactiveCaption },
    { "GLOBALS/InactiveCaptionText", &AFX_GLOBAL_DATA::clrInactiveCaptionText },
    { "GLOBALS/BarShadow", &AFX_GLOBAL_DATA::clrBarShadow },
    { "GLOBALS/BarDkShadow", &AFX_GLOBAL_DATA::clrBarDkShadow },
    { "GLOBALS/BarLight", &AFX_GLOBAL_DATA::clrBarLight },
    { "GLOBALS/Highlight", &AFX_GLOBAL_DATA::clrHilite },
    { "GLOBALS/HighlightText", &AFX_GLOBAL_DATA::clrTextHilite },
};

// The order of entries here, as in the two tables above, has no effect on the file: entries are
// found by path, and the style element table sets the order. An entry whose path is in no row of
// that table is not written.
const ArrayColour kArrayColours[] = {
    { "TASK/GROUP/NORMAL/CAPTION/DarkNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionDark[0]; } },
    { "TASK/GROUP/NORMAL/CAPTION/LightNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionLight[0]; } },
    { "TASK/GROUP/NORMAL/CAPTION/DarkHighlighted",
        [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionDarkHighlighted[0]; } },
    { "TASK/GROUP/NORMAL/CAPTION/LightHighlighted",
        [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionLightHighlighted[0]; } },
    { "TASK/GROUP/NORMAL/CAPTION/TextNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionText[0]; } },
    { "TASK/GROUP/NORMAL/CAPTION/TextHighlighted",
        [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionTextHighlighted[0]; } },
    { "TASK/GROUP/NORMAL/AREA/DarkNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupAreaDark[0]; } },
    { "TASK/GROUP/NORMAL/AREA/LightNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupAreaLight[0]; } },
    { "TASK/GROUP/SPECIAL/CAPTION/DarkNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionDark[1]; } },
    { "TASK/GROUP/SPECIAL/CAPTION/LightNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionLight[1]; } },
    { "TASK/GROUP/SPECIAL/CAPTION/DarkHighlighted",
        [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionDarkHighlighted[1]; } },
    { "TASK/GROUP/SPECIAL/CAPTION/LightHighlighted",
        [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionLightHighlighted[1]; } },
    { "TASK/GROUP/SPECIAL/CAPTION/TextNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionText[1]; } },
    { "TASK/GROUP/SPECIAL/CAPTION/TextHighlighted",
        [](CdorVisualManager& m) { return m.m_clrTaskGroupCaptionTextHighlighted[1]; } },
    { "TASK/GROUP/SPECIAL/AREA/DarkNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupAreaDark[1]; } },
    { "TASK/GROUP/SPECIAL/AREA/LightNormal", [](CdorVisualManager& m) { return m.m_clrTaskGroupAreaLight[1]; } },
    { "RIBBON/CONTEXT/CATEGORY/TAB/TextNormal", [](CdorVisualManager& m) { return m.m_clrRibbonContextTabText[0]; } },
    { "RIBBON/CONTEXT/CATEGORY/TAB/TextHighlighted",
        [](CdorVisualManager& m) { return m.m_clrRibbonContextTabTextHighlighted[0]; } },
    { "RIBBON/CONTEXT/CATEGORY/CAPTION/TextNormal",
        [](CdorVisualManager& m) { return m.m_clrRibbonContextCaptionText[0]; } },
};

// Finds the colour for a path in three tables, then among the pens, then among the fixed values;
// the first match wins. A path found nowhere gives no value, and writeRow then writes no element
// for that row.
std::optional<COLORREF> currentColour(CdorVisualManager& m, std::string_view path)
{
    // The left side is a string_view, so this compares characters and not addresses. The search is
    // linear, and runs once for each colour row of a save.
    for (const ManagerColour& c : kManagerColours)
        if (path == c.path)
            return m.*(c.member);
    for (const ArrayColour& c : kArrayColours)
        if (path == c.path)
            return c.get(m);
    // The member pointer is applied to the global object here; the manager passed in plays no
    // part.
    for (const GlobalColour& c : kGlobalColours)
        if (path == c.path)
            return afxGlobalData.*(c.member);
    // The manager keeps these four as pens and not as colours, so the colour has to be got back
    // from the pen. In both arrays index 0 is the normal state and index 1 the active one.
    if (path == "TABS/FLAT/BorderInnerNormal")
        return penColor(m.m_penTabFlatInner[0]);
    if (path == "TABS/FLAT/BorderInnerActive")
        return penColor(m.m_penTabFlatInner[1]);
    if (path == "TABS/FLAT/BorderOuterNormal")
        return penColor(m.m_penTabFlatOuter[0]);
    if (path == "TABS/FLAT/BorderOuterActive")
        return penColor(m.m_penTabFlatOuter[1]);
    // Fixed values, not the current ones.
    if (path == "MENU/COLORS/Black")
        return RGB(86, 125, 177);
    if (path == "MENU/COLORS/Black2")
        return RGB(21, 66, 139);
    // An empty optional and not 0, since 0 is a real colour, black, and would be written as such.
    return std::nullopt;
}

// The renderer a table row names: the context categories are written from the first set (R),
// a pair of tab renderers from its first.
CMFCControlRenderer* rowRenderer(CdorVisualManager& m, std::string_view path)
{
    // The trailing slash belongs to the prefix: it keeps a longer name that merely begins with
    // CATEGORY from matching, and leaves the rest without a leading slash.
    constexpr std::string_view context = "RIBBON/CONTEXT/CATEGORY/";
    // Taking substr from 0 is fine for a path shorter than the prefix: the length is cut to what
    // is there, and the comparison simply fails.
    if (path.substr(0, context.size()) == context) {
        // The file's path has no set in it, while the manager's renderer names do.
        // RIBBON/CONTEXT/CATEGORY/TAB/BUTTON, for instance, leaves TAB/BUTTON as the rest, and the
        // renderer asked for is RIBBON/CONTEXT/CATEGORY/R/TAB.
        std::string_view rest = path.substr(context.size());
        std::string set = std::string(context) + "R/";
        if (rest == "BACK")
            return m.GetRenderer(set + "BACK");
        // The last part is dropped for the tab and for the caption below, so adding the rest to
        // the set's name would not do; each name is mapped by hand.
        if (rest == "TAB/BUTTON")
            return m.GetRenderer(set + "TAB");
        if (rest == "CAPTION/BACK")
            return m.GetRenderer(set + "CAPTION");
        if (rest == "BUTTON_DEFAULT")
            return m.GetRenderer(set + "BUTTON_DEFAULT");
        // A context path outside the four above has no renderer, and the caller writes nothing for
        // it.
        return nullptr;
    }
    // Outside the context categories the path in the table and the manager's name for the renderer
    // are the same.
    return m.GetRenderer(path);
}

// Copies each char into one UTF-16 unit with no code page conversion. That is right for ASCII tags
// such as those in this code; it would not decode UTF-8 or ANSI text.
std::u16string widen(std::string_view s)
{
    return std::u16string(s.begin(), s.end());
}

// The written elements by path; an element made on its first use where the table names no row
// of its own (the caption buttons' NORMAL and SMALL, whose rest is a renderer).
class StyleTree {
public:
    // The root is entered under the empty path, which is what parentOf gives for a path without a
    // slash. This is where the recursion in node ends; without the entry it would not stop.
    explicit StyleTree(CNode* root) { m_nodes.emplace("", root); }
    // Only looks, and makes nothing. writeRow depends on this to tell an element that is already
    // open from one still to be made, which node could not tell it.
    bool has(const std::string& path) const { return m_nodes.count(path) != 0; }
    // Returns the element for a path, making it and any ancestors that are not there yet. On a
    // fresh tree, node of MAINWND/CAPTION first makes MAINWND under the root and then CAPTION
    // under it; a second call returns the same element.
    CNode& node(const std::string& path)
    {
        if (auto it = m_nodes.find(path); it != m_nodes.end())
            return *it->second;
        // The parent comes first, since the new element is appended to it. An element's place
        // among its siblings is thus set by when its path is first used, which follows the order
        // of the table rows.
        CNode& parent = node(parentOf(path));
        CNode* made = addElement(parent, widen(tagOf(path)).c_str());
        // Without this entry the next row under the same path would open a second element with the
        // same tag.
        m_nodes.emplace(path, made);
        return *made;
    }
    // Everything before the last slash: A/B/C gives A/B, and a path without a slash gives the
    // empty path of the root.
    static std::string parentOf(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash);
    }
    // The counterpart of parentOf: A/B/C gives C, and a path without a slash is its own tag.
    static std::string tagOf(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

private:
    // The pointers are borrowed; the tree under the root must outlive this map's use. Only
    // elements made by node are entered. Those the value writers append are not, so has stays
    // false for them.
    std::map<std::string, CNode*> m_nodes;
};

// Puts one table row into the tree. The form picks the writer, and the path picks the value; a row
// whose path is not known for its form adds no value element. Rows must come in table order, as
// elements are appended as they arrive.
void writeRow(CdorVisualManager& m, StyleTree& tree, const dzt::ui::StyleElement& row)
{
    using dzt::ui::StyleForm;
    const std::string path = row.path;
    const std::u16string tag = widen(StyleTree::tagOf(path));
    // Element rows are dealt with before the parent is looked up, because they must be entered in
    // the tree under their own path, where the rows beneath them will look for it. The case in the
    // switch is therefore never reached.
    if (row.form == StyleForm::Element) {
        tree.node(path);
        return;
    }
    // Looked up before it is known whether there is a value, so a row that turns out to write
    // nothing may still have opened its parent element.
    CNode& parent = tree.node(StyleTree::parentOf(path));
    switch (row.form) {
    case StyleForm::Element:
        break;
    case StyleForm::Colour:
        // Tests whether a colour was found, not what it is, so black is written like any other
        // colour.
        if (std::optional<COLORREF> colour = currentColour(m, path))
            writeStyleColor(parent, tag.c_str(), *colour);
        break;
    case StyleForm::Bool:
        if (path == "MAINWND/CAPTION/TextCenter")
            writeStyleBool(parent, tag.c_str(), m.m_bCaptionTextCenter);
        break;
    case StyleForm::Int:
        // The number is a constant and does not come from the manager, whereas the border size
        // further down is the manager's current value.
        if (path == "VERSION/NUMBER")
            writeStyleInt(parent, tag.c_str(), 2007);
        else if (path == "VERSION/TYPE")
            writeStyleInt(parent, tag.c_str(), 20); // whatever m_nStyleType holds
        else if (path == "MENU/BorderSize")
            writeStyleInt(parent, tag.c_str(), m.m_nMenuBorderSize);
        break;
    case StyleForm::Size: {
        // The slashes on both sides make sure that SMALL is a whole part of the path with
        // something below it. The result picks the second entry of the caption button sizes; any
        // other path takes the first.
        const bool small = path.find("/SMALL/") != std::string::npos;
        if (tag == u"ConstSize") {
            const CSize& s = m.m_szCaptionButtons[small ? 1 : 0];
            writeStyleSize(tag.c_str(), parent, s.cx, s.cy);
        } else if (tag == u"IconSize") {
            // The icon size has no member of its own and is taken from the images of the CLOSE
            // button next to it. For a path ending in SMALL/IconSize, the images asked for are
            // those whose path ends in SMALL/CLOSE.
            CMFCToolBarImages* close = m.GetImages(StyleTree::parentOf(path) + "/CLOSE");
            // With no CLOSE images a default CSize is used, and the IconSize element is written
            // all the same.
            const CSize s = close ? close->GetImageSize() : CSize();
            writeStyleSize(tag.c_str(), parent, s.cx, s.cy);
        }
        break;
    }
    case StyleForm::Rect:
        break;
    case StyleForm::Text:
        // The style name is a member of the class and so shared by its managers; the other three
        // strings belong to the manager being saved. None is tested for being empty.
        if (path == "VERSION/ID_PREFIX")
            writeStyleString(parent, tag.c_str(), m.m_strStylePrefix);
        else if (path == "DESCRIPTION/NAME")
            writeStyleString(parent, tag.c_str(), CdorVisualManager::s_strStyleName);
        else if (path == "MAINWND/FRAME_BKGND")
            writeStyleString(parent, tag.c_str(), m.m_strFrameBackgroundFile);
        else if (path == "MAINWND/CaptionBtns")
            writeStyleString(parent, tag.c_str(), m.m_strCaptionButtonsFile);
        break;
    case StyleForm::Font:
        if (path == "MAINWND/CAPTION/FONT")
            writeStyleFont(parent, tag.c_str(), m.m_fontCaption);
        break;
    case StyleForm::Tooltip:
        // The path test matters even for forms with one known row: another tooltip row added to
        // the table would write nothing until its source is named here, and the same goes for
        // fonts.
        if (path == "GLOBALS/TOOLTIP")
            writeStyleToolTip(parent, tag.c_str(), m.m_ToolTipParams);
        break;
    case StyleForm::Renderer:
        // A null renderer, whether from the name mapping or from the manager, leaves the row out.
        if (CMFCControlRenderer* r = rowRenderer(m, path)) {
            // Which parts a renderer writes is decided row by row, through bits in the table. Each
            // is turned into a bool by itself, so a row may ask for any mix of corners, sides and
            // transparent colour.
            const bool corners = (row.written & dzt::ui::kWriteCorners) != 0;
            const bool sides = (row.written & dzt::ui::kWriteSides) != 0;
            const bool transparent = (row.written & dzt::ui::kWriteTransparent) != 0;
            // An element the table opened already (NORMAL, SMALL) takes the geometry itself.
            if (tree.has(path))
                writeStyleRenderer(tree.node(path), *r, nullptr, false, transparent, false, corners, sides);
            else
                writeStyleRenderer(parent, *r, tag.c_str(), false, transparent, false, corners, sides);
        }
        break;
    case StyleForm::Images:
        // Images are asked for by the row's own path, without the mapping that renderers need. Of
        // the row's bits only the one for the transparent colour counts here; the size is always
        // written.
        if (CMFCToolBarImages* images = m.GetImages(path))
            writeStyleImages(parent, tag.c_str(), *images, (row.written & dzt::ui::kWriteTransparent) != 0);
        break;
    }
}

} // namespace

namespace dzt::ui {

// Builds the whole tree from the manager's current values, one table row at a time. The caller
// owns the root that is returned and must delete it.
CNode* buildStyleTree(CdorVisualManager& manager)
{
    // Held by a unique_ptr while rows are being written, so the root is freed if one of them
    // throws.
    auto root = std::make_unique<CNode>(u"STYLE");
    root->setAngleForm(true);
    // Lives only as long as this function: it is an index for finding elements by path, and its
    // end leaves the nodes in place.
    StyleTree tree(root.get());
    for (const StyleElement& row : styleElements())
        writeRow(manager, tree, row);
    // Gives up ownership only once all the rows are in, so the caller never gets a half-built
    // tree.
    return root.release();
}

// Saves one given manager. False means that no path was given or that the file could not be saved;
// either case is also reported to the debug output.
bool saveStyleFile(CdorVisualManager& manager, const CString& path)
{
    // Tested before the tree is built, as there would be nowhere to put it.
    if (path.IsEmpty()) {
        dzt::sys::debugOutput(u"CdorVisualManager: no style file is set; nothing saved");
        return false;
    }
    // Takes over the raw root at once, so it is freed on both ways out below.
    std::unique_ptr<CNode> root(buildStyleTree(manager));
    if (!root->saveFile(path, false, true, false, kStyleCodePage)) {
        dzt::sys::debugOutput(
            u"CdorVisualManager: style file '" + path.str() + u"' not saved; an existing one is kept");
        return false;
    }
    return true;
}

// The same for callers that have no manager at hand: it takes the current visual manager of the
// application and adds a third reason for returning false, a manager of another class.
bool saveStyleFile(const CString& path)
{
    // The cast gives null for a manager of another class and also for a null pointer, so the one
    // test below covers both. The manager is only borrowed here.
    auto* manager = dynamic_cast<CdorVisualManager*>(CMFCVisualManager::GetInstance());
    if (manager == nullptr) {
        dzt::sys::debugOutput(
            u"CdorVisualManager: the current visual manager is none of ours; '" + path.str() + u"' not saved");
        return false;
    }
    return saveStyleFile(*manager, path);
}

} // namespace dzt::ui

// Saves this manager, even if it is not the application's current one, to the path held in the
// class's shared s_strStyleFile.
void CdorVisualManager::SaveStyleFile()
{
    // The function returns nothing, so an unset path or a failed save shows only in the debug
    // output. A caller that needs the result can use dzt::ui::saveStyleFile itself.
    dzt::ui::saveStyleFile(*this, s_strStyleFile);
}
