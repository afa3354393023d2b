#pragma once
// A node of a tree document: ordered child nodes and ordered leaves, both
// owned, each walked with the node's own iterator (shared by every user of
// the node: two walks of one node must not be interleaved) or with list
// positions. Positions are checked handles: a stale one answers none.
//
// Text forms, at a depth d (d tabs before each line from d = 1 on; the items
// inside at d + 1, or at -1 when d is -1, which means no tabs anywhere):
//
//     [Name]              <Name>
//     leaf:value          leaf:value
//     [ENDE_Name]         </Name>
//
// A node in the angle form with exactly one leaf and no child nodes is one
// line, <Name>value</Name>. Leaves come before child nodes. Read back, the
// text between angle tags becomes leaves without names.

#include "base/treedoc/CLeaf.h"
#include "platform/core/CList.h"
#include "platform/core/ErrorOr.h"

#include <cstdio>

class CNode : public CTreeItem {
public:
    // Empty, in the bracket form.
    explicit CNode(LPCTSTR name = nullptr);
    // Deletes the child nodes and leaves (without recursion, so any depth is safe).
    ~CNode() override;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    int getType() const override { return kNode; }
    int getTextLength(int depth) const override;
    // Keeps the iterators of every node unchanged.
    void writeText(LPTSTR& position, int depth, TCHAR separator) const override;
    // Reads a node and everything inside it into this node (its name, form, leaves and child
    // nodes); the position moves behind its end line. A text that is no node throws CExcRead.
    void parse(LPCTSTR& position, TCHAR separator) override;
    // "+ name", the leaves at depth + 1, then the child nodes; the iterators are kept.
    void dump(int depth) const override;

    // As parse, without throwing: the position behind the node, or the parser's text with the
    // editor line of the place it gave up (counted from the text's start). What was read so far
    // stays in this node.
    [[nodiscard]] dzt::ErrorOr<LPCTSTR> tryParse(LPCTSTR text, TCHAR separator = u':');

    void setAngleForm(bool angle) { m_angle = angle; }
    bool isAngleForm() const { return m_angle; }

    // Appends the child, which takes this node's form; answers it.
    CNode* addNode(CNode* child);
    // Inserts the child behind `after`, at the front when after is null or no child of this
    // node; the child's form stays. Answers the child.
    CNode* insertNode(CNode* child, CNode* after);
    CLeaf* addLeaf(CLeaf* leaf);
    // Appends a new leaf made as CLeaf's constructor makes it.
    CLeaf* addLeafValue(LPCTSTR name, LPCTSTR value, bool raw = false);
    // False when the item is no direct item of this node; otherwise it is unlinked, and deleted
    // unless keep is set.
    bool removeNode(CNode* node, bool keep = false);
    bool removeLeaf(CLeaf* leaf, bool keep = false);
    // Unlinks all (deleting them unless keep is set) and resets the matching iterator.
    void removeAllNodes(bool keep = false);
    void removeAllLeaves(bool keep = false);

    // The first direct item behind start (from the first when start is null) of that name,
    // compared without case when asked; none when start is no direct item.
    CNode* findNode(LPCTSTR name, CNode* start = nullptr, bool noCase = false);
    CLeaf* findLeaf(LPCTSTR name, CLeaf* start = nullptr, bool noCase = false);
    POSITION findNodePosition(const CNode* node) const;
    POSITION findLeafPosition(const CLeaf* leaf) const;
    int getLeafCount() const;

    // Reset the iterator and read the first item (the iterator then stands behind it).
    CNode* getFirstNode();
    CLeaf* getFirstLeaf();
    // The item at the iterator, which moves on; none at the end.
    CNode* getNextNode();
    CLeaf* getNextLeaf();
    CNode* getLastNode() const;
    // Set the iterator to the first or last item and answer that position (null when empty).
    POSITION getHeadNodePosition();
    POSITION getTailNodePosition();
    POSITION getHeadLeafPosition();
    POSITION getTailLeafPosition();
    // Set the iterator to the position, answer the item there (none for a stale position) and
    // move the caller's position one on or back.
    CNode* getNextNode(POSITION& position);
    CNode* getPrevNode(POSITION& position);
    CLeaf* getNextLeaf(POSITION& position);
    CLeaf* getPrevLeaf(POSITION& position);

    // A path is node names each followed by a backslash ("Settings\Colors\"); each name is the
    // first child node of that name below the one before. An empty path is this node, a
    // non-empty path without backslash no node; text behind the last backslash is ignored.
    // Missing nodes are made (and take their parent's form) when create is set.
    CNode* findPath(LPCTSTR path, bool create = false, bool noCase = false);
    // The first leaf of the name; when absent and create is set a new empty leaf of that name.
    CLeaf* findOrAddLeaf(LPCTSTR name, bool create = false, bool noCase = false);
    // The n-th field of the first leaf of the name in the node of the path (both compared with
    // case, nothing made); the default when the node or the leaf is missing.
    CString getTextAt(LPCTSTR path, LPCTSTR leafName, int n, TCHAR separator, LPCTSTR defaultText);
    double getDoubleAt(LPCTSTR path, LPCTSTR leafName, int n, TCHAR separator, double defaultValue);
    int getIntAt(LPCTSTR path, LPCTSTR leafName, int n, TCHAR separator, int defaultValue);
    // Sets the n-th field, making the nodes of the path and the leaf when missing; a non-empty
    // path without backslash changes nothing.
    void setTextAt(LPCTSTR path, LPCTSTR leafName, int n, LPCTSTR text, TCHAR separator = u':');

    // Writes the file form to an open file: the text at depth 0 (indent) or -1, as UTF-8 behind
    // EF BB BF or in the code page (letters composed, no NUL), every byte shifted when
    // scrambled. A file name ending in ".vdi" writes the VDI 3805 form; an open file has no
    // name of its own, so the caller names it. False when the code page cannot be used or the
    // write fails.
    bool save(std::FILE* file, bool scrambled, bool indent, bool utf8, int codePage, TCHAR separator,
        LPCTSTR fileName = nullptr) const;
    // Replaces the file at path with the file form (a temporary file renamed into place, see
    // AtomicFile.h); false, with the old file untouched, when that fails.
    bool saveFile(LPCTSTR path, bool scrambled = false, bool indent = true, bool utf8 = true, int codePage = 0,
        TCHAR separator = u':') const;

private:
    friend class dzt::treedoc::TreeTextParser;
    friend class dzt::treedoc::VdiWriter;

    // True when the node is written as one line (angle form, one leaf, no child nodes).
    bool isOneLine() const;
    // Visits the subtree without recursion: enter(node, depth) before a node's child nodes,
    // leave(node, depth) after them.
    template<class Enter, class Leave> void walk(int depth, Enter enter, Leave leave) const;

    CTypedPtrList<CPtrList, CNode*> m_nodes;
    CTypedPtrList<CPtrList, CLeaf*> m_leaves;
    POSITION m_nodePosition = nullptr;
    POSITION m_leafPosition = nullptr;
    bool m_angle = false;
};
