#pragma once
// The handle table of the drawing layer: pens, brushes, fonts, bitmaps and
// device contexts under never-reused keys (regions keep their own table in
// platform/core). Stock objects sit at fixed keys and come back after a reset.
// Used on the user-interface thread only.

#include "platform/core/StateRegistration.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/WinGdi.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dzt::gdi {

struct GdiObject {
    DWORD type = 0; // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP
    bool stock = false;
    LOGPEN pen;
    LOGBRUSH brush;
    std::shared_ptr<Surface> pattern; // a copy of the pattern brush's bitmap
    LOGFONT font;
    std::shared_ptr<Surface> surface; // a bitmap's pixels
    int bitsPixel = 32; // a bitmap's nominal depth
    std::string origin; // a bitmap's file name or resource, for the log of picture draws
};

// Everything SaveDC keeps.
struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    POINT viewportOrg {};
    POINT windowOrg {};
    POINT position {};
    std::optional<Region> clip; // device coordinates
};

enum class DcKind { Memory, Window, Screen };

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    HWND window = nullptr;
    HBITMAP ownBitmap = nullptr; // a memory DC's first bitmap, deleted with it
    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<Surface> surface;
    POINT origin {}; // of device (0, 0) in the surface
    Region visible; // surface coordinates; what the DC may touch at all
    bool recording = false;
    std::vector<std::string> log;
};

class GdiTable {
public:
    static GdiTable& instance();
    static void resetForTests();

    HGDIOBJ addObject(GdiObject object);
    // Null for a stale handle; stock objects and the system-colour brushes included.
    GdiObject* object(HGDIOBJ handle);
    bool removeObject(HGDIOBJ handle);
    HDC addDc(std::unique_ptr<DeviceContext> dc);
    DeviceContext* dc(HDC handle);
    bool removeDc(HDC handle);
    // Whether a DC has the object selected.
    bool isSelected(HGDIOBJ handle) const;
    std::size_t objectCount() const { return m_objects.size(); }

private:
    GdiTable();
    void makeStockObjects();

    std::map<std::uintptr_t, std::unique_ptr<GdiObject>> m_objects;
    std::map<std::uintptr_t, std::unique_ptr<DeviceContext>> m_dcs;
    GdiObject m_sysColorBrush; // answered for the system-colour brushes, refilled on each look-up
    std::uintptr_t m_nextKey = 0x71010;
};

// A new DC's state: the black pen, the white brush, the system font.
void initDcState(DcState& s);

// Null for an index without a stock object.
HGDIOBJ stockObject(int index);

// Pixels as the surface keeps them (premultiplied, alpha on top).
inline std::uint32_t opaquePixel(COLORREF c)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF colorOfPixel(std::uint32_t p)
{
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The pixels a DC may draw now, in surface coordinates: its visible part, its clip, the surface.
Region drawableRegion(const DeviceContext& dc);
POINT toDevice(const DeviceContext& dc, int x, int y);
RECT toDevice(const DeviceContext& dc, const RECT& r);
// "r, g, b".
std::string colorText(COLORREF c);
std::string rectText(const RECT& r);
// Appends a line to the DC's log when it records, with the clip box at the end.
void record(DeviceContext& dc, const std::string& call);

} // namespace dzt::gdi

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kGdiTableState;
