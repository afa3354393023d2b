// dzthost section: loads a project as dzthost uvalue does, lays the cross-section
// of the layered component a code names out as the layer view does (into the
// rectangle 5 in from each edge), paints it into an image written as PNG and
// prints one line per item.

#include "elements/CBauteilElement.h"
#include "elements/SectionGraphic.h"
#include "host/HostArgs.h"
#include "host/HostComponents.h"
#include "platform/afx/CDC.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dzthost {

namespace {

// Draws the cross-section of one component without a window and lists what was drawn. runSection
// checks the arguments, has the component opened, lays its layers out into a list of items, paints
// that list into a memory bitmap and prints the same list, so picture and text come from one
// layout. Wrong arguments give exit code 2, and a component, bitmap or file that fails gives 1.
constexpr const char* kUsage = "usage: dzthost section FILE --code CODE --png OUT [--scale S] [--size WxH]\n";
constexpr int kMargin = 5;
constexpr int kMaxSide = 8192;

// "WxH" leaving room for the layout rectangle, at most kMaxSide each way.
bool parseImageSize(const std::string& text, int& width, int& height)
{
    int w = 0;
    int h = 0;
    // A side must exceed both margins: 11 leaves a layout rectangle one pixel wide, 10 leaves
    // none. The outputs are set only after this check, so a refused size keeps the caller's
    // values.
    if (!parseSize(text, w, h) || w <= 2 * kMargin || h <= 2 * kMargin || w > kMaxSide || h > kMaxSide)
        return false;
    width = w;
    height = h;
    return true;
}

} // namespace

int runSection(const std::vector<std::string>& args)
{
    std::string file;
    std::string code;
    std::string png;
    // The defaults leave 2010 - 2 * 5 = 2000 pixels each way for the layout.
    double scale = 0.5;
    int width = 2010;
    int height = 2010;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that comes last without its value fails this test and the ones below, and ends
        // as an unexpected argument because it begins with '-'.
        if (a == "--code" && i + 1 < args.size()) {
            code = args[++i];
        } else if (a == "--png" && i + 1 < args.size()) {
            png = args[++i];
        } else if (a == "--scale" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            // Written as !(scale > 0) so that a NaN is refused too; scale <= 0 would let it
            // through.
            if (!parseDouble(v, scale) || !(scale > 0) || scale > 100) {
                std::fprintf(stderr, "dzthost section: --scale: '%s' is not a scale above 0 up to 100\n", v.c_str());
                return 2;
            }
        } else if (a == "--size" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (!parseImageSize(v, width, height)) {
                std::fprintf(stderr, "dzthost section: --size: '%s' is not WxH from 11 to %d\n", v.c_str(), kMaxSide);
                return 2;
            }
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            // Only the first plain argument is the file; a second one finds file filled and is
            // refused.
            file = a;
        } else {
            std::fprintf(stderr, "dzthost section: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (file.empty() || code.empty() || png.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto* component = openLayeredComponent("section", file, code);
    if (!component)
        return 1;

    const RECT rect { kMargin, kMargin, width - kMargin, height - kMargin };
    SectionItems items;
    layoutSectionGraphic(items, component->rootLayer.get(), rect, component->layersVertical,
        component->layersReversed, scale, 0, 0);

    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        std::fprintf(stderr, "dzthost section: no %d x %d picture can be made\n", width, height);
        return 1;
    }
    CBitmap* before = dc.SelectObject(&bitmap);
    // A bitmap created without initial bits has undefined content, so the whole of it is made
    // white, margin included, before the items are painted.
    dc.FillSolidRect(0, 0, width, height, 0xFFFFFF);
    paintSectionGraphic(&dc, items, rect, width, height, kMargin, POINT { 0, 0 });
    // Has to run while the bitmap is still selected, as the pixels are read through the DC.
    auto written = dzt::gdi::writePng(dc.GetSafeHdc(), png);
    // The bitmap is destroyed before dc, being declared after it, and GDI does not delete a bitmap
    // that is still selected.
    dc.SelectObject(before);

    // The items are listed even if the PNG failed; that error is reported after them.
    for (const auto& item : items) {
        CString line;
        line.Format(u"%d\t%d\t%d\t%d\t%d\t", component->getLayerIndex(item->layer), item->x, item->y, item->width,
            item->height);
        // The last column is the image path when the item has one, otherwise the fill colour as at
        // least six hex digits.
        if (!item->imagePath().IsEmpty())
            line += item->imagePath();
        else
            line.AppendFormat(u"%06X", static_cast<unsigned>(item->fillColour));
        std::printf("%s\n", dzt::toUtf8(line.view()).c_str());
    }
    std::fflush(stdout);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost section: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

} // namespace dzthost
