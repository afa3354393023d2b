/*
 * Describes the elements of a tagged style text in one ordered table and checks a given text
 * against it. walkStyleText goes through the rows in table order, while StyleWalk cuts the
 * matching element out of the remaining text of its parent, so what is left at the end is what no
 * row asked for. A value cut out this way goes to reformatStyleValue, which parses it by the row's
 * form and writes it again in the formatter's spelling. The table is built once and then stays
 * unchanged, so findings can point into it. Row order matters: child rows must come before a row
 * that takes the rest of the same element as its value.
 */
#include "ui/StyleElements.h"

#include "platform/afx/CTagManager.h"

#include <algorithm>
#include <map>
#include <memory>

namespace dzt::ui {

namespace {

// Combined masks for the written field. reformatStyleValue tests the bits one at a time, so a kCS
// row such as MAINWND/BORDER or BARS/STATUSBAR/BACK passes true for both corners and sides when
// its renderer is formatted.
constexpr unsigned kCS = kWriteCorners | kWriteSides;
// For renderers whose transparent colour is written along with the corners: BARS/MENUBAR/BUTTON
// and TABS/FLAT/BUTTON.
constexpr unsigned kCT = kWriteCorners | kWriteTransparent;

// A row for an element that only groups others. The walk reports whether it exists and never
// parses its text. Child rows do not depend on it, because StyleWalk opens missing parents by
// itself; MAINWND/CAPTION/BUTTONS/NORMAL, for one, has children but no such row.
StyleElement el(const char* path, const char* effects = "") { return { path, StyleForm::Element, "", "", effects }; }
// A colour row. The fallback is free text: either the path of another row, as in
// "GLOBALS/HighlightGradientLight", or a member or system value, as in "afxGlobalData.clrWindow".
// The walk does not resolve it, so an absent colour is reported as Missing even when a fallback is
// named.
StyleElement clr(const char* path, const char* target, const char* fallback = "", const char* effects = "")
{
    // The braces fill StyleElement by position. Target, fallback and effects are all plain
    // strings, so two of them swapped here would still compile and merely describe the row
    // wrongly.
    return { path, StyleForm::Colour, target, fallback, effects };
}
// The same as clr for the other single values, with the form given by the caller, because it
// decides which parser and formatter reformatStyleValue picks.
StyleElement val(StyleForm form, const char* path, const char* target, const char* fallback = "",
    const char* effects = "")
{
    return { path, form, target, fallback, effects };
}
// A renderer row. The bitmap is a resource name, except in the RIBBON/CONTEXT/CATEGORY rows, where
// one row covers seven colour sets: there it is only the common tail, such as CATEGORY_BACK, and
// the effects text shows the full pattern. By default only corners are asked for, so rows that
// need sides or the transparent colour must pass their own mask.
StyleElement rnd(const char* path, const char16_t* bitmap, unsigned written = kWriteCorners, const char* effects = "")
{
    // The parameters put the bitmap before the effects, since most rows give no effects; the
    // structure has them the other way round, so the order changes here.
    return { path, StyleForm::Renderer, "renderer", "", effects, bitmap, written };
}
// An image-list row. Unlike rnd it does not ask for corners by default; rows that should keep
// their transparent colour, such as BARS/TOOLBAR/GRIPPER, pass kWriteTransparent.
StyleElement img(const char* path, const char16_t* bitmap, unsigned written = kWriteSizeOnly)
{
    return { path, StyleForm::Images, "images", "", "", bitmap, written };
}

// Builds the table of paths, relative to STYLE, with tags joined by slashes. The walk uses only
// path, form and written. Target, fallback, effects and bitmap describe what a value is for, so
// conditions in the effects text are not carried out: with COMBO/BUTTON/IMAGE present, the colours
// after it are still looked up and reported. Tag names must be spelled as in the style text,
// including mixed case such as ModuleBar and odd spellings such as GroupBoxFinisch.
std::vector<StyleElement> makeTable()
{
    using F = StyleForm;
    // The EDIT and COMBO rows stand before MENU, whose ItemBorder row sets this same member. Their
    // fallback is therefore the value the member had before, not the one the style text gives. The
    // pointer may go into the returned rows because it refers to a string literal, which outlives
    // this function.
    const char* const kMenuItemBorderBefore = "m_clrMenuItemBorder before MENU";
    // Rows are walked from top to bottom, and looking up an element removes it from its parent.
    // Where an element has both child rows and a value of its own, the children must come first:
    // NORMAL/ConstSize and NORMAL/IconSize are taken out of MAINWND/CAPTION/BUTTONS/NORMAL, then
    // the NORMAL row reads what remains as a renderer. With NORMAL first, the element would
    // already be gone when its children are looked up, and they would be reported as Missing.
    return {
        el("", "no style is applied when missing"),
        el("VERSION"),
        val(F::Int, "VERSION/NUMBER", "format version 2007", "", "any other value: the style is not applied"),
        val(F::Int, "VERSION/TYPE", "m_nStyleType", "20", "below 10: multiplied by 10"),
        val(F::Text, "VERSION/ID_PREFIX", "m_strStylePrefix", "", "surrounding blanks removed"),
        el("DESCRIPTION"),
        val(F::Text, "DESCRIPTION/NAME", "s_strStyleName"),

        el("GLOBALS"),
        clr("GLOBALS/BarText", "afxGlobalData.clrBarText"),
        clr("GLOBALS/BarFace", "afxGlobalData.clrBarFace", "", "read: brBarFace rebuilt, m_clrMenuShadow the same"),
        clr("GLOBALS/ActiveCaption", "afxGlobalData.clrActiveCaption", "",
            "read: clrInactiveCaption the same, brActiveCaption rebuilt"),
        clr("GLOBALS/CaptionText", "afxGlobalData.clrCaptionText", "", "read: clrInactiveCaptionText the same"),
        clr("GLOBALS/InactiveCaption", "afxGlobalData.clrInactiveCaption", "", "brInactiveCaption rebuilt always"),
        clr("GLOBALS/InactiveCaptionText", "afxGlobalData.clrInactiveCaptionText"),
        clr("GLOBALS/BarShadow", "afxGlobalData.clrBarShadow"),
        clr("GLOBALS/BarDkShadow", "afxGlobalData.clrBarDkShadow"),
        clr("GLOBALS/BarLight", "afxGlobalData.clrBarLight"),
        clr("GLOBALS/FloatToolBarBorder", "m_clrFloatToolBarBorder", "", "m_brFloatToolBarBorder rebuilt always"),
        clr("GLOBALS/HighlightGradientDark", "m_clrHighlightGradientDark"),
        clr("GLOBALS/HighlightGradientLight", "m_clrHighlightGradientLight"),
        clr("GLOBALS/HighlightDnGradientDark", "m_clrHighlightDnGradientDark", "GLOBALS/HighlightGradientLight"),
        clr("GLOBALS/HighlightDnGradientLight", "m_clrHighlightDnGradientLight", "GLOBALS/HighlightGradientDark"),
        clr("GLOBALS/HighlightCheckedGradientDark", "m_clrHighlightCheckedGradientDark",
            "GLOBALS/HighlightDnGradientLight"),
        clr("GLOBALS/HighlightCheckedGradientLight", "m_clrHighlightCheckedGradientLight",
            "GLOBALS/HighlightDnGradientDark"),
        clr("GLOBALS/PressedButtonBorder", "m_clrPressedButtonBorder"),
        clr("GLOBALS/Highlight", "afxGlobalData.clrHilite", "",
            "only with HighlightText; then brHilite rebuilt"),
        clr("GLOBALS/HighlightText", "afxGlobalData.clrTextHilite", "", "only with Highlight"),
        clr("GLOBALS/MenuShadowColor", "m_clrMenuShadow"),
        val(F::Tooltip, "GLOBALS/TOOLTIP", "m_ToolTipParams", "", "m_bToolTipParamsLoaded whether read"),

        el("MAINWND"),
        el("MAINWND/CAPTION"),
        val(F::Font, "MAINWND/CAPTION/FONT", "m_fontCaption", "the system's caption font"),
        clr("MAINWND/CAPTION/ActiveStart", "m_clrCaptionActiveStart"),
        clr("MAINWND/CAPTION/ActiveFinish", "m_clrCaptionActiveFinish"),
        clr("MAINWND/CAPTION/InactiveStart", "m_clrCaptionInactiveStart"),
        clr("MAINWND/CAPTION/InactiveFinish", "m_clrCaptionInactiveFinish"),
        clr("MAINWND/CAPTION/ActiveText", "m_clrCaptionActiveText"),
        clr("MAINWND/CAPTION/InactiveText", "m_clrCaptionInactiveText"),
        clr("MAINWND/CAPTION/ActiveTitleText", "m_clrCaptionActiveTitleText"),
        clr("MAINWND/CAPTION/InactiveTitleText", "m_clrCaptionInactiveTitleText"),
        val(F::Bool, "MAINWND/CAPTION/TextCenter", "m_bCaptionTextCenter"),
        rnd("MAINWND/CAPTION/BORDER", u"IDB_OFFICE2007_MAINBORDER_CAPTION"),
        el("MAINWND/CAPTION/BUTTONS"),
        val(F::Size, "MAINWND/CAPTION/BUTTONS/NORMAL/ConstSize", "m_szCaptionButtons[0]", "SM_CXSIZE, SM_CYSIZE"),
        val(F::Size, "MAINWND/CAPTION/BUTTONS/NORMAL/IconSize", "system-button images", "",
            "present: the close, restore, maximize and minimize images reloaded at this size"),
        rnd("MAINWND/CAPTION/BUTTONS/NORMAL", u"IDB_OFFICE2007_SYS_BTN_BACK", kWriteCorners,
            "the rest of the element"),
        val(F::Size, "MAINWND/CAPTION/BUTTONS/SMALL/ConstSize", "m_szCaptionButtons[1]",
            "SM_CXSMSIZE, SM_CYSMSIZE"),
        val(F::Size, "MAINWND/CAPTION/BUTTONS/SMALL/IconSize", "small system-button images", "",
            "present: the _S images reloaded at this size"),
        rnd("MAINWND/CAPTION/BUTTONS/SMALL", u"IDB_OFFICE2007_SYS_BTN_BACK", kWriteCorners, "the rest of the element"),
        rnd("MAINWND/BORDER", u"IDB_OFFICE2007_MAINBORDER", kCS),
        rnd("MAINWND/BORDER_MDICHILD", u"IDB_OFFICE2007_MDICHILDBORDER", kCS),
        clr("MAINWND/MainClientArea", "m_clrMainClientArea", "", "read: m_brMainClientArea rebuilt"),
        val(F::Text, "MAINWND/FRAME_BKGND", "m_strFrameBackgroundFile", "",
            "read: m_imgFrameBackground loaded beside the style file"),
        val(F::Text, "MAINWND/CaptionBtns", "m_strCaptionButtonsFile", "",
            "read: the caption-button images loaded beside the style file"),

        el("EDIT"),
        clr("EDIT/BorderNormal", "m_clrEditBorderNormal", "afxGlobalData.clrWindow"),
        clr("EDIT/BorderHighlighted", "m_clrEditBorderHighlighted", kMenuItemBorderBefore),
        clr("EDIT/BorderDisabled", "m_clrEditBorderDisabled", "afxGlobalData.clrBtnShadow"),
        clr("EDIT/Selection", "m_clrEditSelection", "afxGlobalData.clrHilite"),

        el("COMBO"),
        clr("COMBO/BorderNormal", "m_clrComboBorderNormal", "afxGlobalData.clrWindow"),
        clr("COMBO/BorderHighlighted", "m_clrComboBorderHighlighted", kMenuItemBorderBefore),
        clr("COMBO/BorderDisabled", "m_clrComboBorderDisabled", "afxGlobalData.clrBtnShadow"),
        clr("COMBO/BorderPressed", "m_clrComboBorderPressed", "COMBO/BorderHighlighted"),
        clr("COMBO/Selection", "m_clrComboSelection", "afxGlobalData.clrHilite"),
        el("COMBO/BUTTON"),
        clr("COMBO/BUTTON/GradientStartNormal", "m_clrComboBtnGradientStartNormal",
            "m_clrToolBarGradientDark before BARS"),
        clr("COMBO/BUTTON/GradientFinishNormal", "m_clrComboBtnGradientFinishNormal",
            "m_clrToolBarGradientLight before BARS"),
        clr("COMBO/BUTTON/BtnBorderNormal", "m_clrComboBtnBorderNormal", "afxGlobalData.clrWindow"),
        rnd("COMBO/BUTTON/IMAGE", u"IDB_OFFICE2007_COMBOBOX_BTN", kWriteCorners,
            "present: the nine following colours are not read"),
        clr("COMBO/BUTTON/GradientStartHighlighted", "m_clrComboBtnGradientStartHighlighted",
            "GLOBALS/HighlightGradientDark"),
        clr("COMBO/BUTTON/GradientFinishHighlighted", "m_clrComboBtnGradientFinishHighlighted",
            "GLOBALS/HighlightGradientLight"),
        clr("COMBO/BUTTON/GradientStartDisabled", "m_clrComboBtnGradientStartDisabled", "afxGlobalData.clrBtnFace"),
        clr("COMBO/BUTTON/GradientFinishDisabled", "m_clrComboBtnGradientFinishDisabled",
            "afxGlobalData.clrBtnFace"),
        clr("COMBO/BUTTON/GradientStartPressed", "m_clrComboBtnGradientStartPressed",
            "GLOBALS/HighlightDnGradientDark"),
        clr("COMBO/BUTTON/GradientFinishPressed", "m_clrComboBtnGradientFinishPressed",
            "GLOBALS/HighlightDnGradientLight"),
        clr("COMBO/BUTTON/BtnBorderHighlighted", "m_clrComboBtnBorderHighlighted", kMenuItemBorderBefore),
        clr("COMBO/BUTTON/BtnBorderDisabled", "m_clrComboBtnBorderDisabled"),
        clr("COMBO/BUTTON/BtnBorderPressed", "m_clrComboBtnBorderPressed", "COMBO/BUTTON/BtnBorderHighlighted"),

        el("MENU"),
        clr("MENU/Light", "m_clrMenuLight", "", "read: m_brMenuLight rebuilt"),
        clr("MENU/Rarely", "m_clrMenuRarelyUsed", "BARS/DEFAULT/Bkgnd (MENU present)",
            "m_brMenuRarelyUsed rebuilt after BARS always"),
        clr("MENU/Border", "m_clrMenuBorder"),
        clr("MENU/Separator1", "m_clrSeparator1", "", "read: m_penSeparator1 rebuilt"),
        clr("MENU/Separator2", "m_clrSeparator2", "", "read: m_penSeparator2 rebuilt"),
        clr("MENU/GroupBackground", "m_clrMenuGroupBackground", "", "read: m_brMenuGroupBackground rebuilt"),
        clr("MENU/GroupText", "m_clrMenuGroupText"),
        clr("MENU/ItemBorder", "m_clrMenuItemBorder", "", "read: m_penMenuItemBorder rebuilt"),
        val(F::Int, "MENU/BorderSize", "m_nMenuBorderSize", "1"),
        rnd("MENU/ItemBack", u"IDB_OFFICE2007_MENU_ITEM_BACK"),
        img("MENU/ItemCheck", u"IDB_OFFICE2007_MENU_ITEM_MARKER_C"),
        img("MENU/ItemRadio", u"IDB_OFFICE2007_MENU_ITEM_MARKER_R"),
        rnd("MENU/ItemShowAll", u"IDB_OFFICE2007_MENU_ITEM_SHOWALL"),
        rnd("MENU/Highlighted", u"IDB_OFFICE2007_MENU_BTN"),
        rnd("MENU/HighlightedDisabled", u"IDB_OFFICE2007_MENU_BTN_DISABLED"),
        rnd("MENU/ButtonBorder", u"IDB_OFFICE2007_MENU_BTN_VERT_SEPARATOR"),
        rnd("MENU/ScrollBtn_T", u"IDB_OFFICE2007_MENU_BTN_SCROLL_T"),
        rnd("MENU/ScrollBtn_B", u"IDB_OFFICE2007_MENU_BTN_SCROLL_B"),
        clr("MENU/TextNormal", "m_clrMenuTextNormal"),
        clr("MENU/TextHighlighted", "m_clrMenuTextHighlighted"),
        clr("MENU/TextDisabled", "m_clrMenuTextDisabled"),
        el("MENU/COLORS"),
        clr("MENU/COLORS/Black", "menu images state 0", "MENU/TextNormal", "set always when COLORS is present"),
        clr("MENU/COLORS/Black2", "menu images state 5", "MENU/COLORS/Black", "set always when COLORS is present"),
        clr("MENU/COLORS/Gray", "menu images state 1"),
        clr("MENU/COLORS/LtGray", "menu images state 2"),
        clr("MENU/COLORS/White", "menu images state 3"),
        clr("MENU/COLORS/DkGray", "menu images state 4"),
        clr("MENU/ImagesColor", "menu images states 0 and 5", "MENU/TextNormal", "read only without COLORS"),

        el("BARS"),
        el("BARS/DEFAULT"),
        clr("BARS/DEFAULT/Bkgnd", "m_clrBarBkgnd", "", "read: m_brBarBkgnd rebuilt"),
        clr("BARS/DEFAULT/GradientLight", "m_clrBarGradientLight"),
        clr("BARS/DEFAULT/GradientDark", "m_clrBarGradientDark", "BARS/DEFAULT/GradientLight"),
        el("BARS/TOOLBAR", "present: m_clrToolBarGradientMix mixed, m_penBottomLineLight and m_penWhiteLine rebuilt"),
        clr("BARS/TOOLBAR/GradientLight", "m_clrToolBarGradientLight", "BARS/DEFAULT/GradientLight"),
        clr("BARS/TOOLBAR/GradientDark", "m_clrToolBarGradientDark", "BARS/DEFAULT/GradientDark"),
        clr("BARS/TOOLBAR/GradientVertLight", "m_clrToolBarGradientVertLight", "BARS/TOOLBAR/GradientLight"),
        clr("BARS/TOOLBAR/GradientVertDark", "m_clrToolBarGradientVertDark", "BARS/TOOLBAR/GradientDark"),
        clr("BARS/TOOLBAR/CustomizeButtonGradientLight", "m_clrCustomizeButtonGradientLight"),
        clr("BARS/TOOLBAR/CustomizeButtonGradientDark", "m_clrCustomizeButtonGradientDark"),
        clr("BARS/TOOLBAR/BottomLineColor", "m_clrToolBarBottomLine", "", "read: m_penBottomLine rebuilt"),
        img("BARS/TOOLBAR/GRIPPER", u"IDB_OFFICE2007_GRIPPER", kWriteTransparent),
        img("BARS/TOOLBAR/TEAR", u"IDB_OFFICE2007_TEAR", kWriteTransparent),
        rnd("BARS/TOOLBAR/BUTTON", u"IDB_OFFICE2007_TOOLBAR_BTN"),
        rnd("BARS/TOOLBAR/BORDER", u"IDB_OFFICE2007_TOOLBAR_BORDER", kCS),
        clr("BARS/TOOLBAR/TextNormal", "m_clrToolBarTextNormal", "afxGlobalData.clrBarText"),
        clr("BARS/TOOLBAR/TextHighlighted", "m_clrToolBarTextHighlighted", "afxGlobalData.clrBarText"),
        clr("BARS/TOOLBAR/TextDisabled", "m_clrToolBarTextDisabled"),
        el("BARS/MENUBAR"),
        clr("BARS/MENUBAR/GradientLight", "m_clrMenuBarGradientLight", "BARS/TOOLBAR/GradientLight"),
        clr("BARS/MENUBAR/GradientDark", "m_clrMenuBarGradientDark", "BARS/TOOLBAR/GradientDark"),
        clr("BARS/MENUBAR/GradientVertLight", "m_clrMenuBarGradientVertLight", "BARS/MENUBAR/GradientLight"),
        clr("BARS/MENUBAR/GradientVertDark", "m_clrMenuBarGradientVertDark", "BARS/MENUBAR/GradientDark"),
        clr("BARS/MENUBAR/TextNormal", "m_clrMenuBarTextNormal", "BARS/TOOLBAR/TextNormal"),
        clr("BARS/MENUBAR/TextHighlighted", "m_clrMenuBarTextHighlighted", "BARS/TOOLBAR/TextHighlighted"),
        clr("BARS/MENUBAR/TextDisabled", "m_clrMenuBarTextDisabled", "BARS/TOOLBAR/TextDisabled"),
        rnd("BARS/MENUBAR/BUTTON", u"IDB_OFFICE2007_MENUBAR_BTN", kCT),
        el("BARS/POPUPBAR"),
        rnd("BARS/POPUPBAR/BORDER", u"IDB_OFFICE2007_POPUPMENU_BORDER", kCS),
        el("BARS/POPUPBAR/RESIZEBAR"),
        rnd("BARS/POPUPBAR/RESIZEBAR/BACK", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR"),
        img("BARS/POPUPBAR/RESIZEBAR/ICON_HV", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HV", kWriteTransparent),
        img("BARS/POPUPBAR/RESIZEBAR/ICON_HVT", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_HVT", kWriteTransparent),
        img("BARS/POPUPBAR/RESIZEBAR/ICON_V", u"IDB_OFFICE2007_POPUPMENU_RESIZEBAR_ICON_V", kWriteTransparent),
        el("BARS/STATUSBAR"),
        rnd("BARS/STATUSBAR/BACK", u"IDB_OFFICE2007_STATUSBAR_BACK", kCS),
        rnd("BARS/STATUSBAR/BACK_EXT", u"IDB_OFFICE2007_STATUSBAR_BACK_EXT", kCS),
        img("BARS/STATUSBAR/PANEBORDER", u"IDB_OFFICE2007_STATUSBAR_PANEBORDER"),
        img("BARS/STATUSBAR/SIZEBOX", u"IDB_OFFICE2007_STATUSBAR_SIZEBOX"),
        clr("BARS/STATUSBAR/TextNormal", "m_clrStatusBarTextNormal", "BARS/MENUBAR/TextNormal"),
        clr("BARS/STATUSBAR/TextDisabled", "m_clrStatusBarTextDisabled", "BARS/MENUBAR/TextDisabled"),
        clr("BARS/STATUSBAR/TextExtendedDisabled", "m_clrStatusBarTextExtendedDisabled",
            "BARS/MENUBAR/TextDisabled"),
        el("BARS/CAPTIONBAR"),
        clr("BARS/CAPTIONBAR/GradientLight", "m_clrCaptionBarGradientLight"),
        clr("BARS/CAPTIONBAR/GradientDark", "m_clrCaptionBarGradientDark"),
        clr("BARS/CAPTIONBAR/TextNormal", "m_clrCaptionBarText"),

        el("TASK"),
        clr("TASK/GradientDark", "m_clrTaskPaneGradientDark", "BARS/DEFAULT/GradientLight"),
        clr("TASK/GradientLight", "m_clrTaskPaneGradientLight", "BARS/DEFAULT/GradientLight"),
        el("TASK/GROUP"),
        el("TASK/GROUP/NORMAL"),
        el("TASK/GROUP/NORMAL/CAPTION"),
        clr("TASK/GROUP/NORMAL/CAPTION/DarkNormal", "task group caption dark"),
        clr("TASK/GROUP/NORMAL/CAPTION/LightNormal", "task group caption light"),
        clr("TASK/GROUP/NORMAL/CAPTION/DarkHighlighted", "task group caption dark, highlighted"),
        clr("TASK/GROUP/NORMAL/CAPTION/LightHighlighted", "task group caption light, highlighted"),
        clr("TASK/GROUP/NORMAL/CAPTION/TextNormal", "task group caption text"),
        clr("TASK/GROUP/NORMAL/CAPTION/TextHighlighted", "task group caption text, highlighted"),
        el("TASK/GROUP/NORMAL/AREA"),
        clr("TASK/GROUP/NORMAL/AREA/DarkNormal", "task group area dark"),
        clr("TASK/GROUP/NORMAL/AREA/LightNormal", "task group area light"),
        el("TASK/GROUP/SPECIAL"),
        el("TASK/GROUP/SPECIAL/CAPTION"),
        clr("TASK/GROUP/SPECIAL/CAPTION/DarkNormal", "special task group caption dark"),
        clr("TASK/GROUP/SPECIAL/CAPTION/LightNormal", "special task group caption light"),
        clr("TASK/GROUP/SPECIAL/CAPTION/DarkHighlighted", "special task group caption dark, highlighted"),
        clr("TASK/GROUP/SPECIAL/CAPTION/LightHighlighted", "special task group caption light, highlighted"),
        clr("TASK/GROUP/SPECIAL/CAPTION/TextNormal", "special task group caption text"),
        clr("TASK/GROUP/SPECIAL/CAPTION/TextHighlighted", "special task group caption text, highlighted"),
        el("TASK/GROUP/SPECIAL/AREA"),
        clr("TASK/GROUP/SPECIAL/AREA/DarkNormal", "special task group area dark"),
        clr("TASK/GROUP/SPECIAL/AREA/LightNormal", "special task group area light"),
        clr("TASK/GROUP/BORDER", "m_clrTaskGroupBorder", "", "read: m_penTaskGroupBorder rebuilt"),
        rnd("TASK/SCROLL_BUTTON", u"IDB_OFFICE2007_TASKPANE_SCROLL_BTN"),

        el("TABS"),
        clr("TABS/TextColorActive", "m_clrTabTextActive"),
        clr("TABS/TextColorInactive", "m_clrTabTextInactive"),
        el("TABS/3D"),
        rnd("TABS/3D/BUTTON", u"IDB_OFFICE2007_TAB_3D", kWriteCorners, "the pair: the second flipped"),
        el("TABS/FLAT"),
        clr("TABS/FLAT/Black", "m_clrTabFlatBlack"),
        clr("TABS/FLAT/Highlight", "m_clrTabFlatHighlight"),
        rnd("TABS/FLAT/BUTTON", u"IDB_OFFICE2007_TAB_FLAT", kCT, "the pair: the second flipped"),
        clr("TABS/FLAT/BorderInnerNormal", "m_penTabFlatInner[0]", "", "read: the pen rebuilt"),
        clr("TABS/FLAT/BorderInnerActive", "m_penTabFlatInner[1]", "", "read: the pen rebuilt"),
        clr("TABS/FLAT/BorderOuterNormal", "m_penTabFlatOuter[0]", "", "read: the pen rebuilt"),
        clr("TABS/FLAT/BorderOuterActive", "m_penTabFlatOuter[1]", "", "read: the pen rebuilt"),

        el("HEADER"),
        clr("HEADER/NormalStart", "m_clrHeaderNormalStart"),
        clr("HEADER/NormalFinish", "m_clrHeaderNormalFinish"),
        clr("HEADER/NormalBorder", "m_clrHeaderNormalBorder"),
        clr("HEADER/HighlightedStart", "m_clrHeaderHighlightedStart"),
        clr("HEADER/HighlightedFinish", "m_clrHeaderHighlightedFinish"),
        clr("HEADER/HighlightedBorder", "m_clrHeaderHighlightedBorder"),
        clr("HEADER/PressedStart", "m_clrHeaderPressedStart"),
        clr("HEADER/PressedFinish", "m_clrHeaderPressedFinish"),
        clr("HEADER/PressedBorder", "m_clrHeaderPressedBorder"),

        el("RIBBON"),
        el("RIBBON/PANEL"),
        el("RIBBON/PANEL/BACK"),
        rnd("RIBBON/PANEL/BACK/TOP", u"IDB_OFFICE2007_RIBBON_PANEL_BACK_T"),
        rnd("RIBBON/PANEL/BACK/BOTTOM", u"IDB_OFFICE2007_RIBBON_PANEL_BACK_B"),
        el("RIBBON/PANEL/CAPTION"),
        rnd("RIBBON/PANEL/CAPTION/LAUNCH_BTN", u"IDB_OFFICE2007_RIBBON_BTN_LAUNCH"),
        img("RIBBON/PANEL/CAPTION/LAUNCH_ICON", u"IDB_OFFICE2007_RIBBON_BTN_LAUNCH_ICON"),
        clr("RIBBON/PANEL/CAPTION/TextNormal", "ribbon panel caption text", "BARS/TOOLBAR/TextNormal"),
        clr("RIBBON/PANEL/CAPTION/TextHighlighted", "ribbon panel caption text, highlighted",
            "BARS/TOOLBAR/TextHighlighted"),
        img("RIBBON/PANEL/SEPARATOR", u"IDB_OFFICE2007_RIBBON_PANEL_SEPARATOR"),
        rnd("RIBBON/PANEL/QAT", u"IDB_OFFICE2007_RIBBON_PANEL_QAT"),
        el("RIBBON/PANEL/BUTTONS"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUP_F", u"IDB_OFFICE2007_RIBBON_BTN_GROUP_F"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUP_M", u"IDB_OFFICE2007_RIBBON_BTN_GROUP_M"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUP_L", u"IDB_OFFICE2007_RIBBON_BTN_GROUP_L"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUP_S", u"IDB_OFFICE2007_RIBBON_BTN_GROUP_S"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_F_C", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_F_C"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_F_M", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_F_M"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_M_C", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_M_C"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_M_M", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_M_M"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_L_C", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_L_C"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_GROUPMENU_L_M", u"IDB_OFFICE2007_RIBBON_BTN_GROUPMENU_L_M"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_NORMAL_S", u"IDB_OFFICE2007_RIBBON_BTN_NORMAL_S"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_NORMAL_B", u"IDB_OFFICE2007_RIBBON_BTN_NORMAL_B"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_ICON", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_ICON"),
        img("RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_IMAGE", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_IMAGE"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_QAT", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_QAT"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_QAT_ICON", u"IDB_OFFICE2007_RIBBON_BTN_DEFAULT_QAT_ICON",
            kWriteCorners, "read only when BUTTON_DEFAULT_QAT holds no image"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_MENU_H_C", u"IDB_OFFICE2007_RIBBON_BTN_MENU_H_C"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_MENU_H_M", u"IDB_OFFICE2007_RIBBON_BTN_MENU_H_M"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_MENU_V_C", u"IDB_OFFICE2007_RIBBON_BTN_MENU_V_C"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_MENU_V_M", u"IDB_OFFICE2007_RIBBON_BTN_MENU_V_M"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_CHECK", u"IDB_OFFICE2007_RIBBON_BTN_CHECK", kWriteSizeOnly),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_PNL_T", u"IDB_OFFICE2007_RIBBON_BTN_PALETTE_T"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_PNL_M", u"IDB_OFFICE2007_RIBBON_BTN_PALETTE_M"),
        rnd("RIBBON/PANEL/BUTTONS/BUTTON_PNL_B", u"IDB_OFFICE2007_RIBBON_BTN_PALETTE_B"),
        el("RIBBON/PANEL/EDIT"),
        clr("RIBBON/PANEL/EDIT/Normal", "ribbon edit background", "afxGlobalData.clrBarLight"),
        clr("RIBBON/PANEL/EDIT/Highlighted", "ribbon edit background, highlighted", "afxGlobalData.clrWindow"),
        clr("RIBBON/PANEL/EDIT/Disabled", "ribbon edit background, disabled", "afxGlobalData.clrBtnFace"),
        clr("RIBBON/PANEL/EDIT/Pressed", "ribbon edit background, pressed", "afxGlobalData.clrWindow"),
        clr("RIBBON/PANEL/EDIT/BorderNormal", "ribbon edit border", "EDIT/BorderNormal"),
        clr("RIBBON/PANEL/EDIT/BorderHighlighted", "ribbon edit border, highlighted", "EDIT/BorderHighlighted"),
        clr("RIBBON/PANEL/EDIT/BorderDisabled", "ribbon edit border, disabled", "EDIT/BorderDisabled"),
        clr("RIBBON/PANEL/EDIT/BorderPressed", "ribbon edit border, pressed", "EDIT/BorderHighlighted"),
        clr("RIBBON/PANEL/EDIT/Selection", "ribbon edit selection", "EDIT/Selection"),
        el("RIBBON/PANEL/EDIT/BUTTON"),
        clr("RIBBON/PANEL/EDIT/BUTTON/GradientStartNormal", "ribbon edit button gradient start",
            "COMBO/BUTTON/GradientStartNormal"),
        clr("RIBBON/PANEL/EDIT/BUTTON/GradientFinishNormal", "ribbon edit button gradient finish",
            "COMBO/BUTTON/GradientFinishNormal"),
        clr("RIBBON/PANEL/EDIT/BUTTON/BtnBorderNormal", "ribbon edit button border",
            "COMBO/BUTTON/BtnBorderNormal"),
        rnd("RIBBON/PANEL/EDIT/BUTTON/IMAGE", u"IDB_OFFICE2007_COMBOBOX_BTN", kWriteCorners,
            "present: the nine following colours are not read"),
        clr("RIBBON/PANEL/EDIT/BUTTON/GradientStartHighlighted", "ribbon edit button gradient start, highlighted",
            "COMBO/BUTTON/GradientStartHighlighted"),
        clr("RIBBON/PANEL/EDIT/BUTTON/GradientFinishHighlighted", "ribbon edit button gradient finish, highlighted",
            "COMBO/BUTTON/GradientFinishHighlighted"),
        clr("RIBBON/PANEL/EDIT/BUTTON/GradientStartDisabled", "ribbon edit button gradient start, disabled",
            "COMBO/BUTTON/GradientStartDisabled"),
        clr("RIBBON/PANEL/EDIT/BUTTON/GradientFinishDisabled", "ribbon edit button gradient finish, disabled",
            "COMBO/BUTTON/GradientFinishDisabled"),
        clr("RIBBON/PANEL/EDIT/BUTTON/GradientStartPressed", "ribbon edit button gradient start, pressed",
            "COMBO/BUTTON/GradientStartPressed"),
        clr("RIBBON/PANEL/EDIT/BUTTON/GradientFinishPressed", "ribbon edit button gradient finish, pressed",
            "COMBO/BUTTON/GradientFinishPressed"),
        clr("RIBBON/PANEL/EDIT/BUTTON/BtnBorderHighlighted", "ribbon edit button border, highlighted",
            "COMBO/BUTTON/BtnBorderHighlighted"),
        clr("RIBBON/PANEL/EDIT/BUTTON/BtnBorderDisabled", "ribbon edit button border, disabled"),
        clr("RIBBON/PANEL/EDIT/BUTTON/BtnBorderPressed", "ribbon edit button border, pressed",
            "RIBBON/PANEL/EDIT/BUTTON/BtnBorderHighlighted"),
        clr("RIBBON/PANEL/TextNormal", "ribbon panel text", "BARS/TOOLBAR/TextNormal"),
        clr("RIBBON/PANEL/TextHighlighted", "ribbon panel text, highlighted", "BARS/TOOLBAR/TextHighlighted"),
        el("RIBBON/CATEGORY"),
        rnd("RIBBON/CATEGORY/BACK", u"IDB_OFFICE2007_RIBBON_CATEGORY_BACK"),
        el("RIBBON/CATEGORY/TAB"),
        rnd("RIBBON/CATEGORY/TAB/BUTTON", u"IDB_OFFICE2007_RIBBON_CATEGORY_TAB"),
        clr("RIBBON/CATEGORY/TAB/TextNormal", "m_clrRibbonCategoryTextNormal", "BARS/MENUBAR/TextNormal"),
        clr("RIBBON/CATEGORY/TAB/TextHighlighted", "m_clrRibbonCategoryTextHighlighted",
            "BARS/MENUBAR/TextHighlighted"),
        clr("RIBBON/CATEGORY/TAB/TextDisabled", "m_clrRibbonCategoryTextDisabled", "BARS/MENUBAR/TextDisabled"),
        rnd("RIBBON/CATEGORY/TAB_SEPARATOR", u"IDB_OFFICE2007_RIBBON_CATEGORY_TAB_SEP", kWriteSizeOnly),
        rnd("RIBBON/CATEGORY/BUTTON_PAGE_L", u"IDB_OFFICE2007_RIBBON_BTN_PAGE_L"),
        rnd("RIBBON/CATEGORY/BUTTON_PAGE_R", u"IDB_OFFICE2007_RIBBON_BTN_PAGE_R"),
        el("RIBBON/CONTEXT"),
        el("RIBBON/CONTEXT/CATEGORY", "one description for the seven colour sets R, O, Y, G, B, I, V"),
        rnd("RIBBON/CONTEXT/CATEGORY/BACK", u"CATEGORY_BACK", kWriteCorners,
            "IDB_OFFICE2007_RIBBON_CONTEXT_c_CATEGORY_BACK per set"),
        el("RIBBON/CONTEXT/CATEGORY/TAB"),
        rnd("RIBBON/CONTEXT/CATEGORY/TAB/BUTTON", u"CATEGORY_TAB", kWriteCorners,
            "IDB_OFFICE2007_RIBBON_CONTEXT_c_CATEGORY_TAB per set"),
        clr("RIBBON/CONTEXT/CATEGORY/TAB/TextNormal", "context tab text per set", "RIBBON/CATEGORY/TAB/TextNormal"),
        clr("RIBBON/CONTEXT/CATEGORY/TAB/TextHighlighted", "context tab text, highlighted, per set",
            "RIBBON/CATEGORY/TAB/TextHighlighted"),
        el("RIBBON/CONTEXT/CATEGORY/CAPTION"),
        rnd("RIBBON/CONTEXT/CATEGORY/CAPTION/BACK", u"CATEGORY_CAPTION", kWriteCorners,
            "IDB_OFFICE2007_RIBBON_CONTEXT_c_CATEGORY_CAPTION per set"),
        clr("RIBBON/CONTEXT/CATEGORY/CAPTION/TextNormal", "context caption text per set",
            "RIBBON/CATEGORY/TAB/TextNormal"),
        rnd("RIBBON/CONTEXT/CATEGORY/BUTTON_DEFAULT", u"BTN_DEFAULT", kWriteCorners,
            "IDB_OFFICE2007_RIBBON_CONTEXT_c_BTN_DEFAULT per set"),
        el("RIBBON/CONTEXT/PANEL"),
        el("RIBBON/CONTEXT/PANEL/BACK"),
        rnd("RIBBON/CONTEXT/PANEL/BACK/TOP", u"IDB_OFFICE2007_RIBBON_CONTEXT_PANEL_BACK_T"),
        rnd("RIBBON/CONTEXT/PANEL/BACK/BOTTOM", u"IDB_OFFICE2007_RIBBON_CONTEXT_PANEL_BACK_B"),
        el("RIBBON/CONTEXT/PANEL/CAPTION"),
        clr("RIBBON/CONTEXT/PANEL/CAPTION/TextNormal", "context panel caption text"),
        clr("RIBBON/CONTEXT/PANEL/CAPTION/TextHighlighted", "context panel caption text, highlighted"),
        clr("RIBBON/CONTEXT/PANEL/TextNormal", "context panel text"),
        clr("RIBBON/CONTEXT/PANEL/TextHighlighted", "context panel text, highlighted"),
        rnd("RIBBON/CONTEXT/SEPARATOR", u"IDB_OFFICE2007_RIBBON_CONTEXT_SEPARATOR"),
        rnd("RIBBON/MAIN_BUTTON", u"IDB_OFFICE2007_RIBBON_BTN_MAIN", kWriteSizeOnly),
        el("RIBBON/MAIN"),
        rnd("RIBBON/MAIN/BACK", u"IDB_OFFICE2007_RIBBON_PANEL_MAIN"),
        rnd("RIBBON/MAIN/BORDER", u"IDB_OFFICE2007_RIBBON_PANEL_MAIN_BORDER"),
        rnd("RIBBON/MAIN/BUTTON", u"IDB_OFFICE2007_RIBBON_BTN_PANEL_MAIN"),
        el("RIBBON/CAPTION"),
        rnd("RIBBON/CAPTION/QA", u"IDB_OFFICE2007_RIBBON_CAPTION_QA"),
        rnd("RIBBON/CAPTION/QA_GLASS", u"IDB_OFFICE2007_RIBBON_CAPTION_QA_GLASS"),
        el("RIBBON/STATUS"),
        rnd("RIBBON/STATUS/PANE_BUTTON", u"IDB_OFFICE2007_RIBBON_BTN_STATUS_PANE"),
        el("RIBBON/STATUS/SLIDER"),
        rnd("RIBBON/STATUS/SLIDER/THUMB", u"IDB_OFFICE2007_RIBBON_SLIDER_THUMB"),
        rnd("RIBBON/STATUS/SLIDER/PLUS", u"IDB_OFFICE2007_RIBBON_SLIDER_BTN_PLUS"),
        rnd("RIBBON/STATUS/SLIDER/MINUS", u"IDB_OFFICE2007_RIBBON_SLIDER_BTN_MINUS"),
        el("RIBBON/STATUS/PROGRESS"),
        rnd("RIBBON/STATUS/PROGRESS/BACK", u"IDB_OFFICE2007_RIBBON_PROGRESS_BACK"),
        rnd("RIBBON/STATUS/PROGRESS/NORMAL", u"IDB_OFFICE2007_RIBBON_PROGRESS_NORMAL"),
        rnd("RIBBON/STATUS/PROGRESS/NORMAL_EXT", u"IDB_OFFICE2007_RIBBON_PROGRESS_NORMAL_EXT", kWriteSizeOnly),
        rnd("RIBBON/STATUS/PROGRESS/INFINITY", u"IDB_OFFICE2007_RIBBON_PROGRESS_INFINITY"),
        el("RIBBON/BORDERS"),
        rnd("RIBBON/BORDERS/QAT", u"IDB_OFFICE2007_RIBBON_BORDER_QAT", kCS),
        rnd("RIBBON/BORDERS/FLOATY", u"IDB_OFFICE2007_RIBBON_BORDER_FLOATY", kCS),
        el("RIBBON/KEYTIP"),
        rnd("RIBBON/KEYTIP/BACK", u"IDB_OFFICE2007_RIBBON_KEYTIP_BACK", kCS),
        clr("RIBBON/KEYTIP/TextNormal", "m_clrRibbonKeyTipTextNormal",
            "GLOBALS/TOOLTIP/COLOR_TEXT when read and set, else COLOR_INFOTEXT (KEYTIP present)"),
        clr("RIBBON/KEYTIP/TextDisabled", "m_clrRibbonKeyTipTextDisabled",
            "clrGrayedText after the system colour, else TextNormal half with clrWindow (KEYTIP present)",
            "never written"),
        el("RIBBON/HYPERLINK"),
        clr("RIBBON/HYPERLINK/Inactive", "hyperlink colour"),
        clr("RIBBON/HYPERLINK/Active", "hyperlink colour, active"),
        clr("RIBBON/HYPERLINK/StatusbarInactive", "status-bar hyperlink colour"),
        clr("RIBBON/HYPERLINK/StatusbarActive", "status-bar hyperlink colour, active"),

        el("OUTLOOK"),
        el("OUTLOOK/CAPTION"),
        clr("OUTLOOK/CAPTION/TextNormal", "m_clrOutlookCaptionTextNormal", "BARS/CAPTIONBAR/TextNormal"),
        el("OUTLOOK/PAGEBUTTON"),
        rnd("OUTLOOK/PAGEBUTTON/BACK", u"IDB_OFFICE2007_OUTLOOK_BTN_PAGE", kWriteSizeOnly),
        clr("OUTLOOK/PAGEBUTTON/TextNormal", "m_clrOutlookPageTextNormal", "BARS/CAPTIONBAR/TextNormal"),
        clr("OUTLOOK/PAGEBUTTON/TextHighlighted", "m_clrOutlookPageTextHighlighted", "BARS/CAPTIONBAR/TextNormal"),
        clr("OUTLOOK/PAGEBUTTON/TextPressed", "m_clrOutlookPageTextPressed", "BARS/CAPTIONBAR/TextNormal"),
        el("OUTLOOK/BAR"),
        rnd("OUTLOOK/BAR/BACK", u"IDB_OFFICE2007_OUTLOOK_BAR_BACK", kWriteSizeOnly),

        el("POPUP"),
        clr("POPUP/GradientFillLight", "m_clrPopupGradientLight", "BARS/DEFAULT/GradientLight"),
        clr("POPUP/GradientFillDark", "m_clrPopupGradientDark", "BARS/DEFAULT/GradientDark"),

        el("ModuleBar"),
        clr("ModuleBar/ModuleBarButtonTextRegular", "m_clrModuleBarButtonTextRegular"),
        clr("ModuleBar/ModuleBarButtonTextPressed", "m_clrModuleBarButtonTextPressed"),
        clr("ModuleBar/ModuleBarButtonTextHighlighted", "m_clrModuleBarButtonTextHighlighted"),
        clr("ModuleBar/ModuleBarButtonBorder", "m_clrModuleBarButtonBorder"),
        clr("ModuleBar/ModuleBarButtonBorderM", "m_clrModuleBarButtonBorderM"),
        clr("ModuleBar/ModuleBarButtonLine", "m_clrModuleBarButtonLine"),
        clr("ModuleBar/ModuleBarButtonF", "m_clrModuleBarButtonF"),
        clr("ModuleBar/ModuleBarButtonL", "m_clrModuleBarButtonL"),
        clr("ModuleBar/ModuleBarSubBtn1H", "m_clrModuleBarSubBtn1H"),
        clr("ModuleBar/ModuleBarSubBtn1L", "m_clrModuleBarSubBtn1L"),
        clr("ModuleBar/ModuleBarSubBtn2H", "m_clrModuleBarSubBtn2H"),
        clr("ModuleBar/ModuleBarSubBtn2L", "m_clrModuleBarSubBtn2L"),
        clr("ModuleBar/ModuleBarSubBtn3", "m_clrModuleBarSubBtn3"),
        clr("ModuleBar/ModuleBarSubBtn4", "m_clrModuleBarSubBtn4"),

        el("Misc", "present: m_brMenuBarButtonBorderHighlighted rebuilt"),
        clr("Misc/ToolBarButtonTextRegular", "m_clrToolBarButtonTextRegular"),
        clr("Misc/ToolBarButtonTextPressed", "m_clrToolBarButtonTextPressed"),
        clr("Misc/ToolBarButtonTextHighlighted", "m_clrToolBarButtonTextHighlighted"),
        clr("Misc/GroupBoxStart", "m_clrGroupBoxStart"),
        clr("Misc/GroupBoxFinisch", "m_clrGroupBoxFinisch"),
        clr("Misc/GridFace", "m_clrGridFace"),
        clr("Misc/GridShadow", "m_clrGridShadow"),
        clr("Misc/MenuBarButtonBorderHighlighted", "m_clrMenuBarButtonBorderHighlighted"),
    };
}

} // namespace

// Gives access to the one shared table. Its rows keep their addresses until the program ends,
// which findStyleElement and the row pointers in the findings rely on.
const std::vector<StyleElement>& styleElements()
{
    // Built at the first call; the language guarantees that this happens once even when several
    // threads arrive together. Being const, the vector cannot grow later and move its rows.
    static const std::vector<StyleElement> table = makeTable();
    return table;
}

// Gives a short lower-case name for a form. The switch has no default case, so a compiler can warn
// when a new form is added without a name.
const char* styleFormName(StyleForm form)
{
    switch (form) {
    case StyleForm::Element: return "element";
    case StyleForm::Colour: return "colour";
    case StyleForm::Bool: return "bool";
    case StyleForm::Int: return "int";
    case StyleForm::Size: return "size";
    case StyleForm::Rect: return "rect";
    case StyleForm::Text: return "text";
    case StyleForm::Font: return "font";
    case StyleForm::Tooltip: return "tooltip";
    case StyleForm::Renderer: return "renderer";
    case StyleForm::Images: return "images";
    }
    // Reached only by a value that is none of the enumerators, for example one made by a cast.
    return "?";
}

// Searches the table from the start and compares whole paths, with case and without a leading
// STYLE. An empty path finds the first row, which stands for STYLE itself. An unknown path gives
// null; a result that is not null stays valid for the life of the program.
const StyleElement* findStyleElement(std::string_view path)
{
    for (const StyleElement& row : styleElements()) {
        // Compares the characters, not the pointers, because string_view takes the row's literal
        // as text.
        if (path == row.path)
            return &row;
    }
    return nullptr;
}

// Brings a value into one standard spelling by parsing it and formatting the result, so two
// spellings that parse to the same value give the same text. An empty optional means that the text
// did not parse, or that the row is a mere group. walkStyleText handles group rows before it calls
// this, so there an empty result can only mean Unparsable.
std::optional<std::u16string> reformatStyleValue(const StyleElement& row, std::u16string_view content)
{
    // The font, tooltip, renderer and images parsers below are given this CString; the simpler
    // ones take the view directly.
    const CString text(content);
    switch (row.form) {
    // A group has no value of its own, whatever text it contains.
    case StyleForm::Element: return std::nullopt;
    // Text cannot fail to parse and is returned unchanged, including blanks at its ends. The
    // trimming noted for VERSION/ID_PREFIX is not done here.
    case StyleForm::Text: return std::u16string(content);
    case StyleForm::Colour: {
        // The starting value is never seen by the caller: on a failed parse the function leaves
        // with an empty optional instead of formatting it.
        COLORREF v = 0;
        if (!CTagManager::ParseColor(content, v))
            return std::nullopt;
        return CTagManager::FormatColor(v);
    }
    case StyleForm::Bool: {
        BOOL v = FALSE;
        if (!CTagManager::ParseBool(content, v))
            return std::nullopt;
        return CTagManager::FormatBool(v);
    }
    case StyleForm::Int: {
        int v = 0;
        if (!CTagManager::ParseInt(content, v))
            return std::nullopt;
        return CTagManager::FormatInt(v);
    }
    case StyleForm::Size: {
        CSize v;
        if (!CTagManager::ParseSize(content, v))
            return std::nullopt;
        return CTagManager::FormatSize(v);
    }
    case StyleForm::Rect: {
        CRect v;
        if (!CTagManager::ParseRect(content, v))
            return std::nullopt;
        return CTagManager::FormatRect(v);
    }
    case StyleForm::Font: {
        LOGFONT v;
        if (!CTagManager::ParseFont(text, v))
            return std::nullopt;
        return CTagManager::FormatFont(v);
    }
    case StyleForm::Tooltip: {
        CMFCToolTipInfo v;
        if (!CTagManager::ParseToolTipInfo(text, v))
            return std::nullopt;
        return CTagManager::FormatToolTipInfo(v);
    }
    // Parses the complete renderer description but writes back only the parts the row asks for, so
    // a part that was given in the text and is not in the row's mask does not show up in the
    // result.
    case StyleForm::Renderer: {
        CMFCControlRendererInfo v;
        if (!CTagManager::ParseControlRendererInfo(text, v))
            return std::nullopt;
        // Each mask test becomes a plain true or false in the order corners, sides, transparent.
        // The three arguments have the same type, so a swapped pair would compile and write the
        // wrong parts.
        return CTagManager::FormatControlRendererInfo(v, (row.written & kWriteCorners) != 0,
            (row.written & kWriteSides) != 0, (row.written & kWriteTransparent) != 0);
    }
    // There is no single formatter for image lists, so the result is put together here: SIZE
    // first, then TRANSPARENT for rows that ask for it. For BARS/TOOLBAR/TEAR both elements are
    // written.
    case StyleForm::Images: {
        CSize size;
        // Set beforehand so that a parser that finds no transparent colour and leaves the variable
        // alone still leaves a defined value to format.
        COLORREF transparent = CLR_INVALID;
        if (!CTagManager::ParseToolBarImagesInfo(text, size, transparent))
            return std::nullopt;
        std::u16string out = CTagManager::Element(u"SIZE", CTagManager::FormatSize(size));
        // Depends on the row and not on the text: a row with this bit gets the element even if the
        // text gave no colour, and a row without it drops a colour that was given.
        if (row.written & kWriteTransparent)
            out += CTagManager::Element(u"TRANSPARENT", CTagManager::FormatColor(transparent));
        return out;
    }
    }
    // Every case above returns, so this is for a form outside the enumeration, which counts as not
    // parsable.
    return std::nullopt;
}

namespace {

// Turns each char into one UTF-16 unit without decoding. That is right for ASCII only, which holds
// for the tag names of the table; a UTF-8 name with other characters would come out wrong.
std::u16string widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// The remaining text of each element opened as a parent, by path; null: looked up and missing.
class StyleWalk {
public:
    // Keeps only the content of STYLE as the root, under the empty path. Text outside STYLE is
    // dropped here and so never shows up among the ignored elements. Without STYLE the root is
    // null, and every row of the table ends up Missing.
    explicit StyleWalk(std::u16string_view fileText)
    {
        // Braces are needed: with parentheses this line would declare a function named file
        // instead of creating an object.
        CTagManager file { CString(std::u16string(fileText)) };
        CString root;
        if (file.ExcludeTag(u"STYLE", root))
            m_open.emplace("", std::make_unique<CTagManager>(root));
        else
            m_open.emplace("", nullptr);
        // The root has to be in both containers, present or not: open ends its recursion at the
        // map entry, and listIgnored starts from the order list.
        m_order.push_back("");
    }

    // The parent's remaining text, opened from its own parent at the first use; paths of the
    // table are a few tags deep, so this ends.
    CTagManager* open(const std::string& path)
    {
        // A path is looked up in its parent only once. A null entry is an answer too, so a missing
        // element is not searched for again, and a present one, already cut out of its parent, is
        // still found here.
        if (auto it = m_open.find(path); it != m_open.end())
            return it->second.get();
        // Splits off the last tag. "BARS/TOOLBAR/BUTTON" gives the parent "BARS/TOOLBAR" and the
        // tag "BUTTON"; "BARS" has no slash, so its parent is the empty path, where the recursion
        // stops.
        const std::size_t slash = path.rfind('/');
        CTagManager* parent = open(slash == std::string::npos ? std::string() : path.substr(0, slash));
        std::unique_ptr<CTagManager> self;
        CString content;
        // A missing parent makes the child missing without a search, and this passes down: without
        // RIBBON, the entries for RIBBON/PANEL and RIBBON/PANEL/BACK become null as well. When the
        // tag is found, the child gets its own manager over the content, so later cuts in the
        // child no longer touch the parent.
        if (parent != nullptr
            && parent->ExcludeTag(widen(slash == std::string::npos ? path : path.substr(slash + 1)).c_str(), content))
            self = std::make_unique<CTagManager>(content);
        // Taken before the move below, which empties self. The object itself stays where it is,
        // owned by the map, so returned pointers remain valid as long as the walk exists.
        CTagManager* raw = self.get();
        m_open.emplace(path, std::move(self));
        // The parent was opened by the recursive call above, so it always stands before its
        // children in this list.
        m_order.push_back(path);
        return raw;
    }
    // True also for an element that was looked up and is missing. Callers must still check the
    // pointer that open returns.
    bool isOpen(const std::string& path) const { return m_open.count(path) != 0; }
    // Marks an opened element whose remaining text was read as a value. Without the mark,
    // listIgnored would report the tags inside that value, such as the parts of a renderer, as
    // ignored.
    void consume(const std::string& path) { m_consumed.push_back(path); }

    // The complete elements left in each opened parent, in the order they were opened.
    void listIgnored(std::vector<StyleFinding>& out)
    {
        for (const std::string& path : m_order) {
            CTagManager* tm = m_open[path].get();
            // Skips parents that are missing and those whose rest was used as a value.
            if (tm == nullptr || std::find(m_consumed.begin(), m_consumed.end(), path) != m_consumed.end())
                continue;
            // For "<FOO>1</FOO><BAR>", FOO is closed at position 6 and gets listed, and the scan
            // goes on at 12. BAR has no closing tag, so it is not listed; the scan moves to 17,
            // the end of the text, and stops.
            const std::u16string rest = tm->GetBuffer().str();
            std::size_t at = 0;
            while ((at = rest.find(u'<', at)) != std::u16string::npos) {
                const std::size_t end = rest.find(u'>', at + 1);
                // An opening bracket without any closing one after it means that no further tag
                // can follow, so this parent is finished.
                if (end == std::u16string::npos)
                    break;
                // The name is everything between the brackets, and the closing tag must repeat it
                // exactly, including case.
                const std::u16string name = rest.substr(at + 1, end - at - 1);
                const std::u16string close = u"</" + name + u">";
                // Empty names and stray closing tags cannot start an element. The test for an
                // empty name comes first, so that name[0] is read only when there is a character.
                const std::size_t closeAt = name.empty() || name[0] == u'/' ? std::u16string::npos
                                                                             : rest.find(close, end + 1);
                // Not a complete element: go on just behind this tag, so that elements following
                // it, or standing inside it, are still found.
                if (closeAt == std::u16string::npos) {
                    at = end + 1;
                    continue;
                }
                StyleFinding f;
                // Children of the root are listed without a prefix, in the same form as the
                // table's paths. The name is converted to UTF-8 because paths are narrow strings.
                f.path = (path.empty() ? std::string() : path + "/") + CString(name).toUtf8();
                f.state = StyleState::Ignored;
                out.push_back(std::move(f));
                // Jumps past the closing tag, so elements nested in an ignored one are covered by
                // its single finding. The search took the first closing tag of that name, so an
                // inner element of the same name ends the jump early.
                at = closeAt + close.size();
            }
        }
    }

private:
    // Owns the managers. An entry with null records a lookup that failed.
    std::map<std::string, std::unique_ptr<CTagManager>> m_open;
    // The keys of m_open in the order they were opened. The map sorts by path, so it could not
    // give the findings in this order.
    std::vector<std::string> m_order;
    // Paths whose rest served as a value; the list is short enough for a linear search.
    std::vector<std::string> m_consumed;
};

} // namespace

// Gives exactly one finding per table row, in table order, followed by the elements that no row
// took. Found carries the reformatted value, or no text for a group; Unparsable carries the text
// as it was; Missing carries none. Findings marked Ignored have a path but are not given a row.
std::vector<StyleFinding> walkStyleText(std::u16string_view fileText)
{
    StyleWalk walk(fileText);
    std::vector<StyleFinding> out;
    for (const StyleElement& row : styleElements()) {
        StyleFinding f;
        f.row = &row;
        // The first row has an empty path, which would be unreadable in a report, so it is shown
        // as STYLE. The lookup below still uses the empty path, the key of the root.
        f.path = *row.path ? row.path : "STYLE";
        const std::string path = row.path;
        if (row.form == StyleForm::Element) {
            // Opening the element also removes it from its parent, so a known group is not
            // reported as ignored, while unknown elements inside it are.
            f.state = walk.open(path) != nullptr ? StyleState::Found : StyleState::Missing;
            out.push_back(std::move(f));
            continue;
        }
        CString content;
        bool found = false;
        // Tells the two kinds of value rows apart. If child rows opened this element, it has left
        // its parent's text, and a new search there would wrongly give Missing. For the NORMAL
        // caption buttons, ConstSize and IconSize were cut out earlier and the rest is the
        // renderer description.
        if (walk.isOpen(path)) {
            // Its children were read first; the rest of the element is its value.
            if (CTagManager* self = walk.open(path)) {
                content = self->GetBuffer();
                found = true;
                // Done even if the rest turns out not to parse: it is then reported once as
                // Unparsable, and its tags are not listed again as ignored.
                walk.consume(path);
            }
        } else {
            // No child row came first, so the element is still in its parent and is cut out here
            // as a whole. Taking it out also keeps it from being listed as ignored later, whether
            // or not its value parses.
            const std::size_t slash = path.rfind('/');
            CTagManager* parent = walk.open(slash == std::string::npos ? std::string() : path.substr(0, slash));
            found = parent != nullptr
                && parent->ExcludeTag(widen(slash == std::string::npos ? path : path.substr(slash + 1)).c_str(), content);
        }
        // Missing covers an absent element as well as an absent parent; the finding of the
        // parent's own row, where there is one, shows which it was.
        if (!found) {
            f.state = StyleState::Missing;
        } else if (std::optional<std::u16string> value = reformatStyleValue(row, content.view())) {
            f.state = StyleState::Found;
            f.text = std::move(*value);
        } else {
            f.state = StyleState::Unparsable;
            // The text as found, so that a reader can see what failed to parse. For an element
            // with child rows this is only the part left after those were taken out.
            f.text = content.str();
        }
        out.push_back(std::move(f));
    }
    // Has to come after the loop, when each row has taken its element; called earlier, it would
    // list known elements as ignored.
    walk.listIgnored(out);
    return out;
}

} // namespace dzt::ui
