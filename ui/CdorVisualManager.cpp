#include "ui/CdorVisualManager.h"

#include "platform/afx/AfxGlobalData.h"

IMPLEMENT_DYNCREATE(CdorVisualManager, CMFCVisualManagerOffice2007)

CString CdorVisualManager::s_strStyleFile;
CString CdorVisualManager::s_strStyleName;
CTypedPtrMap<CMapPtrToPtr, HWND, CString*> CdorVisualManager::s_mapWindowTexts;

namespace {

// A copy of a global font at a 14-pixel character height.
void copyFontAtHeight14(const CFont& from, CFont& to)
{
    LOGFONT lf;
    from.GetLogFont(&lf);
    lf.lfHeight = -14;
    to.CreateFontIndirect(&lf);
}

void freeWindowTexts()
{
    POSITION pos = CdorVisualManager::s_mapWindowTexts.GetStartPosition();
    while (pos != nullptr) {
        HWND hwnd = nullptr;
        CString* text = nullptr;
        CdorVisualManager::s_mapWindowTexts.GetNextAssoc(pos, hwnd, text);
        delete text;
    }
    CdorVisualManager::s_mapWindowTexts.RemoveAll();
}

} // namespace

CdorVisualManager::CdorVisualManager()
{
    m_brMenuBarButtonBorderHighlighted.CreateSolidBrush(m_clrMenuBarButtonBorderHighlighted);
    m_brDarkBlue.CreateSolidBrush(m_clrDarkBlue);
    m_brDeepBlue.CreateSolidBrush(m_clrDeepBlue);
    copyFontAtHeight14(afxGlobalData.fontRegular, m_fontRegular);
    copyFontAtHeight14(afxGlobalData.fontBold, m_fontBold);
    // The class library's colours from the start: the colour update keeps
    // whatever stands while no style file is set.
    CMFCVisualManagerOffice2007::OnUpdateSystemColors();
}

// The members then go in reverse order of declaration; the background DC is
// deleted first, as the bitmap selected into it could not be deleted otherwise.
CdorVisualManager::~CdorVisualManager()
{
    freeWindowTexts();
    m_dcFrameBackground.DeleteDC();
}

void CdorVisualManager::resetForTests()
{
    freeWindowTexts();
    s_strStyleFile.Empty();
    s_strStyleName.Empty();
}

// Nothing to release at unload: the class library's instance frees the texts when it goes.
constinit const dzt::StateRegistration kVisualStyleState { "visual style", nullptr, nullptr,
    &CdorVisualManager::resetForTests };
