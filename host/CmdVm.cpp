// dzthost vm [--bpp N] [--high-contrast black|white]: sets the display's depth
// and contrast, runs the class library's colour update and prints the current
// visual manager's class, then every inherited value of its chain and every
// global colour, one per line as "name = r, g, b" (a number for flags and
// counts, -1 for a colour that is not set).

#include "host/HostArgs.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCVisualManagerOffice2007.h"

#include <cstdio>
#include <string>
#include <utility>

namespace dzthost {

namespace {

// Applies the display options, lets the library recompute its colours and dumps the result as
// text. parseVmOptions fills a DisplayOptions, runVm applies it, and printManager and printGlobals
// then read the current manager and afxGlobalData. Both print through color and number, which keep
// the line format uniform. The dump only reads state, so it must come after the update, or it
// would show colours from before the options took effect. The order of the table rows is the order
// of the output lines.
bool parseVmOptions(const std::vector<std::string>& args, DisplayOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--bpp" && a != "--high-contrast") {
            error = "vm: unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "vm: " + a + " needs a value";
            return false;
        }
        // The increment steps over the value, so the loop goes on with the next option.
        // parseDisplayOption gets the option name as well and is left to judge the value and to
        // fill in the error. A repeated option is parsed again into the same DisplayOptions.
        if (!parseDisplayOption("vm", a, args[++i], o, error))
            return false;
    }
    return true;
}

// Gives m as a T if its runtime class is cls or derives from it, and null otherwise. The
// static_cast is unchecked and relies wholly on the IsKindOf test before it. Nothing ties T to
// cls, so a caller must name the same class in both, as the three calls in printManager do. m must
// not be null.
template<class T> T* kindOf(CMFCVisualManager* m, CRuntimeClass* cls)
{
    return m->IsKindOf(cls) ? static_cast<T*>(m) : nullptr;
}

void color(const char* name, COLORREF c)
{
    // CLR_INVALID has all bits set, so without this test an unset colour would print as 255, 255,
    // 255 and look like white. A COLORREF keeps red in its lowest byte: 0x000000FF prints as "255,
    // 0, 0" and 0x00FF0000 as "0, 0, 255".
    if (c == CLR_INVALID)
        std::printf("%s = -1\n", name);
    else
        std::printf("%s = %d, %d, %d\n", name, GetRValue(c), GetGValue(c), GetBValue(c));
}

// Takes a long so that flags and int counts share one function; a flag prints as its stored
// number, not as a word.
void number(const char* name, long v)
{
    std::printf("%s = %ld\n", name, v);
}

void printGlobals()
{
    // A reference, so the values are those of the library's global at the time of the call and the
    // large structure is not copied.
    const AFX_GLOBAL_DATA& g = afxGlobalData;
    // The names are plain strings, unrelated to the members as far as the compiler can tell. When
    // a row is added or renamed, both halves must be changed together, or a value prints under the
    // wrong name.
    const std::pair<const char*, COLORREF> colors[]
        = { { "clrBarFace", g.clrBarFace }, { "clrBarShadow", g.clrBarShadow }, { "clrBarHilite", g.clrBarHilite },
              { "clrBarDkShadow", g.clrBarDkShadow }, { "clrBarLight", g.clrBarLight }, { "clrBarText", g.clrBarText },
              { "clrBtnText", g.clrBtnText }, { "clrBtnFace", g.clrBtnFace }, { "clrGrayedText", g.clrGrayedText },
              { "clrWindow", g.clrWindow }, { "clrBtnShadow", g.clrBtnShadow },
              { "clrActiveCaption", g.clrActiveCaption }, { "clrInactiveCaption", g.clrInactiveCaption },
              { "clrCaptionText", g.clrCaptionText }, { "clrInactiveCaptionText", g.clrInactiveCaptionText },
              { "clrMenuText", g.clrMenuText }, { "clrHilite", g.clrHilite }, { "clrTextHilite", g.clrTextHilite } };
    for (const auto& [name, c] : colors)
        color(name, c);
    number("m_nBitsPerPixel", g.m_nBitsPerPixel);
    number("m_bIsBlackHighContrast", g.m_bIsBlackHighContrast);
    number("m_bIsWhiteHighContrast", g.m_bIsWhiteHighContrast);
    number("m_bIsRibbonImageScale", g.m_bIsRibbonImageScale);
    // A double, so it does not go through number, which would cut 1.5 down to 1. %g drops trailing
    // zeros, and a scale of 1.0 prints as "1".
    std::printf("m_dblRibbonImageScale = %g\n", g.m_dblRibbonImageScale);
    number("m_bToolBarTextWrap", g.m_bToolBarTextWrap);
}

// Prints from the base class towards the derived ones: first what any CMFCVisualManager has, then
// a block for each of the OfficeXP, Office2003 and Office2007 classes that m belongs to. In the
// class library each of these derives from the one before, so an Office2007 manager passes all
// three tests and prints every block, while an OfficeXP manager stops after the first.
void printManager(CMFCVisualManager* m)
{
    number("m_bMenuShadows", m->m_bMenuShadows);
    number("m_nMenuShadowDepth", m->m_nMenuShadowDepth);
    number("m_bShadowDroppedDownMenuButton", m->m_bShadowDroppedDownMenuButton);
    number("m_nMenuBorderSize", m->m_nMenuBorderSize);
    // This line and the next show what a member function returns, not a stored field, and print
    // under the function's name.
    number("GetMenuImageMargin", m->GetMenuImageMargin());
    color("GetToolbarDisabledColor", m->GetToolbarDisabledColor());
    // The three blocks are separate ifs, not an else chain. With else, a manager of a derived
    // class would print the OfficeXP values and skip its own.
    if (auto* xp = kindOf<CMFCVisualManagerOfficeXP>(m, RUNTIME_CLASS(CMFCVisualManagerOfficeXP))) {
        const std::pair<const char*, COLORREF> colors[]
            = { { "m_clrBarBkgnd", xp->m_clrBarBkgnd }, { "m_clrMenuLight", xp->m_clrMenuLight },
                  { "m_clrMenuRarelyUsed", xp->m_clrMenuRarelyUsed }, { "m_clrMenuBorder", xp->m_clrMenuBorder },
                  { "m_clrMenuItemBorder", xp->m_clrMenuItemBorder }, { "m_clrSeparator1", xp->m_clrSeparator1 },
                  { "m_clrSeparator2", xp->m_clrSeparator2 }, { "m_clrHighlight", xp->m_clrHighlight },
                  { "m_clrHighlightDn", xp->m_clrHighlightDn }, { "m_clrHighlightChecked", xp->m_clrHighlightChecked },
                  { "m_clrPressedButtonBorder", xp->m_clrPressedButtonBorder }, { "m_clrGripper", xp->m_clrGripper },
                  { "m_clrPaneBorder", xp->m_clrPaneBorder }, { "m_clrMenuShadow", xp->m_clrMenuShadow },
                  { "m_clrInactiveTabText", xp->m_clrInactiveTabText } };
        for (const auto& [name, c] : colors)
            color(name, c);
    }
    // A manager that is only an OfficeXP one gives null here, and the block prints nothing. Its
    // lines are then absent from the output, not shown as -1, which is kept for a colour that
    // exists but is not set.
    if (auto* o = kindOf<CMFCVisualManagerOffice2003>(m, RUNTIME_CLASS(CMFCVisualManagerOffice2003))) {
        const std::pair<const char*, COLORREF> colors[] = { { "m_clrBarGradientLight", o->m_clrBarGradientLight },
            { "m_clrBarGradientDark", o->m_clrBarGradientDark },
            { "m_clrToolBarGradientLight", o->m_clrToolBarGradientLight },
            { "m_clrToolBarGradientDark", o->m_clrToolBarGradientDark },
            { "m_clrToolBarGradientMix", o->m_clrToolBarGradientMix },
            { "m_clrToolBarGradientVertLight", o->m_clrToolBarGradientVertLight },
            { "m_clrToolBarGradientVertDark", o->m_clrToolBarGradientVertDark },
            { "m_clrCustomizeButtonGradientLight", o->m_clrCustomizeButtonGradientLight },
            { "m_clrCustomizeButtonGradientDark", o->m_clrCustomizeButtonGradientDark },
            { "m_clrToolBarBottomLine", o->m_clrToolBarBottomLine },
            { "m_clrMenuBarGradientLight", o->m_clrMenuBarGradientLight },
            { "m_clrMenuBarGradientDark", o->m_clrMenuBarGradientDark },
            { "m_clrMenuBarGradientVertLight", o->m_clrMenuBarGradientVertLight },
            { "m_clrMenuBarGradientVertDark", o->m_clrMenuBarGradientVertDark },
            { "m_clrHighlightGradientLight", o->m_clrHighlightGradientLight },
            { "m_clrHighlightGradientDark", o->m_clrHighlightGradientDark },
            { "m_clrHighlightDnGradientLight", o->m_clrHighlightDnGradientLight },
            { "m_clrHighlightDnGradientDark", o->m_clrHighlightDnGradientDark },
            { "m_clrHighlightCheckedGradientLight", o->m_clrHighlightCheckedGradientLight },
            { "m_clrHighlightCheckedGradientDark", o->m_clrHighlightCheckedGradientDark },
            { "m_clrCaptionBarGradientLight", o->m_clrCaptionBarGradientLight },
            { "m_clrCaptionBarGradientDark", o->m_clrCaptionBarGradientDark },
            { "m_clrTaskPaneGradientLight", o->m_clrTaskPaneGradientLight },
            { "m_clrTaskPaneGradientDark", o->m_clrTaskPaneGradientDark },
            { "m_clrTaskGroupBorder", o->m_clrTaskGroupBorder }, { "m_clrTabFlatBlack", o->m_clrTabFlatBlack },
            { "m_clrTabFlatHighlight", o->m_clrTabFlatHighlight } };
        for (const auto& [name, c] : colors)
            color(name, c);
    }
    // The most derived class handled here. A manager derived from it in turn also enters this
    // block, but members it adds itself do not show; they would need a block of their own.
    if (auto* o = kindOf<CMFCVisualManagerOffice2007>(m, RUNTIME_CLASS(CMFCVisualManagerOffice2007))) {
        // The flags and the style number come before the colours, so the state they were read in
        // is known when the colours are compared. The style type prints as the number of its
        // enumerator.
        number("m_bStyleLoaded", o->m_bStyleLoaded);
        number("m_nStyleType", o->m_nStyleType);
        number("m_bCaptionTextCenter", o->m_bCaptionTextCenter);
        number("m_bToolTipParamsLoaded", o->m_bToolTipParamsLoaded);
        // Width, then height. The casts are needed because the members of a SIZE are LONG and %d
        // expects an int. The index in the printed name is part of the string and must match the
        // element read.
        std::printf("m_szCaptionButtons[0] = %d, %d\n", static_cast<int>(o->m_szCaptionButtons[0].cx),
            static_cast<int>(o->m_szCaptionButtons[0].cy));
        std::printf("m_szCaptionButtons[1] = %d, %d\n", static_cast<int>(o->m_szCaptionButtons[1].cx),
            static_cast<int>(o->m_szCaptionButtons[1].cy));
        // The last four rows come from the nested m_ToolTipParams, so their printed names carry
        // the member path. That keeps names such as m_clrText distinct from the manager's own
        // members.
        const std::pair<const char*, COLORREF> colors[] = { { "m_clrCaptionActiveStart", o->m_clrCaptionActiveStart },
            { "m_clrCaptionActiveFinish", o->m_clrCaptionActiveFinish },
            { "m_clrCaptionInactiveStart", o->m_clrCaptionInactiveStart },
            { "m_clrCaptionInactiveFinish", o->m_clrCaptionInactiveFinish },
            { "m_clrCaptionActiveText", o->m_clrCaptionActiveText },
            { "m_clrCaptionInactiveText", o->m_clrCaptionInactiveText },
            { "m_clrCaptionActiveTitleText", o->m_clrCaptionActiveTitleText },
            { "m_clrCaptionInactiveTitleText", o->m_clrCaptionInactiveTitleText },
            { "m_clrMainClientArea", o->m_clrMainClientArea }, { "m_clrEditBorderNormal", o->m_clrEditBorderNormal },
            { "m_clrEditBorderDisabled", o->m_clrEditBorderDisabled },
            { "m_clrEditBorderHighlighted", o->m_clrEditBorderHighlighted },
            { "m_clrEditSelection", o->m_clrEditSelection }, { "m_clrComboBorderNormal", o->m_clrComboBorderNormal },
            { "m_clrComboBorderDisabled", o->m_clrComboBorderDisabled },
            { "m_clrComboBorderPressed", o->m_clrComboBorderPressed },
            { "m_clrComboBorderHighlighted", o->m_clrComboBorderHighlighted },
            { "m_clrComboSelection", o->m_clrComboSelection },
            { "m_clrComboBtnGradientStartNormal", o->m_clrComboBtnGradientStartNormal },
            { "m_clrComboBtnGradientFinishNormal", o->m_clrComboBtnGradientFinishNormal },
            { "m_clrComboBtnBorderNormal", o->m_clrComboBtnBorderNormal },
            { "m_clrComboBtnGradientStartDisabled", o->m_clrComboBtnGradientStartDisabled },
            { "m_clrComboBtnGradientFinishDisabled", o->m_clrComboBtnGradientFinishDisabled },
            { "m_clrComboBtnBorderDisabled", o->m_clrComboBtnBorderDisabled },
            { "m_clrComboBtnGradientStartPressed", o->m_clrComboBtnGradientStartPressed },
            { "m_clrComboBtnGradientFinishPressed", o->m_clrComboBtnGradientFinishPressed },
            { "m_clrComboBtnBorderPressed", o->m_clrComboBtnBorderPressed },
            { "m_clrComboBtnGradientStartHighlighted", o->m_clrComboBtnGradientStartHighlighted },
            { "m_clrComboBtnGradientFinishHighlighted", o->m_clrComboBtnGradientFinishHighlighted },
            { "m_clrComboBtnBorderHighlighted", o->m_clrComboBtnBorderHighlighted },
            { "m_clrMenuGroupText", o->m_clrMenuGroupText }, { "m_clrMenuTextNormal", o->m_clrMenuTextNormal },
            { "m_clrMenuTextHighlighted", o->m_clrMenuTextHighlighted },
            { "m_clrMenuTextDisabled", o->m_clrMenuTextDisabled },
            { "m_clrToolBarTextNormal", o->m_clrToolBarTextNormal },
            { "m_clrToolBarTextHighlighted", o->m_clrToolBarTextHighlighted },
            { "m_clrToolBarTextDisabled", o->m_clrToolBarTextDisabled },
            { "m_clrMenuBarTextNormal", o->m_clrMenuBarTextNormal },
            { "m_clrMenuBarTextHighlighted", o->m_clrMenuBarTextHighlighted },
            { "m_clrMenuBarTextDisabled", o->m_clrMenuBarTextDisabled },
            { "m_clrStatusBarTextNormal", o->m_clrStatusBarTextNormal },
            { "m_clrStatusBarTextDisabled", o->m_clrStatusBarTextDisabled },
            { "m_clrStatusBarTextExtendedDisabled", o->m_clrStatusBarTextExtendedDisabled },
            { "m_clrCaptionBarText", o->m_clrCaptionBarText }, { "m_clrTabTextActive", o->m_clrTabTextActive },
            { "m_clrTabTextInactive", o->m_clrTabTextInactive },
            { "m_clrHeaderNormalStart", o->m_clrHeaderNormalStart },
            { "m_clrHeaderNormalFinish", o->m_clrHeaderNormalFinish },
            { "m_clrHeaderNormalBorder", o->m_clrHeaderNormalBorder },
            { "m_clrHeaderHighlightedStart", o->m_clrHeaderHighlightedStart },
            { "m_clrHeaderHighlightedFinish", o->m_clrHeaderHighlightedFinish },
            { "m_clrHeaderHighlightedBorder", o->m_clrHeaderHighlightedBorder },
            { "m_clrHeaderPressedStart", o->m_clrHeaderPressedStart },
            { "m_clrHeaderPressedFinish", o->m_clrHeaderPressedFinish },
            { "m_clrHeaderPressedBorder", o->m_clrHeaderPressedBorder },
            { "m_clrRibbonCategoryTextNormal", o->m_clrRibbonCategoryTextNormal },
            { "m_clrRibbonCategoryTextHighlighted", o->m_clrRibbonCategoryTextHighlighted },
            { "m_clrRibbonCategoryTextDisabled", o->m_clrRibbonCategoryTextDisabled },
            { "m_clrRibbonKeyTipTextNormal", o->m_clrRibbonKeyTipTextNormal },
            { "m_clrRibbonKeyTipTextDisabled", o->m_clrRibbonKeyTipTextDisabled },
            { "m_clrOutlookCaptionTextNormal", o->m_clrOutlookCaptionTextNormal },
            { "m_clrOutlookPageTextNormal", o->m_clrOutlookPageTextNormal },
            { "m_clrOutlookPageTextHighlighted", o->m_clrOutlookPageTextHighlighted },
            { "m_clrOutlookPageTextPressed", o->m_clrOutlookPageTextPressed },
            { "m_clrPopupGradientLight", o->m_clrPopupGradientLight },
            { "m_clrPopupGradientDark", o->m_clrPopupGradientDark },
            { "m_ToolTipParams.m_clrFill", o->m_ToolTipParams.m_clrFill },
            { "m_ToolTipParams.m_clrFillGradient", o->m_ToolTipParams.m_clrFillGradient },
            { "m_ToolTipParams.m_clrText", o->m_ToolTipParams.m_clrText },
            { "m_ToolTipParams.m_clrBorder", o->m_ToolTipParams.m_clrBorder } };
        // Goes through color like the other tables, so members the style has left at CLR_INVALID
        // appear as -1.
        for (const auto& [name, c] : colors)
            color(name, c);
    }
}

} // namespace

int runVm(const std::vector<std::string>& args)
{
    DisplayOptions o;
    // The error text lives only as long as the if statement; the options object is declared
    // outside it because it is used further down.
    if (std::string error; !parseVmOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    // The order counts: the depth and contrast have to be in place before the colour update, and
    // the update has to run before the manager and the globals are read.
    applyDisplayOptions(o);
    dzt::afx::updateSystemColors();
    // A borrowed pointer to the library's current manager; nothing here deletes it.
    CMFCVisualManager* m = CMFCVisualManager::GetInstance();
    // GetRuntimeClass answers for the object's actual class, so a derived manager shows its own
    // name here even though m is a base pointer. The class name is a narrow string and needs no
    // conversion.
    std::printf("manager = %s\n", m->GetRuntimeClass()->m_lpszClassName);
    printManager(m);
    printGlobals();
    return 0;
}

} // namespace dzthost
