// dzthost icon: loads an image of the support folder's icons folder (its
// language variant where there is one), prints the path it came from and its
// size; with --nine-slice also the markers and the nine pieces of its drawing
// into W x H, which --png writes.

#include "host/HostArgs.h"
#include "ui/IconImages.h"

#include "platform/afx/CDC.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdiplus.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dzthost {

namespace {

constexpr const char* kUsage = "usage: dzthost icon NAME [--nine-slice WxH] [--png OUT]\n";
// Both limits are inclusive: 8192x8192 passes, while 8193x1 ends the command with code 2.
constexpr int kMaxSide = 8192;

} // namespace

// Returns 2 for a command line it cannot use, 1 when the image does not load or the output cannot
// be made, and 0 otherwise.
int runIcon(const std::vector<std::string>& args)
{
    std::string name;
    std::string png;
    int width = 0;
    int height = 0;
    bool nineSlice = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option standing last has no value, fails this test and, as it begins with '-', ends
        // in the unexpected argument branch.
        if (a == "--png" && i + 1 < args.size()) {
            png = args[++i];
        } else if (a == "--nine-slice" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (!parseSize(v, width, height) || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
                std::fprintf(stderr, "dzthost icon: --nine-slice: '%s' is not WxH from 1 to %d\n", v.c_str(), kMaxSide);
                return 2;
            }
            nineSlice = true;
        } else if (name.empty() && !a.empty() && a[0] != '-') {
            name = a;
        } else {
            std::fprintf(stderr, "dzthost icon: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (name.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::u16string file = dzt::fromUtf8(name);
    std::printf("path %s\n", dzt::toUtf8(dzt::ui::iconFilePath(file.c_str()).view()).c_str());
    std::unique_ptr<Gdiplus::Image> image(loadIconImage(file.c_str()));
    // A null pointer has no status to ask for, so it is reported under the name of OutOfMemory.
    if (!image || image->GetLastStatus() != Gdiplus::Ok) {
        std::printf("status %s\n", Gdiplus::statusName(image ? image->GetLastStatus() : Gdiplus::OutOfMemory));
        return 1;
    }
    std::printf("size %u x %u\n", image->GetWidth(), image->GetHeight());

    CImage picture;
    // The image is loaded a second time as a CImage, because the markers, the pieces and the
    // drawing below all take that type.
    loadIconCImage(picture, file.c_str());
    if (picture.IsNull()) {
        std::fprintf(stderr, "dzthost icon: '%s' does not load as an image\n", name.c_str());
        return 1;
    }
    if (!nineSlice) {
        // Without --nine-slice both are still 0, so the bitmap below takes the picture's own size.
        width = picture.GetWidth();
        height = picture.GetHeight();
    } else {
        const auto m = dzt::ui::nineSliceMarkers(picture);
        std::printf("markers %d %d %d\n", m.left, m.right, m.top);
        // The target is the same 0, 0, width, height that drawImage9Slice gets below, so both work
        // on one rectangle.
        for (const auto& piece : dzt::ui::nineSlicePieces(picture, 0, 0, width, height)) {
            const RECT& t = piece.target;
            const RECT& s = piece.source;
            std::printf("%s %ld %ld %ld %ld from %ld %ld %ld %ld\n", piece.name, static_cast<long>(t.left),
                static_cast<long>(t.top), static_cast<long>(t.right), static_cast<long>(t.bottom),
                static_cast<long>(s.left), static_cast<long>(s.top), static_cast<long>(s.right),
                static_cast<long>(s.bottom));
        }
    }
    // Puts the report out before anything that the steps below may write to stderr.
    std::fflush(stdout);
    if (png.empty())
        return 0;
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        std::fprintf(stderr, "dzthost icon: no %d x %d picture can be made\n", width, height);
        return 1;
    }
    // The old bitmap is kept because ours must be out of the DC before it is destroyed, and bitmap
    // goes before dc when the function ends.
    CBitmap* before = dc.SelectObject(&bitmap);
    // A bitmap made without initial bits has no defined content, so it is filled before drawing;
    // transparent parts of the image show this white.
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    if (nineSlice)
        drawImage9Slice(&dc, picture, 0, 0, width, height);
    else
        picture.Draw(dc.GetSafeHdc(), 0, 0);
    // This has to come before the old bitmap is selected back, since the picture is read through
    // the DC.
    auto written = dzt::gdi::writePng(dc.GetSafeHdc(), png);
    dc.SelectObject(before);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost icon: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

} // namespace dzthost
