// The temperature profile's calculation: face temperatures of the top-level
// layers from the air temperatures and the resistances' shares.

#include "elements/CBauteilElement.h"
#include "elements/CBauteilSchicht.h"

#include "platform/afx/CDC.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextLayout.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/testing/DrawingReaders.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Layer = CBauteilSchicht;

// The parent owns the new layer. The reference is taken before the move and stays valid, since the
// move hands over the pointer and leaves the layer where it is. With lambda 1 the resistance
// equals the size, which keeps the numbers in the tests simple.
Layer& add(Layer& parent, double size, double lambda)
{
    auto layer = std::make_unique<Layer>();
    layer->size = size;
    layer->lambda = lambda;
    Layer& made = *layer;
    parent.addSubLayer(std::move(layer));
    return made;
}

TEST(TemperatureProfileTest, FaceTemperaturesFollowTheResistances)
{
    struct Case {
        double inside;
        double outside;
        double rsi;
        double rse;
        std::vector<double> resistances; // of the top-level layers, as size with lambda 1
        std::vector<double> faces; // inner of the first, then the outer face of each
    };
    // The second case splits the same resistance over two layers: 0.13 + 0.83 + 1 + 0.04 = 2, so
    // the face between them lies at 17.92 - 0.83 / 2 * 32 = 4.64, and the outer faces stay as in
    // the first case.
    const Case cases[] = {
        // R = 2.0: 20 - 0.13 / 2 * 32 and -12 + 0.04 / 2 * 32.
        { 20, -12, 0.13, 0.04, { 1.83 }, { 17.92, -11.36 } },
        { 20, -12, 0.13, 0.04, { 0.83, 1.0 }, { 17.92, 4.64, -11.36 } },
        // Equal air temperatures put every face there.
        { 18, 18, 0.13, 0.04, { 0.5, 0.25 }, { 18, 18, 18 } },
        // Without any resistance every face is at the inside temperature.
        { 20, -12, 0, 0, { 0, 0 }, { 20, 20, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces.front());
        CBauteilElementB component;
        component.tempInside = c.inside;
        component.tempOutside = c.outside;
        Layer& root = component.ensureRootLayer();
        for (double r : c.resistances)
            add(root, r, 1);
        component.calcTemperatureProfile(c.rsi, c.rse);
        // There is one face more than there are layers. This must hold before the loop reads
        // faces[i + 1].
        ASSERT_EQ(root.bsch.size() + 1, c.faces.size());
        EXPECT_NEAR(root.bsch.front()->tempInner, c.faces.front(), 1e-9);
        for (std::size_t i = 0; i < root.bsch.size(); ++i) {
            EXPECT_NEAR(root.bsch[i]->tempOuter, c.faces[i + 1], 1e-9);
            if (i > 0) {
                // Neighbouring layers share a face, so its temperature must agree on both sides
                // more closely than the tolerance above.
                EXPECT_DOUBLE_EQ(root.bsch[i]->tempInner, root.bsch[i - 1]->tempOuter);
            }
        }
    }
    // Without a root layer nothing is calculated.
    CBauteilElementB empty;
    // The calculation must not make a root layer on its own, as ensureRootLayer would.
    empty.calcTemperatureProfile(0.13, 0.04);
    EXPECT_EQ(empty.rootLayer, nullptr);
}

TEST(TemperatureProfileTest, TheRootsDensityIsRecalculated)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    add(root, 0.1, 1).density = 1000;
    add(root, 0.3, 1).density = 2000;
    component.calcTemperatureProfile(0.13, 0.04);
    // The mean is weighted by thickness: (0.1 * 1000 + 0.3 * 2000) / 0.4 = 1750, where the plain
    // mean would be 1500.
    EXPECT_DOUBLE_EQ(root.density, 1750);
}

TEST(TemperatureProfileTest, TotalThicknessOfTheTopLevelLayers)
{
    CBauteilElementB component;
    EXPECT_EQ(component.getTotalThickness(), 0);
    Layer& root = component.ensureRootLayer();
    // A root without layers counts as 0, just like no root at all.
    EXPECT_EQ(component.getTotalThickness(), 0);
    add(root, 0.0125, 0.25);
    // The division counts with its own 0.1, and the sizes of its two sublayers are left out:
    // 0.0125 + 0.1 + 0.015 = 0.1275.
    Layer& division = add(root, 0.1, 0);
    add(division, 0.06, 0.13);
    add(division, 0.54, 0.04);
    add(root, 0.015, 0.13);
    EXPECT_DOUBLE_EQ(component.getTotalThickness(), 0.1275);
}

// The profile drawn into a memory DC of 800 x 600 on white, screen or print, with fixed
// text metrics and the language module (bitmap 136) in the resource chain.
class ProfileDrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::gdi::setFixedMetrics(0);
        const std::string module = std::string(DZT_BIN_DIR) + "/DZTBase.de";
        // Loaded as a data file, the module offers its resources without any of its code being
        // run.
        m_module = LoadLibraryEx(dzt::fromUtf8(module).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_module, nullptr) << module;
        dzt::module::ResourceChain::instance().addLibrary(m_module, m_module);
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateBitmap(800, 600, 1, 32, nullptr));
        m_before = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, 800, 600, 0xFFFFFF);
        // Switched on after the white background is filled, so that this fill is not among the
        // recorded calls.
        dzt::gdi::setRecording(m_dc.GetSafeHdc(), true);
    }
    void TearDown() override
    {
        // A bitmap cannot be deleted while a device context holds it, so the former one is
        // selected again before the members are destroyed.
        m_dc.SelectObject(m_before);
        // TearDown also runs when an assertion stopped SetUp, and then the module may be null.
        if (m_module)
            FreeLibrary(m_module);
    }

    // A component of the layers (thickness, lambda 1) at the air temperatures, calculated.
    void build(double inside, double outside, std::vector<double> thicknesses)
    {
        m_component.tempInside = inside;
        m_component.tempOutside = outside;
        Layer& root = m_component.ensureRootLayer();
        for (double t : thicknesses)
            add(root, t, 1);
        m_component.calcTemperatureProfile(0.13, 0.04);
    }
    void draw(bool printing)
    {
        // The drawing code tells print from screen by this flag of the device context. The memory
        // bitmap stays the same for both.
        m_dc.m_bPrinting = printing ? TRUE : FALSE;
        m_component.drawTemperatureProfile(&m_dc, 800, 600);
    }
    std::vector<std::string> argumentsOf(const char* name)
    {
        std::vector<std::string> out;
        auto all = dzt::drive::readRecordedCalls(m_dc.GetSafeHdc());
        EXPECT_FALSE(all.isError());
        // A fatal assertion cannot be used in a function that returns a value, so a failed read is
        // reported above and ends here with an empty list.
        if (all.isError())
            return out;
        for (const auto& call : dzt::drive::callsNamed(all.value(), name))
            out.push_back(call.arguments);
        return out;
    }
    // The quoted texts written, in order.
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const std::string& a : argumentsOf("ExtTextOut")) {
            const std::size_t open = a.find('"');
            // Without an opening quote, open + 1 wraps round to 0, which is still a valid start
            // for the search. The condition below then drops the entry.
            const std::size_t close = a.find('"', open + 1);
            if (open != std::string::npos && close != std::string::npos)
                out.push_back(a.substr(open + 1, close - open - 1));
        }
        return out;
    }
    bool wrote(const std::string& wanted)
    {
        for (const std::string& t : texts()) {
            if (t == wanted)
                return true;
        }
        return false;
    }

    HMODULE m_module = nullptr;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_before = nullptr;
    CBauteilElementB m_component;
};

TEST_F(ProfileDrawingTest, TheTemperatureAxisRunsFromMinus20To20)
{
    build(20, -12, { 1.83 });
    draw(false);
    std::vector<std::string> labels;
    for (const std::string& t : texts()) {
        // The axis labels are padded to three characters, which tells them apart from the other
        // texts drawn here.
        if (t.size() == 3)
            labels.push_back(t);
    }
    EXPECT_EQ(labels, (std::vector<std::string> { "-20", "-10", "  0", " 10", " 20" }));
    EXPECT_FALSE(wrote("Kein Temperaturunterschied!"));
    EXPECT_FALSE(wrote("Temp. in °C"));
    // Printing labels the axes.
    m_dc.FillSolidRect(0, 0, 800, 600, 0xFFFFFF);
    // Recording starts afresh, so the texts found below come from the print pass alone.
    dzt::gdi::setRecording(m_dc.GetSafeHdc(), true);
    draw(true);
    EXPECT_TRUE(wrote("Temp. in °C"));
    EXPECT_TRUE(wrote("Breite in m"));
}

TEST_F(ProfileDrawingTest, EqualTemperaturesShowNoDifference)
{
    // 20 and 20 give the range 20 to 20; 18 and 18 still 0 to 20.
    for (const double t : { 20.0, 18.0 }) {
        SCOPED_TRACE(t);
        CBauteilElementB component;
        component.tempInside = t;
        component.tempOutside = t;
        Layer& root = component.ensureRootLayer();
        add(root, 0.2, 1).name = u"Ziegel";
        add(root, 0.1, 1);
        component.calcTemperatureProfile(0.13, 0.04);
        for (const auto& layer : root.bsch) {
            // Not just close: without a temperature difference the resistances must have no effect
            // on the faces.
            EXPECT_DOUBLE_EQ(layer->tempInner, t);
            EXPECT_DOUBLE_EQ(layer->tempOuter, t);
        }
        m_dc.FillSolidRect(0, 0, 800, 600, 0xFFFFFF);
        dzt::gdi::setRecording(m_dc.GetSafeHdc(), true);
        m_dc.m_bPrinting = TRUE;
        component.drawTemperatureProfile(&m_dc, 800, 600);
        // The text depends on the equal temperatures and not on an empty axis range, so it appears
        // for 18 as well, where the axis still runs from 0 to 20.
        EXPECT_TRUE(wrote("Kein Temperaturunterschied!"));
        // Layer names are written only over a range.
        EXPECT_EQ(wrote("Ziegel"), t == 18.0);
    }
}

TEST_F(ProfileDrawingTest, SixBrushesInTurnAndTheFrames)
{
    // Seven layers are one more than there are brushes, so the seventh must start again with the
    // first.
    build(20, 19, { 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05 });
    for (const bool printing : { false, true }) {
        SCOPED_TRACE(printing ? "print" : "screen");
        // Switching recording on again drops the earlier calls: the second pass expects 7 fills
        // too, not 14.
        dzt::gdi::setRecording(m_dc.GetSafeHdc(), true);
        draw(printing);
        std::vector<std::string> fills = argumentsOf("FillRgn");
        // Fatal, because the loop below uses the index of each fill in the list of seven brushes.
        ASSERT_EQ(fills.size(), 7u);
        const char* brushes[] = { "hatch 4 0, 0, 0", "hatch 5 0, 0, 0", "hatch 2 0, 0, 0", "hatch 0 0, 0, 0",
            "hatch 1 0, 0, 0", "pattern", "hatch 4 0, 0, 0" };
        for (std::size_t i = 0; i < fills.size(); ++i)
            EXPECT_NE(fills[i].find(brushes[i]), std::string::npos) << fills[i];
        for (const std::string& frame : argumentsOf("FrameRgn"))
            EXPECT_NE(frame.find("solid 0, 0, 0"), std::string::npos) << frame;
        EXPECT_EQ(argumentsOf("FrameRgn").size(), 7u);
        // The layers keep their left and right x, one after the other.
        const auto& layers = m_component.rootLayer->bsch;
        // No gap and no overlap: each layer begins at the very x where the one before it ends.
        for (std::size_t i = 1; i < layers.size(); ++i)
            EXPECT_EQ(layers[i]->profileLeft, layers[i - 1]->profileRight);
        // Layers without any width would pass the loop above, so the whole must have an extent as
        // well.
        EXPECT_LT(layers.front()->profileLeft, layers.back()->profileRight);
    }
}

TEST_F(ProfileDrawingTest, FrameWidthsForScreenAndPrint)
{
    // The fourth brush hatches horizontally: between its lines the frame stands alone.
    for (const bool printing : { false, true }) {
        SCOPED_TRACE(printing ? "print" : "screen");
        m_dc.FillSolidRect(0, 0, 800, 600, 0xFFFFFF);
        CBauteilElementB component;
        component.tempInside = 20;
        component.tempOutside = 19;
        Layer& root = component.ensureRootLayer();
        // Four layers, so that the last one, whose right edge is measured, gets the horizontal
        // hatch.
        for (int i = 0; i < 4; ++i)
            add(root, 0.1, 1);
        component.calcTemperatureProfile(0.13, 0.04);
        m_dc.m_bPrinting = printing ? TRUE : FALSE;
        component.drawTemperatureProfile(&m_dc, 800, 600);
        const int right = root.bsch.back()->profileRight;
        // Stays -1 if no suitable row is found, which fails the comparison at the end.
        int run = -1;
        for (int y = 250; y < 350 && run < 0; ++y) {
            // Eight pixels inside the edge lies beyond the frame. If that pixel is not white, the
            // row runs along a hatch line, which would merge with the frame and spoil the count.
            if (m_dc.GetPixel(right - 8, y) != 0xFFFFFF)
                continue;
            run = 0;
            // Counts black pixels from the last column of the layer inwards. The column at
            // profileRight is already outside, as the check after the loop confirms.
            while (m_dc.GetPixel(right - 1 - run, y) == 0)
                ++run;
            EXPECT_EQ(m_dc.GetPixel(right, y), 0xFFFFFFu);
        }
        EXPECT_EQ(run, printing ? 2 : 1);
    }
}

TEST_F(ProfileDrawingTest, NoRegionsWithoutThicknessOrWithAirTemperaturesThatAreNoNumbers)
{
    struct Case {
        double inside;
        std::vector<double> thicknesses;
    };
    // Layers without thickness have no width to draw, and NAN or INFINITY as inside temperature
    // gives no usable face temperatures.
    const Case cases[] = { { 20, { 0, 0 } }, { NAN, { 0.1 } }, { INFINITY, { 0.1 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inside);
        CBauteilElementB component;
        component.tempInside = c.inside;
        Layer& root = component.ensureRootLayer();
        for (double t : c.thicknesses)
            add(root, t, 1);
        component.calcTemperatureProfile(0.13, 0.04);
        dzt::gdi::setRecording(m_dc.GetSafeHdc(), true);
        m_dc.m_bPrinting = FALSE;
        component.drawTemperatureProfile(&m_dc, 800, 600);
        EXPECT_TRUE(argumentsOf("FillRgn").empty());
        // The lines are still drawn, so the drawing as a whole is not skipped, just the layer
        // regions.
        EXPECT_FALSE(argumentsOf("LineTo").empty());
    }
}

TEST_F(ProfileDrawingTest, PixelsOfAWrittenPicture)
{
    build(20, -12, { 0.2, 0.1 });
    draw(false);
    dzt::test::TempDir dir;
    const std::string png = (dir / "profile.png").string();
    ASSERT_FALSE(dzt::gdi::writePng(m_dc.GetSafeHdc(), png).isError());
    // The pixels are read back from the file and not from the device context, so writing the
    // picture is covered too.
    auto pixels = dzt::drive::ScreenshotPixels::tryRead(png);
    ASSERT_FALSE(pixels.isError());
    EXPECT_EQ(pixels.value().width(), 800);
    EXPECT_EQ(pixels.value().height(), 600);
    EXPECT_EQ(pixels.value().pixel(798, 2), 0xFFFFFFu);
    // Halfway down, the picture is white close to its right border, so the layers do not reach
    // that far.
    EXPECT_EQ(pixels.value().pixel(798, 300), 0xFFFFFFu);
    // The temperature axis is the first layer's left edge.
    const int left = m_component.rootLayer->bsch.front()->profileLeft;
    EXPECT_EQ(pixels.value().pixel(left, 300), 0u);
    // The column just left of the axis is white, so the axis starts exactly at profileLeft.
    EXPECT_EQ(pixels.value().pixel(left - 1, 300), 0xFFFFFFu);
}

} // namespace
