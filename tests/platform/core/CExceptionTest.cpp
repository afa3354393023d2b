/*
 * Checks how exceptions are thrown as pointers, identified by runtime class, turned into text and
 * handed to a reporter. The throw helpers are run from a table, and each handler ends with Delete
 * because the catcher is responsible for releasing the pointer. The reporter is process-wide
 * state, so the fixture clears the captured text before a test and removes the reporter after it.
 */
#include "platform/core/CException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

CString messageOf(const CException& e)
{
    char16_t buffer[256];
    // The buffer starts uninitialised, so this relies on GetErrorMessage ending the text with a
    // null, even when the exception has no message.
    e.GetErrorMessage(buffer, 256);
    return buffer;
}

// The members are static because the reporter is installed as a plain function pointer and has no
// object to write to. Their values therefore outlive a single test.
struct ReporterCapture {
    static inline CString text;
    static inline UINT type = 0;
    static int report(const CString& t, UINT nType)
    {
        text = t;
        type = nType;
        // ReportError passes this value back to its caller, which is how the test can tell a
        // reported error from the 0 given without a reporter.
        return 1;
    }
};

class CExceptionTest : public ::testing::Test {
protected:
    void SetUp() override { ReporterCapture::text.Empty(); }
    // Without this reset a later test would still report into the capture, and the expectation of
    // 0 for a missing reporter would depend on test order.
    void TearDown() override { dzt::resetExceptionReporterForTests(); }
};

} // namespace

// Each helper throws a pointer that a `CException*` handler catches, of the right class.
struct ThrowRow {
    const char* name;
    std::function<void()> raise;
    CRuntimeClass* kind;
};
static const ThrowRow throwRows[] = {
    { "memory", [] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException) },
    { "file", [] { AfxThrowFileException(CFileException::fileNotFound, ENOENT, u"a.pro"); },
        RUNTIME_CLASS(CFileException) },
    { "archive", [] { AfxThrowArchiveException(CArchiveException::badSchema); }, RUNTIME_CLASS(CArchiveException) },
    { "not supported", [] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException) },
    { "invalid argument", [] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException) },
    { "user", [] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException) },
    { "errno", [] { CFileException::ThrowErrno(EACCES, u"x"); }, RUNTIME_CLASS(CFileException) },
};

TEST_F(CExceptionTest, ThrownAsPointersAndCaughtAsCException)
{
    for (const auto& row : throwRows) {
        SCOPED_TRACE(row.name);
        bool caught = false;
        try {
            row.raise();
        } catch (CException* e) {
            caught = true;
            EXPECT_EQ(e->GetRuntimeClass(), row.kind);
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
            e->Delete();
        }
        // Catches the case where a helper returns without throwing, since the checks in the
        // handler would then be skipped silently.
        EXPECT_TRUE(caught);
    }
}

TEST_F(CExceptionTest, SharedMemoryExceptionSurvivesDelete)
{
    CException* first = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        // Only the address is kept, for comparison with the second throw.
        first = e;
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        // The same object, still alive after the first Delete.
        EXPECT_EQ(e, first);
        EXPECT_EQ(messageOf(*e), u"Out of memory.");
        e->Delete();
    }
}

TEST_F(CExceptionTest, FileExceptionCarriesCauseErrorAndName)
{
    try {
        CFileException::ThrowErrno(ENOENT, u"/p/Haus.pro");
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ENOENT);
        EXPECT_EQ(e->m_strFileName, u"/p/Haus.pro");
        EXPECT_EQ(messageOf(*e), u"/p/Haus.pro was not found.");
        e->Delete();
    }
}

struct ErrnoRow {
    int err;
    int cause;
};
static const ErrnoRow errnoRows[] = {
    { 0, CFileException::none },
    { ENOENT, CFileException::fileNotFound },
    { ENOTDIR, CFileException::badPath },
    { EMFILE, CFileException::tooManyOpenFiles },
    { EACCES, CFileException::accessDenied },
    { EROFS, CFileException::accessDenied },
    { ENOSPC, CFileException::diskFull },
    { EIO, CFileException::hardIO },
    { EINVAL, CFileException::genericException },
};

TEST_F(CExceptionTest, ErrnoMapsToCause)
{
    for (const auto& row : errnoRows) {
        SCOPED_TRACE(row.err);
        EXPECT_EQ(CFileException::ErrnoToException(row.err), row.cause);
        // The global maps the platform code ENOENT and the like to the same causes under both
        // names, so the two functions must agree on each row.
        EXPECT_EQ(CFileException::OsErrorToException(row.err), row.cause);
    }
}

TEST_F(CExceptionTest, GetErrorMessageCutsToBuffer)
{
    CFileException e(CFileException::diskFull, ENOSPC, u"f");
    char16_t small[6];
    UINT help = 99;
    // Six units hold five characters and the terminating null, so the message is cut after the
    // space in "Disk ". The help context is overwritten with 0, which the starting value 99 makes
    // visible.
    EXPECT_TRUE(e.GetErrorMessage(small, 6, &help));
    EXPECT_EQ(CString(small), u"Disk ");
    EXPECT_EQ(help, 0u);
    // No room at all: nothing written, still answers that a message exists.
    EXPECT_TRUE(e.GetErrorMessage(small, 0));
    EXPECT_TRUE(e.GetErrorMessage(nullptr, 10));

    CUserException user;
    // The old text shows that a call without a message still empties the buffer instead of leaving
    // its content in place.
    char16_t buffer[8] = u"junk";
    EXPECT_FALSE(user.GetErrorMessage(buffer, 8));
    EXPECT_EQ(CString(buffer), u"");
    // A file exception built without arguments has no cause, and so no message to give.
    CFileException noCause;
    EXPECT_FALSE(noCause.GetErrorMessage(buffer, 8));
}

TEST_F(CExceptionTest, ReportErrorGoesToReporter)
{
    CArchiveException e(CArchiveException::endOfFile, u"b.pro");
    EXPECT_EQ(e.ReportError(), 0); // no reporter: nothing shown
    dzt::setExceptionReporter(&ReporterCapture::report);
    EXPECT_EQ(e.ReportError(0x10), 1);
    EXPECT_EQ(ReporterCapture::text, u"An unexpected end of file was found while reading b.pro.");
    EXPECT_EQ(ReporterCapture::type, 0x10u);
    CUserException user;
    // A user exception has no text of its own, so ReportError must supply a fallback before it
    // calls the reporter.
    user.ReportError();
    EXPECT_EQ(ReporterCapture::text, u"No error message is available.");
}
