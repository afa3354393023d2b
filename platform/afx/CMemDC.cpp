/*
 * Sets up a memory bitmap the size of the target rectangle and copies it back in the destructor.
 * The target DC is held by reference and must outlive the object.
 */
#include "platform/afx/CMemDC.h"

#include "platform/afx/CWnd.h"

BOOL CMemDC::m_bUseMemoryDC = TRUE;

CMemDC::CMemDC(CDC& dc, CWnd* pWnd)
    : m_dc(dc)
{
    if (pWnd)
        pWnd->GetClientRect(&m_rect);
    start();
}

CMemDC::CMemDC(CDC& dc, const CRect& rect)
    : m_dc(dc)
    , m_rect(rect)
{
    start();
}

void CMemDC::start()
{
    // Each early return leaves m_bMemDC false, which makes the destructor do nothing.
    if (!m_bUseMemoryDC || m_rect.IsRectEmpty() || !m_dc.GetSafeHdc())
        return;
    if (!m_dcMem.CreateCompatibleDC(&m_dc))
        return;
    if (!m_bmp.CreateCompatibleBitmap(&m_dc, m_rect.Width(), m_rect.Height())) {
        m_dcMem.DeleteDC();
        return;
    }
    m_pOldBmp = m_dcMem.SelectObject(&m_bmp);
    // Logical coordinates stay those of the target.
    m_dcMem.SetWindowOrg(m_rect.left, m_rect.top);
    m_bMemDC = TRUE;
}

CMemDC::~CMemDC()
{
    if (!m_bMemDC)
        return;
    m_dc.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dcMem, m_rect.left, m_rect.top, SRCCOPY);
    // Members are destroyed in reverse order, m_bmp before m_dcMem, so the bitmap must be
    // deselected first.
    m_dcMem.SelectObject(m_pOldBmp);
}

void CMemDC::resetForTests()
{
    m_bUseMemoryDC = TRUE;
}

constinit const dzt::StateRegistration kMemDcState { "memory dc", nullptr, nullptr, &CMemDC::resetForTests };
