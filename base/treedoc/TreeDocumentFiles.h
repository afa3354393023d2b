#pragma once
// Tree documents in files. The file form is the text (TreeText forms, see
// CNode.h) as UTF-8 behind EF BB BF or in a code page, optionally scrambled
// (Scramble.h); a file whose name ends in ".vdi" holds VDI 3805 records
// instead (VdiDocument.h). Files are read with the text-file reader, so a
// UTF-16 file with its mark reads too.
//
// The readers are wrappers of tryReadTreeDocument, which shows nothing and
// answers the tree or why there is none: the parser's text with the editor
// line it gave up at and the file's path, or the text reader's error naming
// the file.

#include "base/treedoc/CNode.h"
#include "base/treedoc/VdiDocument.h"
#include "platform/core/ErrorOr.h"

#include <memory>
#include <optional>
#include <string>

namespace dzt::treedoc {

enum class ReadFailure {
    None,
    Unreadable, // the file cannot be read or decoded
    Parse, // the text is no tree document
    NotVdi, // a ".vdi" file that does not begin with a "010" record
};

struct ReadDetails {
    bool hasByteOrderMark = false; // of a file read (not of a ".vdi" file)
    ReadFailure failure = ReadFailure::None;
    // For an unreadable file, the system's code: 2 no such file, 3 no such folder, 5 any other.
    DWORD systemError = 0;
    // Of a ".vdi" file: where the reading ended early and whether a root was replaced.
    std::vector<VdiNote> vdiNotes;
};

// True when the path is longer than four characters and ends in ".vdi" (any case).
bool isVdiPath(LPCTSTR path);

// The tree of a text (the first node; text behind its end line is ignored), or the parser's
// text with its editor line.
[[nodiscard]] ErrorOr<std::unique_ptr<CNode>> tryParseTreeText(LPCTSTR text, TCHAR separator = u':');
// The tree of a file (see readTreeDocument); details, when given, say why there is none.
// Nothing is shown.
[[nodiscard]] ErrorOr<std::unique_ptr<CNode>> tryReadTreeDocument(
    LPCTSTR path, bool scrambled = false, TCHAR separator = u':', int codePage = 0, ReadDetails* details = nullptr);

// The message loadTreeDocument shows: the translated "Fehler beim Lesen der Datei:", the path,
// and "Error: " with the text or the code when one is given (code 0: none).
CString readErrorMessage(LPCTSTR path, LPCTSTR errorText, DWORD systemError);

// The file form's bytes (see CNode::save; a file name ending in ".vdi" gives the VDI text);
// none when the code page cannot be used.
std::optional<std::string> treeDocumentBytes(
    const CNode& node, bool scrambled, bool indent, bool utf8, int codePage, TCHAR separator, LPCTSTR fileName);

} // namespace dzt::treedoc

// The root of the file's tree: its text in the code page unless it has a byte-order mark,
// descrambled when asked; a ".vdi" file through readVdiDocument. None when the file cannot be
// read (the last error is set) or a ".vdi" file is no VDI text; a text that is no tree document
// throws CExcRead. An unknown record type of a ".vdi" file is shown in a message box. hasMark, when given, tells
// whether the file begins with a byte-order mark.
[[nodiscard]] CNode* readTreeDocument(
    LPCTSTR path, bool scrambled = false, TCHAR separator = u':', bool* hasMark = nullptr, int codePage = 0);
// Reads the file with ":" as leaf separator, scrambled when the path ends in "x" or "X", and
// stores the tree in root (root is left as it was otherwise). Unless quiet, a failure shows the
// read-error message with the parser's text or the system's code; a file or folder that does
// not exist shows nothing. An unknown record type of a ".vdi" file is shown, quiet or not, as
// readTreeDocument shows it.
bool loadTreeDocument(LPCTSTR path, CNode*& root, bool* hasMark, int codePage, bool quiet);
bool loadTreeDocument(LPCTSTR path, CNode*& root, bool quiet = false);
