#pragma once
// The feature pack's property grid: a window listing properties in two
// columns, name and value, under group rows. A group is a property made with
// a group name only; its sub-items are listed below it, indented. The grid
// owns what is added to it; a group owns its sub-items. Each property carries
// one DWORD_PTR of its owner's data. Painting is plain: a group row on the bar
// face with its name, a property row with its name on the window colour and
// its value in the right half (a colour property a swatch and "r, g, b").

#include "platform/afx/CWnd.h"

#include <memory>
#include <vector>

class CPalette;
class CMFCPropertyGridCtrl;

class CMFCPropertyGridProperty : public CObject {
    DECLARE_DYNAMIC(CMFCPropertyGridProperty)
public:
    // A group: name only; its data and whether it is a value list as given.
    explicit CMFCPropertyGridProperty(const CString& strGroupName, DWORD_PTR dwData = 0, BOOL bIsValueList = FALSE);
    ~CMFCPropertyGridProperty() override;
    CMFCPropertyGridProperty(const CMFCPropertyGridProperty&) = delete;
    CMFCPropertyGridProperty& operator=(const CMFCPropertyGridProperty&) = delete;

    // Takes the property over as the last sub-item; FALSE (and nothing taken) for a null one,
    // the property itself or one that has a parent already.
    BOOL AddSubItem(CMFCPropertyGridProperty* pProp);
    int GetSubItemsCount() const { return static_cast<int>(m_subItems.size()); }
    // Null beyond the sub-items.
    CMFCPropertyGridProperty* GetSubItem(int nIndex) const;
    CMFCPropertyGridProperty* GetParent() const { return m_pParent; }

    LPCTSTR GetName() const { return m_strName; }
    void SetName(LPCTSTR lpszName) { m_strName = lpszName ? lpszName : u""; }
    const CString& GetDescription() const { return m_strDescr; }
    void SetDescription(const CString& strDescr) { m_strDescr = strDescr; }
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    BOOL IsGroup() const { return m_bGroup; }
    BOOL IsValueList() const { return m_bIsValueList; }
    // The value as the grid shows it; a group shows none.
    virtual CString FormatProperty();
    // The row's rectangle from the last layout (empty before it).
    CRect m_Rect;

protected:
    // A value property (for the derived kinds).
    CMFCPropertyGridProperty(const CString& strName, LPCTSTR lpszDescr, DWORD_PTR dwData);

private:
    friend class CMFCPropertyGridCtrl;
    CString m_strName;
    CString m_strDescr;
    DWORD_PTR m_dwData = 0;
    BOOL m_bGroup = FALSE;
    BOOL m_bIsValueList = FALSE;
    CMFCPropertyGridProperty* m_pParent = nullptr;
    CMFCPropertyGridCtrl* m_pWndList = nullptr;
    std::vector<std::unique_ptr<CMFCPropertyGridProperty>> m_subItems;
};

class CMFCPropertyGridColorProperty : public CMFCPropertyGridProperty {
    DECLARE_DYNAMIC(CMFCPropertyGridColorProperty)
public:
    // The palette is not kept: the colour choice here has none.
    CMFCPropertyGridColorProperty(const CString& strName, const COLORREF& color, CPalette* pPalette = nullptr,
        LPCTSTR lpszDescr = nullptr, DWORD_PTR dwData = 0);
    ~CMFCPropertyGridColorProperty() override;

    COLORREF GetColor() const { return m_Color; }
    void SetColor(COLORREF color) { m_Color = color; }
    // The "Other..." button; bAltColorDlg chooses the alternative colour dialog.
    void EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg = TRUE, BOOL bEnable = TRUE);
    // The automatic button with its label and colour.
    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE);
    // "r, g, b"; an automatic colour (CLR_INVALID) shows the automatic label.
    CString FormatProperty() override;

    BOOL HasOtherButton() const { return !m_strOtherColor.IsEmpty(); }
    const CString& GetOtherLabel() const { return m_strOtherColor; }
    BOOL IsAltColorDlg() const { return !m_bStdColorDlg; }
    BOOL HasAutomaticButton() const { return !m_strAutoColor.IsEmpty(); }
    const CString& GetAutomaticLabel() const { return m_strAutoColor; }
    COLORREF GetAutomaticColor() const { return m_ColorAutomatic; }

private:
    COLORREF m_Color;
    COLORREF m_ColorAutomatic = 0;
    CString m_strAutoColor;
    CString m_strOtherColor;
    BOOL m_bStdColorDlg = FALSE;
};

class CMFCPropertyGridCtrl : public CWnd {
    DECLARE_DYNAMIC(CMFCPropertyGridCtrl)
public:
    CMFCPropertyGridCtrl();
    ~CMFCPropertyGridCtrl() override;

    // A child window of the grid's own class.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Takes the property over as the last top-level row. bRedraw repaints a
    // shown grid, bAdjustLayout lays the rows out again. The index, -1 (and nothing
    // taken) for a null property or one already in a grid or a group.
    int AddProperty(CMFCPropertyGridProperty* pProp, BOOL bRedraw = TRUE, BOOL bAdjustLayout = TRUE);
    int GetPropertyCount() const { return static_cast<int>(m_props.size()); }
    // Null beyond the rows.
    CMFCPropertyGridProperty* GetProperty(int nIndex) const;
    void RemoveAll();
    // Gives each row (groups, then their sub-items in order) its rectangle.
    void AdjustLayout();
    int GetRowHeight() const { return m_nRowHeight; }
    // The left column's width: half the client area.
    int GetLeftColumnWidth() const;
    // Lays the rows out over the rectangle and draws them there.
    void paint(CDC& dc, const CRect& client);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void layout(const CRect& client);
    std::vector<std::unique_ptr<CMFCPropertyGridProperty>> m_props;
    int m_nRowHeight = 18;
};
