#pragma once
// The host's toolbar: a class-library toolbar without gripper and borders,
// alone in its dock row, filled at run time one command at a time from an
// icon of an image list or from a bitmap. Buttons are hidden and shown by
// command.

#include "platform/afx/CMFCToolBar.h"

class CImageList;

class CCoolToolBar : public CMFCToolBar {
    DECLARE_DYNAMIC(CCoolToolBar)
public:
    CCoolToolBar();
    ~CCoolToolBar() override;

    // The bitmap resource `nResID` of `hModule` (null: the module of the
    // resource chain that has it); *pColors, when given, receives its number of
    // palette colours (0 when the header cannot be read). Null when the resource
    // is missing or cannot be loaded.
    static HBITMAP loadBitmapResource(UINT nResID, HINSTANCE hModule, int* pColors);

    // The button's index; a negative value, and nothing changed, when no button has the command.
    int setButtonHidden(UINT nCmdID, BOOL bHide);
    // A button showing image `iImage` of the list; with no list or command 0 a
    // separator. The new button's position, that of the command's button when it
    // is there already, or the negative result of a failed insertion.
    int addIconButton(CImageList* pImageList, int iImage, UINT nCmdID, BOOL bVisible);
    // As addIconButton, with the bitmap's images (a null bitmap: a separator).
    int addBitmapButton(HBITMAP hBitmap, BOOL bSetBitPerPixel, UINT nCmdID, BOOL bVisible);

    BOOL DrawButton(CDC* pDC, CMFCToolBarButton* pButton, CMFCToolBarImages* pImages, BOOL bHighlighted,
        BOOL bDrawDisabledImages) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnSysColorChangeMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Steps 4 to 7 of adding a button, once its image is in the shared collection.
    int insertImageButton(UINT nCmdID, int iImage, BOOL bVisible);
};
