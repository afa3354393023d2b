#pragma once
// The frame caption bar: a pane at the top of the host's main frame in place
// of the system caption, with the application icon, the title and three
// caption buttons on the frame background of the visual style. Dragging the
// bar moves the frame, a double click maximizes or restores it, and the icon
// or a right click opens the frame's system menu.

#include "platform/afx/CBasePane.h"
#include "platform/afx/CMFCButton.h"

// A caption button: its command (the system command it stands for) is its
// control identifier. It draws only through DrawItem and OnDraw.
class CdorCaptionBarButton : public CMFCButton {
    DECLARE_DYNCREATE(CdorCaptionBarButton)
public:
    CdorCaptionBarButton();
    ~CdorCaptionBarButton() override;

    UINT GetCommand() const { return m_hWnd ? static_cast<UINT>(GetDlgCtrlID()) : 0; }
    void SetCommand(UINT nCommand);

    // Double-buffered: the frame background behind the button, then OnDraw.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The caption button of the visual manager: pressed (1), highlighted (2) or normal (0).
    void OnDraw(CDC* pDC, const CRect& rect, UINT uiState) override;
};

class CdorCaptionBar : public CPane {
    DECLARE_DYNCREATE(CdorCaptionBar)
public:
    CdorCaptionBar();
    ~CdorCaptionBar() override;

    // The minimum height; lays the frame out again when it changes.
    void setCaptionHeight(int nHeight);
    // A null description keeps the font.
    void setCaptionFont(const LOGFONT* pLogFont);
    void setActive(BOOL bActive);
    // The middle button restores (set) or maximizes.
    void setMaximized(BOOL bMaximized);

    // The bar owns the icon; the previous one is destroyed.
    virtual void SetIcon(HICON hIcon);
    virtual COLORREF GetCaptionTextColor() const;
    virtual BOOL CreateCaptionBar(CWnd* pParentWnd, UINT nID);
    virtual BOOL Create(CWnd* pParentWnd, UINT nID);
    using CPane::Create;
    // The hit-test code of a point in screen coordinates.
    virtual LRESULT HitTest(CPoint point);
    // The frame's system menu at a point in screen coordinates.
    virtual void ShowSystemMenu(const POINT* pPoint);

    int GetCaptionHeight() const { return m_nMinHeight; }
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = static_cast<UINT>(-1)) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    const CString& GetTitle() const { return m_strTitle; }
    HICON GetIcon() const { return m_hIcon; }
    CSize GetIconSize() const { return CSize(m_nIconWidth, m_nIconHeight); }
    BOOL IsActive() const { return m_bActive; }
    BOOL IsMaximized() const { return m_bMaximized; }
    CdorCaptionBarButton& GetMinimizeButton() { return m_btnMinimize; }
    CdorCaptionBarButton& GetMaximizeButton() { return m_btnMaximize; }
    CdorCaptionBarButton& GetCloseButton() { return m_btnClose; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnSysCommand(UINT nID, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    HICON m_hIcon = nullptr;
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
    BOOL m_bActive = FALSE;
    BOOL m_bMaximized = FALSE;
    int m_nCaptionHeight = 0;
    int m_nMinHeight = 0;
    CFont m_fontCaption;
    CdorCaptionBarButton m_btnMinimize;
    CdorCaptionBarButton m_btnMaximize;
    CdorCaptionBarButton m_btnClose;

private:
    CWnd* parentFrame() const;
    // Places the three buttons at the right end of the bar.
    void placeButtons();
    void loadIcon(UINT nID);
};
