#pragma once
// The modeless window that tells the user a long operation runs: a text line
// (control 1000) and a progress bar (control 1199) on dialog template 4575 of
// the language module. While it is shown its parent is disabled; hiding or
// destroying it enables and brings forward the parent again. Every operation
// does nothing while the window does not exist.

#include "platform/afx/CDialog.h"
#include "platform/afx/CProgressCtrl.h"

class CWaitMessage : public CDialog {
public:
    static constexpr UINT IDD = 4575;
    static constexpr int kTextId = 1000, kProgressId = 1199;

    explicit CWaitMessage(CWnd* pParent = nullptr);
    // Destroys the window, so the parent is enabled again.
    ~CWaitMessage() override;

    // FALSE (no window) when the resource chain has no template 4575 while the
    // language module is current.
    BOOL Create(CWnd* pParent);
    BOOL DestroyWindow() override;
    BOOL OnInitDialog() override;

    // The text to control 1000, the window redrawn at once.
    void setText(LPCTSTR text);
    void setPos(int pos);
    void setRange(int lower, int upper);
    // A new parent (not null) becomes the window's owner; the parent is disabled
    // and the window shown centred over it.
    void show(CWnd* pNewParent);
    void hide();

    CString m_text;
    CProgressCtrl m_progress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The parent is enabled and brought to the foreground.
    void releaseParent();
};
