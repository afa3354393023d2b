#pragma once
// Properties of water between 0 and 120 degrees Celsius from a built-in table
// in steps of 10 K, interpolated linearly between its rows.

#include "platform/core/CString.h"

// The table as callers receive it; viscosities in units of 10^-9 m2/s.
struct WasserTabelle {
    static constexpr int kRows = 13;
    CString text;
    int temperatur[kRows] = {};
    double dichte[kRows] = {};
    double waermekapazitaet[kRows] = {};
    double viskositaet[kRows] = {};
};

// Builds the table with the built-in rows and an empty text in the storage the
// caller reserved (not holding a table yet); null does nothing.
void copyWasserTabelle(WasserTabelle* target);

// Density in kg/m3. Below 200 the temperature is taken as degrees Celsius, from
// 200 on as kelvin; it is clamped to 0 to 120 degrees Celsius. NaN answers NaN.
double getWasserDichte(double temperature);
// Specific heat capacity in J/(kg K). Above 200 the temperature is taken as
// kelvin, up to 200 as degrees Celsius; clamped as above.
double getWasserWaermekapazitaet(double temperature);
// Kinematic viscosity in m2/s; temperatures as for the density.
double getWasserViskositaet(double temperature);
