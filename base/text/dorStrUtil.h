#pragma once
// Whole text files and small string operations used all over the library.
//
// A file's encoding is decided by its byte-order mark (FF FE UTF-16LE, FE FF
// UTF-16BE, EF BB BF UTF-8); a file without one is 8-bit text in the caller's
// code page. Code-page arguments of the readers: -1, 3332 and 65001 mean 1252
// (a UTF-8 file without mark reads as 1252), 3331 the OEM code page (850), any
// other value a Windows code page. Files may be stored scrambled (Scramble.h).
// Paths may use `\` or `/` and are found whatever their case. Every write
// replaces the file whole, so a failed write leaves the old file as it was.

#include "platform/core/CList.h"
#include "platform/core/CString.h"
#include "platform/core/ErrorOr.h"
#include "platform/core/WinTypes.h"

#include <string>
#include <vector>

namespace dzt::text {

// The readers of dorStrUtil are wrappers of these, which write no debug output
// and answer why they failed; the error's text names the file.

// The text of a file as the readers take it: by byte-order mark, else in the
// code page (letters composed); scrambled when asked. The error says the file
// cannot be read (missing, no regular file, unreadable, too large), the code
// page cannot be used, or memory ran out.
[[nodiscard]] ErrorOr<std::u16string> tryReadTextFile(LPCTSTR path, int codePage, bool scrambled);
// The file's lines, as readStringListFromFile splits them.
[[nodiscard]] ErrorOr<std::vector<CString>> tryReadTextLines(LPCTSTR path, int codePage, bool scrambled);
// The debug-output line the readers write for a failed read.
void reportReadFailure(const Error& error);

} // namespace dzt::text

class dorStrUtil {
public:
    // True when the file's first two bytes are a byte-order mark (the file must hold at least
    // three bytes); false when it cannot be read.
    [[nodiscard]] static bool hasByteOrderMark(LPCTSTR path, bool scrambled);

    // The file's text in a new buffer, terminated, which the caller frees with delete[]. False
    // (and *out unchanged) when the file cannot be read or the code page cannot be used.
    [[nodiscard]] static bool readFileToBuffer(TCHAR** out, LPCTSTR path, int codePage, bool scrambled);
    // The file's text up to its first NUL; false and target unchanged as above.
    [[nodiscard]] static bool readStringBufferFromFile(CString& target, LPCTSTR path, int codePage, bool scrambled);
    // The file's lines: CR LF, LF and CR end a line; an empty line survives only between two
    // CR LF. The list is emptied first, also when the read fails.
    [[nodiscard]] static bool readStringListFromFile(CStringList& list, LPCTSTR path, int codePage, bool scrambled);
    [[nodiscard]] static bool readStringListFromFile(CStringList& list, LPCTSTR path, int codePage);

    // unicode with code page 65001: UTF-8 behind EF BB BF; unicode with -1: UTF-16LE behind
    // FF FE; not unicode: the composed text in the code page (65001: UTF-8 without mark),
    // characters it lacks as "?". False, and the file untouched, when the file cannot be
    // written or the code page cannot be used.
    static bool writeStringBufferToFile(LPCTSTR text, LPCTSTR path, bool unicode, int codePage, bool scrambled);
    // Each line followed by CR LF; code page 65001 UTF-8 with mark, 0 the ANSI code page, -1
    // UTF-16LE with mark. False, and the file untouched, for any other code page or when the
    // file cannot be written. Never scrambled.
    static bool writeStringListToFile(const CStringList& list, LPCTSTR path, int codePage);

    // Digits, "." and "-" of the text, "," as "."; all else dropped.
    static CString toNumberText(LPCTSTR text);

    // The text before the last/first c, empty when c is absent.
    static CString SubStrLeftFromLastOccurence(LPCTSTR text, TCHAR c);
    static CString SubStrLeftFromFirstOccurence(LPCTSTR text, TCHAR c);
    // The text after the last/first c, the whole text when c is absent.
    static CString SubStrRightFromLastOccurence(LPCTSTR text, TCHAR c);
    static CString SubStrRightFromFirstOccurence(LPCTSTR text, TCHAR c);
};

// The low byte of every character, terminated; target must hold the text and its terminator.
void narrowString(char* target, LPCTSTR text);

// Replaces the DOS (850) bytes of German umlauts and a few signs by their ANSI (1252) bytes,
// within count bytes and up to the first zero byte.
void dosToAnsiUmlauts(char* buffer, int count);

// Every occurrence of what, left to right without overlap; inserted text is not searched
// again; an empty what changes nothing.
void replaceAll(CString& s, LPCTSTR what, LPCTSTR with);
