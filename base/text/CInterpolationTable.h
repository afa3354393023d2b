#pragma once
// Straight-line interpolation in a table of points, extended beyond its ends
// along the first and the last segment.

// Points owned by the caller: count x values in ascending order and as many y values.
struct InterpolationPoints {
    int count = 0;
    const double* x = nullptr;
    const double* y = nullptr;
};

class CInterpolationTable {
public:
    // Refers to the caller's points, which must outlive the object; a null
    // table, fewer than two points or missing values leave it without a table.
    explicit CInterpolationTable(const InterpolationPoints* table);

    // y at x: 0 inside the table, 1 extrapolated, -1 without a table (y unchanged).
    int interpolate(double x, double* y) const;

private:
    const InterpolationPoints* m_table = nullptr;
};
