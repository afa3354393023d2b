/*
 * Builds the exceptions, turns their numeric causes into English text and throws them as pointers.
 * The AfxThrow helpers create an object whose class supplies message(); GetErrorMessage copies
 * that text into a caller's buffer, while ReportError passes it to a process-wide reporter
 * callback. File errors may start as errno values, which ThrowErrno maps to a cause before
 * throwing. Whoever catches the pointer finishes it with Delete(), which consults the flag set at
 * construction.
 */
#include "platform/core/CException.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

// The second argument has to name the direct base given in the class declaration, as the run-time
// class chain is built from it.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

namespace {

// Atomic, so one thread may replace the reporter while another is reporting. Null means that none
// is set.
std::atomic<dzt::ExceptionReporter> g_reporter { nullptr };

// The text must hold exactly one %s, as a single argument is supplied. An empty name still gives a
// readable sentence: "Disk full while accessing an unnamed file."
CString withFile(const char16_t* text, const CString& file)
{
    CString s;
    s.Format(text, file.IsEmpty() ? CString(u"an unnamed file") : file);
    return s;
}

} // namespace

namespace dzt {

// Replaces the previous reporter; passing null turns reporting off, and ReportError then answers
// 0.
void setExceptionReporter(ExceptionReporter reporter)
{
    g_reporter.store(reporter);
}
ExceptionReporter exceptionReporter()
{
    return g_reporter.load();
}
void resetExceptionReporterForTests()
{
    g_reporter.store(nullptr);
}

} // namespace dzt

CException::CException(BOOL bAutoDelete)
    : m_bAutoDelete(bAutoDelete)
{
}

CException::~CException() = default;

// With the flag set, the object must have come from new, and the pointer is dead after this call.
void CException::Delete()
{
    if (m_bAutoDelete > 0)
        delete this;
}

// CUserException doesn't override this, so GetErrorMessage answers FALSE for it and ReportError
// moves on to nMessageID or the fallback text.
CString CException::message() const
{
    return CString();
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    CString text = message();
    // The test for a size above 0 also keeps nMaxError - 1 from wrapping round to a huge unsigned
    // value. With "Out of memory." (14 units) and nMaxError 6, n is 5: the buffer receives "Out o"
    // and a terminator at index 5.
    if (lpszError && nMaxError > 0) {
        UINT n = std::min<UINT>(static_cast<UINT>(text.GetLength()), nMaxError - 1);
        std::copy_n(text.GetString(), n, lpszError);
        lpszError[n] = 0;
    }
    // Tells whether a message exists, not whether it fitted; a cut text or a null buffer still
    // answers TRUE.
    return text.IsEmpty() ? FALSE : TRUE;
}

int CException::ReportError(UINT nType, UINT nMessageID) const
{
    CString text = message();
    // The exception's own message wins. The string resource is tried only when that is empty and
    // an ID was given, and the fixed text serves when loading fails too.
    if (text.IsEmpty() && (nMessageID == 0 || !text.LoadString(nMessageID)))
        text = u"No error message is available.";
    // Read once into a local, so the null test and the call use the same pointer even if the
    // reporter is changed in between.
    auto reporter = dzt::exceptionReporter();
    return reporter ? reporter(text, nType) : 0;
}

CMemoryException::CMemoryException(BOOL bAutoDelete)
    : CException(bAutoDelete)
{
}
CMemoryException::~CMemoryException() = default;
CString CMemoryException::message() const
{
    return u"Out of memory.";
}

// The base takes its default auto-delete of TRUE, so Delete() may only be called on an instance
// made with new.
CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause)
    , m_lOsError(lOsError)
    , m_strFileName(lpszArchiveName)
{
}
CFileException::~CFileException() = default;

// Several error numbers share a cause, so the mapping can't be reversed. removeCurrentDir,
// directoryFull and endOfFile are never answered here; they have to be passed in as causes
// directly.
int CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return diskFull;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    default:
        return genericException;
    }
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    // Zero is kept apart because ErrnoToException(0) answers none, which would throw an exception
    // without a message. Otherwise the raw number travels along in m_lOsError: ENOENT gives the
    // cause fileNotFound with ENOENT beside it.
    if (nErrno != 0)
        AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
    // No error number: still an exception, since the caller asked to throw.
    AfxThrowFileException(genericException, 0, lpszFileName);
}

// OS error codes are taken as errno values here, so 0 likewise ends in genericException.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    ThrowErrno(static_cast<int>(lOsError), lpszFileName);
}

CString CFileException::message() const
{
    switch (m_cause) {
    case none:
        return CString();
    case fileNotFound:
        return withFile(u"%s was not found.", m_strFileName);
    case badPath:
        return withFile(u"%s contains an invalid path.", m_strFileName);
    case tooManyOpenFiles:
        return withFile(u"%s could not be opened because there are too many open files.", m_strFileName);
    case accessDenied:
        return withFile(u"Access to %s was denied.", m_strFileName);
    case invalidFile:
        return withFile(u"An unsupported operation was attempted on %s.", m_strFileName);
    case removeCurrentDir:
        return withFile(u"%s could not be removed because it is the current directory.", m_strFileName);
    case directoryFull:
        return withFile(u"%s could not be created because the directory is full.", m_strFileName);
    case badSeek:
        return withFile(u"Seek failed on %s.", m_strFileName);
    case hardIO:
        return withFile(u"A hardware I/O error was reported while accessing %s.", m_strFileName);
    case sharingViolation:
        return withFile(u"A sharing violation occurred while accessing %s.", m_strFileName);
    case lockViolation:
        return withFile(u"A locking violation occurred while accessing %s.", m_strFileName);
    case diskFull:
        return withFile(u"Disk full while accessing %s.", m_strFileName);
    case endOfFile:
        return withFile(u"An attempt was made to access %s past its end.", m_strFileName);
    // Takes genericException as well as values outside the enum.
    default:
        return withFile(u"An unexpected error occurred while accessing %s.", m_strFileName);
    }
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause)
    , m_strFileName(lpszArchiveName)
{
}
CArchiveException::~CArchiveException() = default;

// Causes here are numbered separately from CFileException's: endOfFile is 3 in this class but 14
// there, where 3 means badPath. A cause must not be carried from one class to the other
// unconverted.
CString CArchiveException::message() const
{
    switch (m_cause) {
    case none:
        return CString();
    case readOnly:
        return withFile(u"An attempt was made to write to %s while it was being read.", m_strFileName);
    case endOfFile:
        return withFile(u"An unexpected end of file was found while reading %s.", m_strFileName);
    case writeOnly:
        return withFile(u"An attempt was made to read from %s while it was being written.", m_strFileName);
    case badIndex:
    case badClass:
    case badSchema:
        return withFile(u"%s has an invalid format.", m_strFileName);
    case bufferFull:
        return withFile(u"The buffer for %s is full.", m_strFileName);
    default:
        return withFile(u"An unexpected error occurred while accessing %s.", m_strFileName);
    }
}

CNotSupportedException::CNotSupportedException(BOOL bAutoDelete)
    : CException(bAutoDelete)
{
}
CNotSupportedException::~CNotSupportedException() = default;
CString CNotSupportedException::message() const
{
    return u"The operation is not supported.";
}

CInvalidArgException::CInvalidArgException(BOOL bAutoDelete)
    : CException(bAutoDelete)
{
}
CInvalidArgException::~CInvalidArgException() = default;
CString CInvalidArgException::message() const
{
    return u"An invalid argument was encountered.";
}

CUserException::CUserException(BOOL bAutoDelete)
    : CException(bAutoDelete)
{
}
CUserException::~CUserException() = default;

void AfxThrowMemoryException()
{
    // Shared and never deleted: under memory pressure a new one might not be made.
    static CMemoryException shared(FALSE);
    // Each throw hands out the same object, so a change made to it by one catcher is seen by the
    // next.
    throw &shared;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    // Thrown as a pointer, so a handler for CException* matches and one for a reference doesn't.
    // Ownership passes to the catcher.
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}
void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}
void AfxThrowUserException()
{
    throw new CUserException;
}

// constinit guarantees initialisation before any dynamic initialiser runs, so start-up code in
// other source files can read the entry whatever their order.
constinit const dzt::StateRegistration kExceptionReporterState { "exception reporter", nullptr, nullptr, &dzt::resetExceptionReporterForTests };
