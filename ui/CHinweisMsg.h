#pragma once
// The information (OK) or yes/no question whose answer the user can keep:
// with the keep box checked the answer is stored in the product's registry
// key, subkey "InfoMessages", under the text's hash ("%08X"), and the same
// text later answers at once without a dialog. The dialog is template 4503
// of the current language module, laid out for the text when it is shown.

#include "platform/afx/CButton.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CStatic.h"

#include <memory>
#include <vector>

// An information answers 1 (OK, Esc or the close box) or 2 when its answer is
// kept; a question 6 or 7 (7 for Esc or the close box), from the user or from
// a kept 6 or 7. A template that cannot be loaded answers as Esc would.
int showInfoMessage(LPCTSTR text, bool question);
// The registry status of deleting the kept answers (0 when deleted).
LONG resetInfoMessages();
// True when the answers' key cannot be opened for reading and writing.
bool infoMessagesKeyAbsent();
// The XOR of the text's groups of four UTF-16 units, each unit's low byte
// shifted in; 0 for an empty or null text.
DWORD hashMessageText(LPCTSTR text);

class CHinweisMsg : public CDialog {
public:
    static constexpr UINT IDD = 4503;

    explicit CHinweisMsg(CWnd* pParent = nullptr);
    ~CHinweisMsg() override;

    CString m_text;
    bool m_question = false;
    int m_result = IDOK;
    CButton m_keepBox;
    CStatic m_firstLine;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnYes();
    void OnNo();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    // Stores the answer when the keep box is checked, then ends through the class library's OK.
    void answer(int result);
    void layOut();

    std::vector<std::unique_ptr<CStatic>> m_lines;
};

namespace dzt::ui {

// The lines as the dialog shows them: a CR or LF ends a line and takes one
// following control character with it; an end at the very end adds no line.
std::vector<CString> infoMessageLines(const CString& text);

} // namespace dzt::ui
