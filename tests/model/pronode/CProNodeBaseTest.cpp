#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Ownership and list order: children and attributes keep insertion order,
// lookups answer the first match, removal with keep hands the item back.
TEST(CProNodeBaseTest, AddFindAndRemoveKeepOrderAndOwnership)
{
    CProNodeBase root(u"ZTPROJEKT8");
    CProNodeBase* a = root.addChild(u"RAUM");
    CProNodeBase* b = root.addChild(new CProNodeBase(u"WAND"));
    CProNodeBase* c = root.addChild(u"RAUM");
    root.addAttribute(u"VERSION", u"11:");
    CProAttBase* second = root.addAttribute(new CProAttBase(u"VERSION", u"12:"));

    EXPECT_EQ(root.getChildCount(), 3u);
    EXPECT_EQ(root.findChild(u"RAUM"), a);
    EXPECT_EQ(root.findChild(u"WAND"), b);
    EXPECT_EQ(root.findChild(u"raum"), nullptr);
    EXPECT_EQ(root.findAttribute(u"VERSION")->getValue(), u"11:");
    EXPECT_EQ(root.findAttribute(u"VERSION", root.findAttribute(u"VERSION")), second);
    EXPECT_EQ(root.findAttribute(u"VERSION", second), nullptr);
    EXPECT_EQ(a->getParent(), &root);

    EXPECT_TRUE(root.removeChild(b, true));
    EXPECT_FALSE(root.removeChild(b, true));
    std::unique_ptr<CProNodeBase> kept(b);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(root.getChildAt(1), c);
    EXPECT_TRUE(root.removeAttribute(second));
    EXPECT_EQ(root.getAttributeCount(), 1u);
}

TEST(CProNodeBaseTest, FindChildWithPositionWalksSameNamedChildren)
{
    CProNodeBase root(u"R");
    CProNodeBase* r1 = root.addChild(u"RAUM");
    root.addChild(u"WAND");
    CProNodeBase* r2 = root.addChild(u"RAUM");
    CProNodeBase other(u"O");
    CProNodeBase* foreign = other.addChild(u"RAUM");

    CProNodeBase::Position pos = nullptr;
    EXPECT_EQ(root.findChild(u"RAUM", pos), r1);
    EXPECT_EQ(pos, r1);
    EXPECT_EQ(root.findChild(u"RAUM", pos), r2);
    EXPECT_EQ(root.findChild(u"RAUM", pos), nullptr);
    EXPECT_EQ(pos, nullptr);

    // A position of another node's child is never passed: nothing found, position kept.
    pos = foreign;
    EXPECT_EQ(root.findChild(u"RAUM", pos), nullptr);
    EXPECT_EQ(pos, foreign);
    EXPECT_EQ(root.findChildPosition(r2), r2);
    EXPECT_EQ(root.findChildPosition(foreign), nullptr);
}

// A tree parsed from UTF-8 keeps its texts in chunks of its own: a node or
// attribute taken out keeps its texts after the tree is gone, a changed text
// is the new one, and an unchanged tree gives back all it held.
TEST(CProNodeBaseTest, Utf8TreeTextsOutliveTheTreeWhereTheyAreKept)
{
    std::string text = "[R]\r\n";
    for (int i = 0; i < 5000; ++i)
        text += "[RAUM]\r\nProEl:" + std::to_string(i) + ":\xC3\xA4\r\n[ENDE_RAUM]\r\n";
    text += "[ENDE_R]\r\n";
    // The shared chunk and the loose block, which the root's name and the root take from.
    const dzt::ProString shared(std::u16string_view(u"R"));
    const auto loose = std::make_unique<CProNodeBase>();
    const std::size_t slotsBefore = dzt::proPoolBytesInUse();
    const std::size_t textsBefore = dzt::ProString::chunkBytesInUse();
    for (int round = 0; round < 2; ++round) {
        auto tree = std::make_unique<CProNodeBase>();
        ASSERT_EQ(tree->tryParseUtf8(text.c_str()).value(), CProNodeBase::Utf8Result::Done);
        EXPECT_GT(dzt::ProString::chunkBytesInUse(), textsBefore);
        tree.reset();
        if (!DZT_PRONODE_PLAIN_HEAP) {
            EXPECT_EQ(dzt::proPoolBytesInUse(), slotsBefore);
        }
        EXPECT_EQ(dzt::ProString::chunkBytesInUse(), textsBefore);
    }

    auto tree = std::make_unique<CProNodeBase>();
    ASSERT_EQ(tree->tryParseUtf8(text.c_str()).value(), CProNodeBase::Utf8Result::Done);
    CProNodeBase* kept = tree->getChildAt(3);
    ASSERT_TRUE(tree->removeChild(kept, true));
    CProAttBase* att = tree->getChildAt(9)->getFirstAttribute();
    ASSERT_TRUE(tree->getChildAt(9)->removeAttribute(att, true));
    CProNodeBase other(u"O");
    CProNodeBase* moved = other.addChild(tree->getLastChild());
    tree->getFirstChild()->getFirstAttribute()->setValue(u"new");
    EXPECT_EQ(tree->getFirstChild()->getFirstAttribute()->getValue(), u"new");
    const dzt::ProString name = tree->getChildAt(1)->nameStorage();
    tree.reset();
    EXPECT_EQ(kept->getName(), u"RAUM");
    EXPECT_EQ(kept->findAttribute(u"ProEl")->getValue(), u"3:\u00E4");
    EXPECT_EQ(att->getValue(), u"10:\u00E4");
    EXPECT_EQ(moved->findAttribute(u"ProEl")->getValue(), u"4999:\u00E4");
    EXPECT_EQ(name.view(), u"RAUM");
    delete kept;
    delete att;
    other.removeChild(moved);
}

// A node taken out of a parsed tree by takeChild goes on borrowing the tree's
// texts: they stay while it lives, and go with the last such node, or when it
// makes its texts its own. Back in its tree it holds nothing; moved into
// another tree, by either insertion, it takes its texts along.
TEST(CProNodeBaseTest, TakenNodeHoldsTheParsedTextsUntilItGoesOrOwnsThem)
{
    std::string text = "[R]\r\n";
    for (int i = 0; i < 5000; ++i)
        text += "[RAUM]\r\nProEl:" + std::to_string(i) + ":\xC3\xA4\r\n[SUB]\r\nx:" + std::to_string(i)
            + ":\r\n[ENDE_SUB]\r\n[ENDE_RAUM]\r\n";
    text += "[ENDE_R]\r\n";
    const dzt::ProString shared(std::u16string_view(u"R"));
    const std::size_t textsBefore = dzt::ProString::chunkBytesInUse();

    auto tree = std::make_unique<CProNodeBase>();
    ASSERT_EQ(tree->tryParseUtf8(text.c_str()).value(), CProNodeBase::Utf8Result::Done);
    const std::size_t parsed = dzt::ProString::chunkBytesInUse();
    CProNodeBase* kept = tree->getChildAt(3);
    ASSERT_TRUE(tree->takeChild(kept));
    EXPECT_FALSE(tree->takeChild(kept));
    CProNodeBase* inner = kept->getFirstChild();
    ASSERT_TRUE(kept->takeChild(inner)); // taken out of a node taken out
    CProNodeBase* owning = tree->getChildAt(6);
    ASSERT_TRUE(tree->takeChild(owning));
    owning->ownTexts();
    CProNodeBase* back = tree->getChildAt(8);
    ASSERT_TRUE(tree->takeChild(back));
    EXPECT_EQ(tree->addChild(back), back);
    CProNodeBase other(u"O");
    CProNodeBase* appended = other.addChild(tree->getChildAt(20));
    CProNodeBase* inserted = other.insertChildBefore(tree->getChildAt(30), appended);
    ASSERT_NE(inserted, nullptr);

    tree.reset();
    EXPECT_GE(dzt::ProString::chunkBytesInUse(), parsed - dzt::kProTextChunkBytes);
    EXPECT_EQ(kept->findAttribute(u"ProEl")->getValue(), u"3:\u00E4");
    delete kept;
    EXPECT_EQ(inner->getName(), u"SUB");
    EXPECT_EQ(inner->findAttribute(u"x")->getValue(), u"3:");
    delete inner;
    // Only what was made its own is left.
    EXPECT_LT(dzt::ProString::chunkBytesInUse(), textsBefore + 4 * dzt::kProTextChunkBytes);
    EXPECT_EQ(owning->findAttribute(u"ProEl")->getValue(), u"7:\u00E4");
    EXPECT_EQ(owning->getFirstChild()->findAttribute(u"x")->getValue(), u"7:");
    EXPECT_EQ(appended->findAttribute(u"ProEl")->getValue(), u"23:\u00E4");
    EXPECT_EQ(inserted->findAttribute(u"ProEl")->getValue(), u"34:\u00E4");
    EXPECT_EQ(inserted->getFirstChild()->getName(), u"SUB");
    EXPECT_EQ(other.getFirstChild(), inserted);
    delete owning;
}

// A parsed tree's slots lie in blocks of its own: freeing the tree gives them
// back whole, and a node taken out of it keeps its block until it goes too.
TEST(CProNodeBaseTest, ParsedTreeGivesItsBlocksBackWhenItsLastNodeGoes)
{
    if (DZT_PRONODE_PLAIN_HEAP)
        GTEST_SKIP() << "sanitized builds take every node from the heap";
    std::u16string text = u"[R]\r\n";
    for (int i = 0; i < 20000; ++i)
        text += u"[RAUM]\r\nProEl:1:\r\n[ENDE_RAUM]\r\n";
    text += u"[ENDE_R]\r\n";
    auto tree = std::make_unique<CProNodeBase>();
    const std::size_t before = dzt::proPoolBytesInUse();
    ASSERT_FALSE(tree->tryParse(text.c_str()).isError());
    EXPECT_GT(dzt::proPoolBytesInUse(), before + 1000000);

    // Deleted in scattered order, kept and moved elsewhere: each slot on its own.
    CProNodeBase* kept = tree->getChildAt(7);
    ASSERT_TRUE(tree->removeChild(kept, true));
    for (int i = 0; i < 5000; ++i)
        tree->removeChild(tree->getChildAt(static_cast<std::size_t>(i * 7919) % tree->getChildCount()));
    CProNodeBase other(u"O");
    CProNodeBase* moved = other.addChild(tree->getLastChild());
    tree.reset();
    EXPECT_LT(dzt::proPoolBytesInUse(), before + 2 * 64 * 1024 + 1);
    EXPECT_EQ(kept->findAttribute(u"ProEl")->getValue(), u"1:");
    EXPECT_EQ(moved->getParent(), &other);
    delete kept;
    other.removeChild(moved);
    EXPECT_LE(dzt::proPoolBytesInUse(), before + 64 * 1024);
}

// The parser's decoder widens sixteen bytes at a time, also a block that holds
// other bytes: each kind of sequence at every place of a block, and ill-formed
// or cut-off bytes, decode as fromUtf8 decodes them.
TEST(CProNodeBaseTest, Utf8DecoderAgreesWithFromUtf8AtEveryPlaceOfABlock)
{
    const std::string sequences[] = { "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF", "\xC3", "\xE2\x82",
        "\xED\xA0\x80", "\xC3\xA4\xC3\xB6\xC3\xBC" };
    for (const std::string& sequence : sequences) {
        for (std::size_t at = 0; at <= 40; ++at) {
            for (bool atEnd : { false, true }) {
                std::string text(at, 'a');
                text += sequence;
                if (!atEnd)
                    text += std::string(47 - at, 'b');
                std::vector<char16_t> out(text.size() + 1);
                const auto* b = reinterpret_cast<const unsigned char*>(text.data());
                char16_t* end = dzt::decodeUtf8Units(b, b + text.size(), out.data());
                EXPECT_EQ(std::u16string(out.data(), static_cast<std::size_t>(end - out.data())), dzt::fromUtf8(text))
                    << at << " " << atEnd;
            }
        }
    }
}
