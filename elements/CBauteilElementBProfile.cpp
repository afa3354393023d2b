// The temperature profile of a layered component: the steady-state temperature
// at each face of its top-level layers, from the air temperatures and each
// resistance's share of the total.

#include "elements/CBauteilElement.h"

#include "base/locale/Translate.h"
#include "elements/CBaustoffElement.h"
#include "platform/afx/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

void CBauteilElementB::calcTemperatureProfile(double inner, double outer)
{
    if (!rootLayer)
        return;
    rootLayer->calcDensity();
    double r = inner + outer;
    for (const auto& layer : rootLayer->bsch)
        r += layer->getResistance();
    const double dT = tempInside - tempOutside;
    // Without any resistance there is no share to take: every face is at the inside temperature.
    const bool shares = std::isfinite(r) && r != 0;
    double t = tempInside - (shares ? inner / r * dT : 0);
    for (const auto& layer : rootLayer->bsch) {
        layer->tempInner = t;
        if (shares)
            t -= layer->getResistance() / r * dT;
        layer->tempOuter = t;
    }
}

double CBauteilElementB::getTotalThickness() const
{
    if (!rootLayer)
        return 0;
    double sum = 0;
    for (const auto& layer : rootLayer->bsch)
        sum += layer->getThickness();
    return sum;
}

namespace {

constexpr COLORREF kBlack = 0;
// Air temperatures beyond this are no building's; the scale and the ticks stay bounded.
constexpr double kTemperatureLimit = 10000;
constexpr double kWidthStep = 0.005;
constexpr int kPatternBitmap = 136;

int toInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(std::round(value), -1e9, 1e9));
}

std::int16_t toShort(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

struct ProfileSizes {
    int smallTick;
    int mediumTick;
    int longTick;
    int pen;
    int font;
    int frame;
    int margin;
};

ProfileSizes sizesFor(bool printing)
{
    if (printing)
        return { 10, 20, 30, 2, 18, 10 / 4, 20 };
    return { 2, 4, 6, 1, 14, 2 / 2, 5 };
}

// The bounds of the temperature axis: the lower one down to a multiple of 10, the upper
// one up to a multiple of 5.
void temperatureRange(double a, double b, int& low, int& high)
{
    const int lo = static_cast<int>(std::trunc(std::min(a, b)));
    const int hi = static_cast<int>(std::trunc(std::max(a, b)));
    low = lo / 10 * 10;
    if (lo % 10 != 0)
        low -= 10;
    high = hi / 5 * 5;
    if (hi % 5 != 0)
        high += 5;
}

void line(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void text(CDC& dc, int x, int y, const CString& value)
{
    dc.TextOut(x, y, value);
}

// The six brushes of the layers, in order; the sixth from bitmap 136 of the resource chain
// (a backward hatch when no module has it).
struct LayerBrushes {
    LayerBrushes()
    {
        const int hatches[] = { HS_CROSS, HS_DIAGCROSS, HS_FDIAGONAL, HS_HORIZONTAL, HS_VERTICAL };
        for (int i = 0; i < 5; ++i)
            brushes[i].CreateHatchBrush(hatches[i], kBlack);
        if (!(pattern.LoadBitmap(kPatternBitmap) && brushes[5].CreatePatternBrush(&pattern)))
            brushes[5].CreateHatchBrush(HS_BDIAGONAL, kBlack);
    }
    CBitmap pattern;
    CBrush brushes[6];
};

} // namespace

void CBauteilElementB::drawTemperatureProfile(CDC* dc, int width, int height)
{
    if (!dc || !dc->GetSafeHdc() || width <= 0 || height <= 0)
        return;
    const bool printing = dc->IsPrinting() != 0;
    const ProfileSizes z = sizesFor(printing);
    const int saved = dc->SaveDC();

    CPen pen(PS_SOLID, z.pen, kBlack);
    CFont font;
    font.CreateFont(z.font, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
    dc->SelectObject(&pen);
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kBlack);
    TEXTMETRIC metrics {};
    dc->GetTextMetrics(&metrics);
    const int textHeight = metrics.tmHeight > 0 ? metrics.tmHeight : z.font;

    // Temperatures that are not numbers draw the axes alone.
    const bool finiteAir = std::isfinite(tempInside) && std::isfinite(tempOutside);
    int low = 0;
    int high = 0;
    if (finiteAir) {
        temperatureRange(std::clamp(tempInside, -kTemperatureLimit, kTemperatureLimit),
            std::clamp(tempOutside, -kTemperatureLimit, kTemperatureLimit), low, high);
    }
    const int range = high - low;
    const std::vector<CBauteilSchicht*> layers = [this] {
        std::vector<CBauteilSchicht*> out;
        if (rootLayer) {
            for (const auto& layer : rootLayer->bsch)
                out.push_back(layer.get());
        }
        return out;
    }();

    // The frame of the chart: the temperature axis at the left, the width axis at the bottom,
    // and when printing a line of names per layer above the chart.
    const int labelWidth = dc->GetTextExtent(CString(u"-000")).cx;
    const int axisX = z.margin + labelWidth + z.longTick;
    const int axisRight = std::max(axisX + 1, width - z.margin);
    const int axisY = std::max(1, height - z.margin - textHeight * (printing ? 2 : 1) - z.longTick);
    int chartTop = z.margin + textHeight;
    if (printing && range != 0)
        chartTop += std::min(static_cast<int>(layers.size()) * textHeight, std::max(0, (axisY - chartTop) / 2));
    const int available = std::max(1, axisY - chartTop);
    const double degreesPerUnit = range != 0 ? static_cast<double>(range) / available : 1;
    auto yOf = [&](double t) { return toInt(axisY - (t - low) / degreesPerUnit); };

    // Temperature axis.
    line(*dc, axisX, axisY + z.longTick, axisX, chartTop - z.longTick);
    if (printing)
        text(*dc, z.margin, z.margin, CString(translateText("Temp. in °C")));
    for (int t = low; t <= high; ++t) {
        const int y = yOf(t);
        const bool five = t % 5 == 0;
        line(*dc, axisX - (five ? z.mediumTick : z.smallTick), y, axisX, y);
        if (t % 10 == 0) {
            CString label;
            label.Format(u"%3d", t);
            const int w = dc->GetTextExtent(label).cx;
            text(*dc, axisX - z.mediumTick - 2 - w, y - textHeight / 2, label);
        }
    }
    // Equal air temperatures that are no multiple of 10 still give a range; they differ no less.
    if (finiteAir && (range == 0 || tempInside == tempOutside)) {
        const CString none(translateText("Kein Temperaturunterschied!"));
        const int w = dc->GetTextExtent(none).cx;
        text(*dc, axisX + std::max(0, (axisRight - axisX - w) / 2), chartTop + available / 2 - textHeight, none);
    }

    // Width axis: a label every thirteenth of the width, each step a whole multiple of 5 mm,
    // so that the whole thickness fits right of the temperature axis.
    const double thickness = getTotalThickness();
    const bool drawable = finiteAir && std::isfinite(thickness) && thickness > 0;
    const int step = std::max(1, width / 13);
    const int room = std::max(1, axisRight - axisX);
    double multiples = 1;
    if (drawable)
        multiples = std::max(1.0, std::ceil(thickness * step / (room * kWidthStep) - 1e-9));
    const double stepMetres = multiples * kWidthStep;
    const double metresPerUnit = stepMetres / step;
    line(*dc, axisX, axisY, axisRight, axisY);
    for (int i = 0;; ++i) {
        const int x = axisX + toInt(i * step / 10.0);
        if (x > axisRight)
            break;
        line(*dc, x, axisY, x, axisY + (i % 5 == 0 ? z.mediumTick : z.smallTick));
        if (i % 10 == 0) {
            CString label;
            label.Format(u"%4.3f", i / 10 * stepMetres);
            const int w = dc->GetTextExtent(label).cx;
            text(*dc, x - w / 2, axisY + z.mediumTick + 1, label);
        }
    }
    if (printing) {
        const CString caption(translateText("Breite in m"));
        const int w = dc->GetTextExtent(caption).cx;
        text(*dc, std::max(axisX, axisRight - w), axisY + z.mediumTick + 1 + textHeight, caption);
    }

    // The layers: a region each, from its inner face temperature to its outer one, filled in
    // turn with the six brushes and framed.
    if (drawable) {
        LayerBrushes brushes;
        CBrush frame(kBlack);
        double at = 0;
        int index = 0;
        int nameY = z.margin + textHeight;
        for (CBauteilSchicht* layer : layers) {
            const double t = layer->getThickness();
            const int left = axisX + toInt(at / metresPerUnit);
            at += std::isfinite(t) ? t : 0;
            const int right = axisX + toInt(at / metresPerUnit);
            layer->profileLeft = toShort(left);
            layer->profileRight = toShort(right);
            if (!std::isfinite(layer->tempInner) || !std::isfinite(layer->tempOuter))
                continue;
            const POINT corners[4] = { { left, axisY }, { left, yOf(layer->tempInner) },
                { right, yOf(layer->tempOuter) }, { right, axisY } };
            CRgn region;
            if (!region.CreatePolygonRgn(corners, 4, ALTERNATE))
                continue;
            dc->FillRgn(&region, &brushes.brushes[index++ % 6]);
            dc->FrameRgn(&region, &frame, z.frame, z.frame);
            if (printing && range != 0) {
                CString name;
                if (CBaustoffElement* m = layer->material())
                    name = CString(m->getName());
                if (name.IsEmpty())
                    name = layer->getMaterialName();
                const int middle = (left + right) / 2;
                const int w = dc->GetTextExtent(name).cx;
                const int x = std::clamp(middle - w / 2, 0, std::max(0, width - w));
                const int y = std::min(nameY, std::max(0, height - textHeight));
                text(*dc, x, y, name);
                const int top = std::min(yOf(layer->tempInner), yOf(layer->tempOuter));
                line(*dc, middle, y + textHeight, middle, std::max(y + textHeight, top));
                nameY = y + textHeight;
            }
        }
    }
    dc->RestoreDC(saved);
}
