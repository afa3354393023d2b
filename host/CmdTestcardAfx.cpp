// dzthost testcard afx: the class library's drawing in a 640 x 480 memory DC,
// written as PNG: gradients in both directions with and without flat ends,
// highlighted and greyed rectangles, shadows, the menu images in their six
// states and the Outlook page-button renderer of the shipped strip. With
// --record the recorded calls are printed, one per line.

#include "platform/afx/CDrawingManager.h"
#include "platform/afx/CMFCControlRenderer.h"
#include "platform/afx/CMenuImages.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dzthost {

namespace {

void drawAfxCard(CDC& dc)
{
    dc.FillSolidRect(0, 0, 640, 480, RGB(255, 255, 255));
    CDrawingManager dm(dc);
    const COLORREF dark = RGB(0, 70, 140), light = RGB(220, 235, 255);

    // Gradients: the horizontal flag with the start at the bottom, then without it
    // (start at the left), each plain and with 20 % and 30 % flat ends.
    dm.FillGradient(CRect(20, 20, 140, 100), dark, light, TRUE);
    dm.FillGradient(CRect(160, 20, 280, 100), dark, light, TRUE, 20, 30);
    dm.FillGradient(CRect(300, 20, 420, 100), dark, light, FALSE);
    dm.FillGradient(CRect(440, 20, 560, 100), dark, light, FALSE, 20, 30);

    // Highlights at 20, 50 and 80 per cent; the last keeps its white squares.
    dc.FillSolidRect(20, 120, 270, 40, RGB(0, 120, 215));
    for (int x = 200; x < 290; x += 10)
        dc.FillSolidRect(x, 125, 5, 5, RGB(255, 255, 255));
    dm.HighlightRect(CRect(110, 120, 150, 160), 20);
    dm.HighlightRect(CRect(150, 120, 190, 160), 50);
    dm.HighlightRect(CRect(200, 120, 290, 160), 80, RGB(255, 255, 255));

    // Greyed bands of colour: plain, with a disable colour, lightened.
    const COLORREF bands[] = { RGB(220, 40, 40), RGB(40, 180, 40), RGB(40, 40, 220), RGB(230, 200, 40) };
    for (int i = 0; i < 4; ++i)
        dc.FillSolidRect(320 + i * 70, 120, 70, 40, bands[i]);
    dm.GrayRect(CRect(320, 140, 600, 150));
    dm.GrayRect(CRect(320, 150, 600, 155), 0, CLR_INVALID, RGB(128, 128, 192));
    dm.GrayRect(CRect(320, 155, 600, 160), 40);

    // Shadows of two depths, towards black and towards a base colour.
    const CRect boxes[] = { CRect(20, 190, 120, 250), CRect(160, 190, 260, 250), CRect(300, 190, 400, 250) };
    for (const CRect& b : boxes)
        dc.Draw3dRect(&b, RGB(120, 120, 120), RGB(120, 120, 120));
    dm.DrawShadow(boxes[0], 4, 100, 50);
    dm.DrawShadow(boxes[1], 8, 100, 30);
    dm.DrawShadow(boxes[2], 6, 100, 75, RGB(0, 60, 160));

    // The menu images: a row per state on a mid grey, so the white ones show.
    dc.FillSolidRect(20, 280, 16 * CMenuImages::IdCount + 8, 16 * CMenuImages::ImageStateCount + 8, RGB(160, 160, 160));
    for (int s = 0; s < CMenuImages::ImageStateCount; ++s)
        for (int id = 0; id < CMenuImages::IdCount; ++id)
            CMenuImages::Draw(&dc, static_cast<CMenuImages::IMAGES_IDS>(id),
                CRect(24 + id * 16, 284 + s * 16, 40 + id * 16, 300 + s * 16),
                static_cast<CMenuImages::IMAGE_STATE>(s));

    // The shipped page-button strip: its four images, then one stretched.
    CMFCControlRenderer page;
    if (page.Create(
            CMFCControlRendererInfo(u"IDB_OFFICE2007_OUTLOOK_BTN_PAGE", CRect(0, 0, 40, 24), CRect(3, 3, 3, 3)))) {
        for (UINT i = 0; i < 4; ++i)
            page.Draw(&dc, CRect(240 + static_cast<int>(i) * 90, 290, 320 + static_cast<int>(i) * 90, 320), i);
        page.Draw(&dc, CRect(240, 340, 600, 400), 1);
        page.Draw(&dc, CRect(240, 410, 600, 460), 3, 128);
    }
}

} // namespace

// The options after "afx": --png OUT and --record.
int runAfxTestcard(const std::vector<std::string>& args)
{
    std::string png;
    bool record = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--record") {
            record = true;
        } else if (args[i] == "--png" && i + 1 < args.size()) {
            png = args[++i];
        } else {
            std::fprintf(stderr, "dzthost: testcard: unknown option '%s' for the afx card\n", args[i].c_str());
            return 2;
        }
    }
    if (png.empty()) {
        std::fprintf(stderr, "dzthost: testcard: --png OUT is needed\n");
        return 2;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bm;
    bm.CreateBitmap(640, 480, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bm);
    dzt::gdi::setRecording(dc.GetSafeHdc(), record);
    drawAfxCard(dc);
    auto written = dzt::gdi::writePng(dc.GetSafeHdc(), png);
    if (record) {
        for (const std::string& line : dzt::gdi::recordedCalls(dc.GetSafeHdc()))
            std::printf("%s\n", line.c_str());
    }
    dc.SelectObject(old);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

} // namespace dzthost
