// dzthost tempprofile: loads a project as dzthost uvalue does, works out the
// temperatures at the faces of a layered component's top-level layers and
// prints them; with --png it draws the profile as the temperature view or,
// with --print, as the report does.

#include "elements/CBauteilElement.h"
#include "elements/CBauteilSchicht.h"
#include "host/HostApp.h"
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

// Takes the arguments in a single pass, has the component compute its layer temperatures and
// prints a tab-separated row per entry of the root layer's list. The picture comes last and is
// optional, so the rows are already out when drawing or writing fails. Status 2 means unusable
// arguments, 1 a project, component or picture that failed, 0 success.
constexpr const char* kUsage
    = "usage: dzthost tempprofile FILE --code CODE [--rsi R] [--rse R] [--print] [--png OUT] [--size WxH]\n";
// Limits each side; at 32 bits per pixel the largest picture takes 8192 x 8192 x 4 bytes, which is
// 256 MiB.
constexpr int kMaxSide = 8192;

// The surface resistances of an outer wall in m²K/W.
constexpr double kDefaultRsi = 0.13;
constexpr double kDefaultRse = 0.04;

// Accepts 0 and refuses 1e6; NaN fails the comparisons too. On false, out may already hold the
// refused number, so callers must stop, as both do.
bool parseResistance(const char* option, const std::string& text, double& out)
{
    if (parseDouble(text, out) && out >= 0 && out < 1e6)
        return true;
    std::fprintf(stderr, "dzthost tempprofile: %s: '%s' is not a resistance from 0\n", option, text.c_str());
    return false;
}

} // namespace

int runTempProfile(const std::vector<std::string>& args)
{
    std::string file;
    std::string code;
    std::string png;
    double rsi = kDefaultRsi;
    double rse = kDefaultRse;
    bool printing = false;
    int width = 800;
    int height = 600;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that comes last without its value fails this test and ends in the final branch
        // as an unexpected argument. A value is taken whatever it looks like: "--code --print"
        // makes "--print" the code.
        if (a == "--code" && i + 1 < args.size()) {
            code = args[++i];
        } else if (a == "--png" && i + 1 < args.size()) {
            png = args[++i];
        } else if (a == "--rsi" && i + 1 < args.size()) {
            if (!parseResistance("--rsi", args[++i], rsi))
                return 2;
        } else if (a == "--rse" && i + 1 < args.size()) {
            if (!parseResistance("--rse", args[++i], rse))
                return 2;
        } else if (a == "--print") {
            printing = true;
        } else if (a == "--size" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (!parseSize(v, width, height) || width > kMaxSide || height > kMaxSide) {
                std::fprintf(stderr, "dzthost tempprofile: --size: '%s' is not WxH up to %d\n", v.c_str(), kMaxSide);
                return 2;
            }
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fprintf(stderr, "dzthost tempprofile: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (file.empty() || code.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto* component = openLayeredComponent("tempprofile", file, code);
    if (!component)
        return 1;
    // Must precede the loop below, which dereferences rootLayer.
    if (!component->rootLayer) {
        std::fprintf(stderr, "dzthost tempprofile: no layered component has the code '%s'\n", code.c_str());
        return 1;
    }

    // Has to run before the loop, which reads tempInner and tempOuter from the layers.
    component->calcTemperatureProfile(rsi, rse);
    for (const auto& layer : component->rootLayer->bsch)
        std::printf("%d\t%.2f\t%.2f\n", component->getLayerIndex(layer.get()), layer->tempInner, layer->tempOuter);
    // Keeps the rows ahead of any later error message when both streams go to the same place.
    std::fflush(stdout);
    if (png.empty())
        return 0;

    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        std::fprintf(stderr, "dzthost tempprofile: no %d x %d picture can be made\n", width, height);
        return 1;
    }
    // Until printer contexts exist, a memory DC marked printing draws the print sizes.
    dc.m_bPrinting = printing;
    CBitmap* before = dc.SelectObject(&bitmap);
    // A bitmap created without initial bits has undefined contents, so the whole area is painted
    // white first.
    dc.FillSolidRect(0, 0, width, height, 0xFFFFFF);
    component->drawTemperatureProfile(&dc, width, height);
    auto written = dzt::gdi::writePng(dc.GetSafeHdc(), png);
    // The bitmap is destroyed before the DC, being declared after it, so it must be deselected
    // here, ahead of both returns.
    dc.SelectObject(before);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost tempprofile: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

} // namespace dzthost
