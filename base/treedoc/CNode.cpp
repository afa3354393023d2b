/*
 * Holds a tree of nodes that own their leaves and child nodes, and turns it into text and back.
 * Writing, measuring and dumping share one walk with an explicit stack, so deep trees do not use
 * up the call stack; parsing is left to TreeTextParser. Named lookups search the direct children,
 * and findPath chains them level by level for the At methods. Each node also keeps one cursor for
 * its child nodes and one for its leaves, which the First, Next and Position methods share.
 */
#include "base/treedoc/CNode.h"

#include "base/treedoc/CExcRead.h"
#include "base/treedoc/TreeText.h"
#include "platform/core/Format.h"
#include "platform/sys/DebugOutput.h"

#include <vector>

using namespace dzt::treedoc;

namespace {

// A null name is compared as the empty name.
bool sameName(const CString& name, LPCTSTR wanted, bool noCase)
{
    const LPCTSTR w = wanted ? wanted : u"";
    return noCase ? name.CompareNoCase(w) == 0 : name.Compare(w) == 0;
}

// The list's first item behind start (from the head when start is null) whose name matches;
// none when start is not in the list.
template<class Item, class List> Item* findIn(List& list, LPCTSTR name, Item* start, bool noCase)
{
    POSITION position = list.GetHeadPosition();
    if (start) {
        position = list.Find(start);
        if (!position)
            return nullptr;
        // Steps past start, so passing the previous hit back in finds the next item of the same
        // name.
        list.GetNext(position);
    }
    while (position) {
        Item* item = list.GetNext(position);
        if (sameName(item->getName(), name, noCase))
            return item;
    }
    return nullptr;
}

} // namespace

CNode::CNode(LPCTSTR name)
    : CTreeItem(name)
{
}

CNode::~CNode()
{
    removeAllLeaves(false);
    // The subtree goes through a list of its own, so no destructor recurses.
    std::vector<CNode*> pending;
    for (POSITION p = m_nodes.GetHeadPosition(); p;)
        pending.push_back(m_nodes.GetNext(p));
    m_nodes.RemoveAll();
    while (!pending.empty()) {
        CNode* node = pending.back();
        pending.pop_back();
        for (POSITION p = node->m_nodes.GetHeadPosition(); p;)
            pending.push_back(node->m_nodes.GetNext(p));
        // Emptied before the delete: its children are already pending, and its destructor would
        // otherwise delete them a second time.
        node->m_nodes.RemoveAll();
        delete node;
    }
}

bool CNode::isOneLine() const
{
    // Such a node is written as <name>value</name>; the name of its single leaf does not appear in
    // the text.
    return m_angle && m_nodes.IsEmpty() && m_leaves.GetCount() == 1;
}

// Calls enter for a node before its children and leave after its whole subtree. For a root with
// children A and B, where A holds C, the order is enter root, A, C, leave C, A, enter B, leave B,
// root.
template<class Enter, class Leave> void CNode::walk(int depth, Enter enter, Leave leave) const
{
    struct Frame {
        const CNode* node;
        int depth;
        POSITION next;
    };
    std::vector<Frame> stack;
    enter(*this, depth);
    stack.push_back({ this, depth, m_nodes.GetHeadPosition() });
    while (!stack.empty()) {
        if (!stack.back().next) {
            leave(*stack.back().node, stack.back().depth);
            stack.pop_back();
            continue;
        }
        Frame& top = stack.back();
        // GetNext also advances the position kept in the frame, so the walk resumes at the
        // following sibling once this child is done.
        const CNode* child = top.node->m_nodes.GetNext(top.next);
        const int childDepth = innerDepth(top.depth);
        enter(*child, childDepth);
        // The push may move the stack's storage and invalidate top, so everything needed from it
        // has been read before.
        stack.push_back({ child, childDepth, child->m_nodes.GetHeadPosition() });
    }
}

int CNode::getTextLength(int depth) const
{
    long long length = 0;
    walk(
        depth,
        [&length](const CNode& node, int d) {
            const int name = node.getName().GetLength();
            if (node.isOneLine()) {
                // Opening tag, value, closing tag and CR LF: name "Pos" with value "7" gives 3 + 2
                // + 1 + 3 + 3 + 2 = 14 characters behind the indent.
                length += indentLength(d) + name + 2 + node.m_leaves.GetHead()->getValue().GetLength() + name + 3 + 2;
                return;
            }
            length += indentLength(d) + name + 2 + 2;
            for (POSITION p = node.m_leaves.GetHeadPosition(); p;)
                length += node.m_leaves.GetNext(p)->getTextLength(innerDepth(d));
        },
        [&length](const CNode& node, int d) {
            // The closing line starts with "</" (2) or "[ENDE_" (6), followed by the name, one
            // bracket and CR LF. A childless, leafless bracket node "A" thus takes 5 + 10 = 15
            // characters without indents.
            if (!node.isOneLine())
                length += indentLength(d) + (node.m_angle ? 2 : 6) + node.getName().GetLength() + 1 + 2;
        });
    return static_cast<int>(length);
}

// Writes what getTextLength counts, so a change to one needs the same change in the other. The
// buffer needs one character more for the terminator, which position is left standing on so that
// later text overwrites it.
void CNode::writeText(LPTSTR& position, int depth, TCHAR separator) const
{
    walk(
        depth,
        [&position, separator](const CNode& node, int d) {
            putIndent(position, d);
            *position++ = node.m_angle ? u'<' : u'[';
            putText(position, node.getName().view());
            *position++ = node.m_angle ? u'>' : u']';
            if (node.isOneLine()) {
                putText(position, node.m_leaves.GetHead()->getValue().view());
                putText(position, u"</");
                putText(position, node.getName().view());
                *position++ = u'>';
            }
            putText(position, u"\r\n");
            if (node.isOneLine())
                return;
            // Leaves are written on entry and therefore stand before all child nodes, whatever
            // order they were added in.
            for (POSITION p = node.m_leaves.GetHeadPosition(); p;)
                node.m_leaves.GetNext(p)->writeText(position, innerDepth(d), separator);
        },
        [&position](const CNode& node, int d) {
            if (node.isOneLine())
                return;
            putIndent(position, d);
            putText(position, node.m_angle ? u"</" : u"[ENDE_");
            putText(position, node.getName().view());
            *position++ = node.m_angle ? u'>' : u']';
            putText(position, u"\r\n");
        });
    *position = 0;
}

void CNode::parse(LPCTSTR& position, TCHAR separator)
{
    if (const char16_t* failure = TreeTextParser::parseNode(*this, position, separator))
        throw new CExcRead(failure);
}

// The variant of parse that returns the failure instead of throwing it. On success the result is
// the position where parsing stopped, a pointer into the caller's text; on failure that position
// is turned into the line for the error.
dzt::ErrorOr<LPCTSTR> CNode::tryParse(LPCTSTR text, TCHAR separator)
{
    LPCTSTR position = text ? text : u"";
    if (const char16_t* failure = TreeTextParser::parseNode(*this, position, separator))
        return dzt::Error(CString(failure), std::string(), editorLine(text ? text : u"", position));
    return position;
}

void CNode::dump(int depth) const
{
    walk(
        depth,
        [](const CNode& node, int d) {
            dzt::sys::debugOutput(dzt::formatW(u"%s+ %s\n", CString(u'|', d), node.getName()));
            for (POSITION p = node.m_leaves.GetHeadPosition(); p;)
                node.m_leaves.GetNext(p)->dump(d + 1);
        },
        [](const CNode&, int) {});
}

// Takes ownership of the child and gives it this node's bracket form. Only the child itself is
// changed, not nodes already below it.
CNode* CNode::addNode(CNode* child)
{
    if (!child)
        return nullptr;
    child->m_angle = m_angle;
    m_nodes.AddTail(child);
    return child;
}

// Places the child behind after, or at the head when after is null or no direct child. Unlike
// addNode it leaves the child's bracket form as it is.
CNode* CNode::insertNode(CNode* child, CNode* after)
{
    if (!child)
        return nullptr;
    POSITION at = after ? m_nodes.Find(after) : nullptr;
    if (at)
        m_nodes.InsertAfter(at, child);
    else
        m_nodes.AddHead(child);
    return child;
}

// Takes ownership without looking for an existing leaf of that name, so names may repeat.
CLeaf* CNode::addLeaf(CLeaf* leaf)
{
    if (leaf)
        m_leaves.AddTail(leaf);
    return leaf;
}

CLeaf* CNode::addLeafValue(LPCTSTR name, LPCTSTR value, bool raw)
{
    return addLeaf(new CLeaf(name, value, raw));
}

// Looks among the direct children only. With keep set the node passes to the caller, who must
// delete it; otherwise its whole subtree goes with it.
bool CNode::removeNode(CNode* node, bool keep)
{
    POSITION at = node ? m_nodes.Find(node) : nullptr;
    if (!at)
        return false;
    m_nodes.RemoveAt(at);
    if (!keep)
        delete node;
    return true;
}

bool CNode::removeLeaf(CLeaf* leaf, bool keep)
{
    POSITION at = leaf ? m_leaves.Find(leaf) : nullptr;
    if (!at)
        return false;
    m_leaves.RemoveAt(at);
    if (!keep)
        delete leaf;
    return true;
}

void CNode::removeAllNodes(bool keep)
{
    if (!keep) {
        for (POSITION p = m_nodes.GetHeadPosition(); p;)
            delete m_nodes.GetNext(p);
    }
    m_nodes.RemoveAll();
    // The old position belonged to a removed entry; null makes getNextNode report the end.
    m_nodePosition = nullptr;
}

void CNode::removeAllLeaves(bool keep)
{
    if (!keep) {
        for (POSITION p = m_leaves.GetHeadPosition(); p;)
            delete m_leaves.GetNext(p);
    }
    m_leaves.RemoveAll();
    m_leafPosition = nullptr;
}

CNode* CNode::findNode(LPCTSTR name, CNode* start, bool noCase)
{
    return findIn<CNode>(m_nodes, name, start, noCase);
}

CLeaf* CNode::findLeaf(LPCTSTR name, CLeaf* start, bool noCase)
{
    return findIn<CLeaf>(m_leaves, name, start, noCase);
}

POSITION CNode::findNodePosition(const CNode* node) const
{
    // The cast only satisfies the list's element type; the node is compared by address and not
    // changed.
    return node ? m_nodes.Find(const_cast<CNode*>(node)) : nullptr;
}

POSITION CNode::findLeafPosition(const CLeaf* leaf) const
{
    return leaf ? m_leaves.Find(const_cast<CLeaf*>(leaf)) : nullptr;
}

int CNode::getLeafCount() const
{
    return static_cast<int>(m_leaves.GetCount());
}

// Restarts the node's cursor, so two nested loops over the same node's children would disturb each
// other. Loops over its leaves use the other cursor.
CNode* CNode::getFirstNode()
{
    m_nodePosition = m_nodes.GetHeadPosition();
    return getNextNode();
}

CLeaf* CNode::getFirstLeaf()
{
    m_leafPosition = m_leaves.GetHeadPosition();
    return getNextLeaf();
}

CNode* CNode::getNextNode()
{
    // Returns the child under the cursor and moves the cursor on; null once the end is passed.
    return m_nodePosition ? m_nodes.GetNext(m_nodePosition) : nullptr;
}

CLeaf* CNode::getNextLeaf()
{
    return m_leafPosition ? m_leaves.GetNext(m_leafPosition) : nullptr;
}

CNode* CNode::getLastNode() const
{
    return m_nodes.IsEmpty() ? nullptr : m_nodes.GetTail();
}

POSITION CNode::getHeadNodePosition()
{
    return m_nodePosition = m_nodes.GetHeadPosition();
}

// Also moves the cursor, so a following getNextNode() returns the last child and then null.
POSITION CNode::getTailNodePosition()
{
    return m_nodePosition = m_nodes.GetTailPosition();
}

POSITION CNode::getHeadLeafPosition()
{
    return m_leafPosition = m_leaves.GetHeadPosition();
}

POSITION CNode::getTailLeafPosition()
{
    return m_leafPosition = m_leaves.GetTailPosition();
}

CNode* CNode::getNextNode(POSITION& position)
{
    // The cursor takes the position before it advances. It stays on the returned child, and
    // getNextNode() without an argument would return that child again.
    m_nodePosition = position;
    return position ? m_nodes.GetNext(position) : nullptr;
}

CNode* CNode::getPrevNode(POSITION& position)
{
    m_nodePosition = position;
    return position ? m_nodes.GetPrev(position) : nullptr;
}

CLeaf* CNode::getNextLeaf(POSITION& position)
{
    m_leafPosition = position;
    return position ? m_leaves.GetNext(position) : nullptr;
}

CLeaf* CNode::getPrevLeaf(POSITION& position)
{
    m_leafPosition = position;
    return position ? m_leaves.GetPrev(position) : nullptr;
}

// A name counts only when a backslash ends it: "A\B\" leads to B, while "A\B" stops at A and
// ignores the rest. An empty path is this node, and a path without any backslash gives null even
// with create set.
CNode* CNode::findPath(LPCTSTR path, bool create, bool noCase)
{
    std::u16string_view rest(path ? path : u"");
    if (rest.empty())
        return this;
    std::size_t slash = rest.find(u'\\');
    if (slash == std::u16string_view::npos)
        return nullptr;
    CNode* current = this;
    while (slash != std::u16string_view::npos) {
        const CString name(rest.substr(0, slash));
        CNode* next = current->findNode(name, nullptr, noCase);
        if (!next) {
            if (!create)
                return nullptr;
            // addNode passes the bracket form down, so created levels match the node they hang
            // under.
            next = current->addNode(new CNode(name));
        }
        current = next;
        rest = rest.substr(slash + 1);
        slash = rest.find(u'\\');
    }
    return current;
}

// noCase affects only the search; a new leaf gets the name as given and an empty value. The result
// is null only when nothing matches and create is not set.
CLeaf* CNode::findOrAddLeaf(LPCTSTR name, bool create, bool noCase)
{
    CLeaf* leaf = findLeaf(name, nullptr, noCase);
    if (!leaf && create)
        leaf = addLeaf(new CLeaf(name));
    return leaf;
}

CString CNode::getTextAt(LPCTSTR path, LPCTSTR leafName, int n, TCHAR separator, LPCTSTR defaultText)
{
    CNode* node = findPath(path);
    CLeaf* leaf = node ? node->findLeaf(leafName) : nullptr;
    // The default covers a missing node, a missing leaf and a missing field alike. Reading the
    // field restarts the shared tokenizer, which ends a field read in progress elsewhere.
    return leaf ? leaf->getTextField(n, separator, defaultText) : CString(defaultText);
}

double CNode::getDoubleAt(LPCTSTR path, LPCTSTR leafName, int n, TCHAR separator, double defaultValue)
{
    CNode* node = findPath(path);
    CLeaf* leaf = node ? node->findLeaf(leafName) : nullptr;
    return leaf ? leaf->getDoubleField(n, separator, defaultValue) : defaultValue;
}

int CNode::getIntAt(LPCTSTR path, LPCTSTR leafName, int n, TCHAR separator, int defaultValue)
{
    CNode* node = findPath(path);
    CLeaf* leaf = node ? node->findLeaf(leafName) : nullptr;
    return leaf ? leaf->getIntField(n, separator, defaultValue) : defaultValue;
}

void CNode::setTextAt(LPCTSTR path, LPCTSTR leafName, int n, LPCTSTR text, TCHAR separator)
{
    CNode* node = findPath(path, true);
    // Reached for a non-empty path without a backslash; nothing is written then.
    if (!node)
        return;
    // With create set a leaf is always returned, so it is used unchecked. Setting field 2 on a new
    // leaf stores an empty first field before the text. The record is rewritten with ":", so later
    // reads must use that separator.
    node->findOrAddLeaf(leafName, true)->setField(n, text, separator);
}
