/*
 * Answers properties of water from a constant table, either straight from a row or on the line
 * between two neighbouring rows. The getters share one lookup that decides the unit of the
 * temperature, clamps it and reads the requested column, while the copy function hands out the
 * same rows as one object.
 */
#include "base/text/WasserTabelle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

struct Row {
    double t, dichte, waermekapazitaet, viskositaet;
};

// Rows must ascend in temperature and run from 0 to 120, the limits lookUp clamps to.
constexpr Row kRows[WasserTabelle::kRows] = {
    { 0, 999.8, 4195, 1700 },
    { 10, 999.6, 4188, 1367 },
    { 20, 998.2, 4183, 1005 },
    { 30, 995.6, 4180, 800 },
    { 40, 992.2, 4179, 660 },
    { 50, 988.0, 4180, 556 },
    { 60, 983.2, 4183, 479 },
    { 70, 977.7, 4188, 419 },
    { 80, 971.8, 4195, 370 },
    { 90, 965.3, 4205, 330 },
    { 100, 958.3, 4216, 296 },
    { 110, 951.0, 4230, 268 },
    { 120, 944.0, 4246, 245 },
};

constexpr double kKelvinOffset = 273.15;
// Values taken exactly from a row were scaled with the single-precision 10^-9.
constexpr double kNanoExact = static_cast<double>(1e-9f);
constexpr double kNano = 1e-9;
static_assert(kNanoExact == 9.999999717180685e-10);

// The exact flag tells the viscosity getter which of the two factors applies.
struct Lookup {
    double value;
    bool exact;
};

// kelvinAtThreshold: whether 200 itself is read as kelvin.
Lookup lookUp(double temperature, double Row::*column, bool kelvinAtThreshold)
{
    // NaN compares false with every row and would otherwise come out as the last one.
    if (std::isnan(temperature))
        return { std::numeric_limits<double>::quiet_NaN(), false };
    // The flag matters at exactly 200: read as kelvin it is clamped to 0 degrees, read as Celsius
    // to 120.
    const bool kelvin = kelvinAtThreshold ? temperature >= 200 : temperature > 200;
    double t = kelvin ? temperature - kKelvinOffset : temperature;
    t = std::clamp(t, 0.0, 120.0);
    for (int i = 0; i < WasserTabelle::kRows; ++i) {
        if (kRows[i].t == t)
            return { kRows[i].*column, true };
        if (kRows[i].t > t) {
            // Row i - 1 exists, since after clamping t is never below the first row. Density at 25
            // is 998.2 + (995.6 - 998.2) * 5 / 10 = 996.9.
            const Row& a = kRows[i - 1];
            const Row& b = kRows[i];
            return { a.*column + (b.*column - a.*column) * (t - a.t) / (b.t - a.t), false };
        }
    }
    return { kRows[WasserTabelle::kRows - 1].*column, true };
}

} // namespace

void copyWasserTabelle(WasserTabelle* target)
{
    if (!target)
        return;
    // The caller hands over storage without an object in it: the table is built there.
    target = new (target) WasserTabelle();
    for (int i = 0; i < WasserTabelle::kRows; ++i) {
        target->temperatur[i] = static_cast<int>(kRows[i].t);
        target->dichte[i] = kRows[i].dichte;
        target->waermekapazitaet[i] = kRows[i].waermekapazitaet;
        target->viskositaet[i] = kRows[i].viskositaet;
    }
}

double getWasserDichte(double temperature)
{
    return lookUp(temperature, &Row::dichte, true).value;
}

double getWasserWaermekapazitaet(double temperature)
{
    return lookUp(temperature, &Row::waermekapazitaet, false).value;
}

double getWasserViskositaet(double temperature)
{
    Lookup v = lookUp(temperature, &Row::viskositaet, true);
    return v.value * (v.exact ? kNanoExact : kNano);
}
