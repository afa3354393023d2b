// The floor's height correction factors: the house characteristic from the
// building's exposure, and the height and high-rise factors, which differ from
// their neutral values only in buildings taller than 10 m.

#include "elements/CAllgProdaten.h"
#include "elements/Geschoss.h"

#include "base/text/RecordFields.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"

#include <algorithm>
#include <cmath>

namespace {

struct Exposure {
    double c; // house characteristic
    double v;
    double b;
    double a;
};

// By house kind (detached first) and exposure row 1..3.
constexpr Exposure kExposure[2][3] = {
    { { 0.72, 2, -0.1904, -0.7334 }, { 1.8, 4, 0.8517, -0.7123 }, { 3.1, 6, -1.061, -0.6316 } },
    { { 0.52, 2, 0.4254, -0.7198 }, { 1.3, 4, 3.271, -0.6544 }, { 2.2, 6, 6.349, -0.4971 } },
};
constexpr double kHouseConstant[2] = { 0.6605, 0.4012 };

int exposureRow(bool windy, bool sheltered)
{
    if (!windy && sheltered)
        return 1;
    if (windy && !sheltered)
        return 3;
    return 2;
}

} // namespace

bool Geschoss::getHeightCorrectionFactors(double* characteristic, double* heightFactor, double* highRise1,
    double* highRise2)
{
    double h = getDoubleValue(dzt::model::makeValueCode("HUEB"), 0);
    if (sillHeight.isValid())
        h += static_cast<double>(sillHeight);

    // Without a general data record the project counts as a new one: a detached house,
    // neither windy nor sheltered, of no height.
    bool detached = true;
    bool windy = false;
    bool sheltered = false;
    double buildingHeight = 0;
    CProjekt* project = getCurrentProjekt();
    auto* data = dynamic_cast<CAllgProdaten*>(project->getElex(u"AllgProdaten"));
    if (!data)
        data = dynamic_cast<CAllgProdaten*>(project->getGeneralData());
    if (data) {
        detached = data->detachedHouse != 0;
        windy = data->windyRegion != 0;
        sheltered = data->shelteredLocation != 0;
        buildingHeight = data->getBuildingHeight();
    }

    const int kind = detached ? 0 : 1;
    const Exposure& e = kExposure[kind][exposureRow(windy, sheltered) - 1];
    const double houseConstant = kHouseConstant[kind];
    const bool tall = buildingHeight > 10;
    const double p = std::pow(std::max(h, 10.0), 2.0 / 3.0);
    const double v2 = e.v * e.v;

    double rise1 = 1;
    double rise2 = 0;
    double factor = 1;
    if (tall) {
        rise1 = 0;
        if (h >= 0) {
            const double x = 0.1465 * v2 * p - e.b - e.a * buildingHeight - 1.548 * h;
            rise1 = x > 0 ? std::pow(x / (houseConstant * v2), 2.0 / 3.0) : 0.0;
            const double z = (-0.04395 * v2 * p - e.b - e.a * buildingHeight - 1.548 * h) / (houseConstant * v2);
            rise2 = z > 0 ? std::pow(z, 2.0 / 3.0) : 0.0;
            factor = std::max(1.0, std::pow(h / 10, 4.0 / 9.0));
        }
    }
    if (characteristic)
        *characteristic = roundToDecimals(e.c, 2);
    if (heightFactor)
        *heightFactor = roundToDecimals(factor, 1);
    if (highRise1)
        *highRise1 = roundToDecimals(rise1, 1);
    if (highRise2)
        *highRise2 = roundToDecimals(rise2, 1);
    return true;
}
