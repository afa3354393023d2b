// Named node handlers: a handler borrows the tree it is called with and the
// call destroys the tree afterwards, with a handler registered, replaced or
// missing. The tree's nodes are counted as they go: a tree drawn from an arena
// of its own gives every byte of the arena back once its last node is gone.

#include "model/project/NodeHandlers.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodePool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_calls = 0;
std::size_t g_childrenSeen = 0;

int firstHandler(CProNodeBase& tree)
{
    ++g_calls;
    g_childrenSeen = tree.getChildCount();
    return 7;
}

int secondHandler(CProNodeBase& tree)
{
    ++g_calls;
    g_childrenSeen = tree.getChildCount();
    return -3;
}

// A tree of 2000 nodes drawn from an arena of its own (so its blocks hold nothing else).
CProNodeBase* makeTree()
{
    dzt::ProArenaScope arena;
    auto* root = new CProNodeBase(u"Root");
    for (int i = 0; i < 1999; ++i)
        root->addChild(u"Child")->addAttribute(u"a", u"1:");
    return root;
}

TEST(NodeHandlersTest, TheCallDestroysTheTreeInEveryCase)
{
    struct Case {
        const char* what;
        NodeHandler registered; // null: none
        int expected;
        int calls;
    };
    const Case cases[] = {
        { "registered", &firstHandler, 7, 1 },
        { "replaced", &secondHandler, -3, 1 },
        { "missing", nullptr, 0, 0 },
    };
    const std::size_t before = dzt::proPoolBytesInUse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.registered == &secondHandler)
            setNodeHandler(u"Wärme", &firstHandler);
        setNodeHandler(u"Wärme", c.registered);
        EXPECT_EQ(hasNodeHandler(u"Wärme"), c.registered != nullptr);
        g_calls = 0;
        g_childrenSeen = 0;
        CProNodeBase* tree = makeTree();
        if (!DZT_PRONODE_PLAIN_HEAP) {
            EXPECT_GT(dzt::proPoolBytesInUse(), before);
        }
        EXPECT_EQ(callNodeHandler(u"Wärme", tree), c.expected);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(g_childrenSeen, c.calls ? 1999u : 0u);
        // Every node of the tree is gone (sanitized builds check it as a leak).
        if (!DZT_PRONODE_PLAIN_HEAP) {
            EXPECT_EQ(dzt::proPoolBytesInUse(), before);
        }
    }
}

TEST(NodeHandlersTest, NamesAreExactAndTheRegistryOutlivesAProjectReset)
{
    setNodeHandler(u"Heizung", &firstHandler);
    EXPECT_TRUE(hasNodeHandler(u"Heizung"));
    EXPECT_FALSE(hasNodeHandler(u"heizung"));
    EXPECT_FALSE(hasNodeHandler(u"Heizung "));
    EXPECT_FALSE(hasNodeHandler(nullptr));
    // A null tree reaches the handler as an empty node; nothing to destroy.
    g_calls = 0;
    g_childrenSeen = 5;
    EXPECT_EQ(callNodeHandler(u"Heizung", nullptr), 7);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_childrenSeen, 0u);
    EXPECT_EQ(callNodeHandler(u"Lüftung", nullptr), 0);
    EXPECT_EQ(callNodeHandler(nullptr, new CProNodeBase(u"x")), 0);

    getCurrentProjekt()->resetProjekt();
    EXPECT_TRUE(hasNodeHandler(u"Heizung"));
    // A null handler frees the name instead of being called later.
    setNodeHandler(u"Heizung", nullptr);
    EXPECT_FALSE(hasNodeHandler(u"Heizung"));
    setNodeHandler(nullptr, &secondHandler);
    EXPECT_TRUE(hasNodeHandler(u""));
    EXPECT_EQ(callNodeHandler(u"", new CProNodeBase(u"x")), -3);
}

// The fixture's reset empties the registry between tests.
TEST(NodeHandlersTest, EachTestStartsWithoutHandlers)
{
    EXPECT_FALSE(hasNodeHandler(u"Heizung"));
    EXPECT_FALSE(hasNodeHandler(u""));
}

} // namespace
