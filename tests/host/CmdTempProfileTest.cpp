// dzthost tempprofile on the sample's layered components: the face temperatures
// of the top-level layers and the drawing in screen and print sizes.

#include "platform/testing/DrawingReaders.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

std::string samplePath() { return dzt::test::sampleProjectPath(); }

std::string run(const std::string& arguments, int& exitCode)
{
    return dzt::test::runDzthost("tempprofile", arguments, exitCode);
}

struct Face {
    int row;
    double inner;
    double outer;
};

std::vector<Face> faces(const std::string& out)
{
    std::vector<Face> result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        Face f {};
        if (std::sscanf(line.c_str(), "%d\t%lf\t%lf", &f.row, &f.inner, &f.outer) == 3)
            result.push_back(f);
    }
    return result;
}

TEST(CmdTempProfileTest, FacesFollowTheSharesOfTheResistances)
{
    int rc = 0;
    const std::string out = run("'" + samplePath() + "' --code B01", rc);
    ASSERT_EQ(rc, 0) << out;
    const auto layers = faces(out);
    ASSERT_EQ(layers.size(), 3u) << out;
    EXPECT_NE(out.find("0\t18.25\t17.58\n"), std::string::npos) << out;
    // Each layer starts where the one before it ended.
    for (std::size_t i = 1; i < layers.size(); ++i)
        EXPECT_DOUBLE_EQ(layers[i].inner, layers[i - 1].outer) << out;
    // The drops at the two surfaces stand as rsi to rse (0.13 to 0.04 by default), within the rounding.
    const double inside = 20 - layers.front().inner;
    const double outside = layers.back().outer + 12;
    EXPECT_NEAR(inside / outside, 0.13 / 0.04, 0.05) << out;

    // Without surface resistances the faces at the ends are at the air temperatures.
    const auto bare = faces(run("'" + samplePath() + "' --code B01 --rsi 0 --rse 0", rc));
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(bare.size(), 3u);
    EXPECT_DOUBLE_EQ(bare.front().inner, 20.0);
    EXPECT_DOUBLE_EQ(bare.back().outer, -12.0);
}

TEST(CmdTempProfileTest, DrawsScreenAndPrintSizes)
{
    dzt::test::TempDir dir;
    int rc = 0;
    const std::string screen = (dir / "screen.png").string();
    const std::string print = (dir / "print.png").string();
    ASSERT_EQ((run("'" + samplePath() + "' --code B01 --png '" + screen + "'", rc), rc), 0);
    ASSERT_EQ((run("'" + samplePath() + "' --code B01 --print --png '" + print + "'", rc), rc), 0);
    const std::string small = (dir / "small.png").string();
    ASSERT_EQ((run("'" + samplePath() + "' --code B01 --size 640x480 --png '" + small + "'", rc), rc), 0);
    auto a = dzt::drive::ScreenshotPixels::tryRead(screen);
    auto b = dzt::drive::ScreenshotPixels::tryRead(print);
    ASSERT_FALSE(a.isError());
    ASSERT_FALSE(b.isError());
    EXPECT_EQ(a.value().width(), 800);
    EXPECT_EQ(a.value().height(), 600);
    auto c = dzt::drive::ScreenshotPixels::tryRead(small);
    ASSERT_FALSE(c.isError());
    EXPECT_EQ(c.value().width(), 640);
    EXPECT_EQ(c.value().height(), 480);
    // Only the print sizes title the width axis, at the bottom right above the labels.
    auto darkBelowRight = [](const dzt::drive::ScreenshotPixels& px) {
        int n = 0;
        for (int y = px.height() - 48; y < px.height() - 34; ++y)
            for (int x = px.width() - 110; x < px.width() - 10; ++x)
                n += px.pixel(x, y) == 0;
        return n;
    };
    EXPECT_EQ(darkBelowRight(a.value()), 0);
    EXPECT_GT(darkBelowRight(b.value()), 0);
}

TEST(CmdTempProfileTest, RefusesWhatItCannotDraw)
{
    struct Case {
        std::string arguments;
        int exitCode;
    };
    const std::vector<Case> cases = {
        { "'" + samplePath() + "' --code NOPE", 1 },
        // A component given by its U-value has no layers to draw.
        { "'" + samplePath() + "' --code B03", 1 },
        { "'" + samplePath() + "' --code B01 --rsi -1", 2 },
        { "'" + samplePath() + "' --code B01 --rse x", 2 },
        { "'" + samplePath() + "' --code B01 --size 0x10", 2 },
        { "'" + samplePath() + "'", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        int rc = 0;
        const std::string out = run(c.arguments, rc);
        EXPECT_EQ(rc, c.exitCode) << out;
    }
}

} // namespace
