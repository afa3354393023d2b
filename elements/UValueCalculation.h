#pragma once
// The U-value of a layer tree by the upper- and lower-bound method: the
// cross-section is cut into cells by every layer face (thickness) and every
// part boundary (width) on a millimetre grid, the lower bound adds up rows of
// area-weighted conductivities, the upper bound sections of resistances in
// series. Air layers get an equivalent conductivity from the resistance
// tables. The grid lives on the stack: a calculation allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>

class CBauteilSchicht;

// One homogenised layer: thickness (m), conductivity, density, heat capacity.
struct schicht {
    float thickness = 0;
    float conductivity = 0;
    float density = 0;
    float heatCapacity = 0;
};

namespace dzt::elements {

// Grid lines in thousandths of a metre, ascending, without duplicates, held in place.
class GridLines {
public:
    static constexpr std::size_t kCapacity = 256;

    // False when the set is full (the line is then not taken).
    bool insert(std::uint64_t value);
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    std::uint64_t operator[](std::size_t i) const { return m_lines[i]; }
    std::uint64_t back() const { return m_lines[m_count - 1]; }
    bool overflowed() const { return m_overflowed; }

private:
    std::array<std::uint64_t, kCapacity> m_lines;
    std::size_t m_count = 0;
    bool m_overflowed = false;
};

enum class AirTableSet { First, Second };

// Fills the grid from the layer; answers the layer's size in millimetres.
std::uint64_t collectLayerGrid(
    CBauteilSchicht& layer, GridLines& xs, GridLines& ys, std::uint64_t x0, std::uint64_t y0, bool stopAtOutermost);
// The conductivity of a leaf layer for the U-value: air layers from the tables, strongly
// ventilated ones and composites 0, else the material's or the layer's own.
double layerConductivity(CBauteilSchicht& layer, int kind, AirTableSet set = AirTableSet::First);
// The equivalent conductivity of an air layer of thickness d; false for none. Stores it in the layer.
bool airLayerConductivity(
    CBauteilSchicht& layer, double& lambda, double d, int kind, AirTableSet set = AirTableSet::First);
// As findCellLambda, with conductivity (horizontal heat flow), density and heat capacity of the cell.
bool findCellMaterialData(CBauteilSchicht& layer, std::uint64_t x, std::uint64_t y, schicht& record);

// The grid's width lines when no part divides the width: the root's strip width when it has one, else 1 m.
std::uint64_t defaultGridWidth(const CBauteilSchicht& root);

} // namespace dzt::elements
