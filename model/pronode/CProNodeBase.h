#pragma once
// A node of a ProNode tree: a name, ordered child nodes and ordered
// attributes, both owned. Children and attributes are intrusive lists, so a
// position stays valid while others are added or removed, and removing a
// known child costs no search. Nothing here recurses over the tree: deep
// trees are written, counted, copied and destroyed with constant stack.

#include "model/pronode/CProAttBase.h"
#include "model/pronode/ProNodePool.h"
#include "model/pronode/ProString.h"
#include "platform/core/ErrorOr.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace dzt {

// One message of the ProNode parser: its text (behind "Error: "), the parser's
// own line counter that the message box shows (it takes CR LF, LF CR, CR CR and
// LF LF as one break) and the line as an editor counts it (1-based; LF, CR LF
// and a lone CR each end a line).
struct ProNodeMessage {
    const char16_t* what;
    int counter;
    int line;
};

// "Line: <counter>\nError: <what>", the text of the message box.
std::u16string proNodeMessageText(const ProNodeMessage& message);
// Shows each message in a message box, in order.
void showProNodeMessages(const std::vector<ProNodeMessage>& messages);

} // namespace dzt

class CProNodeBase {
public:
    // A position in the child list: the child itself; none is nullptr. A child
    // that was deleted is no position any more (as with any list position).
    using Position = CProNodeBase*;

    CProNodeBase() = default;
    // A null name is taken as empty.
    explicit CProNodeBase(LPCTSTR name);
    explicit CProNodeBase(std::u16string_view name);
    ~CProNodeBase();
    CProNodeBase(const CProNodeBase&) = delete;
    DZT_PRONODE_POOLED(CProNodeBase)
    CProNodeBase& operator=(const CProNodeBase&) = delete;

    dzt::ProText getName() const { return m_name.text(); }
    void setName(LPCTSTR name)
    {
        noteChange();
        m_name.assign(name ? name : u"");
    }
    void setName(std::u16string_view name)
    {
        noteChange();
        m_name.assign(name);
    }

    // Appends the node as last child and takes ownership; a node still owned
    // elsewhere is unlinked there first. Null answers null.
    CProNodeBase* addChild(CProNodeBase* node);
    CProNodeBase* addChild(LPCTSTR name);
    CProNodeBase* addChild(std::u16string_view name);
    // Inserts the node in front of `before`, one of this node's children (none:
    // appends), unlinking it from a previous owner first. Null answers null, as
    // does a `before` that is no child of this node or is the node itself.
    CProNodeBase* insertChildBefore(CProNodeBase* node, CProNodeBase* before);
    // Appends the attribute as last attribute and takes ownership (unlinked
    // from a previous owner first). Null answers null.
    CProAttBase* addAttribute(CProAttBase* att);
    CProAttBase* addAttribute(LPCTSTR name, LPCTSTR value);
    CProAttBase* addAttribute(std::u16string_view name, std::u16string_view value);

    // False when the node is not a child of this node; otherwise unlinks it and
    // deletes it unless keep is set (then the caller owns it).
    bool removeChild(CProNodeBase* node, bool keep = false);
    bool removeAttribute(CProAttBase* att, bool keep = false);
    // As removeChild with keep, for a reader that takes a parsed tree apart and
    // deletes what it has read: the node goes on borrowing the tree's texts, and
    // keeps what holds them alive, until it is deleted, joins another tree or
    // calls ownTexts. False when the node is not a child of this node.
    bool takeChild(CProNodeBase* node);
    // A node kept apart from the tree it was parsed in gives that tree's texts
    // back: its texts and those below it become its own.
    void ownTexts();

    // The child's position, or none when it is not a child of this node.
    Position findChildPosition(const CProNodeBase* node) const;
    // First attribute of that name (case-sensitive); with a start attribute
    // the search begins behind it and finds none when start is not ours.
    CProAttBase* findAttribute(LPCTSTR name, const CProAttBase* start = nullptr) const;
    CProAttBase* findAttribute(std::u16string_view name, const CProAttBase* start = nullptr) const;
    // First child of that name (case-sensitive), or none.
    CProNodeBase* findChild(LPCTSTR name) const;
    CProNodeBase* findChild(std::u16string_view name) const;
    // Next child of that name behind `pos` (none: from the first child). On a
    // match pos becomes the child; without one pos becomes none, unless pos
    // named no child of this node (then it is left as it was).
    CProNodeBase* findChild(LPCTSTR name, Position& pos) const;
    CProNodeBase* findChild(std::u16string_view name, Position& pos) const;

    // Takes the other node's name and appends deep copies of its children and
    // attributes behind what this node has.
    void copyFrom(const CProNodeBase& other);

    // Exact count of UTF-16 units writeText produces at this depth (-1: no
    // indentation), without the terminating NUL.
    std::size_t getTextLength(int depth) const;
    // Writes the tree into a buffer of at least getTextLength(depth) + 1 units;
    // answers the position of the terminating NUL.
    LPTSTR writeText(LPTSTR buffer, int depth) const;
    // Fills this empty node from the text at or before the node's line. Answers
    // the position behind the end line, or the error that stopped the parse
    // with its editor line (lineStart + 1 for the text's first line); what was
    // read so far stays in this node for the caller to delete. A wrong end line
    // is no error: its node is closed all the same. Nothing is shown; each
    // message the parser has goes to `messages` when given, a failure last.
    [[nodiscard]] dzt::ErrorOr<LPCTSTR> tryParse(
        LPCTSTR text, int lineStart = 0, std::vector<dzt::ProNodeMessage>* messages = nullptr);
    // As tryParse, showing the messages; null after a failure.
    [[nodiscard]] LPCTSTR parse(LPCTSTR text, int lineStart = 0);
    // As tryParse, over NUL-terminated UTF-8 (ill-formed bytes taken as Latin-1),
    // with the positions, lines, messages and tree that parsing the decoded
    // text gives. NeedsWide (no message added, this node emptied) for the rare
    // texts only the wide parser follows exactly: a separator beyond ASCII, or
    // a wrong end line ending inside a character of two UTF-16 units. Failed
    // is never answered here: a failure is the error.
    enum class Utf8Result { Done, Failed, NeedsWide };
    [[nodiscard]] dzt::ErrorOr<Utf8Result> tryParseUtf8(
        const char* text, int lineStart = 0, std::vector<dzt::ProNodeMessage>* messages = nullptr);
    // As tryParseUtf8, showing the messages unless NeedsWide.
    [[nodiscard]] Utf8Result parseUtf8(const char* text, int lineStart = 0);

    // Memory, file and clipboard forms (ProNodeFiles.h has the readers).
    // A new buffer of the text (depth 0 when indent, else -1) and its NUL,
    // which the caller frees with delete[]; false when memory cannot be had.
    bool toText(LPTSTR* out, bool unused = false, bool indent = false) const;
    // Writes the file form: the UTF-8 mark, the text as UTF-8 and its NUL,
    // every byte shifted in the scrambled variant. False when writing fails.
    bool writeToFile(std::FILE* file, bool scrambled = false, bool indent = false) const;
    // Replaces the file at path with the file form (a temporary file renamed
    // into place); false, with the old file untouched, when that fails.
    bool saveFile(LPCTSTR path, bool scrambled = false, bool indent = false) const;
    // Puts the text on the clipboard as UTF-16 under "PRONODE", or under the
    // text format (CF_TEXT) when textFormat is set. False when the clipboard
    // cannot be opened or nothing was put; the clipboard is emptied only once
    // the data is ready.
    bool copyToClipboard(bool textFormat = false, bool indent = false) const;

    // Tree links.
    CProNodeBase* getParent() const { return m_parent; }
    CProNodeBase* getFirstChild() const { return m_firstChild; }
    CProNodeBase* getLastChild() const { return m_lastChild; }
    CProNodeBase* getNextSibling() const { return m_next; }
    CProNodeBase* getPrevSibling() const { return m_prev; }
    CProAttBase* getFirstAttribute() const { return m_firstAtt; }
    CProAttBase* getLastAttribute() const { return m_lastAtt; }
    std::size_t getChildCount() const { return m_childCount; }
    std::size_t getAttributeCount() const { return m_attCount; }
    // The child or attribute at an index in list order (walks the list), or none.
    CProNodeBase* getChildAt(std::size_t index) const;
    CProAttBase* getAttributeAt(std::size_t index) const;

    // Range-for over children and attributes: `for (CProNodeBase* c : node.children())`.
    // Removing the current item inside the loop is not allowed; save the next first.
    template<class T, T* (T::*Next)() const> class Range {
    public:
        class iterator {
        public:
            explicit iterator(T* p)
                : m_p(p)
            {
            }
            T* operator*() const { return m_p; }
            iterator& operator++()
            {
                m_p = (m_p->*Next)();
                return *this;
            }
            bool operator==(const iterator& o) const { return m_p == o.m_p; }

        private:
            T* m_p;
        };
        explicit Range(T* first)
            : m_first(first)
        {
        }
        iterator begin() const { return iterator(m_first); }
        iterator end() const { return iterator(nullptr); }

    private:
        T* m_first;
    };
    Range<CProNodeBase, &CProNodeBase::getNextSibling> children() const
    {
        return Range<CProNodeBase, &CProNodeBase::getNextSibling>(m_firstChild);
    }
    Range<CProAttBase, &CProAttBase::getNext> attributes() const
    {
        return Range<CProAttBase, &CProAttBase::getNext>(m_firstAtt);
    }

    // Shared storage of the name, for the tree's own copies.
    const dzt::ProString& nameStorage() const { return m_name; }
    void setNameStorage(const dzt::ProString& s)
    {
        noteChange();
        m_name = s;
    }

    // The tree this node is in changes: it can no longer be freed as parsed.
    void noteChange()
    {
        if (m_arena)
            treeArena()->touch();
    }

private:
    friend class CProAttBase;
    // A node unlinked from its parent joins this tree.
    void adopt(CProNodeBase* node, bool moved);
    // Unlinks node from its parent and lets it join this tree, ready to be linked in
    // as a child; false (nothing changed) when that would make a node its own descendant.
    bool takeForLink(CProNodeBase* node);
    void appendChild(CProNodeBase* node);
    void appendAttribute(CProAttBase* att);
    void unlinkChild(CProNodeBase* node);
    void unlinkAttribute(CProAttBase* att);
    void deleteContent(bool dying = false);
    void copyAttributesFrom(const CProNodeBase& from);

    dzt::ProString m_name;
    CProNodeBase* m_parent = nullptr;
    CProNodeBase* m_firstChild = nullptr;
    CProNodeBase* m_lastChild = nullptr;
    CProNodeBase* m_prev = nullptr;
    CProNodeBase* m_next = nullptr;
    CProAttBase* m_firstAtt = nullptr;
    CProAttBase* m_lastAtt = nullptr;
    std::size_t m_childCount = 0;
    std::size_t m_attCount = 0;
    // What a parse into this node made (owned), or with the low bit set, the
    // arena of the parsed tree this node is part of; with both low bits set,
    // the node was taken out of that tree and holds a reference to its arena.
    std::uintptr_t m_arena = 0;
    static constexpr std::uintptr_t kInTree = 1, kTakenOut = 2;
    dzt::ProTreeArena* treeArena() const { return reinterpret_cast<dzt::ProTreeArena*>(m_arena & ~std::uintptr_t(3)); }
    bool ownsArena() const { return m_arena != 0 && (m_arena & 1) == 0; }
};

// Appending is the parser's inner loop; kept inline so it costs no call.
inline void CProNodeBase::appendChild(CProNodeBase* node)
{
    node->m_parent = this;
    node->m_prev = m_lastChild;
    node->m_next = nullptr;
    if (m_lastChild)
        m_lastChild->m_next = node;
    else
        m_firstChild = node;
    m_lastChild = node;
    ++m_childCount;
}

inline void CProNodeBase::appendAttribute(CProAttBase* att)
{
    att->m_owner = this;
    att->m_next = nullptr;
    if (m_lastAtt)
        m_lastAtt->m_next = att;
    else
        m_firstAtt = att;
    m_lastAtt = att;
    ++m_attCount;
}
