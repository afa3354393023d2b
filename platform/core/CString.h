/*
 * Wraps one standard string in a template over the unit type, so wide and byte strings share their
 * code. Int positions and counts are clamped or tested before they reach the standard string, and
 * the Find family turns its "not found" value into -1. Case mapping, width conversion and
 * formatting pick their branch by unit type at compile time. Text written through GetBuffer needs
 * ReleaseBuffer afterwards to set the length again. LoadString asks the installed process-wide
 * loader for UTF-16 text and converts it for byte strings.
 */
#pragma once
// MFC's string: `CString` holds UTF-16 units (`char16_t`), `CStringA` bytes.
// Indices and lengths count code units, as on the original platform. Out of
// range indices are clamped the way MFC clamps them, never undefined.

#include "platform/core/Format.h"
#include "platform/core/Utf.h"
#include "platform/core/WinTypes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

// A null pointer counts as empty text throughout. The text may contain zero units: lengths and
// views include them, while anything read through a plain pointer stops at the first.
template<class C>
class CStringT {
public:
    using XCHAR = C;
    using PCXSTR = const C*;
    using PXSTR = C*;
    using StdString = std::basic_string<C>;
    using View = std::basic_string_view<C>;
    // The other width, converted through UTF-8 on construction.
    using YCHAR = std::conditional_t<std::is_same_v<C, char>, char16_t, char>;

    CStringT() = default;
    CStringT(const C* s) { if (s) m_s = s; }
    // Copies exactly length units, embedded zeros included; a null pointer or a length of zero or
    // less gives an empty string.
    CStringT(const C* s, int length) { if (s && length > 0) m_s.assign(s, length); }
    CStringT(C ch, int repeat = 1) { if (repeat > 0) m_s.assign(repeat, ch); }
    CStringT(View v) : m_s(v) {}
    CStringT(const StdString& s) : m_s(s) {}
    CStringT(StdString&& s) : m_s(std::move(s)) {}
    // Explicit, so that constructing from the other width, which costs a conversion, has to be
    // spelled out.
    explicit CStringT(const YCHAR* s) { if (s) assignOther(std::basic_string_view<YCHAR>(s)); }
    explicit CStringT(const CStringT<YCHAR>& s) { assignOther(s.view()); }

    // Both branches yield a temporary string that is complete before the assignment, so s may
    // point into this string's own text.
    CStringT& operator=(const C* s) { m_s = s ? s : StdString(); return *this; }
    CStringT& operator=(C ch) { m_s.assign(1, ch); return *this; }
    CStringT& operator=(View v) { m_s = v; return *this; }
    CStringT& operator=(const YCHAR* s) { m_s.clear(); if (s) assignOther(std::basic_string_view<YCHAR>(s)); return *this; }

    // Implicit, as MFC's PCXSTR conversion: lets a CString go where LPCTSTR is asked.
    operator const C*() const { return m_s.c_str(); }
    // The pointer belongs to the string and must not be used after a change to it or its
    // destruction.
    const C* GetString() const { return m_s.c_str(); }
    View view() const { return m_s; }
    const StdString& str() const { return m_s; }
    // Direct edits are allowed because m_s is the only state; no cached length or hash has to
    // follow.
    StdString& str() { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // The unit at i, or 0 outside the string.
    C GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[i] : C(0); }
    C operator[](int i) const { return GetAt(i); }
    // An index outside the text is ignored; the string is never lengthened to reach it.
    void SetAt(int i, C ch) { if (i >= 0 && i < GetLength()) m_s[i] = ch; }

    CStringT& operator+=(const CStringT& s) { m_s += s.m_s; return *this; }
    CStringT& operator+=(const C* s) { if (s) m_s += s; return *this; }
    CStringT& operator+=(C ch) { m_s += ch; return *this; }
    CStringT& operator+=(View v) { m_s += v; return *this; }
    void Append(const C* s, int n) { if (s && n > 0) m_s.append(s, n); }
    void Append(const C* s) { if (s) m_s += s; }
    void AppendChar(C ch) { m_s += ch; }

    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const CStringT& a, const C* b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const C* a, const CStringT& b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const CStringT& a, C b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(C a, const CStringT& b) { CStringT r(a); r += b; return r; }

    friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_s == b.m_s; }
    // The pointer's text ends at its first zero unit, so a string with an embedded zero does not
    // equal its own GetString().
    friend bool operator==(const CStringT& a, const C* b) { return a.m_s == View(b ? b : emptyText()); }
    friend bool operator==(const C* a, const CStringT& b) { return b == a; }
    friend auto operator<=>(const CStringT& a, const CStringT& b) { return a.m_s <=> b.m_s; }

    // <0, 0, >0 by code unit, as wcscmp.
    int Compare(const C* s) const { return sign(View(m_s).compare(View(s ? s : emptyText()))); }
    // Compares after simple lower-casing of each unit, as _wcsicmp does.
    int CompareNoCase(const C* s) const
    {
        // Only the common length is compared unit by unit; if that part is equal, the shorter
        // string sorts first. "AB" against "abc" matches for two units, then 2 < 3 gives -1.
        View a(m_s), b(s ? s : emptyText());
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            C x = fold(a[i]), y = fold(b[i]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // No locale rules apply: the order is the plain code unit order of Compare.
    int Collate(const C* s) const { return Compare(s); }
    int CollateNoCase(const C* s) const { return CompareNoCase(s); }

    // Index of the first match at or after start, or -1.
    int Find(C ch, int start = 0) const { return pos(start < 0 ? StdString::npos : m_s.find(ch, start)); }
    int Find(const C* sub, int start = 0) const
    {
        // A start equal to the length is accepted, so an empty sub is found there and the length
        // is returned.
        if (!sub || start < 0 || start > GetLength())
            return -1;
        return pos(m_s.find(sub, start));
    }
    int ReverseFind(C ch) const { return pos(m_s.rfind(ch)); }
    int FindOneOf(const C* set) const { return set ? pos(m_s.find_first_of(set)) : -1; }

    CStringT Mid(int first) const { return Mid(first, GetLength()); }
    CStringT Mid(int first, int count) const
    {
        // first is clamped before count, because the room left depends on it. For "hello", Mid(3,
        // 10) cuts count to 2 and gives "lo"; Mid(-2, 3) starts at 0 with count still 3 and gives
        // "hel".
        first = std::clamp(first, 0, GetLength());
        count = std::clamp(count, 0, GetLength() - first);
        return CStringT(m_s.substr(first, count));
    }
    CStringT Left(int count) const { return CStringT(m_s.substr(0, std::clamp(count, 0, GetLength()))); }
    CStringT Right(int count) const
    {
        count = std::clamp(count, 0, GetLength());
        return CStringT(m_s.substr(GetLength() - count));
    }
    CStringT SpanIncluding(const C* set) const
    {
        // A null set acts as an empty one: no unit belongs to it, so the leading span is empty.
        size_t n = set ? m_s.find_first_not_of(set) : 0;
        return Left(n == StdString::npos ? GetLength() : static_cast<int>(n));
    }
    CStringT SpanExcluding(const C* set) const
    {
        // With a null set nothing is excluded, so the whole text is returned.
        size_t n = set ? m_s.find_first_of(set) : StdString::npos;
        return Left(n == StdString::npos ? GetLength() : static_cast<int>(n));
    }

    CStringT& MakeUpper() { for (auto& c : m_s) c = upper(c); return *this; }
    CStringT& MakeLower() { for (auto& c : m_s) c = lower(c); return *this; }
    CStringT& MakeReverse() { std::reverse(m_s.begin(), m_s.end()); return *this; }

    // Replaces every occurrence; answers how many.
    int Replace(C from, C to)
    {
        int n = 0;
        for (auto& c : m_s)
            if (c == from) { c = to; ++n; }
        return n;
    }
    int Replace(const C* from, const C* to)
    {
        View f(from ? from : emptyText()), t(to ? to : emptyText());
        // An empty pattern would match at every position without advancing i, so it is turned away
        // here.
        if (f.empty())
            return 0;
        int n = 0;
        StdString out;
        size_t i = 0, hit;
        // The search resumes behind each match in the unchanged source, so inserted text is never
        // searched again. Replacing "aa" with "b" in "aaa" matches at 0, goes on at 2, finds no
        // more and gives "ba" with a count of 1. As m_s stays untouched during the loop, from and
        // to may point into it.
        while ((hit = m_s.find(f, i)) != StdString::npos) {
            out.append(m_s, i, hit - i);
            out += t;
            i = hit + f.size();
            ++n;
        }
        if (n) {
            out.append(m_s, i, StdString::npos);
            m_s = std::move(out);
        }
        return n;
    }
    int Remove(C ch)
    {
        // std::remove moves the kept units forward and leaves a tail of stale ones; the tail's
        // length is the count, and erasing it sets the new length.
        auto it = std::remove(m_s.begin(), m_s.end(), ch);
        int n = static_cast<int>(m_s.end() - it);
        m_s.erase(it, m_s.end());
        return n;
    }
    // Inserts at i (clamped); answers the new length.
    int Insert(int i, C ch) { m_s.insert(std::clamp(i, 0, GetLength()), 1, ch); return GetLength(); }
    // A null s inserts nothing, and the unchanged length is returned.
    int Insert(int i, const C* s) { if (s) m_s.insert(std::clamp(i, 0, GetLength()), s); return GetLength(); }
    // Deletes count units from i (clamped); answers the new length.
    int Delete(int i, int count = 1)
    {
        // A negative index moves to 0 without reducing count: Delete(-1, 2) on "abcd" leaves "cd".
        if (i < 0) i = 0;
        if (i < GetLength() && count > 0)
            m_s.erase(i, std::min(count, GetLength() - i));
        return GetLength();
    }

    CStringT& TrimRight() { while (!m_s.empty() && isSpace(m_s.back())) m_s.pop_back(); return *this; }
    CStringT& TrimLeft()
    {
        size_t i = 0;
        while (i < m_s.size() && isSpace(m_s[i])) ++i;
        m_s.erase(0, i);
        return *this;
    }
    // The end is trimmed first, which leaves fewer units for the front erase to shift.
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    CStringT& TrimRight(C ch) { while (!m_s.empty() && m_s.back() == ch) m_s.pop_back(); return *this; }
    CStringT& TrimLeft(C ch)
    {
        size_t i = 0;
        while (i < m_s.size() && m_s[i] == ch) ++i;
        m_s.erase(0, i);
        return *this;
    }
    CStringT& Trim(C ch) { return TrimRight(ch).TrimLeft(ch); }
    CStringT& TrimRight(const C* set)
    {
        if (!set) return *this;
        size_t n = m_s.find_last_not_of(set);
        // When every unit is in the set the search finds nothing, and erasing from 0 empties the
        // string. For "abc--" and "-", n is 2 and the erase starts at 3.
        m_s.erase(n == StdString::npos ? 0 : n + 1);
        return *this;
    }
    CStringT& TrimLeft(const C* set)
    {
        if (!set) return *this;
        size_t n = m_s.find_first_not_of(set);
        m_s.erase(0, n == StdString::npos ? m_s.size() : n);
        return *this;
    }
    CStringT& Trim(const C* set) { return TrimRight(set).TrimLeft(set); }

    // The next token after start, skipping leading delimiters; start becomes -1 at the end.
    CStringT Tokenize(const C* delims, int& start) const
    {
        // An empty token alone does not tell the caller much; the loop should end when start is
        // -1. The position may lie one past the length after the last token, and this test catches
        // that as well.
        if (start < 0 || start >= GetLength() || !delims) {
            start = -1;
            return CStringT();
        }
        size_t b = m_s.find_first_not_of(delims, start);
        if (b == StdString::npos) {
            start = -1;
            return CStringT();
        }
        size_t e = m_s.find_first_of(delims, b);
        if (e == StdString::npos) e = m_s.size();
        // Skips the delimiter that ended the token. With "a,b" and ",", start goes from 0 to 2 and
        // then 4, returning "a" and "b"; the third call sets it to -1.
        start = static_cast<int>(e + 1);
        return CStringT(m_s.substr(b, e - b));
    }

    // A writable buffer of at least minLength units plus a terminator.
    C* GetBuffer(int minLength = 0)
    {
        // Growing changes the length itself and fills with zeros: after GetBuffer(10) on "ab",
        // GetLength() is 10 until ReleaseBuffer cuts the text. The pointer holds only until the
        // string is next changed.
        if (minLength > GetLength())
            m_s.resize(minLength);
        return m_s.data();
    }
    C* GetBufferSetLength(int length)
    {
        m_s.resize(std::max(length, 0));
        return m_s.data();
    }
    // Takes the text up to the first terminator (newLength < 0) or newLength units.
    void ReleaseBuffer(int newLength = -1)
    {
        if (newLength < 0) {
            // Without a zero inside the current length, the buffer was filled completely and the
            // length stays as it is.
            size_t n = m_s.find(C(0));
            if (n != StdString::npos) m_s.resize(n);
        } else {
            // The length can only shrink here, so units beyond the buffer handed out never become
            // text.
            m_s.resize(std::min(newLength, GetLength()));
        }
    }
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
    // Reserves capacity only; length and text stay the same.
    void Preallocate(int length) { if (length > 0) m_s.reserve(length); }
    void FreeExtra() { m_s.shrink_to_fit(); }
    void Truncate(int length) { if (length >= 0 && length < GetLength()) m_s.resize(length); }

    template<class... Args>
    void Format(const C* fmt, const Args&... args)
    {
        // The formatter finishes before m_s is assigned, so the string may appear among its own
        // arguments.
        if constexpr (std::is_same_v<C, char16_t>)
            m_s = dzt::formatW(fmt ? fmt : emptyText(), args...);
        else
            m_s = dzt::formatA(fmt ? fmt : emptyText(), args...);
    }
    template<class... Args>
    void AppendFormat(const C* fmt, const Args&... args)
    {
        // Formatting goes into a separate string, which keeps the existing text in place and
        // readable as an argument.
        CStringT t;
        t.Format(fmt, args...);
        m_s += t.m_s;
    }
    // For callers whose arguments are already packed into a span; null formats are treated as in
    // Format.
    void FormatArgs(const C* fmt, std::span<const dzt::FormatArg> args)
    {
        if constexpr (std::is_same_v<C, char16_t>)
            m_s = dzt::formatW(fmt ? fmt : emptyText(), args);
        else
            m_s = dzt::formatA(fmt ? fmt : emptyText(), args);
    }

    // Loads a string-table entry of the current resource chain; false when absent.
    BOOL LoadString(UINT id);

    // UTF-8 form of the text (for CString) or the bytes themselves (for CStringA).
    std::string toUtf8() const
    {
        if constexpr (std::is_same_v<C, char16_t>)
            return dzt::toUtf8(m_s);
        else
            return m_s;
    }

private:
    // Gives null arguments a valid zero-terminated text, so the callers need no separate path.
    static const C* emptyText() { static const C e[1] = {C(0)}; return e; }
    static int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
    static int pos(size_t p) { return p == StdString::npos ? -1 : static_cast<int>(p); }
    // Covers the space and the run from tab to carriage return, codes 9 to 13; other Unicode
    // spaces are not trimmed.
    static bool isSpace(C c) { return c == C(' ') || (c >= C('\t') && c <= C('\r')); }
    // Byte strings map ASCII letters only, 'a' (97) to 'A' (65), so the bytes of multi-byte UTF-8
    // characters pass unchanged.
    static C upper(C c)
    {
        if constexpr (std::is_same_v<C, char16_t>) return dzt::toUpper(c);
        else return (c >= 'a' && c <= 'z') ? C(c - 32) : c;
    }
    static C lower(C c)
    {
        if constexpr (std::is_same_v<C, char16_t>) return dzt::toLower(c);
        else return (c >= 'A' && c <= 'Z') ? C(c + 32) : c;
    }
    static C fold(C c) { return lower(c); }
    // The byte side is taken as UTF-8 in both directions.
    void assignOther(std::basic_string_view<YCHAR> v)
    {
        if constexpr (std::is_same_v<C, char16_t>) m_s = dzt::fromUtf8(v);
        else m_s = dzt::toUtf8(v);
    }

    StdString m_s;
};

using CString = CStringT<char16_t>;
using CStringW = CStringT<char16_t>;
using CStringA = CStringT<char>;

namespace dzt {
// Where CString::LoadString looks a string-table id up; the module layer sets it.
using StringLoader = bool (*)(UINT id, std::u16string& out);
// The setting is shared by the whole process and replaces the earlier loader; with a null loader,
// LoadString returns FALSE.
void setStringLoader(StringLoader loader);
StringLoader stringLoader();
} // namespace dzt

// The text is loaded into a local first, so a failed lookup leaves the string as it was. The
// loader is read once, so a change on another thread cannot slip in between the null test and the
// call.
template<class C>
BOOL CStringT<C>::LoadString(UINT id)
{
    std::u16string text;
    auto loader = dzt::stringLoader();
    if (!loader || !loader(id, text))
        return FALSE;
    if constexpr (std::is_same_v<C, char16_t>) m_s = std::move(text);
    else m_s = dzt::toUtf8(text);
    return TRUE;
}

// Hashes the full view, embedded zeros included, in line with operator== between two strings, so
// equal strings land in the same bucket of an unordered container.
template<class C>
struct std::hash<CStringT<C>> {
    size_t operator()(const CStringT<C>& s) const noexcept { return std::hash<std::basic_string_view<C>>()(s.view()); }
};
