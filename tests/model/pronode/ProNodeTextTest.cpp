// The text form: writer, exact length, tolerant parser, line counting and messages.

#include "model/pronode/AttValueCodec.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using dzt::win::MessageBoxScript;

namespace {

std::u16string writeAt(const CProNodeBase& node, int depth)
{
    std::u16string out(node.getTextLength(depth) + 1, u'#');
    LPTSTR end = node.writeText(out.data(), depth);
    EXPECT_EQ(static_cast<std::size_t>(end - out.data()), node.getTextLength(depth));
    EXPECT_EQ(*end, 0);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// Structural equality: names, attribute lists and child lists in order.
bool sameTree(const CProNodeBase& a, const CProNodeBase& b)
{
    if (a.getName() != b.getName() || a.getAttributeCount() != b.getAttributeCount()
        || a.getChildCount() != b.getChildCount())
        return false;
    for (const CProAttBase *x = a.getFirstAttribute(), *y = b.getFirstAttribute(); x;
         x = x->getNext(), y = y->getNext())
        if (x->getName() != y->getName() || x->getValue() != y->getValue())
            return false;
    for (const CProNodeBase *x = a.getFirstChild(), *y = b.getFirstChild(); x;
         x = x->getNextSibling(), y = y->getNextSibling())
        if (!sameTree(*x, *y))
            return false;
    return true;
}

std::vector<std::u16string> messages()
{
    std::vector<std::u16string> out;
    for (const auto& call : MessageBoxScript::instance().calls()) {
        EXPECT_EQ(call.caption, u"Internal ProNode-Error");
        EXPECT_EQ(call.type & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_EQ(call.owner, nullptr);
        out.push_back(call.text);
    }
    return out;
}

} // namespace

TEST(ProNodeTextTest, WritesAttributesFirstWithIndentation)
{
    CProNodeBase raum(u"RAUM");
    raum.addChild(u"X");
    raum.addAttribute(u"ProEl", u"1:");
    EXPECT_EQ(writeAt(raum, 0), u"[RAUM]\r\n\tProEl:1:\r\n\t[X]\r\n\t[ENDE_X]\r\n[ENDE_RAUM]\r\n");
    EXPECT_EQ(writeAt(raum, -1), u"[RAUM]\r\nProEl:1:\r\n[X]\r\n[ENDE_X]\r\n[ENDE_RAUM]\r\n");
    EXPECT_EQ(writeAt(raum, 2), u"\t\t[RAUM]\r\n\t\t\tProEl:1:\r\n\t\t\t[X]\r\n\t\t\t[ENDE_X]\r\n\t\t[ENDE_RAUM]\r\n");

    CProNodeBase a(u"A");
    EXPECT_EQ(a.getTextLength(-1), 15u);
    EXPECT_EQ(writeAt(a, -1), u"[A]\r\n[ENDE_A]\r\n");
}

TEST(ProNodeTextTest, WriterUsesCurrentSeparator)
{
    CProNodeBase n(u"N");
    n.addAttribute(u"K", u"v");
    TCHAR old = attValueSetSeparator(u'|');
    EXPECT_EQ(writeAt(n, -1), u"[N]\r\nK|v\r\n[ENDE_N]\r\n");
    attValueSetSeparator(old);
}

struct ParseCase {
    const char16_t* text;
    const char16_t* expected; // the tree written back at depth 0
    int messages; // count of messages shown
    int consumed; // units up to the returned position, -1: to the end
};

const ParseCase kParseCases[] = {
    // Text before the first "[" (a byte-order mark included) is ignored.
    { u"\uFEFFjunk\r\n[A]\r\n[ENDE_A]\r\n", u"[A]\r\n[ENDE_A]\r\n", 0, 20 },
    // "[A B]": the rest of the line is an attribute line without separator.
    { u"[A B]\r\n[ENDE_A]", u"[A]\r\n\t:\r\n[ENDE_A]\r\n", 0, -1 },
    { u"[N]\r\nKEY\r\n[ENDE_N]", u"[N]\r\n\t:\r\n[ENDE_N]\r\n", 0, -1 },
    { u"[N]\r\nKEY:\r\n[ENDE_N]", u"[N]\r\n\tKEY:\r\n[ENDE_N]\r\n", 0, -1 },
    { u"[N]\r\n:v\r\n[ENDE_N]", u"[N]\r\n\t:v\r\n[ENDE_N]\r\n", 0, -1 },
    { u"[N]\r\nK:a:b \r\n[ENDE_N]", u"[N]\r\n\tK:a:b \r\n[ENDE_N]\r\n", 0, -1 },
    // Leading blanks belong to the name, leading tabs are skipped.
    { u"[N]\r\n  KEY:v\r\n\t\tT:w\r\n[ENDE_N]", u"[N]\r\n\t  KEY:v\r\n\tT:w\r\n[ENDE_N]\r\n", 0, -1 },
    // Interleaved attributes and children: each list keeps its own order.
    { u"[N]\na:1\n[C]\n[ENDE_C]\nb:2\n[ENDE_N]\n", u"[N]\r\n\ta:1\r\n\tb:2\r\n\t[C]\r\n\t[ENDE_C]\r\n[ENDE_N]\r\n", 0,
        33 },
    // A foreign end line closes the node anyway, moving by the expected length.
    { u"[Y]\r\n[ENDE_X]\r\n", u"[Y]\r\n[ENDE_Y]\r\n", 1, 13 },
    // What follows an end line on the same line is the parent's next content.
    { u"[P]\r\n[C]\r\n[ENDE_C]k:v\r\n[ENDE_P]", u"[P]\r\n\tk:v\r\n\t[C]\r\n\t[ENDE_C]\r\n[ENDE_P]\r\n", 0, -1 },
    // Text after the root's end line is never read.
    { u"[A]\r\n[ENDE_A]\r\n[B", u"[A]\r\n[ENDE_A]\r\n", 0, 13 },
    // Empty node name.
    { u"[]\r\n[ENDE_]", u"[]\r\n[ENDE_]\r\n", 0, -1 },
};

TEST(ProNodeTextTest, ParserToleranceTable)
{
    for (const auto& row : kParseCases) {
        std::u16string text = row.text;
        SCOPED_TRACE(dzt::toUtf8(text));
        MessageBoxScript::instance().clear();
        CProNodeBase root;
        LPCTSTR end = root.parse(text.c_str(), 0);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(writeAt(root, 0), row.expected);
        EXPECT_EQ(static_cast<int>(messages().size()), row.messages);
        int consumed = static_cast<int>(end - text.c_str());
        EXPECT_EQ(consumed, row.consumed < 0 ? static_cast<int>(text.size()) : row.consumed);
    }
}

struct ErrorCase {
    const char16_t* text;
    const char16_t* message;
    bool none; // the parse answers none
};

const ErrorCase kErrorCases[] = {
    { u"", u"Line: 0\nError: No Beginning Node found", true },
    { u"\r\n\r\nno node", u"Line: 2\nError: No Beginning Node found", true },
    { u"[A\r\n", u"Line: 0\nError: Node without Ending-bracket found", true },
    { u"[A]\r\n[B\tx]", u"Line: 1\nError: Node without Ending-bracket found", true },
    { u"[A]\r\nk:v\r\n", u"Line: 2\nError: Unexpected EOF", true },
    { u"[A]\r\n[B]\r\n[ENDE_B]\r\n", u"Line: 3\nError: Unexpected EOF", true },
    { u"[A]\n\n\n\n[ENDE_B]", u"Line: 2\nError: Wrong Ending-Node found.", false },
    { u"[A]\r\n\n\r[ENDE_B]", u"Line: 2\nError: Wrong Ending-Node found.", false },
    // An end line cut short by the end of the text moves only to the end.
    { u"[LONGNAME]\r\n[ENDE_L", u"Line: 1\nError: Wrong Ending-Node found.", false },
};

TEST(ProNodeTextTest, ParserErrorTableWithLineNumbers)
{
    for (const auto& row : kErrorCases) {
        std::u16string text = row.text;
        SCOPED_TRACE(dzt::toUtf8(text));
        MessageBoxScript::instance().clear();
        CProNodeBase root;
        LPCTSTR end = root.parse(text.c_str(), 0);
        EXPECT_EQ(end == nullptr, row.none);
        auto shown = messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], row.message);
        if (end) {
            EXPECT_LE(end, text.c_str() + text.size());
        }
    }
}

struct PlaceCase {
    const char16_t* text;
    const char16_t* message; // the error's; null when the parse gives a tree
    int line; // the editor's line of the error (or of the last message)
    int counter; // the last message's "Line:"
    int messages;
};

// The counter of the messages takes LF LF, CR CR and LF CR as one break and
// misses breaks an end line steps over; the error's line is the editor's.
const PlaceCase kPlaceCases[] = {
    { u"", u"No Beginning Node found", 1, 0, 1 },
    { u"\r\n\r\nno node", u"No Beginning Node found", 3, 2, 1 },
    { u"\n\nno node", u"No Beginning Node found", 3, 1, 1 },
    { u"[A\r\n", u"Node without Ending-bracket found", 1, 0, 1 },
    { u"[A]\r\n[B\tx]", u"Node without Ending-bracket found", 2, 1, 1 },
    { u"[A]\r\r[B", u"Node without Ending-bracket found", 3, 1, 1 },
    { u"[A]\r\nk:v\r\n", u"Unexpected EOF", 3, 2, 1 },
    { u"[A]\n\nk:v\n\n", u"Unexpected EOF", 5, 2, 1 },
    { u"[R]\r\n[LONGNAME]\r\n[ENDE_L\r\n\r\n\r\n", u"Unexpected EOF", 6, 2, 2 },
    { u"[A]\n\n\n\n[ENDE_B]", nullptr, 5, 2, 1 },
    { u"[A]\r\n[ENDE_A]\r\n", nullptr, 0, 0, 0 },
};

// Both parsers answer the error with its editor line, and their messages are
// the ones the message boxes show, in order, the failure last.
TEST(ProNodeTextTest, ErrorsSayTheirLine)
{
    for (const auto& row : kPlaceCases) {
        std::u16string text = row.text;
        SCOPED_TRACE(dzt::toUtf8(text));
        std::vector<dzt::ProNodeMessage> wideMessages, utf8Messages;
        CProNodeBase root;
        auto wide = root.tryParse(text.c_str(), 0, &wideMessages);
        auto utf8 = dzt::tryReadProNodeBytes("\xEF\xBB\xBF" + dzt::toUtf8(text), false, &utf8Messages);
        EXPECT_TRUE(messages().empty()); // nothing shown
        for (const auto* found : { &wideMessages, &utf8Messages }) {
            ASSERT_EQ(static_cast<int>(found->size()), row.messages);
            if (row.messages == 0)
                continue;
            EXPECT_EQ(found->back().counter, row.counter);
            EXPECT_EQ(found->back().line, row.line);
            if (row.message) {
                EXPECT_EQ(std::u16string(found->back().what), row.message);
            }
        }
        ASSERT_EQ(wide.isError(), row.message != nullptr);
        ASSERT_EQ(utf8.isError(), row.message != nullptr);
        if (row.message) {
            for (const dzt::Error* e : { &wide.error(), &utf8.error() }) {
                EXPECT_EQ(e->message(), row.message);
                EXPECT_EQ(e->line(), row.line);
                EXPECT_TRUE(e->file().empty());
            }
        }

        // The wrapper shows exactly these messages.
        CProNodeBase shown;
        EXPECT_EQ(shown.parse(text.c_str(), 0) == nullptr, row.message != nullptr);
        std::vector<std::u16string> expected;
        for (const auto& m : wideMessages)
            expected.push_back(dzt::proNodeMessageText(m));
        EXPECT_EQ(messages(), expected);
        MessageBoxScript::instance().clear();
    }
}

TEST(ProNodeTextTest, LineCounterStartsAtCallersValue)
{
    CProNodeBase root;
    EXPECT_EQ(root.parse(u"[A]\r\n", 40), nullptr);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], u"Line: 41\nError: Unexpected EOF");

    // The error's line counts on from the caller's start as well.
    CProNodeBase again;
    auto end = again.tryParse(u"[A]\r\n", 40);
    ASSERT_TRUE(end.isError());
    EXPECT_EQ(end.error().line(), 42);
    EXPECT_EQ(end.error().toString(), u"line 42: Unexpected EOF");
}

TEST(ProNodeTextTest, NestingIsBounded)
{
    std::u16string ok, deep;
    for (int i = 0; i < 10000; ++i)
        ok += u"[N]\n";
    for (int i = 0; i < 10000; ++i)
        ok += u"[ENDE_N]\n";
    {
        CProNodeBase root;
        EXPECT_NE(root.parse(ok.c_str(), 0), nullptr);
        EXPECT_TRUE(messages().empty());
    }
    for (int i = 0; i < 10001; ++i)
        deep += u"[N]\n";
    CProNodeBase root;
    EXPECT_EQ(root.parse(deep.c_str(), 0), nullptr);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], u"Line: 10000\nError: Nodes nested too deeply");
    CProNodeBase again;
    auto end = again.tryParse(deep.c_str(), 0);
    ASSERT_TRUE(end.isError());
    EXPECT_EQ(end.error().message(), u"Nodes nested too deeply");
    EXPECT_EQ(end.error().line(), 10001);
}

// Regression: deep trees built in memory are written, counted, copied and
// destroyed without recursion.
TEST(ProNodeTextTest, DeepTreeNeedsNoRecursion)
{
    auto root = std::make_unique<CProNodeBase>(u"R");
    CProNodeBase* tip = root.get();
    for (int i = 0; i < 300000; ++i)
        tip = tip->addChild(u"N");
    tip->addAttribute(u"k", u"v");
    // Indented, the text would hold 300000^2 tabs; counted only.
    EXPECT_EQ(root->getTextLength(0), root->getTextLength(-1) + 300000ull * 300001ull + 300001ull);
    std::size_t length = root->getTextLength(-1);
    std::u16string text(length + 1, 0);
    EXPECT_EQ(root->writeText(text.data(), -1), text.data() + length);
    CProNodeBase copy;
    copy.copyFrom(*root);
    EXPECT_EQ(copy.getTextLength(-1), root->getTextLength(-1));
    root.reset();
}

TEST(ProNodeTextTest, CopyFromAppendsDeepCopiesEvenOfItself)
{
    CProNodeBase src(u"S");
    src.addAttribute(u"a", u"1");
    src.addChild(u"C")->addChild(u"D")->addAttribute(u"b", u"2");
    src.addChild(u"E");
    CProNodeBase dst;
    dst.addAttribute(u"mine", u"0");
    dst.copyFrom(src);
    EXPECT_EQ(writeAt(dst, -1),
        u"[S]\r\nmine:0\r\na:1\r\n[C]\r\n[D]\r\nb:2\r\n[ENDE_D]\r\n[ENDE_C]\r\n[E]\r\n[ENDE_E]\r\n[ENDE_S]\r\n");

    CProNodeBase* c = src.findChild(u"C");
    c->copyFrom(src);
    EXPECT_EQ(c->getChildCount(), 3u); // D, then the copies of C and E
    EXPECT_EQ(c->getChildAt(1)->getChildCount(), 1u);
}

// Every proper prefix of a valid text fails cleanly with exactly one message
// (or parses with a wrong end line), and never reads past its end.
TEST(ProNodeTextTest, EveryPrefixFailsCleanly)
{
    const std::u16string full = u"\uFEFF[ZTPROJEKT8]\r\nVERSION:11:\r\n[STRMAP]\r\nS:Raum:\r\n[ENDE_STRMAP]\r\n"
                                u"[RAUM]\r\nProEl:1:2.5:\u00C4\U0001F600:\r\n[ENDE_RAUM]\r\n[ENDE_ZTPROJEKT8]\r\n";
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::u16string prefix = full.substr(0, n);
        SCOPED_TRACE(n);
        MessageBoxScript::instance().clear();
        std::unique_ptr<CProNodeBase> tree(parseProNodeText(prefix.c_str()));
        auto shown = messages();
        if (tree) {
            // Only a cut inside the root's own end line (a wrong end) or in
            // the line break behind it still gives a tree.
            EXPECT_GE(n, full.size() - 19);
            if (n < full.size() - 2) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_NE(shown[0].find(u"Wrong Ending-Node found."), std::u16string::npos);
            } else {
                EXPECT_TRUE(shown.empty());
            }
        } else {
            // A cut inside a child's end line adds a wrong-end message before the failure.
            ASSERT_FALSE(shown.empty());
            EXPECT_LE(shown.size(), 2u);
            EXPECT_EQ(shown.back().find(u"Wrong Ending-Node"), std::u16string::npos);
            if (shown.size() == 2) {
                EXPECT_NE(shown[0].find(u"Wrong Ending-Node found."), std::u16string::npos);
            }
        }
    }
    std::unique_ptr<CProNodeBase> tree(parseProNodeText(full.c_str()));
    ASSERT_NE(tree, nullptr);
}

namespace {

// A random text of the given alphabet, `len` characters.
std::u16string randomText(std::mt19937& rng, const std::u16string& alphabet, int len)
{
    std::u16string s;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < len; ++i) {
        char16_t c = alphabet[pick(rng)];
        if (c >= 0xD800 && c <= 0xDBFF) { // keep the surrogate pair whole
            s += u"\U0001F600";
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        s += c;
    }
    return s;
}

std::unique_ptr<CProNodeBase> randomTree(std::mt19937& rng, int budget)
{
    // Node names: no character at or below U+0020 and no "]".
    const std::u16string nameChars = u"ABCZaz09_-.[:\u00C4\u00DF\u20AC\U0001F600";
    // Attribute names: no separator, line break or control character, and no leading "[".
    const std::u16string attChars = u"ABab09 _-.[]?\u00AE\u2248\u00E4\U0001F600";
    // Values: anything but CR and LF.
    const std::u16string valueChars = u"ab09 :\t[]&?\u00AE\u2248\u00FC\u20AC\U0001F600";
    std::uniform_int_distribution<int> small(0, 4);
    auto root = std::make_unique<CProNodeBase>(randomText(rng, nameChars, 1 + small(rng)));
    std::vector<CProNodeBase*> open = { root.get() };
    while (budget-- > 0) {
        CProNodeBase* at = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(rng)];
        if (small(rng) < 2) {
            std::u16string name = randomText(rng, nameChars, small(rng) + 1);
            if (name.rfind(u"ENDE_", 0) == 0)
                name = u"X" + name;
            open.push_back(at->addChild(name));
        } else {
            std::u16string name = randomText(rng, attChars, small(rng));
            if (!name.empty() && name[0] == u'[')
                name[0] = u'A';
            at->addAttribute(name, randomText(rng, valueChars, small(rng) * 3));
        }
    }
    return root;
}

} // namespace

TEST(ProNodeTextTest, RandomTreesRoundTripAtBothDepths)
{
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        auto tree = randomTree(rng, round % 40);
        for (int depth : { -1, 0 }) {
            SCOPED_TRACE(round * 10 + depth);
            std::u16string text = writeAt(*tree, depth);
            CProNodeBase back;
            LPCTSTR end = back.parse(text.c_str(), 0);
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(end, text.c_str() + text.size() - 2); // the root's line break is left to the caller
            EXPECT_TRUE(sameTree(*tree, back)) << dzt::toUtf8(text);
            EXPECT_TRUE(messages().empty());
        }
    }
}
