// Nodes own their items, walk them with their own iterator or with positions,
// and find them by name and by path.

#include "base/treedoc/CNode.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const CString& s)
{
    return dzt::toUtf8(s.view());
}

// A node A with child nodes x, y, X and leaves k, K, k (values 1, 2, 3).
struct Sample {
    // The add calls return the new item, so the tests can compare by address. These pointers are
    // only borrowed: the node a owns the items until one is removed with the keeping flag.
    Sample()
    {
        x = a.addNode(new CNode(u"x"));
        y = a.addNode(new CNode(u"y"));
        bigX = a.addNode(new CNode(u"X"));
        k1 = a.addLeafValue(u"k", u"1");
        bigK = a.addLeafValue(u"K", u"2");
        k3 = a.addLeafValue(u"k", u"3");
    }
    CNode a { u"A" };
    CNode *x, *y, *bigX;
    CLeaf *k1, *bigK, *k3;
};

// Walks with the node's own iterator and so moves it. After this call the iterator stands behind
// the last child.
std::vector<std::string> childNames(CNode& node)
{
    std::vector<std::string> names;
    for (CNode* c = node.getFirstNode(); c; c = node.getNextNode())
        names.push_back(utf8(c->getName()));
    return names;
}

} // namespace

TEST(CNodeTest, FindsDirectItemsByNameBehindAStart)
{
    Sample s;
    EXPECT_EQ(s.a.findNode(u"x"), s.x);
    // The search begins behind the start item, so x does not find itself, and the exact comparison
    // passes over X. The third argument true ignores case and finds it.
    EXPECT_EQ(s.a.findNode(u"x", s.x), nullptr);
    EXPECT_EQ(s.a.findNode(u"x", s.x, true), s.bigX);
    EXPECT_EQ(s.a.findNode(u"X"), s.bigX);
    EXPECT_EQ(s.a.findLeaf(u"k"), s.k1);
    EXPECT_EQ(s.a.findLeaf(u"k", s.k1), s.k3);
    // Ignoring case, the first match behind k1 is K; the exact search one line up passes over it
    // to the second k.
    EXPECT_EQ(s.a.findLeaf(u"k", s.k1, true), s.bigK);
    CNode stranger(u"x");
    // A start that is no child of this node gives null; the search doesn't fall back to the front,
    // where x would match.
    EXPECT_EQ(s.a.findNode(u"x", &stranger), nullptr);
    EXPECT_EQ(s.a.findNodePosition(&stranger), nullptr);
    EXPECT_NE(s.a.findLeafPosition(s.k3), nullptr);
    EXPECT_EQ(s.a.getLeafCount(), 3);
}

TEST(CNodeTest, OwnIteratorAndPositions)
{
    Sample s;
    EXPECT_EQ(childNames(s.a), (std::vector<std::string> { "x", "y", "X" }));
    // Holds because childNames has just run the iterator to the end.
    EXPECT_EQ(s.a.getNextNode(), nullptr);
    EXPECT_EQ(s.a.getLastNode(), s.bigX);

    POSITION p = s.a.getTailNodePosition();
    // A position call returns the item at p and then moves p. From the tail it gives X, then y,
    // and leaves p on x.
    EXPECT_EQ(s.a.getPrevNode(p), s.bigX);
    EXPECT_EQ(s.a.getPrevNode(p), s.y);
    // The node's iterator stands where the caller's position was: on y.
    EXPECT_EQ(s.a.getNextNode(), s.y);
    EXPECT_EQ(s.a.getNextNode(), s.bigX);

    // Turning round skips nothing, since p already stands one item ahead. After k1 and K it is on
    // the last k, so getPrevLeaf gives that one first and then K, which is also where the node's
    // own iterator is left.
    p = s.a.getHeadLeafPosition();
    EXPECT_EQ(s.a.getNextLeaf(p), s.k1);
    EXPECT_EQ(s.a.getNextLeaf(p), s.bigK);
    EXPECT_EQ(s.a.getPrevLeaf(p), s.k3);
    EXPECT_EQ(s.a.getPrevLeaf(p), s.bigK);
    EXPECT_EQ(s.a.getNextLeaf(), s.bigK);
    EXPECT_EQ(s.a.getTailLeafPosition(), s.a.findLeafPosition(s.k3));
    EXPECT_EQ(s.a.getFirstLeaf(), s.k1);
    EXPECT_EQ(s.a.getNextLeaf(), s.bigK);

    CNode empty;
    EXPECT_EQ(empty.getFirstNode(), nullptr);
    EXPECT_EQ(empty.getHeadNodePosition(), nullptr);
    EXPECT_EQ(empty.getLastNode(), nullptr);
    // A null position is valid input and gives null, so a loop over an empty node needs no check
    // of its own.
    POSITION none = nullptr;
    EXPECT_EQ(empty.getNextLeaf(none), nullptr);
}

TEST(CNodeTest, RemovedItemsLeaveAndStalePositionsAnswerNone)
{
    Sample s;
    // Taken before the removal, so that it goes stale. Using it later must give null and not reach
    // the removed node.
    POSITION atY = s.a.findNodePosition(s.y);
    EXPECT_TRUE(s.a.removeNode(s.y));
    CNode stranger;
    EXPECT_FALSE(s.a.removeNode(&stranger));
    EXPECT_FALSE(s.a.removeNode(nullptr));
    EXPECT_EQ(s.a.getNextNode(atY), nullptr);
    EXPECT_EQ(childNames(s.a), (std::vector<std::string> { "x", "X" }));

    // True hands the leaf over to the caller, who must delete it. The delete waits until the
    // second removeLeaf has been given the same pointer and found nothing.
    EXPECT_TRUE(s.a.removeLeaf(s.bigK, true));
    EXPECT_FALSE(s.a.removeLeaf(s.bigK));
    delete s.bigK;
    EXPECT_EQ(s.a.getLeafCount(), 2);

    CNode* kept = s.x;
    // Only x and X are left to hand over, as y went earlier without the flag. That is why the test
    // deletes just these two.
    s.a.removeAllNodes(true);
    EXPECT_EQ(s.a.getFirstNode(), nullptr);
    delete kept;
    delete s.bigX;
    s.a.removeAllLeaves();
    EXPECT_EQ(s.a.getLeafCount(), 0);
    // The node's iterator must not be left on a leaf that is gone.
    EXPECT_EQ(s.a.getNextLeaf(), nullptr);
}

TEST(CNodeTest, AddNodeTakesTheFormAndInsertNodeKeepsIt)
{
    CNode a(u"A");
    a.setAngleForm(true);
    CNode* b = a.addNode(new CNode(u"b"));
    EXPECT_TRUE(b->isAngleForm());
    // A null predecessor means the front, and so does a node that is no child, as the next insert
    // shows. The order grows from "b" to "front, b", then "also front" goes before both and
    // "behind b" after b.
    CNode* front = a.insertNode(new CNode(u"front"), nullptr);
    EXPECT_FALSE(front->isAngleForm());
    CNode stranger;
    a.insertNode(new CNode(u"also front"), &stranger);
    a.insertNode(new CNode(u"behind b"), b);
    EXPECT_EQ(childNames(a), (std::vector<std::string> { "also front", "front", "b", "behind b" }));
}

TEST(CNodeTest, EqualNamesShareOneStoredText)
{
    // The count is compared with its value before, as the map is shared by the whole process and
    // other tests may have filled it.
    const std::size_t before = dzt::treedoc::internedNameCount();
    CNode a(u"Shared name");
    CLeaf b(u"Shared name", u"v");
    // Compares addresses, not texts: both items refer to the same stored string, so two items add
    // one entry. An unnamed node adds none.
    EXPECT_EQ(&a.getName(), &b.getName());
    EXPECT_EQ(dzt::treedoc::internedNameCount(), before + 1);
    CNode unnamed;
    EXPECT_TRUE(unnamed.getName().IsEmpty());
    EXPECT_EQ(dzt::treedoc::internedNameCount(), before + 1);
    // Items keep their names when the map is emptied.
    dzt::treedoc::resetNamesForTests();
    EXPECT_EQ(utf8(a.getName()), "Shared name");
}

struct PathCase {
    const char16_t* path;
    const char* found; // name of the node found, null: none
};

// A backslash closes each step, and text behind the last one is ignored: "A\B" stops at A. A text
// without a backslash, such as "A", finds nothing, while an empty or null path means the start
// node itself.
const PathCase kPaths[] = {
    { u"", "R" },
    { nullptr, "R" },
    { u"A\\", "A" },
    { u"A\\B\\", "B" },
    { u"A\\B", "A" },
    { u"A\\B\\ignored", "B" },
    { u"A", nullptr },
    { u"a\\", nullptr },
    { u"A\\C\\", nullptr },
};

TEST(CNodeTest, PathsTable)
{
    CNode root(u"R");
    root.addNode(new CNode(u"A"))->addNode(new CNode(u"B"));
    for (const auto& row : kPaths) {
        SCOPED_TRACE(row.path ? dzt::toUtf8(row.path) : "null");
        CNode* found = root.findPath(row.path);
        if (!row.found) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(utf8(found->getName()), row.found);
    }
    // With these flags case no longer matters, so the lower-case path reaches A and then B.
    EXPECT_NE(root.findPath(u"a\\b\\", false, true), nullptr);
}

TEST(CNodeTest, ValuesByPathAndLeafName)
{
    CNode root(u"R");
    root.addLeafValue(u"own", u"x:y", true);
    CNode* a = root.addNode(new CNode(u"A"));
    a->addLeafValue(u"k", u"1:2,5:", true);
    a->addNode(new CNode(u"B"))->addLeafValue(u"k", u"deep", true);

    EXPECT_EQ(utf8(root.getTextAt(u"", u"own", 2, u':', u"def")), "y");
    EXPECT_EQ(utf8(root.getTextAt(u"A\\B\\", u"k", 1, u':', u"def")), "deep");
    // Without the closing backslash the path ends at A, so this reads A's own k and gets "1", not
    // the "deep" stored in B.
    EXPECT_EQ(utf8(root.getTextAt(u"A\\B", u"k", 1, u':', u"def")), "1");
    EXPECT_EQ(utf8(root.getTextAt(u"A\\", u"K", 1, u':', u"def")), "def");
    EXPECT_EQ(utf8(root.getTextAt(u"Z\\", u"k", 1, u':', u"def")), "def");
    EXPECT_DOUBLE_EQ(root.getDoubleAt(u"A\\", u"k", 2, u':', -1), 2.5);
    EXPECT_EQ(root.getIntAt(u"A\\", u"k", 1, u':', -1), 1);
    // A missing field, leaf or node all give the caller's default, so the result alone doesn't
    // tell which was missing.
    EXPECT_EQ(root.getIntAt(u"A\\", u"k", 9, u':', -1), -1);
    EXPECT_EQ(root.getIntAt(u"A\\", u"missing", 1, u':', -1), -1);
}

TEST(CNodeTest, SetTextAtMakesTheNodesAndTheLeaf)
{
    CNode root;
    root.setAngleForm(true);
    // Makes A, B and the leaf in one call, the new nodes taking the root's form. Field 2 of a new
    // leaf leaves field 1 blank, hence ":v"; the next call fills that blank in the same leaf.
    root.setTextAt(u"A\\B\\", u"k", 2, u"v");
    CNode* b = root.findPath(u"A\\B\\");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isAngleForm());
    ASSERT_NE(b->findLeaf(u"k"), nullptr);
    EXPECT_EQ(utf8(b->findLeaf(u"k")->getValue()), ":v");
    root.setTextAt(u"A\\B\\", u"k", 1, u"u");
    EXPECT_EQ(utf8(b->findLeaf(u"k")->getValue()), "u:v");
    EXPECT_EQ(b->getLeafCount(), 1);

    // A path without a closing backslash names no node, so nothing is written, neither to the root
    // nor to A.
    root.setTextAt(u"A", u"k", 1, u"nothing");
    EXPECT_EQ(root.findLeaf(u"k"), nullptr);
    EXPECT_EQ(root.findPath(u"A\\")->findLeaf(u"k"), nullptr);
    root.setTextAt(u"", u"own", 1, u"here");
    EXPECT_EQ(utf8(root.getTextAt(u"", u"own", 1, u':', u"")), "here");
    // Without its second argument findOrAddLeaf only searches. The next line ignores case and
    // finds the leaf "own".
    EXPECT_EQ(root.findOrAddLeaf(u"absent"), nullptr);
    EXPECT_NE(root.findOrAddLeaf(u"OWN", false, true), nullptr);
}
