// The colour editor: the host's property grid filled with one property per
// editable colour, each holding the address of the live colour it shows.

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCPropertyGridCtrl.h"
#include "ui/CdorVisualManager.h"

namespace {

// This text and the next are handed over with the row that opens a run; the rows after it pass a
// null pointer and show the same text again.
constexpr const char16_t* kWindowColor = u"Specifies the default window color";
constexpr const char16_t* kDialogColor = u"Specifies the default dialog color";
// COLORREF keeps red in the lowest byte, so this is 0x00E09E54 (224 = E0, 158 = 9E, 84 = 54). Rows
// receive it as the colour behind their "Default" button, not as their current value.
constexpr COLORREF kBlue = RGB(84, 158, 224);

// Builds one group of rows and lives as long as the block that declares it. The remembered
// description dies with it, so a null description cannot carry text over from the previous group.
class GroupFiller {
public:
    // The group is allocated here and handed to the grid at once. The grid owns and later deletes
    // it, which is why this class has no destructor.
    GroupFiller(CMFCPropertyGridCtrl& grid, const char16_t* name)
        : m_group(new CMFCPropertyGridProperty(CString(name)))
    {
        grid.AddProperty(m_group, TRUE, TRUE);
    }
    // An empty description repeats the one before ("same" in the editor's table).
    void add(const char16_t* name, COLORREF& colour, const char16_t* description, COLORREF automatic)
    {
        // Just a null pointer repeats the stored text. Any other pointer replaces it and becomes
        // what later null rows show, so the order of the add calls matters.
        if (description != nullptr)
            m_description = description;
        // The row starts with a copy of the present colour; the null argument is the palette. The
        // final 0 is the item data, which the next line replaces.
        auto* prop = new CMFCPropertyGridColorProperty(CString(name), colour, nullptr, m_description, 0);
        // A reader of the row can cast this back to COLORREF* and write the edited value through
        // it. The referenced colour must therefore outlive the row: pass a member or a global,
        // never a local such as `dark` or `sub`.
        prop->SetData(reinterpret_cast<DWORD_PTR>(&colour));
        prop->EnableOtherButton(u"Other...", TRUE, TRUE);
        // The automatic colour is taken by value, so it stays what it was at this call even when
        // the live colour is edited later.
        prop->EnableAutomaticButton(u"Default", automatic, TRUE);
        // The group takes ownership of the row and deletes it together with itself.
        m_group->AddSubItem(prop);
    }

private:
    // Not owned: it points into the grid and stays valid while the grid keeps the group, well
    // beyond the life of this object.
    CMFCPropertyGridProperty* m_group;
    // The last description that was not null; it starts out empty, so the first row of a group
    // should bring its own text.
    CString m_description;
};

} // namespace

// Each block makes a group and binds its rows to live colours. The grid is not emptied first, so a
// second call on the same grid appends a second set of groups.
void CdorVisualManager::FillColorPropertyGrid(CMFCPropertyGridCtrl& grid)
{
    // Rows bound through g point into process-wide library data, while the others point into this
    // manager. The manager must stay alive as long as its rows can be edited.
    AFX_GLOBAL_DATA& g = afxGlobalData;
    constexpr const char16_t* same = nullptr;
    constexpr const char16_t* empty = u"";
    {
        GroupFiller f(grid, u"Fenster");
        // The text given here is stored and then repeated by the five rows that follow.
        f.add(u"clrBarFace", g.clrBarFace, kWindowColor, RGB(213, 228, 242));
        f.add(u"clrBarShadow", g.clrBarShadow, same, RGB(185, 208, 237));
        f.add(u"clrBarHilite", g.clrBarHilite, same, RGB(255, 255, 255));
        f.add(u"clrBarDkShadow", g.clrBarDkShadow, same, RGB(157, 189, 216));
        f.add(u"clrBarLight", g.clrBarLight, same, RGB(231, 238, 246));
        f.add(u"clrBarText", g.clrBarText, same, RGB(20, 66, 139));
    }
    {
        GroupFiller f(grid, u"HEADER");
        // Default for eight of the nine rows. Start and finish thus differ in the normal state,
        // while the highlighted and pressed states default to one flat colour.
        const COLORREF dark = RGB(24, 83, 151);
        f.add(u"NormalStart", m_clrHeaderNormalStart, kDialogColor, kBlue);
        f.add(u"NormalFinish", m_clrHeaderNormalFinish, same, dark);
        f.add(u"NormalBorder", m_clrHeaderNormalBorder, same, dark);
        f.add(u"HighlightedStart", m_clrHeaderHighlightedStart, same, dark);
        f.add(u"HighlightedFinish", m_clrHeaderHighlightedFinish, same, dark);
        f.add(u"HighlightedBorder", m_clrHeaderHighlightedBorder, same, dark);
        f.add(u"PressedStart", m_clrHeaderPressedStart, same, dark);
        f.add(u"PressedFinish", m_clrHeaderPressedFinish, same, dark);
        f.add(u"PressedBorder", m_clrHeaderPressedBorder, same, dark);
    }
    {
        GroupFiller f(grid, u"GridList");
        f.add(u"clrGridFace", m_clrGridFace, kDialogColor, RGB(211, 220, 232));
        f.add(u"clrGridShadow", m_clrGridShadow, same, RGB(158, 182, 206));
    }
    {
        GroupFiller f(grid, u"Modulebar");
        // Shared default of the seven rows from clrModuleBarButtonL to the end of the group.
        const COLORREF sub = RGB(40, 74, 144);
        f.add(u"clrModuleBarButtonTextRegular", m_clrModuleBarButtonTextRegular, kWindowColor, RGB(232, 243, 253));
        f.add(u"clrModuleBarButtonTextPressed", m_clrModuleBarButtonTextPressed, same, RGB(255, 223, 127));
        f.add(u"clrModuleBarButtonTextHighlighted", m_clrModuleBarButtonTextHighlighted, same, RGB(255, 223, 127));
        f.add(u"clrModuleBarButtonBorder", m_clrModuleBarButtonBorder, same, RGB(53, 94, 159));
        f.add(u"clrModuleBarButtonBorderM", m_clrModuleBarButtonBorderM, same, RGB(191, 209, 231));
        // Its default is its value at the time of the call.
        f.add(u"clrModuleBarButtonLine", m_clrModuleBarButtonLine, u"Zweite obere Linie von ModuleTab",
            m_clrModuleBarButtonLine);
        // The text has to be passed again: the row above stored its own description, and `same`
        // would repeat that one.
        f.add(u"clrModuleBarButtonF", m_clrModuleBarButtonF, kWindowColor, RGB(77, 127, 193));
        f.add(u"clrModuleBarButtonL", m_clrModuleBarButtonL, same, sub);
        f.add(u"clrModuleBarSubBtn1H", m_clrModuleBarSubBtn1H, same, sub);
        f.add(u"clrModuleBarSubBtn1L", m_clrModuleBarSubBtn1L, same, sub);
        f.add(u"clrModuleBarSubBtn2H", m_clrModuleBarSubBtn2H, same, sub);
        f.add(u"clrModuleBarSubBtn2L", m_clrModuleBarSubBtn2L, same, sub);
        f.add(u"clrModuleBarSubBtn3", m_clrModuleBarSubBtn3, same, sub);
        f.add(u"clrModuleBarSubBtn4", m_clrModuleBarSubBtn4, same, sub);
    }
    {
        GroupFiller f(grid, u"GroupBox");
        f.add(u"clrGroupBoxStart", m_clrGroupBoxStart, kWindowColor, kBlue);
        f.add(u"clrGroupBoxFinisch", m_clrGroupBoxFinisch, same, RGB(24, 83, 151));
    }
    {
        GroupFiller f(grid, u"Menu");
        f.add(u"clrBarBkgnd", m_clrBarBkgnd,
            u"Control bar background color (expect menu bar). Hintergrund f\u00fcr Menuicons.", kBlue);
        f.add(u"clrMenuLight", m_clrMenuLight,
            u"Color of the light menu area. Hintergrund f\u00fcr Menus. Wirkung erst nach Farbthemaumschaltung", kBlue);
        f.add(u"clrMenuBorder", m_clrMenuBorder, u"Menu border", kBlue);
        f.add(u"clrMenuItemBorder", m_clrMenuItemBorder, u"Highlighted menu item border", kBlue);
        f.add(u"clrMenuRarelyUsed", m_clrMenuRarelyUsed, u"m_clrMenuRarelyUsed", kBlue);
        f.add(u"clrInactiveTabText", m_clrInactiveTabText, u"m_clrInactiveTabText", kBlue);
        f.add(u"clrHighlight", m_clrHighlight, u"Highlighted toolbar/menu item color", kBlue);
        f.add(u"clrHighlightDn", m_clrHighlightDn, u"Highlighted and pressed toolbar item color", kBlue);
        f.add(u"clrHighlightChecked", m_clrHighlightChecked, empty, kBlue);
        f.add(u"clrPressedButtonBorder", m_clrPressedButtonBorder, u"Used in derived classes", kBlue);
        f.add(u"clrGripper", m_clrGripper, empty, kBlue);
        // The editor changes just the colour value. UpdatePens builds the pen from it, so it has
        // to run again before the pen can follow an edit; the same holds for clrSeparator2.
        f.add(u"clrSeparator1", m_clrSeparator1, u"Erste senkrechte Trennlinie zwieschen Menuicons und Menulabels.",
            kBlue);
        f.add(u"clrSeparator2", m_clrSeparator2, u"Zweite senkrechte Trennlinie zwieschen Menuicons und Menulabels.",
            kBlue);
        f.add(u"clrPaneBorder", m_clrPaneBorder, u"Status bar pane border", kBlue);
    }
    {
        GroupFiller f(grid, u"Bar");
        f.add(u"GradientLight", m_clrBarGradientLight, u"Hauptfarbe f\u00fcr PaneDivider, kombiniert mit GradientDark",
            kBlue);
        f.add(u"GradientDark", m_clrBarGradientDark, u"Strich unter Modulpanetitel und ganz unten", kBlue);
    }
    {
        // "GradientLight" and "GradientDark" also occur in the group "Bar" but are bound to other
        // members there. Tell rows apart by their stored address, not by their name.
        GroupFiller f(grid, u"Toolbar");
        f.add(u"GradientLight", m_clrToolBarGradientLight, empty, kBlue);
        f.add(u"GradientDark", m_clrToolBarGradientDark, same, kBlue);
        f.add(u"GradientVertLight", m_clrToolBarGradientVertLight, same, kBlue);
        f.add(u"GradientVertDark", m_clrToolBarGradientVertDark, same, kBlue);
        f.add(u"CustomizeButtonGradientLight", m_clrCustomizeButtonGradientLight, same, kBlue);
        f.add(u"CustomizeButtonGradientDark", m_clrCustomizeButtonGradientDark, same, kBlue);
        f.add(u"TextNormal", m_clrToolBarTextNormal, same, kBlue);
        f.add(u"TextHighlighted", m_clrToolBarTextHighlighted, same, kBlue);
        f.add(u"TextDisabled", m_clrToolBarTextDisabled, same, kBlue);
        f.add(u"BottomLineColor", m_clrToolBarBottomLine, same, kBlue);
    }
    {
        GroupFiller f(grid, u"Misc");
        f.add(u"clrCaptionText", g.clrCaptionText, kWindowColor, kBlue);
        f.add(u"clrMenuText", g.clrMenuText, same, kBlue);
        f.add(u"clrActiveCaption", g.clrActiveCaption, same, kBlue);
        f.add(u"clrInactiveCaption", g.clrInactiveCaption, same, kBlue);
        f.add(u"clrInactiveCaptionText", g.clrInactiveCaptionText, same, kBlue);
        f.add(u"clrToolBarButtonTextRegular", m_clrToolBarButtonTextRegular, u"Textfarbe f\u00fcr Menubar! Normal",
            kBlue);
        f.add(u"clrToolBarButtonTextPressed", m_clrToolBarButtonTextPressed,
            u"Textfarbe f\u00fcr Menubar! Gedruckt, nicht unterst\u00fctzt", kBlue);
        f.add(u"clrToolBarButtonTextHighlighted", m_clrToolBarButtonTextHighlighted,
            u"Textfarbe f\u00fcr Menubar! Highlighted", kBlue);
        // OnDrawButtonBorder reads this colour for the frame. OnFillHighlightedArea fills with the
        // brush m_brMenuBarButtonBorderHighlighted, a separate GDI object that a new colour value
        // does not alter by itself.
        f.add(u"clrMenuBarButtonBorderHighlighted", m_clrMenuBarButtonBorderHighlighted,
            u"Hintergrund f\u00fcr Menubar! Highlighted", kBlue);
    }
}
