#pragma once
// MFC's doubly linked list with positions, and the named lists built on it.
//
// Positions are checked handles (see Position.h): a position of a removed node
// or of another list makes GetNext/GetPrev set it to nullptr, the accessors
// answer a default element and the modifiers do nothing, instead of touching
// freed memory. Saving the position before GetNext and removing that node
// afterwards is the supported way to remove while walking.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Forward.h"
#include "platform/core/Position.h"

template<class TYPE, class ARG_TYPE> class CList : public CObject {
public:
    explicit CList(INT_PTR nBlockSize = 10)
        : m_nodes(nBlockSize)
    {
    }
    ~CList() override = default;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The first/last element; a default element when the list is empty.
    TYPE& GetHead() { return m_head == kNone ? none() : m_nodes[m_head].data; }
    const TYPE& GetHead() const { return m_head == kNone ? none() : m_nodes[m_head].data; }
    TYPE& GetTail() { return m_tail == kNone ? none() : m_nodes[m_tail].data; }
    const TYPE& GetTail() const { return m_tail == kNone ? none() : m_nodes[m_tail].data; }

    // Removes and answers the first/last element; a default element when empty.
    TYPE RemoveHead()
    {
        if (m_head == kNone)
            return TYPE();
        TYPE value(std::move(m_nodes[m_head].data));
        unlink(m_head);
        return value;
    }
    TYPE RemoveTail()
    {
        if (m_tail == kNone)
            return TYPE();
        TYPE value(std::move(m_nodes[m_tail].data));
        unlink(m_tail);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return m_nodes.position(linkBefore(m_head, newElement)); }
    POSITION AddTail(ARG_TYPE newElement) { return m_nodes.position(linkAfter(m_tail, newElement)); }
    // A null pointer is an element, not a list to copy.
    POSITION AddHead(std::nullptr_t) requires std::is_pointer_v<TYPE> { return AddHead(TYPE(nullptr)); }
    POSITION AddTail(std::nullptr_t) requires std::is_pointer_v<TYPE> { return AddTail(TYPE(nullptr)); }
    // Copies the other list's elements; a list may be added to itself (its elements then repeat once).
    void AddHead(const CList* pNewList)
    {
        if (!pNewList)
            return;
        INT_PTR n = pNewList->m_nCount;
        std::uint32_t at = pNewList->m_tail;
        for (INT_PTR k = 0; k < n && at != kNone; ++k) {
            std::uint32_t prev = pNewList->m_nodes[at].prev;
            linkBefore(m_head, pNewList->m_nodes[at].data);
            at = prev;
        }
    }
    void AddTail(const CList* pNewList)
    {
        if (!pNewList)
            return;
        INT_PTR n = pNewList->m_nCount;
        std::uint32_t at = pNewList->m_head;
        for (INT_PTR k = 0; k < n && at != kNone; ++k) {
            std::uint32_t next = pNewList->m_nodes[at].next;
            linkAfter(m_tail, pNewList->m_nodes[at].data);
            at = next;
        }
    }

    void RemoveAll()
    {
        m_nodes.clear();
        m_head = m_tail = kNone;
        m_nCount = 0;
    }

    // nullptr for an empty list.
    POSITION GetHeadPosition() const { return m_nodes.position(m_head); }
    POSITION GetTailPosition() const { return m_nodes.position(m_tail); }

    // The element at rPosition, which moves to the next/previous node (nullptr at the end).
    // A stale or foreign position becomes nullptr and a default element is answered.
    TYPE& GetNext(POSITION& rPosition) { return step(rPosition, true); }
    const TYPE& GetNext(POSITION& rPosition) const { return const_cast<CList*>(this)->step(rPosition, true); }
    TYPE& GetPrev(POSITION& rPosition) { return step(rPosition, false); }
    const TYPE& GetPrev(POSITION& rPosition) const { return const_cast<CList*>(this)->step(rPosition, false); }

    // The element at the position; a default element for a stale or foreign position.
    TYPE& GetAt(POSITION position)
    {
        std::uint32_t i = m_nodes.find(position);
        return i == kNone ? none() : m_nodes[i].data;
    }
    const TYPE& GetAt(POSITION position) const { return const_cast<CList*>(this)->GetAt(position); }
    // Ignored for a stale or foreign position.
    void SetAt(POSITION pos, ARG_TYPE newElement)
    {
        std::uint32_t i = m_nodes.find(pos);
        if (i != kNone)
            m_nodes[i].data = newElement;
    }
    // Ignored for a stale or foreign position.
    void RemoveAt(POSITION position)
    {
        std::uint32_t i = m_nodes.find(position);
        if (i != kNone)
            unlink(i);
    }

    // A null, stale or foreign position inserts at the head (before) or tail (after),
    // so the element is never lost.
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        std::uint32_t i = m_nodes.find(position);
        return m_nodes.position(linkBefore(i == kNone ? m_head : i, newElement));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        std::uint32_t i = m_nodes.find(position);
        return m_nodes.position(linkAfter(i == kNone ? m_tail : i, newElement));
    }

    // The first node equal to the value after startAfter (from the head when null); nullptr when
    // there is none or startAfter is stale.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        std::uint32_t i = m_head;
        if (startAfter) {
            i = m_nodes.find(startAfter);
            if (i == kNone)
                return nullptr;
            i = m_nodes[i].next;
        }
        for (; i != kNone; i = m_nodes[i].next) {
            if (m_nodes[i].data == searchValue)
                return m_nodes.position(i);
        }
        return nullptr;
    }
    // The position of the element at the 0-based index; nullptr outside the list.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        std::uint32_t i = m_head;
        while (nIndex-- > 0)
            i = m_nodes[i].next;
        return m_nodes.position(i);
    }

private:
    static constexpr std::uint32_t kNone = dzt::detail::kNoSlot;

    struct Node {
        template<class A>
        Node(A&& value, std::uint32_t p, std::uint32_t n)
            : data(std::forward<A>(value))
            , prev(p)
            , next(n)
        {
        }
        TYPE data;
        std::uint32_t prev;
        std::uint32_t next;
    };

    TYPE& none() const
    {
        m_none = TYPE();
        return m_none;
    }

    // Inserts before node `at` (kNone: at the tail when the list is empty).
    std::uint32_t linkBefore(std::uint32_t at, ARG_TYPE value)
    {
        std::uint32_t prev = at == kNone ? kNone : m_nodes[at].prev;
        std::uint32_t i = m_nodes.create(value, prev, at);
        link(i, prev, at);
        return i;
    }
    std::uint32_t linkAfter(std::uint32_t at, ARG_TYPE value)
    {
        std::uint32_t next = at == kNone ? kNone : m_nodes[at].next;
        std::uint32_t i = m_nodes.create(value, at, next);
        link(i, at, next);
        return i;
    }
    void link(std::uint32_t i, std::uint32_t prev, std::uint32_t next)
    {
        if (prev == kNone)
            m_head = i;
        else
            m_nodes[prev].next = i;
        if (next == kNone)
            m_tail = i;
        else
            m_nodes[next].prev = i;
        ++m_nCount;
    }
    void unlink(std::uint32_t i)
    {
        std::uint32_t prev = m_nodes[i].prev, next = m_nodes[i].next;
        if (prev == kNone)
            m_head = next;
        else
            m_nodes[prev].next = next;
        if (next == kNone)
            m_tail = prev;
        else
            m_nodes[next].prev = prev;
        m_nodes.destroy(i);
        --m_nCount;
    }
    TYPE& step(POSITION& rPosition, bool forward)
    {
        std::uint32_t i = m_nodes.find(rPosition);
        if (i == kNone) {
            rPosition = nullptr;
            return none();
        }
        rPosition = m_nodes.position(forward ? m_nodes[i].next : m_nodes[i].prev);
        return m_nodes[i].data;
    }

    dzt::detail::SlotTable<Node> m_nodes;
    std::uint32_t m_head = kNone;
    std::uint32_t m_tail = kNone;
    INT_PTR m_nCount = 0;
    mutable TYPE m_none {};
};

class CPtrList : public CList<void*, void*> {
public:
    using CList::CList;
    ~CPtrList() override;
};

class CObList : public CList<CObject*, CObject*> {
public:
    using CList::CList;
    ~CObList() override;
};

class CStringList : public CList<CString, const CString&> {
public:
    using CList::CList;
    ~CStringList() override;
};

// A list of pointers of one type. It keeps TYPE itself, so no cast between pointer types is
// needed; BASE_CLASS names the untyped list it stands for.
template<class BASE_CLASS, class TYPE> class CTypedPtrList : public CList<TYPE, TYPE> {
public:
    using BaseClass = BASE_CLASS;
    using CList<TYPE, TYPE>::CList;
};
