#pragma once
// The tree-document parser's exception. Thrown as a pointer, as the class
// library's exceptions are, caught as CException* and ended with Delete().

#include "platform/core/CException.h"

class CExcRead : public CException {
    DECLARE_DYNAMIC(CExcRead)
public:
    explicit CExcRead(LPCTSTR text);
    ~CExcRead() override;

    const CString& getText() const { return m_text; }

protected:
    CString message() const override;

private:
    CString m_text;
};
