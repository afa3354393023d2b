#pragma once
// MFC's exception family. As in MFC they are thrown as pointers
// (`throw new CFileException(...)`, or the AfxThrow... helpers) and caught as
// `CException*`; the catcher ends them with Delete(), which frees the object
// unless it is a shared one (the memory exception, thrown without allocating).

#include "platform/core/StateRegistration.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    ~CException() override;

    // Frees the exception when it was made with auto-delete; a shared one stays.
    void Delete();
    // Copies the message into the buffer (cut to nMaxError - 1 units and terminated); false and an
    // empty buffer when the exception has no message. The help context is set to 0.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
    // Shows the message (or the string nMessageID, or a fallback text) through the exception
    // reporter; answers the reporter's result, or 0 when none is set.
    virtual int ReportError(UINT nType = 0 /* MB_OK */, UINT nMessageID = 0) const;

    BOOL m_bAutoDelete;

protected:
    // The exception's message; empty when it has none.
    virtual CString message() const;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    explicit CMemoryException(BOOL bAutoDelete = TRUE);
    ~CMemoryException() override;

protected:
    CString message() const override;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);
    ~CFileException() override;

    // The cause for a C library error number (errno); genericException for one it does not know.
    static int ErrnoToException(int nErrno);
    static int OsErrorToException(LONG lOsError) { return ErrnoToException(static_cast<int>(lOsError)); }
    [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

protected:
    CString message() const override;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull,
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);
    ~CArchiveException() override;

    int m_cause;
    CString m_strFileName;

protected:
    CString message() const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    explicit CNotSupportedException(BOOL bAutoDelete = TRUE);
    ~CNotSupportedException() override;

protected:
    CString message() const override;
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    explicit CInvalidArgException(BOOL bAutoDelete = TRUE);
    ~CInvalidArgException() override;

protected:
    CString message() const override;
};

// Ends an operation after the user has been told already; it has no message of its own.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    explicit CUserException(BOOL bAutoDelete = TRUE);
    ~CUserException() override;
};

// Throws the shared memory exception (nothing is allocated).
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();

namespace dzt {

// Shows an exception's text to the user (the window layer sets a message box here).
using ExceptionReporter = int (*)(const CString& text, UINT nType);
void setExceptionReporter(ExceptionReporter reporter);
ExceptionReporter exceptionReporter();
void resetExceptionReporterForTests();

} // namespace dzt

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kExceptionReporterState;
