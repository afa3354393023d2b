/*
 * Reads master-data folders from a fixture file, writes them, and reads and writes the result once
 * more. The first pass may drop or normalise items, so its text is compared with that of the
 * second pass and not with the file. Separate lists name the texts that must survive the first
 * pass and those that must be gone.
 */
#include "elements/CVarsRaumliste.h"
#include "elements/CVarsStdFlaechen.h"
#include "elements/CVarsTreeItem.h"

#include "model/project/VariableRegistry.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::u16string textOf(const CProNodeBase& node)
{
    LPTSTR text = nullptr;
    if (!node.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

struct FolderRow {
    const char16_t* tag;
    // A factory instead of an object, because each pass needs a fresh folder without state from
    // the pass before.
    std::function<std::unique_ptr<CProElement>()> make;
    // Texts the written node must still hold (kept foreign items).
    std::vector<std::u16string> kept;
    std::vector<std::u16string> dropped;
};

// Each master-data folder of the fixture read, written, read again and written
// again: the second text is the first, and what the folder keeps is in both.
TEST(MasterDataRoundTripTest, FixtureFoldersWriteWhatTheyRead)
{
    const std::u16string path = (dzt::test::dataDir() / "master-data.pro").u16string();
    auto tree = dzt::tryReadProNodeFile(path.c_str());
    ASSERT_FALSE(tree.isError());
    const FolderRow rows[] = {
        { u"Variablen", [] { return std::make_unique<CVarsTreeFolder>(); }, { u"300:Fremd:3:", u"5:Vorlauf:70:" },
            { u"[Unbekannt]" } },
        { u"StdFlaechen", [] { return std::make_unique<CVarsStdFlaechen>(); }, {}, {} },
        { u"StdFlGruppe", [] { return std::make_unique<CVarsStdFlGruppe>(); },
            { u"FremdAttr:1:2:", u"[Raumbauteil]", u"BT:AW01:" }, { u"GD:3:" } },
        { u"VarsRaumliste", [] { return std::make_unique<CVarsRaumliste>(); },
            { u"[RAUM]", u"RTI:24:", u"[SaniTempl]" }, {} },
    };
    for (const FolderRow& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.tag));
        const CProNodeBase* source = tree.value()->findChild(row.tag);
        if (!source) {
            // The folder may sit one level deeper, so the children of the top node are searched as
            // well, up to the first hit.
            for (CProNodeBase* c = tree.value()->getFirstChild(); c && !source; c = c->getNextSibling())
                source = c->findChild(row.tag);
        }
        ASSERT_NE(source, nullptr);
        std::u16string texts[2];
        auto copy = std::make_unique<CProNodeBase>();
        copy->copyFrom(*source);
        for (std::u16string& text : texts) {
            // The registry is shared by the whole process. Entries left by the previous pass could
            // affect how the next one reads.
            dzt::model::VariableRegistry::instance().clear();
            std::unique_ptr<CProElement> folder = row.make();
            folder->setProNode(copy.release(), true);
            std::unique_ptr<CProNodeBase> written(folder->getProNode());
            ASSERT_NE(written, nullptr);
            text = textOf(*written);
            // The node just written becomes the input of the second pass.
            copy = std::make_unique<CProNodeBase>();
            copy->copyFrom(*written);
        }
        EXPECT_EQ(texts[1], texts[0]);
        // Checking the first text is enough, since both texts were just compared.
        for (const std::u16string& kept : row.kept)
            EXPECT_NE(texts[0].find(kept), std::u16string::npos);
        for (const std::u16string& dropped : row.dropped)
            EXPECT_EQ(texts[0].find(dropped), std::u16string::npos);
    }
}

} // namespace
