#include "model/pronode/CProNodeBase.h"

#include "model/pronode/AttValueCodec.h"
#include "model/pronode/ProNodePool.h"
#include "platform/core/Format.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#if defined(__SSE2__) && !DZT_PRONODE_PLAIN_HEAP
#include <emmintrin.h>
#define DZT_PRONODE_WIDE_SCAN 1
#else
#define DZT_PRONODE_WIDE_SCAN 0
#endif

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
// Deeper nesting is refused: no real tree comes near it, and a damaged or
// hostile file must not build a chain that exhausts memory or stack elsewhere.
constexpr int kMaxNesting = 10000;

// The parser's line counter; process-wide, as the messages read it.
int g_parseLine = 0;

// Lines as an editor counts them (LF, CR LF and a lone CR each end one),
// counted only when a message needs one, on from where the last count stopped.
template<class C> class EditorLines {
public:
    EditorLines(const C* text, int first)
        : m_at(text)
        , m_line(first)
    {
    }
    // The line of p, at or behind the last position asked for; p is at most the
    // text's NUL, so the unit behind a CR before p can be read.
    int at(const C* p)
    {
        for (; m_at < p; ++m_at)
            if (*m_at == kLF || (*m_at == kCR && m_at[1] != kLF))
                ++m_line;
        return m_line;
    }

private:
    const C* m_at;
    int m_line;
};

// Records the parser's messages; answers the error of a failure.
template<class C> class ParseMessages {
public:
    ParseMessages(const C* text, int lineStart, std::vector<dzt::ProNodeMessage>* out)
        : m_lines(text, lineStart + 1)
        , m_out(out)
    {
    }
    void note(const char16_t* what, const C* at)
    {
        int line = m_lines.at(at);
        if (m_out)
            m_out->push_back({ what, g_parseLine, line });
    }
    dzt::Error fail(const char16_t* what, const C* at)
    {
        note(what, at);
        return dzt::Error(CString(what), {}, m_lines.at(at));
    }

private:
    EditorLines<C> m_lines;
    std::vector<dzt::ProNodeMessage>* m_out;
};

bool matchesName(std::u16string_view a, std::u16string_view b)
{
    return a == b;
}

// True when the text begins with the ASCII prefix; reads no further than a mismatch (a NUL included).
template<class C> bool beginsWith(const C* p, const char* prefix)
{
    for (; *prefix; ++p, ++prefix)
        if (*p != static_cast<unsigned char>(*prefix))
            return false;
    return true;
}

// The first CR, LF, NUL or `stop` at or behind p; `high` tells whether a
// byte beyond ASCII lies before it (such a text needs the full decoder).
const unsigned char* scanField(const unsigned char* p, unsigned char stop, bool& high)
{
#if DZT_PRONODE_WIDE_SCAN
    // Sixteen bytes at a time from aligned loads: an aligned load never
    // crosses a page, so looking past the NUL stays in mapped memory.
    // Sanitized builds take the byte loop, which reads nothing beyond it.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i st = _mm_set1_epi8(static_cast<char>(stop));
    const __m128i zero = _mm_setzero_si128();
    const std::size_t off = reinterpret_cast<std::uintptr_t>(p) & 15;
    const unsigned char* a = p - off;
    unsigned keep = 0xFFFFu << off;
    unsigned hi = 0;
    for (;;) {
        __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(a));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
            _mm_or_si128(_mm_cmpeq_epi8(v, st), _mm_cmpeq_epi8(v, zero)));
        unsigned m = static_cast<unsigned>(_mm_movemask_epi8(hit)) & keep;
        unsigned h = static_cast<unsigned>(_mm_movemask_epi8(v)) & keep;
        if (m) {
            unsigned before = (m & (0u - m)) - 1;
            high = hi != 0 || (h & before) != 0;
            return a + __builtin_ctz(m);
        }
        hi |= h;
        keep = 0xFFFFu;
        a += 16;
    }
#else
    unsigned char any = 0;
    while (*p != kCR && *p != kLF && *p != stop && *p) {
        any |= *p;
        ++p;
    }
    high = (any & 0x80) != 0;
    return p;
#endif
}

void assignField(dzt::ProTreeArena* arena, dzt::ProString& s, const unsigned char* b, const unsigned char* e, bool high)
{
    if (arena) {
        if (high)
            s.borrowUtf8(*arena, b, e);
        else
            s.borrowAscii(*arena, b, e);
        return;
    }
    if (high)
        s.assignUtf8(b, e);
    else
        s.assignAscii(b, e);
}

// The node names of one parse, by their bytes: a tree repeats few names
// ("RAUM", "Raumbauteil", ...), so each is decoded once and shared.
class NameTable {
public:
    // The name read before with these bytes, or none (then this one is noted).
    const dzt::ProString* find(const unsigned char* b, std::size_t n, std::uint32_t hash, const dzt::ProString* name)
    {
        for (std::size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
            Slot& s = m_slots[i];
            if (!s.name) {
                if (m_used * 2 < kSlots) { // a tree of many names shares the first ones only
                    s = { b, static_cast<std::uint32_t>(n), hash, name };
                    ++m_used;
                }
                return nullptr;
            }
            if (s.hash == hash && s.length == n && std::memcmp(s.bytes, b, n) == 0)
                return s.name;
        }
    }

private:
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        const unsigned char* bytes;
        std::uint32_t length;
        std::uint32_t hash;
        const dzt::ProString* name;
    };
    Slot m_slots[kSlots] = {};
    std::size_t m_used = 0;
};

// One UTF-8 sequence at q as one or two UTF-16 units, as decodeUtf8Units
// reads it (ill-formed bytes as Latin-1); never reads behind a NUL.
int decodeOne(const unsigned char*& q, char16_t units[2])
{
    const unsigned char* p = q;
    unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF && (p[1] & 0xC0) == 0x80) {
        units[0] = static_cast<char16_t>(((c & 0x1F) << 6) | (p[1] & 0x3F));
        q += 2;
        return 1;
    }
    if ((c & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        char32_t cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            units[0] = static_cast<char16_t>(cp);
            q += 3;
            return 1;
        }
    }
    if ((c & 0xF8) == 0xF0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) {
        char32_t cp = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            units[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
            units[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            q += 4;
            return 2;
        }
    }
    units[0] = c;
    q += 1;
    return 1;
}

} // namespace

namespace dzt {

std::u16string proNodeMessageText(const ProNodeMessage& message)
{
    return formatW(u"Line: %d\nError: %s", message.counter, message.what);
}

void showProNodeMessages(const std::vector<ProNodeMessage>& messages)
{
    for (const auto& m : messages)
        MessageBox(nullptr, proNodeMessageText(m).c_str(), u"Internal ProNode-Error", MB_OK | MB_ICONSTOP);
}

} // namespace dzt

CProNodeBase::CProNodeBase(LPCTSTR name)
{
    if (name)
        m_name.assign(name);
}

CProNodeBase::CProNodeBase(std::u16string_view name)
    : m_name(name)
{
}

CProNodeBase::~CProNodeBase()
{
    if (m_parent)
        m_parent->unlinkChild(this);
    deleteContent(true);
}

void CProNodeBase::deleteContent(bool dying)
{
    const std::uintptr_t tag = m_arena;
    dzt::ProTreeArena* arena = ownsArena() ? treeArena() : nullptr;
    m_arena = 0;
    if (arena && arena->canDropWhole()) {
        // As parsed: every slot of the blocks is in this tree and holds
        // nothing of its own, so the blocks go back whole.
        m_firstAtt = m_lastAtt = nullptr;
        m_attCount = 0;
        m_firstChild = m_lastChild = nullptr;
        m_childCount = 0;
        arena->dropBlocks();
        arena->release();
        return;
    }
    // Flatten the subtree into one list before deleting, so deleting a node
    // never has to descend: each node is deleted with no children left.
    for (CProAttBase* a = m_firstAtt; a;) {
        CProAttBase* next = a->m_next;
        a->m_owner = nullptr;
        delete a;
        a = next;
    }
    m_firstAtt = m_lastAtt = nullptr;
    m_attCount = 0;

    CProNodeBase* pending = m_firstChild;
    m_firstChild = m_lastChild = nullptr;
    m_childCount = 0;
    while (pending) {
        CProNodeBase* node = pending;
        pending = node->m_next;
        if (node->m_firstChild) {
            node->m_lastChild->m_next = pending;
            pending = node->m_firstChild;
            node->m_firstChild = node->m_lastChild = nullptr;
            node->m_childCount = 0;
        }
        node->m_parent = nullptr;
        node->m_prev = node->m_next = nullptr;
        // It goes with this node: no reference of its own to give back.
        if (node->m_arena & kInTree)
            node->m_arena = 0;
        delete node;
    }
    // The texts went with their nodes; the chunks follow unless a subtree taken out still borrows them.
    if (arena)
        arena->release();
    if ((tag & (kInTree | kTakenOut)) == (kInTree | kTakenOut)) {
        if (!dying)
            m_name.own();
        reinterpret_cast<dzt::ProTreeArena*>(tag & ~std::uintptr_t(3))->release();
    }
}

void CProNodeBase::ownTexts()
{
    noteChange();
    const std::uintptr_t tag = m_arena;
    // Nodes that are part of the tree by a parse (not roots of their own) leave its arena.
    auto leave = [](CProNodeBase* n) {
        if (n->m_arena & kInTree)
            n->m_arena = 0;
    };
    leave(this);
    m_name.own();
    for (CProAttBase* a = m_firstAtt; a; a = a->m_next)
        a->ownTexts();
    const CProNodeBase* stop = this;
    CProNodeBase* n = m_firstChild;
    while (n) {
        leave(n);
        n->m_name.own();
        for (CProAttBase* a = n->m_firstAtt; a; a = a->m_next)
            a->ownTexts();
        if (n->m_firstChild) {
            n = n->m_firstChild;
            continue;
        }
        while (n != stop && !n->m_next)
            n = n->m_parent;
        if (n == stop)
            break;
        n = n->m_next;
    }
    if ((tag & (kInTree | kTakenOut)) == (kInTree | kTakenOut))
        reinterpret_cast<dzt::ProTreeArena*>(tag & ~std::uintptr_t(3))->release();
}

void CProNodeBase::adopt(CProNodeBase* node, bool moved)
{
    const std::uintptr_t tag = node->m_arena;
    if (!(tag & kInTree)) {
        if (moved)
            node->ownTexts();
        return;
    }
    auto* from = reinterpret_cast<dzt::ProTreeArena*>(tag & ~std::uintptr_t(3));
    if (!m_arena || treeArena() != from) {
        node->ownTexts(); // gives back a reference it held
        return;
    }
    // Back in the tree whose texts it borrows.
    node->m_arena = tag & ~kTakenOut;
    if (tag & kTakenOut)
        from->release();
}

void CProNodeBase::unlinkChild(CProNodeBase* node)
{
    if (node->m_prev)
        node->m_prev->m_next = node->m_next;
    else
        m_firstChild = node->m_next;
    if (node->m_next)
        node->m_next->m_prev = node->m_prev;
    else
        m_lastChild = node->m_prev;
    node->m_prev = node->m_next = nullptr;
    node->m_parent = nullptr;
    --m_childCount;
}

void CProNodeBase::unlinkAttribute(CProAttBase* att)
{
    CProAttBase* prev = nullptr;
    for (CProAttBase* a = m_firstAtt; a && a != att; a = a->m_next)
        prev = a;
    if (prev)
        prev->m_next = att->m_next;
    else
        m_firstAtt = att->m_next;
    if (m_lastAtt == att)
        m_lastAtt = prev;
    att->m_next = nullptr;
    att->m_owner = nullptr;
    --m_attCount;
}

CProNodeBase* CProNodeBase::addChild(CProNodeBase* node)
{
    if (!node || !takeForLink(node))
        return nullptr;
    appendChild(node);
    return node;
}

bool CProNodeBase::takeForLink(CProNodeBase* node)
{
    // A node cannot become its own descendant; only a node with children can
    // be an ancestor of another, so leaves need no walk up the tree.
    if (node == this)
        return false;
    if (node->m_firstChild)
        for (const CProNodeBase* up = m_parent; up; up = up->m_parent)
            if (up == node)
                return false;
    noteChange();
    node->noteChange();
    const bool moved = node->m_parent != nullptr;
    if (moved) {
        node->m_parent->noteChange();
        node->m_parent->unlinkChild(node);
    }
    adopt(node, moved);
    return true;
}

CProNodeBase* CProNodeBase::insertChildBefore(CProNodeBase* node, CProNodeBase* before)
{
    if (!before)
        return addChild(node);
    if (!node || before == node || before->m_parent != this || !takeForLink(node))
        return nullptr;
    node->m_parent = this;
    node->m_next = before;
    node->m_prev = before->m_prev;
    if (before->m_prev)
        before->m_prev->m_next = node;
    else
        m_firstChild = node;
    before->m_prev = node;
    ++m_childCount;
    return node;
}

CProNodeBase* CProNodeBase::addChild(LPCTSTR name)
{
    auto* node = new CProNodeBase(name);
    noteChange();
    appendChild(node);
    return node;
}

CProNodeBase* CProNodeBase::addChild(std::u16string_view name)
{
    auto* node = new CProNodeBase(name);
    noteChange();
    appendChild(node);
    return node;
}

CProAttBase* CProNodeBase::addAttribute(CProAttBase* att)
{
    if (!att)
        return nullptr;
    noteChange();
    if (att->m_owner) {
        att->m_owner->noteChange();
        att->m_owner->unlinkAttribute(att);
        att->ownTexts();
    }
    appendAttribute(att);
    return att;
}

CProAttBase* CProNodeBase::addAttribute(LPCTSTR name, LPCTSTR value)
{
    return addAttribute(new CProAttBase(name, value));
}

CProAttBase* CProNodeBase::addAttribute(std::u16string_view name, std::u16string_view value)
{
    return addAttribute(new CProAttBase(name, value));
}

bool CProNodeBase::removeChild(CProNodeBase* node, bool keep)
{
    if (!node || node->m_parent != this)
        return false;
    noteChange();
    unlinkChild(node);
    if (keep)
        node->ownTexts();
    else
        delete node;
    return true;
}

bool CProNodeBase::takeChild(CProNodeBase* node)
{
    if (!node || node->m_parent != this)
        return false;
    noteChange();
    unlinkChild(node);
    if (node->m_arena & kInTree) {
        // It goes on borrowing: the arena lives until it is deleted or joins another tree.
        node->m_arena |= kTakenOut;
        node->treeArena()->addRef();
    } else {
        node->ownTexts();
    }
    return true;
}

bool CProNodeBase::removeAttribute(CProAttBase* att, bool keep)
{
    if (!att || att->m_owner != this)
        return false;
    noteChange();
    unlinkAttribute(att);
    if (keep)
        att->ownTexts();
    else
        delete att;
    return true;
}

CProNodeBase::Position CProNodeBase::findChildPosition(const CProNodeBase* node) const
{
    if (!node || node->m_parent != this)
        return nullptr;
    return const_cast<CProNodeBase*>(node);
}

CProAttBase* CProNodeBase::findAttribute(LPCTSTR name, const CProAttBase* start) const
{
    return findAttribute(std::u16string_view(name ? name : u""), start);
}

CProAttBase* CProNodeBase::findAttribute(std::u16string_view name, const CProAttBase* start) const
{
    CProAttBase* a = m_firstAtt;
    if (start) {
        if (start->m_owner != this)
            return nullptr;
        a = start->m_next;
    }
    for (; a; a = a->m_next)
        if (matchesName(a->m_name.view(), name))
            return a;
    return nullptr;
}

CProNodeBase* CProNodeBase::findChild(LPCTSTR name) const
{
    return findChild(std::u16string_view(name ? name : u""));
}

CProNodeBase* CProNodeBase::findChild(std::u16string_view name) const
{
    for (CProNodeBase* c = m_firstChild; c; c = c->m_next)
        if (matchesName(c->m_name.view(), name))
            return c;
    return nullptr;
}

CProNodeBase* CProNodeBase::findChild(LPCTSTR name, Position& pos) const
{
    return findChild(std::u16string_view(name ? name : u""), pos);
}

CProNodeBase* CProNodeBase::findChild(std::u16string_view name, Position& pos) const
{
    CProNodeBase* c = m_firstChild;
    if (pos) {
        // A position that names no child of ours is never passed.
        if (pos->m_parent != this)
            return nullptr;
        c = pos->m_next;
    }
    for (; c; c = c->m_next) {
        if (matchesName(c->m_name.view(), name)) {
            pos = c;
            return c;
        }
    }
    pos = nullptr;
    return nullptr;
}

CProNodeBase* CProNodeBase::getChildAt(std::size_t index) const
{
    CProNodeBase* c = m_firstChild;
    for (; c && index > 0; --index)
        c = c->m_next;
    return c;
}

CProAttBase* CProNodeBase::getAttributeAt(std::size_t index) const
{
    CProAttBase* a = m_firstAtt;
    for (; a && index > 0; --index)
        a = a->m_next;
    return a;
}

void CProNodeBase::copyAttributesFrom(const CProNodeBase& from)
{
    for (const CProAttBase* a = from.m_firstAtt; a; a = a->m_next) {
        auto* copy = new CProAttBase;
        copy->m_name = a->m_name;
        copy->m_value = a->m_value;
        appendAttribute(copy);
    }
}

void CProNodeBase::copyFrom(const CProNodeBase& other)
{
    // Copying a node into itself or into its own subtree would walk the
    // copies as they are made; take a detached copy first.
    for (const CProNodeBase* up = this; up; up = up->m_parent) {
        if (up == &other) {
            CProNodeBase detached;
            detached.copyFrom(other);
            copyFrom(detached);
            return;
        }
    }
    noteChange();
    dzt::ProArenaScope arena;
    m_name = other.m_name;
    copyAttributesFrom(other);
    const CProNodeBase* s = other.m_firstChild;
    CProNodeBase* target = this;
    while (s) {
        auto* copy = new CProNodeBase;
        copy->m_name = s->m_name;
        copy->copyAttributesFrom(*s);
        target->appendChild(copy);
        if (s->m_firstChild) {
            target = copy;
            s = s->m_firstChild;
            continue;
        }
        while (!s->m_next) {
            s = s->m_parent;
            if (s == &other)
                return;
            target = target->m_parent;
        }
        s = s->m_next;
    }
}

namespace {

int childDepth(int d)
{
    return d < 0 ? -1 : d + 1;
}

int parentDepth(int d)
{
    return d < 0 ? -1 : d - 1;
}

std::size_t lineCount(const CProNodeBase& n, int d)
{
    std::size_t count = 2 * n.getName().size() + 13 + 2 * static_cast<std::size_t>(std::max(d, 0));
    std::size_t attIndent = d >= 0 ? static_cast<std::size_t>(d) + 1 : 0;
    for (const CProAttBase* a : n.attributes())
        count += a->getName().size() + a->getValue().size() + 3 + attIndent;
    return count;
}

char16_t* putTabs(char16_t* p, int n)
{
    for (int i = 0; i < n; ++i)
        *p++ = u'\t';
    return p;
}

char16_t* putText(char16_t* p, dzt::ProText t)
{
    std::memcpy(p, t.c_str(), t.size() * sizeof(char16_t));
    return p + t.size();
}

char16_t* putStart(char16_t* p, const CProNodeBase& n, int d, char16_t sep)
{
    p = putTabs(p, d);
    *p++ = u'[';
    p = putText(p, n.getName());
    *p++ = u']';
    *p++ = kCR;
    *p++ = kLF;
    for (const CProAttBase* a : n.attributes()) {
        p = putTabs(p, d + 1);
        p = putText(p, a->getName());
        *p++ = sep;
        p = putText(p, a->getValue());
        *p++ = kCR;
        *p++ = kLF;
    }
    return p;
}

char16_t* putEnd(char16_t* p, const CProNodeBase& n, int d)
{
    p = putTabs(p, d);
    static constexpr char16_t kEnde[] = u"[ENDE_";
    std::memcpy(p, kEnde, 6 * sizeof(char16_t));
    p += 6;
    p = putText(p, n.getName());
    *p++ = u']';
    *p++ = kCR;
    *p++ = kLF;
    return p;
}

} // namespace

std::size_t CProNodeBase::getTextLength(int depth) const
{
    int d = depth < 0 ? -1 : depth;
    std::size_t total = 0;
    const CProNodeBase* n = this;
    for (;;) {
        total += lineCount(*n, d);
        if (n->m_firstChild) {
            n = n->m_firstChild;
            d = childDepth(d);
            continue;
        }
        while (n != this && !n->m_next) {
            n = n->m_parent;
            d = parentDepth(d);
        }
        if (n == this)
            return total;
        n = n->m_next;
    }
}

LPTSTR CProNodeBase::writeText(LPTSTR buffer, int depth) const
{
    const char16_t sep = attValueGetSeparator();
    int d = depth < 0 ? -1 : depth;
    char16_t* p = buffer;
    const CProNodeBase* n = this;
    for (;;) {
        p = putStart(p, *n, d, sep);
        if (n->m_firstChild) {
            n = n->m_firstChild;
            d = childDepth(d);
            continue;
        }
        for (;;) {
            p = putEnd(p, *n, d);
            if (n == this) {
                *p = 0;
                return p;
            }
            if (n->m_next) {
                n = n->m_next;
                break;
            }
            n = n->m_parent;
            d = parentDepth(d);
        }
    }
}

dzt::ErrorOr<LPCTSTR> CProNodeBase::tryParse(LPCTSTR text, int lineStart, std::vector<dzt::ProNodeMessage>* messages)
{
    dzt::ProArenaScope arena;
    g_parseLine = lineStart;
    const char16_t* p = text ? text : u"";
    ParseMessages<char16_t> report(p, lineStart, messages);
    if (!text)
        return report.fail(u"No Beginning Node found", p);
    const char16_t sep = attValueGetSeparator();

    // A CR or LF is one break; a CR or LF right behind it belongs to it.
    auto skipBreak = [&p]() {
        ++g_parseLine;
        ++p;
        if (*p == kCR || *p == kLF)
            ++p;
    };

    while (*p != u'[') {
        if (*p == 0)
            return report.fail(u"No Beginning Node found", p);
        if (*p == kCR || *p == kLF)
            skipBreak();
        else
            ++p;
    }

    // Reads "[name]" (or "[name " ) into node; p is at the "[".
    auto readNodeLine = [&p](CProNodeBase& node) {
        const char16_t* start = ++p;
        while (*p > u' ' && *p != u']')
            ++p;
        if (*p < u' ')
            return false;
        node.m_name.assign(std::u16string_view(start, static_cast<std::size_t>(p - start)));
        ++p;
        return true;
    };

    if (!readNodeLine(*this))
        return report.fail(u"Node without Ending-bracket found", p);
    CProNodeBase* cur = this;
    int nesting = 1;
    for (;;) {
        while (*p < u' ') {
            if (*p == 0)
                return report.fail(u"Unexpected EOF", p);
            if (*p == kCR || *p == kLF)
                skipBreak();
            else
                ++p;
        }
        if (*p == u'[') {
            if (beginsWith(p, "[ENDE_")) {
                std::u16string_view name = cur->m_name.view();
                const char16_t* q = p + 6;
                std::size_t i = 0;
                while (i < name.size() && q[i] == name[i])
                    ++i;
                if (i < name.size() || q[i] != u']')
                    report.note(u"Wrong Ending-Node found.", p);
                // Moves past the length of the expected end line, but never
                // past the end of the text.
                std::size_t expected = 7 + name.size();
                for (std::size_t k = 0; k < expected && *p; ++k)
                    ++p;
                if (cur == this)
                    return p;
                cur = cur->m_parent;
                --nesting;
                continue;
            }
            if (nesting >= kMaxNesting)
                return report.fail(u"Nodes nested too deeply", p);
            auto* child = new CProNodeBase;
            cur->appendChild(child);
            if (!readNodeLine(*child))
                return report.fail(u"Node without Ending-bracket found", p);
            cur = child;
            ++nesting;
            continue;
        }
        auto* att = new CProAttBase;
        cur->appendAttribute(att);
        const char16_t* start = p;
        while (*p != sep && *p != kCR && *p != kLF && *p)
            ++p;
        if (*p == sep && *p) {
            att->m_name.assign(std::u16string_view(start, static_cast<std::size_t>(p - start)));
            const char16_t* value = ++p;
            while (*p != kCR && *p != kLF && *p)
                ++p;
            att->m_value.assign(std::u16string_view(value, static_cast<std::size_t>(p - value)));
        }
    }
}

LPCTSTR CProNodeBase::parse(LPCTSTR text, int lineStart)
{
    std::vector<dzt::ProNodeMessage> messages;
    auto end = tryParse(text, lineStart, &messages);
    dzt::showProNodeMessages(messages);
    return end.isError() ? nullptr : end.value();
}

dzt::ErrorOr<CProNodeBase::Utf8Result> CProNodeBase::tryParseUtf8(
    const char* text, int lineStart, std::vector<dzt::ProNodeMessage>* messages)
{
    const char16_t sep16 = attValueGetSeparator();
    if (sep16 >= 0x80 || sep16 == 0)
        return Utf8Result::NeedsWide;
    const auto sep = static_cast<unsigned char>(sep16);
    // An empty node takes the tree's texts and blocks as its own; a node
    // parsed into twice gives the second tree texts of their own.
    dzt::ProTreeArena* texts = nullptr;
    if (!m_arena && !m_firstChild && !m_firstAtt) {
        texts = new dzt::ProTreeArena;
        m_arena = reinterpret_cast<std::uintptr_t>(texts);
    } else {
        noteChange();
    }
    std::optional<dzt::ProArenaScope> arena;
    if (texts)
        arena.emplace(*texts);
    else
        arena.emplace();
    g_parseLine = lineStart;
    const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    // A fall back to the wide parser takes back what was noted here, so the
    // wide parse gives each message only once.
    const std::size_t firstMessage = messages ? messages->size() : 0;
    ParseMessages<unsigned char> report(p, lineStart, messages);
    auto skipBreak = [&p]() {
        ++g_parseLine;
        ++p;
        if (*p == kCR || *p == kLF)
            ++p;
    };

    while (*p != '[') {
        if (*p == 0)
            return report.fail(u"No Beginning Node found", p);
        if (*p == kCR || *p == kLF)
            skipBreak();
        else
            ++p;
    }
    // Names read before are shared; the bytes of each open node's name are
    // kept for its end line, which is compared as bytes.
    NameTable names;
    struct OpenName {
        const unsigned char* bytes;
        std::size_t length;
    };
    std::vector<OpenName> open;
    open.reserve(64);
    auto readNodeLine = [&p, &names, &open](CProNodeBase& node, dzt::ProTreeArena* in) {
        const unsigned char* start = ++p;
        unsigned char any = 0;
        std::uint32_t hash = 2166136261u;
        while (*p > ' ' && *p != ']') {
            any |= *p;
            hash = (hash ^ *p++) * 16777619u;
        }
        if (*p < ' ')
            return false;
        const auto n = static_cast<std::size_t>(p - start);
        if (const dzt::ProString* seen = n > 0 ? names.find(start, n, hash, &node.m_name) : nullptr) {
            if (in)
                node.m_name.borrowShared(*in, *seen);
            else
                node.m_name = *seen;
        } else {
            assignField(in, node.m_name, start, p, (any & 0x80) != 0);
        }
        open.push_back({ start, n });
        ++p;
        return true;
    };
    // This node may outlive its tree's texts, so its own name is counted.
    if (!readNodeLine(*this, nullptr))
        return report.fail(u"Node without Ending-bracket found", p);
    CProNodeBase* cur = this;
    int nesting = 1;
    for (;;) {
        while (*p < ' ') {
            if (*p == 0)
                return report.fail(u"Unexpected EOF", p);
            if (*p == kCR || *p == kLF)
                skipBreak();
            else
                ++p;
        }
        if (*p == '[') {
            if (beginsWith(p, "[ENDE_")) {
                const unsigned char* q = p + 6;
                // The bytes of the start line's name: the same units. The loop
                // stops at the text's NUL, as no name holds one.
                const OpenName& started = open.back();
                std::size_t i = 0;
                while (i < started.length && q[i] == started.bytes[i])
                    ++i;
                if (i == started.length && q[i] == ']') {
                    p = q + i + 1;
                    open.pop_back();
                    if (cur == this)
                        return Utf8Result::Done;
                    cur = cur->m_parent;
                    --nesting;
                    continue;
                }
                // Otherwise compares and moves by UTF-16 units, as the wide parser does.
                std::u16string_view name = cur->m_name.view();
                const std::size_t need = name.size() + 1;
                std::size_t u = 0;
                bool same = true;
                while (u < need && *q) {
                    char16_t units[2];
                    int k = *q < 0x80 ? (units[0] = *q++, 1) : decodeOne(q, units);
                    if (u + static_cast<std::size_t>(k) > need) {
                        arena.reset(); // its last block is given back below
                        deleteContent();
                        m_name.clear();
                        if (messages)
                            messages->resize(firstMessage);
                        return Utf8Result::NeedsWide;
                    }
                    for (int j = 0; j < k; ++j, ++u)
                        if (units[j] != (u < name.size() ? name[u] : u']'))
                            same = false;
                }
                if (u < need)
                    same = false;
                if (!same)
                    report.note(u"Wrong Ending-Node found.", p);
                p = q;
                open.pop_back();
                if (cur == this)
                    return Utf8Result::Done;
                cur = cur->m_parent;
                --nesting;
                continue;
            }
            if (nesting >= kMaxNesting)
                return report.fail(u"Nodes nested too deeply", p);
            auto* child = new CProNodeBase;
            cur->appendChild(child);
            if (texts)
                child->m_arena = reinterpret_cast<std::uintptr_t>(texts) | 1;
            if (!readNodeLine(*child, texts))
                return report.fail(u"Node without Ending-bracket found", p);
            cur = child;
            ++nesting;
            continue;
        }
        auto* att = new CProAttBase;
        cur->appendAttribute(att);
        const unsigned char* start = p;
        bool high = false;
        p = scanField(p, sep, high);
        if (*p == sep) {
            assignField(texts, att->m_name, start, p, high);
            const unsigned char* value = ++p;
            p = scanField(p, '\n', high);
            assignField(texts, att->m_value, value, p, high);
        }
    }
}

CProNodeBase::Utf8Result CProNodeBase::parseUtf8(const char* text, int lineStart)
{
    std::vector<dzt::ProNodeMessage> messages;
    auto result = tryParseUtf8(text, lineStart, &messages);
    dzt::showProNodeMessages(messages);
    return result.isError() ? Utf8Result::Failed : result.value();
}
