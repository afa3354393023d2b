#pragma once
// A toolbar button: an object its bar owns and draws (no window). Its command,
// text, image index, whether text and image show, the state word (TBBS_), its
// visibility, orientation and place on the bar. Drawing goes through the
// current visual manager; the state for the manager is highlighted, else
// pressed (checked or pressed), else regular.

#include "platform/afx/CMFCToolBarImages.h"
#include "platform/afx/CMFCVisualManager.h"
#include "platform/afx/CRect.h"
#include "platform/core/CString.h"

// The state word: the style in the low word, the state in the high word.
constexpr UINT TBBS_BUTTON = 0x0000, TBBS_SEPARATOR = 0x0001, TBBS_CHECKBOX = 0x0002, TBBS_GROUP = 0x0004,
               TBBS_CHECKED = 0x00010000, TBBS_PRESSED = 0x00020000, TBBS_DISABLED = 0x00040000,
               TBBS_HIDDEN = 0x00080000, TBBS_INDETERMINATE = 0x00100000;

class CWnd;

class CMFCToolBarButton : public CObject {
    DECLARE_SERIAL(CMFCToolBarButton)
public:
    CMFCToolBarButton();
    CMFCToolBarButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr, BOOL bUserButton = FALSE,
        BOOL bLocked = FALSE);
    ~CMFCToolBarButton() override;

    // Everything but the place and the parent.
    virtual void CopyFrom(const CMFCToolBarButton& src);
    BOOL IsSeparator() const { return (m_nStyle & TBBS_SEPARATOR) != 0; }
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bShow = TRUE) { m_bVisible = bShow; }
    BOOL IsHorizontal() const { return m_bHorz; }
    int GetImage() const { return m_iImage; }
    void SetImage(int iImage) { m_iImage = iImage; }
    UINT GetStyle() const { return m_nStyle; }
    virtual void SetStyle(UINT nStyle) { m_nStyle = nStyle; }
    const CRect& Rect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    // The toolbar (or other bar) the button lies on; nullptr while on none.
    CWnd* GetParentWnd() const { return m_pWndParent; }
    void SetParentWnd(CWnd* pWnd) { m_pWndParent = pWnd; }
    // The bar tells the button when it joins it, when its place changes and
    // when it is shown or hidden (buttons with windows of their own follow).
    virtual void OnChangeParentWnd(CWnd* pWndParent) { m_pWndParent = pWndParent; }
    virtual void OnMove() { }
    virtual void OnShow(BOOL) { }

    virtual void OnDraw(CDC* pDC, const CRect& rect, CMFCToolBarImages* pImages, BOOL bHorz = TRUE,
        BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
        BOOL bGrayDisabledButtons = TRUE);
    virtual SIZE OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz);
    // The manager's button interior in the button's state.
    void FillInterior(CDC* pDC, const CRect& rect, BOOL bHighlight, BOOL bMenuImage = FALSE);
    CMFCVisualManager::AFX_BUTTON_STATE drawState(BOOL bHighlight) const;

    UINT m_nID = 0;
    CString m_strText;
    BOOL m_bText = FALSE;
    BOOL m_bImage = TRUE;
    BOOL m_bUserButton = FALSE;
    BOOL m_bLocked = FALSE;
    UINT m_nStyle = TBBS_BUTTON;
    // The text's measured size (with its margin).
    CSize m_sizeText;

protected:
    int m_iImage = -1;
    BOOL m_bVisible = TRUE;
    BOOL m_bHorz = TRUE;
    CRect m_rect;
    CWnd* m_pWndParent = nullptr;
};

// A button that opens a menu (on the menu bar and in popup menus).
class CMFCToolBarMenuButton : public CMFCToolBarButton {
    DECLARE_SERIAL(CMFCToolBarMenuButton)
public:
    CMFCToolBarMenuButton();
    // The menu stays its owner's (the menu bar keeps it while its buttons live).
    CMFCToolBarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText = nullptr);
    ~CMFCToolBarMenuButton() override;
    void CopyFrom(const CMFCToolBarButton& src) override;
    HMENU GetMenu() const { return m_hMenu; }
    // The popup menu open from this button, or nullptr.
    BOOL IsDroppedDown() const { return m_pPopupMenu != nullptr; }
    CMFCPopupMenu* m_pPopupMenu = nullptr;

private:
    HMENU m_hMenu = nullptr;
};
