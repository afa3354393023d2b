/*
 * Turns files into node trees and trees into file bytes. tryReadTreeDocument decodes the file,
 * picks the VDI or the tag parser by the path's ending and records in ReadDetails what went wrong;
 * readTreeDocument and loadTreeDocument turn that record into an exception, a last error or a
 * message box. For writing, treeDocumentBytes builds the complete contents in memory, which
 * CNode::save puts into an open file and CNode::saveFile hands to the atomic file writer.
 */
#include "base/treedoc/TreeDocumentFiles.h"

#include "base/locale/RegistrySettings.h"
#include "base/locale/Translate.h"
#include "base/text/Scramble.h"
#include "base/text/dorStrUtil.h"
#include "base/treedoc/CExcRead.h"
#include "platform/core/Utf.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"

#include <new>

namespace dzt::treedoc {

namespace {

// Why a file the text reader refused could not be read, as the system would say it.
DWORD unreadableCode(LPCTSTR path)
{
    const std::u16string_view p(path ? path : u"");
    if (dzt::sys::pathExists(p))
        return ERROR_ACCESS_DENIED;
    // A bare file name has no parent folder to check, so it is answered as a missing file.
    const std::u16string folder = dzt::sys::parentFolder(p);
    if (!folder.empty() && !dzt::sys::folderExists(folder))
        return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

std::string utf8Path(LPCTSTR path)
{
    return dzt::toUtf8(std::u16string_view(path ? path : u""));
}

} // namespace

bool isVdiPath(LPCTSTR path)
{
    const CString p(path);
    // The name needs something before the ending: ".vdi" has four characters and fails, "a.VDI"
    // has five and passes.
    return p.GetLength() > 4 && p.Right(4).CompareNoCase(u".vdi") == 0;
}

ErrorOr<std::unique_ptr<CNode>> tryParseTreeText(LPCTSTR text, TCHAR separator)
{
    auto root = std::make_unique<CNode>();
    // On failure the parser's error is returned from here, and the unique_ptr deletes the partly
    // filled tree.
    DZT_TRY(root->tryParse(text, separator));
    return root;
}

ErrorOr<std::unique_ptr<CNode>> tryReadTreeDocument(
    LPCTSTR path, bool scrambled, TCHAR separator, int codePage, ReadDetails* details)
{
    ReadDetails local;
    ReadDetails& d = details ? *details : local;
    // Clears what an earlier read left in a details object that the caller uses again.
    d = ReadDetails {};
    auto text = dzt::text::tryReadTextFile(path, codePage, scrambled);
    if (text.isError()) {
        d.failure = ReadFailure::Unreadable;
        d.systemError = unreadableCode(path);
        return text.releaseError();
    }
    if (isVdiPath(path)) {
        auto doc = tryReadVdiDocument(text.value());
        if (doc.isError()) {
            d.failure = ReadFailure::NotVdi;
            return Error(doc.error().message(), utf8Path(path), doc.error().line());
        }
        // Moved out before the root is checked, so the caller gets the notes even when no tree
        // comes back.
        d.vdiNotes = std::move(doc.value().notes);
        if (!doc.value().root) {
            d.failure = ReadFailure::NotVdi;
            return Error(CString(u"no \"010\" record was read"), utf8Path(path), 0);
        }
        return std::move(doc.value().root);
    }
    auto root = tryParseTreeText(text.value().c_str(), separator);
    if (root.isError()) {
        d.failure = ReadFailure::Parse;
        const Error& e = root.error();
        return Error(e.message(), utf8Path(path), e.line());
    }
    // Reached only by tag documents that parsed; after a failure or a VDI file the flag keeps its
    // false.
    d.hasByteOrderMark = dorStrUtil::hasByteOrderMark(path, scrambled);
    return root;
}

CString readErrorMessage(LPCTSTR path, LPCTSTR errorText, DWORD systemError)
{
    const CString key(translateText("Fehler beim Lesen der Datei:"));
    const CString file(path);
    // The text wins over the code: with both given, only the text is shown.
    if (errorText)
        return dzt::formatW(u"%s\n%s\nError: %s", key, file, CString(errorText));
    if (systemError)
        return dzt::formatW(u"%s\n%s\nError: %d", key, file, static_cast<int>(systemError));
    return dzt::formatW(u"%s\n%s", key, file);
}

std::optional<std::string> treeDocumentBytes(
    const CNode& node, bool scrambled, bool indent, bool utf8, int codePage, TCHAR separator, LPCTSTR fileName)
{
    std::u16string text;
    if (isVdiPath(fileName)) {
        text = vdiText(node);
    } else {
        const int depth = indent ? 0 : -1;
        // getTextLength leaves out the NUL that writeText puts behind the text, so the buffer must
        // be larger than the length.
        text.assign(static_cast<std::size_t>(node.getTextLength(depth)) + 2, u'\0');
        LPTSTR end = text.data();
        node.writeText(end, depth, separator);
        // writeText left end on its NUL; cutting there drops the NUL and the spare room.
        text.resize(static_cast<std::size_t>(end - text.data()));
    }

    std::string bytes;
    if (utf8) {
        bytes = "\xEF\xBB\xBF" + dzt::toUtf8(text);
    } else {
        // Composing first turns a letter followed by a combining accent, such as e and U+0301,
        // into the single character that a code page can hold.
        auto encoded = dzt::sys::encode(dzt::sys::composeNfc(text), static_cast<unsigned>(codePage));
        if (!encoded)
            return std::nullopt;
        bytes = std::move(*encoded);
    }
    // Comes last, so the UTF-8 mark is scrambled along with the text.
    if (scrambled)
        scrambleBytes(bytes);
    return bytes;
}

} // namespace dzt::treedoc

bool CNode::save(
    std::FILE* file, bool scrambled, bool indent, bool utf8, int codePage, TCHAR separator, LPCTSTR fileName) const
{
    if (!file)
        return false;
    try {
        auto bytes = dzt::treedoc::treeDocumentBytes(*this, scrambled, indent, utf8, codePage, separator, fileName);
        // Flushing makes a write error that stdio still holds back show up in the result; the file
        // stays open for the caller.
        return bytes && std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size() && std::fflush(file) == 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CNode::saveFile(LPCTSTR path, bool scrambled, bool indent, bool utf8, int codePage, TCHAR separator) const
{
    if (!path || !*path)
        return false;
    try {
        // The path also serves as the file name, so a ".vdi" target gets the VDI form.
        auto bytes = dzt::treedoc::treeDocumentBytes(*this, scrambled, indent, utf8, codePage, separator, path);
        if (!bytes) {
            dzt::sys::debugOutput(u"CNode: code page " + dzt::fromUtf8(std::to_string(codePage))
                + u" cannot be used to write '" + std::u16string(path) + u"'; the file is left as it was");
            return false;
        }
        auto written = dzt::sys::writeFileAtomic(dzt::sys::pathForWriting(path), *bytes);
        if (!written)
            dzt::sys::debugOutput("CNode: " + written.error);
        return written.ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

CNode* readTreeDocument(LPCTSTR path, bool scrambled, TCHAR separator, bool* hasMark, int codePage)
{
    dzt::treedoc::ReadDetails details;
    auto root = dzt::treedoc::tryReadTreeDocument(path, scrambled, separator, codePage, &details);
    dzt::treedoc::showVdiNotes(details.vdiNotes);
    if (!root.isError()) {
        if (hasMark)
            *hasMark = details.hasByteOrderMark;
        // Ownership passes to the caller, who must delete the tree.
        return root.releaseValue().release();
    }
    if (details.failure == dzt::treedoc::ReadFailure::Parse)
        throw new CExcRead(root.error().message());
    if (details.failure == dzt::treedoc::ReadFailure::Unreadable) {
        dzt::text::reportReadFailure(root.error());
        // Set after the report, whose own system calls could otherwise overwrite the code.
        SetLastError(details.systemError);
    }
    return nullptr;
}

bool loadTreeDocument(LPCTSTR path, CNode*& root, bool* hasMark, int codePage, bool quiet)
{
    const CString p(path);
    // Only the last character counts: "map.trx" is read as scrambled, "map.txt" is not. The empty
    // check keeps the index from becoming -1.
    const bool scrambled = !p.IsEmpty() && (p[p.GetLength() - 1] == u'x' || p[p.GetLength() - 1] == u'X');
    dzt::treedoc::ReadDetails details;
    auto read = dzt::treedoc::tryReadTreeDocument(path, scrambled, u':', codePage, &details);
    dzt::treedoc::showVdiNotes(details.vdiNotes);
    if (!read.isError()) {
        // Overwrites the pointer without deleting the tree it held, so a caller that still owns
        // one must keep it elsewhere.
        root = read.releaseValue().release();
        if (hasMark)
            *hasMark = details.hasByteOrderMark;
        return true;
    }
    // Stands behind showVdiNotes, so quiet silences the failure message but not the notes.
    if (quiet)
        return false;
    CString message;
    switch (details.failure) {
    case dzt::treedoc::ReadFailure::Parse:
        message = dzt::treedoc::readErrorMessage(path, read.error().message(), 0);
        break;
    case dzt::treedoc::ReadFailure::Unreadable:
        // A file or folder that is not there is no surprise to the caller.
        if (details.systemError == ERROR_FILE_NOT_FOUND || details.systemError == ERROR_PATH_NOT_FOUND)
            return false;
        message = dzt::treedoc::readErrorMessage(path, nullptr, details.systemError);
        break;
    default:
        // A refused VDI file has neither a parser text to show nor a system code, so the message
        // ends with the path.
        message = dzt::treedoc::readErrorMessage(path, nullptr, 0);
        break;
    }
    MessageBox(nullptr, message, getRegApplication(), MB_OK | MB_ICONSTOP);
    return false;
}

bool loadTreeDocument(LPCTSTR path, CNode*& root, bool quiet)
{
    return loadTreeDocument(path, root, nullptr, 0, quiet);
}

// The host finds the reader and the loader's short form by their plain names; same code, same address.
extern "C" CNode* readTreeDocumentByName(LPCTSTR path, bool scrambled, TCHAR separator, bool* hasMark,
    int codePage) __asm__("readTreeDocument") __attribute__((alias("_Z16readTreeDocumentPKDsbDsPbi")));
// The alias string is the mangled name of the three-parameter overload (const char16_t*, CNode*&,
// bool); changing that signature changes the name, and the string must follow.
extern "C" bool loadTreeDocumentByName(LPCTSTR path, CNode*& root, bool quiet) __asm__("loadTreeDocument")
    __attribute__((alias("_Z16loadTreeDocumentPKDsRP5CNodeb")));
