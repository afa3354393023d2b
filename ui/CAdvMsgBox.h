#pragma once
// The library's own message box: built from an in-memory template, its
// message in a read-only multi-line edit, translated or caller's button
// labels, an optional check box whose state goes back to the caller. The box
// answers the id of the button pressed (with own labels the label's index);
// -1 when the dialog cannot be made. Its controls are laid out in pixels at
// initialisation; a key released within 300 ms after any box placed its
// default button is ignored, so the key that opened a box does not close it.

#include "platform/afx/CButton.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CEdit.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CStatic.h"
#include "platform/core/CArray.h"
#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <memory>
#include <vector>

// Null texts count as empty; non-empty labels ("A;B;C") replace the button set of the type word.
int AdvMsgBox(LPCTSTR text, LPCTSTR labels, UINT type, LPCTSTR caption, LPCTSTR checkText, BOOL* checkState);
int AdvMsgBoxSimple(LPCTSTR text, UINT type, LPCTSTR caption);
// The font record of every box; only its face name counts (empty: the controls' own font).
LOGFONTW* getAdvMsgBoxFont();

namespace dzt::ui {

// The set a box of these labels and type word shows (100 for own labels),
// its labels (translated for the sets of the type word) and button ids.
struct AdvMsgBoxButtons {
    int buttonSet = 0;
    std::vector<CString> labels;
    std::vector<UINT> ids;
};
AdvMsgBoxButtons advMsgBoxButtons(LPCTSTR labels, UINT type);

// The tick count at which a box last placed its default button (0 before any did).
DWORD advMsgBoxDefaultButtonTime();

} // namespace dzt::ui

class CAdvMsgBox : public CDialog {
    DECLARE_DYNAMIC(CAdvMsgBox)
public:
    explicit CAdvMsgBox(CWnd* pParent);
    ~CAdvMsgBox() override;

    // Before DoModal: the texts (null is empty), the type word (its set bits
    // cleared when own labels are given) and the caller's check-state variable (may be null).
    void setUp(LPCTSTR text, LPCTSTR caption, UINT type, LPCTSTR labels, LPCTSTR checkText, BOOL* checkState);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // Ends the box when the focus is on a push button; false (nothing done) otherwise.
    bool activate();
    bool focusOnButton() const;
    void layOut();

    CEdit m_message;
    CStatic m_icon;
    std::vector<std::unique_ptr<CButton>> m_buttons;
    CButton m_check;
    std::vector<CRect> m_buttonRects;
    CRect m_textRect;
    CRect m_iconRect;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    CRect m_checkRect;
    CString m_text;
    CString m_caption;
    int m_buttonSet = 0;
    int m_defaultBits = 0;
    int m_iconBits = 0;
    CString m_checkText;
    BOOL* m_pCheckState = nullptr;
    POINT m_lastButtonDown {};
    CStringArray m_labels;
    std::vector<UINT> m_buttonIds;
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kAdvMsgBoxState;
