#pragma once
// VDI 3805 product data as a tree document. A file holds one record per
// line, its type first, fields separated by ";". Read, every record is a
// node named by its type (records 970.02 and 970.03 by their type, a blank
// and the value's third field) with one leaf "<>": the rest of the line, its
// fields separated by ":" (a ":" of the file is held as U+00AE, an escaped
// "\;" stays). The records are arranged by the guideline's hierarchy, with
// nodes "GRUPPE <type>" collecting the records of one type below their
// parent; the root is the "010" record. Written back, the records come in
// tree order and every line ends with ";".

#include "base/treedoc/CNode.h"
#include "platform/core/ErrorOr.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dzt::treedoc {

enum class VdiEvent {
    NotANumber, // a record type that is no number: the reading ends there
    NoParent, // a record before its parent record: it is dropped and the reading ends
    UnknownType, // a record type the guideline's hierarchy does not have: the reading ends
    RootReplaced, // a further "010" record replaced the root and everything below it
};

struct VdiNote {
    VdiEvent what;
    int line; // the record's line (1-based, as an editor counts it)
    CString recordType;
};

struct VdiDocument {
    std::unique_ptr<CNode> root; // null when no "010" record was placed
    int headerNumber = 0; // the part of the guideline the file follows (its first field)
    std::size_t consumed = 0; // the units of the text read: its end, or the start of the line that ended reading
    std::vector<VdiNote> notes; // root replacements in order, then why the reading ended early, if it did

    // The note that ended the reading early, or null when the text was read to its end.
    const VdiNote* stop() const;
};

// The tree of a VDI text; the error when the text (behind white space) does not begin with "010".
// Nothing is shown.
[[nodiscard]] ErrorOr<VdiDocument> tryReadVdiDocument(std::u16string_view text);
// The note in words: "line 7, record 250.01: no parent record".
CString describeVdiNote(const VdiNote& note);
// Shows "Unknown VDI-Node: <type>" for each unknown record type among the notes.
void showVdiNotes(const std::vector<VdiNote>& notes);
// The VDI text of the node and its subtree in pre-order.
std::u16string vdiText(const CNode& node);

} // namespace dzt::treedoc

// The tree of the text at the position, which moves to where the reading ended; none when the
// text does not begin with "010". An unknown record type is shown in a message box.
[[nodiscard]] CNode* readVdiDocument(LPCTSTR& position);
// Writes the node's VDI text at the position (a NUL behind it), which moves on; answers the
// characters written. The buffer must hold vdiText's length and the NUL.
int writeVdiDocument(LPTSTR& position, const CNode* node);
