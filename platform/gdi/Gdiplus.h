#pragma once
// The GDI+ images the library draws: an image from a file (never null; its
// status tells whether it loaded) and a graphics object on a DC that draws it
// at its pixel size or from a source rectangle into a destination.

#include "platform/gdi/WinGdi.h"

#include <memory>
#include <string>

namespace dzt::gdi {
class Surface;
}

namespace Gdiplus {

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    NotImplemented = 6,
    FileNotFound = 10,
    UnknownImageFormat = 13,
};
// The status's name, as the host prints it.
const char* statusName(Status status);

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };

struct Rect {
    INT X = 0, Y = 0, Width = 0, Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height)
        : X(x)
        , Y(y)
        , Width(width)
        , Height(height)
    {
    }
};

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};
// Nothing needs starting here; the token pairs the calls.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

class Image {
public:
    // A file that does not load gives an image of size 0 with its status.
    explicit Image(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Status GetLastStatus() const { return m_status; }
    UINT GetWidth() const;
    UINT GetHeight() const;

private:
    friend class Graphics;
    std::shared_ptr<dzt::gdi::Surface> m_pixels;
    std::string m_origin;
    Status m_status = Ok;
};

class Graphics {
public:
    explicit Graphics(HDC dc);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status GetLastStatus() const { return m_status; }
    // At the image's pixel size, whatever resolution the file stores.
    Status DrawImage(Image* image, INT x, INT y);
    // The source rectangle stretched into the destination; UnitPixel only.
    Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit,
        const void* attributes = nullptr, void* callback = nullptr, void* callbackData = nullptr);

private:
    Status draw(Image* image, const RECT& to, const RECT& from);
    HDC m_dc;
    Status m_status = Ok;
};

} // namespace Gdiplus
