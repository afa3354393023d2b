// The bracket and angle text forms of tree documents, read and written.

#include "base/treedoc/CExcRead.h"
#include "base/treedoc/CNode.h"
#include "base/treedoc/TreeDocumentFiles.h"
#include "platform/core/Utf.h"
#include "platform/sys/DebugOutput.h"
#include "tests/testkit/ErrorOrMatchers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using dzt::test::IsErrorAtLine;

namespace {

// A parse error is recorded as a test failure and then turned into a null pointer, so callers
// assert the pointer before they use it. The error is read on the failing path alone, because the
// streamed part of EXPECT_FALSE is evaluated just when the check fails.
std::unique_ptr<CNode> parsed(const char16_t* text, TCHAR separator = u':')
{
    auto root = dzt::treedoc::tryParseTreeText(text, separator);
    EXPECT_FALSE(root.isError()) << dzt::test::describeError(root.error());
    return root.isError() ? nullptr : root.releaseValue();
}

// getTextLength gives the size first, then writeText fills the buffer and moves end forward to the
// terminator. Both calls need the same depth, since the tabs count towards the length.
std::u16string written(const CNode& node, int depth, TCHAR separator = u':')
{
    // One of the two spare characters takes the terminator. The "#" filling makes a missing
    // terminator visible; a buffer full of zeros would pass the check on *end without anything
    // being written there.
    std::u16string text(static_cast<std::size_t>(node.getTextLength(depth)) + 2, u'#');
    LPTSTR end = text.data();
    node.writeText(end, depth, separator);
    EXPECT_EQ(*end, u'\0');
    EXPECT_EQ(end - text.data(), node.getTextLength(depth));
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

std::string utf8(const CString& s)
{
    return dzt::toUtf8(s.view());
}

} // namespace

TEST(TreeTextTest, BracketNodeWithOneLeafReadsAndWritesBack)
{
    const char16_t* text = u"[A]\r\nK:v\r\n[ENDE_A]\r\n";
    auto root = parsed(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(utf8(root->getName()), "A");
    EXPECT_FALSE(root->isAngleForm());
    ASSERT_EQ(root->getLeafCount(), 1);
    CLeaf* leaf = root->getFirstLeaf();
    EXPECT_EQ(utf8(leaf->getName()), "K");
    EXPECT_EQ(utf8(leaf->getValue()), "v");
    // Depth -1 writes no tabs on any level, so the output can equal an input without indentation.
    EXPECT_EQ(written(*root, -1), text);
}

TEST(TreeTextTest, AngleLineIsOneNodeWithANamelessLeafAndWritesBackAsTheSameLine)
{
    const char16_t* text = u"<A>v</A>\r\n";
    auto root = parsed(text);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isAngleForm());
    ASSERT_EQ(root->getLeafCount(), 1);
    EXPECT_TRUE(root->getFirstLeaf()->getName().IsEmpty());
    EXPECT_EQ(utf8(root->getFirstLeaf()->getValue()), "v");
    EXPECT_EQ(written(*root, -1), text);
    // At depth 2 the line gets two tabs in front, and the one-leaf angle form still stays on a
    // single line.
    EXPECT_EQ(written(*root, 2), std::u16string(u"\t\t") + text);
}

// Of the angle form only the one-leaf node reads back unchanged.
TEST(TreeTextTest, AngleNodeWithTwoLeavesWritesBracketLeafLinesThatReadBackAsWholeValues)
{
    CNode a(u"A");
    a.setAngleForm(true);
    a.addLeafValue(u"K", u"v", true);
    a.addLeafValue(u"L", u"w", true);
    // A second leaf no longer fits the one-line form, so the tags go on lines of their own and the
    // leaves between them are written as name, separator and value. An angle body is not split at
    // the separator when read, so "K:v" comes back as a nameless leaf with that whole text.
    const std::u16string text = written(a, -1);
    EXPECT_EQ(text, u"<A>\r\nK:v\r\nL:w\r\n</A>\r\n");
    auto again = parsed(text.c_str());
    ASSERT_TRUE(again);
    ASSERT_EQ(again->getLeafCount(), 2);
    CLeaf* first = again->getFirstLeaf();
    // getNextLeaf goes on from the place getFirstLeaf set inside the node, so the two calls have
    // to come in this order.
    CLeaf* second = again->getNextLeaf();
    EXPECT_TRUE(first->getName().IsEmpty());
    EXPECT_EQ(utf8(first->getValue()), "K:v");
    EXPECT_EQ(utf8(second->getValue()), "L:w");
}

// One leaf line with its own line end, and the name and value expected from it in UTF-8.
struct LeafCase {
    const char16_t* line;
    const char* name;
    const char* value;
};

// Lines ending in LF alone read as their CR LF counterparts; a CR without LF is part of the value.
const LeafCase kLeafCases[] = {
    { u"K\r\n", "K", "" },
    { u"K:\r\n", "K", "" },
    { u"K:a:b\r\n", "K", "a:b" },
    { u"K:a\rb\r\n", "K", "a\rb" },
    { u"K:a\r\r\n", "K", "a\r" },
    { u"K\n", "K", "" },
    { u"K:\n", "K", "" },
    { u"K:a:b\n", "K", "a:b" },
    { u":v\r\n", "", "v" },
    { u"K : v \r\n", "K ", " v " },
    { u"K\rx\r\n", "K", "\rx" },
};

TEST(TreeTextTest, LeafLinesTable)
{
    for (const auto& row : kLeafCases) {
        SCOPED_TRACE(dzt::toUtf8(row.line));
        // The row supplies its own line end and the surrounding lines use CR LF. In "K:a\r\r\n"
        // the second CR belongs to the line end and the first stays in the value, giving "a\r". In
        // "K\rx\r\n" the CR ends the name although no separator follows, and it is kept as the
        // start of the value.
        const std::u16string text = u"[A]\r\n" + std::u16string(row.line) + u"[ENDE_A]\r\n";
        auto root = parsed(text.c_str());
        ASSERT_TRUE(root);
        // A count of one also shows that a CR inside the value did not start a second leaf.
        ASSERT_EQ(root->getLeafCount(), 1);
        EXPECT_EQ(utf8(root->getFirstLeaf()->getName()), row.name);
        EXPECT_EQ(utf8(root->getFirstLeaf()->getValue()), row.value);
    }
}

// The leaf k follows the node S in the input but is written before it, because the writer puts a
// node's leaves ahead of its child nodes. Blanks and tabs in front of a line are dropped on
// reading, and text behind the root's end line is ignored.
TEST(TreeTextTest, NestedNodesLeavesFirstAndTabsAtDepthZero)
{
    auto root = parsed(u"[R]\n  [S]\n\tx:1\n  [ENDE_S]\n  k:2\n[T]\n[ENDE_T]\n[ENDE_R]\ntrailing text");
    ASSERT_TRUE(root);
    // Depth 0 leaves the root at the margin and adds one tab per level: k:2 gets one, x:1 inside S
    // gets two.
    EXPECT_EQ(
        written(*root, 0), u"[R]\r\n\tk:2\r\n\t[S]\r\n\t\tx:1\r\n\t[ENDE_S]\r\n\t[T]\r\n\t[ENDE_T]\r\n[ENDE_R]\r\n");
    EXPECT_EQ(written(*root, -1), u"[R]\r\nk:2\r\n[S]\r\nx:1\r\n[ENDE_S]\r\n[T]\r\n[ENDE_T]\r\n[ENDE_R]\r\n");
}

TEST(TreeTextTest, NamesHoldWhateverComesBeforeTheClosingTag)
{
    // The root's name contains a line break, and the end line has to repeat it exactly. No line
    // end follows that end line, which is allowed at the end of the text.
    auto root = parsed(u"[a b\r\nc]\r\n<x[y>v</x[y>\r\n[ENDE_a b\r\nc]");
    ASSERT_TRUE(root);
    EXPECT_EQ(utf8(root->getName()), "a b\r\nc");
    // In a bracket body a line starting with "<" is a leaf, not a node.
    EXPECT_EQ(root->getLeafCount(), 1);
    // Without a ":" in the line all of it becomes the leaf's name, and the closing tag gets no
    // special treatment.
    EXPECT_EQ(utf8(root->getFirstLeaf()->getName()), "<x[y>v</x[y>");
}

TEST(TreeTextTest, AngleNodesNestAndTakeTheirParentsForm)
{
    auto root = parsed(u"<A>\r\n<B>v</B>\r\n<C>\r\n</C>\r\n</A>\r\n");
    ASSERT_TRUE(root);
    CNode* b = root->getFirstNode();
    // The node keeps the place reached among its children, so getNextNode delivers the one behind
    // the child that getFirstNode returned.
    CNode* c = root->getNextNode();
    ASSERT_TRUE(b && c);
    EXPECT_TRUE(b->isAngleForm());
    EXPECT_EQ(utf8(b->getFirstLeaf()->getValue()), "v");
    EXPECT_EQ(c->getLeafCount(), 0);
    // B has one leaf and stays on one line; C has none and is written as two lines. The text
    // therefore comes back unchanged.
    EXPECT_EQ(written(*root, -1), u"<A>\r\n<B>v</B>\r\n<C>\r\n</C>\r\n</A>\r\n");
}

struct ErrorCase {
    const char16_t* text;
    const char* message;
    int line;
};

// The rows show that the end name is compared with case, that the closing bracket must match the
// form of the node, and that a last leaf without a line end is incomplete even when its value is
// there.
const ErrorCase kErrors[] = {
    { u"", "Start bracket [ not found!", 1 },
    { u"\r\n\r\nno node", "Start bracket [ not found!", 3 },
    { u"[A", "EOF reached before end bracket ] found!", 1 },
    { u"[A]\r\n[B", "EOF reached before end bracket ] found!", 2 },
    { u"[A]\r\n[ENDE_B]\r\n", "Wrong ending node!", 2 },
    { u"[A]\r\n[ENDE_a]\r\n", "Wrong ending node!", 2 },
    { u"[A]\r\n[ENDE_A\r\n", "Wrong ending node!", 2 },
    { u"<A>\r\n</A]\r\n", "Wrong ending node!", 2 },
    { u"[A]\r\nK:v", "EOF reached before leaf complete!", 2 },
    { u"[A]\r\nK:v\r\n", "EOF reached before leaf complete!", 3 },
    { u"[A]\r\nK", "EOF reached before leaf complete!", 2 },
    { u"<A>v", "EOF reached before leaf complete!", 1 },
    // A lone CR ends no value: the end marker is read as part of it.
    { u"[A]\rK:v\r[ENDE_A]", "EOF reached before leaf complete!", 3 },
};

TEST(TreeTextTest, ErrorsTellTheParsersTextAndTheLine)
{
    for (const auto& row : kErrors) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        EXPECT_THAT(dzt::treedoc::tryParseTreeText(row.text), IsErrorAtLine(row.message, row.line));
        // The same text goes through CNode::parse too, which throws where tryParseTreeText returns
        // an error. Both ways have to give the same message.
        CNode node;
        LPCTSTR position = row.text;
        try {
            node.parse(position, u':');
            ADD_FAILURE() << "no exception";
        } catch (CException* e) {
            auto* read = dynamic_cast<CExcRead*>(e);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(utf8(read->getText()), row.message);
            // The longest message in the table has 39 characters, so 64 leaves room for it and the
            // terminator, and nothing is cut before the comparison.
            TCHAR buffer[64];
            EXPECT_TRUE(read->GetErrorMessage(buffer, 64));
            EXPECT_EQ(dzt::toUtf8(buffer), row.message);
            // The exception arrives as a pointer and is released through its own Delete, not with
            // the delete operator.
            e->Delete();
        }
    }
}

// Every prefix of a valid document fails cleanly until its end line is whole (the line end
// behind it is optional).
TEST(TreeTextTest, EveryPrefixOfADocumentFailsCleanly)
{
    const std::u16string text = u"[R]\r\nk:v\r\n[S]\r\n<T>\r\nx\r\n</T>\r\n[ENDE_S]\r\n[ENDE_R]\r\n";
    // The upper bound is included so that the complete text is tested as well.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        SCOPED_TRACE(n);
        const std::u16string prefix = text.substr(0, n);
        auto root = dzt::treedoc::tryParseTreeText(prefix.c_str());
        // The text has 49 characters, the last two being the CR LF behind "[ENDE_R]". Prefixes of
        // 0 to 46 characters must fail; those of 47, 48 and 49 contain the whole end marker and
        // must parse.
        EXPECT_EQ(root.isError(), n < text.size() - 2);
    }
}

TEST(TreeTextTest, ParseLeavesThePositionBehindTheEndLine)
{
    const char16_t* text = u"[A]\nk:v\n[ENDE_A]\n[B]";
    CNode node;
    LPCTSTR position = text;
    node.parse(position, u':');
    // The LF behind the end marker is consumed too, so a caller can parse the next node directly
    // from the position.
    EXPECT_EQ(std::u16string(position), u"[B]");
}

TEST(TreeTextTest, OtherLeafSeparators)
{
    // Regression: with "<" as separator a bracket body's line starting with it took nothing and
    // was read again without end.
    EXPECT_THAT(dzt::treedoc::tryParseTreeText(u"[A]\r\nkv\r\n<x\r\n[ENDE_A]\r\n", u'<'),
        IsErrorAtLine("Start bracket [ not found!", 3));

    // With "=" as separator the colon is an ordinary character and stays in the value. The writer
    // has to be given the same separator to reproduce the text.
    auto root = parsed(u"[A]\r\nK=a:b\r\n[ENDE_A]\r\n", u'=');
    ASSERT_TRUE(root);
    EXPECT_EQ(utf8(root->getFirstLeaf()->getName()), "K");
    EXPECT_EQ(utf8(root->getFirstLeaf()->getValue()), "a:b");
    EXPECT_EQ(written(*root, -1, u'='), u"[A]\r\nK=a:b\r\n[ENDE_A]\r\n");
}

// Regression guard: deep documents are read, written and deleted without recursion.
TEST(TreeTextTest, DeepNestingNeedsNoStack)
{
    constexpr int kDepth = 100000;
    std::u16string text;
    // Start and end markers follow each other without line ends, which the parser accepts. The
    // writer adds the line ends.
    for (int i = 0; i < kDepth; ++i)
        text += u"[n]";
    for (int i = 0; i < kDepth; ++i)
        text += u"[ENDE_n]";
    auto root = parsed(text.c_str());
    ASSERT_TRUE(root);
    // Each node gives "[n]\r\n" with 5 characters and "[ENDE_n]\r\n" with 10, together 1,500,000.
    // Depth -1 matters here: with a tab per level the text would grow to about ten thousand
    // million characters.
    EXPECT_EQ(root->getTextLength(-1), kDepth * (5 + 10));
    EXPECT_EQ(written(*root, -1).size(), static_cast<std::size_t>(kDepth * 15));
}

TEST(TreeTextTest, DumpWritesTheTreeToTheDebugOutputAndKeepsTheIterators)
{
    auto root = parsed(u"[A]\r\nk:v\r\n[B]\r\nx:1\r\n[ENDE_B]\r\n[ENDE_A]\r\n");
    ASSERT_TRUE(root);
    // Moves the root's own child iterator past B, its single child. The check after the dump
    // expects null from getNextNode, which fails if dump rewinds that iterator.
    CNode* first = root->getFirstNode();
    // Has to exist before dump runs, so that the output ends up in its lines.
    dzt::sys::DebugCapture capture;
    root->dump(0);
    // One bar stands for each level below the start. Nodes are marked "+" and leaves "-", and a
    // node's leaves come before its children.
    EXPECT_EQ(capture.lines(), (std::vector<std::u16string> { u"+ A\n", u"|- k : v\n", u"|+ B\n", u"||- x : 1\n" }));
    EXPECT_EQ(root->getNextNode(), nullptr);
    EXPECT_NE(first, nullptr);
}
