/*
 * Gives the base answers of the visual managers: the themed drawing methods return FALSE without
 * touching the DC, and recordBase writes one line about an operation into the DC's record.
 * PaintSubject supplies the class name that ends such a line, through a pointer kept per thread.
 */
#include "platform/afx/CMFCBaseVisualManager.h"

#include "platform/gdi/DeviceContext.h"

#include <string>

IMPLEMENT_DYNCREATE(CMFCBaseVisualManager, CObject)

namespace {

thread_local const CObject* t_subject = nullptr;

} // namespace

namespace dzt::afx {

PaintSubject::PaintSubject(const CObject* subject) : m_previous(t_subject)
{
    t_subject = subject;
}

// Puts the outer subject back, so nested scopes must end in reverse order, as stack objects do.
// After the outermost one the pointer is null again.
PaintSubject::~PaintSubject()
{
    t_subject = m_previous;
}

const CObject* PaintSubject::current()
{
    return t_subject;
}

} // namespace dzt::afx

CMFCBaseVisualManager::CMFCBaseVisualManager() = default;
CMFCBaseVisualManager::~CMFCBaseVisualManager() = default;

BOOL CMFCBaseVisualManager::DrawCheckBox(CDC*, CRect, BOOL, int, BOOL, BOOL)
{
    return FALSE;
}

BOOL CMFCBaseVisualManager::DrawRadioButton(CDC*, CRect, BOOL, BOOL, BOOL, BOOL)
{
    return FALSE;
}

BOOL CMFCBaseVisualManager::DrawPushButton(CDC*, CRect, int)
{
    return FALSE;
}

void CMFCBaseVisualManager::recordBase(
    CDC* pDC, const char* cls, const char* operation, const RECT& r, const char* note)
{
    if (!pDC)
        return;
    std::string line = std::string(cls) + "::" + operation + " " + std::to_string(r.left) + ", " + std::to_string(r.top)
        + ", " + std::to_string(r.right) + ", " + std::to_string(r.bottom);
    if (note)
        line += std::string(" ") + note;
    if (const CObject* subject = dzt::afx::PaintSubject::current())
        line += std::string(" on ") + subject->GetRuntimeClass()->m_lpszClassName;
    dzt::gdi::recordNote(pDC->GetSafeHdc(), line);
}
