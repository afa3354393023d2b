#pragma once
// The root of the visual managers: the themed drawing of the system, which
// this platform does not have. The theme-drawing function is absent, and the
// themed boxes answer that they did not draw, so callers use their own pictures.

#include "platform/afx/CDC.h"
#include "platform/core/CObject.h"

namespace dzt::afx {

// The bar, menu or button whose painting is under way, for the notes of a
// recording DC: while one stands, each base operation's line ends with
// "on CLASS" of the innermost. Nothing else reads it.
class PaintSubject {
public:
    explicit PaintSubject(const CObject* subject);
    ~PaintSubject();
    PaintSubject(const PaintSubject&) = delete;
    PaintSubject& operator=(const PaintSubject&) = delete;
    // Null outside any painting.
    static const CObject* current();

private:
    const CObject* m_previous;
};

} // namespace dzt::afx

class CMFCBaseVisualManager : public CObject {
    DECLARE_DYNCREATE(CMFCBaseVisualManager)
public:
    CMFCBaseVisualManager();
    ~CMFCBaseVisualManager() override;

    // FALSE: no theme drew the box (nState 0 clear, 1 checked, 2 indeterminate).
    virtual BOOL DrawCheckBox(CDC* pDC, CRect rect, BOOL bHighlighted, int nState, BOOL bEnabled, BOOL bPressed);
    // FALSE: no theme drew the button.
    virtual BOOL DrawRadioButton(CDC* pDC, CRect rect, BOOL bHighlighted, BOOL bChecked, BOOL bEnabled, BOOL bPressed);
    // FALSE: no theme drew the button.
    virtual BOOL DrawPushButton(CDC* pDC, CRect rect, int nState);

    // Always null here: no theme can be drawn.
    void* m_pfDrawThemeBackground = nullptr;
    HANDLE m_hThemeWindow = nullptr;
    HANDLE m_hThemeButton = nullptr;

protected:
    // One line "CLASS::OPERATION L, T, R, B" (and a note, and "on CLASS" of the
    // painting subject) in a recording DC, so tests see which base ran.
    static void recordBase(
        CDC* pDC, const char* cls, const char* operation, const RECT& rect, const char* note = nullptr);
};
