/*
 * Checks the water property lookups at table rows, between them and outside their range. The table
 * has a row every 10 degrees from 0 to 120 Celsius; values between rows are interpolated and
 * values outside take the nearest end row. Large arguments are read as kelvin. The last tests
 * compare the copied table with the lookups and build it in raw storage.
 */
#include "base/text/WasserTabelle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

struct Case {
    double temperature;
    double expected;
};

// 115 lies midway between the rows for 110 and 120. From 200 on the argument is kelvin: 200
// becomes -73.15 Celsius and takes the first row, while 199.9 is still Celsius and takes the last.
const Case kDichte[] = {
    { 20, 998.2 },
    { 25, 996.9 },
    { 293.15, 998.2 },
    { -5, 999.8 },
    { 150, 944.0 },
    { 0, 999.8 },
    { 120, 944.0 },
    { 115, 947.5 },
    { 199.9, 944.0 },
    { 200, 999.8 },
    { 373.15, 958.3 },
    { 1000, 944.0 },
};

TEST(WasserTabelleTest, DensityAtReferencePoints)
{
    for (const auto& row : kDichte) {
        SCOPED_TRACE(row.temperature);
        EXPECT_NEAR(getWasserDichte(row.temperature), row.expected, 1e-9);
    }
}

const Case kWaermekapazitaet[] = {
    { 0, 4195 },
    { 40, 4179 },
    { 45, 4179.5 },
    { 200, 4246 },
    { 200.5, 4195 },
    { 353.15, 4195 },
    { -20, 4195 },
};

// 200 itself is degrees Celsius for the heat capacity but kelvin for the density.
TEST(WasserTabelleTest, HeatCapacityAtReferencePoints)
{
    for (const auto& row : kWaermekapazitaet) {
        SCOPED_TRACE(row.temperature);
        EXPECT_NEAR(getWasserWaermekapazitaet(row.temperature), row.expected, 1e-9);
    }
}

TEST(WasserTabelleTest, ViscosityInSquareMetresPerSecond)
{
    // A row value scaled with the single-precision 10^-9, as stored results expect.
    EXPECT_DOUBLE_EQ(getWasserViskositaet(20), 1005 * 9.999999717180685e-10);
    EXPECT_NEAR(getWasserViskositaet(20), 1.005e-6, 1e-12);
    // Between rows the factor is the double 1e-9, applied to the mean 1186. The single-precision
    // factor differs by about 3 parts in 10^8, far more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(getWasserViskositaet(15), (1367 + 1005) / 2.0 * 1e-9);
    EXPECT_DOUBLE_EQ(getWasserViskositaet(500), 245 * 9.999999717180685e-10);
}

TEST(WasserTabelleTest, NotANumberStaysNotANumber)
{
    EXPECT_TRUE(std::isnan(getWasserDichte(std::nan(""))));
    EXPECT_TRUE(std::isnan(getWasserWaermekapazitaet(std::nan(""))));
    EXPECT_TRUE(std::isnan(getWasserViskositaet(std::nan(""))));
}

TEST(WasserTabelleTest, CopyGivesTheBuiltInRows)
{
    WasserTabelle table;
    table.text = u"old";
    copyWasserTabelle(&table);
    EXPECT_TRUE(table.text.IsEmpty());
    for (int i = 0; i < WasserTabelle::kRows; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.temperatur[i], 10 * i);
        // Exact comparison is intended: at a row's temperature the lookup must return the row
        // without any interpolation error.
        EXPECT_EQ(table.dichte[i], getWasserDichte(10 * i));
        EXPECT_EQ(table.waermekapazitaet[i], getWasserWaermekapazitaet(10 * i));
    }
    EXPECT_EQ(table.viskositaet[2], 1005);
    copyWasserTabelle(nullptr);
}

// The table is built in storage the caller reserves, not yet holding an object.
TEST(WasserTabelleTest, CopyConstructsInTheCallersStorage)
{
    alignas(WasserTabelle) unsigned char storage[sizeof(WasserTabelle)];
    // The filler gives the text member garbage bytes, so copying has to construct the object;
    // assigning to that member would work on them.
    std::memset(storage, 0xA5, sizeof storage);
    copyWasserTabelle(reinterpret_cast<WasserTabelle*>(storage));
    auto* table = std::launder(reinterpret_cast<WasserTabelle*>(storage));
    EXPECT_TRUE(table->text.IsEmpty());
    EXPECT_EQ(table->temperatur[12], 120);
    EXPECT_EQ(table->dichte[0], 999.8);
    EXPECT_EQ(table->viskositaet[12], 245);
    // The byte array does not destroy the object built in it, so its text has to be released by
    // hand.
    table->~WasserTabelle();
}

} // namespace
