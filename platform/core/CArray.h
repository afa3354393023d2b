#pragma once
// MFC's growable array and the named arrays built on it.
//
// Indices outside the array never reach memory: reads answer a default
// element, SetAt and RemoveAt outside it do nothing, InsertAt and SetAtGrow
// beyond the end grow the array as MFC does.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Forward.h"

#include <algorithm>
#include <vector>

template<class TYPE, class ARG_TYPE> class CArray : public CObject {
public:
    CArray() = default;
    ~CArray() override = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised; nGrowBy is kept as a hint (-1 leaves it). A negative size
    // is ignored.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize < 0)
            return;
        m_data.resize(static_cast<std::size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // A default element outside the array.
    const TYPE& GetAt(INT_PTR nIndex) const { return inRange(nIndex) ? m_data[nIndex] : none(); }
    TYPE& GetAt(INT_PTR nIndex) { return inRange(nIndex) ? m_data[nIndex] : none(); }
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }
    // Ignored outside the array.
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (inRange(nIndex))
            m_data[nIndex] = newElement;
    }
    // Grows the array to reach the index; ignored for a negative index.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            return;
        if (nIndex >= GetSize()) {
            TYPE copy(newElement); // newElement may live in this array
            m_data.resize(static_cast<std::size_t>(nIndex) + 1);
            m_data[nIndex] = std::move(copy);
            return;
        }
        m_data[nIndex] = newElement;
    }

    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    // Answers the index of the new element.
    INT_PTR Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        return GetSize() - 1;
    }
    // Answers the index of the first appended element; an array may be appended to itself.
    INT_PTR Append(const CArray& src)
    {
        INT_PTR old = GetSize();
        if (&src == this) {
            std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return old;
    }
    void Copy(const CArray& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }

    // Inserts nCount copies at nIndex; an index beyond the end first grows the array to it.
    // Ignored for a negative index or count.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0)
            return;
        TYPE copy(newElement);
        if (nIndex >= GetSize())
            m_data.resize(static_cast<std::size_t>(nIndex));
        m_data.insert(m_data.begin() + nIndex, static_cast<std::size_t>(nCount), copy);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (!pNewArray || nStartIndex < 0 || pNewArray->IsEmpty())
            return;
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex >= GetSize())
            m_data.resize(static_cast<std::size_t>(nStartIndex));
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    // Removes up to nCount elements from nIndex; ignored when nIndex is outside the array.
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (!inRange(nIndex) || nCount <= 0)
            return;
        INT_PTR n = std::min(nCount, GetSize() - nIndex);
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + n);
    }

private:
    bool inRange(INT_PTR i) const { return i >= 0 && i < GetSize(); }
    TYPE& none() const
    {
        m_none = TYPE();
        return m_none;
    }

    std::vector<TYPE> m_data;
    INT_PTR m_nGrowBy = -1;
    mutable TYPE m_none {};
};

class CStringArray : public CArray<CString, const CString&> {
public:
    ~CStringArray() override;
};

class CPtrArray : public CArray<void*, void*> {
public:
    ~CPtrArray() override;
};

class CObArray : public CArray<CObject*, CObject*> {
public:
    ~CObArray() override;
};

class CDWordArray : public CArray<DWORD, DWORD> {
public:
    ~CDWordArray() override;
};

class CUIntArray : public CArray<UINT, UINT> {
public:
    ~CUIntArray() override;
};

class CWordArray : public CArray<WORD, WORD> {
public:
    ~CWordArray() override;
};

class CByteArray : public CArray<BYTE, BYTE> {
public:
    ~CByteArray() override;
};

// An array of pointers of one type. It keeps TYPE itself, so no cast between pointer types is
// needed; BASE_CLASS names the untyped array it stands for.
template<class BASE_CLASS, class TYPE> class CTypedPtrArray : public CArray<TYPE, TYPE> {
public:
    using BaseClass = BASE_CLASS;
};
