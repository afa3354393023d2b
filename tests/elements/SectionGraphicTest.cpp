// The cross-section layout: the items it makes for small layer trees, and the
// hatch image of a layer on fixture folders beside a program.

#include "elements/CBaustoffElement.h"
#include "elements/CBauteilSchicht.h"
#include "elements/SectionGraphic.h"

#include "model/element/ElementIdRegistry.h"
#include "platform/core/Utf.h"
#include "platform/sys/SystemInfo.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Layer = CBauteilSchicht;

std::string text(const CString& value)
{
    return dzt::toUtf8(value.view());
}

Layer& add(Layer& parent, double size, int type = Layer::kMaterial)
{
    auto layer = std::make_unique<Layer>();
    layer->size = size;
    layer->type = type;
    Layer& made = *layer;
    parent.addSubLayer(std::move(layer));
    return made;
}

Layer& addTransverse(Layer& parent, double size, double ownWidth, double spacing)
{
    auto layer = std::make_unique<Layer>();
    layer->size = size;
    layer->ownWidth = ownWidth;
    layer->requestedSize = spacing;
    layer->partKind = Layer::kPartPipe;
    Layer& made = *layer;
    parent.addTransverseLayer(std::move(layer));
    return made;
}

// "x,y wxh" per item.
std::vector<std::string> geometry(const SectionItems& items)
{
    std::vector<std::string> out;
    for (const auto& item : items) {
        out.push_back(std::to_string(item->x) + ',' + std::to_string(item->y) + ' ' + std::to_string(item->width) + 'x'
            + std::to_string(item->height));
    }
    return out;
}

std::vector<std::string> list(std::initializer_list<const char*> texts)
{
    return { texts.begin(), texts.end() };
}

// A program beside its SUPPORT and User-Standards folders, for one test.
class ProgramFolder {
public:
    ProgramFolder()
    {
        dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, m_dir / "Prog" / "host.exe");
        std::filesystem::create_directories(m_dir / "Prog");
    }
    ~ProgramFolder() { dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, std::nullopt); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Writes a file below the program folder ("SUPPORT/HatchPatterns/a.jpg").
    std::string file(const std::string& relative)
    {
        const auto path = m_dir / "Prog" / relative;
        std::filesystem::create_directories(path.parent_path());
        dzt::test::writeFileBytes(path, "x");
        return path.string();
    }

private:
    dzt::test::TempDir m_dir;
};

const RECT kRect { 0, 0, 1000, 1000 };

// The program lies in an empty folder, so no hatch image of the build is found.
class SectionLayoutTest : public testing::Test {
protected:
    ProgramFolder program;
};

TEST_F(SectionLayoutTest, LayersSideBySideAndFromTopToBottom)
{
    Layer root;
    add(root, 0.1);
    add(root, 0.05);
    add(root, 0);
    add(root, 0.2);
    SectionItems items;
    layoutSectionGraphic(items, &root, kRect, true, false, 1, 0, 0);
    // The layer of size 0 makes no item.
    EXPECT_EQ(geometry(items), list({ "0,0 100x1000", "100,0 50x1000", "150,0 200x1000" }));
    EXPECT_EQ(items[1]->layer, root.bsch[1].get());

    layoutSectionGraphic(items, &root, kRect, false, true, 0.5, 0, 0);
    EXPECT_EQ(geometry(items), list({ "0,0 1000x100", "0,100 1000x25", "0,125 1000x50" }));
    EXPECT_EQ(items[0]->layer, root.bsch[3].get());

    // From top to bottom a thin layer is rounded, and one that rounds to 0 takes one unit.
    Layer thin;
    add(thin, 0.0015);
    add(thin, 0.0004);
    layoutSectionGraphic(items, &thin, kRect, false, false, 1, 0, 0);
    EXPECT_EQ(geometry(items), list({ "0,0 1000x2", "0,2 1000x1" }));
}

TEST_F(SectionLayoutTest, AirLayersAreFilledAndVariantsOfOtherPairsLeftOut)
{
    Layer root;
    add(root, 0.1, Layer::kAirResting);
    add(root, 0.1).variantA = 2;
    Layer& other = add(root, 0.1);
    other.variantA = 3;
    other.variantB = 1;
    SectionItems items;
    layoutSectionGraphic(items, &root, kRect, true, false, 1, 3, 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0]->hasImage());
    EXPECT_TRUE(items[0]->imagePath().IsEmpty());
    EXPECT_EQ(items[0]->fillColour, 0xFFFFCCu);
    EXPECT_EQ(items[1]->layer, &other);
    EXPECT_EQ(geometry(items), list({ "0,0 100x1000", "100,0 100x1000" }));
}

TEST_F(SectionLayoutTest, ADivisionRepeatsAcrossTheSpace)
{
    Layer root;
    Layer& division = add(root, 0.1, Layer::kComposite);
    add(division, 0.2);
    add(division, 0.3);
    add(root, 0.05);
    SectionItems items;
    layoutSectionGraphic(items, &root, kRect, true, false, 1, 0, 0);
    // Parts of 0.5 m in 1 m: twice, top to bottom inside the band of the divided layer.
    EXPECT_EQ(geometry(items),
        list({ "0,0 100x200", "0,200 100x300", "0,500 100x200", "0,700 100x300", "100,0 50x1000" }));
}

TEST_F(SectionLayoutTest, ARepetitionThatDoesNotAdvanceEnds)
{
    // Parts too thin for one unit, and a part of negative size: one pass each, and the layout ends.
    Layer thin;
    Layer& division = add(thin, 0.0004, Layer::kComposite);
    Layer& part = add(division, 0.0004);
    addTransverse(part, 0.0001, 0, 0);
    SectionItems items;
    layoutSectionGraphic(items, &thin, kRect, true, false, 1, 0, 0);
    EXPECT_EQ(geometry(items), list({ "0,0 0x0", "0,0 1000x0" }));

    Layer negative;
    Layer& shrinking = add(negative, 0.1, Layer::kComposite);
    add(shrinking, -0.1);
    layoutSectionGraphic(items, &negative, kRect, true, false, 1, 0, 0);
    EXPECT_EQ(geometry(items), list({ "0,0 100x-100" }));
    EXPECT_EQ(dzt::elements::sectionLayoutState().nesting, 0);
}

TEST_F(SectionLayoutTest, TransverseLayersAcrossHorizontalAndVerticalLayers)
{
    Layer root;
    add(root, 0.05);
    Layer& screed = add(root, 0.06);
    Layer& pipe = addTransverse(screed, 0.02, 0.02, 0.15);
    pipe.repeatOffset = 0.05;
    pipe.positionOffset = 0.0096;
    Layer& batten = addTransverse(screed, 0.01, 0, 0);
    batten.positionOffset = 0.0304;
    SectionItems items;

    // Horizontal layers: the screed is the band from y = 50; the pipes lie 9.6 mm above its
    // lower edge, every 150 from x = 50; the batten once over 1 m, appended last.
    layoutSectionGraphic(items, &root, kRect, false, false, 1, 0, 0);
    EXPECT_EQ(geometry(items),
        list({ "0,0 1000x50", "0,50 1000x60", "50,80 20x20", "200,80 20x20", "350,80 20x20", "500,80 20x20",
            "650,80 20x20", "800,80 20x20", "950,80 20x20", "0,69 1000x10" }));
    EXPECT_EQ(items[2]->layer, &pipe);
    EXPECT_TRUE(items.back()->stretchHorizontal);
    EXPECT_EQ(items.back()->layer, &batten);

    // Vertical layers, reversed: the screed first, the positions measured from its left edge.
    layoutSectionGraphic(items, &root, RECT { 0, 0, 500, 400 }, true, true, 1, 0, 0);
    EXPECT_EQ(geometry(items),
        list({ "0,0 60x400", "9,50 20x20", "9,200 20x20", "9,350 20x20", "60,0 50x400", "30,0 10x1000" }));
    EXPECT_TRUE(items.back()->stretchVertical);
    EXPECT_FALSE(items.back()->stretchHorizontal);
}

TEST_F(SectionLayoutTest, ATransverseLayerWithoutSpacingIsCappedAtOneHundred)
{
    Layer root;
    Layer& screed = add(root, 0.06);
    addTransverse(screed, 0.02, 0.02, 0).positionOffset = 0.0004;
    SectionItems items;
    layoutSectionGraphic(items, &root, kRect, false, false, 1, 0, 0);
    ASSERT_EQ(items.size(), 101u);
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(geometry(items)[i], "0,39 20x20");
}

TEST_F(SectionLayoutTest, TheSelectionSurvivesARebuild)
{
    Layer root;
    add(root, 0.1);
    Layer& division = add(root, 0.1, Layer::kComposite);
    add(division, 0.5);
    Layer& part = add(division, 0.5);
    SectionItems items;
    layoutSectionGraphic(items, &root, kRect, true, false, 1, 0, 0);
    ASSERT_EQ(items.size(), 3u);
    items[2]->selected = true;
    // At half the scale the division repeats: both items of the part are selected.
    layoutSectionGraphic(items, &root, kRect, true, false, 0.5, 0, 0);
    ASSERT_EQ(items.size(), 5u);
    for (const auto& item : items)
        EXPECT_EQ(item->selected, item->layer == &part);
    // A list without selection selects nothing.
    for (const auto& item : items)
        item->selected = false;
    layoutSectionGraphic(items, &root, kRect, true, false, 0.5, 0, 0);
    for (const auto& item : items)
        EXPECT_FALSE(item->selected);
}

TEST_F(SectionLayoutTest, GenericHatchesRunFromOneToFiveAndRestartEveryLayout)
{
    for (int n = 1; n <= 5; ++n)
        program.file("SUPPORT/HatchPatterns/Schraff" + std::to_string(n) + ".jpg");
    Layer root;
    for (int n = 0; n < 6; ++n)
        add(root, 0.01);
    add(root, 0.01, Layer::kAirResting);
    Layer& division = add(root, 0.01, Layer::kComposite);
    add(division, 0.4);
    add(division, 0.6);
    auto names = [](const SectionItems& items) {
        std::vector<std::string> out;
        for (const auto& item : items) {
            const std::string path = text(item->imagePath());
            out.push_back(path.empty() ? "-" : path.substr(path.rfind('/') + 1));
        }
        return out;
    };
    // The division repeats with the same hatches as its first pass.
    const auto expected = list({ "Schraff1.jpg", "Schraff2.jpg", "Schraff3.jpg", "Schraff4.jpg", "Schraff5.jpg",
        "Schraff1.jpg", "-", "Schraff2.jpg", "Schraff3.jpg", "Schraff2.jpg", "Schraff3.jpg" });
    SectionItems items;
    layoutSectionGraphic(items, &root, RECT { 0, 0, 1000, 2000 }, true, false, 1, 0, 0);
    EXPECT_EQ(names(items), expected);
    layoutSectionGraphic(items, &root, RECT { 0, 0, 1000, 2000 }, true, false, 1, 0, 0);
    EXPECT_EQ(names(items), expected);
}

TEST(HatchImagePathTest, OnFixtureFolders)
{
    ProgramFolder program;
    const std::string supportMauer = program.file("SUPPORT/HatchPatterns/mauer_v.png");
    program.file("SUPPORT/HatchPatterns/mauer_h.png");
    const std::string userMauer = program.file("User-Standards/HatchPatterns/mauer_h.png");
    const std::string otherCase = program.file("SUPPORT/HatchPatterns/Holz.JPG");
    const std::string generic = program.file("SUPPORT/HatchPatterns/Schraff1.jpg");
    const std::string concrete = program.file("User-Standards/HatchPatterns/beton_v.jpg");

    struct Case {
        const char* pattern;
        bool vertical;
        std::string expected;
        const char* stored; // the layer's pattern afterwards
    };
    const Case cases[] = {
        // The user standards come before the support folder ...
        { "Mauer_H.png", false, userMauer, "mauer_h.png" },
        // ... a vertical layer asks for the "_v" variant, which only the support folder has ...
        { "mauer_h.png", true, supportMauer, "mauer_h.png" },
        { "MAUER_V.PNG", true, supportMauer, "mauer_v.png" },
        // ... a file is found whatever the case of its name ...
        { "holz.jpg", true, otherCase, "holz.jpg" },
        // ... a missing one gives no path ...
        { "glas.jpg", false, "", "glas.jpg" },
        // ... and no pattern gives the generic image.
        { "", true, generic, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        dzt::elements::sectionLayoutState().genericHatch = 0;
        Layer layer;
        layer.hatchPattern = CString(dzt::fromUtf8(c.pattern));
        layer.hatchStretchAlong = true;
        CString path;
        bool along = false;
        bool across = true;
        HatchImagePath(&layer, path, along, across, c.vertical);
        EXPECT_EQ(text(path), c.expected);
        EXPECT_EQ(text(layer.hatchPattern), c.stored);
        // The layer's own flags, or none for the generic image.
        EXPECT_EQ(along, *c.pattern != 0);
        EXPECT_FALSE(across);
    }

    // A layer of a material takes the material's image and flags.
    auto material = std::make_unique<CBaustoffElement>();
    material->setHatchPattern(u"Beton_h");
    material->hatchFlag2 = true;
    registerElementId(material.get());
    Layer layer;
    layer.materialId = static_cast<int>(material->getId());
    layer.hatchPattern = u"mauer_h.png";
    CString path;
    bool along = true;
    bool across = false;
    HatchImagePath(&layer, path, along, across, true);
    EXPECT_EQ(text(path), concrete);
    EXPECT_FALSE(along);
    EXPECT_TRUE(across);
    // A material without an image of its own leaves the layer's pattern to decide.
    material->setHatchPattern(u"");
    HatchImagePath(&layer, path, along, across, false);
    EXPECT_EQ(text(path), userMauer);
}

} // namespace
