#pragma once
// The feature pack's toolbar: a pane with a list of buttons it owns, laid out
// along the bar (AdjustLocations), each drawn by DrawButton while painting.
// The mouse highlights the button under it and presses one while the left
// button is held; a release over the pressed button sends its command to the
// frame as WM_COMMAND. The shared image collections and the map of default
// command images belong to the class, for the process.

#include "platform/afx/CBasePane.h"
#include "platform/afx/CMFCToolBarButton.h"
#include "platform/afx/CToolTipCtrl.h"

#include <map>
#include <memory>
#include <vector>

class CMFCToolBar : public CPane {
    DECLARE_DYNCREATE(CMFCToolBar)
public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
        UINT nID = AFX_IDW_TOOLBAR, DWORD dwControlBarStyle = 0) override;
    using CWnd::Create;

    // A new button of the same class copied from `button`, at iInsertAt (-1: the
    // end); its index, -1 for a place beyond the end.
    virtual int InsertButton(const CMFCToolBarButton& button, INT_PTR iInsertAt = -1);
    // Takes the button over (deleted when the insertion fails).
    int InsertButton(CMFCToolBarButton* pButton, INT_PTR iInsertAt = -1);
    virtual int InsertSeparator(INT_PTR iInsertAt = -1);
    BOOL RemoveButton(int iIndex);
    void RemoveAllButtons();
    // -1 when no button from iIndexFirst on has the command.
    int CommandToIndex(UINT nIDFind, int iIndexFirst = 0) const;
    CMFCToolBarButton* GetButton(int iIndex) const;
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // Places the visible buttons one after the other from the borders; hidden
    // buttons get an empty rectangle.
    virtual void AdjustLocations();
    // The index of the button at the point (client), -1 for none.
    int HitTest(CPoint point) const;
    int GetHighlightedButton() const { return m_iHighlighted; }
    // The hot button (-1: none), as the mouse over it makes it; a disabled button stays cold.
    void SetHighlightedButton(int iIndex);
    // With CBRS_TOOLTIPS: the bar's tooltip, one tool (id index + 1) per visible
    // button with a tip text, placed again at each layout; null without the style.
    CToolTipCtrl* GetToolTips() const { return m_pToolTip.get(); }
    // The tip of a button: the part after "\n" of its command's string resource
    // (all of it without one), else the button's text; empty for none.
    virtual CString GetButtonToolTipText(const CMFCToolBarButton* pButton) const;

    void SetExclusiveRowMode(BOOL bExclusive = TRUE) { m_bExclusiveRow = bExclusive; }
    BOOL IsExclusiveRow() const override { return m_bExclusiveRow; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    void SetMenuMode(BOOL bMenuMode) { m_bMenuMode = bMenuMode; }
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    CSize GetButtonSize() const { return m_sizeButton; }
    CSize GetImageSize() const { return m_sizeImage; }

    // The images the buttons' indexes point into, and a second collection.
    static CMFCToolBarImages& GetImages();
    static CMFCToolBarImages& GetColdImages();
    // The default image of each command (menus show the same one); -1 for none.
    static int GetDefaultImage(UINT uiID);
    static void SetDefaultImage(UINT uiID, int iImage);

    // Draws one button in its place; the result is what the button's drawing gave.
    virtual BOOL DrawButton(CDC* pDC, CMFCToolBarButton* pButton, CMFCToolBarImages* pImages, BOOL bHighlighted,
        BOOL bDrawDisabledImages);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    static void resetForTests();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    LRESULT OnSysColorChangeMessage(WPARAM wParam, LPARAM lParam);
    void invalidateButton(int iIndex);
    void updateToolTips();
    // Sends the button's command to the frame (or the owner).
    virtual void onButtonClicked(CMFCToolBarButton* pButton);

    std::vector<std::unique_ptr<CMFCToolBarButton>> m_buttons;
    CSize m_sizeButton { 23, 22 };
    CSize m_sizeImage { 16, 15 };
    BOOL m_bExclusiveRow = FALSE;
    BOOL m_bMenuMode = FALSE;
    int m_iHighlighted = -1;
    int m_iButtonCapture = -1;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    // The tools as given to the tooltip: each button's rectangle and text (empty: no tool).
    std::vector<std::pair<CRect, CString>> m_toolTips;
    DECLARE_MESSAGE_MAP()
};

// Classes the visual managers recognise by their runtime class.
class CMFCPrintPreviewToolBar : public CMFCToolBar {
    DECLARE_DYNCREATE(CMFCPrintPreviewToolBar)
public:
    ~CMFCPrintPreviewToolBar() override;
};

class CMFCColorBar : public CMFCToolBar {
    DECLARE_DYNCREATE(CMFCColorBar)
public:
    ~CMFCColorBar() override;
};

// The toolbar class's images and default-image map as the start-up list and the test fixture see them.
extern const dzt::StateRegistration kToolBarImagesState;
