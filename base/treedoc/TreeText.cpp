#include "base/treedoc/TreeText.h"

#include "base/treedoc/CNode.h"

#include <vector>

namespace dzt::treedoc {

int editorLine(LPCTSTR text, LPCTSTR at)
{
    int line = 1;
    // The text ends with a NUL, so the unit behind p can always be read.
    for (LPCTSTR p = text; p < at; ++p) {
        if (*p == u'\n' || (*p == u'\r' && p[1] != u'\n'))
            ++line;
    }
    return line;
}

void putIndent(LPTSTR& position, int depth)
{
    for (int i = 0; i < indentLength(depth); ++i)
        *position++ = u'\t';
}

void putText(LPTSTR& position, std::u16string_view text)
{
    for (char16_t c : text)
        *position++ = c;
}

namespace {

void skipSpace(LPCTSTR& p)
{
    while (*p && isTreeSpace(*p))
        ++p;
}

bool startsWith(LPCTSTR p, std::u16string_view prefix)
{
    for (char16_t c : prefix) {
        if (*p++ != c)
            return false;
    }
    return true;
}

// The start of a node: its tag character chooses the form, the name runs to the closing tag
// character whatever it holds.
const char16_t* parseStart(CNode& node, LPCTSTR& p)
{
    skipSpace(p);
    if (*p == u'<')
        node.setAngleForm(true);
    else if (*p == u'[')
        node.setAngleForm(false);
    else
        return kNoStartBracket;
    const char16_t close = node.isAngleForm() ? u'>' : u']';
    LPCTSTR name = ++p;
    while (*p && *p != close)
        ++p;
    if (!*p)
        return kNoEndBracket;
    node.setName(std::u16string_view(name, p - name));
    ++p;
    return nullptr;
}

// Behind the end marker: the node's whole name and the closing tag character, then one line end.
const char16_t* parseEnd(const CNode& node, LPCTSTR& p)
{
    const std::u16string_view name = node.getName().view();
    if (!startsWith(p, name) || p[name.size()] != (node.isAngleForm() ? u'>' : u']'))
        return kWrongEndingNode;
    p += name.size() + 1;
    if (p[0] == u'\r' && p[1] == u'\n')
        p += 2;
    else if (p[0] == u'\n')
        ++p;
    return nullptr;
}

} // namespace

const char16_t* TreeTextParser::parseLeaf(CLeaf& leaf, LPCTSTR& p, TCHAR separator)
{
    skipSpace(p);
    LPCTSTR scan = p;
    while (*scan && *scan != separator && *scan != u'\r' && *scan != u'\n')
        ++scan;
    if (!*scan) {
        p = scan;
        return kLeafIncomplete;
    }
    if (separator == u'<') {
        leaf.m_value = CString(std::u16string_view(p, scan - p));
        p = scan;
        return nullptr;
    }
    leaf.setName(std::u16string_view(p, scan - p));
    // Behind the separator the value starts; a line end after the name leaves it empty. A line
    // ending in LF alone reads as its CR LF counterpart, and a CR not followed by LF belongs
    // to the value.
    LPCTSTR value = *scan == separator ? scan + 1 : scan;
    LPCTSTR end = value;
    while (*end && *end != u'\n' && !(end[0] == u'\r' && end[1] == u'\n'))
        ++end;
    leaf.m_value = CString(std::u16string_view(value, end - value));
    p = end;
    if (p[0] == u'\r')
        p += 2;
    else if (p[0] == u'\n')
        ++p;
    return nullptr;
}

const char16_t* TreeTextParser::parseNode(CNode& root, LPCTSTR& p, TCHAR separator)
{
    if (const char16_t* failure = parseStart(root, p))
        return failure;
    // The nodes whose bodies are open, innermost last.
    std::vector<CNode*> open { &root };
    while (!open.empty()) {
        CNode& node = *open.back();
        skipSpace(p);
        const bool angle = node.isAngleForm();
        if (*p != (angle ? u'<' : u'[')) {
            CLeaf* leaf = node.addLeaf(new CLeaf);
            const LPCTSTR before = p;
            if (const char16_t* failure = parseLeaf(*leaf, p, angle ? u'<' : separator))
                return failure;
            // With "<" as leaf separator a bracket body's line may begin with it; such a leaf
            // takes nothing, and reading on would find the same leaf forever.
            if (p == before)
                return kNoStartBracket;
            continue;
        }
        if (angle && p[1] == u'/') {
            p += 2;
        } else if (startsWith(p, u"[ENDE_")) {
            p += 6;
        } else {
            // The child's text starts with this node's tag character, so it keeps this node's form.
            CNode* child = node.addNode(new CNode);
            if (const char16_t* failure = parseStart(*child, p))
                return failure;
            open.push_back(child);
            continue;
        }
        if (const char16_t* failure = parseEnd(node, p))
            return failure;
        open.pop_back();
    }
    return nullptr;
}

} // namespace dzt::treedoc
