/*
 * Keeps the parser's failure text and returns it as the exception's message.
 */
#include "base/treedoc/CExcRead.h"

IMPLEMENT_DYNAMIC(CExcRead, CException)

CExcRead::CExcRead(LPCTSTR text)
    : m_text(text)
{
}

CExcRead::~CExcRead() = default;

CString CExcRead::message() const
{
    return m_text;
}
