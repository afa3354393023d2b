// The temperature profile of a layered component: the steady-state temperature
// at each face of its top-level layers, from the air temperatures and each
// resistance's share of the total.

#include "elements/CBauteilElement.h"

#include <cmath>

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
