#pragma once
// The text forms of tree documents, shared by the node and the leaf: the
// parser (which never recurses, so no nesting depth makes it overflow the
// stack) and the pieces of the written lines.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <string_view>

class CLeaf;
class CNode;

namespace dzt::treedoc {

// The parser's texts, which CExcRead carries and the read-error message shows.
inline constexpr const char16_t* kNoStartBracket = u"Start bracket [ not found!";
inline constexpr const char16_t* kNoEndBracket = u"EOF reached before end bracket ] found!";
inline constexpr const char16_t* kLeafIncomplete = u"EOF reached before leaf complete!";
inline constexpr const char16_t* kWrongEndingNode = u"Wrong ending node!";

// Blanks, tabs, line breaks, vertical tab and form feed.
constexpr bool isTreeSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The line an editor shows for the position (1-based; CR LF, LF and a lone CR each end a line).
int editorLine(LPCTSTR text, LPCTSTR at);

class TreeTextParser {
public:
    // Each answers null, or the text of the failure with the position on the place it happened.
    static const char16_t* parseLeaf(CLeaf& leaf, LPCTSTR& position, TCHAR separator);
    static const char16_t* parseNode(CNode& node, LPCTSTR& position, TCHAR separator);
};

// The indentation of a line at the depth: depth tabs from depth 1 on.
inline int indentLength(int depth)
{
    return depth > 0 ? depth : 0;
}
// The depth of the items below an item at the depth.
inline int innerDepth(int depth)
{
    return depth < 0 ? -1 : depth + 1;
}
void putIndent(LPTSTR& position, int depth);
void putText(LPTSTR& position, std::u16string_view text);

} // namespace dzt::treedoc
