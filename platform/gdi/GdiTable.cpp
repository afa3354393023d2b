#include "platform/gdi/GdiTable.h"

#include "platform/win/SystemSettings.h"

#include <algorithm>

namespace dzt::gdi {

namespace {

constexpr std::uintptr_t kStockBase = 0x70000;
constexpr int kStockCount = 18;

std::uintptr_t stockKey(int index)
{
    return kStockBase + static_cast<std::uintptr_t>(index) * 4;
}

void copyFace(LOGFONT& font, std::u16string_view face)
{
    const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), n, font.lfFaceName);
    font.lfFaceName[n] = 0;
}

} // namespace

GdiTable& GdiTable::instance()
{
    static GdiTable* table = new GdiTable;
    return *table;
}

GdiTable::GdiTable()
{
    makeStockObjects();
}

void GdiTable::resetForTests()
{
    GdiTable& t = instance();
    t.m_dcs.clear();
    t.m_objects.clear();
    t.makeStockObjects();
}

void GdiTable::makeStockObjects()
{
    auto brush = [this](int index, UINT style, COLORREF c) {
        auto o = std::make_unique<GdiObject>();
        o->type = OBJ_BRUSH;
        o->stock = true;
        o->brush = LOGBRUSH { style, c, 0 };
        m_objects[stockKey(index)] = std::move(o);
    };
    auto pen = [this](int index, UINT style, COLORREF c) {
        auto o = std::make_unique<GdiObject>();
        o->type = OBJ_PEN;
        o->stock = true;
        o->pen = LOGPEN { style, POINT { 1, 0 }, c };
        m_objects[stockKey(index)] = std::move(o);
    };
    auto font = [this](int index, LONG height, LONG weight, std::u16string_view face) {
        auto o = std::make_unique<GdiObject>();
        o->type = OBJ_FONT;
        o->stock = true;
        o->font.lfHeight = height;
        o->font.lfWeight = weight;
        o->font.lfCharSet = DEFAULT_CHARSET;
        copyFace(o->font, face);
        m_objects[stockKey(index)] = std::move(o);
    };
    brush(WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255));
    brush(LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192));
    brush(GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128));
    brush(DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64));
    brush(BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0));
    brush(NULL_BRUSH, BS_NULL, 0);
    pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    pen(NULL_PEN, PS_NULL, 0);
    font(ANSI_VAR_FONT, 13, FW_NORMAL, u"MS Sans Serif");
    font(SYSTEM_FONT, 16, FW_BOLD, u"System");
    font(DEFAULT_GUI_FONT, -11, FW_NORMAL, u"MS Shell Dlg");
}

HGDIOBJ GdiTable::addObject(GdiObject object)
{
    const std::uintptr_t key = m_nextKey;
    m_nextKey += 4;
    m_objects[key] = std::make_unique<GdiObject>(std::move(object));
    return handleFromKey<HGDIOBJ>(key);
}

GdiObject* GdiTable::object(HGDIOBJ handle)
{
    auto it = m_objects.find(keyFromHandle(handle));
    if (it != m_objects.end())
        return it->second.get();
    const int sysColor = win::sysColorBrushIndex(reinterpret_cast<HBRUSH>(handle));
    if (sysColor < 0)
        return nullptr;
    // The system-colour brushes follow the colour table as it is now.
    m_sysColorBrush = GdiObject {};
    m_sysColorBrush.type = OBJ_BRUSH;
    m_sysColorBrush.stock = true;
    m_sysColorBrush.brush = LOGBRUSH { BS_SOLID, GetSysColor(sysColor), 0 };
    return &m_sysColorBrush;
}

bool GdiTable::removeObject(HGDIOBJ handle)
{
    return m_objects.erase(keyFromHandle(handle)) > 0;
}

HDC GdiTable::addDc(std::unique_ptr<DeviceContext> dc)
{
    const std::uintptr_t key = m_nextKey;
    m_nextKey += 4;
    m_dcs[key] = std::move(dc);
    return handleFromKey<HDC>(key);
}

DeviceContext* GdiTable::dc(HDC handle)
{
    auto it = m_dcs.find(keyFromHandle(handle));
    return it == m_dcs.end() ? nullptr : it->second.get();
}

bool GdiTable::removeDc(HDC handle)
{
    return m_dcs.erase(keyFromHandle(handle)) > 0;
}

bool GdiTable::isSelected(HGDIOBJ handle) const
{
    for (const auto& [key, dc] : m_dcs) {
        const DcState& s = dc->state;
        if (handle == reinterpret_cast<HGDIOBJ>(s.pen) || handle == reinterpret_cast<HGDIOBJ>(s.brush)
            || handle == reinterpret_cast<HGDIOBJ>(s.font) || handle == reinterpret_cast<HGDIOBJ>(s.bitmap))
            return true;
    }
    return false;
}

HGDIOBJ stockObject(int index)
{
    if (index < 0 || index >= kStockCount || !GdiTable::instance().object(handleFromKey<HGDIOBJ>(stockKey(index))))
        return nullptr;
    return handleFromKey<HGDIOBJ>(stockKey(index));
}

Region drawableRegion(const DeviceContext& dc)
{
    Region r = dc.visible;
    if (dc.surface)
        r.intersect(Region(RECT { 0, 0, dc.surface->width(), dc.surface->height() }));
    else
        r.clear();
    if (dc.state.clip) {
        Region clip = *dc.state.clip;
        clip.offset(dc.origin.x, dc.origin.y);
        r.intersect(clip);
    }
    return r;
}

POINT toDevice(const DeviceContext& dc, int x, int y)
{
    return POINT { x - dc.state.windowOrg.x + dc.state.viewportOrg.x,
        y - dc.state.windowOrg.y + dc.state.viewportOrg.y };
}

RECT toDevice(const DeviceContext& dc, const RECT& r)
{
    const POINT a = toDevice(dc, r.left, r.top);
    const POINT b = toDevice(dc, r.right, r.bottom);
    return RECT { a.x, a.y, b.x, b.y };
}

std::string colorText(COLORREF c)
{
    return std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c));
}

std::string rectText(const RECT& r)
{
    return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", "
        + std::to_string(r.bottom);
}

void record(DeviceContext& dc, const std::string& call)
{
    if (!dc.recording)
        return;
    RECT box = drawableRegion(dc).bounds();
    OffsetRect(&box, -dc.origin.x, -dc.origin.y);
    dc.log.push_back(call + " clip " + rectText(box));
}

} // namespace dzt::gdi

constinit const dzt::StateRegistration kGdiTableState { "gdi objects", nullptr, nullptr,
    &dzt::gdi::GdiTable::resetForTests };
