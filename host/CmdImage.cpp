// dzthost image: loads a picture as CImage and prints its size, depth, alpha
// and the colour of pixel (0, 0); --strip cuts it into an image list with
// magenta as the mask colour; --png draws it (stretched, with a colour key, or
// the strip's images side by side two pixels apart) on COLOR_3DFACE.

#include "host/HostArgs.h"
#include "platform/core/Utf.h"
#include "platform/gdi/CImage.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/WinImages.h"
#include "platform/sys/Path.h"
#include "platform/win/SystemSettings.h"

#include <cstdio>

namespace dzthost {

namespace {

// The defaults mean "not given": runImage tests the numbers against 0 and the texts for being
// empty.
struct ImageOptions {
    std::string file;
    std::string png;
    int stretchWidth = 0;
    int stretchHeight = 0;
    bool halftone = false;
    COLORREF transparent = CLR_INVALID;
    long strip = 0;
};

// Options and the file may come in any order. On failure error holds the message and o may be
// partly filled; a repeated option replaces the earlier value, but a second file name is refused.
bool parseImageOptions(const std::vector<std::string>& args, ImageOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--halftone") {
            o.halftone = true;
            continue;
        }
        if (a != "--png" && a != "--stretch" && a != "--transparent" && a != "--strip") {
            // rfind with position 0 can match only at the start, so this is a prefix test. A word
            // with a single dash is still taken as the file name.
            if (a.rfind("--", 0) == 0 || !o.file.empty()) {
                error = "image: unknown argument '" + a + "'";
                return false;
            }
            o.file = a;
            continue;
        }
        // Whatever follows is taken as the value, even another option: "--png --halftone" sets the
        // output name to "--halftone".
        if (i + 1 >= args.size()) {
            error = "image: " + a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--png") {
            o.png = v;
        } else if (a == "--stretch") {
            if (!parseSize(v, o.stretchWidth, o.stretchHeight)) {
                error = "image: --stretch: '" + v + "' is not WxH";
                return false;
            }
        } else if (a == "--transparent") {
            if (!parseColor(v, o.transparent)) {
                error = "image: --transparent: '" + v + "' is not R,G,B";
                return false;
            }
        } else if (!parseLong(v, o.strip) || o.strip < 1 || o.strip > 16000) {
            // Only --strip can reach this branch, as the test above let just four names through
            // and the other three are handled before it.
            error = "image: --strip: '" + v + "' is not a width from 1 to 16000";
            return false;
        }
    }
    // Can only be tested after the loop, since the file may be the last word.
    if (o.file.empty()) {
        error = "image: FILE is needed";
        return false;
    }
    return true;
}

// A memory DC of that size filled with COLOR_3DFACE; gone with it.
class Canvas {
public:
    Canvas(int width, int height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        RECT all { 0, 0, width, height };
        FillRect(m_dc, &all, GetSysColorBrush(COLOR_3DFACE));
    }
    ~Canvas()
    {
        // A bitmap cannot be deleted properly while it is selected into a DC, so the previous one
        // goes back first and the DC is deleted last.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would hold the same handles and delete them a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// The result is the command's exit code, 0 or 1, which runImage returns as it is.
int writeCanvas(const Canvas& canvas, const std::string& png)
{
    auto written = dzt::gdi::writePng(canvas.dc(), png);
    if (written.isError()) {
        std::fprintf(stderr, "dzthost: %s\n", dzt::toUtf8(written.error().toString().view()).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int runImage(const std::vector<std::string>& args)
{
    ImageOptions o;
    if (std::string error; !parseImageOptions(args, o, error)) {
        std::fprintf(stderr, "dzthost: %s\n", error.c_str());
        return 2;
    }
    const std::u16string path = dzt::sys::fromFsName(o.file);
    CImage image;
    if (image.Load(path.c_str()) != S_OK) {
        // Load gives just an HRESULT, so the file is opened again through Gdiplus to get a status
        // that can be named in the message.
        Gdiplus::Image status(path.c_str());
        std::fprintf(stderr, "dzthost: %s: %s\n", o.file.c_str(), Gdiplus::statusName(status.GetLastStatus()));
        return 1;
    }
    const COLORREF corner = image.GetPixel(0, 0);
    std::printf("width %d height %d bpp %d alpha %s\n", image.GetWidth(), image.GetHeight(), image.GetBPP(),
        image.hasAlpha() ? "yes" : "no");
    std::printf("%d, %d, %d\n", GetRValue(corner), GetGValue(corner), GetBValue(corner));
    if (o.strip > 0) {
        const int cx = static_cast<int>(o.strip);
        HIMAGELIST list = ImageList_Create(cx, image.GetHeight(), ILC_MASK | ILC_COLOR32, 0, 4);
        // The strip is cut into whole images of cx pixels: a picture 50 wide with cx 16 gives 3,
        // and the last 2 columns are left out. The first index is -1 when adding fails.
        const int first = list ? ImageList_AddMasked(list, image, RGB(255, 0, 255)) : -1;
        const int count = ImageList_GetImageCount(list);
        std::printf("images %d\n", count);
        int result = 0;
        if (!o.png.empty() && count > 0 && first >= 0) {
            // Each image takes cx + 2 pixels, less the gap after the last one. Three images of 16
            // need 3 * 18 - 2 = 52 and are drawn at x 0, 18 and 36. The count > 0 test keeps the
            // width from becoming -2.
            Canvas canvas(count * (cx + 2) - 2, image.GetHeight());
            for (int i = 0; i < count; ++i)
                ImageList_Draw(list, i, canvas.dc(), i * (cx + 2), 0, ILD_TRANSPARENT);
            result = writeCanvas(canvas, o.png);
        } else if (!o.png.empty()) {
            std::fprintf(stderr, "dzthost: image: the picture is narrower than one image of %d\n", cx);
            result = 1;
        }
        ImageList_Destroy(list);
        return result;
    }
    if (o.png.empty())
        return 0;
    // Each side falls back to the picture's own size when its option is 0.
    const int width = o.stretchWidth ? o.stretchWidth : image.GetWidth();
    const int height = o.stretchHeight ? o.stretchHeight : image.GetHeight();
    Canvas canvas(width, height);
    // The mode belongs to the DC and affects only later stretching, so it is set before Draw.
    SetStretchBltMode(canvas.dc(), o.halftone ? HALFTONE : COLORONCOLOR);
    image.SetTransparentColor(o.transparent);
    image.Draw(canvas.dc(), RECT { 0, 0, width, height });
    return writeCanvas(canvas, o.png);
}

} // namespace dzthost
