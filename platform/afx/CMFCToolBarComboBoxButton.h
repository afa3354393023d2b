#pragma once
// A combo box on a toolbar: the button keeps the items and the selection and
// owns a "ComboBox" child of its bar, placed over the button's rectangle
// whenever the bar lays its buttons out. The field is the control's own; the
// border and the drop button are drawn over it by the current visual manager
// (highlighted while the mouse is over the bar's button or the box has the
// focus, dropped while its list is open). A choice in the list sends the
// button's command to the frame, as a click does.

#include "platform/afx/CComboBox.h"
#include "platform/afx/CMFCToolBarButton.h"

#include <memory>
#include <vector>

class CMFCToolBarComboBoxButton : public CMFCToolBarButton {
    DECLARE_SERIAL(CMFCToolBarComboBoxButton)
public:
    CMFCToolBarComboBoxButton();
    // dwStyle: the CBS_ kind (CBS_DROPDOWNLIST or CBS_DROPDOWN); iWidth 0 takes the default width.
    CMFCToolBarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle = CBS_DROPDOWNLIST, int iWidth = 0);
    ~CMFCToolBarComboBoxButton() override;

    void CopyFrom(const CMFCToolBarButton& src) override;
    void SetStyle(UINT nStyle) override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    void OnMove() override;
    void OnShow(BOOL bShow) override;
    void OnDraw(CDC* pDC, const CRect& rect, CMFCToolBarImages* pImages, BOOL bHorz = TRUE,
        BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
        BOOL bGrayDisabledButtons = TRUE) override;
    SIZE OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;

    // The index of the new item.
    INT_PTR AddItem(LPCTSTR lpszItem, DWORD_PTR dwData = 0);
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
    // Null beyond the items.
    LPCTSTR GetItem(int iIndex = -1) const;
    DWORD_PTR GetItemData(int iIndex = -1) const;
    void RemoveAllItems();
    // -1 clears the selection; false for an index beyond the items.
    BOOL SelectItem(int iIndex, BOOL bNotify = TRUE);
    BOOL SelectItem(LPCTSTR lpszText);
    int GetCurSel() const { return m_iSelIndex; }
    // The selected item's text (the field's text for a drop-down with an edit).
    LPCTSTR GetText() const { return m_strEdit; }
    int GetWidth() const { return m_iWidth; }
    void SetDropDownHeight(int nHeight) { m_nDropDownHeight = nHeight; }
    // The control, or null while the button is on no created bar.
    CComboBox* GetComboBox() const { return m_pWndCombo.get(); }
    BOOL IsDroppedDown() const;
    // Whether the mouse is over the button on its bar or the box has the focus.
    BOOL IsHighlighted() const;
    DWORD GetComboStyle() const { return m_dwStyle; }

    // The border and the drop button over the control, through the manager.
    void drawFrame(CDC* pDC);
    // From the control: the mouse over it makes the button the bar's hot one.
    void onMouseOver();
    // From the control: the list's choice (CBN_SELENDOK) or a new selection.
    void onSelectionChanged(BOOL bSendCommand);

    static constexpr int kDefaultWidth = 150;
    static constexpr int kDefaultDropDownHeight = 150;

protected:
    void createCombo();
    void fillCombo();
    CRect fieldRect() const;
    CRect dropButtonRect() const;

    struct Item {
        CString text;
        DWORD_PTR data = 0;
    };
    std::vector<Item> m_items;
    int m_iSelIndex = -1;
    CString m_strEdit;
    DWORD m_dwStyle = CBS_DROPDOWNLIST;
    int m_iWidth = kDefaultWidth;
    int m_nDropDownHeight = kDefaultDropDownHeight;
    std::unique_ptr<CComboBox> m_pWndCombo;
};
