#include "base/text/CInterpolationTable.h"

namespace {

// The line through points i0 and i1 at x; a vertical segment answers its nearer end.
double onSegment(const InterpolationPoints& t, int i0, int i1, double x)
{
    const double x0 = t.x[i0], x1 = t.x[i1], y0 = t.y[i0], y1 = t.y[i1];
    if (x1 == x0)
        return x <= x0 ? y0 : y1;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

} // namespace

CInterpolationTable::CInterpolationTable(const InterpolationPoints* table)
{
    if (table && table->count >= 2 && table->x && table->y)
        m_table = table;
}

int CInterpolationTable::interpolate(double x, double* y) const
{
    if (!m_table || !y)
        return -1;
    const InterpolationPoints& t = *m_table;
    const int last = t.count - 1;
    if (x < t.x[0]) {
        *y = onSegment(t, 0, 1, x);
        return 1;
    }
    if (x > t.x[last]) {
        *y = onSegment(t, last - 1, last, x);
        return 1;
    }
    for (int i = 1; i <= last; ++i) {
        if (t.x[i] == x) {
            *y = t.y[i];
            return 0;
        }
        if (t.x[i] > x) {
            *y = onSegment(t, i - 1, i, x);
            return 0;
        }
    }
    // Only an x that compares with nothing (NaN) gets here.
    *y = onSegment(t, 0, 1, x);
    return 0;
}
