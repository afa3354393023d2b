#pragma once
// The labels beside the edits of unit-setting values: an owner-drawn button
// that shows the symbol of the setting's display unit, and the record that
// binds edit, label and setting. One record per edit, made with its first
// label, stored as the user data (GWLP_USERDATA) of edit and label and kept
// in one process-wide list (block size 10) until unload, when the records
// are freed; records are never freed one by one.

#include "platform/afx/CButton.h"
#include "platform/core/CList.h"
#include "platform/core/StateRegistration.h"

class dorUnitSetting;

struct dorUnitCtrlData {
    HWND edit = nullptr;
    HWND label = nullptr; // none until the label exists
    const dorUnitSetting* setting = nullptr; // not owned
};

// Draws the window text on the button face; deletes its own object once its
// window is gone. Ids come from a counter cycling through 64000..64100.
class CUnitLableButton : public CButton {
    DECLARE_DYNAMIC(CUnitLableButton)
public:
    CUnitLableButton();
    ~CUnitLableButton() override;
    // Only while visible: the item rectangle filled with COLOR_BTNFACE, the text
    // in black on it, top left.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PostNcDestroy() override;
};

// Creates the label beside the edit or brings its text to the symbol of the
// setting's display unit; nothing without a setting or an edit.
void createUnitLabel(HWND edit, const dorUnitSetting* setting);

namespace dzt::units {

using UnitCtrlDataList = CTypedPtrList<CPtrList, dorUnitCtrlData*>;

// The list of records, made on first use.
UnitCtrlDataList& unitCtrlDataList();
// The record a window (edit or label) carries, when it is one of the list's; else null.
dorUnitCtrlData* unitCtrlDataOf(HWND window);
// The id the next label takes.
UINT nextUnitLabelId();
// The label font: the stock DEFAULT_GUI_FONT (the system's equivalent of the
// class library's font for ordinary text).
HFONT unitLabelFont();

// Start-up list entry points: an empty list, the id counter at 64000 and the
// scripts' popup command installed; the records freed and the command removed.
void createUnitCtrlDataList();
void destroyUnitCtrlDataList();
void resetUnitCtrlDataList();

} // namespace dzt::units

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kUnitCtrlDataListState;
