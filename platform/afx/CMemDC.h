#pragma once
// A double buffer: drawing goes to a memory DC of the target's rectangle,
// copied to the target when the object ends. When the memory DC cannot be
// made, or double buffering is switched off (m_bUseMemoryDC, which tests
// clear to try the fallback), GetDC answers the target itself.

#include "platform/afx/CDC.h"
#include "platform/core/StateRegistration.h"

class CWnd;

class CMemDC {
public:
    // The window's client rectangle.
    CMemDC(CDC& dc, CWnd* pWnd);
    CMemDC(CDC& dc, const CRect& rect);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CDC& GetDC() { return m_bMemDC ? m_dcMem : m_dc; }
    BOOL IsMemDC() const { return m_bMemDC; }

    // On by default; back on for every test.
    static BOOL m_bUseMemoryDC;
    static void resetForTests();

private:
    void start();
    CDC& m_dc;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
    CDC m_dcMem;
    CBitmap m_bmp;
    CBitmap* m_pOldBmp = nullptr;
};

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kMemDcState;
