// A child inserted before another: its place, the counts and links, the move
// from another owner, and the insertions that are refused.

#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string names(const CProNodeBase& node)
{
    std::string text;
    for (const CProNodeBase* c = node.getFirstChild(); c; c = c->getNextSibling())
        text += dzt::toUtf8(c->getName().view()) + ";";
    // Walked back too, so the links agree both ways.
    std::string back;
    for (const CProNodeBase* c = node.getLastChild(); c; c = c->getPrevSibling())
        back = dzt::toUtf8(c->getName().view()) + ";" + back;
    return text == back ? text : text + " | back " + back;
}

TEST(CProNodeInsertBeforeTest, InsertsAtThePlaceOfTheGivenChild)
{
    struct Case {
        const char* what;
        int before; // index of the child to insert before, -1 for none
        const char* order;
    };
    for (const Case& row : { Case { "first", 0, "X;A;B;C;" }, Case { "middle", 1, "A;X;B;C;" },
             Case { "last", 2, "A;B;X;C;" }, Case { "none appends", -1, "A;B;C;X;" } }) {
        SCOPED_TRACE(row.what);
        CProNodeBase parent(u"P");
        for (const char16_t* n : { u"A", u"B", u"C" })
            parent.addChild(n);
        CProNodeBase other(u"O");
        CProNodeBase* x = other.addChild(u"X");
        x->addChild(u"Kind");
        CProNodeBase* before = row.before < 0 ? nullptr : parent.getChildAt(static_cast<std::size_t>(row.before));
        EXPECT_EQ(parent.insertChildBefore(x, before), x);
        EXPECT_EQ(names(parent), row.order);
        EXPECT_EQ(parent.getChildCount(), 4u);
        EXPECT_EQ(x->getParent(), &parent);
        EXPECT_EQ(other.getChildCount(), 0u);
        EXPECT_EQ(other.getFirstChild(), nullptr);
        EXPECT_EQ(parent.findChildPosition(x), x);
    }
}

TEST(CProNodeInsertBeforeTest, MovesWithinItsOwnParent)
{
    CProNodeBase parent(u"P");
    CProNodeBase* a = parent.addChild(u"A");
    parent.addChild(u"B");
    CProNodeBase* c = parent.addChild(u"C");
    EXPECT_EQ(parent.insertChildBefore(c, a), c);
    EXPECT_EQ(names(parent), "C;A;B;");
    EXPECT_EQ(parent.insertChildBefore(a, nullptr), a);
    EXPECT_EQ(names(parent), "C;B;A;");
    EXPECT_EQ(parent.getChildCount(), 3u);
}

TEST(CProNodeInsertBeforeTest, RefusesWhatWouldBreakTheTree)
{
    CProNodeBase parent(u"P");
    CProNodeBase* a = parent.addChild(u"A");
    CProNodeBase* inner = a->addChild(u"Innen");
    CProNodeBase stranger(u"S");
    CProNodeBase* foreign = stranger.addChild(u"F");
    auto* loose = new CProNodeBase(u"L");
    EXPECT_EQ(parent.insertChildBefore(nullptr, a), nullptr);
    // The place must be a child of this node.
    EXPECT_EQ(parent.insertChildBefore(loose, foreign), nullptr);
    EXPECT_EQ(parent.insertChildBefore(loose, inner), nullptr);
    // A node before itself, and a node into its own subtree.
    EXPECT_EQ(parent.insertChildBefore(a, a), nullptr);
    EXPECT_EQ(a->insertChildBefore(&parent, inner), nullptr);
    EXPECT_EQ(names(parent), "A;");
    EXPECT_EQ(names(*a), "Innen;");
    EXPECT_EQ(loose->getParent(), nullptr);
    delete loose;
}

} // namespace
