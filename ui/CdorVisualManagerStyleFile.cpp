// The style file applied at every colour update: the Office 2003 colours
// first, then the file's elements in their fixed order, each with its
// fallback, then the frame background, the grid colours and the docking mode.

#include "ui/CdorVisualManager.h"

#include "base/locale/SiblingLibraries.h"
#include "base/locale/Translate.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenuImages.h"
#include "platform/afx/CTagManager.h"
#include "platform/afx/CWinApp.h"

#include <climits>
#include <cstdint>

namespace {

// The grid library takes the face and the shadow colour of its grids.
dzt::module::DelayImport<void(std::uint32_t, std::uint32_t)> g_setGridColors { dzt::siblings::grid,
    "setGridColors" };

// Set while MENU is read; still there after BARS, it gives way to the bar background.
constexpr COLORREF kRarelyUsedMarker = 0xFF000000;

// The element's content as the text of its own reader; false when the element is missing.
bool open(CTagManager& parent, LPCTSTR tag, CTagManager& child)
{
    // The child works on its own copy of the content, so it can be read piece by piece. On a
    // missing element the child is left as it was, and callers give up on that part of the style.
    CString content;
    if (!parent.ExcludeTag(tag, content))
        return false;
    child.SetBuffer(content);
    return true;
}

void showMessage(const char* key, const CString& path)
{
    // The translated text is itself the format string, so a translation must keep the one %s that
    // takes the path.
    CString text;
    text.Format(translateText(key), path);
    AfxMessageBox(text, MB_OK);
}

// The style file's folder, its last separator included; empty for a bare file name.
CString styleFolder()
{
    const CString& file = CdorVisualManager::s_strStyleFile;
    // ReverseFind gives -1 for a separator that does not occur, so the larger result is the last
    // one of either sort. In "C:\skins/blue" they sit at 2 and 8, and the folder becomes
    // "C:\skins/".
    const int slash = std::max(file.ReverseFind(u'\\'), file.ReverseFind(u'/'));
    return slash < 0 ? CString() : file.Left(slash + 1);
}

// Carries the style file's values into the manager and the global colours, one method per
// top-level element. Most methods first set fallbacks from what earlier ones stored and then
// overwrite them with what the file holds, so the order of calls in OnUpdateSystemColors is part
// of the result.
class StyleReader {
public:
    explicit StyleReader(CdorVisualManager& m)
        : m(m)
        , g(afxGlobalData)
    {
    }

    void globals(CTagManager& style);
    void mainWindow(CTagManager& style);
    void edit(CTagManager& style);
    void combo(CTagManager& style);
    void ribbonEditFromEditAndCombo();
    void menu(CTagManager& style);
    void bars(CTagManager& style);
    void task(CTagManager& style);
    void tabs(CTagManager& style);
    void header(CTagManager& style);
    void ribbon(CTagManager& style);
    void outlook(CTagManager& style);
    void popup(CTagManager& style);
    void moduleBar(CTagManager& style);
    void misc(CTagManager& style);

private:
    // Returns whether the element was there. Callers count on value keeping its content when it
    // was not; that is how their fallbacks survive.
    bool colour(CTagManager& t, LPCTSTR tag, COLORREF& value) { return t.ReadColor(tag, value) != FALSE; }
    // The element's colour, and the pen or brush remade in it when the element is there.
    void colour(CTagManager& t, LPCTSTR tag, COLORREF& value, CPen& pen)
    {
        // Without the element the pen is left alone, so a pen that must follow a fallback colour
        // has to be remade by the caller, as bars() does for its light lines.
        if (colour(t, tag, value))
            dzt::afx::remakePen(pen, value);
    }
    void colour(CTagManager& t, LPCTSTR tag, COLORREF& value, CBrush& brush)
    {
        if (colour(t, tag, value))
            dzt::afx::remakeBrush(brush, value);
    }
    // The element's colour, or the fallback when the element is missing.
    void colourOr(CTagManager& t, LPCTSTR tag, COLORREF& value, COLORREF fallback)
    {
        // The fallback goes in first and is overwritten if the element exists. It is passed by
        // value, so it is the colour at the time of the call and does not follow later changes.
        value = fallback;
        colour(t, tag, value);
    }
    void renderer(CTagManager& t, LPCTSTR tag, const char* path);
    void images(CTagManager& t, LPCTSTR tag, const char* path);
    CString bitmapOf(const char* path) const;
    void captionButtons(CTagManager& buttons, LPCTSTR tag, int index, const char* path);
    void tabPair(CTagManager& t, const char* path);
    void comboButton(CTagManager& button, const char* imagePath, COLORREF* const colours[12]);
    void contextCategories(CTagManager& context);

    // Both references point at live objects: a colour is in effect as soon as it is read, and
    // nothing is rolled back if a later element is missing.
    CdorVisualManager& m;
    AFX_GLOBAL_DATA& g;
};

// Looks the path up in the renderer table and then in the image table, and builds the resource
// name from the first matching row. A path in neither table gives an empty name.
CString StyleReader::bitmapOf(const char* path) const
{
    for (const auto& row : CMFCVisualManagerOffice2007::rendererDefaults())
        if (row.tagPath == path)
            return m.MakeResourceID(row.bitmap.c_str());
    for (const auto& row : CMFCVisualManagerOffice2007::imagesDefaults())
        if (row.tagPath == path)
            return m.MakeResourceID(row.bitmap.c_str());
    return CString();
}

// Two names are in play: tag is the element inside the reader at hand, path the full key that
// finds both the renderer and its default bitmap. A path the manager does not know is passed over.
void StyleReader::renderer(CTagManager& t, LPCTSTR tag, const char* path)
{
    if (CMFCControlRenderer* r = m.GetRenderer(path))
        t.ReadControlRenderer(tag, *r, bitmapOf(path));
}

void StyleReader::images(CTagManager& t, LPCTSTR tag, const char* path)
{
    if (CMFCToolBarImages* i = m.GetImages(path))
        t.ReadToolBarImages(tag, *i, bitmapOf(path));
}

// Runs first, because the edit, combo, bar and ribbon readers take fallbacks from the colours set
// here.
void StyleReader::globals(CTagManager& style)
{
    CTagManager t;
    if (!open(style, u"GLOBALS", t))
        return;
    colour(t, u"BarText", g.clrBarText);
    // The face colour also becomes the menu shadow, for files that do not name one.
    // MenuShadowColor is read near the end of this method and replaces it.
    if (colour(t, u"BarFace", g.clrBarFace)) {
        dzt::afx::remakeBrush(g.brBarFace, g.clrBarFace);
        m.m_clrMenuShadow = g.clrBarFace;
    }
    // The active caption colour is copied to the inactive one before InactiveCaption is read. A
    // file with just ActiveCaption therefore gets the same colour for both, while one with both
    // keeps them apart; the caption texts work the same way.
    if (colour(t, u"ActiveCaption", g.clrActiveCaption)) {
        g.clrInactiveCaption = g.clrActiveCaption;
        dzt::afx::remakeBrush(g.brActiveCaption, g.clrActiveCaption);
    }
    if (colour(t, u"CaptionText", g.clrCaptionText))
        g.clrInactiveCaptionText = g.clrCaptionText;
    colour(t, u"InactiveCaption", g.clrInactiveCaption);
    // Remade unconditionally, since the colour may have come from either ActiveCaption or
    // InactiveCaption.
    dzt::afx::remakeBrush(g.brInactiveCaption, g.clrInactiveCaption);
    colour(t, u"InactiveCaptionText", g.clrInactiveCaptionText);
    colour(t, u"BarShadow", g.clrBarShadow);
    colour(t, u"BarDkShadow", g.clrBarDkShadow);
    colour(t, u"BarLight", g.clrBarLight);
    colour(t, u"FloatToolBarBorder", m.m_clrFloatToolBarBorder);
    dzt::afx::remakeBrush(m.m_brFloatToolBarBorder, m.m_clrFloatToolBarBorder);
    colour(t, u"HighlightGradientDark", m.m_clrHighlightGradientDark);
    colour(t, u"HighlightGradientLight", m.m_clrHighlightGradientLight);
    // The pressed gradient falls back to the highlight gradient turned round, and the checked one
    // to the pressed gradient turned round again. With only dark A and light B given, pressed
    // becomes dark B and light A, and checked dark A and light B.
    colourOr(t, u"HighlightDnGradientDark", m.m_clrHighlightDnGradientDark, m.m_clrHighlightGradientLight);
    colourOr(t, u"HighlightDnGradientLight", m.m_clrHighlightDnGradientLight, m.m_clrHighlightGradientDark);
    colourOr(t, u"HighlightCheckedGradientDark", m.m_clrHighlightCheckedGradientDark, m.m_clrHighlightDnGradientLight);
    colourOr(t, u"HighlightCheckedGradientLight", m.m_clrHighlightCheckedGradientLight, m.m_clrHighlightDnGradientDark);
    colour(t, u"PressedButtonBorder", m.m_clrPressedButtonBorder);
    COLORREF highlight = 0, highlightText = 0;
    const bool hasHighlight = colour(t, u"Highlight", highlight);
    const bool hasHighlightText = colour(t, u"HighlightText", highlightText);
    // The two are taken as a pair. With just one of them in the file both stay as they were, so a
    // new background is not combined with a text colour that was meant for another.
    if (hasHighlight && hasHighlightText) {
        g.clrHilite = highlight;
        g.clrTextHilite = highlightText;
        dzt::afx::remakeBrush(g.brHilite, g.clrHilite);
    }
    colour(t, u"MenuShadowColor", m.m_clrMenuShadow);
    // The flag is used again in ribbon(), where the tooltip's text colour is the first fallback
    // for key tips.
    m.m_bToolTipParamsLoaded = t.ReadToolTipInfo(u"TOOLTIP", m.m_ToolTipParams);
}

// Reads one size class of caption buttons. The index picks the entry of m_szCaptionButtons, and
// path is the key of the background renderer as well as the stem for the four icon sets.
void StyleReader::captionButtons(CTagManager& buttons, LPCTSTR tag, int index, const char* path)
{
    CTagManager t;
    if (!open(buttons, tag, t))
        return;
    t.ReadSize(u"ConstSize", m.m_szCaptionButtons[index]);
    CSize iconSize;
    // Without an IconSize the icon sets are left untouched.
    if (t.ReadSize(u"IconSize", iconSize)) {
        static const char* const kButtons[] = { "CLOSE", "RESTORE", "MAXIMIZE", "MINIMIZE" };
        for (const char* name : kButtons) {
            const std::string setPath = std::string(path) + "/" + name;
            if (CMFCToolBarImages* set = m.GetImages(setPath)) {
                // The old images are cleared and the new size is set before loading, because the
                // size decides how the loaded strip is divided into single images.
                set->Clear();
                set->SetImageSize(iconSize);
                set->LoadStr(bitmapOf(setPath.c_str()));
            }
        }
    }
    // The rest of the element describes the button background.
    if (CMFCControlRenderer* r = m.GetRenderer(path))
        CTagManager::ParseControlRenderer(t.GetBuffer(), *r, bitmapOf(path));
}

void StyleReader::mainWindow(CTagManager& style)
{
    CTagManager t;
    if (!open(style, u"MAINWND", t))
        return;
    CTagManager caption;
    if (open(t, u"CAPTION", caption)) {
        // The system's caption font is the starting point, so FONT needs to name just what
        // differs. If the metrics cannot be had, the element is still read but the present caption
        // font is kept.
        NONCLIENTMETRICS ncm;
        const bool metrics = g.GetNonClientMetrics(ncm);
        LOGFONT lf = metrics ? ncm.lfCaptionFont : LOGFONT {};
        caption.ReadFont(u"FONT", lf);
        if (metrics) {
            // The old font is deleted first, as CreateFontIndirect expects an object that holds no
            // handle.
            m.m_fontCaption.DeleteObject();
            m.m_fontCaption.CreateFontIndirect(&lf);
        }
        colour(caption, u"ActiveStart", m.m_clrCaptionActiveStart);
        colour(caption, u"ActiveFinish", m.m_clrCaptionActiveFinish);
        colour(caption, u"InactiveStart", m.m_clrCaptionInactiveStart);
        colour(caption, u"InactiveFinish", m.m_clrCaptionInactiveFinish);
        colour(caption, u"ActiveText", m.m_clrCaptionActiveText);
        colour(caption, u"InactiveText", m.m_clrCaptionInactiveText);
        colour(caption, u"ActiveTitleText", m.m_clrCaptionActiveTitleText);
        colour(caption, u"InactiveTitleText", m.m_clrCaptionInactiveTitleText);
        caption.ReadBool(u"TextCenter", m.m_bCaptionTextCenter);
        renderer(caption, u"BORDER", "MAINWND/CAPTION/BORDER");
        // The system's button sizes are set before BUTTONS is read, so a style without ConstSize
        // gets them instead of sizes left from an earlier style.
        m.m_szCaptionButtons[0] = CSize(GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE));
        m.m_szCaptionButtons[1] = CSize(GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMSIZE));
        CTagManager buttons;
        if (open(caption, u"BUTTONS", buttons)) {
            captionButtons(buttons, u"NORMAL", 0, "MAINWND/CAPTION/BUTTONS/NORMAL");
            captionButtons(buttons, u"SMALL", 1, "MAINWND/CAPTION/BUTTONS/SMALL");
        }
    }
    renderer(t, u"BORDER", "MAINWND/BORDER");
    renderer(t, u"BORDER_MDICHILD", "MAINWND/BORDER_MDICHILD");
    colour(t, u"MainClientArea", m.m_clrMainClientArea, m.m_brMainClientArea);
    // An empty value counts as missing: the writer writes both elements also when empty.
    CString value;
    if (t.ReadString(u"FRAME_BKGND", value)) {
        m.m_strFrameBackgroundFile = value;
        if (!value.IsEmpty()) {
            const CString path = styleFolder() + value;
            // The previous image is dropped before loading. If the load fails, the user is told
            // and no frame image remains, although the file name stays recorded.
            m.m_imgFrameBackground.Destroy();
            if (m.m_imgFrameBackground.Load(path) != S_OK)
                showMessage("Imagedatei: %s kann nicht geladen werden", path);
        }
    }
    // The name is stored even when empty, but LoadImageFile is called only for a real one. As with
    // the frame background, the name is relative to the style file's folder.
    if (t.ReadString(u"CaptionBtns", value)) {
        m.m_strCaptionButtonsFile = value;
        if (!value.IsEmpty())
            m.LoadImageFile(styleFolder() + value);
    }
}

// The fallbacks are set before EDIT is looked for, so they apply without the element too. The
// selection comes from globals(), while the menu item border is the value from before MENU, which
// is read later.
void StyleReader::edit(CTagManager& style)
{
    m.m_clrEditBorderNormal = g.clrWindow;
    m.m_clrEditBorderHighlighted = m.m_clrMenuItemBorder;
    m.m_clrEditBorderDisabled = g.clrBtnShadow;
    m.m_clrEditSelection = g.clrHilite;
    CTagManager t;
    if (!open(style, u"EDIT", t))
        return;
    colour(t, u"BorderNormal", m.m_clrEditBorderNormal);
    colour(t, u"BorderHighlighted", m.m_clrEditBorderHighlighted);
    colour(t, u"BorderDisabled", m.m_clrEditBorderDisabled);
    colour(t, u"Selection", m.m_clrEditSelection);
}

// The twelve colours in the order of the element: start, finish and border
// normal; start and finish highlighted, disabled and pressed; the borders
// highlighted, disabled and pressed. With IMAGE the nine after it stay.
void StyleReader::comboButton(CTagManager& button, const char* imagePath, COLORREF* const c[12])
{
    // The three normal colours are read ahead of the IMAGE test, so they take effect with or
    // without a picture.
    colour(button, u"GradientStartNormal", *c[0]);
    colour(button, u"GradientFinishNormal", *c[1]);
    colour(button, u"BtnBorderNormal", *c[2]);
    CString image;
    if (button.ExcludeTag(u"IMAGE", image)) {
        if (CMFCControlRenderer* r = m.GetRenderer(imagePath))
            CTagManager::ParseControlRenderer(image, *r, bitmapOf(imagePath));
        return;
    }
    // The order of the tags must match entries 3 to 10 of the array: GradientStartHighlighted goes
    // to c[3], BtnBorderHighlighted to c[9] and BtnBorderDisabled to c[10]. A tag moved here
    // silently changes a different colour.
    static const char16_t* const kTags[] = { u"GradientStartHighlighted", u"GradientFinishHighlighted",
        u"GradientStartDisabled", u"GradientFinishDisabled", u"GradientStartPressed", u"GradientFinishPressed",
        u"BtnBorderHighlighted", u"BtnBorderDisabled" };
    for (int i = 0; i < 8; ++i)
        colour(button, kTags[i], *c[3 + i]);
    *c[11] = *c[9];
    // The entry was just given the highlighted border, so a file that names only
    // BtnBorderHighlighted gets the same border while pressed.
    colour(button, u"BtnBorderPressed", *c[11]);
}

// Sets fallbacks from the window, highlight and toolbar colours, then reads COMBO over them. The
// toolbar gradient used here is the one from before BARS, whose reader runs later.
void StyleReader::combo(CTagManager& style)
{
    m.m_clrComboBorderNormal = g.clrWindow;
    m.m_clrComboBorderHighlighted = m.m_clrMenuItemBorder;
    m.m_clrComboBorderDisabled = g.clrBtnShadow;
    m.m_clrComboSelection = g.clrHilite;
    m.m_clrComboBtnGradientStartNormal = m.m_clrToolBarGradientDark;
    m.m_clrComboBtnGradientFinishNormal = m.m_clrToolBarGradientLight;
    m.m_clrComboBtnBorderNormal = g.clrWindow;
    m.m_clrComboBtnGradientStartHighlighted = m.m_clrHighlightGradientDark;
    m.m_clrComboBtnGradientFinishHighlighted = m.m_clrHighlightGradientLight;
    m.m_clrComboBtnGradientStartDisabled = m.m_clrComboBtnGradientFinishDisabled = g.clrBtnFace;
    m.m_clrComboBtnGradientStartPressed = m.m_clrHighlightDnGradientDark;
    m.m_clrComboBtnGradientFinishPressed = m.m_clrHighlightDnGradientLight;
    m.m_clrComboBtnBorderHighlighted = m.m_clrMenuItemBorder;
    m.m_clrComboBtnBorderPressed = m.m_clrComboBtnBorderHighlighted;
    CTagManager t;
    const bool present = open(style, u"COMBO", t);
    // The result of open is kept instead of returning at once, because the pressed border below
    // has to be set in both cases and must come after BorderHighlighted.
    if (present) {
        colour(t, u"BorderNormal", m.m_clrComboBorderNormal);
        colour(t, u"BorderHighlighted", m.m_clrComboBorderHighlighted);
        colour(t, u"BorderDisabled", m.m_clrComboBorderDisabled);
    }
    m.m_clrComboBorderPressed = m.m_clrComboBorderHighlighted;
    if (!present)
        return;
    colour(t, u"BorderPressed", m.m_clrComboBorderPressed);
    colour(t, u"Selection", m.m_clrComboSelection);
    CTagManager button;
    if (!open(t, u"BUTTON", button))
        return;
    // Addresses in the order comboButton expects; ribbon() builds the same list from its own
    // members so that both share one reader.
    COLORREF* const c[12] = { &m.m_clrComboBtnGradientStartNormal, &m.m_clrComboBtnGradientFinishNormal,
        &m.m_clrComboBtnBorderNormal, &m.m_clrComboBtnGradientStartHighlighted,
        &m.m_clrComboBtnGradientFinishHighlighted, &m.m_clrComboBtnGradientStartDisabled,
        &m.m_clrComboBtnGradientFinishDisabled, &m.m_clrComboBtnGradientStartPressed,
        &m.m_clrComboBtnGradientFinishPressed, &m.m_clrComboBtnBorderHighlighted, &m.m_clrComboBtnBorderDisabled,
        &m.m_clrComboBtnBorderPressed };
    comboButton(button, "COMBO/BUTTON/IMAGE", c);
}

// Gives the ribbon's edit fields the look of the plain edit and combo box. It must run after both
// of those were read and before ribbon(), which then overwrites what RIBBON/PANEL/EDIT names.
void StyleReader::ribbonEditFromEditAndCombo()
{
    m.m_clrRibbonEditBorderNormal = m.m_clrEditBorderNormal;
    m.m_clrRibbonEditBorderHighlighted = m.m_clrEditBorderHighlighted;
    m.m_clrRibbonEditBorderDisabled = m.m_clrEditBorderDisabled;
    m.m_clrRibbonEditSelection = m.m_clrEditSelection;
    // EDIT has no pressed border of its own, so the highlighted one is used.
    m.m_clrRibbonEditBorderPressed = m.m_clrEditBorderHighlighted;
    m.m_clrRibbonEditBtnGradientStartNormal = m.m_clrComboBtnGradientStartNormal;
    m.m_clrRibbonEditBtnGradientFinishNormal = m.m_clrComboBtnGradientFinishNormal;
    m.m_clrRibbonEditBtnBorderNormal = m.m_clrComboBtnBorderNormal;
    m.m_clrRibbonEditBtnGradientStartHighlighted = m.m_clrComboBtnGradientStartHighlighted;
    m.m_clrRibbonEditBtnGradientFinishHighlighted = m.m_clrComboBtnGradientFinishHighlighted;
    m.m_clrRibbonEditBtnGradientStartDisabled = m.m_clrComboBtnGradientStartDisabled;
    m.m_clrRibbonEditBtnGradientFinishDisabled = m.m_clrComboBtnGradientFinishDisabled;
    m.m_clrRibbonEditBtnGradientStartPressed = m.m_clrComboBtnGradientStartPressed;
    m.m_clrRibbonEditBtnGradientFinishPressed = m.m_clrComboBtnGradientFinishPressed;
    m.m_clrRibbonEditBtnBorderHighlighted = m.m_clrComboBtnBorderHighlighted;
    m.m_clrRibbonEditBtnBorderPressed = m.m_clrComboBtnBorderPressed;
}

void StyleReader::menu(CTagManager& style)
{
    CTagManager t;
    if (!open(style, u"MENU", t))
        return;
    // The marker has its top byte set, which no RGB colour has, so it cannot be mistaken for a
    // colour from the file. It is replaced in task(), because the bar background it gives way to
    // is not known until BARS has been read.
    m.m_clrMenuRarelyUsed = kRarelyUsedMarker;
    colour(t, u"Light", m.m_clrMenuLight, m.m_brMenuLight);
    colour(t, u"Rarely", m.m_clrMenuRarelyUsed);
    colour(t, u"Border", m.m_clrMenuBorder);
    colour(t, u"Separator1", m.m_clrSeparator1, m.m_penSeparator1);
    colour(t, u"Separator2", m.m_clrSeparator2, m.m_penSeparator2);
    colour(t, u"GroupBackground", m.m_clrMenuGroupBackground, m.m_brMenuGroupBackground);
    colour(t, u"GroupText", m.m_clrMenuGroupText);
    colour(t, u"ItemBorder", m.m_clrMenuItemBorder, m.m_penMenuItemBorder);
    // OnUpdateSystemColors set the size to 1 beforehand, and that value stays when the element is
    // missing.
    t.ReadInt(u"BorderSize", m.m_nMenuBorderSize);
    renderer(t, u"ItemBack", "MENU/ItemBack");
    images(t, u"ItemCheck", "MENU/ItemCheck");
    images(t, u"ItemRadio", "MENU/ItemRadio");
    renderer(t, u"ItemShowAll", "MENU/ItemShowAll");
    renderer(t, u"Highlighted", "MENU/Highlighted");
    renderer(t, u"HighlightedDisabled", "MENU/HighlightedDisabled");
    renderer(t, u"ButtonBorder", "MENU/ButtonBorder");
    renderer(t, u"ScrollBtn_T", "MENU/ScrollBtn_T");
    renderer(t, u"ScrollBtn_B", "MENU/ScrollBtn_B");
    colour(t, u"TextNormal", m.m_clrMenuTextNormal);
    colour(t, u"TextHighlighted", m.m_clrMenuTextHighlighted);
    colour(t, u"TextDisabled", m.m_clrMenuTextDisabled);
    CTagManager colours;
    if (open(t, u"COLORS", colours)) {
        // A chain of fallbacks: Black starts from the menu's text colour and Black2 from whatever
        // Black became. With only Black given, both image colours are the same.
        COLORREF black = m.m_clrMenuTextNormal;
        colours.ReadColor(u"Black", black);
        CMenuImages::SetColor(CMenuImages::ImageBlack, black);
        COLORREF black2 = black;
        colours.ReadColor(u"Black2", black2);
        CMenuImages::SetColor(CMenuImages::ImageBlack2, black2);
        const std::pair<const char16_t*, CMenuImages::IMAGE_STATE> others[] = { { u"Gray", CMenuImages::ImageGray },
            { u"LtGray", CMenuImages::ImageLtGray }, { u"White", CMenuImages::ImageWhite },
            { u"DkGray", CMenuImages::ImageDkGray } };
        // These four have no fallback. A missing tag leaves the image colour as it is, so c is
        // used only after a successful read.
        for (const auto& [tag, state] : others) {
            COLORREF c = 0;
            if (colours.ReadColor(tag, c))
                CMenuImages::SetColor(state, c);
        }
    } else {
        // Without COLORS a single ImagesColor, or else the menu's text colour, serves both black
        // image states.
        COLORREF c = m.m_clrMenuTextNormal;
        t.ReadColor(u"ImagesColor", c);
        CMenuImages::SetColor(CMenuImages::ImageBlack, c);
        CMenuImages::SetColor(CMenuImages::ImageBlack2, c);
    }
}

// The bars inherit from one another: the toolbar from DEFAULT, the menu bar from the toolbar, the
// status bar texts from the menu bar. The elements must therefore be read in this order. A missing
// element skips its whole block, and the next bar inherits the values that were already there.
void StyleReader::bars(CTagManager& style)
{
    CTagManager t;
    if (!open(style, u"BARS", t))
        return;
    CTagManager d;
    if (open(t, u"DEFAULT", d)) {
        colour(d, u"Bkgnd", m.m_clrBarBkgnd, m.m_brBarBkgnd);
        colour(d, u"GradientLight", m.m_clrBarGradientLight);
        // Falls back to the light colour just read, so a style with one gradient colour gets a
        // plain bar.
        colourOr(d, u"GradientDark", m.m_clrBarGradientDark, m.m_clrBarGradientLight);
    }
    CTagManager tb;
    if (open(t, u"TOOLBAR", tb)) {
        // The horizontal pair is settled before the vertical pair below, which uses it as
        // fallback. A file with only DEFAULT colours and an empty TOOLBAR gets them in both
        // directions.
        colourOr(tb, u"GradientLight", m.m_clrToolBarGradientLight, m.m_clrBarGradientLight);
        colourOr(tb, u"GradientDark", m.m_clrToolBarGradientDark, m.m_clrBarGradientDark);
        // Mixed from the general bar colours and not from the toolbar's own gradient, so TOOLBAR's
        // GradientLight and GradientDark do not change it.
        m.m_clrToolBarGradientMix = CDrawingManager::SmartMixColors(m.m_clrBarGradientDark, m.m_clrBarGradientLight, 1.0, 1, 1);
        colourOr(tb, u"GradientVertLight", m.m_clrToolBarGradientVertLight, m.m_clrToolBarGradientLight);
        colourOr(tb, u"GradientVertDark", m.m_clrToolBarGradientVertDark, m.m_clrToolBarGradientDark);
        colour(tb, u"CustomizeButtonGradientLight", m.m_clrCustomizeButtonGradientLight);
        colour(tb, u"CustomizeButtonGradientDark", m.m_clrCustomizeButtonGradientDark);
        colour(tb, u"BottomLineColor", m.m_clrToolBarBottomLine, m.m_penBottomLine);
        // Derived from the bottom line's colour and white, and remade even without
        // BottomLineColor, so the light line matches the colour in force.
        dzt::afx::remakePen(m.m_penBottomLineLight,
            CDrawingManager::PixelAlpha(m.m_clrToolBarBottomLine, RGB(255, 255, 255), 95));
        dzt::afx::remakePen(m.m_penWhiteLine, RGB(255, 255, 255));
        images(tb, u"GRIPPER", "BARS/TOOLBAR/GRIPPER");
        images(tb, u"TEAR", "BARS/TOOLBAR/TEAR");
        renderer(tb, u"BUTTON", "BARS/TOOLBAR/BUTTON");
        renderer(tb, u"BORDER", "BARS/TOOLBAR/BORDER");
        // Toolbar texts fall back to the global bar text from GLOBALS. The menu bar then takes the
        // toolbar's result, not the global colour.
        colourOr(tb, u"TextNormal", m.m_clrToolBarTextNormal, g.clrBarText);
        colourOr(tb, u"TextHighlighted", m.m_clrToolBarTextHighlighted, g.clrBarText);
        colour(tb, u"TextDisabled", m.m_clrToolBarTextDisabled);
    }
    CTagManager mb;
    if (open(t, u"MENUBAR", mb)) {
        // By now the toolbar's colours are final, so what TOOLBAR set reaches the menu bar unless
        // MENUBAR names its own.
        colourOr(mb, u"GradientLight", m.m_clrMenuBarGradientLight, m.m_clrToolBarGradientLight);
        colourOr(mb, u"GradientDark", m.m_clrMenuBarGradientDark, m.m_clrToolBarGradientDark);
        colourOr(mb, u"GradientVertLight", m.m_clrMenuBarGradientVertLight, m.m_clrMenuBarGradientLight);
        colourOr(mb, u"GradientVertDark", m.m_clrMenuBarGradientVertDark, m.m_clrMenuBarGradientDark);
        colourOr(mb, u"TextNormal", m.m_clrMenuBarTextNormal, m.m_clrToolBarTextNormal);
        colourOr(mb, u"TextHighlighted", m.m_clrMenuBarTextHighlighted, m.m_clrToolBarTextHighlighted);
        colourOr(mb, u"TextDisabled", m.m_clrMenuBarTextDisabled, m.m_clrToolBarTextDisabled);
        renderer(mb, u"BUTTON", "BARS/MENUBAR/BUTTON");
    }
    CTagManager pb;
    if (open(t, u"POPUPBAR", pb)) {
        renderer(pb, u"BORDER", "BARS/POPUPBAR/BORDER");
        CTagManager rb;
        if (open(pb, u"RESIZEBAR", rb)) {
            renderer(rb, u"BACK", "BARS/POPUPBAR/RESIZEBAR/BACK");
            images(rb, u"ICON_HV", "BARS/POPUPBAR/RESIZEBAR/ICON_HV");
            images(rb, u"ICON_HVT", "BARS/POPUPBAR/RESIZEBAR/ICON_HVT");
            images(rb, u"ICON_V", "BARS/POPUPBAR/RESIZEBAR/ICON_V");
        }
    }
    CTagManager sb;
    if (open(t, u"STATUSBAR", sb)) {
        renderer(sb, u"BACK", "BARS/STATUSBAR/BACK");
        renderer(sb, u"BACK_EXT", "BARS/STATUSBAR/BACK_EXT");
        images(sb, u"PANEBORDER", "BARS/STATUSBAR/PANEBORDER");
        images(sb, u"SIZEBOX", "BARS/STATUSBAR/SIZEBOX");
        colourOr(sb, u"TextNormal", m.m_clrStatusBarTextNormal, m.m_clrMenuBarTextNormal);
        colourOr(sb, u"TextDisabled", m.m_clrStatusBarTextDisabled, m.m_clrMenuBarTextDisabled);
        // Falls back to the menu bar's disabled text, not to the status bar's. A file that names
        // only TextDisabled in STATUSBAR therefore changes the one colour and not the other.
        colourOr(sb, u"TextExtendedDisabled", m.m_clrStatusBarTextExtendedDisabled, m.m_clrMenuBarTextDisabled);
    }
    CTagManager cb;
    if (open(t, u"CAPTIONBAR", cb)) {
        colour(cb, u"GradientLight", m.m_clrCaptionBarGradientLight);
        colour(cb, u"GradientDark", m.m_clrCaptionBarGradientDark);
        // outlook() later takes this colour as the fallback for its caption and page texts.
        colour(cb, u"TextNormal", m.m_clrCaptionBarText);
    }
}

void StyleReader::task(CTagManager& style)
{
    // Settles the colour that menu() may have left as the marker. This happens before TASK is
    // looked for, so that the marker is also replaced in a style without that element.
    if (m.m_clrMenuRarelyUsed == kRarelyUsedMarker)
        m.m_clrMenuRarelyUsed = m.m_clrBarBkgnd;
    // Remade here and not in menu(), since the colour is final only now.
    dzt::afx::remakeBrush(m.m_brMenuRarelyUsed, m.m_clrMenuRarelyUsed);
    // Both ends start from the light bar colour, which gives a flat pane until TASK names a
    // gradient.
    m.m_clrTaskPaneGradientDark = m.m_clrBarGradientLight;
    m.m_clrTaskPaneGradientLight = m.m_clrBarGradientLight;
    CTagManager t;
    if (!open(style, u"TASK", t))
        return;
    colour(t, u"GradientDark", m.m_clrTaskPaneGradientDark);
    colour(t, u"GradientLight", m.m_clrTaskPaneGradientLight);
    CTagManager group;
    if (open(t, u"GROUP", group)) {
        // The position in this list is the index into the colour arrays: 0 for NORMAL, 1 for
        // SPECIAL. A missing group is skipped and the other is still read.
        const char16_t* const kGroups[] = { u"NORMAL", u"SPECIAL" };
        for (int i = 0; i < 2; ++i) {
            CTagManager one;
            if (!open(group, kGroups[i], one))
                continue;
            CTagManager caption;
            if (open(one, u"CAPTION", caption)) {
                colour(caption, u"DarkNormal", m.m_clrTaskGroupCaptionDark[i]);
                colour(caption, u"LightNormal", m.m_clrTaskGroupCaptionLight[i]);
                colour(caption, u"DarkHighlighted", m.m_clrTaskGroupCaptionDarkHighlighted[i]);
                colour(caption, u"LightHighlighted", m.m_clrTaskGroupCaptionLightHighlighted[i]);
                colour(caption, u"TextNormal", m.m_clrTaskGroupCaptionText[i]);
                colour(caption, u"TextHighlighted", m.m_clrTaskGroupCaptionTextHighlighted[i]);
            }
            CTagManager area;
            if (open(one, u"AREA", area)) {
                colour(area, u"DarkNormal", m.m_clrTaskGroupAreaDark[i]);
                colour(area, u"LightNormal", m.m_clrTaskGroupAreaLight[i]);
            }
        }
        // Read from GROUP itself, so both kinds of group share one border pen.
        colour(group, u"BORDER", m.m_clrTaskGroupBorder, m.m_penTaskGroupBorder);
    }
    renderer(t, u"SCROLL_BUTTON", "TASK/SCROLL_BUTTON");
}

// One description for the pair: the first as described, the second flipped.
void StyleReader::tabPair(CTagManager& t, const char* path)
{
    // Without a BUTTON description neither renderer is touched, so the pair cannot end up half old
    // and half new.
    CMFCControlRendererInfo info;
    if (!t.ReadControlRendererInfo(u"BUTTON", info))
        return;
    // The second renderer is filed under the same path with this suffix. The suffix has to match
    // the key the manager knows, or GetRenderer finds nothing and the flipped one is skipped.
    const std::string flipped = std::string(path) + " (flipped)";
    CMFCControlRenderer* first = m.GetRenderer(path);
    CMFCControlRenderer* second = m.GetRenderer(flipped);
    // The name is looked up under the plain path and set before the two Create calls, so both tabs
    // are made from the same bitmap.
    info.m_strBmpResID = bitmapOf(path);
    if (first)
        first->Create(info, FALSE);
    if (second)
        second->Create(info, TRUE);
}

void StyleReader::tabs(CTagManager& style)
{
    CTagManager t;
    if (!open(style, u"TABS", t))
        return;
    colour(t, u"TextColorActive", m.m_clrTabTextActive);
    colour(t, u"TextColorInactive", m.m_clrTabTextInactive);
    CTagManager d3;
    if (open(t, u"3D", d3))
        tabPair(d3, "TABS/3D/BUTTON");
    CTagManager flat;
    if (open(t, u"FLAT", flat)) {
        colour(flat, u"Black", m.m_clrTabFlatBlack);
        colour(flat, u"Highlight", m.m_clrTabFlatHighlight);
        tabPair(flat, "TABS/FLAT/BUTTON");
        // These four colours are kept only as pens. Index 0 is the normal and index 1 the active
        // tab, and a missing tag leaves its pen as it was.
        const std::pair<const char16_t*, CPen*> pens[] = { { u"BorderInnerNormal", &m.m_penTabFlatInner[0] },
            { u"BorderInnerActive", &m.m_penTabFlatInner[1] }, { u"BorderOuterNormal", &m.m_penTabFlatOuter[0] },
            { u"BorderOuterActive", &m.m_penTabFlatOuter[1] } };
        for (const auto& [tag, pen] : pens) {
            COLORREF c = 0;
            if (colour(flat, tag, c))
                dzt::afx::remakePen(*pen, c);
        }
    }
}

// The normal colours read here reach beyond headers: the skin painters use them for group boxes,
// disabled edit frames and grey static frames.
void StyleReader::header(CTagManager& style)
{
    CTagManager t;
    if (!open(style, u"HEADER", t))
        return;
    const std::pair<const char16_t*, COLORREF*> rows[] = { { u"NormalStart", &m.m_clrHeaderNormalStart },
        { u"NormalFinish", &m.m_clrHeaderNormalFinish }, { u"NormalBorder", &m.m_clrHeaderNormalBorder },
        { u"HighlightedStart", &m.m_clrHeaderHighlightedStart },
        { u"HighlightedFinish", &m.m_clrHeaderHighlightedFinish },
        { u"HighlightedBorder", &m.m_clrHeaderHighlightedBorder }, { u"PressedStart", &m.m_clrHeaderPressedStart },
        { u"PressedFinish", &m.m_clrHeaderPressedFinish }, { u"PressedBorder", &m.m_clrHeaderPressedBorder } };
    for (const auto& [tag, target] : rows)
        colour(t, tag, *target);
}

// One description applied to the seven colour sets.
void StyleReader::contextCategories(CTagManager& context)
{
    CTagManager cat;
    const bool present = open(context, u"CATEGORY", cat);
    // A part that the file does not describe stays default-constructed and is still passed to
    // Create below, so it is not left with an earlier style's description.
    CMFCControlRendererInfo back, tab, caption, button;
    // The texts start from the ordinary category colours. ribbon() reads CATEGORY before it calls
    // this method, so the fallbacks already include what the file says there.
    COLORREF tabText = m.m_clrRibbonCategoryTextNormal, tabHighlighted = m.m_clrRibbonCategoryTextHighlighted,
             captionText = m.m_clrRibbonCategoryTextNormal;
    if (present) {
        cat.ReadControlRendererInfo(u"BACK", back);
        CTagManager t;
        if (open(cat, u"TAB", t)) {
            t.ReadControlRendererInfo(u"BUTTON", tab);
            colour(t, u"TextNormal", tabText);
            colour(t, u"TextHighlighted", tabHighlighted);
        }
        CTagManager c;
        if (open(cat, u"CAPTION", c)) {
            c.ReadControlRendererInfo(u"BACK", caption);
            colour(c, u"TextNormal", captionText);
        }
        cat.ReadControlRendererInfo(u"BUTTON_DEFAULT", button);
    }
    // The letters are part of the renderer paths and their positions are the indexes of the text
    // colour arrays. Index 0 gives "RIBBON/CONTEXT/CATEGORY/R/BACK" and its three companions.
    static const char kColours[] = "ROYGBIV";
    for (int i = 0; i < 7; ++i) {
        const std::string set = std::string("RIBBON/CONTEXT/CATEGORY/") + kColours[i] + "/";
        const std::pair<const char*, CMFCControlRendererInfo*> parts[] = { { "BACK", &back }, { "TAB", &tab },
            { "CAPTION", &caption }, { "BUTTON_DEFAULT", &button } };
        for (const auto& [name, info] : parts) {
            const std::string path = set + name;
            if (CMFCControlRenderer* r = m.GetRenderer(path)) {
                // Copied because the bitmap name differs for each colour, while the rest of the
                // description is shared and must stay unchanged for the next round.
                CMFCControlRendererInfo one = *info;
                one.m_strBmpResID = bitmapOf(path.c_str());
                r->Create(one);
            }
        }
        m.m_clrRibbonContextTabText[i] = tabText;
        m.m_clrRibbonContextTabTextHighlighted[i] = tabHighlighted;
        m.m_clrRibbonContextCaptionText[i] = captionText;
    }
}

// Category texts fall back to the menu bar, panel texts to the toolbar, and the edit backgrounds
// to global colours, so bars() must have run. The edit borders and the drop-down button already
// hold what ribbonEditFromEditAndCombo copied.
void StyleReader::ribbon(CTagManager& style)
{
    m.m_clrRibbonCategoryTextNormal = m.m_clrMenuBarTextNormal;
    m.m_clrRibbonCategoryTextHighlighted = m.m_clrMenuBarTextHighlighted;
    m.m_clrRibbonCategoryTextDisabled = m.m_clrMenuBarTextDisabled;
    m.m_clrRibbonPanelTextNormal = m.m_clrRibbonPanelCaptionTextNormal = m.m_clrToolBarTextNormal;
    m.m_clrRibbonPanelTextHighlighted = m.m_clrRibbonPanelCaptionTextHighlighted = m.m_clrToolBarTextHighlighted;
    m.m_clrRibbonEditNormal = g.clrBarLight;
    m.m_clrRibbonEditHighlighted = m.m_clrRibbonEditPressed = g.clrWindow;
    m.m_clrRibbonEditDisabled = g.clrBtnFace;
    CTagManager t;
    if (!open(style, u"RIBBON", t))
        return;
    CTagManager panel;
    if (open(t, u"PANEL", panel)) {
        CTagManager back;
        if (open(panel, u"BACK", back)) {
            renderer(back, u"TOP", "RIBBON/PANEL/BACK/TOP");
            renderer(back, u"BOTTOM", "RIBBON/PANEL/BACK/BOTTOM");
        }
        CTagManager caption;
        if (open(panel, u"CAPTION", caption)) {
            renderer(caption, u"LAUNCH_BTN", "RIBBON/PANEL/CAPTION/LAUNCH_BTN");
            images(caption, u"LAUNCH_ICON", "RIBBON/PANEL/CAPTION/LAUNCH_ICON");
            colour(caption, u"TextNormal", m.m_clrRibbonPanelCaptionTextNormal);
            colour(caption, u"TextHighlighted", m.m_clrRibbonPanelCaptionTextHighlighted);
        }
        images(panel, u"SEPARATOR", "RIBBON/PANEL/SEPARATOR");
        renderer(panel, u"QAT", "RIBBON/PANEL/QAT");
        CTagManager buttons;
        if (open(panel, u"BUTTONS", buttons)) {
            // Each name is used twice, as the tag inside BUTTONS and as the last part of the
            // renderer's path, so the spelling must agree with both.
            static const char* const kButtons[] = { "BUTTON_GROUP_F", "BUTTON_GROUP_M", "BUTTON_GROUP_L",
                "BUTTON_GROUP_S", "BUTTON_GROUPMENU_F_C", "BUTTON_GROUPMENU_F_M", "BUTTON_GROUPMENU_M_C",
                "BUTTON_GROUPMENU_M_M", "BUTTON_GROUPMENU_L_C", "BUTTON_GROUPMENU_L_M", "BUTTON_NORMAL_S",
                "BUTTON_NORMAL_B", "BUTTON_DEFAULT", "BUTTON_DEFAULT_ICON" };
            for (const char* name : kButtons)
                renderer(buttons, CString(name), (std::string("RIBBON/PANEL/BUTTONS/") + name).c_str());
            images(buttons, u"BUTTON_DEFAULT_IMAGE", "RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_IMAGE");
            renderer(buttons, u"BUTTON_DEFAULT_QAT", "RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_QAT");
            // The icon form is read only when the quick-access renderer is still not valid after
            // its own element was read.
            if (CMFCControlRenderer* qat = m.GetRenderer("RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_QAT");
                qat && !qat->IsValid())
                renderer(buttons, u"BUTTON_DEFAULT_QAT_ICON", "RIBBON/PANEL/BUTTONS/BUTTON_DEFAULT_QAT_ICON");
            static const char* const kMore[] = { "BUTTON_MENU_H_C", "BUTTON_MENU_H_M", "BUTTON_MENU_V_C",
                "BUTTON_MENU_V_M", "BUTTON_CHECK", "BUTTON_PNL_T", "BUTTON_PNL_M", "BUTTON_PNL_B" };
            for (const char* name : kMore)
                renderer(buttons, CString(name), (std::string("RIBBON/PANEL/BUTTONS/") + name).c_str());
        }
        CTagManager edit;
        // Overwrites the colours copied from the edit and combo box one by one; what EDIT leaves
        // out keeps following those controls.
        if (open(panel, u"EDIT", edit)) {
            colour(edit, u"Normal", m.m_clrRibbonEditNormal);
            colour(edit, u"Highlighted", m.m_clrRibbonEditHighlighted);
            colour(edit, u"Disabled", m.m_clrRibbonEditDisabled);
            colour(edit, u"Pressed", m.m_clrRibbonEditPressed);
            colour(edit, u"BorderNormal", m.m_clrRibbonEditBorderNormal);
            colour(edit, u"BorderHighlighted", m.m_clrRibbonEditBorderHighlighted);
            colour(edit, u"BorderDisabled", m.m_clrRibbonEditBorderDisabled);
            colour(edit, u"BorderPressed", m.m_clrRibbonEditBorderPressed);
            colour(edit, u"Selection", m.m_clrRibbonEditSelection);
            CTagManager button;
            if (open(edit, u"BUTTON", button)) {
                COLORREF* const c[12] = { &m.m_clrRibbonEditBtnGradientStartNormal,
                    &m.m_clrRibbonEditBtnGradientFinishNormal, &m.m_clrRibbonEditBtnBorderNormal,
                    &m.m_clrRibbonEditBtnGradientStartHighlighted, &m.m_clrRibbonEditBtnGradientFinishHighlighted,
                    &m.m_clrRibbonEditBtnGradientStartDisabled, &m.m_clrRibbonEditBtnGradientFinishDisabled,
                    &m.m_clrRibbonEditBtnGradientStartPressed, &m.m_clrRibbonEditBtnGradientFinishPressed,
                    &m.m_clrRibbonEditBtnBorderHighlighted, &m.m_clrRibbonEditBtnBorderDisabled,
                    &m.m_clrRibbonEditBtnBorderPressed };
                // The same rule as for the combo box applies: with an IMAGE only the three normal
                // colours are read and the others keep their copied values.
                comboButton(button, "RIBBON/PANEL/EDIT/BUTTON/IMAGE", c);
            }
        }
        colour(panel, u"TextNormal", m.m_clrRibbonPanelTextNormal);
        colour(panel, u"TextHighlighted", m.m_clrRibbonPanelTextHighlighted);
    }
    CTagManager category;
    if (open(t, u"CATEGORY", category)) {
        renderer(category, u"BACK", "RIBBON/CATEGORY/BACK");
        CTagManager tab;
        if (open(category, u"TAB", tab)) {
            renderer(tab, u"BUTTON", "RIBBON/CATEGORY/TAB/BUTTON");
            colour(tab, u"TextNormal", m.m_clrRibbonCategoryTextNormal);
            colour(tab, u"TextHighlighted", m.m_clrRibbonCategoryTextHighlighted);
            colour(tab, u"TextDisabled", m.m_clrRibbonCategoryTextDisabled);
        }
        renderer(category, u"TAB_SEPARATOR", "RIBBON/CATEGORY/TAB_SEPARATOR");
        renderer(category, u"BUTTON_PAGE_L", "RIBBON/CATEGORY/BUTTON_PAGE_L");
        renderer(category, u"BUTTON_PAGE_R", "RIBBON/CATEGORY/BUTTON_PAGE_R");
    }
    CTagManager context;
    // Placed after CATEGORY on purpose, as the context tabs take their text fallbacks from the
    // colours read there.
    if (open(t, u"CONTEXT", context)) {
        contextCategories(context);
        CTagManager panel2;
        if (open(context, u"PANEL", panel2)) {
            CTagManager back;
            if (open(panel2, u"BACK", back)) {
                renderer(back, u"TOP", "RIBBON/CONTEXT/PANEL/BACK/TOP");
                renderer(back, u"BOTTOM", "RIBBON/CONTEXT/PANEL/BACK/BOTTOM");
            }
            CTagManager caption;
            if (open(panel2, u"CAPTION", caption)) {
                colour(caption, u"TextNormal", m.m_clrRibbonContextPanelCaptionTextNormal);
                colour(caption, u"TextHighlighted", m.m_clrRibbonContextPanelCaptionTextHighlighted);
            }
            colour(panel2, u"TextNormal", m.m_clrRibbonContextPanelTextNormal);
            colour(panel2, u"TextHighlighted", m.m_clrRibbonContextPanelTextHighlighted);
        }
        renderer(context, u"SEPARATOR", "RIBBON/CONTEXT/SEPARATOR");
    }
    renderer(t, u"MAIN_BUTTON", "RIBBON/MAIN_BUTTON");
    CTagManager main;
    if (open(t, u"MAIN", main)) {
        renderer(main, u"BACK", "RIBBON/MAIN/BACK");
        renderer(main, u"BORDER", "RIBBON/MAIN/BORDER");
        renderer(main, u"BUTTON", "RIBBON/MAIN/BUTTON");
    }
    CTagManager caption;
    if (open(t, u"CAPTION", caption)) {
        renderer(caption, u"QA", "RIBBON/CAPTION/QA");
        renderer(caption, u"QA_GLASS", "RIBBON/CAPTION/QA_GLASS");
    }
    CTagManager status;
    if (open(t, u"STATUS", status)) {
        renderer(status, u"PANE_BUTTON", "RIBBON/STATUS/PANE_BUTTON");
        CTagManager slider;
        if (open(status, u"SLIDER", slider)) {
            renderer(slider, u"THUMB", "RIBBON/STATUS/SLIDER/THUMB");
            renderer(slider, u"PLUS", "RIBBON/STATUS/SLIDER/PLUS");
            renderer(slider, u"MINUS", "RIBBON/STATUS/SLIDER/MINUS");
        }
        CTagManager progress;
        if (open(status, u"PROGRESS", progress)) {
            renderer(progress, u"BACK", "RIBBON/STATUS/PROGRESS/BACK");
            renderer(progress, u"NORMAL", "RIBBON/STATUS/PROGRESS/NORMAL");
            renderer(progress, u"INFINITY", "RIBBON/STATUS/PROGRESS/INFINITY");
            renderer(progress, u"NORMAL_EXT", "RIBBON/STATUS/PROGRESS/NORMAL_EXT");
        }
    }
    CTagManager borders;
    if (open(t, u"BORDERS", borders)) {
        renderer(borders, u"QAT", "RIBBON/BORDERS/QAT");
        renderer(borders, u"FLOATY", "RIBBON/BORDERS/FLOATY");
    }
    CTagManager keytip;
    if (open(t, u"KEYTIP", keytip)) {
        renderer(keytip, u"BACK", "RIBBON/KEYTIP/BACK");
        // CLR_INVALID stands for "not in the file" here, so the tests below can tell a missing
        // colour from black.
        colourOr(keytip, u"TextNormal", m.m_clrRibbonKeyTipTextNormal, CLR_INVALID);
        bool fromSystem = false;
        if (m.m_clrRibbonKeyTipTextNormal == CLR_INVALID) {
            // The tooltip's text colour is used if GLOBALS supplied a valid one, and the system's
            // tooltip text colour otherwise. fromSystem remembers the second case for the disabled
            // text.
            if (m.m_bToolTipParamsLoaded && m.m_ToolTipParams.m_clrText != CLR_INVALID) {
                m.m_clrRibbonKeyTipTextNormal = m.m_ToolTipParams.m_clrText;
            } else {
                m.m_clrRibbonKeyTipTextNormal = GetSysColor(COLOR_INFOTEXT);
                fromSystem = true;
            }
        }
        colourOr(keytip, u"TextDisabled", m.m_clrRibbonKeyTipTextDisabled, CLR_INVALID);
        // With the system's text colour the disabled text is the usual grey. With a colour from
        // the style it is that colour blended with the window background, so it keeps the style's
        // tint.
        if (m.m_clrRibbonKeyTipTextDisabled == CLR_INVALID)
            m.m_clrRibbonKeyTipTextDisabled = fromSystem
                ? g.clrGrayedText
                : CDrawingManager::PixelAlpha(m.m_clrRibbonKeyTipTextNormal, g.clrWindow, 50);
    }
    CTagManager link;
    if (open(t, u"HYPERLINK", link)) {
        colour(link, u"Inactive", m.m_clrRibbonHyperlinkInactive);
        colour(link, u"Active", m.m_clrRibbonHyperlinkActive);
        colour(link, u"StatusbarInactive", m.m_clrRibbonHyperlinkStatusbarInactive);
        colour(link, u"StatusbarActive", m.m_clrRibbonHyperlinkStatusbarActive);
    }
}

// The four texts start from the caption bar's text, which bars() may have changed, so this reader
// has to follow it. The fallbacks hold even when OUTLOOK is missing.
void StyleReader::outlook(CTagManager& style)
{
    m.m_clrOutlookCaptionTextNormal = m.m_clrOutlookPageTextNormal = m.m_clrOutlookPageTextHighlighted
        = m.m_clrOutlookPageTextPressed = m.m_clrCaptionBarText;
    CTagManager t;
    if (!open(style, u"OUTLOOK", t))
        return;
    CTagManager caption;
    if (open(t, u"CAPTION", caption))
        colour(caption, u"TextNormal", m.m_clrOutlookCaptionTextNormal);
    CTagManager page;
    if (open(t, u"PAGEBUTTON", page)) {
        renderer(page, u"BACK", "OUTLOOK/PAGEBUTTON/BACK");
        colour(page, u"TextNormal", m.m_clrOutlookPageTextNormal);
        colour(page, u"TextHighlighted", m.m_clrOutlookPageTextHighlighted);
        colour(page, u"TextPressed", m.m_clrOutlookPageTextPressed);
    }
    CTagManager bar;
    if (open(t, u"BAR", bar))
        renderer(bar, u"BACK", "OUTLOOK/BAR/BACK");
}

// Popups take the general bar gradient, light to light and dark to dark, and POPUP may replace
// either end on its own.
void StyleReader::popup(CTagManager& style)
{
    m.m_clrPopupGradientLight = m.m_clrBarGradientLight;
    m.m_clrPopupGradientDark = m.m_clrBarGradientDark;
    CTagManager t;
    if (!open(style, u"POPUP", t))
        return;
    colour(t, u"GradientFillLight", m.m_clrPopupGradientLight);
    colour(t, u"GradientFillDark", m.m_clrPopupGradientDark);
}

// There are no fallbacks here: a missing element or tag leaves the member with the value it had
// before the style was read.
void StyleReader::moduleBar(CTagManager& style)
{
    CTagManager t;
    if (!open(style, u"ModuleBar", t))
        return;
    const std::pair<const char16_t*, COLORREF*> rows[] = {
        { u"ModuleBarButtonTextRegular", &m.m_clrModuleBarButtonTextRegular },
        { u"ModuleBarButtonTextPressed", &m.m_clrModuleBarButtonTextPressed },
        { u"ModuleBarButtonTextHighlighted", &m.m_clrModuleBarButtonTextHighlighted },
        { u"ModuleBarButtonBorder", &m.m_clrModuleBarButtonBorder },
        { u"ModuleBarButtonBorderM", &m.m_clrModuleBarButtonBorderM },
        { u"ModuleBarButtonLine", &m.m_clrModuleBarButtonLine }, { u"ModuleBarButtonF", &m.m_clrModuleBarButtonF },
        { u"ModuleBarButtonL", &m.m_clrModuleBarButtonL }, { u"ModuleBarSubBtn1H", &m.m_clrModuleBarSubBtn1H },
        { u"ModuleBarSubBtn1L", &m.m_clrModuleBarSubBtn1L }, { u"ModuleBarSubBtn2H", &m.m_clrModuleBarSubBtn2H },
        { u"ModuleBarSubBtn2L", &m.m_clrModuleBarSubBtn2L }, { u"ModuleBarSubBtn3", &m.m_clrModuleBarSubBtn3 },
        { u"ModuleBarSubBtn4", &m.m_clrModuleBarSubBtn4 } };
    for (const auto& [tag, target] : rows)
        colour(t, tag, *target);
}

void StyleReader::misc(CTagManager& style)
{
    CTagManager t;
    if (!open(style, u"Misc", t))
        return;
    // The tags are the exact names searched for in the file, so respelling one, such as
    // GroupBoxFinisch, would stop it from being found. GridFace and GridShadow are passed on to
    // the grid library at the end of OnUpdateSystemColors.
    const std::pair<const char16_t*, COLORREF*> rows[] = {
        { u"ToolBarButtonTextRegular", &m.m_clrToolBarButtonTextRegular },
        { u"ToolBarButtonTextPressed", &m.m_clrToolBarButtonTextPressed },
        { u"ToolBarButtonTextHighlighted", &m.m_clrToolBarButtonTextHighlighted },
        { u"GroupBoxStart", &m.m_clrGroupBoxStart }, { u"GroupBoxFinisch", &m.m_clrGroupBoxFinisch },
        { u"GridFace", &m.m_clrGridFace }, { u"GridShadow", &m.m_clrGridShadow },
        { u"MenuBarButtonBorderHighlighted", &m.m_clrMenuBarButtonBorderHighlighted } };
    for (const auto& [tag, target] : rows)
        colour(t, tag, *target);
    // Remade whether or not the tag was present, so the brush agrees with its colour in either
    // case.
    dzt::afx::remakeBrush(m.m_brMenuBarButtonBorderHighlighted, m.m_clrMenuBarButtonBorderHighlighted);
}

} // namespace

// A null path keeps the current file and applies it again. An empty path is stored, but the update
// then returns at once, so the look already in force is not taken back.
void CdorVisualManager::SetStyleFile(LPCTSTR lpszPath)
{
    if (lpszPath != nullptr)
        s_strStyleFile = lpszPath;
    OnUpdateSystemColors();
}

// Rebuilds the whole look from the style file. Each early return leaves a defined state: nothing
// changed without a file name, and the Office 2003 colours when the display or the file does not
// allow a style.
void CdorVisualManager::OnUpdateSystemColors()
{
    if (s_strStyleFile.IsEmpty())
        return;
    CleanUp();
    // Called after CleanUp and before the file is read, because it supplies the colours that
    // remain wherever the style names none.
    CMFCVisualManagerOffice2003::OnUpdateSystemColors();
    // High contrast and displays with 256 colours or fewer keep the base colours, and the file is
    // not even opened.
    if (afxGlobalData.IsHighContrastMode() || afxGlobalData.m_nBitsPerPixel <= 8)
        return;
    m_nMenuBorderSize = 1;
    CTagManager file;
    if (!file.LoadFromFile(s_strStyleFile)) {
        showMessage("Styledatei: %s kann nicht geladen werden", s_strStyleFile);
        return;
    }
    CTagManager style;
    if (!open(file, u"STYLE", style))
        style.SetBuffer(u"");
    // The default holds unless TYPE is read. Single-digit types are multiplied by ten, so 2
    // becomes 20 and 3 becomes 30, while 25 stays 25.
    m_nStyleType = 20;
    CTagManager version;
    if (!style.GetBuffer().IsEmpty() && open(style, u"VERSION", version)) {
        int number = 0;
        version.ReadInt(u"NUMBER", number);
        // The number is the gate for the style: with another value, or with no NUMBER at all, this
        // block does not mark the style as loaded.
        if (number == 2007) {
            // Far below 10 the product stops at the smallest int instead of overflowing.
            if (version.ReadInt(u"TYPE", m_nStyleType) && m_nStyleType < 10)
                m_nStyleType = m_nStyleType < INT_MIN / 10 ? INT_MIN : m_nStyleType * 10;
            m_bStyleLoaded = TRUE;
            CString prefix;
            if (version.ReadString(u"ID_PREFIX", prefix))
                m_strStylePrefix = prefix.Trim();
        }
    }
    if (!m_bStyleLoaded)
        return;
    CTagManager description;
    if (open(style, u"DESCRIPTION", description)) {
        // Without a NAME the name of the style stays as it was.
        CString name;
        if (description.ReadString(u"NAME", name))
            s_strStyleName = name;
    }
    // The calls below must keep their order. Colours flow from globals to edit and combo, from
    // those to the ribbon's edit fields, and from bars to task, ribbon, outlook and popup; menu
    // comes before task because of the marker for rarely used items.
    StyleReader reader(*this);
    reader.globals(style);
    reader.mainWindow(style);
    reader.edit(style);
    reader.combo(style);
    reader.ribbonEditFromEditAndCombo();
    reader.menu(style);
    reader.bars(style);
    reader.task(style);
    reader.tabs(style);
    reader.header(style);
    reader.ribbon(style);
    reader.outlook(style);
    reader.popup(style);
    reader.moduleBar(style);
    reader.misc(style);

    // Done after the reader, which may have loaded a new frame image. Without a background DC
    // there is nothing to render into yet, and the ready flag stays as it is.
    if (m_dcFrameBackground.GetSafeHdc() != nullptr)
        m_bFrameBackgroundReady = RenderFrameBackground();
    // Comes after misc(), which reads the two colours, so the grids receive the values of the new
    // style.
    g_setGridColors(m_clrGridFace, m_clrGridShadow);
    // The cast gives null when there is no main window or it is not a CFrameWnd; the docking mode
    // is then left alone.
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frame->GetDockingManager()->SetDockingMode(DT_SMART);
}
