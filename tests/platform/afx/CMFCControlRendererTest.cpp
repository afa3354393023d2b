// Renderers cut image N of their bitmap into nine parts and stretch them over
// the target; the platform's resource module ships only the Outlook page-button
// strip, so every other default bitmap leaves its renderer without an image.

#include "platform/afx/CMFCControlRenderer.h"

#include "platform/afx/AfxExtensionModule.h"
#include "platform/afx/CMFCVisualManagerOffice2007.h"
#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

namespace {

using dzt::test::Canvas;

// A renderer whose geometry is set without a bitmap.
class GeometryOnly : public CMFCControlRenderer {
public:
    explicit GeometryOnly(const CMFCControlRendererInfo& info) { m_Params = info; }
};

TEST(CMFCControlRendererTest, NineSliceGeometry)
{
    struct Case {
        const char* name;
        CRect sides;
        CRect inner;
        CRect target[9];
    };
    const Case cases[] = {
        { "corners only", CRect(), CRect(),
            { CRect(0, 0, 4, 3), CRect(4, 0, 95, 3), CRect(95, 0, 100, 3), CRect(0, 3, 4, 48), CRect(4, 3, 95, 48),
                CRect(95, 3, 100, 48), CRect(0, 48, 4, 50), CRect(4, 48, 95, 50), CRect(95, 48, 100, 50) } },
        { "sides set the edge widths", CRect(1, 1, 1, 1), CRect(),
            { CRect(0, 0, 1, 1), CRect(1, 0, 99, 1), CRect(99, 0, 100, 1), CRect(0, 1, 1, 49), CRect(1, 1, 99, 49),
                CRect(99, 1, 100, 49), CRect(0, 49, 1, 50), CRect(1, 49, 99, 50), CRect(99, 49, 100, 50) } },
        { "interior margins", CRect(), CRect(2, 2, 2, 2),
            { CRect(0, 0, 4, 3), CRect(4, 0, 95, 3), CRect(95, 0, 100, 3), CRect(0, 3, 4, 48), CRect(6, 5, 93, 46),
                CRect(95, 3, 100, 48), CRect(0, 48, 4, 50), CRect(4, 48, 95, 50), CRect(95, 48, 100, 50) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryOnly r(CMFCControlRendererInfo(u"X", CRect(0, 0, 30, 20), CRect(4, 3, 5, 2), c.sides, c.inner));
        CRect parts[9];
        r.GetTargetParts(CRect(0, 0, 100, 50), parts);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(parts[i], c.target[i]) << "part " << i;
    }
    GeometryOnly r(CMFCControlRendererInfo(u"X", CRect(0, 0, 30, 20), CRect(4, 3, 5, 2)));
    CRect from[9];
    r.GetSourceParts(2, from);
    // Image 2 lies two image heights down.
    EXPECT_EQ(from[0], CRect(0, 40, 4, 43));
    EXPECT_EQ(from[4], CRect(4, 43, 25, 58));
    EXPECT_EQ(from[8], CRect(25, 58, 30, 60));
    // A target smaller than the corners keeps the parts inside it.
    CRect small[9];
    r.GetTargetParts(CRect(0, 0, 6, 4), small);
    EXPECT_EQ(small[0], CRect(0, 0, 4, 3));
    EXPECT_EQ(small[2], CRect(4, 0, 6, 3));
    EXPECT_TRUE(small[1].IsRectEmpty());
}

TEST(CMFCControlRendererTest, ShippedStripDrawsItsFourStates)
{
    ASSERT_TRUE(dzt::afx::startClassLibrary());
    CMFCControlRenderer r;
    ASSERT_TRUE(
        r.Create(CMFCControlRendererInfo(u"IDB_OFFICE2007_OUTLOOK_BTN_PAGE", CRect(0, 0, 40, 24), CRect(3, 3, 3, 3))));
    EXPECT_TRUE(r.IsValid());
    EXPECT_EQ(r.GetImageCount(), 4);
    const COLORREF frame = RGB(59, 90, 130);
    COLORREF centres[4];
    for (UINT i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Canvas c(90, 40);
        r.Draw(&c.dc, CRect(5, 5, 85, 35), i);
        EXPECT_EQ(c.at(5, 5), frame);
        EXPECT_EQ(c.at(84, 34), frame);
        EXPECT_EQ(c.at(4, 4), RGB(255, 255, 255));
        EXPECT_EQ(c.at(85, 20), RGB(255, 255, 255));
        centres[i] = c.at(45, 20);
        EXPECT_NE(centres[i], frame);
    }
    EXPECT_NE(centres[0], centres[1]);
    EXPECT_NE(centres[1], centres[2]);
    EXPECT_NE(centres[2], centres[3]);
    // Half alpha over white lies between the image and white.
    Canvas c(90, 40);
    r.Draw(&c.dc, CRect(5, 5, 85, 35), 2, 128);
    EXPECT_GT(GetGValue(c.at(45, 20)), GetGValue(centres[2]));
    // No fifth image.
    Canvas none(90, 40);
    none.restartRecording();
    r.Draw(&none.dc, CRect(5, 5, 85, 35), 4);
    EXPECT_EQ(none.at(5, 5), RGB(255, 255, 255));
    r.CleanUp();
    EXPECT_FALSE(r.IsValid());
    EXPECT_EQ(r.GetImageCount(), 0);
}

TEST(CMFCControlRendererTest, OtherDefaultBitmapsAreNotShipped)
{
    ASSERT_TRUE(dzt::afx::startClassLibrary());
    CMFCControlRenderer r;
    EXPECT_FALSE(r.Create(CMFCControlRendererInfo(u"IDB_OFFICE2007_MENU_BTN", CRect(), CRect())));
    EXPECT_FALSE(r.IsValid());

    CMFCVisualManagerOffice2007 m;
    m.OnUpdateSystemColors();
    for (const auto& row : CMFCVisualManagerOffice2007::rendererDefaults()) {
        SCOPED_TRACE(row.tagPath);
        ASSERT_NE(m.GetRenderer(row.tagPath), nullptr);
        EXPECT_EQ(m.GetRenderer(row.tagPath)->IsValid(), std::string(row.tagPath) == "OUTLOOK/PAGEBUTTON/BACK");
    }
    for (const auto& row : CMFCVisualManagerOffice2007::imagesDefaults()) {
        SCOPED_TRACE(row.tagPath);
        EXPECT_FALSE(m.GetImages(row.tagPath)->IsValid());
    }
    EXPECT_EQ(m.GetRenderer("NO/SUCH"), nullptr);
    // The page button fills with the renderer: pressed and highlighted is image 3.
    Canvas c(40, 24);
    c.restartRecording();
    COLORREF text = 0;
    m.OnFillOutlookPageButton(&c.dc, CRect(0, 0, 40, 24), TRUE, TRUE, text);
    EXPECT_EQ(c.calls().front().rfind("CMFCVisualManagerOffice2007::OnFillOutlookPageButton", 0), 0u);
    EXPECT_EQ(text, m.m_clrOutlookPageTextPressed);
    // A style prefix names bitmaps the module does not have.
    m.m_strStylePrefix = u"BLUE_";
    m.OnUpdateSystemColors();
    EXPECT_FALSE(m.GetRenderer("OUTLOOK/PAGEBUTTON/BACK")->IsValid());
}

TEST(CMFCControlRendererTest, FlippedRendererTurnsTheBitmapUpsideDown)
{
    ASSERT_TRUE(dzt::afx::startClassLibrary());
    CMFCControlRenderer plain, flipped;
    const CMFCControlRendererInfo info(u"IDB_OFFICE2007_OUTLOOK_BTN_PAGE", CRect(0, 0, 40, 24), CRect());
    ASSERT_TRUE(plain.Create(info));
    ASSERT_TRUE(flipped.Create(info, TRUE));
    Canvas a(40, 24), b(40, 24);
    plain.Draw(&a.dc, CRect(0, 0, 40, 24), 0);
    // The last image of the flipped bitmap is the first one upside down.
    flipped.Draw(&b.dc, CRect(0, 0, 40, 24), 3);
    EXPECT_EQ(a.at(20, 1), b.at(20, 22));
    EXPECT_EQ(a.at(20, 22), b.at(20, 1));
    EXPECT_NE(a.at(20, 1), a.at(20, 22));
}

} // namespace
